/*
 * Shows the cart's count and total beside a send button on one glass pill. setCart is where the
 * numbers come in: it stores them in the bar, refreshes the semantic label and the send button,
 * and asks for a repaint. The summary holds no copy and reads count and total back from the bar
 * while painting. Taps leave as openRequested and sendRequested, so acting on them is up to
 * whoever connects.
 */
#include "features/order/cart_bar.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "design/ambient_background.h"
#include "design/colour_math.h"
#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/money_text.h"
#include "design/reading_start.h"
#include "features/order/send_order_button.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kInset = 6;
constexpr double kCircle = 36;
constexpr double kCircleOpacity = 0.16;
constexpr double kSummaryInsetX = 12;
constexpr double kSummaryGap = 12;

// The tappable count and total of the bar.
class CartSummary : public Pressable {
 public:
  // The bar's layout makes the summary a child of the bar, so the reference lasts as long as the
  // summary is shown.
  explicit CartSummary(const CartBar &bar) : m_bar(bar) {
    setPressedScale(0.98);
    setFocusRadius(tokens::radius::pill);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(52);
  }

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    const GlassPalette &pal = glass();
    // The count leads from the reading start, the label and total after it.
    const bool rtl = isRightToLeft();
    // Rectangles here are worked out from the left edge, then passed through fromReadingStart with
    // the direction, so the arithmetic is written once for both.
    const QRectF circle =
        fromReadingStart(QRectF(area.left() + kSummaryInsetX, area.center().y() - kCircle / 2,
                                kCircle, kCircle),
                         area, rtl);
    const Qt::Alignment start = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    QColor wash = pal.accent;
    wash.setAlphaF(float(kCircleOpacity));
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawEllipse(circle);
    p.setFont(theme().font(TextRole::labelLarge, 0, QFont::Bold));
    // Read against the tinted circle over the bar, not the bare glass.
    p.setPen(pal.readable(pal.accentText, compositeOver(wash, pal.glassBase())));
    p.drawText(circle, Qt::AlignCenter, localNumber(m_bar.count(), kit().moneyLocaleTag()));
    // The texts start 60 from the edge: 12 inset, 36 circle, 12 gap.
    const double x = area.left() + kSummaryInsetX + kCircle + kSummaryGap;
    const QFont small = theme().font(TextRole::labelSmall);
    const QFont big = theme().font(TextRole::titleLarge, 0, QFont::Bold);
    const double smallHeight = QFontMetricsF(small).height();
    const double bigHeight = QFontMetricsF(big).height();
    // Both lines are centred as one block: heights of 14 and 26 in the 52 band leave 6 above the
    // label.
    const double top = area.center().y() - (smallHeight + bigHeight) / 2;
    p.setFont(small);
    p.setPen(pal.textSecondary);
    p.drawText(fromReadingStart(QRectF(x, top, area.right() - x, smallHeight), area, rtl), start,
               m_label);
    p.setFont(big);
    p.setPen(pal.text);
    p.drawText(fromReadingStart(QRectF(x, top + smallHeight, area.right() - x, bigHeight), area, rtl),
               start, formatMoney(this, m_bar.total()));
  }

 public:
  // Set by the bar right after construction; it does not change with the cart.
  QString m_label;

 private:
  const CartBar &m_bar;
};
}  // namespace

CartBar::CartBar(const Translations &translations, QWidget *parent)
    : KitWidget(parent), m_translations(translations) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(kInset, kInset, kInset, kInset);
  row->setSpacing(0);
  auto *summary = new CartSummary(*this);
  summary->m_label = m_translations.text(TextKey(u"order.cart"));
  m_summary = summary;
  // The stretch gives the summary all the width the send button leaves.
  row->addWidget(m_summary, 1);
  m_send = new SendOrderButton(m_translations.text(TextKey(u"order.send")),
                               m_translations.text(TextKey(u"order.send_order")));
  row->addWidget(m_send);
  connect(m_summary, &Pressable::tapped, this, &CartBar::openRequested);
  connect(m_send, &Pressable::tapped, this, &CartBar::sendRequested);
}

void CartBar::setCart(qint64 count, qint64 total, bool canSend) {
  m_count = count;
  m_total = total;
  // The count is painted rather than held in a text widget, so the semantic label has to be
  // renewed with each new count.
  m_summary->setSemanticLabel(m_translations.text(TextKey(u"order.open_cart"),
                                                  {{QStringLiteral("n"), QString::number(count)}}));
  m_send->setSendEnabled(canSend);
  update();
  // The summary paints the bar's fields, so it is asked to repaint too.
  m_summary->update();
}

QSize CartBar::sizeHint() const {
  // 64 high: the summary's fixed 52 plus an inset of 6 above and below.
  return {360, 52 + 2 * kInset};
}

// Draws only the glass; Qt paints the children over it afterwards, so the summary needs no
// background of its own.
void CartBar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Frosted pill.
  GlassStyle style;
  style.radius = tokens::radius::pill;
  style.frosted = true;
  style.strong = true;
  style.shadow = true;
  const QRectF panel(rect());
  paintGlass(p, panel, style, glass(), glassQualityOf(this), kit().shadows(),
             backdropBehind(this, panel));
}

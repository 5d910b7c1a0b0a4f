/*
 * Shows how an amount changed against an earlier one, as an arrow and a percentage. The
 * constructor works out the change, the text and the reader's name once; measuring and painting
 * only read them. Font and colour are looked up on each call, so a theme change needs just a new
 * layout and a repaint.
 */
#include "features/reports/change_indicator.h"

#include "core/i18n/translations.h"
#include "design/tabular_text.h"
#include "features/reports/percent_change.h"
#include "features/reports/report_colours.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int kChangeWeight = 600;
}  // namespace

ChangeIndicator::ChangeIndicator(const Translations &translations, qint64 current,
                                 std::optional<qint64> previous, QWidget *parent)
    : KitWidget(parent), m_change(percentChange(current, previous)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  if (!m_change) {
    // An explicit hide also keeps the widget hidden when its parent is shown later.
    setVisible(false);
    return;
  }
  // The arrow and the reader's text carry the sign, so -5 is written as 5.
  const QString n = QString::number(std::abs(*m_change));
  const QString percent = translations.text(TextKey(u"reports.percent"), {{"n", n}});
  if (*m_change >= 1) {
    m_text = QStringLiteral("▲ ") + percent;
    setAccessibleName(translations.text(TextKey(u"reports.change_up"), {{"n", n}}));
  } else if (*m_change < 0) {
    m_text = QStringLiteral("▼ ") + percent;
    setAccessibleName(translations.text(TextKey(u"reports.change_down"), {{"n", n}}));
  } else {
    m_text = QStringLiteral("= ") + percent;
    setAccessibleName(translations.text(TextKey(u"reports.change_flat")));
  }
}

QFont ChangeIndicator::font() const {
  return theme().font(TextRole::labelSmall, 0, kChangeWeight);
}

QColor ChangeIndicator::colour() const {
  if (!m_change || *m_change == 0) return glass().textSecondary;
  return glass().readable(
      QColor::fromRgba(*m_change > 0 ? report_colours::up : report_colours::down));
}

QSize ChangeIndicator::sizeHint() const {
  if (!m_change) return {0, 0};
  const QFontMetricsF fm(font());
  // Measured with the same tabular digits as the painting, then rounded up with a spare pixel:
  // 30.2 gives 32.
  return {int(std::ceil(tabularTextWidth(font(), m_text))) + 1, int(std::ceil(fm.height()))};
}

void ChangeIndicator::paintEvent(QPaintEvent *) {
  if (!m_change) return;
  QPainter p(this);
  p.setFont(font());
  p.setPen(colour());
  drawTabularText(p, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void ChangeIndicator::kitChanged() {
  // The size hint depends on the theme's font, so the layout has to ask again.
  updateGeometry();
  update();
}

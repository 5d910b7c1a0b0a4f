/*
 * Paints one bill of the history directly, without child widgets. setEntry() turns the bill into
 * ready strings, which paintContent() measures and draws, so repainting does not format anything
 * again. The painting gives out the width from the end side inwards: first the chevron, then the
 * total with the methods, and what is left goes to the table and the line of times and people. The
 * height depends on the theme alone and not on the bill.
 */
#include "features/history/history_row.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/glass_icons.h"
#include "design/kit_context.h"
#include "design/money_text.h"
#include "design/pill_badge.h"
#include "features/common/payment_method_label.h"
#include "features/history/history_figures.h"

#include <QPainter>

#include <utility>

namespace {
constexpr int kHistoryRowMinHeight = 64;
constexpr int kHistoryRowStartPad = 16;
constexpr int kHistoryRowPad = 12;
constexpr int kHistoryRowChevron = 22;
constexpr double kHistoryRowChevronOpacity = 0.6;
constexpr int kHistoryRowNameWeight = 600;

QString historyRowLine(const HistoryEntry &entry, const StaffNames &names,
                       const Translations &translations) {
  // A bill without a closing time shows when it was opened. Duration and staff are added only when
  // known, so no empty part leaves a stray separator.
  QStringList parts{historyDateText(entry.closedAt().value_or(entry.bill().openedAt()), u"Hm",
                                    translations.locale())};
  if (const auto duration = billDuration(entry)) parts << durationText(translations, *duration);
  const QString staff = staffNamesText(waiterIdsOf(entry), names);
  if (!staff.isEmpty()) parts << staff;
  return parts.join(QStringLiteral(" · "));
}
}  // namespace

HistoryRow::HistoryRow(HistoryEntry entry, const StaffNames &names,
                       const Translations &translations, QWidget *parent)
    : Pressable(parent), m_translations(translations) {
  setPressedScale(0.99);
  setFocusRadius(24);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setEntry(std::move(entry), names);
}

// Each cached string is assigned anew, so nothing of the previous bill remains when a row is
// reused.
void HistoryRow::setEntry(HistoryEntry entry, const StaffNames &names) {
  m_entry = std::move(entry);
  const Translations &translations = m_translations;
  m_line = historyRowLine(m_entry, names, translations);
  QStringList methods;
  for (const auto &[method, amount] : paymentsByMethod(m_entry))
    methods << paymentMethodLabel(translations, method);
  m_methods = methods.join(QStringLiteral(" + "));
  // An empty label also serves paintContent() as the sign that the bill is not voided.
  m_voidLabel = m_entry.bill().status() == BillStatus::voided
                    ? translations.text(TextKey(u"history.status_void"))
                    : QString();
  m_total = formatMoney(this, m_entry.bill().total());
  // This comes after the strings, because accessibleText() puts the line, the methods and the
  // total together.
  setSemanticLabel(accessibleText());
  update();
}

QString HistoryRow::accessibleText() const {
  const bool voided = m_entry.bill().status() == BillStatus::voided;
  QStringList parts{m_entry.bill().tableName(),
                    m_translations.text(voided ? TextKey(u"history.status_void")
                                               : TextKey(u"history.status_closed")),
                    m_line};
  if (!m_methods.isEmpty()) parts << m_methods;
  parts << m_total;
  return parts.join(QStringLiteral(", "));
}

void HistoryRow::kitChanged() {
  // The total is formatted with this widget as context, so it is made again here, and the spoken
  // label that contains it must follow. The geometry is updated last because the row height comes
  // from the theme's fonts.
  m_total = formatMoney(this, m_entry.bill().total());
  setSemanticLabel(accessibleText());
  Pressable::kitChanged();
  updateGeometry();
}

int HistoryRow::heightFor(const AppTheme &theme) {
  const QFontMetrics name(theme.font(TextRole::bodyLarge, 0, kHistoryRowNameWeight));
  const QFontMetrics small(theme.style(TextRole::bodySmall).font);
  // Two paddings, the name line, a gap of 2 and two small lines: font heights of 24 and 16 give 24
  // + 24 + 2 + 32 = 82, while 16 and 10 give 62 and are raised to 64.
  const int height = kHistoryRowPad * 2 + name.height() + 2 + small.height() * 2;
  return std::max(kHistoryRowMinHeight, height);
}

QSize HistoryRow::sizeHint() const {
  return {320, heightFor(theme())};
}

QSize HistoryRow::minimumSizeHint() const {
  return {160, sizeHint().height()};
}

void HistoryRow::paintContent(QPainter &painter, const QRectF &area) {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The sides below are placed by hand: the painter must not mirror them again where the
  // application runs right to left, and its lines read in the row's own direction.
  painter.save();
  painter.setLayoutDirection(layoutDirection());
  const QFont nameFont = theme().font(TextRole::bodyLarge, 0, kHistoryRowNameWeight);
  const QFont smallFont = theme().style(TextRole::bodySmall).font;
  const QFontMetricsF nameMetrics(nameFont);
  const QFontMetricsF smallMetrics(smallFont);
  // The wider padding is on the start side: a row 320 wide has its box from 16 to 308, or from 12
  // to 304 when it runs right to left.
  QRectF box = area.adjusted(rtl ? kHistoryRowPad : kHistoryRowStartPad, kHistoryRowPad,
                             rtl ? -kHistoryRowStartPad : -kHistoryRowPad, -kHistoryRowPad);

  // The chevron at the end side.
  const QRectF chevron(rtl ? box.left() : box.right() - kHistoryRowChevron,
                       box.center().y() - kHistoryRowChevron / 2.0, kHistoryRowChevron,
                       kHistoryRowChevron);
  QColor chevronColour = glass().textSecondary;
  // The alpha is scaled and not replaced, so a colour that is already translucent gets fainter
  // still: 0.8 becomes 0.48.
  chevronColour.setAlphaF(chevronColour.alphaF() * kHistoryRowChevronOpacity);
  painter.save();
  if (rtl) {  // the chevron points to the end side
    // Moving the origin to the centre of the icon and back makes the flip happen in place; without
    // it the icon would land on the far side of the origin.
    painter.translate(chevron.center());
    painter.scale(-1, 1);
    painter.translate(-chevron.center());
  }
  kit().icons().paint(painter, chevron, QStringLiteral("chevron_right_rounded"), kHistoryRowChevron,
                      chevronColour);
  painter.restore();
  if (rtl)
    box.setLeft(chevron.right() + 4);
  else
    box.setRight(chevron.left() - 4);

  // The end column: total over the methods.
  const double endWidth =
      std::max(nameMetrics.horizontalAdvance(m_total),
               std::min(smallMetrics.horizontalAdvance(m_methods), box.width() * 0.4));
  // The total gets its full width, while the methods can widen the column to at most 40 % of the
  // box: in a box of 250, a total of 60 and methods of 140 give 100, and the methods are elided.
  const QRectF end(rtl ? box.left() : box.right() - endWidth, box.top(), endWidth, box.height());
  // AlignAbsolute keeps left and right as written; otherwise Qt would swap them for a painter that
  // runs right to left.
  const Qt::Alignment endAlign =
      Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;
  painter.setFont(nameFont);
  painter.setPen(glass().text);
  painter.drawText(QRectF(end.left(), end.top(), end.width(), nameMetrics.height()), endAlign,
                   m_total);
  if (!m_methods.isEmpty()) {
    painter.setFont(smallFont);
    painter.setPen(glass().textSecondary);
    painter.drawText(QRectF(end.left(), end.top() + nameMetrics.height() + 2, end.width(),
                            smallMetrics.height()),
                     endAlign, smallMetrics.elidedText(m_methods, Qt::ElideRight, end.width()));
  }

  // The start column: table (and the void pill), then up to two lines of times and people.
  QRectF start = box;
  if (rtl)
    start.setLeft(end.right() + 8);
  else
    start.setRight(end.left() - 8);
  const Qt::Alignment startAlign =
      Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
  double pillWidth = 0;
  // The pill is measured before the name is cut, so that the name gives up the room the pill
  // needs.
  const QSize pillSize = m_voidLabel.isEmpty() ? QSize() : PillBadge::measure(*this, m_voidLabel);
  if (!m_voidLabel.isEmpty()) pillWidth = pillSize.width() + 8;
  // In a very narrow row the pill can be wider than the column, hence the lower bound of zero.
  const QString table = nameMetrics.elidedText(m_entry.bill().tableName(), Qt::ElideRight,
                                               std::max(0.0, start.width() - pillWidth));
  painter.setFont(nameFont);
  painter.setPen(glass().text);
  painter.drawText(QRectF(start.left(), start.top(), start.width(), nameMetrics.height()),
                   startAlign, table);
  if (!m_voidLabel.isEmpty()) {
    // The width is that of the name as cut, so the pill follows the visible text by 8 pixels.
    const double tableWidth = nameMetrics.horizontalAdvance(table);
    const double x =
        rtl ? start.right() - tableWidth - 8 - pillSize.width() : start.left() + tableWidth + 8;
    const QPointF at(x, start.top() + (nameMetrics.height() - pillSize.height()) / 2);
    PillBadge::paint(painter, QRectF(at, QSizeF(pillSize)), *this, m_voidLabel,
                     glass().textSecondary);
  }
  painter.setFont(smallFont);
  painter.setPen(glass().textSecondary);
  const QRectF lines(start.left(), start.top() + nameMetrics.height() + 2, start.width(),
                     smallMetrics.height() * 2 + 1);
  // Two lines at most; the second ends in an ellipsis when the text runs on.
  QString shown = m_line;
  // The text wraps at words and may leave part of the first line unused, so it is cut to slightly
  // less than two widths: in a column of 150, a line over 300 is elided to 292.
  if (smallMetrics.horizontalAdvance(m_line) > start.width() * 2)
    shown = smallMetrics.elidedText(m_line, Qt::ElideRight, start.width() * 2 - 8);
  painter.drawText(lines, startAlign | Qt::TextWordWrap, shown);
  painter.restore();
}

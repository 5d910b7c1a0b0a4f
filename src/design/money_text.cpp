/*
 * Shows an amount of money as a widget and formats amounts for other widgets. MoneyText stores the
 * number, not its text: text() formats it anew from the context on each call, so size hints and
 * painting follow the current locale and currency. The accessible name is a stored copy, which
 * setAmount() and kitChanged() must renew.
 */
#include "design/money_text.h"

#include "design/kit_accessible.h"
#include "design/tabular_text.h"

#include <QPainter>

#include <algorithm>

QString formatMoney(const QWidget *widget, qint64 minorUnits, const QString &currency) {
  return formatMoney(KitContext::of(widget), minorUnits, currency);
}

// An empty currency means the context's own one.
QString formatMoney(KitContext &kit, qint64 minorUnits, const QString &currency) {
  return kit.moneyFormatter().format(minorUnits, kit.moneyLocaleTag(),
                                     currency.isEmpty() ? kit.moneyCurrency() : currency);
}

MoneyText::MoneyText(qint64 amount, QWidget *parent) : KitWidget(parent), m_amount(amount) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(text());
}

KitAccessibleTraits MoneyText::accessibleTraits() const {
  return accessibleRoleOnly(QAccessible::StaticText);
}

// Another amount can have another width, so the layout is told as well as the painter.
void MoneyText::setAmount(qint64 amount) {
  m_amount = amount;
  setAccessibleName(text());
  updateGeometry();
  update();
}

void MoneyText::setTextStyle(TextRole role, std::optional<QColor> colour) {
  m_role = role;
  m_colour = colour;
  updateGeometry();
  update();
}

// Alignment moves the text inside the widget and leaves the size hint alone, so a repaint is
// enough.
void MoneyText::setAlignment(Qt::Alignment alignment) {
  m_alignment = alignment;
  update();
}

void MoneyText::setScaleToFit(bool scale) {
  m_scaleToFit = scale;
  updateGeometry();
  update();
}

QString MoneyText::text() const {
  return formatMoney(this, m_amount);
}

void MoneyText::kitChanged() {
  setAccessibleName(text());
  KitWidget::kitChanged();
}

// The line height is a factor of the font's pixel size. Both sides round up, and the width gets
// one pixel more, so that fractions do not cut off the last figure.
QSize MoneyText::sizeHint() const {
  const QFont font = theme().style(m_role).font;
  const double lineHeight = font.pixelSize() * theme().style(m_role).lineHeight;
  return QSize(qCeil(tabularTextWidth(font, text())) + 1, qCeil(lineHeight));
}

// A minimum width of 0 lets a layout squeeze the widget below its natural width, which is when
// paintEvent() shrinks the font. The height stays that of the unshrunk line.
QSize MoneyText::minimumSizeHint() const {
  if (!m_scaleToFit) return KitWidget::minimumSizeHint();
  return {0, sizeHint().height()};
}

void MoneyText::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  const TextStyle &style = theme().style(m_role);
  const QString shown = text();
  QFont font = style.font;
  // Measured only where asked: amounts paint in every list row.
  if (m_scaleToFit) {
    const double natural = tabularTextWidth(font, shown);
    // A 20 px font whose text needs 200 px in a 100 px widget becomes 10 px. The result is cut to
    // a whole number and kept at 1 or more, as Qt refuses a pixel size of 0.
    if (natural > width() && natural > 0)
      font.setPixelSize(std::max(1, int(font.pixelSize() * width() / natural)));
  }
  p.setFont(font);
  p.setPen(m_colour.value_or(style.colour));
  drawTabularText(p, QRectF(rect()), m_alignment, shown);
}

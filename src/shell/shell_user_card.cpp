/*
 * Paints a name above a role, each on one elided line, and derives its height from the same two
 * fonts. setUser() stores the texts and requests a new layout and a repaint. sizeHint() and
 * paintEvent() must agree on fonts and padding, or the lower line gets cut.
 */
#include "shell/shell_user_card.h"

#include "shell/shell_tokens.h"

#include <QPainter>
#include <QtMath>

namespace tb = tokens::shell::brand;

ShellUserCard::ShellUserCard(QWidget *parent) : KitWidget(parent) {
  // The card is for display only; mouse events go to the widget beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ShellUserCard::setUser(const QString &name, const QString &roleLabel) {
  if (name == m_name && roleLabel == m_role) return;
  m_name = name;
  m_role = roleLabel;
  // The texts are painted, not held in labels, so assistive technology needs them as one
  // accessible name.
  setAccessibleName(name + QStringLiteral(", ") + roleLabel);
  updateGeometry();
  update();
}

QSize ShellUserCard::sizeHint() const {
  const QFontMetricsF name(theme().font(TextRole::labelLarge));
  const QFontMetricsF role(theme().font(TextRole::labelSmall));
  // The longer line sets the width: a name 90 wide over a role 50 wide asks for 90 + 16 = 106.
  return QSize(qCeil(std::max(name.horizontalAdvance(m_name), role.horizontalAdvance(m_role))) +
                   2 * tb::cardPadding,
               qCeil(name.height() + role.height()) + 2 * tb::cardPadding);
}

QSize ShellUserCard::minimumSizeHint() const {
  // The width may shrink to the padding alone because both lines elide, but the height of two
  // lines is always required.
  return QSize(2 * tb::cardPadding, sizeHint().height());
}

void ShellUserCard::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF inner =
      QRectF(rect()).adjusted(tb::cardPadding, tb::cardPadding, -tb::cardPadding, -tb::cardPadding);
  // Alignment is chosen by hand from the layout direction, so both lines start at the reading
  // side.
  const Qt::Alignment start =
      (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  // Name, one line.
  const TextStyle &nameStyle = theme().style(TextRole::labelLarge);
  const QFontMetricsF nameMetrics(nameStyle.font);
  p.setFont(nameStyle.font);
  p.setPen(nameStyle.colour);
  p.drawText(QRectF(inner.left(), inner.top(), inner.width(), nameMetrics.height()), start,
             nameMetrics.elidedText(m_name, Qt::ElideRight, inner.width()));
  // Role.
  const TextStyle &roleStyle = theme().style(TextRole::labelSmall);
  const QFontMetricsF roleMetrics(roleStyle.font);
  p.setFont(roleStyle.font);
  p.setPen(roleStyle.colour);
  p.drawText(
      QRectF(inner.left(), inner.top() + nameMetrics.height(), inner.width(), roleMetrics.height()),
      start, roleMetrics.elidedText(m_role, Qt::ElideRight, inner.width()));
}

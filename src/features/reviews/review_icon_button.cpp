/*
 * A tappable icon whose target of 36 is larger than the drawn icon of 20, which makes it easier to
 * hit.
 */
#include "features/reviews/review_icon_button.h"

#include <QPainter>

namespace {
constexpr int kReplyActionIcon = 20;
constexpr int kReplyActionTarget = 36;
}  // namespace

ReviewIconButton::ReviewIconButton(const QString &icon, const QString &tooltip, Colour colour,
                                   QWidget *parent)
    : Pressable(parent), m_icon(icon), m_colour(std::move(colour)) {
  setFixedSize(sizeHint());
  setFocusRadius(kReplyActionTarget / 2.0);
  setToolTip(tooltip);
  // The icon has no visible text, so the tooltip also serves as its semantic label.
  setSemanticLabel(tooltip);
}

QSize ReviewIconButton::sizeHint() const {
  return {kReplyActionTarget, kReplyActionTarget};
}

void ReviewIconButton::paintContent(QPainter &p, const QRectF &area) {
  kit().icons().paint(p, area, m_icon, kReplyActionIcon, m_colour(glass()));
}

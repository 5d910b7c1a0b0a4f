/*
 * Stacks a hide-keyboard button above a child that fills the overlay. The owner's inset drives it:
 * place() shows the button only while the inset is positive and sets it just above the covered
 * area, and it runs again on each resize. A tap clears the application's focus widget, whichever
 * it is.
 */
#include "design/keyboard_dismiss_overlay.h"

#include "core/i18n/translations.h"

#include "design/ambient_background.h"
#include "design/glass_painter.h"
#include "design/glass_surface.h"
#include "design/pressable.h"

#include <QApplication>
#include <QPainter>

namespace {

// A frosted key-cap button; a tap takes the focus away, which closes the keyboard.
class HideKeyboardButton : public Pressable {
 public:
  explicit HideKeyboardButton(QWidget *parent) : Pressable(parent) {
    // Clicking must not move the focus here, or the tap would clear the button's focus instead of
    // the text field's.
    setFocusPolicy(Qt::NoFocus);
    setPressedScale(tokens::scale::button);
    setFocusRadius(tokens::radius::hideKey);
    const QMarginsF room = GlassSurface::shadowRoomFor(style());
    // The shadow room is added around the key cap and pressArea() takes it off again, so both must
    // use the same style().
    setFixedSize(tokens::size::hideKeyWidth + qCeil(room.left() + room.right()),
                 tokens::size::hideKeyHeight + qCeil(room.top() + room.bottom()));
  }
  static GlassStyle style() {
    GlassStyle s;
    s.radius = tokens::radius::hideKey;
    s.blur = tokens::blur::panel;
    s.frosted = true;
    s.strong = true;
    return s;
  }

 protected:
  QRectF pressArea() const override {
    return QRectF(rect()) - GlassSurface::shadowRoomFor(style());
  }
  void paintContent(QPainter &p, const QRectF &area) override {
    paintGlass(p, area, style(), glass(), glassQualityOf(this), kit().shadows(),
               backdropBehind(this, area));
    kit().icons().paint(p, area, QStringLiteral("keyboard_hide_rounded"),
                        tokens::size::iconButtonIcon, glass().text);
  }
};

}  // namespace

KeyboardDismissOverlay::KeyboardDismissOverlay(QWidget *child, QWidget *parent)
    : KitWidget(parent), m_child(child), m_button(new HideKeyboardButton(this)) {
  child->setParent(this);
  m_button->hide();
  kitChanged();
  connect(m_button, &Pressable::tapped, this, [] {
    if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
  });
}

void KeyboardDismissOverlay::kitChanged() {
  const Translations *t = kit().translations();
  setHideLabel(t ? t->text(TextKey(u"common.hide_keyboard")) : QStringLiteral("Hide keyboard"));
  KitWidget::kitChanged();
}

void KeyboardDismissOverlay::setHideLabel(const QString &label) {
  m_button->setSemanticLabel(label);
  m_button->setToolTip(label);
}

void KeyboardDismissOverlay::setBottomInset(double inset) {
  m_inset = inset;
  place();
}

void KeyboardDismissOverlay::resizeEvent(QResizeEvent *event) {
  m_child->setGeometry(rect());
  place();
  KitWidget::resizeEvent(event);
}

void KeyboardDismissOverlay::place() {
  m_button->setVisible(m_inset > 0);
  if (m_inset <= 0) return;
  const int margin = tokens::size::hideKeyMargin;
  const QSize s = m_button->size();
  // The end edge: right in left-to-right layouts, left in right-to-left ones.
  const int x = layoutDirection() == Qt::RightToLeft ? margin : width() - margin - s.width();
  // With a height of 800, an inset of 300 and a button 50 tall, the top lands at 450 minus the
  // margin.
  m_button->move(x, height() - qRound(m_inset) - margin - s.height());
  // The child was parented after the button was made, which can put it on top in the stacking
  // order.
  m_button->raise();
}

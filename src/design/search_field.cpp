/*
 * Adds to a glass text field a clear button that shows only while there is text. Each textChanged
 * of the inner line edit runs syncClear, so typing and clearing update the button the same way.
 */
#include "design/search_field.h"

#include "design/pressable.h"

#include <QLineEdit>
#include <QPainter>

namespace {

// The flat icon button at the end of the field.
class ClearButton : public Pressable {
 public:
  explicit ClearButton(QWidget *parent) : Pressable(parent) {
    setFixedSize(tokens::size::stepperButton, tokens::size::stepperButton);
    setFocusRadius(tokens::radius::pill);
  }

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    kit().icons().paint(p, area, QStringLiteral("close_rounded"), tokens::size::fieldIcon,
                        glass().textSecondary);
  }
};

}  // namespace

SearchField::SearchField(const QString &hint, const QString &clearLabel, QWidget *parent)
    : GlassTextField(hint, QStringLiteral("search_rounded"), parent),
      m_clear(new ClearButton(this)) {
  m_clear->setToolTip(clearLabel);
  m_clear->setSemanticLabel(clearLabel);
  setSuffix(m_clear);
  connect(input(), &QLineEdit::textChanged, this, &SearchField::syncClear);
  connect(m_clear, &Pressable::tapped, this, [this] {
    input()->clear();
    // QLineEdit::clear() raises textChanged but not textEdited, so the empty text is reported
    // here.
    emit changed(QString());
  });
  // The connection only reports later changes, so the first state is set by hand.
  syncClear();
}

void SearchField::syncClear() {
  m_clear->setVisible(!text().isEmpty());
}

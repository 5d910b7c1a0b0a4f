/*
 * Paints a minus button, a number and a plus button on one glass pill. The buttons are child
 * widgets set apart by a gap in the layout, and the stepper paints the number into that gap
 * itself. A tap only emits the wanted number; the shown one changes when the owner calls setValue,
 * which goes through sync to switch the buttons and repaint.
 */
#include "design/quantity_stepper.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"

#include "design/glass_painter.h"
#include "design/pressable.h"
#include "design/tabular_text.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// A round icon button without a background of its own.
class StepButton : public Pressable {
 public:
  StepButton(const QString &icon, QWidget *parent) : Pressable(parent), m_icon(icon) {
    setPressedScale(tokens::scale::button);
    setFocusRadius(tokens::radius::pill);
    setFixedSize(tokens::size::stepperButton, tokens::size::stepperButton);
  }

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    kit().icons().paint(p, area, m_icon, tokens::size::stepperIcon, glass().text);
  }

 private:
  QString m_icon;
};

}  // namespace

QuantityStepper::QuantityStepper(int value, int min, int max, QWidget *parent)
    : KitWidget(parent),
      m_value(value),
      m_min(min),
      m_max(max),
      m_minus(new StepButton(QStringLiteral("remove_rounded"), this)),
      m_plus(new StepButton(QStringLiteral("add_rounded"), this)) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(m_minus);
  row->addSpacing(tokens::size::stepperValue);
  row->addWidget(m_plus);
  // The new value is only proposed: with 3 shown, a tap emits 2 and the pill still reads 3 until
  // setValue(2) arrives. There is no range check here; sync has to keep tapping off at the limits.
  connect(m_minus, &Pressable::tapped, this, [this] { emit changed(m_value - 1); });
  connect(m_plus, &Pressable::tapped, this, [this] { emit changed(m_value + 1); });
  // Called by hand so the buttons have labels from the start, not only after the next kit change.
  kitChanged();
  sync();
}

void QuantityStepper::kitChanged() {
  if (const Translations *t = kit().translations())
    setButtonLabels(t->text(TextKey(u"common.decrease")), t->text(TextKey(u"common.increase")));
  else
    setButtonLabels(QStringLiteral("Decrease"), QStringLiteral("Increase"));
  KitWidget::kitChanged();
}

void QuantityStepper::setButtonLabels(const QString &decrease, const QString &increase) {
  m_minus->setSemanticLabel(decrease);
  m_minus->setToolTip(decrease);
  m_plus->setSemanticLabel(increase);
  m_plus->setToolTip(increase);
}

void QuantityStepper::setValue(int value) {
  m_value = value;
  sync();
}

void QuantityStepper::setRange(int min, int max) {
  m_min = min;
  m_max = max;
  sync();
}

void QuantityStepper::sync() {
  // With a range of 1 to 5, a value of 1 turns minus off and 5 turns plus off. The value is not
  // clamped: 7 leaves plus off but minus on.
  m_minus->setTapEnabled(m_value > m_min);
  m_plus->setTapEnabled(m_value < m_max);
  update();
}

QSize QuantityStepper::sizeHint() const {
  return QSize(2 * tokens::size::stepperButton + tokens::size::stepperValue,
               tokens::size::stepperButton);
}

void QuantityStepper::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  // Glass pill.
  GlassStyle style;
  style.radius = tokens::radius::pill;
  style.blur = tokens::blur::control;
  style.shadow = false;
  paintGlass(p, QRectF(rect()), style, glass(), glassQualityOf(this), kit().shadows());
  // Value, with figures of equal width.
  p.setFont(theme().font(TextRole::titleMedium));
  p.setPen(glass().text);
  // Starts one button width in and is as wide as the spacing in the row layout, so change the two
  // together.
  drawTabularText(p, QRectF(tokens::size::stepperButton, 0, tokens::size::stepperValue, height()),
                  Qt::AlignCenter, localNumber(m_value, kit().moneyLocaleTag()));
}

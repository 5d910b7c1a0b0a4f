#pragma once

#include "design/kit_widget.h"

class Pressable;

// Minus, value, plus on a glass pill; each button works only while the value can move its way.
// The owner keeps the value: a press reports the new one through `changed`.
class QuantityStepper : public KitWidget {
  Q_OBJECT
 public:
  QuantityStepper(int value, int min, int max, QWidget *parent = nullptr);

  void setValue(int value);
  int value() const { return m_value; }
  void setRange(int min, int max);
  // Texts of the two buttons for accessibility and tooltips (translated by the caller).
  void setButtonLabels(const QString &decrease, const QString &increase);

  Pressable *minusButton() const { return m_minus; }
  Pressable *plusButton() const { return m_plus; }
  QSize sizeHint() const override;

 signals:
  void changed(int value);

 protected:
  void kitChanged() override;
  void paintEvent(QPaintEvent *event) override;

 private:
  void sync();

  int m_value;
  int m_min;
  int m_max;
  Pressable *m_minus;
  Pressable *m_plus;
};

#pragma once

#include "design/pressable.h"

class KitLabel;
class ToggleSwitch;

// A label taking the free width and a switch; a press anywhere on the row toggles, like the
// switch itself. The owner sets the value back with setValue.
class LabeledSwitchRow : public Pressable {
  Q_OBJECT
 public:
  LabeledSwitchRow(const QString &label, bool value, QWidget *parent = nullptr);

  bool value() const;
  void setValue(bool value);
  ToggleSwitch *toggle() const { return m_switch; }
  QSize sizeHint() const override;

 signals:
  void changed(bool value);

 private:
  KitLabel *m_label;
  ToggleSwitch *m_switch;
};

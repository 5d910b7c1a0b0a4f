/*
 * Puts a label and a ToggleSwitch in one pressable row and reports the wanted value through
 * changed. The switch's own toggled signal is passed on, and a tap on the row emits the opposite
 * of the current state. value and setValue go straight to the switch, so the row keeps no copy
 * that could differ.
 */
#include "features/menu/labeled_switch_row.h"

#include "design/kit_label.h"
#include "design/toggle_switch.h"

#include <QHBoxLayout>

namespace {
constexpr int kSwitchRowMinHeight = 48;
constexpr double kSwitchRowRadius = 12;
constexpr int kSwitchRowInset = 4;
}  // namespace

LabeledSwitchRow::LabeledSwitchRow(const QString &label, bool value, QWidget *parent)
    : Pressable(parent),
      m_label(new KitLabel(label, TextRole::bodyLarge)),
      m_switch(new ToggleSwitch(value)) {
  setMinimumHeight(kSwitchRowMinHeight);
  setFocusRadius(kSwitchRowRadius);
  setPressedScale(1.0);
  setSemanticLabel(label);
  m_switch->setAccessibleName(label);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(kSwitchRowInset, 0, kSwitchRowInset, 0);
  row->addWidget(m_label, 1, Qt::AlignVCenter);
  row->addWidget(m_switch, 0, Qt::AlignVCenter);
  connect(m_switch, &ToggleSwitch::toggled, this, &LabeledSwitchRow::changed);
  // The tap only asks: with the switch off it emits changed(true), and this handler leaves the
  // switch as it is for the owner to set.
  connect(this, &Pressable::tapped, this, [this] { emit changed(!m_switch->isChecked()); });
}

bool LabeledSwitchRow::value() const {
  return m_switch->isChecked();
}

void LabeledSwitchRow::setValue(bool value) {
  m_switch->setChecked(value);
}

QSize LabeledSwitchRow::sizeHint() const {
  const QSize content = layout()->sizeHint();
  return {content.width(), std::max(kSwitchRowMinHeight, content.height())};
}

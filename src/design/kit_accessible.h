#pragma once

#include <QAccessible>
#include <QRect>
#include <QStringList>

#include <optional>

class KitWidget;
class QWidget;

// What assistive technology is told of a kit widget besides its name. The kit paints its own
// controls, and a painted widget is otherwise reported as a plain client area.
struct KitAccessibleTraits {
  QAccessible::Role role = QAccessible::Client;
  // Set for a control that can be checked (a switch, a segment, a filter chip): its state.
  std::optional<bool> checked;
  // Set for one choice among several that is announced as selected or not (a picker's row).
  std::optional<bool> selected;
  bool busy = false;
  // Left out of what a reader reads (a text that repeats what a neighbour already says).
  bool hidden = false;
  // Actions a reader may run (QAccessibleActionInterface's names); run by the widget.
  QStringList actions;
};

// One part of a painted widget that a reader moves through on its own (a bar of a chart, a
// cell of a grid): a node under the widget's node.
struct KitAccessibleItem {
  QString name;
  QRect rect;  // in the widget's coordinates
  bool selected = false;
};

// Traits of a widget that only has a role (a text, a picture).
inline KitAccessibleTraits accessibleRoleOnly(QAccessible::Role role) {
  KitAccessibleTraits traits;
  traits.role = role;
  return traits;
}

// Installs the one factory that gives every kit widget its interface; called by the kit's
// base, idempotent.
void installKitAccessibleFactory();

// Tells assistive technology that `widget`'s checked or selected state changed.
void announceCheckedChange(QWidget *widget);
void announceSelectedChange(QWidget *widget);
// Tells assistive technology that item `index` of `widget` became the selected one and has the
// reader's focus.
void announceItemFocus(KitWidget *widget, int index);
// Raises an alert for `widget` (a toast, an error line), read out at once.
void announceAlert(QWidget *widget);

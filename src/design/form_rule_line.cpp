/*
 * Wraps a form's message label in an indented box, and switches that label between hidden and
 * shown with an announcement.
 */
#include "design/form_rule_line.h"

#include "design/kit_label.h"

#include <QAccessible>
#include <QVBoxLayout>

namespace {
constexpr int kRuleLineInset = 16;
constexpr int kRuleLineBelow = 4;
}  // namespace

QWidget *ruleLineBox(KitLabel *line) {
  auto *box = new QWidget;
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(kRuleLineInset, kRuleLineBelow, 0, 0);
  layout->addWidget(line);
  return box;
}

void showFormError(KitLabel *line, const QString &error) {
  line->setText(error);
  line->setVisible(!error.isEmpty());
  // Sent after the text is set and the line shown, so a screen reader answering the alert finds
  // the new wording.
  if (!error.isEmpty() && QAccessible::isActive()) {
    QAccessibleEvent event(line, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
  }
}

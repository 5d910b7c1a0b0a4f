/*
 * Lays the navigation entries out in a glass pill and scales them by one common factor when they
 * need more width than there is. fitInto remembers the width it was given, so entriesChanged can
 * fit a new set of entries without being told it again. naturalSizeChanged then lets the owner
 * place the bar anew.
 */
#include "shell/shell_bottom_bar.h"

#include "shell/shell_tokens.h"

#include <QEvent>
#include <QHBoxLayout>

namespace {
GlassStyle barStyle() {
  GlassStyle style;
  style.radius = tokens::radius::pill;
  const double pad = tokens::shell::bar::padding;
  style.padding = QMarginsF(pad, pad, pad, pad);
  style.blur = tokens::blur::panel;
  style.frosted = true;
  style.strong = true;
  style.shadow = true;
  return style;
}
}  // namespace

ShellBottomBar::ShellBottomBar(QWidget *parent)
    : ShellNavigation(ShellNavStyle::bar, barStyle(), parent) {
  setObjectName(QStringLiteral("shellBottomBar"));
  auto *row = new QWidget;
  auto *box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  setChild(row);
  setEntryBox(box, 0);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ShellBottomBar::fitInto(double width) {
  m_available = width;
  // Shadow room and padding do not shrink, so they come off the width before the entries share it.
  const QMarginsF chrome = shadowRoomFor(glassStyle()) + glassStyle().padding;
  double natural = 0;
  for (const ShellNavEntry *entry : entries()) natural += entry->naturalSize().width();
  const double room = width - chrome.left() - chrome.right();
  // Entries 400 wide in a room of 300 get 0.75. No entries give 1, which avoids dividing by zero,
  // and a width below the chrome gives 0.
  const double fit = natural > 0 && room < natural ? std::max(0.0, room) / natural : 1.0;
  m_fit = fit;
  for (ShellNavEntry *entry : entries()) entry->setFit(fit);
  // Applies the new entry sizes now instead of at the next layout event.
  if (layout()) layout()->activate();
}

void ShellBottomBar::entriesChanged() {
  // Until fitInto has been called there is no width to fit to.
  if (m_available > 0) fitInto(m_available);
  emit naturalSizeChanged();
}

bool ShellBottomBar::event(QEvent *event) {
  const bool handled = ShellNavigation::event(event);
  if (event->type() == QEvent::LayoutRequest) emit naturalSizeChanged();
  return handled;
}

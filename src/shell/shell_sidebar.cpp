/*
 * Builds the expanded navigation as a column of header, entries and user card, with the spare
 * height going between the entries and the card. Only the inner entries layout is handed to the
 * base class, because rebuilding the entries empties that layout and deletes its widgets.
 */
#include "shell/shell_sidebar.h"

#include "shell/shell_brand_header.h"
#include "shell/shell_tokens.h"
#include "shell/shell_user_card.h"

#include <QVBoxLayout>

namespace tsb = tokens::shell::sidebar;

namespace {
GlassStyle sidebarStyle() {
  GlassStyle style;
  // Shares the rail's corner radius, so a change to that token alters both panels.
  style.radius = tokens::shell::rail::radius;
  style.padding = QMarginsF(tsb::padding, tsb::padding, tsb::padding, tsb::padding);
  style.blur = tokens::blur::panel;
  style.frosted = false;
  style.strong = true;
  style.shadow = true;
  return style;
}
}  // namespace

ShellSidebar::ShellSidebar(QWidget *parent)
    : ShellNavigation(ShellNavStyle::sidebar, sidebarStyle(), parent),
      m_header(new ShellBrandHeader(false)),
      m_footer(new ShellUserCard) {
  setObjectName(QStringLiteral("shellSidebar"));
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *header = new QVBoxLayout;
  // This wrapper exists for its margins: with the panel's padding of 12, the header starts 12 + 8
  // = 20 from the panel's edge, and 24 separate it from the first entry.
  header->setContentsMargins(tsb::headerPad, tsb::headerPad, tsb::headerPad, tsb::headerBelow);
  header->addWidget(m_header);
  layout->addLayout(header);
  auto *entries = new QVBoxLayout;
  entries->setSpacing(0);
  layout->addLayout(entries);
  // The user card sits at the foot.
  layout->addStretch(1);
  layout->addWidget(m_footer);
  setChild(column);
  setEntryBox(entries, tsb::entryGap);
}

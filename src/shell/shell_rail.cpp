/*
 * Builds the medium navigation as a single column: company mark, gap, entries, and a stretch that
 * holds them at the top. The constructor hands the entries' layout to the base class, which fills
 * it later in setItems().
 */
#include "shell/shell_rail.h"

#include "shell/shell_brand_header.h"
#include "shell/shell_tokens.h"

#include <QVBoxLayout>

namespace tr = tokens::shell::rail;

namespace {
GlassStyle railStyle() {
  GlassStyle style;
  style.radius = tr::radius;
  style.padding = QMarginsF(tr::padX, tr::padY, tr::padX, tr::padY);
  style.blur = tokens::blur::panel;
  style.frosted = false;
  style.strong = true;
  style.shadow = true;
  return style;
}
}  // namespace

ShellRail::ShellRail(QWidget *parent)
    : ShellNavigation(ShellNavStyle::rail, railStyle(), parent),
      m_header(new ShellBrandHeader(true)) {
  setObjectName(QStringLiteral("shellRail"));
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_header->setFixedHeight(tr::header);
  layout->addWidget(m_header);
  layout->addSpacing(tr::headerGap);
  // The entries need a layout of their own: setItems() deletes everything in the box it was given,
  // which would include the header if the column were shared.
  auto *entries = new QVBoxLayout;
  entries->setSpacing(0);
  layout->addLayout(entries);
  layout->addStretch(1);
  setChild(column);
  setEntryBox(entries, tr::entryGap);
}

/*
 * Builds a bar of tab buttons over a stack of placeholder pages and switches between them. Each
 * tab's place in m_tabs is also its page's index in the stack, and selectTab relies on that match.
 */
#include "app/home_shell_placeholder.h"

#include "app/placeholder_page.h"
#include "design/glass_button.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

HomeShellPlaceholder::HomeShellPlaceholder(TabAllowed allowed, QWidget *parent)
    : KitWidget(parent), m_allowed(std::move(allowed)) {
  setObjectName(routeName(AppRoute::HomeShellRoute));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(12, 12, 12, 12);
  layout->addLayout(bar);
  m_pages = new QStackedLayout;
  layout->addLayout(m_pages, 1);
  // FloorRoute must stay first: a stacked layout shows its first page by itself, which agrees with
  // m_current's initial value.
  for (AppRoute tab : {AppRoute::FloorRoute, AppRoute::MenuRoute, AppRoute::ReportsRoute,
                       AppRoute::KitchenRoute, AppRoute::ProfileRoute}) {
    m_tabs << tab;
    m_pages->addWidget(new PlaceholderPage(routeName(tab)));
    auto *button = new GlassButton(routeName(tab), GlassButtonVariant::glass);
    bar->addWidget(button);
    // Tested once, at construction; selectTab asks the guard again on every call.
    if (!m_allowed(tab)) button->hide();
    connect(button, &Pressable::tapped, this, [this, tab] { selectTab(tab); });
  }
  bar->addStretch(1);
}

bool HomeShellPlaceholder::selectTab(AppRoute tab) {
  // ReportsRoute gives 2; a route without a tab gives -1 and is refused.
  const qsizetype index = m_tabs.indexOf(tab);
  if (index < 0 || !m_allowed(tab)) return false;
  m_current = tab;
  m_pages->setCurrentIndex(int(index));
  return true;
}

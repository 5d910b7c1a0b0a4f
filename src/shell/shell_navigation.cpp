/*
 * Fills a layout supplied by the subclass with one entry per item and keeps the active one
 * selected. setEntryBox() has to come before the first setItems(), and entriesChanged() runs last,
 * when entries and selection are already up to date.
 */
#include "shell/shell_navigation.h"

#include <QBoxLayout>

ShellNavigation::ShellNavigation(ShellNavStyle style, const GlassStyle &glassStyle, QWidget *parent)
    : GlassSurface(glassStyle, parent), m_style(style) {}

void ShellNavigation::setEntryBox(QBoxLayout *entryBox, int gapAfter) {
  m_box = entryBox;
  m_gapAfter = gapAfter;
}

void ShellNavigation::setItems(const QList<ShellNavItem> &items, int activeIndex) {
  Q_ASSERT(m_box);
  if (items.size() != m_entries.size()) {
    // A different set of tabs: the entries are made again, none selected yet.
    while (QLayoutItem *item = m_box->takeAt(0)) {
      // takeAt() hands over ownership of the item but not of its widget, so both are deleted; for
      // a spacing item the widget is null and the delete does nothing.
      delete item->widget();
      delete item;
    }
    m_entries.clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
      auto *entry = new ShellNavEntry(m_style, items[i]);
      m_box->addWidget(entry);
      if (m_gapAfter > 0) m_box->addSpacing(m_gapAfter);
      // A tap only reports the index; the selection here moves with the next setItems().
      connect(entry, &Pressable::tapped, this, [this, i] { emit selected(int(i)); });
      m_entries << entry;
    }
  } else {
    // With an equal count the entries are kept, so a change of the active tab can animate from the
    // present state.
    for (qsizetype i = 0; i < items.size(); ++i) m_entries[i]->setItem(items[i]);
  }
  m_active = activeIndex;
  for (qsizetype i = 0; i < m_entries.size(); ++i) m_entries[i]->setSelected(i == activeIndex);
  entriesChanged();
}

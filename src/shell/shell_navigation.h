#pragma once

#include "design/glass_surface.h"
#include "shell/shell_nav_entry.h"

#include <QList>

class QBoxLayout;

// What the bottom bar, the rail and the sidebar share: a glass panel holding one entry per
// tab, the active one selected; a tap on an entry reports its index.
class ShellNavigation : public GlassSurface {
  Q_OBJECT
 public:
  void setItems(const QList<ShellNavItem> &items, int activeIndex);
  const QList<ShellNavEntry *> &entries() const { return m_entries; }
  int activeIndex() const { return m_active; }

 signals:
  void selected(int index);

 protected:
  // `entryBox` receives the entries, each followed by `gapAfter`.
  ShellNavigation(ShellNavStyle style, const GlassStyle &glassStyle, QWidget *parent);
  void setEntryBox(QBoxLayout *entryBox, int gapAfter);
  virtual void entriesChanged() {}

 private:
  ShellNavStyle m_style;
  QBoxLayout *m_box = nullptr;
  int m_gapAfter = 0;
  QList<ShellNavEntry *> m_entries;
  int m_active = -1;
};

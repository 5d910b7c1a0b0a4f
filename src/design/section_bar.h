#pragma once

#include "design/kit_animation.h"
#include "design/kit_widget.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

class ChipRow;
class GlassChip;
class HeaderBackdrop;
class QScrollArea;
class QHBoxLayout;

// One section of a page, as its chip shows it.
struct SectionEntry {
  std::optional<int> count;
  QString id;
  QString label;
  bool operator==(const SectionEntry &) const = default;
};

// The section's element in the page content, or nullptr while it is not built.
using SectionWidget = std::function<QWidget *(const QString &id)>;

// A row of chips, one per section, that follows the page's scroll position and scrolls the page
// to a section when its chip is tapped.
class SectionBar : public KitWidget {
  Q_OBJECT
 public:
  SectionBar(QList<SectionEntry> sections, SectionWidget sectionWidget,
             std::function<void(const QString &)> onSelected = {}, QWidget *parent = nullptr);

  void setSections(QList<SectionEntry> sections);
  // The page's scroll view the bar follows and drives.
  void attachTo(QScrollArea *content, int pinnedAbove);
  // Content scrolls under the bar: its frosted backdrop shows.
  void setOverlapsContent(bool overlaps);
  bool overlapsContent() const { return m_overlaps; }

  // The section whose chip shows selected.
  QString activeId() const;
  GlassChip *chip(const QString &id) const;
  // The scroll offset that shows the section's top just below the pinned header and bar; none
  // while the section is not built.
  std::optional<double> sectionOffset(const QString &id) const;
  void scrollToSection(const QString &id);
  bool isSyncSuspended() const { return m_syncSuspended; }
  HeaderBackdrop *backdrop() const { return m_backdrop; }
  ChipRow *chipRow() const;

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void syncToScroll();
  void setActive(const QString &id);
  void rebuildChips();

  QList<SectionEntry> m_sections;
  SectionWidget m_sectionWidget;
  std::function<void(const QString &)> m_onSelected;
  std::optional<QString> m_activeId;
  QHash<QString, GlassChip *> m_chips;
  HeaderBackdrop *m_backdrop;
  ChipRow *m_row;
  QWidget *m_chipBox;
  QHBoxLayout *m_chipLayout;
  QPointer<QScrollArea> m_content;
  int m_pinnedAbove = 0;
  bool m_overlaps = false;
  bool m_syncSuspended = false;
  KitAnimation m_backdropFade;
  KitAnimation m_barScroll;
  KitAnimation m_pageScroll;
};

// The section bar as a piece of a page's content: it keeps its place in the content and, inside
// a page scaffold, pins below the header once the page scrolls to it.
class StickySectionBar : public KitWidget {
  Q_OBJECT
 public:
  StickySectionBar(QList<SectionEntry> sections, SectionWidget sectionWidget,
                   std::function<void(const QString &)> onSelected = {}, QWidget *parent = nullptr);

  // The bar goes with it, though it lies over the page once attached.
  ~StickySectionBar() override;

  SectionBar *bar() const { return m_bar; }
  QSize sizeHint() const override;

 protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void attach();
  // Out of its page: nothing of the page is watched any more and the bar comes back in.
  void detach();
  void place();

  SectionBar *m_bar;
  QPointer<SectionBar> m_barAlive;  // the page may have deleted it first
  QPointer<QWidget> m_page;
  QList<QPointer<QWidget>> m_watched;  // the ancestors whose moves move the bar
};

#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ProductImageCache;
class QScrollArea;
class QVBoxLayout;

// One category block of a catalogue page: a header (picture or emoji, name, edit button)
// over a body the page builds.
struct CatalogSection {
  QString id;
  QString title;
  QString icon;  // an emoji; empty for none
  std::optional<QString> imageUrl;
  std::function<void()> onEdit;  // none: no edit button
  std::optional<QString> editTooltip;
  std::function<QWidget *()> body;
  // Above 0: the body is built only once its place (this high until then) comes into view.
  int lazyHeight = 0;
};

// A section's body inset like the page, with room below it. A lazy one holds its estimated
// height and builds the body when that place nears the scroll view's visible part, so a long
// catalogue costs only what is shown.
class CatalogSectionBody : public QWidget {
 public:
  CatalogSectionBody(std::function<QWidget *()> build, int lazyHeight);

  bool isBuilt() const { return !m_build; }
  // A new estimate for a body not built yet (a filter changed what it will hold).
  void setLazyHeight(int lazyHeight);
  // Builds the body now when its place is near the view. Only for a caller that has just
  // laid the page out itself; the body judges its place on its own once the layout settles.
  void buildIfNear();

 protected:
  bool event(QEvent *event) override;

 private:
  void buildBody();
  void watchScroll();
  // Judges the place after every pending layout pass: a pass seen half done (the column not
  // yet grown to its content, items squeezed together) would put far sections in view.
  void checkWhenSettled();

  // While the page scrolls, a body coming within a view's height of the view is built when
  // the loop is next idle, ahead of the frame that brings it in.
  void buildAheadWhenIdle();

  std::function<QWidget *()> m_build;
  QVBoxLayout *m_layout;
  QPointer<QScrollArea> m_scroll;
  bool m_checkPosted = false;
  bool m_aheadPosted = false;
};

// The stable handle by which the section bar finds a block: the header that bears it.
struct SectionKeyAnchor {
  QPointer<QWidget> header;
};
using SectionKey = std::shared_ptr<SectionKeyAnchor>;
using SectionKeys = QHash<QString, SectionKey>;

// The key stored under the id, made and stored when there is none.
SectionKey sectionKeyFor(SectionKeys &keys, const QString &id);

// The parts of a catalogue page, top to bottom: the pinned chip bar of the sections, then
// per section its header and its body, inset like the page. No sections: no parts at all.
QList<QWidget *> buildCatalogSections(const std::function<SectionKey(const QString &)> &sectionKey,
                                      const QList<CatalogSection> &sections,
                                      std::function<void(const QString &)> onSectionTap = {},
                                      ProductImageCache *images = nullptr);

// The chip text of a section: emoji, a blank and the title; the title alone without emoji.
QString catalogChipLabel(const QString &icon, const QString &title);

/*
 * Builds the stacked parts of a catalogue page and puts off the costly section bodies. A lazy body
 * reserves its estimated height, finds the scroll area around it once it is moved, resized or
 * shown, and builds itself when near the visible part. Its place is judged in a posted
 * low-priority event, after layout has settled; scrolling also schedules building ahead for when
 * the loop is idle. m_build holds the builder until then, and an empty one marks the body as
 * built.
 */
#include "features/menu/catalog_sections.h"

#include "design/page_side_insets.h"
#include "design/section_bar.h"
#include "features/menu/catalog_section_header.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kSectionBodyBottom = 16;
constexpr int kLazyBodyMargin = 400;  // built this far ahead of the visible part
const QEvent::Type kSettledCheck = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

CatalogSectionBody::CatalogSectionBody(std::function<QWidget *()> build, int lazyHeight)
    : m_build(std::move(build)) {
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, kSectionBodyBottom);
  m_layout->setSpacing(0);
  keepPageSideInsets(this, m_layout);
  // The reserved height includes the layout's bottom margin: an estimate of 300 holds 316 px.
  if (lazyHeight > 0 && m_build)
    setFixedHeight(lazyHeight + kSectionBodyBottom);
  else
    buildBody();
}

void CatalogSectionBody::setLazyHeight(int lazyHeight) {
  if (isBuilt()) return;
  if (lazyHeight > 0)
    setFixedHeight(lazyHeight + kSectionBodyBottom);
  else
    buildBody();
}

bool CatalogSectionBody::event(QEvent *event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
      // Repeated on these events because the body is constructed without a parent, so the scroll
      // area can only be found later.
      watchScroll();
      checkWhenSettled();
      break;
    default:
      // The event type is registered at run time and is no constant expression, so it cannot be a
      // case label.
      if (event->type() == kSettledCheck) {
        // Cleared before the check, so that a move or resize caused by building can post a new
        // one.
        m_checkPosted = false;
        buildIfNear();
        return true;
      }
      break;
  }
  return QWidget::event(event);
}

void CatalogSectionBody::checkWhenSettled() {
  if (!m_build || m_checkPosted) return;
  m_checkPosted = true;
  // Layout requests are posted at normal priority, so a low one runs after all of them,
  // including those the passes themselves post.
  QCoreApplication::postEvent(this, new QEvent(kSettledCheck), Qt::LowEventPriority);
}

void CatalogSectionBody::buildBody() {
  if (!m_build) return;
  // The builder is taken out first, so an event arriving while it runs finds the body marked as
  // built and cannot start it again. The explicit null is needed because a moved-from
  // std::function has an unspecified state.
  std::function<QWidget *()> build = std::move(m_build);
  m_build = nullptr;
  // Lifts the fixed height of the placeholder so the body can take its real one.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  if (QWidget *body = build()) m_layout->addWidget(body);
  m_layout->activate();
}

void CatalogSectionBody::watchScroll() {
  if (!m_build || m_scroll) return;
  for (QWidget *w = parentWidget(); w; w = w->parentWidget())
    if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
      m_scroll = scroll;
      connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        checkWhenSettled();
        buildAheadWhenIdle();
      });
      return;
    }
}

void CatalogSectionBody::buildAheadWhenIdle() {
  if (!m_build || m_aheadPosted || !m_scroll || !isVisible()) return;
  QWidget *viewport = m_scroll->viewport();
  const int ahead = viewport->height() + kLazyBodyMargin;
  // With a viewport 800 px high this reaches 1200 px above and below it, against the 400 px of
  // buildIfNear().
  const QRect soon = viewport->rect().adjusted(0, -ahead, 0, ahead);
  if (!soon.intersects(QRect(mapTo(viewport, QPoint(0, 0)), size()))) return;
  m_aheadPosted = true;
  // A zero timer fires once the posted events and the frame's paint are done.
  QTimer::singleShot(0, this, [this] {
    m_aheadPosted = false;
    buildBody();
  });
}

void CatalogSectionBody::buildIfNear() {
  if (!m_build || !isVisible()) return;
  QWidget *viewport = m_scroll ? m_scroll->viewport() : window();
  const QRect shown = viewport->rect().adjusted(0, -kLazyBodyMargin, 0, kLazyBodyMargin);
  const QRect mine(mapTo(viewport, QPoint(0, 0)), size());
  if (shown.intersects(mine)) buildBody();
}

SectionKey sectionKeyFor(SectionKeys &keys, const QString &id) {
  // For an unknown id, operator[] inserts a null key, which is then filled in place through the
  // reference.
  SectionKey &key = keys[id];
  if (!key) key = std::make_shared<SectionKeyAnchor>();
  return key;
}

QString catalogChipLabel(const QString &icon, const QString &title) {
  return icon.isEmpty() ? title : icon + QLatin1Char(' ') + title;
}

QList<QWidget *> buildCatalogSections(const std::function<SectionKey(const QString &)> &sectionKey,
                                      const QList<CatalogSection> &sections,
                                      std::function<void(const QString &)> onSectionTap,
                                      ProductImageCache *images) {
  QList<QWidget *> parts;
  if (sections.isEmpty()) return parts;
  QList<SectionEntry> entries;
  for (const CatalogSection &section : sections)
    entries.append(
        SectionEntry{std::nullopt, section.id, catalogChipLabel(section.icon, section.title)});
  parts << new StickySectionBar(
      entries,
      [sectionKey](const QString &id) -> QWidget * {
        // Looked up when the bar asks, because the headers are made after the bar; the QPointer
        // gives null once a header is destroyed.
        const SectionKey key = sectionKey(id);
        return key ? key->header.data() : nullptr;
      },
      std::move(onSectionTap));
  for (const CatalogSection &section : sections) {
    auto *header = new CatalogSectionHeader(section, images);
    if (const SectionKey key = sectionKey(section.id)) key->header = header;
    parts << header << new CatalogSectionBody(section.body, section.lazyHeight);
  }
  return parts;
}

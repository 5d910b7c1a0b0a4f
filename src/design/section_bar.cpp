/*
 * Shows a row of section chips that both follows and drives the scroll of a page. Scrolling runs
 * syncToScroll, which picks the active section from the section offsets; a tap runs
 * scrollToSection, which animates the page and suspends that sync until it arrives. Both lead to
 * setActive, which marks the chip, tells the owner and centres the chip in its row.
 * StickySectionBar stays in the content as a placeholder and lays the real bar over the page, at
 * its own place or just below the pinned header, whichever is lower.
 */
#include "design/section_bar.h"

#include "design/chip_row.h"
#include "design/glass_bar_scope.h"
#include "design/glass_chip.h"
#include "design/header_backdrop.h"
#include "design/page_header.h"
#include "design/page_scaffold.h"
#include "design/reading_tab_order.h"
#include "design/window_class.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {
QEasingCurve sectionCurve() {
  return cubicCurve(0.215, 0.61, 0.355, 1);
}
}  // namespace

SectionBar::SectionBar(QList<SectionEntry> sections, SectionWidget sectionWidget,
                       std::function<void(const QString &)> onSelected, QWidget *parent)
    : KitWidget(parent),
      m_sectionWidget(std::move(sectionWidget)),
      m_onSelected(std::move(onSelected)),
      m_backdrop(new HeaderBackdrop(this)),
      m_row(new ChipRow(this)),
      m_chipBox(new QWidget),
      m_chipLayout(new QHBoxLayout(m_chipBox)),
      m_backdropFade(this),
      m_barScroll(this),
      m_pageScroll(this) {
  setObjectName(QStringLiteral("sectionBar"));
  setFixedHeight(tokens::page::header);
  const QMarginsF pad = pagePadding(this);
  m_chipLayout->setContentsMargins(int(pad.left()), 0, int(pad.right()), 0);
  m_chipLayout->setSpacing(tokens::page::chipGap);
  m_chipBox->setAutoFillBackground(false);
  m_row->setWidget(m_chipBox);
  // QScrollArea::setWidget switches background filling on for the widget it takes, so it is
  // switched off again after the call.
  m_chipBox->setAutoFillBackground(false);
  connect(&m_backdropFade, &KitAnimation::valueChanged, m_backdrop, &HeaderBackdrop::setOpacity);
  connect(&m_barScroll, &KitAnimation::valueChanged, this,
          [this](double v) { m_row->horizontalScrollBar()->setValue(int(std::lround(v))); });
  connect(&m_pageScroll, &KitAnimation::valueChanged, this, [this](double v) {
    if (m_content) m_content->verticalScrollBar()->setValue(int(std::lround(v)));
    // The page has arrived: the bar follows the scroll again.
    if (v == m_pageScroll.target()) m_syncSuspended = false;
  });
  setSections(std::move(sections));
}

ChipRow *SectionBar::chipRow() const {
  return m_row;
}

QSize SectionBar::sizeHint() const {
  return {400, tokens::page::header};
}

void SectionBar::setSections(QList<SectionEntry> sections) {
  if (sections == m_sections) return;
  m_sections = std::move(sections);
  rebuildChips();
}

void SectionBar::rebuildChips() {
  // A tap can lead here through the owner's callback while the chip is still emitting, so chips
  // are deleted later. The loop below deletes just the layout items, not the chips in them.
  for (GlassChip *chip : std::as_const(m_chips)) chip->deleteLater();
  m_chips.clear();
  while (QLayoutItem *item = m_chipLayout->takeAt(0)) delete item;
  const QString active = activeId();
  for (const SectionEntry &section : std::as_const(m_sections)) {
    auto *chip = new GlassChip(section.label);
    chip->setCount(section.count);
    chip->setSelected(section.id == active);
    const QString id = section.id;
    connect(chip, &Pressable::tapped, this, [this, id] { scrollToSection(id); });
    m_chipLayout->addWidget(chip, 0, Qt::AlignVCenter);
    m_chips.insert(id, chip);
  }
  m_chipLayout->addStretch(1);
}

// The stored id counts only while a section still has it; otherwise the first section stands in,
// and an empty list gives an empty string. m_activeId itself is left as it was.
QString SectionBar::activeId() const {
  if (m_activeId)
    for (const SectionEntry &s : m_sections)
      if (s.id == *m_activeId) return s.id;
  return m_sections.isEmpty() ? QString() : m_sections.constFirst().id;
}

GlassChip *SectionBar::chip(const QString &id) const {
  return m_chips.value(id);
}

void SectionBar::attachTo(QScrollArea *content, int pinnedAbove) {
  // Stored before the early return, so attaching the same view again still updates the height.
  m_pinnedAbove = pinnedAbove;
  if (content == m_content) return;
  if (m_content) m_content->verticalScrollBar()->disconnect(this);
  m_content = content;
  if (m_content) {
    connect(m_content->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SectionBar::syncToScroll);
    // Content that grows or shrinks moves the sections and the end of the page even when the
    // scroll value stays the same.
    connect(m_content->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &SectionBar::syncToScroll);
  }
}

void SectionBar::setOverlapsContent(bool overlaps) {
  // StickySectionBar::place calls this on every move; without the early return each call would
  // start the fade again.
  if (overlaps == m_overlaps) return;
  m_overlaps = overlaps;
  m_backdrop->setContentLayer(m_content ? m_content->viewport() : nullptr);
  m_backdropFade.animateTo(overlaps ? 1 : 0, tokens::page::transition, QEasingCurve::Linear);
  GlassBarScope::set(m_chipBox, overlaps);
  for (GlassChip *chip : std::as_const(m_chips)) chip->update();
}

// The scroll value that puts a section's top at the lower edge of this bar: a section at 1000,
// with 60 pinned above and a bar 50 high, gives 890. It can be negative near the top, so
// scrollToSection clamps it. Empty when no view is attached or the section has no widget inside
// the content.
std::optional<double> SectionBar::sectionOffset(const QString &id) const {
  if (!m_content || !m_sectionWidget) return std::nullopt;
  QWidget *target = m_sectionWidget(id);
  QWidget *inner = m_content->widget();
  if (!target || !inner || !inner->isAncestorOf(target)) return std::nullopt;
  // Below the pinned header and this bar, so a jump shows the section's first rows.
  return double(target->mapTo(inner, QPoint(0, 0)).y() - m_pinnedAbove - tokens::page::header);
}

void SectionBar::syncToScroll() {
  if (m_syncSuspended || !m_content || m_sections.isEmpty()) return;
  const QScrollBar *bar = m_content->verticalScrollBar();
  const double pixels = bar->value();
  QString candidate = m_sections.constFirst().id;
  // The last section may be too short to ever reach the bar, so near the end of the page it is
  // chosen outright. A page that cannot scroll has value and maximum both 0, and the first test
  // keeps it from counting as at its end.
  if (pixels > 0 && std::max(0.0, bar->maximum() - pixels) < tokens::page::sectionEnd) {
    candidate = m_sections.constLast().id;
  } else {
    // Expects the sections in page order and keeps the last one already reached: with offsets 0,
    // 300 and 700 and a slack of 10, a scroll of 400 picks the second. A section without an offset
    // ends the search, so those after it are not considered.
    for (const SectionEntry &section : std::as_const(m_sections)) {
      const auto offset = sectionOffset(section.id);
      if (!offset || *offset > pixels + tokens::page::sectionSlack) break;
      candidate = section.id;
    }
  }
  if (!m_activeId && candidate == m_sections.constFirst().id) {
    // A new bar shows its first section already: the layout reaching it is nobody's choice,
    // so the page keeps what it had chosen (a freshly saved category, for one).
    m_activeId = candidate;
    return;
  }
  setActive(candidate);
}

void SectionBar::setActive(const QString &id) {
  if (m_activeId && *m_activeId == id) return;
  m_activeId = id;
  for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
    it.value()->setSelected(it.key() == id);
  if (m_onSelected) m_onSelected(id);
  // Looked up after the callback, which may have replaced the sections and their chips.
  GlassChip *chip = m_chips.value(id);
  if (!chip) return;
  const QScrollBar *bar = m_row->horizontalScrollBar();
  // Right to left the row's scroll runs from its right end.
  double centre = chip->geometry().center().x();
  // Chip geometry counts from the left, so it is mirrored: in a row 900 wide, a centre at 100
  // becomes 800.
  if (m_row->isRightToLeft() && m_row->widget()) centre = m_row->widget()->width() - centre;
  const double target = std::clamp(centre - m_row->viewport()->width() / 2.0,
                                   double(bar->minimum()), double(bar->maximum()));
  // Starts from where the row is now, as it may have been scrolled by hand since the last
  // animation.
  m_barScroll.jumpTo(bar->value());
  m_barScroll.animateTo(target, tokens::page::sectionScroll, sectionCurve());
}

void SectionBar::scrollToSection(const QString &id) {
  const auto offset = sectionOffset(id);
  if (!offset || !m_content) return;
  setActive(id);
  const QScrollBar *bar = m_content->verticalScrollBar();
  const double target = std::clamp(*offset, double(bar->minimum()), double(bar->maximum()));
  // On its way the page passes other sections, and syncToScroll would make each active in turn and
  // report it to the owner. The flag holds the tapped one until the target value arrives.
  m_syncSuspended = true;
  m_pageScroll.jumpTo(bar->value());
  m_pageScroll.animateTo(target, tokens::page::sectionScroll, sectionCurve());
  // If no animation is under way after animateTo, nothing later would lift the suspension.
  if (!m_pageScroll.isRunning()) m_syncSuspended = false;
}

void SectionBar::resizeEvent(QResizeEvent *) {
  const QMarginsF pad = pagePadding(this);
  m_chipLayout->setContentsMargins(int(pad.left()), 0, int(pad.right()), 0);
  m_backdrop->setGeometry(rect());
  m_row->setGeometry(rect());
}

StickySectionBar::StickySectionBar(QList<SectionEntry> sections, SectionWidget sectionWidget,
                                   std::function<void(const QString &)> onSelected, QWidget *parent)
    : KitWidget(parent),
      m_bar(new SectionBar(std::move(sections), std::move(sectionWidget), std::move(onSelected),
                           this)) {
  m_barAlive = m_bar;
  setFixedHeight(tokens::page::header);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

StickySectionBar::~StickySectionBar() {
  // While attached, the bar is a child of the page and would outlive this widget. If the page went
  // first it took the bar with it, and m_barAlive is null.
  if (m_barAlive && m_barAlive->parent() != this) delete m_barAlive.data();
}

QSize StickySectionBar::sizeHint() const {
  return {400, tokens::page::header};
}

bool StickySectionBar::event(QEvent *event) {
  // ParentChange reaches only the widget whose own parent changes. When an ancestor is put into a
  // page later, Show is the chance to find that page.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) attach();
  return KitWidget::event(event);
}

void StickySectionBar::attach() {
  PageScaffold *page = PageScaffold::around(parentWidget());
  if (page == m_page) return;
  detach();
  if (!page || !page->scrollArea()) return;
  m_page = page;
  // The bar itself lies over the page, above its scroll view, so it can stay pinned.
  m_bar->setParent(page);
  // QWidget::setParent hides the widget, so it has to be shown again.
  m_bar->show();
  readInPlaceOf(m_bar, this);
  m_bar->attachTo(page->scrollArea(), page->pinnedHeight());
  connect(page->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &StickySectionBar::place);
  // Content above the bar can grow without moving the bar within its own parent: any
  // ancestor that moves or resizes moves the bar on the page.
  for (QWidget *ancestor = parentWidget(); ancestor && ancestor != page;
       ancestor = ancestor->parentWidget()) {
    ancestor->installEventFilter(this);
    m_watched << ancestor;
  }
  place();
}

void StickySectionBar::detach() {
  for (const QPointer<QWidget> &ancestor : std::as_const(m_watched))
    if (ancestor) ancestor->removeEventFilter(this);
  m_watched.clear();
  if (auto *page = static_cast<PageScaffold *>(m_page.data()); page && page->scrollArea())
    disconnect(page->scrollArea()->verticalScrollBar(), nullptr, this, nullptr);
  m_page = nullptr;
  // Asks m_barAlive before touching m_bar, a plain pointer that dangles once the page has deleted
  // the bar.
  if (m_barAlive && m_barAlive->parent() != this) {
    m_bar->attachTo(nullptr, 0);
    m_bar->setParent(this);
  }
}

bool StickySectionBar::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) place();
  return KitWidget::eventFilter(watched, event);
}

void StickySectionBar::moveEvent(QMoveEvent *) {
  place();
}
void StickySectionBar::resizeEvent(QResizeEvent *) {
  place();
}

void StickySectionBar::place() {
  if (!m_page) {
    m_bar->setGeometry(rect());
    return;
  }
  auto *page = static_cast<PageScaffold *>(m_page.data());
  // This place moves with the scroll. With 60 pinned, a natural top of 200 leaves the bar at 200;
  // a top of -40 holds it at 60 and marks it as overlapping.
  const QPoint at = mapTo(page, QPoint(0, 0));
  const int natural = at.y();
  const int pinned = page->pinnedHeight();
  // As wide as its place in the content, which a limited page keeps narrower than the view.
  m_bar->setGeometry(at.x(), std::max(natural, pinned), width(), tokens::page::header);
  m_bar->setOverlapsContent(natural < pinned);
  // Raising repaints what is raised, so only when something has come over the bar or the header
  // since: place() runs on every move of the content.
  const QObjectList &stack = page->children();
  const qsizetype top = stack.size();
  // Later children lie on top, so the order wanted is the header last and the bar just before it.
  // Raising the bar first and the header second gives that order.
  if (top < 2 || stack[top - 2] != m_bar || stack[top - 1] != page->header()) {
    m_bar->raise();
    page->header()->raise();
  }
}

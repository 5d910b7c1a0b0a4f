/*
 * Lays out log entries as one glass group per day and updates them with as little rebuilding as it
 * can. setInput() compares the new input with the held one, then either swaps the toggled cards
 * and appends the further entries, or clears everything and starts over. Cards are built from
 * m_input, so it is replaced before any card is made. m_ids and m_dayList record what is on screen
 * and decide where the next entries go.
 */
#include "features/activity/activity_list.h"

#include "core/i18n/translations.h"
#include "design/divider_line.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/max_width_box.h"
#include "design/section_label.h"
#include "features/activity/activity_days.h"
#include "features/activity/activity_entry_card.h"

#include <QVBoxLayout>

namespace {

constexpr int kListColumn = 720;
constexpr int kListGroupGap = 16;
constexpr int kListDividerIndent = 60;
constexpr int kListGroupRadius = 24;

QStringList idsOf(const QList<AuditEntry> &entries) {
  QStringList ids;
  ids.reserve(entries.size());
  for (const AuditEntry &entry : entries) ids << entry.id();
  return ids;
}

QStringList branchKeys(const QList<Branch> &branches) {
  QStringList keys;
  // Id and name both count, so a renamed branch leads to new cards as well.
  for (const Branch &branch : branches) keys << branch.id() + u'\n' + branch.name();
  return keys;
}

}  // namespace

ActivityList::ActivityList(const Translations &translations, Actions actions, QWidget *parent)
    : QWidget(parent),
      m_translations(translations),
      m_actions(std::move(actions)),
      m_days(new QWidget),
      m_daysLayout(new QVBoxLayout(m_days)),
      m_moreBox(new QWidget),
      m_more(new GlassButton(translations.text(TextKey(u"activity.load_more")),
                             GlassButtonVariant::glass)) {
  auto *column = new QVBoxLayout(this);
  // The sides are the page column's, which the header and the filter share.
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_daysLayout->setContentsMargins(0, 0, 0, 0);
  m_daysLayout->setSpacing(0);
  column->addWidget(m_days);
  auto *moreLayout = new QVBoxLayout(m_moreBox);
  moreLayout->setContentsMargins(0, kListGroupGap, 0, 0);
  m_more->setObjectName(QStringLiteral("activityLoadMore"));
  m_more->setIcon(QStringLiteral("expand_more_rounded"));
  connect(m_more, &Pressable::tapped, this, [this] {
    if (m_actions.loadMore) m_actions.loadMore();
  });
  moreLayout->addWidget(m_more, 0, Qt::AlignHCenter);
  column->addWidget(m_moreBox);
  column->addStretch(1);
}

bool ActivityList::setInput(const ActivityListInput &input) {
  // The cards stay only if the shown ids are the start of the new ones: with [a, b] shown, [a, b,
  // c] keeps them, while [c, a, b] or [a] lays them out anew. The size test also keeps std::equal
  // from reading past the end of a shorter list.
  const QStringList ids = idsOf(input.state.items);
  const bool kept = m_built && input.actorNames == m_input.actorNames &&
                    branchKeys(input.branches) == branchKeys(m_input.branches) &&
                    ids.size() >= m_ids.size() &&
                    std::equal(m_ids.cbegin(), m_ids.cend(), ids.cbegin());
  // The old sets are needed after m_input is overwritten: an id in just one of the two sets has
  // changed. From {a, b} to {b, c}, a and c are made anew and b is left alone.
  const ActivityListInput before = m_input;
  m_input = input;
  if (kept) {
    // Cards opened or closed since are made anew; the others stay as they are.
    reopenCards((before.expandedIds - input.expandedIds) +
                (input.expandedIds - before.expandedIds) + (before.rawIds - input.rawIds) +
                (input.rawIds - before.rawIds));
    if (ids.size() > m_ids.size()) appendEntries(input.state.items.mid(m_ids.size()));
  } else {
    clearDays();
    appendEntries(input.state.items);
  }
  m_ids = ids;
  m_built = true;
  m_moreBox->setVisible(input.state.hasMore);
  m_more->setTapEnabled(!input.state.loadingMore);
  return kept;
}

void ActivityList::clearDays() {
  // Holds pointers to row layouts that are deleted below, so it is emptied first.
  m_dayList.clear();
  while (QLayoutItem *item = m_daysLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

// Takes names, branches and open state from m_input, which must already be the new input. An entry
// without details gets no onToggle.
ActivityEntryCard *ActivityList::makeCard(const AuditEntry &entry) {
  ActivityEntryCard::Fields fields;
  fields.entry = entry;
  fields.actorNames = m_input.actorNames;
  fields.branches = m_input.branches;
  const QString id = entry.id();
  fields.expanded = m_input.expandedIds.contains(id);
  if (entry.hasDetails())
    fields.onToggle = [this, id] {
      if (m_actions.toggle) m_actions.toggle(id);
    };
  fields.rawShown = m_input.rawIds.contains(id);
  fields.onToggleRaw = [this, id] {
    if (m_actions.toggleRaw) m_actions.toggleRaw(id);
  };
  return new ActivityEntryCard(std::move(fields), m_translations);
}

void ActivityList::reopenCards(const QSet<QString> &ids) {
  if (ids.isEmpty()) return;
  for (ActivityEntryCard *card : cards()) {
    // Ids without a shown card are passed over here.
    if (!ids.contains(card->entry().id())) continue;
    ActivityEntryCard *next = makeCard(card->entry());
    // Read before the card is hidden, since hiding takes the focus away and the new card could not
    // get it back.
    const bool focused = card->hasFocus();
    // The new card takes the same slot between its dividers. replaceWidget() returns the old
    // layout item, which the caller owns.
    delete card->parentWidget()->layout()->replaceWidget(card, next);
    // Toggled from its own tap: it goes once that tap is over.
    card->hide();
    // Without its parent the old card is no longer found by cards(), though it lives until the
    // event loop deletes it.
    card->setParent(nullptr);
    card->deleteLater();
    if (focused) next->setFocus(Qt::OtherFocusReason);
  }
}

void ActivityList::appendEntries(const QList<AuditEntry> &entries) {
  for (const ActivityDay &day : groupActivityByDay(entries)) {
    // A further page often goes on with the day the last one ended in.
    if (m_dayList.isEmpty() || m_dayList.last().first != day.day) {
      if (!m_dayList.isEmpty()) m_daysLayout->addSpacing(kListGroupGap);
      m_daysLayout->addWidget(new MaxWidthBox(
          new SectionLabel(auditDayTitle(day.day, m_input.now, m_translations)), kListColumn));
      GlassStyle style;
      style.flushSides = true;  // In line with the page's column.
      style.radius = kListGroupRadius;
      auto *group = new GlassSurface(style);
      auto *entriesBox = new QWidget;
      auto *rows = new QVBoxLayout(entriesBox);
      rows->setContentsMargins(0, 0, 0, 0);
      rows->setSpacing(0);
      group->setChild(entriesBox);
      m_daysLayout->addWidget(new MaxWidthBox(group, kListColumn));
      m_dayList.append({day.day, rows});
    }
    QVBoxLayout *rows = m_dayList.last().second;
    for (const AuditEntry &entry : day.entries) {
      // The count includes cards of earlier pages. If a day already holds two cards and a divider,
      // the next page's entry adds a divider and then its card, with no gap at the page break.
      if (rows->count() > 0) rows->addWidget(new DividerLine(kListDividerIndent));
      rows->addWidget(makeCard(entry));
    }
  }
}

QList<ActivityEntryCard *> ActivityList::cards() const {
  QList<ActivityEntryCard *> found;
  for (ActivityEntryCard *card : m_days->findChildren<ActivityEntryCard *>())
    if (!card->isHidden()) found << card;
  return found;
}

GlassButton *ActivityList::loadMoreButton() const {
  return m_moreBox->isVisibleTo(this) ? m_more : nullptr;
}

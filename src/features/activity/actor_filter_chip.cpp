/*
 * Shows which person the activity log is narrowed to and lets the user choose another. The choice
 * is fixed when the chip is built: a tap on the pill runs pick(), which only emits filterPicked,
 * and the clear button emits the same signal without an id, so the listener has to build a new
 * chip to show a new choice. One map of names serves both the label and the picker's options.
 * kitChanged() writes the texts, first from the constructor, so the pill and its labels must exist
 * before it runs.
 */
#include "features/activity/actor_filter_chip.h"

#include "core/i18n/translations.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "design/option_picker.h"
#include "design/pressable.h"
#include "design/themed_label.h"
#include "features/activity/activity_icon.h"

#include <QHBoxLayout>
#include <QPointer>

#include <algorithm>

namespace {
constexpr int kChipHeight = 48;
constexpr int kChipInset = 16;
constexpr int kChipIcon = 20;
constexpr int kChipGap = 8;

// Cut with an ellipsis to the width the pill gives it, never to a width of its own.
ThemedLabel *chipLabel(TextColour colour, int weight) {
  auto *label = new ThemedLabel({}, TextRole::bodyMedium, colour);
  // A name holding tags or ampersands has to appear as typed, not be read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setRole(TextRole::bodyMedium, 0, weight);
  label->setElided(true);
  return label;
}
}  // namespace

ActorFilterChip::ActorFilterChip(std::optional<QString> selectedId,
                                 QHash<QString, QString> actorNames,
                                 const Translations &translations, QWidget *parent)
    : KitWidget(parent),
      m_selectedId(std::move(selectedId)),
      m_actorNames(std::move(actorNames)),
      m_translations(translations) {
  setObjectName(QStringLiteral("actorFilterChip"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);

  m_pill = new Pressable;
  m_pill->setFocusRadius(kChipHeight / 2.0);
  m_pill->setMinimumHeight(kChipHeight);
  auto *pillLayout = new QHBoxLayout(m_pill);
  pillLayout->setContentsMargins(0, 0, 0, 0);
  GlassStyle style;
  style.radius = kChipHeight / 2.0;
  style.padding = QMarginsF(kChipInset, 0, kChipInset, 0);
  style.shadow = false;
  auto *surface = new GlassSurface(style);
  // The surface covers the pill, so it lets mouse events through and leaves the taps to the
  // Pressable beneath it.
  surface->setAttribute(Qt::WA_TransparentForMouseEvents);
  surface->setMinimumHeight(kChipHeight);
  auto *content = new QWidget;
  auto *contentRow = new QHBoxLayout(content);
  contentRow->setContentsMargins(0, 0, 0, 0);
  contentRow->setSpacing(0);
  m_icon = new ActivityIcon(QStringLiteral("person_search_rounded"), kChipIcon, kChipIcon,
                            std::nullopt, false);
  contentRow->addWidget(m_icon);
  contentRow->addSpacing(kChipGap);
  m_caption = chipLabel(&GlassPalette::textMuted, 0);
  m_value = chipLabel(&GlassPalette::text, 600);
  m_value->setObjectName(QStringLiteral("actorFilterLabel"));
  contentRow->addWidget(m_caption);
  // Only the name stretches, so spare width inside the pill goes to it and not to the caption or
  // the icons.
  contentRow->addWidget(m_value, 1);
  contentRow->addSpacing(4);
  m_expand = new ActivityIcon(QStringLiteral("expand_more_rounded"), kChipIcon, kChipIcon,
                              std::nullopt, false);
  contentRow->addWidget(m_expand);
  surface->setChild(content);
  pillLayout->addWidget(surface);
  connect(m_pill, &Pressable::tapped, this, [this] { pick(); });
  row->addWidget(m_pill, 0);

  // Built only for a chosen person, so clearButton() returns null while everyone is shown.
  if (m_selectedId) {
    m_clear = new GlassIconButton(QStringLiteral("close_rounded"),
                                  m_translations.text(TextKey(u"activity.clear_filter")));
    m_clear->setMinimumSize(kChipHeight, kChipHeight);
    connect(m_clear, &Pressable::tapped, this, [this] { emit filterPicked(std::nullopt); });
    row->addWidget(m_clear, 0);
  }
  row->addStretch(1);
  kitChanged();
}

// An id that the names map lacks still counts as a choice: it reads as the unknown person, not as
// everyone.
QString ActorFilterChip::label() const {
  if (!m_selectedId) return m_translations.text(TextKey(u"activity.everyone"));
  return m_actorNames.value(*m_selectedId,
                            m_translations.text(TextKey(u"activity.unknown_person")));
}

QString ActorFilterChip::shownLabel() const {
  return m_value->shownText();
}

QList<ActorFilterChip::Person> ActorFilterChip::sortedPeople(
    const QHash<QString, QString> &actorNames) {
  QList<Person> people;
  for (auto it = actorNames.begin(); it != actorNames.end(); ++it)
    people.append({it.key(), it.value()});
  // Character-code order of the lower-cased names; the id keeps equal names in one order.
  std::sort(people.begin(), people.end(), [](const Person &a, const Person &b) {
    // Compared as typed, "Bert" would precede "anna", since B is 66 and a is 97; lowered, "anna"
    // comes first. "Ann" and "ann" tie and go by id, which is needed because QHash yields its
    // entries in no fixed order.
    const QString left = a.name.toLower();
    const QString right = b.name.toLower();
    return left != right ? left < right : a.id < b.id;
  });
  return people;
}

QCoro::Task<> ActorFilterChip::pick() {
  std::vector<PickerOption<QString>> options;
  // The empty id stands for everyone, both in the preselected value and in the result below.
  options.push_back({QString(), m_translations.text(TextKey(u"activity.everyone"))});
  for (const Person &person : sortedPeople(m_actorNames))
    options.push_back({person.id, person.name});
  // The chip can be destroyed while the picker is open, so this guard is checked before anything
  // is emitted.
  QPointer<ActorFilterChip> self(this);
  const std::optional<QString> picked = co_await showOptionPicker<QString>(
      this, std::move(options), m_translations.text(TextKey(u"activity.person")),
      m_selectedId.value_or(QString()));
  // No result leaves the filter alone, unlike an empty id, which is a real choice of everyone.
  if (!self || !picked) co_return;
  emit filterPicked(picked->isEmpty() ? std::nullopt : std::optional<QString>(*picked));
}

void ActorFilterChip::kitChanged() {
  const QString caption = m_translations.text(TextKey(u"activity.person"));
  m_caption->setText(caption + QStringLiteral(": "));
  m_value->setText(label());
  m_pill->setSemanticLabel(caption + QStringLiteral(", ") + label());
}

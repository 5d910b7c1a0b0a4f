/*
 * Builds and styles the card for one audit entry. The constructor sets up the tap behaviour and
 * calls build(), which creates the labels and, for an open card, the changed fields, the address
 * and the raw values. Fonts and colours are left to kitChanged(), which build() calls at its end
 * and which works through the label lists filled there. The open and raw states are fixed at
 * construction, so showing another state takes a new card.
 */
#include "features/activity/activity_entry_card.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/reading_start.h"
#include "features/activity/activity_icon.h"
#include "features/activity/raw_json_view.h"
#include "features/activity/raw_toggle_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kCardTile = 30;
constexpr int kCardTileIcon = 18;
constexpr int kCardChevron = 22;
constexpr int kCardRadius = 24;
constexpr double kCardPressedScale = 0.99;
constexpr int kCardMinHeight = 60;

QLabel *cardLabel(const QString &text) {
  auto *label = new QLabel(text);
  // Names and values come from data, so markup in them must appear as typed and not be
  // interpreted.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // Clicks pass through the text to the card, which handles the tap.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A line that opens with a Latin name still starts at the right in Arabic.
  keepAlignedToReadingStart(label);
  return label;
}

void paintText(QLabel *label, const QColor &colour) {
  // Starts from the label's own palette, so its other colour roles stay as they are.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  label->setPalette(palette);
}
}  // namespace

// The translations are kept by reference and must outlive the card.
ActivityEntryCard::ActivityEntryCard(Fields fields, const Translations &translations,
                                     QWidget *parent)
    : Pressable(parent), m_fields(std::move(fields)), m_translations(translations) {
  setObjectName(QStringLiteral("activityEntryCard"));
  setFocusRadius(kCardRadius);
  setPressedScale(kCardPressedScale);
  // Without a toggle callback the card takes no taps, and build() leaves out the chevron.
  setTapEnabled(bool(m_fields.onToggle));
  if (m_fields.onToggle) connect(this, &Pressable::tapped, this, m_fields.onToggle);
  setMinimumHeight(kCardMinHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  build();
}

QString ActivityEntryCard::titleText() const {
  return m_title->text();
}

QString ActivityEntryCard::metaText() const {
  return m_meta->text();
}

QStringList ActivityEntryCard::rowTexts() const {
  QStringList texts;
  // Read from the properties because the label's text is HTML with escaped values.
  for (const QLabel *row : m_rows)
    texts << row->property("auditLabel").toString() + QStringLiteral(": ") +
                 row->property("auditValue").toString();
  return texts;
}

QStringList ActivityEntryCard::rawTexts() const {
  QStringList texts;
  for (const QLabel *raw : m_rawTexts) texts << raw->text();
  return texts;
}

QString ActivityEntryCard::buildMeta() const {
  const AuditEntry &entry = m_fields.entry;
  QStringList parts;
  // An entry without an actor is shown as the system's; an actor whose id is not in the map is
  // shown as an unknown person.
  if (!entry.actorId())
    parts << m_translations.text(TextKey(u"activity.system"));
  else
    parts << m_fields.actorNames.value(*entry.actorId(),
                                       m_translations.text(TextKey(u"activity.unknown_person")));
  if (!entry.actorRole().isEmpty()) {
    const TextKey role = TextKey::composed(QStringLiteral("staff.roles.") + entry.actorRole());
    // A role without a translation is left out, so no raw key reaches the reader.
    if (m_translations.has(role)) parts << m_translations.text(role);
  }
  parts << formatSkeleton(entry.createdAt(), u"Hm", m_translations.locale());
  // A branch id that is not in the list adds nothing, and the line then ends with the time.
  if (entry.branchId())
    for (const Branch &branch : m_fields.branches)
      if (branch.id() == *entry.branchId()) {
        parts << branch.name();
        break;
      }
  return parts.join(QStringLiteral(" · "));
}

// Runs once, from the constructor: a second call would append to the label lists again.
void ActivityEntryCard::build() {
  const AuditEntry &entry = m_fields.entry;
  const ActivityTone tone = auditActionTone(entry.action());
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 12, 12);
  row->setSpacing(0);
  m_tile = new ActivityIcon(auditActionIcon(entry.action()), kCardTile, kCardTileIcon,
                            activityToneColour(tone), true);
  row->addWidget(m_tile, 0, Qt::AlignTop);
  row->addSpacing(14);

  auto *column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  QString title = auditActionTitle(entry, m_translations);
  if (const std::optional<QString> subject = auditSubjectName(entry))
    title += QStringLiteral(" · ") + *subject;
  m_title = cardLabel(title);
  m_title->setObjectName(QStringLiteral("activityTitle"));
  column->addWidget(m_title);
  column->addSpacing(2);
  m_meta = cardLabel(buildMeta());
  m_meta->setObjectName(QStringLiteral("activityMeta"));
  column->addWidget(m_meta);

  // While the card is closed none of these widgets exist, so the lists stay empty and `m_ip` and
  // `m_rawButton` stay null.
  if (m_fields.expanded) {
    const QList<AuditFieldRow> rows = auditFieldDiff(entry, m_fields.branches, m_translations);
    if (!rows.isEmpty()) column->addSpacing(8);
    for (qsizetype i = 0; i < rows.size(); ++i) {
      if (i > 0) column->addSpacing(2);
      auto *label = cardLabel({});
      // Overrides the plain format from cardLabel(), because label and value get different
      // colours. The unescaped parts are stored as properties, and kitChanged() composes the text
      // from them.
      label->setTextFormat(Qt::RichText);
      label->setProperty("auditLabel", rows[i].label);
      label->setProperty("auditValue", rows[i].value);
      m_rows << label;
      column->addWidget(label);
    }
    if (!entry.ip().isEmpty()) {
      column->addSpacing(2);
      m_ip = cardLabel(QStringLiteral("IP: ") + entry.ip());
      column->addWidget(m_ip);
    }
    if (entry.hasRawData()) {
      m_rawButton = new RawToggleButton(m_fields.rawShown
                                            ? m_translations.text(TextKey(u"activity.hide_raw"))
                                            : m_translations.text(TextKey(u"activity.show_raw")));
      if (m_fields.onToggleRaw)
        connect(m_rawButton, &Pressable::tapped, this, m_fields.onToggleRaw);
      column->addWidget(m_rawButton, 0, Qt::AlignLeading);
      if (m_fields.rawShown) {
        // Holds pointers to the entry's own optionals, which stay valid because `m_fields` keeps
        // the entry. The order puts the values before the change above those after it.
        const std::pair<const char16_t *, const std::optional<Json> *> blocks[] = {
            {u"activity.before", &entry.before()}, {u"activity.after", &entry.after()}};
        for (const auto &[caption, object] : blocks) {
          auto *captionLabel =
              cardLabel(m_translations.text(TextKey::composed(QString::fromUtf16(caption))));
          m_rawCaptions << captionLabel;
          column->addWidget(captionLabel);
          column->addSpacing(2);
          // Not made with cardLabel(), which would wrap the lines and let the mouse through; here
          // the text must be selectable and keep its line breaks.
          auto *raw = new QLabel(auditRawJson(*object));
          raw->setTextFormat(Qt::PlainText);
          raw->setTextInteractionFlags(Qt::TextSelectableByMouse);
          m_rawTexts << raw;
          auto *view = new RawJsonView(raw);
          m_rawViews << view;
          column->addWidget(view);
          column->addSpacing(8);
        }
      }
    }
  }
  row->addLayout(column, 1);
  if (m_fields.onToggle) {
    row->addSpacing(8);
    m_chevron = new ActivityIcon(m_fields.expanded ? QStringLiteral("expand_less_rounded")
                                                   : QStringLiteral("expand_more_rounded"),
                                 kCardChevron, kCardChevron, std::nullopt, false);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
  }
  // One spoken label covers title, meta line and the action a tap would perform; a card that
  // cannot open names no action.
  QStringList semantic{m_title->text(), m_meta->text()};
  if (m_fields.onToggle)
    semantic << (m_fields.expanded ? m_translations.text(TextKey(u"activity.hide_details"))
                                   : m_translations.text(TextKey(u"activity.show_details")));
  setSemanticLabel(semantic.join(QStringLiteral(", ")));
  // Must come after the labels are made, since it uses `m_title` and `m_meta` without a null
  // check.
  kitChanged();
}

void ActivityEntryCard::kitChanged() {
  m_title->setFont(theme().font(TextRole::bodyLarge, 0, 600));
  paintText(m_title, glass().text);
  m_meta->setFont(theme().style(TextRole::bodySmall).font);
  paintText(m_meta, glass().textMuted);
  // The HexArgb form keeps the alpha channel, so a translucent muted colour stays translucent in
  // the HTML.
  const QString muted = glass().textMuted.name(QColor::HexArgb);
  const QString normal = glass().text.name(QColor::HexArgb);
  for (QLabel *row : m_rows) {
    row->setFont(theme().style(TextRole::bodyMedium).font);
    // All four strings go into a single arg() call, which fills the places in one pass, so a value
    // containing "%1" is not replaced in turn. Escaping makes a value such as "<b>" appear
    // literally.
    row->setText(
        QStringLiteral("<span style=\"color:%1\">%2: </span><span style=\"color:%3\">%4</span>")
            .arg(muted, row->property("auditLabel").toString().toHtmlEscaped(), normal,
                 row->property("auditValue").toString().toHtmlEscaped()));
  }
  if (m_ip) {
    m_ip->setFont(theme().style(TextRole::bodySmall).font);
    paintText(m_ip, glass().textMuted);
  }
  for (QLabel *caption : m_rawCaptions) {
    caption->setFont(theme().font(TextRole::labelMedium, 0, 600));
    paintText(caption, glass().textMuted);
  }
  QFont mono(QStringLiteral("monospace"));
  // The families are tried in order, and the style hint asks for another fixed-width font if none
  // is installed.
  mono.setFamilies(
      {QStringLiteral("monospace"), QStringLiteral("Menlo"), QStringLiteral("Roboto Mono")});
  mono.setStyleHint(QFont::Monospace);
  // pixelSize() is -1 for a font sized in points, so this relies on the theme sizing its fonts in
  // pixels.
  mono.setPixelSize(theme().style(TextRole::bodySmall).font.pixelSize());
  for (QLabel *raw : m_rawTexts) {
    raw->setFont(mono);
    paintText(raw, glass().text);
  }
  // Comes after the raw labels have their new font, so the views refit to the final text size.
  for (RawJsonView *view : m_rawViews) view->refit();
  Pressable::kitChanged();
}

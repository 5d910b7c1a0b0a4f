/*
 * Builds the card of one ticket from a fixed snapshot: header, optional note, one row per line and
 * a footer of group actions. The constructor works out the age and tint, then gives each row the
 * moves its state allows. Every tap ends in the m_move callback with ids and a target state; the
 * card does not alter its ticket. The shows method tells whether the card still matches given
 * data, and resizing only switches the form of the start button.
 */
#include "features/kitchen/kitchen_ticket_card.h"

#include "core/i18n/local_digits.h"
#include "design/themed_label.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/design_tokens.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_icons.h"
#include "design/kit_context.h"
#include "features/floor/elapsed_minutes.h"
#include "features/kitchen/kitchen_colours.h"
#include "features/kitchen/kitchen_item_row.h"
#include "features/kitchen/kitchen_moves.h"
#include "features/kitchen/minutes_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kWideFooter = 380;
constexpr int kNoteIcon = 18;
constexpr qint64 kMaxMinutes = 999;

// The amber box of a ticket's note.
class NoteBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeps the hue of the waiting colour but replaces its alpha, so the card stays visible
    // through the box.
    QColor fill = QColor::fromRgba(kitchen_colours::waiting);
    fill.setAlphaF(kitchen_colours::noteFill);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
  }
};

GlassStyle cardStyle(bool allReady, qint64 minutes) {
  GlassStyle style;
  style.radius = tokens::radius::card;
  style.blur = tokens::blur::panel;
  style.shadow = true;
  // Readiness is tested before age: a ready ticket of 25 minutes gets the fresh tint, an
  // unfinished one of 25 the late tint, and an unfinished one of 19 none.
  if (allReady) {
    style.tint = QColor::fromRgba(kitchen_colours::fresh);
    style.tintOpacity = kitchen_colours::readyTint;
  } else if (minutes >= 20) {
    style.tint = QColor::fromRgba(kitchen_colours::late);
    style.tintOpacity = kitchen_colours::lateTint;
  }
  return style;
}
}  // namespace

// The cap keeps the pill's number to three digits: 1500 elapsed minutes show as 999.
qint64 KitchenTicketCard::minutesBetween(const QDateTime &createdAt, const QDateTime &now) {
  return std::min(kMaxMinutes, elapsedMinutes(createdAt, now));
}

// Compares everything the card was built from that can change its look. Age is compared in capped
// whole minutes, so a new time within the same minute still matches, as does any later time once
// the cap is reached.
bool KitchenTicketCard::shows(const KitchenTicket &ticket, const QDateTime &now,
                              bool showStation) const {
  return showStation == m_showStation && ticket == m_ticket &&
         minutesBetween(ticket.createdAt().toQDateTime(), now) == m_minutes;
}

// m_minutes is worked out from the member m_ticket because the parameter has been moved from by
// then. This needs m_ticket to be declared before m_minutes in the class, as members are
// initialised in declaration order.
KitchenTicketCard::KitchenTicketCard(KitchenTicket ticket, QDateTime now, bool showStation,
                                     const Translations &translations, Move move, QWidget *parent)
    : GlassSurface({}, parent),
      m_ticket(std::move(ticket)),
      m_minutes(minutesBetween(m_ticket.createdAt().toQDateTime(), now)),
      m_showStation(showStation),
      m_translations(translations),
      m_move(std::move(move)) {
  setObjectName(QStringLiteral("ticket-") + m_ticket.orderId());
  setGlassStyle(cardStyle(allReady(), m_minutes));
  setAccessibleName(m_translations.text(TextKey(u"kitchen.ticket_label"),
                                        {{QStringLiteral("table"), m_ticket.tableName()},
                                         {QStringLiteral("min"), QString::number(m_minutes)}}));

  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildHeader());
  if (!m_ticket.note().isEmpty()) column->addWidget(buildNote());
  column->addSpacing(4);
  for (const KitchenItem &item : m_ticket.items()) {
    KitchenItemRow::Fields fields;
    fields.item = item;
    // The bar tag is used only when stations are shown together.
    fields.showBarTag = showStation && item.station() == Station::bar;
    const QString id = item.id();
    // A callback is set only when the state has somewhere to go. A preparing line gets ready on
    // tap and queued on back; a ready line gets no tap and goes back to preparing. The row checks
    // for an empty callback before calling.
    if (const std::optional<PrepStatus> next = advancedStatus(item))
      fields.onTap = [this, id, status = *next] { m_move({id}, status); };
    if (const std::optional<PrepStatus> back = steppedBackStatus(item))
      fields.onBack = [this, id, status = *back] { m_move({id}, status); };
    column->addWidget(new KitchenItemRow(std::move(fields), m_translations));
  }
  column->addSpacing(8);
  column->addWidget(buildFooter());
  setChild(content);
  styleLabels();
}

QColor KitchenTicketCard::ageColour() const {
  // The leading :: picks the free function; without it the name would refer to this method.
  return ::ageColour(m_minutes);
}

bool KitchenTicketCard::allReady() const {
  return lineGroupsOf(m_ticket).allReady;
}

QWidget *KitchenTicketCard::buildHeader() {
  auto *header = new QWidget;
  auto *row = new QHBoxLayout(header);
  row->setContentsMargins(16, 12, 12, 12);
  row->setSpacing(8);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(0);
  m_table = new ThemedLabel(m_ticket.tableName(), TextRole::headlineSmall, &GlassPalette::text);
  m_table->setRole(TextRole::headlineSmall, 0, QFont::Bold);
  m_table->setElided(true);
  m_table->setObjectName(QStringLiteral("table"));
  // Ignoring the width hint lets a long table name be cut short instead of forcing the card wider.
  m_table->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  texts->addWidget(m_table);
  QStringList meta;
  // Without a waiter the list holds only the time, so join adds no separator.
  if (!m_ticket.waiterName().isEmpty()) meta.append(m_ticket.waiterName());
  meta.append(formatSkeleton(m_ticket.createdAt(), u"Hm", m_translations.locale()));
  m_meta = new ThemedLabel(meta.join(inlineSeparator(m_translations.locale())), TextRole::bodySmall,
                           &GlassPalette::textSecondary);
  m_meta->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  texts->addWidget(m_meta);
  row->addLayout(texts, 1);
  m_pill = new MinutesPill;
  m_pill->setObjectName(QStringLiteral("minutes"));
  m_pill->set(m_translations.text(TextKey(u"kitchen.minutes"),
                                  {{QStringLiteral("n"), QString::number(m_minutes)}}),
              ageColour());
  row->addWidget(m_pill, 0, Qt::AlignTop);
  return header;
}

QWidget *KitchenTicketCard::buildNote() {
  auto *wrap = new QWidget;
  auto *outer = new QHBoxLayout(wrap);
  outer->setContentsMargins(12, 0, 12, 0);
  auto *box = new NoteBox;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(8);
  // Created only for tickets with a note, together with m_note; styleLabels relies on the two
  // being set as a pair.
  m_noteIcon = new QLabel;
  m_noteIcon->setFixedSize(kNoteIcon, kNoteIcon);
  row->addWidget(m_noteIcon, 0, Qt::AlignTop);
  auto *note = new ThemedLabel(m_ticket.note(), TextRole::bodyMedium, &GlassPalette::text);
  note->setRole(TextRole::bodyMedium, 0, QFont::DemiBold);
  m_note = note;
  m_note->setObjectName(QStringLiteral("note"));
  m_note->setWordWrap(true);
  row->addWidget(m_note, 1);
  outer->addWidget(box);
  return wrap;
}

QWidget *KitchenTicketCard::buildFooter() {
  auto *footer = new QWidget;
  auto *row = new QHBoxLayout(footer);
  row->setContentsMargins(12, 0, 12, 12);
  row->setSpacing(8);
  // The id lists are copied into the handlers at build time. For one queued, one preparing, one
  // ready and one cancelled line, start moves one id and all-ready moves two.
  const TicketLineGroups groups = lineGroupsOf(m_ticket);
  if (groups.allReady) {
    m_served = new GlassButton(m_translations.text(TextKey(u"kitchen.served")));
    m_served->setObjectName(QStringLiteral("served"));
    m_served->setIcon(QStringLiteral("room_service_rounded"));
    m_served->setExpand(true);
    m_served->setLarge(true);
    // Sends every id, cancelled lines included, so that nothing of the ticket is left behind on
    // the board.
    connect(m_served, &Pressable::tapped, this,
            [this, ids = groups.all] { m_move(ids, PrepStatus::served); });
    row->addWidget(m_served);
    return footer;
  }
  if (!groups.queued.isEmpty()) {
    const QString start = m_translations.text(TextKey(u"kitchen.start"));
    m_start = new GlassButton(start, GlassButtonVariant::glass);
    m_start->setObjectName(QStringLiteral("start"));
    m_start->setIcon(QStringLiteral("local_fire_department_rounded"));
    m_start->setExpand(true);
    // Both forms of the start control are created with the same action, and placeStartControl
    // shows one of them according to the width.
    m_startIcon = new GlassIconButton(QStringLiteral("local_fire_department_rounded"), start,
                                      nullptr, tokens::size::iconButton);
    m_startIcon->setObjectName(QStringLiteral("startIcon"));
    for (Pressable *control :
         {static_cast<Pressable *>(m_start), static_cast<Pressable *>(m_startIcon)}) {
      connect(control, &Pressable::tapped, this,
              [this, ids = groups.queued] { m_move(ids, PrepStatus::preparing); });
      row->addWidget(control);
    }
    // Called after addWidget has given both controls a parent; showing one without a parent would
    // open it as a window of its own.
    placeStartControl();
  }
  m_allReady = new GlassButton(m_translations.text(TextKey(u"kitchen.all_ready")));
  m_allReady->setObjectName(QStringLiteral("allReady"));
  m_allReady->setIcon(QStringLiteral("check_rounded"));
  m_allReady->setExpand(true);
  m_allReady->setLarge(true);
  // Nothing is open when all lines are cancelled. The button is still shown then, but does not
  // take taps.
  m_allReady->setTapEnabled(!groups.open.isEmpty());
  connect(m_allReady, &Pressable::tapped, this,
          [this, ids = groups.open] { m_move(ids, PrepStatus::ready); });
  row->addWidget(m_allReady);
  return footer;
}

void KitchenTicketCard::placeStartControl() {
  // Cards with no queued line have no start controls, and resize events reach them as well.
  if (!m_start) return;
  // The footer's width is the card's panel less its insets of 12.
  const bool wide = panelRect().width() - 24 >= kWideFooter;
  // A panel of 404 leaves 380 and shows the labelled button; one of 403 leaves 379 and shows the
  // icon.
  m_start->setVisible(wide);
  m_startIcon->setVisible(!wide);
}

void KitchenTicketCard::resizeEvent(QResizeEvent *event) {
  GlassSurface::resizeEvent(event);
  placeStartControl();
}

// The themed labels carry their own colour rules, but the note icon is a drawn pixmap and has to
// be made again here.
void KitchenTicketCard::kitChanged() {
  styleLabels();
  GlassSurface::kitChanged();
}

void KitchenTicketCard::styleLabels() {
  // The table label stands for a built header; before that there is nothing to style.
  if (!m_table) return;
  if (m_note) {
    const QColor amber = glass().readable(QColor::fromRgba(kitchen_colours::waiting));
    m_noteIcon->setPixmap(kit().icons().pixmap(QStringLiteral("sticky_note_2_rounded"), kNoteIcon,
                                               amber, devicePixelRatioF()));
  }
}

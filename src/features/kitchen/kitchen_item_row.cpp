/*
 * Builds one kitchen line as a pressable row and keeps its state colours matched to the palette.
 * The constructor reads the item once, lays out quantity, texts and either a dismiss button or a
 * status with its icon, and wires taps and long presses to the two callbacks in the fields. The
 * row never changes the item itself: a move is only reported through onTap or onBack. The status
 * wording and colour come from small const helpers, which styleLabels and the label's colour rule
 * use again when the kit changes.
 */
#include "features/kitchen/kitchen_item_row.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/design_tokens.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_icons.h"
#include "design/kit_context.h"
#include "design/pill_badge.h"
#include "design/themed_label.h"
#include "features/kitchen/kitchen_colours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kQuantityWidth = 40;
constexpr int kStatusWidth = 120;
constexpr int kStatusIcon = 18;

// A label of the row in its role and weight, coloured by the palette in force.
ThemedLabel *rowText(const QString &text, TextRole role, int weight, TextColour colour) {
  auto *label = new ThemedLabel(text, role, std::move(colour));
  // A weight of 0 means the role keeps its own weight, so setRole is called only for a real
  // override such as DemiBold.
  if (weight) label->setRole(role, 0, weight);
  return label;
}

// Wraps the colour in a rule instead of a fixed value, so the readable shade is worked out from
// whichever palette the label passes in.
TextColour readableOf(QRgb colour) {
  return TextColour(
      [colour](const GlassPalette &p) { return p.readable(QColor::fromRgba(colour)); });
}
}  // namespace

KitchenItemRow::KitchenItemRow(Fields fields, const Translations &translations, QWidget *parent)
    : Pressable(parent), m_fields(std::move(fields)), m_translations(translations) {
  const KitchenItem &item = m_fields.item;
  setObjectName(QStringLiteral("kitchen-item-") + item.id());
  setFocusRadius(tokens::radius::card);
  setPressedScale(tokens::scale::row);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The flags ready and steps are captured by value in the handlers below. They stay right because
  // the row's item is not changed after construction.
  const bool ready = item.prepStatus() == PrepStatus::ready;
  connect(this, &Pressable::tapped, this, [this, ready] {
    // A cancelled line passes this check even when it was ready, since its tap acknowledges the
    // cancellation.
    if (ready && !m_fields.item.cancelled()) return;  // a ready line waits for "served"
    if (m_fields.onTap) m_fields.onTap();
  });
  // A queued line has nothing before it and a cancelled one can only be dismissed, so both go
  // without long press and undo button.
  const bool steps = !item.cancelled() && item.prepStatus() != PrepStatus::queued;
  setLongPressEnabled(steps);
  connect(this, &Pressable::longPressed, this, [this, steps] {
    if (steps && m_fields.onBack) m_fields.onBack();
  });
  // Quantity, name and state are read as one phrase: 2 of "Soup" gives "2 Soup, " followed by the
  // status text. statusLabel needs only the fields and translations, so it can be called before
  // the labels exist.
  setSemanticLabel(localNumber(item.quantity(), translations.locale()) + QLatin1Char(' ') +
                   item.productName() + QStringLiteral(", ") + statusLabel());

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(0);
  // Held as a ThemedLabel first because setStrikeOut is not part of QLabel, the type of the
  // member.
  auto *quantity =
      rowText(localNumber(item.quantity(), translations.locale()) + QStringLiteral("×"),
              TextRole::titleLarge, QFont::ExtraBold, &GlassPalette::text);
  quantity->setStrikeOut(item.cancelled());
  m_quantity = quantity;
  m_quantity->setFixedWidth(kQuantityWidth);
  m_quantity->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  row->addWidget(m_quantity, 0, Qt::AlignTop);

  auto *middle = new QVBoxLayout;
  middle->setSpacing(0);
  auto *name = rowText(item.productName(), TextRole::titleMedium, 0,
                       item.cancelled() ? &GlassPalette::textSecondary : &GlassPalette::text);
  name->setStrikeOut(item.cancelled());
  m_name = name;
  m_name->setWordWrap(true);
  middle->addWidget(m_name);
  if (m_fields.showBarTag) {
    middle->addSpacing(2);
    auto *tag = new PillBadge(m_translations.text(TextKey(u"kitchen.station_bar")),
                              QColor::fromRgba(kitchen_colours::bar));
    tag->setIcon(QStringLiteral("local_bar_rounded"));
    tag->setObjectName(QStringLiteral("bar-tag-") + item.id());
    middle->addWidget(tag, 0, Qt::AlignLeft);
  }
  if (!item.note().isEmpty()) {
    m_note = rowText(item.note(), TextRole::bodyMedium, QFont::DemiBold,
                     readableOf(kitchen_colours::waiting));
    m_note->setWordWrap(true);
    middle->addWidget(m_note);
  }
  // A missing reason and an empty one are treated alike: neither leaves a blank line under the
  // name.
  if (item.cancelled() && item.cancelReason() && !item.cancelReason()->isEmpty()) {
    m_reason =
        rowText(*item.cancelReason(), TextRole::bodySmall, 0, readableOf(kitchen_colours::late));
    m_reason->setWordWrap(true);
    middle->addWidget(m_reason);
  }
  middle->addStretch(1);  // the texts stay at the top of a row made taller by the undo button
  row->addLayout(middle, 1);
  row->addSpacing(8);

  if (item.cancelled()) {
    m_dismiss = new GlassButton(m_translations.text(TextKey(u"kitchen.dismiss")),
                                GlassButtonVariant::ghost);
    m_dismiss->setObjectName(QStringLiteral("dismiss"));
    m_dismiss->setMaximumWidth(kStatusWidth);
    // The button calls the same callback as a tap on the row, so both ways of dismissing a
    // cancelled line have one effect.
    connect(m_dismiss, &Pressable::tapped, this, [this] {
      if (m_fields.onTap) m_fields.onTap();
    });
    row->addWidget(m_dismiss, 0, Qt::AlignTop);
  } else {
    auto *status = new QHBoxLayout;
    status->setSpacing(4);
    m_statusIcon = new QLabel;
    m_statusIcon->setFixedSize(kStatusIcon, kStatusIcon);
    status->addWidget(m_statusIcon, 0, Qt::AlignTop);
    // The colour is a rule that asks shownStatusColour for each palette it is given, so text and
    // icon follow the same choice.
    m_status = rowText(statusLabel(), TextRole::labelMedium, QFont::DemiBold,
                       TextColour([this](const GlassPalette &p) { return shownStatusColour(p); }));
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    // The text gets what the icon and the spacing of 4 leave of the column: 120 - 18 - 4 = 98.
    // Longer translations wrap within that.
    m_status->setMaximumWidth(kStatusWidth - kStatusIcon - 4);
    status->addWidget(m_status, 0, Qt::AlignTop);
    row->addLayout(status);
  }
  if (steps) {
    m_undo =
        new GlassIconButton(QStringLiteral("undo_rounded"),
                            m_translations.text(TextKey(u"kitchen.undo"),
                                                {{QStringLiteral("name"), item.productName()}}),
                            nullptr, tokens::size::iconButton);
    m_undo->setObjectName(QStringLiteral("undo"));
    // Undo and long press share onBack, which may be empty when the line has no earlier state.
    connect(m_undo, &Pressable::tapped, this, [this] {
      if (m_fields.onBack) m_fields.onBack();
    });
    row->addWidget(m_undo, 0, Qt::AlignTop);
  }
  // Comes last because the icon's pixmap can be drawn only once m_statusIcon has been created.
  styleLabels();
}

// Cancellation wins over the preparation state, and a served line reads the same as a ready one.
// The switch has no default, so a compiler can warn when a new state is not handled.
QString KitchenItemRow::statusLabel() const {
  const KitchenItem &item = m_fields.item;
  if (item.cancelled()) return m_translations.text(TextKey(u"kitchen.cancelled"));
  switch (item.prepStatus()) {
    case PrepStatus::queued:
      return m_translations.text(TextKey(u"kitchen.status_queued"));
    case PrepStatus::preparing:
      return m_translations.text(TextKey(u"kitchen.status_preparing"));
    case PrepStatus::ready:
    case PrepStatus::served:
      break;
  }
  return m_translations.text(TextKey(u"kitchen.status_ready"));
}

// Follows the same precedence as statusLabel. Only the queued colour comes from the palette; the
// others are fixed kitchen colours that the caller has to make readable.
QColor KitchenItemRow::statusColour(const GlassPalette &palette) const {
  const KitchenItem &item = m_fields.item;
  if (item.cancelled()) return QColor::fromRgba(kitchen_colours::late);
  switch (item.prepStatus()) {
    case PrepStatus::queued:
      return palette.textSecondary;
    case PrepStatus::preparing:
      return QColor::fromRgba(kitchen_colours::waiting);
    case PrepStatus::ready:
    case PrepStatus::served:
      break;
  }
  return QColor::fromRgba(kitchen_colours::fresh);
}

void KitchenItemRow::kitChanged() {
  styleLabels();
  Pressable::kitChanged();
}

// A cancelled line that was still queued takes the second branch: its colour is the fixed late
// one, which needs the readable adjustment, not the palette's secondary text.
QColor KitchenItemRow::shownStatusColour(const GlassPalette &palette) const {
  const KitchenItem &item = m_fields.item;
  return item.prepStatus() == PrepStatus::queued && !item.cancelled()
             ? statusColour(palette)
             : palette.readable(statusColour(palette));
}

void KitchenItemRow::styleLabels() {
  // Leaves early while the name label is missing, so a call before the row is built does no harm.
  if (!m_name) return;
  const KitchenItem &item = m_fields.item;
  const QColor status = shownStatusColour(glass());
  // Cancelled lines have a dismiss button in place of the icon, so the pointer stays null for
  // them.
  if (m_statusIcon) {
    QString icon = QStringLiteral("check_circle_rounded");
    if (item.prepStatus() == PrepStatus::queued) icon = QStringLiteral("schedule_rounded");
    if (item.prepStatus() == PrepStatus::preparing)
      icon = QStringLiteral("local_fire_department_rounded");
    // A pixmap holds its colour and pixel density once drawn, which is why it is made again on
    // every kit change.
    m_statusIcon->setPixmap(kit().icons().pixmap(icon, kStatusIcon, status, devicePixelRatioF()));
  }
}

/*
 * Builds the row of one table in the administration list: a pressable part with the table's name,
 * state and seats, followed by the QR and delete buttons. The state is chosen once as a text and
 * once as a colour, by the same order of tests. The colour travels as a function of the palette
 * and is resolved at each paint, so the icon square and the status label use the palette of that
 * moment. Taps go to the callbacks handed in; the tile itself changes no data.
 */
#include "features/tables_admin/table_admin_tile.h"

#include "core/i18n/translations.h"
#include "design/flow_layout.h"
#include "design/glass_icon_button.h"
#include "design/kit_context.h"
#include "design/kit_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kTileMinHeight = 60;
constexpr int kTileSquare = 30;
constexpr double kTileSquareRadius = 8;
constexpr int kTileIcon = 18;
constexpr double kTileSquareOpacity = 0.16;
constexpr int kTileInset = 16;
constexpr int kTileGap = 14;
constexpr int kTileNameWeight = 600;
constexpr int kTileButton = 48;
constexpr int kTileEndGap = 8;
constexpr int kStatusDot = 8;
constexpr int kStatusDotGap = 6;
constexpr int kStatusWeight = 600;
constexpr QRgb kTileFreeGreen = tokens::colour::success;

using StateColour = std::function<QColor(const GlassPalette &)>;

StateColour stateColourOf(const TableInfo &table) {
  // Being inactive is tested first, so an inactive table with an open bill still gets the
  // secondary text colour. After that a missing bill means free and an existing one busy.
  if (!table.isActive()) return [](const GlassPalette &p) { return p.textSecondary; };
  if (!table.bill()) return [](const GlassPalette &) { return QColor::fromRgba(kTileFreeGreen); };
  return [](const GlassPalette &p) { return p.seed; };
}

TextKey stateKeyOf(const TableInfo &table) {
  // Keep the order of stateColourOf(), or the word and the colour could name different states.
  if (!table.isActive()) return TextKey(u"tables_admin.inactive");
  return table.bill() ? TextKey(u"tables_admin.busy") : TextKey(u"tables_admin.free");
}

// The pressable part: the state's square with the table icon behind the texts.
class TableTilePart : public Pressable {
 public:
  explicit TableTilePart(StateColour colour) : m_colour(std::move(colour)) {}

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The square is painted, not laid out, so right-to-left has to be mirrored by hand. In an area
    // from 0 to 300 it starts at 16, or at 300 - 16 - 30 = 254 under right-to-left.
    const double x = rtl ? area.right() - kTileInset - kTileSquare : area.left() + kTileInset;
    const QRectF square(x, area.center().y() - kTileSquare / 2.0, kTileSquare, kTileSquare);
    QColor fill = m_colour(glass());
    // Only the square is faint; the icon asks for the colour again and gets it at full strength,
    // adjusted by readable().
    fill.setAlphaF(kTileSquareOpacity);
    // State square.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(square, kTileSquareRadius, kTileSquareRadius);
    kit().icons().paint(p, square, QStringLiteral("table_restaurant_rounded"), kTileIcon,
                        glass().readable(m_colour(glass())));
  }

 private:
  StateColour m_colour;
};
}  // namespace

TableStatusLabel::TableStatusLabel(QString label, StateColour colour, QWidget *parent)
    : KitWidget(parent), m_label(std::move(label)), m_colour(std::move(colour)) {
  // The label lies on the pressable part, so it lets presses through to it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont TableStatusLabel::labelFont() const {
  return theme().font(TextRole::bodySmall, 0, kStatusWeight);
}

QSize TableStatusLabel::sizeHint() const {
  const QFontMetrics fm(labelFont());
  // The dot, the gap, the text and one spare pixel: a text 40 wide gives 8 + 6 + 40 + 1 = 55. The
  // paint code uses the same dot and gap.
  return {kStatusDot + kStatusDotGap + fm.horizontalAdvance(m_label) + 1, fm.height()};
}

void TableStatusLabel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour = glass().readable(m_colour(glass()));
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const double dotX = rtl ? width() - kStatusDot : 0;
  // Dot.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(QRectF(dotX, (height() - kStatusDot) / 2.0, kStatusDot, kStatusDot));
  // Label.
  p.setFont(labelFont());
  p.setPen(colour);
  // The text gets what the dot and its gap leave. At a width of 55 that is 41, starting at 14, or
  // at 0 under right-to-left, where the dot sits at 47.
  const QRectF text =
      rtl ? QRectF(0, 0, width() - kStatusDot - kStatusDotGap, height())
          : QRectF(kStatusDot + kStatusDotGap, 0, width() - kStatusDot - kStatusDotGap, height());
  p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_label);
}

// onEdit and onDelete must be callable, because they are invoked without a check; only onQr may be
// empty.
TableAdminTile::TableAdminTile(TableInfo table, const Translations &translations,
                               std::function<void()> onEdit, std::function<void()> onQr,
                               std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent), m_table(std::move(table)) {
  setObjectName(QStringLiteral("tableAdminTile"));
  const StateColour colour = stateColourOf(m_table);
  auto *part = new TableTilePart(colour);
  m_part = part;
  m_part->setFocusRadius(tokens::radius::card);
  m_part->setPressedScale(tokens::scale::row);
  m_part->setMinimumHeight(kTileMinHeight);
  m_part->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The callback is captured by value, since the parameter is gone once the constructor ends.
  connect(m_part, &Pressable::tapped, this, [onEdit] { onEdit(); });

  // A spacing rather than a margin for the square: a box layout mirrors it under right-to-left.
  auto *partRow = new QHBoxLayout(m_part);
  partRow->setContentsMargins(0, 10, 0, 10);
  partRow->setSpacing(0);
  // Leaves 16 + 30 + 14 = 60 free, so the texts start beyond the square that TableTilePart paints
  // at the same inset.
  partRow->addSpacing(kTileInset + kTileSquare + kTileGap);
  auto *texts = new QVBoxLayout;
  partRow->addLayout(texts, 1);
  texts->setSpacing(4);
  auto *name = new KitLabel(m_table.name(), TextRole::bodyLarge);
  name->setWeight(kTileNameWeight);
  name->setMaxLines(1);
  texts->addWidget(name);
  auto *facts = new QWidget;
  // Without this, presses on the line of facts would stop at this widget instead of reaching the
  // part that edits the table.
  facts->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *flow = new FlowLayout(8, 4, facts);
  flow->setContentsMargins(0, 0, 0, 0);
  m_status = new TableStatusLabel(translations.text(stateKeyOf(m_table)), colour);
  flow->addWidget(m_status);
  // Collects what the part is announced as: the name, the seats if known, the state and the edit
  // action, joined by commas.
  QStringList label{m_table.name()};
  // A table without a capacity gets no seats text, neither on screen nor in the announcement.
  if (m_table.capacity()) {
    const QString seats =
        translations.text(TextKey(u"tables_admin.seats"),
                          {{QStringLiteral("n"), QString::number(*m_table.capacity())}});
    flow->addWidget(new KitLabel(seats, TextRole::bodySmall, KitLabel::Tone::secondary));
    label << seats;
  }
  texts->addWidget(facts);
  partRow->addSpacing(kTileEndGap);
  label << m_status->label() << translations.text(TextKey(u"tables_admin.edit"));
  m_part->setSemanticLabel(label.join(QStringLiteral(", ")));

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(m_part, 1);
  // Without a callback no button is made and qrButton() stays null.
  if (onQr) {
    m_qr = new GlassIconButton(
        QStringLiteral("qr_code_2_rounded"),
        translations.text(TextKey(u"tables_admin.qr"), {{QStringLiteral("name"), m_table.name()}}),
        nullptr, kTileButton);
    m_qr->setObjectName(QStringLiteral("table-qr"));
    m_qr->setIconColour(&GlassPalette::textSecondary);
    connect(m_qr, &Pressable::tapped, this, [onQr] { onQr(); });
    row->addWidget(m_qr, 0, Qt::AlignVCenter);
  }
  m_delete = new GlassIconButton(QStringLiteral("delete_rounded"),
                                 translations.text(TextKey(u"tables_admin.delete_named"),
                                                   {{QStringLiteral("name"), m_table.name()}}),
                                 nullptr, kTileButton);
  m_delete->setObjectName(QStringLiteral("table-delete"));
  m_delete->setIconColour(&GlassPalette::textSecondary);
  connect(m_delete, &Pressable::tapped, this, [onDelete] { onDelete(); });
  // The button is a sibling of the pressable part, not a child, so deleting does not also count as
  // a tap to edit.
  row->addWidget(m_delete, 0, Qt::AlignVCenter);
  // A spacing, not a margin: it follows the buttons to the left under right-to-left.
  row->addSpacing(kTileEndGap);
}

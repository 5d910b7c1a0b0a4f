/*
 * Shows a grid of emoji tiles above a text field and reports one string as the value. A tap goes
 * through choose(), typing through the field's handler; both store m_value, let markSelected()
 * match the tiles to it, then emit changed. An empty value is the none tile, and a typed string
 * that no tile carries leaves the grid unselected. heightForWidth() and resizeEvent() work out the
 * same grid from the width.
 */
#include "design/emoji_picker.h"

#include "core/i18n/translations.h"
#include "design/app_fonts.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"

#include <QPainter>
#include <QTextBoundaryFinder>

const QStringList &foodEmoji() {
  static const QStringList list = QString::fromUtf8(
                                      "☕ 🍵 🧋 🥤 🧃 🍹 🍸 🍷 🍺 🥛 🍰 🎂 🧁 🍩 🍪 🍫 🍮 🍨 🍦 🥐 🥖 🥯 "
                                      "🥞 🧇 🍳 🥗 🥪 🌯 🌮 🍕 🍔 🍟 🍝 🍜 🍲 🍣 🥟 🍗 🥩 🍓 🍋 🍎 🥑 🌱 🔥 ⭐")
                                      .split(QLatin1Char(' '));
  return list;
}

// emojiTile counts a tile together with a gap; the gap added to the width makes up for the last
// column having none. If the gap were 8 and emojiTile 48, 300 wide would give floor(308 / 48) = 6.
// The lower limit of 1 keeps emojiTileSide() from dividing by zero.
int emojiColumns(double width) {
  const int columns = int(std::floor((width + tokens::block::emojiGap) / tokens::block::emojiTile));
  return std::clamp(columns, 1, tokens::block::emojiMaxColumns);
}

// The columns share what the gaps leave, so a row fills the width: 6 columns in 300 with gaps of 8
// are (300 - 40) / 6 = 43.3 each.
double emojiTileSide(double width) {
  const int columns = emojiColumns(width);
  return (width - (columns - 1) * tokens::block::emojiGap) / columns;
}

// Counts grapheme clusters, so an emoji built from several code points counts once and is not cut
// in half. toNextBoundary() gives -1 at the end, which leaves shorter text whole and empty text
// empty.
QString clampCustomEmoji(const QString &text) {
  const QString trimmed = text.trimmed();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
  int clusters = 0;
  qsizetype end = 0;
  while (clusters < tokens::block::emojiCustomMax) {
    const qsizetype next = finder.toNextBoundary();
    if (next < 0) break;
    end = next;
    ++clusters;
  }
  return trimmed.left(end);
}

EmojiTile::EmojiTile(const QString &emoji, const QString &label, QWidget *parent)
    : Pressable(parent), m_emoji(emoji), m_look(this) {
  setSemanticLabel(label);
  // setSelected(false) returns early on a new tile, so the unselected state is set here.
  setAccessibleSelected(false);
  setFocusRadius(tokens::block::emojiRadius);
  setPressedScale(tokens::scale::button);
}

void EmojiTile::setSelected(bool selected) {
  if (selected == m_selected) return;
  m_selected = selected;
  setAccessibleSelected(selected);
  m_look.animateTo(selected ? 1 : 0, tokens::block::emojiFade, QEasingCurve::Linear);
}

void EmojiTile::paintContent(QPainter &p, const QRectF &area) {
  const double t = m_look.value();
  auto mix = [t](QColor a, QColor b) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
  };
  QColor idle = glass().text;
  idle.setAlphaF(tokens::block::emojiIdle);
  QColor chosen = glass().accent;
  chosen.setAlphaF(tokens::block::emojiSelected);
  QColor border = glass().accent;
  // The accent's own channels at zero alpha, so the border fades in without passing through
  // another colour.
  QColor noBorder = border;
  noBorder.setAlphaF(0);
  // At solid the faint fill does not show a tile on a flat page: its outline does.
  if (glassQualityOf(this) == GlassQuality::solid) noBorder = glass().solidOutline();
  const double w = tokens::block::emojiBorder;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(mix(noBorder, border), w));
  p.setBrush(mix(idle, chosen));
  const QRectF box = area.adjusted(w / 2, w / 2, -w / 2, -w / 2);
  p.drawRoundedRect(box, tokens::block::emojiRadius, tokens::block::emojiRadius);
  if (m_emoji.isEmpty()) {
    const int size = 20;
    const QPixmap pm = kit().icons().pixmap(QStringLiteral("block_rounded"), size,
                                            glass().textSecondary, devicePixelRatioF());
    p.drawPixmap(QRectF(area.center() - QPointF(size / 2.0, size / 2.0), QSizeF(size, size)), pm,
                 QRectF(pm.rect()));
    return;
  }
  QFont font = emojiFont(p.font());
  // setPixelSize() needs a size above zero, hence the floor of 1 for a tile with no width.
  font.setPixelSize(std::max(1, int(std::lround(area.width() / 2))));
  p.setFont(font);
  p.setPen(glass().text);
  p.drawText(area, Qt::AlignCenter, m_emoji);
}

EmojiPicker::Texts EmojiPicker::textsFrom(const Translations &translations) {
  return {translations.text(TextKey(u"emoji.custom")), translations.text(TextKey(u"emoji.none"))};
}

EmojiPicker::EmojiPicker(const QString &value, Texts texts, QWidget *parent)
    : QWidget(parent),
      m_value(value),
      m_custom(new GlassTextField(texts.customHint, QStringLiteral("emoji_emotions_outlined"), this)) {
  setObjectName(QStringLiteral("emojiPicker"));
  auto *none = new EmojiTile(QString(), texts.noneLabel, this);
  connect(none, &Pressable::tapped, this, [this] { choose(QString()); });
  m_tiles << none;
  for (const QString &emoji : foodEmoji()) {
    auto *tile = new EmojiTile(emoji, emoji, this);
    connect(tile, &Pressable::tapped, this, [this, emoji] { choose(emoji); });
    m_tiles << tile;
  }
  // Done before the handler below is connected, so it neither changes m_value nor emits changed.
  if (!foodEmoji().contains(value)) m_custom->setText(value);
  connect(m_custom, &GlassTextField::changed, this, [this](const QString &text) {
    m_value = clampCustomEmoji(text);
    markSelected();
    emit changed(m_value);
  });
  markSelected();
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void EmojiPicker::choose(const QString &value) {
  // Cleared before m_value is set: if this runs the field's handler, the empty value it stores is
  // replaced by the choice below.
  m_custom->setText(QString());
  m_value = value;
  markSelected();
  emit changed(value);
}

void EmojiPicker::markSelected() {
  for (EmojiTile *tile : std::as_const(m_tiles)) tile->setSelected(tile->emoji() == m_value);
}

int EmojiPicker::columns() const { return emojiColumns(width()); }

int EmojiPicker::heightForWidth(int width) const {
  const int columns = emojiColumns(width);
  const double side = emojiTileSide(width);
  // Rounds up, so a part row counts: 13 tiles in 6 columns are (13 + 5) / 6 = 3 rows.
  // resizeEvent() must keep the same sums and the same 12 px above the field, or the field no
  // longer fits the height given here.
  const int rows = int((m_tiles.size() + columns - 1) / columns);
  const double grid = rows * side + (rows - 1) * tokens::block::emojiGap;
  return int(std::ceil(grid)) + 12 + m_custom->sizeHint().height();
}

QSize EmojiPicker::sizeHint() const { return {400, heightForWidth(400)}; }

void EmojiPicker::resizeEvent(QResizeEvent *) {
  const int columns = emojiColumns(width());
  const double side = emojiTileSide(width());
  const double step = side + tokens::block::emojiGap;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (int i = 0; i < m_tiles.size(); ++i) {
    const int col = i % columns;
    const int row = i / columns;
    // Right to left, column 0 ends at the right edge. Positions come from the unrounded step, so
    // rounding to whole pixels does not add up across a row.
    const double x = rtl ? width() - (col * step) - side : col * step;
    m_tiles[i]->setGeometry(QRectF(x, row * step, side, side).toRect());
  }
  const int rows = int((m_tiles.size() + columns - 1) / columns);
  const int gridBottom = int(std::ceil(rows * side + (rows - 1) * tokens::block::emojiGap));
  m_custom->setGeometry(0, gridBottom + 12, width(), m_custom->sizeHint().height());
}

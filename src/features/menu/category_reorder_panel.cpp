/*
 * Builds the reorder mode and turns a drag of a row's handle, or Ctrl+Up/Down on it, into a pair
 * of positions for the listener. The panel is the event filter of each handle, so the handles only
 * paint and take focus. A mouse drag reorders m_rows and the layout while it runs, and the release
 * compares the starting index with the present one. A key press only emits and leaves the rows as
 * they are. The chips likewise just report the wanted target; what is shown is fixed at
 * construction, apart from the order of the rows.
 */
#include "features/menu/category_reorder_panel.h"

#include "core/i18n/translations.h"
#include "design/app_fonts.h"
#include "design/app_theme.h"
#include "design/chip_row.h"
#include "design/glass_chip.h"
#include "design/glass_icons.h"
#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/max_width_box.h"
#include "design/page_side_insets.h"
#include "design/pill_badge.h"
#include "design/reading_start.h"
#include "features/menu/catalog_picture.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double kReorderRowRadius = 18;
// The gap under a card belongs to the row widget itself: the row's layout keeps it free and
// paintEvent leaves it unpainted. That is why the list's own layout has a spacing of 0.
constexpr int kReorderRowBelow = 8;
constexpr int kReorderPicture = 36;
constexpr double kReorderPictureRadius = 12;
constexpr int kReorderEmojiSize = 22;
constexpr int kReorderHandle = 56;
constexpr int kReorderHandleIcon = 24;
constexpr int kReorderPadding = 12;
constexpr int kReorderGap = 12;
constexpr int kReorderMaxWidth = 768;
constexpr int kReorderChipGap = 8;
constexpr int kReorderSectionGap = 12;

// The handle: a drag icon in a 56 × 56 box, reached by Tab and moved with Ctrl+Up/Down.
class ReorderHandle : public KitWidget {
 public:
  explicit ReorderHandle(const QString &label) {
    setFixedSize(kReorderHandle, kReorderHandle);
    setCursor(Qt::OpenHandCursor);
    setToolTip(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    kit().icons().paint(p, rect(), QStringLiteral("drag_handle_rounded"), kReorderHandleIcon,
                        hasFocus() ? glass().accentText : glass().textSecondary);
  }
  // The icon's colour depends on the focus, so gaining or losing it has to trigger a repaint.
  void focusInEvent(QFocusEvent *event) override {
    KitWidget::focusInEvent(event);
    update();
  }
  void focusOutEvent(QFocusEvent *event) override {
    KitWidget::focusOutEvent(event);
    update();
  }
};
}  // namespace

ReorderRow::ReorderRow(const ReorderItem &item, const Translations &tr, ProductImageCache *images,
                       QWidget *parent)
    : KitWidget(parent), m_item(item) {
  // A hidden item says so in its accessible name too, since the badge alone would tell it only by
  // sight.
  setAccessibleName(item.hidden
                        ? item.title + QStringLiteral(", ") + tr.text(TextKey(u"menu.hidden"))
                        : item.title);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, kReorderRowBelow);
  auto *row = new QHBoxLayout;
  // Only the left side is padded, so the handle's box reaches the right edge of the card.
  row->setContentsMargins(kReorderPadding, 0, 0, 0);
  row->setSpacing(kReorderGap);
  outer->addLayout(row);
  // A picture wins over an emoji. With neither, no space is kept and the title starts at the
  // padding; m_emoji then stays null, which kitChanged checks.
  if (item.imageUrl) {
    row->addWidget(
        new CatalogPicture(item.imageUrl, kReorderPicture, kReorderPictureRadius, images));
  } else if (!item.icon.isEmpty()) {
    m_emoji = new QLabel(item.icon);
    m_emoji->setFixedSize(kReorderPicture, kReorderPicture);
    m_emoji->setAlignment(Qt::AlignCenter);
    row->addWidget(m_emoji);
  }
  m_title = new QLabel(item.title);
  m_title->setObjectName(QStringLiteral("reorder-title"));
  // Titles are data, so anything in them that looks like markup is shown as typed.
  m_title->setTextFormat(Qt::PlainText);
  // With the width hint ignored, a long title cannot widen the row, and the shortened text set by
  // elideTitle does not feed back into the width it was measured from.
  m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  keepAlignedToReadingStart(m_title);
  row->addWidget(m_title, 1);
  if (item.hidden)
    row->addWidget(new PillBadge(tr.text(TextKey(u"menu.hidden")), &GlassPalette::textSecondary));
  m_handle =
      new ReorderHandle(tr.text(TextKey(u"menu.drag"), {{QStringLiteral("name"), item.title}}));
  row->addWidget(m_handle);
  // Needs m_title to exist and m_emoji to be settled, so it comes last. It gives the labels their
  // first fonts and colours.
  kitChanged();
}

void ReorderRow::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  GlassStyle style;
  style.radius = kReorderRowRadius;
  style.frosted = false;
  // The card ends 8 pixels above the widget's bottom edge, which leaves the gap to the next row.
  paintGlass(p, QRectF(rect()).adjusted(0, 0, 0, -kReorderRowBelow), style, glass(),
             glassQualityOf(this), kit().shadows());
}

void ReorderRow::elideTitle() {
  const QFontMetrics metrics(m_title->font());
  // Cuts from the full title in m_item, not from the label's text, so letters come back when the
  // row grows. The floor of 40 keeps a label that has no real width yet from being cut down to
  // nothing.
  m_title->setText(
      metrics.elidedText(m_item.title, Qt::ElideRight, std::max(40, m_title->width())));
}

// The title is cut to the width it has now, not the one it was built with.
void ReorderRow::resizeEvent(QResizeEvent *event) {
  KitWidget::resizeEvent(event);
  elideTitle();
}

void ReorderRow::kitChanged() {
  QFont font = theme().font(TextRole::titleSmall);
  font.setWeight(QFont::DemiBold);
  // The font is set before eliding, because elideTitle measures with the label's current font.
  m_title->setFont(font);
  elideTitle();
  QPalette palette = m_title->palette();
  palette.setColor(QPalette::WindowText, m_item.hidden ? glass().textSecondary : glass().text);
  m_title->setPalette(palette);
  if (m_emoji) {
    QFont emoji = emojiFont(m_emoji->font());
    emoji.setPixelSize(kReorderEmojiSize);
    m_emoji->setFont(emoji);
  }
  update();
}

CategoryReorderPanel::CategoryReorderPanel(const QList<Category> &categories,
                                           std::optional<QString> target,
                                           const QList<ReorderItem> &rows, const Translations &tr,
                                           ProductImageCache *images, QWidget *parent)
    : KitWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, kReorderSectionGap, 0, 0);
  column->setSpacing(kReorderSectionGap);

  auto *chipBox = new QWidget;
  auto *chipRow = new QHBoxLayout(chipBox);
  chipRow->setContentsMargins(0, 0, 0, 0);
  chipRow->setSpacing(kReorderChipGap);
  keepPageSideInsets(chipBox, chipRow);
  auto *all = new GlassChip(tr.text(TextKey(u"menu.reorder_categories")));
  all->setIcon(QStringLiteral("folder_rounded"));
  // No target means the categories themselves are being ordered, so this first chip is the
  // selected one.
  all->setSelected(!target);
  connect(all, &Pressable::tapped, this, [this] { emit targetSelected(std::nullopt); });
  m_chips << all;
  chipRow->addWidget(all);
  for (const Category &category : categories) {
    const QString label = category.icon().isEmpty()
                              ? category.name()
                              : category.icon() + QLatin1Char(' ') + category.name();
    auto *chip = new GlassChip(label);
    // An empty target equals no id, so no category chip is selected while the categories are being
    // ordered.
    chip->setSelected(target == category.id());
    // The id is captured by value, as the loop's reference is gone by the time the chip is tapped.
    connect(chip, &Pressable::tapped, this,
            [this, id = category.id()] { emit targetSelected(id); });
    m_chips << chip;
    chipRow->addWidget(chip);
  }
  chipRow->addStretch(1);
  // No bar to grab: an ordinary wheel turns the row sideways.
  auto *chipScroll = new ChipRow;
  m_chipScroll = chipScroll;
  chipScroll->setWidget(chipBox);
  chipBox->setAutoFillBackground(false);
  // Measured after the chips are in, since the fixed height follows from their size hint.
  chipScroll->setFixedHeight(chipBox->sizeHint().height() + 8);
  column->addWidget(chipScroll);

  auto *hintBox = new QWidget;
  auto *hintRow = new QHBoxLayout(hintBox);
  keepPageSideInsets(hintBox, hintRow);
  m_hint = new QLabel(target ? tr.text(TextKey(u"menu.reorder_hint_products"))
                             : tr.text(TextKey(u"menu.reorder_hint_categories")));
  m_hint->setWordWrap(true);
  hintRow->addWidget(m_hint);
  column->addWidget(hintBox);

  // Without rows m_list and m_rowsLayout stay null; with rows m_empty does. eventFilter and
  // kitChanged check for this.
  if (rows.isEmpty()) {
    auto *emptyBox = new QWidget;
    auto *emptyRow = new QHBoxLayout(emptyBox);
    keepPageSideInsets(emptyBox, emptyRow);
    m_empty = new QLabel(tr.text(TextKey(u"menu.no_products")));
    emptyRow->addWidget(m_empty);
    column->addWidget(emptyBox);
  } else {
    m_list = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_list);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    for (const ReorderItem &item : rows) {
      auto *row = new ReorderRow(item, tr, images);
      // Presses, moves and keys on the handle reach the panel's eventFilter first, which knows the
      // row's neighbours.
      row->handle()->installEventFilter(this);
      m_rows << row;
      m_rowsLayout->addWidget(row);
    }
    auto *listBox = new QWidget;
    auto *listRow = new QHBoxLayout(listBox);
    keepPageSideInsets(listBox, listRow);
    listRow->addWidget(new MaxWidthBox(m_list, kReorderMaxWidth));
    column->addWidget(listBox);
  }
  // Takes the spare height, so a short list stays at the top instead of being spread out.
  column->addStretch(1);
  kitChanged();
}

QList<ReorderRow *> CategoryReorderPanel::rows() const {
  return m_rows;
}

bool CategoryReorderPanel::eventFilter(QObject *watched, QEvent *event) {
  auto *handle = qobject_cast<QWidget *>(watched);
  const bool isHandle = std::any_of(m_rows.begin(), m_rows.end(), [handle](const ReorderRow *row) {
    return row->handle() == handle;
  });
  // Events of other objects go to the base class. Past this point, returning true keeps the event
  // from the handle, and a break hands it on unhandled.
  if (!handle || !m_list || !isHandle) return KitWidget::eventFilter(watched, event);
  const auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse()->button() != Qt::LeftButton) break;
      for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->handle() == handle) {
          // The starting index is stored because dragTo changes m_rows during the drag and the old
          // position could not be found afterwards.
          m_dragged = m_rows[i];
          m_dragFrom = i;
        }
      handle->setCursor(Qt::ClosedHandCursor);
      return true;
    case QEvent::MouseMove:
      if (!m_dragged) break;
      // The pointer is mapped from global into list coordinates, the ones the rows' geometry uses.
      // The handle's own coordinates would shift whenever its row moves.
      dragTo(m_list->mapFromGlobal(mouse()->globalPosition()).y());
      return true;
    case QEvent::KeyPress: {
      // The keyboard's way to move a row, as the table list has.
      const auto *key = static_cast<QKeyEvent *>(event);
      // Keys are ignored during a mouse drag, as the rows are then in an order that has not been
      // reported yet.
      if (!(key->modifiers() & Qt::ControlModifier) || m_dragged) break;
      const int step = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
      if (step == 0) break;
      int from = -1;
      for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->handle() == handle) from = i;
      const int to = from + step;
      // There is no wrapping at the ends: Up on the first row gives to = -1 and emits nothing, yet
      // the key still counts as handled.
      if (from >= 0 && to >= 0 && to < m_rows.size()) emit reorderRequested(from, to);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (!m_dragged) break;
      handle->setCursor(Qt::OpenHandCursor);
      // Both indices are read before the drag state is cleared, and the state is cleared before
      // the signals go out, so a listener already sees isDragging() as false.
      const int from = m_dragFrom;
      const int to = int(m_rows.indexOf(m_dragged.data()));
      m_dragged = nullptr;
      m_dragFrom = -1;
      // If row 0 was dragged to the third place, this emits (0, 2). A row let go where it started
      // emits only dragEnded, which comes last in either case.
      if (from != to) emit reorderRequested(from, to);
      emit dragEnded();
      return true;
    }
    default:
      break;
  }
  return KitWidget::eventFilter(watched, event);
}

// The dragged row takes the place whose middle the pointer has passed.
void CategoryReorderPanel::dragTo(double y) {
  const int current = int(m_rows.indexOf(m_dragged.data()));
  // Below: the last row whose middle the pointer passed; above: the first.
  int target = current;
  // With rows 64 high (56 for the handle, 8 for the gap) the middles lie at 31, 95 and 159.
  // Dragging row 0 to y = 170 passes 95 and 159, so target becomes 2. The second loop does the
  // same upwards, and at most one of them changes target.
  for (int i = current + 1; i < m_rows.size(); ++i)
    if (y > m_rows[i]->geometry().center().y()) target = i;
  for (int i = current - 1; i >= 0; --i)
    if (y < m_rows[i]->geometry().center().y()) target = i;
  if (target == current) return;
  ReorderRow *row = m_dragged.data();
  // m_rows and the layout hold the same rows in the same order, so target is valid for both once
  // the row has been taken out. Changing one without the other would make the emitted positions
  // wrong.
  m_rows.move(current, target);
  m_rowsLayout->removeWidget(row);
  m_rowsLayout->insertWidget(target, row);
  // Lays the rows out at once, because the next mouse move compares against their geometry and
  // would otherwise read the old places.
  m_rowsLayout->activate();
}

void CategoryReorderPanel::kitChanged() {
  // m_empty is null when there are rows, hence the check in the loop.
  for (QLabel *label : {m_hint, m_empty}) {
    if (!label) continue;
    label->setFont(theme().font(TextRole::bodySmall));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, glass().textSecondary);
    label->setPalette(palette);
  }
  update();
}

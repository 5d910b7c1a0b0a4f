/*
 * Builds one row per table with a grip at its end and turns drags and key presses on the grips
 * into index pairs for m_onReorder. The list filters the grips' events: a press remembers the row
 * and its start index, moves shift the row, and the release reports both places. m_rowWidgets and
 * the m_rows layout must hold the rows in the same order, as an index found in one is used in the
 * other. m_tables keeps the order it was given.
 */
#include "features/tables_admin/table_reorder_list.h"

#include "core/i18n/translations.h"
#include "design/glass_surface.h"
#include "design/kit_context.h"
#include "design/kit_label.h"
#include "design/page_scaffold.h"
#include "design/page_side_insets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kReorderMaxWidth = 768;
constexpr double kReorderRowRadius = 18;
constexpr int kReorderRowGap = 8;
constexpr int kReorderHandle = 56;
constexpr int kReorderHandleIcon = 24;
constexpr int kReorderNameWeight = 600;

// The grip at a row's end: a drag starts at once on it.
class ReorderHandle : public KitWidget {
 public:
  explicit ReorderHandle(const QString &tooltip) {
    setFixedSize(kReorderHandle, kReorderHandle);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::OpenHandCursor);
    // Lets Tab reach the grip, which the key moves need; paintEvent changes the icon's colour to
    // show which grip has the focus.
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    kit().icons().paint(p, QRectF(rect()), QStringLiteral("drag_indicator_rounded"),
                        kReorderHandleIcon,
                        hasFocus() ? glass().accentText : glass().textSecondary);
  }
};
}  // namespace

TableReorderList::TableReorderList(QList<TableInfo> tables, const Translations &translations,
                                   OnReorder onReorder, QWidget *parent)
    : KitWidget(parent), m_tables(std::move(tables)), m_onReorder(std::move(onReorder)) {
  setObjectName(QStringLiteral("tableReorderList"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, pageBottomSpace(this));
  keepPageSideInsets(this, outer);
  outer->setSpacing(12);
  auto *column = new QWidget;
  column->setMaximumWidth(kReorderMaxWidth);
  auto *columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(12);
  columnLayout->addWidget(new KitLabel(translations.text(TextKey(u"tables_admin.reorder_hint")),
                                       TextRole::bodyMedium, KitLabel::Tone::secondary));
  m_rows = new QVBoxLayout;
  m_rows->setSpacing(kReorderRowGap);
  columnLayout->addLayout(m_rows);
  outer->addWidget(column);
  outer->addStretch(1);
  column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  column->setMinimumWidth(0);

  for (const TableInfo &table : m_tables) {
    GlassStyle style;
    style.flushSides = true;  // In line with the page's column.
    style.radius = kReorderRowRadius;
    style.padding = QMarginsF(4, 4, 4, 4);
    auto *row = new GlassSurface(style);
    // shownIds() reads the table's id back from this name, so it must stay the bare id.
    row->setObjectName(table.id());
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addSpacing(12);  // mirrored under right-to-left, unlike a padding
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new KitLabel(table.name(), TextRole::bodyLarge);
    name->setWeight(kReorderNameWeight);
    name->setMaxLines(1);
    texts->addWidget(name);
    const QString area = table.area().trimmed();
    if (!area.isEmpty())
      texts->addWidget(new KitLabel(area, TextRole::bodySmall, KitLabel::Tone::secondary));
    line->addLayout(texts, 1);
    auto *handle = new ReorderHandle(
        translations.text(TextKey(u"tables_admin.drag"), {{QStringLiteral("name"), table.name()}}));
    handle->setObjectName(QStringLiteral("drag-handle"));
    // The grip handles no mouse or key events itself; the list sees them first, in eventFilter.
    handle->installEventFilter(this);
    line->addWidget(handle);
    row->setChild(content);
    row->setAccessibleName(area.isEmpty() ? table.name()
                                          : table.name() + QStringLiteral(", ") + area);
    m_rows->addWidget(row);
    m_rowWidgets << row;
  }
}

QList<QWidget *> TableReorderList::handles() const {
  QList<QWidget *> found;
  for (QWidget *row : m_rowWidgets)
    found << row->findChild<QWidget *>(QStringLiteral("drag-handle"));
  return found;
}

QStringList TableReorderList::shownIds() const {
  QStringList ids;
  for (QWidget *row : m_rowWidgets) ids << row->objectName();
  return ids;
}

// Accepts the row itself or any widget inside it, which is how a grip finds its row; -1 when no
// row holds it.
qsizetype TableReorderList::rowIndexOf(const QWidget *row) const {
  for (qsizetype i = 0; i < m_rowWidgets.size(); ++i)
    if (m_rowWidgets[i] == row || m_rowWidgets[i]->isAncestorOf(row)) return i;
  return -1;
}

// True swallows the event, false passes it on to the grip. Presses of other buttons, moves outside
// a drag and keys without Ctrl pass through.
bool TableReorderList::eventFilter(QObject *watched, QEvent *event) {
  auto *handle = qobject_cast<QWidget *>(watched);
  if (!handle) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) return false;
      m_dragFrom = rowIndexOf(handle);
      m_dragged = m_dragFrom >= 0 ? m_rowWidgets[m_dragFrom] : nullptr;
      handle->setCursor(Qt::ClosedHandCursor);
      return true;
    }
    case QEvent::MouseMove:
      // Global coordinates, because the grip travels with its row and local ones would shift under
      // the pointer.
      if (m_dragged) dragTo(int(static_cast<QMouseEvent *>(event)->globalPosition().y()));
      return m_dragged != nullptr;
    case QEvent::MouseButtonRelease:
      handle->setCursor(Qt::OpenHandCursor);
      if (m_dragged) finishDrag();
      return true;
    case QEvent::KeyPress: {
      auto *key = static_cast<QKeyEvent *>(event);
      if (!(key->modifiers() & Qt::ControlModifier)) return false;
      if (key->key() == Qt::Key_Up)
        moveByKey(handle, -1);
      else if (key->key() == Qt::Key_Down)
        moveByKey(handle, 1);
      else
        return false;
      return true;
    }
    default:
      return false;
  }
}

void TableReorderList::dragTo(int globalY) {
  // The place whose row the pointer is over; above the first or below the last clamps.
  qsizetype target = m_rowWidgets.size() - 1;
  // Only bottom edges are compared, so a gap counts for the row below it. With bottoms at 100, 180
  // and 260, a pointer at 150 gives place 1, at 20 place 0, and at 300 none matches and the last
  // place, 2, stands.
  for (qsizetype i = 0; i < m_rowWidgets.size(); ++i) {
    const QWidget *row = m_rowWidgets[i];
    const int bottom = row->mapToGlobal(QPoint(0, row->height())).y();
    if (globalY < bottom) {
      target = i;
      break;
    }
  }
  const qsizetype current = m_rowWidgets.indexOf(m_dragged);
  if (target == current) return;
  // Both orders change together. removeWidget only takes the row out of the layout; the widget
  // lives on and goes back in at its new place.
  m_rowWidgets.move(current, target);
  m_rows->removeWidget(m_dragged);
  m_rows->insertWidget(int(target), m_dragged);
  // Does not wait for a queued layout request, since the next move measures the rows' positions on
  // screen.
  if (layout()) layout()->activate();
}

void TableReorderList::finishDrag() {
  // Both places are read and the drag state is cleared before the callback, so isDragging() is
  // already false when it runs. Dragging the first of three rows to the end reports 0 and 2.
  const qsizetype from = m_dragFrom;
  const qsizetype to = m_rowWidgets.indexOf(m_dragged);
  m_dragged = nullptr;
  m_dragFrom = -1;
  if (from >= 0 && m_onReorder) m_onReorder(from, to);
}

// Only reports the move and leaves the row widgets where they are. Ctrl+Up on row 0 gives -1 and
// Ctrl+Down on the last row gives the row count; neither is reported.
void TableReorderList::moveByKey(QWidget *handle, int step) {
  const qsizetype from = rowIndexOf(handle);
  const qsizetype to = from + step;
  if (from < 0 || to < 0 || to >= m_rowWidgets.size()) return;
  if (m_onReorder) m_onReorder(from, to);
}

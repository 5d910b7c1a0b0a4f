/*
 * Arranges a banner's mark, text and actions, in one row or with the actions on a second row.
 * Measuring and placing run through the same arrange() code, so the height reported for a width
 * matches what setGeometry() then lays out. stacksAt() picks between the two forms from the width
 * alone. Positions are worked out left to right and mirrored only when a rectangle is applied.
 */
#include "design/banner_layout.h"

#include "design/design_tokens.h"
#include "design/pressable.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// Room for a shadow around the control `item` holds.
QMargins shadowRoomOf(const QLayoutItem *item) {
  // An item that holds no Pressable has no room, so its whole size counts as the control. For a
  // Pressable 100 wide whose tap area spans 8 to 92, the left and right margins are 8 each.
  const auto *pressable = qobject_cast<const Pressable *>(item->widget());
  if (!pressable) return {};
  // The room is the same at every size: measure it on the widget as it is.
  const QRectF whole(pressable->rect());
  const QRectF control = pressable->tapArea();
  return QMargins(int(control.left() - whole.left()), int(control.top() - whole.top()),
                  int(whole.right() - control.right()), int(whole.bottom() - control.bottom()));
}

// Wrapped text grows taller as it narrows, so the hint's height serves only items whose height
// does not depend on width.
int heightAt(const QLayoutItem *item, int width) {
  return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

}  // namespace

BannerLayout::BannerLayout(int markGap, int actionGap, int lineGap, QWidget *parent)
    : QLayout(parent), m_markGap(markGap), m_actionGap(actionGap), m_lineGap(lineGap) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items but not the widgets in them, which belong to their parent widget.
// Taking index 0 until null empties all the slots.
BannerLayout::~BannerLayout() {
  while (QLayoutItem *item = takeAt(0)) delete item;
}

void BannerLayout::setMark(QWidget *mark) {
  addChildWidget(mark);
  m_mark = new QWidgetItem(mark);
  invalidate();
}

void BannerLayout::setText(QWidget *text) {
  addChildWidget(text);
  m_text = new QWidgetItem(text);
  invalidate();
}

void BannerLayout::addAction(QWidget *action) {
  addChildWidget(action);
  m_actions.append(new QWidgetItem(action));
  invalidate();
}

// An action that is not empty has to hold a widget, because arrange() sets the geometry on the
// widget and not on the item.
void BannerLayout::addItem(QLayoutItem *item) {
  // Only the named parts have a place.
  m_actions.append(item);
}

int BannerLayout::count() const {
  return int(m_actions.size()) + (m_mark ? 1 : 0) + (m_text ? 1 : 0);
}

// The index steps down only past parts that are set, so the numbering has no holes. With mark and
// text both set, index 2 drops to 1, then 0, and gives the first action; with neither, index 0
// does. count() and takeAt() must keep this same order.
QLayoutItem *BannerLayout::itemAt(int index) const {
  if (m_mark && index-- == 0) return m_mark;
  if (m_text && index-- == 0) return m_text;
  return index >= 0 && index < m_actions.size() ? m_actions[index] : nullptr;
}

// Swapping with null clears the slot, and the item then belongs to the caller. An index out of
// range changes nothing and gives null.
QLayoutItem *BannerLayout::takeAt(int index) {
  QLayoutItem *taken = nullptr;
  if (m_mark && index-- == 0) {
    std::swap(taken, m_mark);
  } else if (m_text && index-- == 0) {
    std::swap(taken, m_text);
  } else if (index >= 0 && index < m_actions.size()) {
    taken = m_actions.takeAt(index);
  }
  if (taken) invalidate();
  return taken;
}

// Hidden actions take neither width nor gap. Controls 80 and 60 wide with a gap of 8 give 148. The
// callers read a width of 0 as no actions to show.
BannerLayout::Actions BannerLayout::measureActions() const {
  Actions a;
  int shown = 0;
  for (const QLayoutItem *item : m_actions) {
    if (item->isEmpty()) continue;
    const QSize control = item->sizeHint().shrunkBy(shadowRoomOf(item));
    a.width += control.width() + (shown++ > 0 ? m_actionGap : 0);
    a.height = std::max(a.height, control.height());
  }
  return a;
}

// Includes the gap after the mark, so the text starts exactly this far in; arrange() takes the gap
// off again for the mark's own width.
int BannerLayout::markWidth() const {
  return m_mark && !m_mark->isEmpty() ? m_mark->sizeHint().width() + m_markGap : 0;
}

// `width` is the outer width, margins included. At 400, with margins of 16, a mark width of 36, a
// gap of 12 and actions of 148, the text would get 172, and the actions stack if textMin is more
// than that.
bool BannerLayout::stacksAt(int width) const {
  const Actions actions = measureActions();
  if (actions.width == 0) return false;
  const QMargins m = contentsMargins();
  const int text = width - m.left() - m.right() - markWidth() - m_markGap - actions.width;
  return text < tokens::banner::textMin;
}

// The rectangle needs no height: when only measuring, the result depends on the width alone.
int BannerLayout::heightForWidth(int width) const {
  return arrange(QRect(0, 0, width, 0), false);
}

// Mark and actions share no row once stacked, so the wider of them sets the width. The text is not
// counted here; its height at a given width comes from heightForWidth().
QSize BannerLayout::minimumSize() const {
  const QMargins m = contentsMargins();
  const Actions actions = measureActions();
  return QSize(m.left() + m.right() + std::max(markWidth(), actions.width),
               m.top() + m.bottom() + actions.height);
}

QSize BannerLayout::sizeHint() const {
  const QMargins m = contentsMargins();
  const Actions actions = measureActions();
  const QSize text = m_text && !m_text->isEmpty() ? m_text->sizeHint() : QSize();
  const int width = markWidth() + text.width() + (actions.width ? m_markGap + actions.width : 0);
  return QSize(std::max(width, tokens::banner::textMin) + m.left() + m.right(),
               heightForWidth(width + m.left() + m.right()));
}

void BannerLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int BannerLayout::arrange(const QRect &outer, bool apply) const {
  const QRect rect = outer.marginsRemoved(contentsMargins());
  const Qt::LayoutDirection direction =
      parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
  const auto place = [&](QLayoutItem *item, const QRect &r) {
    if (apply) item->setGeometry(QStyle::visualRect(direction, rect, r));
  };
  const Actions actions = measureActions();
  // Takes the outer width because stacksAt() subtracts the margins itself; passing rect.width()
  // would subtract them twice.
  const bool stacked = stacksAt(outer.width());
  const int mark = markWidth();
  // Kept to at least 1 so the text is never asked for its height at a zero or negative width.
  const int textWidth = std::max(
      1, rect.width() - mark - (stacked || actions.width == 0 ? 0 : m_markGap + actions.width));
  const int textHeight = m_text && !m_text->isEmpty() ? heightAt(m_text, textWidth) : 0;
  const int markHeight = m_mark && !m_mark->isEmpty() ? m_mark->sizeHint().height() : 0;
  // Unstacked, the tallest part sets the line and the others centre on it: text 40, mark 24 and
  // actions 32 give a line of 40, with the mark 8 down and the actions 4 down. Stacked, with a
  // line gap of 10, the height is 40 + 10 + 32 = 82.
  const int line = std::max({textHeight, markHeight, stacked ? 0 : actions.height});
  const int top = rect.top();
  if (m_mark && !m_mark->isEmpty())
    place(m_mark, QRect(rect.left(), top + (line - markHeight) / 2, mark - m_markGap, markHeight));
  if (m_text && !m_text->isEmpty())
    place(m_text, QRect(rect.left() + mark, top + (line - textHeight) / 2, textWidth, textHeight));
  if (actions.width == 0) return contentsMargins().top() + line + contentsMargins().bottom();
  // The actions' row: at the end of the line, or under the text.
  const int rowTop = stacked ? top + line + m_lineGap : top + (line - actions.height) / 2;
  // Built from left and width because QRect::right() is one pixel short of the true edge.
  int x = rect.left() + rect.width() - actions.width;
  for (QLayoutItem *item : m_actions) {
    if (item->isEmpty()) continue;
    // The room is added back after mirroring, so its left and right stay the sides they were
    // measured on.
    const QMargins room = shadowRoomOf(item);
    const QSize control = item->sizeHint().shrunkBy(room);
    const QRect r(x, rowTop + (actions.height - control.height()) / 2, control.width(),
                  control.height());
    // Set on the widget itself: a layout item keeps its rectangle inside the parent, and the
    // room may reach past it.
    if (apply)
      item->widget()->setGeometry(QStyle::visualRect(direction, rect, r).marginsAdded(room));
    // Steps by the control alone, so the shadow rooms of neighbours may overlap in the gap.
    x += control.width() + m_actionGap;
  }
  const int height = stacked ? line + m_lineGap + actions.height : line;
  return contentsMargins().top() + height + contentsMargins().bottom();
}

/*
 * Draws and lays out a page's pinned header in two states, at rest and scrolled. The owner feeds
 * it the scroll state, offset, column and top inset. A change of scroll state starts the fade and
 * has moveParts put the toolbar and actions in their other layouts, after which relayout places
 * the parts by hand. Positions are computed from the column's reading start and mirrored by
 * fromStart. The fade value drives both the backdrop's opacity and the compact title, which is
 * painted on a layer above the backdrop.
 */
#include "design/page_header.h"

#include "design/themed_label.h"

#include "design/glass_bar_scope.h"
#include "design/header_backdrop.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <functional>

namespace {
constexpr int kBarGap = 12;
constexpr int kActionsGap = 8;
constexpr int kTitleBottom = 2;

// A layer that lets its owner paint over its other children; it takes no input.
class PaintLayer : public QWidget {
 public:
  PaintLayer(QWidget *parent, std::function<void(QPainter &)> paint)
      : QWidget(parent), m_paint(std::move(paint)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    m_paint(p);
  }

 private:
  std::function<void(QPainter &)> m_paint;
};
}  // namespace

HeaderActions::HeaderActions(const QList<QWidget *> &actions, QWidget *parent) : QWidget(parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kActionsGap);
  for (QWidget *action : actions) row->addWidget(action, 0, Qt::AlignVCenter);
  // Fixed keeps the row at its size hint, so spare room in a title or toolbar row goes to the
  // other items.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

PageHeader::PageHeader(PageHeaderFields fields, QWidget *parent)
    : KitWidget(parent),
      m_fields(std::move(fields)),
      m_backdrop(new HeaderBackdrop(this)),
      m_titleLayer(new PaintLayer(this, [this](QPainter &p) { paintCompactTitle(p); })),
      m_barEnd(new QWidget(this)),
      m_barEndLayout(new QHBoxLayout(m_barEnd)),
      m_barToolbar(new QWidget(this)),
      m_barToolbarLayout(new QHBoxLayout(m_barToolbar)),
      m_progress(this) {
  setObjectName(QStringLiteral("pageHeader"));
  m_barEndLayout->setContentsMargins(0, 0, 0, 0);
  m_barToolbarLayout->setContentsMargins(0, 0, 0, 0);
  if (m_fields.titleRow) {
    m_titleRowBox = new QWidget(this);
    m_titleRowLayout = new QHBoxLayout(m_titleRowBox);
    m_titleRowLayout->setContentsMargins(0, 0, 0, 0);
    m_titleRowLayout->setSpacing(kBarGap);
    m_largeTitle = new ThemedLabel(m_fields.title, TextRole::headlineLarge, &GlassPalette::text);
    m_largeTitle->setElided(true);
    m_largeTitle->setAccessibleName(m_fields.title);
    m_titleRowLayout->addWidget(m_largeTitle, 1);
    // With its own title row the header keeps this slot, and setRestingSlots then ignores the
    // actions slot it is given.
    m_restActions = m_titleRowLayout;
  }
  // The leading widget is in no layout here; relayout sets its geometry.
  if (m_fields.leading) m_fields.leading->setParent(this);
  connect(&m_progress, &KitAnimation::valueChanged, this, [this] {
    // Repainting the header passes the new value to the backdrop; the title layer is a separate
    // widget and needs its own repaint.
    update();
    m_titleLayer->update();
  });
  kitChanged();
  // No outside slots are known yet, so a toolbar waits in the hidden bar until setRestingSlots
  // moves it.
  moveParts();
}

QSize PageHeader::sizeHint() const {
  return {400, int(m_fields.topInset) + tokens::page::header};
}

void PageHeader::setRestingSlots(QHBoxLayout *actionsSlot, QHBoxLayout *toolbarSlot) {
  if (!m_titleRowLayout) m_restActions = actionsSlot;
  m_restToolbar = toolbarSlot;
  moveParts();
}

void PageHeader::setContentLayer(QWidget *layer) {
  m_backdrop->setContentLayer(layer);
}

void PageHeader::setScrolled(bool scrolled) {
  // The scaffold calls this on every scroll step; without the check each one would restart the
  // fade and move the parts again.
  if (scrolled == m_scrolled) return;
  m_scrolled = scrolled;
  m_progress.animateTo(scrolled ? 1 : 0, tokens::page::transition, QEasingCurve::Linear);
  GlassBarScope::set(this, scrolled);
  moveParts();
  update();
}

void PageHeader::setScrollOffset(double offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  relayout();
}

// Puts the toolbar and actions in the layout for the current state, then sets which bar boxes
// show. The relayout comes last because it reads that visibility.
void PageHeader::moveParts() {
  // A widget lives in one place: the actions and toolbar go to the bar once scrolled and back.
  if (m_fields.toolbar) {
    if (m_scrolled || !m_restToolbar) {
      m_barToolbarLayout->addWidget(m_fields.toolbar, 1);
    } else {
      m_restToolbar->addWidget(m_fields.toolbar, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Changing the parent hides a widget, so it is shown again after the move.
    m_fields.toolbar->setVisible(true);
    m_barToolbar->setVisible(m_scrolled);
  }
  HeaderActions *actions = m_fields.actions;
  // At rest the actions follow the toolbar in its row, else they end the title row.
  QHBoxLayout *rest = m_fields.toolbar ? m_restToolbar : m_restActions;
  if (actions) {
    if (m_scrolled || !rest) {
      m_barEndLayout->addWidget(actions);
      actions->setVisible(true);
    } else {
      rest->addWidget(actions);
      actions->setVisible(true);
    }
  }
  m_barEnd->setVisible(m_barEndLayout->count() > 0 && m_scrolled);
  // Actions with no resting slot stay in the bar, so its end box shows at rest too.
  if (actions && !rest) m_barEnd->setVisible(true);
  if (m_titleRowBox) m_titleRowBox->setVisible(!m_scrolled);
  relayout();
}

void PageHeader::setColumn(const PageColumn &column) {
  if (column == m_fields.column) return;
  m_fields.column = column;
  relayout();
}

void PageHeader::setTopInset(double inset) {
  if (inset == m_fields.topInset) return;
  m_fields.topInset = inset;
  // The size hint includes the inset, so the parent layout has to ask for it again.
  updateGeometry();
  relayout();
}

void PageHeader::relayout() {
  const QRect area = rect();
  m_backdrop->setGeometry(area);
  m_titleLayer->setGeometry(area);
  const int top = int(m_fields.topInset);
  const int bar = tokens::page::header;
  const int columnWidth = laidColumn().width;
  // Measured from the column's reading start.
  int start = 0;
  if (m_fields.leading) {
    const QSize s = m_fields.leading->sizeHint();
    m_fields.leading->setGeometry(
        fromStart(QRect(0, top + (bar - s.height()) / 2, s.width(), s.height())));
    start = s.width() + kBarGap;
  }
  int end = columnWidth;
  if (m_barEnd->isVisible()) {
    const QSize s = m_barEnd->sizeHint();
    m_barEnd->setGeometry(
        fromStart(QRect(end - s.width(), top + (bar - s.height()) / 2, s.width(), s.height())));
    // What is left of the row ends before the actions: in an 800 px column with 100 px of actions,
    // end becomes 800 - 112 = 688.
    end -= s.width() + kBarGap;
  }
  if (m_fields.toolbar && m_barToolbar->isVisible()) {
    const QFontMetrics fm(theme().style(TextRole::titleLarge).font);
    // Uses the same font and width cap as paintCompactTitle, so the toolbar starts one gap after
    // the painted title.
    const int titleWidth = std::min(fm.horizontalAdvance(m_fields.title),
                                    int(window()->width() * tokens::page::compactTitleShare));
    const int x = start + titleWidth + kBarGap;
    const int h = m_barToolbar->sizeHint().height();
    m_barToolbar->setGeometry(fromStart(QRect(x, top + (bar - h) / 2, std::max(0, end - x), h)));
  }
  if (m_titleRowBox) {
    const int h = std::min(m_titleRowBox->sizeHint().height(), bar);
    // Overscroll does not pull the title down.
    const int lift = int(std::max(0.0, m_offset));
    // Sits kTitleBottom above the lower edge and rises with the scroll: in a 56 px header a 40 px
    // row is at y 14, and at y 4 after 10 px of scroll.
    m_titleRowBox->setGeometry(
        fromStart(QRect(0, area.height() - kTitleBottom - h - lift, columnWidth, h)));
  }
  update();
}

void PageHeader::resizeEvent(QResizeEvent *) {
  relayout();
}

void PageHeader::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LayoutDirectionChange) relayout();
  KitWidget::changeEvent(event);
}

PageColumn PageHeader::laidColumn() const {
  // A header outside a page spans its whole width.
  return m_fields.column.width > 0 ? m_fields.column : PageColumn{0, width()};
}

QRect PageHeader::fromStart(const QRect &r) const {
  const PageColumn c = laidColumn();
  if (!isRightToLeft()) return r.translated(c.left, 0);
  // Right-to-left counts back from the column's right edge: with the edge at 700, a 40 px part at
  // x 0 lands at 660.
  return QRect(c.right() - r.x() - r.width(), r.y(), r.width(), r.height());
}

void PageHeader::kitChanged() {
  m_backdrop->setOpacity(m_progress.value());
  update();
  m_titleLayer->update();
}

void PageHeader::paintEvent(QPaintEvent *) {
  // The header draws nothing itself; a repaint only hands the fade value to the backdrop.
  m_backdrop->setOpacity(m_progress.value());
}

void PageHeader::paintCompactTitle(QPainter &p) {
  const double shown = m_progress.value();
  if (shown <= 0) return;
  p.setOpacity(shown);
  const int top = int(m_fields.topInset);
  const int bar = tokens::page::header;
  p.setPen(glass().text);
  if (m_fields.toolbar) {
    // Beside a toolbar: the title at the start, at most 40 % of the window wide.
    const QFont font = theme().style(TextRole::titleLarge).font;
    p.setFont(font);
    const int start = m_fields.leading ? m_fields.leading->width() + kBarGap : 0;
    const int maxWidth = int(window()->width() * tokens::page::compactTitleShare);
    const QString text = QFontMetrics(font).elidedText(m_fields.title, Qt::ElideRight, maxWidth);
    p.drawText(fromStart(QRect(start, top, maxWidth, bar)),
               Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft), text);
    return;
  }
  const QFont font = theme().style(TextRole::titleMedium).font;
  p.setFont(font);
  // Both sides keep clear of the wider of the back button and the actions, so the title stays
  // centred in the column.
  int side = kBarGap;
  if (m_fields.leading) side = std::max(side, m_fields.leading->width() + kBarGap);
  if (m_barEnd->isVisible()) side = std::max(side, m_barEnd->width() + kBarGap);
  // With a 40 px back button and 100 px of actions in a 600 px column, side is 112 and the title
  // gets the middle 376 px.
  const QRect middle = fromStart(QRect(side, top, laidColumn().width - 2 * side, bar));
  p.drawText(middle, Qt::AlignCenter,
             QFontMetrics(font).elidedText(m_fields.title, Qt::ElideRight, middle.width()));
}

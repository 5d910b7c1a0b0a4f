/*
 * Builds a page in one of two forms: a scroll view with the header laid over it, or a header
 * stacked above a single body. Scrolling runs through onScroll, which publishes the offset and the
 * scrolled state and passes both to the header. Size changes run through relayout, which sets the
 * header's height and the spacers that match it and then calls placeColumn. That computes the
 * shared column, applies it as margins, hands it to the header and emits columnChanged, so content
 * that keeps its own insets can follow.
 */
#include "design/page_scaffold.h"

#include "design/ambient_background.h"
#include "design/page_header.h"
#include "design/reading_tab_order.h"
#include "design/window_class.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

int pageBottomSpace(const QWidget *widget) {
  return windowClassOf(widget) == WindowClass::compact ? tokens::page::bottomCompact
                                                       : tokens::page::bottomOther;
}

PageScaffold::PageScaffold(PageScaffoldFields fields, QWidget *parent)
    : KitWidget(parent), m_fields(std::move(fields)) {
  setObjectName(QStringLiteral("pageScaffold"));
  // The header is laid over the content it is made after; Tab still starts at the top.
  followReadingOrder(this);
  // A page outside any scaffold brings its own ambient background.
  if (!around(parentWidget())) m_background = new AmbientBackground(this);

  if (!m_fields.actions.isEmpty()) m_actions = new HeaderActions(m_fields.actions);
  PageHeaderFields header;
  header.title = m_fields.title;
  header.leading = m_fields.leading;
  header.actions = m_actions;
  header.toolbar = m_fields.toolbar;
  // The page has one large title: in the header without a leading widget, in the header column
  // with one.
  header.titleRow = !m_fields.leading;
  m_column = buildColumn();

  if (isBodyMode()) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new PageHeader(header, this);
    // A starting height; relayout adds the top inset once the padding is known.
    m_header->setFixedHeight(tokens::page::header);
    layout->addWidget(m_header);
    m_bodyHost = new QWidget;
    m_bodyHost->setObjectName(QStringLiteral("pageBody"));
    m_bodyLayout = new QVBoxLayout(m_bodyHost);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_bodyLayout->addWidget(m_column);
    // Together with the stretch of 1 this gives the body the height the header column leaves.
    m_fields.body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_bodyLayout->addWidget(m_fields.body, 1);
    layout->addWidget(m_bodyHost, 1);
  } else {
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("pageContent"));
    m_content->setAutoFillBackground(false);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    // The header covers the top of the scroll view, so this spacer holds the first content clear
    // of it. Its height must stay equal to the header's; relayout keeps them in step.
    m_topSpace = new QWidget;
    m_topSpace->setFixedHeight(tokens::page::header);
    m_contentLayout->addWidget(m_topSpace);
    m_contentLayout->addWidget(m_column);
    for (QWidget *sliver : m_fields.slivers) m_contentLayout->addWidget(sliver);
    // On a page shorter than the viewport this takes the spare height, so the slivers stay
    // together at the top.
    m_contentLayout->addStretch(1);
    m_bottomSpace = new QWidget;
    m_bottomSpace->setFixedHeight(pageBottomSpace(this));
    m_contentLayout->addWidget(m_bottomSpace);
    m_scroll->setWidget(m_content);
    // setWidget turns the fill on; the ambient background shows through the page.
    m_content->setAutoFillBackground(false);
    // The column follows the content's width, which a scroll bar narrows.
    m_content->installEventFilter(this);
    // The header is laid over the scroll view, so content scrolls under it.
    m_header = new PageHeader(header, this);
    m_header->setContentLayer(m_scroll->viewport());
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PageScaffold::onScroll);
    if (m_fields.onRefresh) m_refresh = new PullToRefresh(m_scroll, m_fields.onRefresh);
  }
  if (m_fields.leading) {
    // The rows are found by the object names buildColumn gives them, so the names must match in
    // both places. Without a toolbar there is no toolbarRow and the header gets null for it; the
    // actions then rest in the title row.
    auto *row = m_column->findChild<QHBoxLayout *>(QStringLiteral("titleRow"));
    m_header->setRestingSlots(row,
                              m_column->findChild<QHBoxLayout *>(QStringLiteral("toolbarRow")));
  } else {
    // Without a leading widget the header has its own title row for the actions, so there is no
    // slot to pass.
    m_header->setRestingSlots(nullptr,
                              m_column->findChild<QHBoxLayout *>(QStringLiteral("toolbarRow")));
  }
  kitChanged();
}

QWidget *PageScaffold::buildColumn() {
  auto *column = new QWidget;
  column->setObjectName(QStringLiteral("headerColumn"));
  auto *layout = new QVBoxLayout(column);
  const int top = m_fields.leading ? tokens::page::columnTopLeading : tokens::page::columnTop;
  // The sides are the column's (placeColumn).
  layout->setContentsMargins(0, top, 0, 0);
  layout->setSpacing(0);
  if (m_fields.leading) {
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("titleRow"));
    row->setSpacing(tokens::page::rowGap);
    m_columnTitle = new ThemedLabel(m_fields.title, TextRole::headlineLarge, &GlassPalette::text);
    m_columnTitle->setElided(true);
    m_columnTitle->setAccessibleName(m_fields.title);
    // An ignored width hint keeps a long title from widening the page; it is elided instead.
    m_columnTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_columnTitle, 1);
    layout->addLayout(row);
  }
  // Made even without a subtitle, hidden, so one can be set later.
  if (m_fields.leading && m_fields.subtitle) layout->addSpacing(tokens::page::subtitleGap);
  m_subtitle = new ThemedLabel(m_fields.subtitle.value_or(QString()), TextRole::bodySmall,
                               &GlassPalette::textSecondary);
  m_subtitle->setWordWrap(true);
  m_subtitle->setVisible(m_fields.subtitle.has_value());
  layout->addWidget(m_subtitle);
  if (m_fields.toolbar) {
    layout->addSpacing(tokens::page::rowGap);
    // The row stays empty here; the header puts the toolbar and actions in it while the page is at
    // rest.
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("toolbarRow"));
    row->setSpacing(tokens::page::rowGap);
    layout->addLayout(row);
  }
  if (m_fields.headerBottom) {
    layout->addSpacing(tokens::page::headerBottomGap);
    layout->addWidget(m_fields.headerBottom);
  }
  return column;
}

void PageScaffold::placeColumn() {
  QVBoxLayout *host = m_scroll ? m_contentLayout : m_bodyLayout;
  if (!m_header || !host) return;  // Still being built.
  const QMarginsF pad = pagePadding(this);
  // Zero stands for no limit. With limitWidth, a columnWidth of 720 gives 720 and a columnWidth of
  // 0 falls back to maxContent.
  const int limit = !m_fields.limitWidth       ? 0
                    : m_fields.columnWidth > 0 ? m_fields.columnWidth
                                               : tokens::page::maxContent;
  // The content's own width decides, which a scroll bar narrows; the header follows it.
  QWidget *area = m_scroll ? m_content : static_cast<QWidget *>(this);
  // pageColumn works in the area's coordinates, while the header and columnInsetsOf need the
  // page's, so the viewport's offset is added to the left edge.
  const int areaX = m_scroll ? m_scroll->viewport()->mapTo(this, QPoint(0, 0)).x() : 0;
  const PageColumn inArea = pageColumn(area->width(), pad, limit, columnPlace(), layoutDirection());
  const PageColumn column{areaX + inArea.left, inArea.width};
  // In a 1000 px area, a column from 40 to 760 gives side margins of 40 and 240.
  const QMargins sides(inArea.left, 0, std::max(0, area->width() - inArea.right()), 0);
  // A limited page lays all its content in the column; a full-width one only its header
  // column, and its content keeps the column's insets itself (keepPageSideInsets).
  const QMargins hostMargins = m_fields.limitWidth ? sides : QMargins();
  if (host->contentsMargins() != hostMargins) host->setContentsMargins(hostMargins);
  QMargins columnMargins = m_column->layout()->contentsMargins();
  // With a limit the host layout already has the side margins, and repeating them here would inset
  // the header column twice. The top margin from buildColumn is left as it is.
  columnMargins.setLeft(m_fields.limitWidth ? 0 : sides.left());
  columnMargins.setRight(m_fields.limitWidth ? 0 : sides.right());
  if (m_column->layout()->contentsMargins() != columnMargins)
    m_column->layout()->setContentsMargins(columnMargins);
  m_header->setColumn(column);
  // Listeners react by changing margins, so the signal is sent only when the column really
  // differs. The new value is stored first because they read it back through columnInsetsOf.
  if (column == m_pageColumn) return;
  m_pageColumn = column;
  emit columnChanged();
}

bool PageScaffold::holdsInColumn(const QWidget *widget) const {
  // The header and the header column count as held on full-width pages too; other content does so
  // only under a width limit.
  if (m_header->isAncestorOf(widget) || m_column->isAncestorOf(widget)) return true;
  if (!m_fields.limitWidth) return false;
  const QWidget *content = m_scroll ? m_content : m_bodyHost;
  return content && content->isAncestorOf(widget);
}

QMargins PageScaffold::columnInsetsOf(const QWidget *host) const {
  if (holdsInColumn(host)) return {};
  // With the column from 40 to 760, a 1000 px wide host at x 0 gets 40 and 240. A host that starts
  // inside the column at x 60 gets 0 on the left, never a negative inset. The host must be a
  // descendant of the page for mapTo.
  const int x = host->mapTo(this, QPoint(0, 0)).x();
  return {std::max(0, m_pageColumn.left - x), 0,
          std::max(0, x + host->width() - m_pageColumn.right()), 0};
}

bool PageScaffold::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_content && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                               event->type() == QEvent::LayoutDirectionChange))
    placeColumn();
  // The content's events are only observed, so they go on to the base class as usual.
  return KitWidget::eventFilter(watched, event);
}

void PageScaffold::setSubtitle(std::optional<QString> subtitle) {
  m_fields.subtitle = subtitle;
  m_subtitle->setText(subtitle.value_or(QString()));
  // An empty string still shows the label; only a missing value hides it.
  m_subtitle->setVisible(subtitle.has_value());
}

QString PageScaffold::subtitle() const {
  return m_fields.subtitle.value_or(QString());
}

QLabel *PageScaffold::largeTitle() const {
  return m_columnTitle ? m_columnTitle : m_header->largeTitle();
}

double PageScaffold::scrolledThreshold() const {
  if (!m_fields.leading) return tokens::page::scrolledAt;
  // The title's height is read on each call, so the threshold follows a font change. A hidden
  // title counts as 0 and leaves just titleExtra.
  const double height = m_columnTitle && m_columnTitle->isVisible() ? m_columnTitle->height() : 0;
  return tokens::page::titleShare * height + tokens::page::titleExtra;
}

int PageScaffold::pinnedHeight() const {
  return m_header->height();
}

int PageScaffold::bottomSpace() const {
  return m_bottomSpace ? m_bottomSpace->height() : 0;
}

PageScaffold *PageScaffold::around(const QWidget *widget) {
  // The search starts at the widget itself, so a page passed in finds itself. The constructor
  // passes its parent to look for an outer page.
  for (const QWidget *w = widget; w; w = w->parentWidget())
    if (auto *page = qobject_cast<PageScaffold *>(const_cast<QWidget *>(w))) return page;
  return nullptr;
}

void PageScaffold::onScroll(int pixels) {
  m_scrollOffset.setValue(pixels);
  m_header->setScrollOffset(pixels);
  // An offset exactly at the threshold still counts as at rest.
  const bool now = pixels > scrolledThreshold();
  if (now != m_scrolled.value()) m_scrolled.setValue(now);
  m_header->setScrolled(now);
}

void PageScaffold::relayout() {
  if (m_background) {
    m_background->setGeometry(rect());
    // The background is a sibling of the content and must stay at the bottom of the stack.
    m_background->lower();
  }
  // A pushed page's back button keeps the page's top inset, as its content keeps the sides.
  int topInset = 0;
  if (m_fields.leading) {
    // The header centres the button in its bar, which already leaves a gap above it. With a 56 px
    // bar, a 40 px button and 24 px of padding, the gap is 8 and the inset 16, so the button
    // starts at 24. Padding smaller than the gap gives no inset.
    const int gap = (tokens::page::header - m_fields.leading->sizeHint().height()) / 2;
    topInset = std::max(0, int(pagePadding(this).top()) - gap);
  }
  m_header->setTopInset(topInset);
  const int headerHeight = topInset + tokens::page::header;
  if (m_scroll) {
    m_scroll->setGeometry(rect());
    m_header->setGeometry(0, 0, width(), headerHeight);
    m_header->raise();
    if (m_topSpace->height() != headerHeight) m_topSpace->setFixedHeight(headerHeight);
  } else if (m_header->height() != headerHeight) {
    // In body mode the layout places the header, so only its fixed height is changed.
    m_header->setFixedHeight(headerHeight);
  }
  // The window class can change with the window, so the bottom room is worked out again here.
  if (m_bottomSpace) m_bottomSpace->setFixedHeight(pageBottomSpace(this));
  // The page is built before it is in its window: the column follows the window's class.
  placeColumn();
}

bool PageScaffold::event(QEvent *event) {
  // Inside a shell that paints the ambient background already (the tabs), a second one
  // would only be painted over it.
  if (m_background && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
    m_background->setVisible(!AmbientBackground::behind(this));
  // A body page has no content to watch: the column's reading start follows the page's.
  if (event->type() == QEvent::LayoutDirectionChange) placeColumn();
  return KitWidget::event(event);
}

void PageScaffold::resizeEvent(QResizeEvent *) {
  relayout();
}

void PageScaffold::kitChanged() {
  if (m_subtitle) {
    // At most two lines.
    m_subtitle->setMaximumHeight(2 * m_subtitle->fontMetrics().lineSpacing());
  }
  KitWidget::kitChanged();
}

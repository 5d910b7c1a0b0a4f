#include "design/page_scaffold.h"

#include "design/ambient_background.h"
#include "design/page_header.h"
#include "design/page_side_insets.h"
#include "design/reading_tab_order.h"
#include "design/window_class.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Lays its child at the top-left, at most `limit` wide.
class WidthLimit : public QWidget {
 public:
  WidthLimit(QWidget *child, int limit) : m_child(child), m_limit(limit) {
    child->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
  }
  QSize sizeHint() const override { return m_child->sizeHint(); }
  QSize minimumSizeHint() const override { return {0, m_child->minimumSizeHint().height()}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override {
    const int cw = m_limit > 0 ? std::min(w, m_limit) : w;
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(cw)
                                        : m_child->sizeHint().height();
  }
  void setLimit(int limit) {
    m_limit = limit;
    place();
  }

 protected:
  void resizeEvent(QResizeEvent *) override { place(); }

 private:
  void place() {
    const int w = m_limit > 0 ? std::min(width(), m_limit) : width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_child->setGeometry(rtl ? width() - w : 0, 0, w, height());
  }
  QWidget *m_child;
  int m_limit;
};

}  // namespace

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
  header.titleRow = !m_fields.leading;
  header.sideInsets = QMarginsF(pagePadding(this).left(), 0, pagePadding(this).right(), 0);
  // A tab page's title row, actions included, ends where its limited content does.
  header.maxWidth = m_fields.limitWidth ? contentLimit() : 0;
  m_column = buildColumn();
  keepPageSideInsets(m_column, m_column->layout());

  if (isBodyMode()) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new PageHeader(header, this);
    m_header->setFixedHeight(tokens::page::header);
    layout->addWidget(m_header);
    layout->addWidget(m_column);
    m_fields.body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(
        m_fields.limitWidth ? new WidthLimit(m_fields.body, contentLimit()) : m_fields.body, 1);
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
    m_topSpace = new QWidget;
    m_topSpace->setFixedHeight(tokens::page::header);
    m_contentLayout->addWidget(m_topSpace);
    m_contentLayout->addWidget(m_column);
    for (QWidget *sliver : m_fields.slivers) m_contentLayout->addWidget(sliver);
    m_contentLayout->addStretch(1);
    m_bottomSpace = new QWidget;
    m_bottomSpace->setFixedHeight(pageBottomSpace(this));
    m_contentLayout->addWidget(m_bottomSpace);
    m_scroll->setWidget(m_content);
    // setWidget turns the fill on; the ambient background shows through the page.
    m_content->setAutoFillBackground(false);
    // The column and every sliver share the width limit: what is left over stays empty.
    if (m_fields.limitWidth) m_content->installEventFilter(this);
    // The header is laid over the scroll view, so content scrolls under it.
    m_header = new PageHeader(header, this);
    m_header->setContentLayer(m_scroll->viewport());
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PageScaffold::onScroll);
    if (m_fields.onRefresh) m_refresh = new PullToRefresh(m_scroll, m_fields.onRefresh);
  }
  if (m_fields.leading) {
    auto *row = m_column->findChild<QHBoxLayout *>(QStringLiteral("titleRow"));
    m_header->setRestingSlots(row,
                              m_column->findChild<QHBoxLayout *>(QStringLiteral("toolbarRow")));
  } else {
    m_header->setRestingSlots(nullptr,
                              m_column->findChild<QHBoxLayout *>(QStringLiteral("toolbarRow")));
  }
  kitChanged();
}

QWidget *PageScaffold::buildColumn() {
  auto *column = new QWidget;
  column->setObjectName(QStringLiteral("headerColumn"));
  auto *layout = new QVBoxLayout(column);
  const QMarginsF pad = pagePadding(this);
  const int top = m_fields.leading ? tokens::page::columnTopLeading : tokens::page::columnTop;
  layout->setContentsMargins(int(pad.left()), top, int(pad.right()), 0);
  layout->setSpacing(0);
  if (m_fields.leading) {
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("titleRow"));
    row->setSpacing(tokens::page::rowGap);
    m_columnTitle = new ThemedLabel(m_fields.title, TextRole::headlineLarge, &GlassPalette::text);
    m_columnTitle->setElided(true);
    m_columnTitle->setAccessibleName(m_fields.title);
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
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("toolbarRow"));
    row->setSpacing(tokens::page::rowGap);
    layout->addLayout(row);
  }
  if (m_fields.headerBottom) {
    layout->addSpacing(tokens::page::headerBottomGap);
    layout->addWidget(m_fields.headerBottom);
  }
  // In sliver mode the whole content is limited (limitContent).
  if (!m_fields.limitWidth || !isBodyMode()) return column;
  return new WidthLimit(column, contentLimit());
}

int PageScaffold::contentLimit() const {
  const QMarginsF pad = pagePadding(this);
  return int(pad.left() + tokens::page::maxContent + pad.right());
}

void PageScaffold::limitContent() {
  const int excess = std::max(0, m_content->width() - contentLimit());
  const bool rtl = m_content->layoutDirection() == Qt::RightToLeft;
  // Layout margins are not mirrored: the empty side is the end of the reading direction.
  const QMargins margins(rtl ? excess : 0, 0, rtl ? 0 : excess, 0);
  if (m_contentLayout->contentsMargins() != margins) m_contentLayout->setContentsMargins(margins);
}

bool PageScaffold::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_content &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
    limitContent();
  return KitWidget::eventFilter(watched, event);
}

void PageScaffold::setSubtitle(std::optional<QString> subtitle) {
  m_fields.subtitle = subtitle;
  m_subtitle->setText(subtitle.value_or(QString()));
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
  const double height = m_columnTitle && m_columnTitle->isVisible() ? m_columnTitle->height() : 0;
  return tokens::page::titleShare * height + tokens::page::titleExtra;
}

int PageScaffold::pinnedHeight() const {
  return tokens::page::header;
}

int PageScaffold::bottomSpace() const {
  return m_bottomSpace ? m_bottomSpace->height() : 0;
}

PageScaffold *PageScaffold::around(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget())
    if (auto *page = qobject_cast<PageScaffold *>(const_cast<QWidget *>(w))) return page;
  return nullptr;
}

void PageScaffold::onScroll(int pixels) {
  m_scrollOffset.setValue(pixels);
  m_header->setScrollOffset(pixels);
  const bool now = pixels > scrolledThreshold();
  if (now != m_scrolled.value()) m_scrolled.setValue(now);
  m_header->setScrolled(now);
}

void PageScaffold::relayout() {
  if (m_background) {
    m_background->setGeometry(rect());
    m_background->lower();
  }
  if (m_scroll) {
    m_scroll->setGeometry(rect());
    m_header->setGeometry(0, 0, width(), tokens::page::header);
    m_header->raise();
  }
  if (m_bottomSpace) m_bottomSpace->setFixedHeight(pageBottomSpace(this));
  // The page is built before it is in its window: the insets follow the window's class.
  const QMarginsF pad = pagePadding(this);
  m_header->setSideInsets(QMarginsF(pad.left(), 0, pad.right(), 0));
  if (m_fields.limitWidth) m_header->setMaxWidth(contentLimit());
}

bool PageScaffold::event(QEvent *event) {
  // Inside a shell that paints the ambient background already (the tabs), a second one
  // would only be painted over it.
  if (m_background && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
    m_background->setVisible(!AmbientBackground::behind(this));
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

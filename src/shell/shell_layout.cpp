/*
 * Keeps all three navigations alive and shows the one that suits the window class, placing the
 * page beneath or beside it. Items go to all three at once, so a change of class needs no new
 * data, and their selection signals leave as the layout's own. Resizing, showing, reparenting, new
 * content and new items all end in relayout(), which works out the class before it sets any
 * geometry.
 */
#include "shell/shell_layout.h"

#include "shell/shell_bottom_bar.h"
#include "shell/shell_brand_header.h"
#include "shell/shell_rail.h"
#include "shell/shell_sidebar.h"
#include "shell/shell_tokens.h"
#include "shell/shell_user_card.h"

#include <QEvent>
#include <QStyle>

namespace ts = tokens::shell;

ShellLayout::ShellLayout(QWidget *parent)
    : KitWidget(parent),
      m_bar(new ShellBottomBar(this)),
      m_rail(new ShellRail(this)),
      m_sidebar(new ShellSidebar(this)) {
  setObjectName(QStringLiteral("shellLayout"));
  for (ShellNavigation *nav :
       {static_cast<ShellNavigation *>(m_bar), static_cast<ShellNavigation *>(m_rail),
        static_cast<ShellNavigation *>(m_sidebar)})
    connect(nav, &ShellNavigation::selected, this, &ShellLayout::selected);
  // In compact the page already fills the whole area, so a new bar size moves only the bar. In the
  // other classes the bar is hidden, and relayout() places it when compact returns.
  connect(m_bar, &ShellBottomBar::naturalSizeChanged, this, [this] {
    if (m_class == WindowClass::compact) placeBar();
  });
  m_sidebar->footer()->hide();
}

void ShellLayout::setContent(QWidget *content) {
  m_content = content;
  content->setParent(this);
  // setParent() hides a widget, so the page has to be shown again explicitly.
  content->show();
  relayout();
}

void ShellLayout::setItems(const QList<ShellNavItem> &items, int activeIndex) {
  m_bar->setItems(items, activeIndex);
  m_rail->setItems(items, activeIndex);
  m_sidebar->setItems(items, activeIndex);
  relayout();
}

void ShellLayout::setCompanyName(const QString &name) {
  m_rail->header()->setCompanyName(name);
  m_sidebar->header()->setCompanyName(name);
}

void ShellLayout::setUser(const std::optional<std::pair<QString, QString>> &nameAndRole) {
  // Without a user the card keeps its last texts and is merely hidden.
  if (nameAndRole) m_sidebar->footer()->setUser(nameAndRole->first, nameAndRole->second);
  m_sidebar->footer()->setVisible(nameAndRole.has_value());
}

ShellNavigation *ShellLayout::navigation() const {
  switch (m_class) {
    case WindowClass::compact:
      return m_bar;
    case WindowClass::medium:
      return m_rail;
    case WindowClass::expanded:
      return m_sidebar;
  }
  return m_bar;
}

void ShellLayout::resizeEvent(QResizeEvent *) {
  relayout();
}

bool ShellLayout::event(QEvent *event) {
  // The window's width decides the class, and the window may be wider than the shell.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) relayout();
  return KitWidget::event(event);
}

void ShellLayout::relayout() {
  m_class = windowClassOf(this);
  m_bar->setVisible(m_class == WindowClass::compact);
  m_rail->setVisible(m_class == WindowClass::medium);
  m_sidebar->setVisible(m_class == WindowClass::expanded);
  const QRect area = rect();
  if (m_class == WindowClass::compact) {
    // The page fills the area; the bar floats over its foot and frosts what lies under it.
    if (m_content) m_content->setGeometry(area);
    m_bar->setBackdropLayer(m_content);
    placeBar();
    return;
  }
  ShellNavigation *nav = navigation();
  const int panelWidth = m_class == WindowClass::medium ? ts::rail::width : ts::sidebar::width;
  const int margin = ts::rail::margin;
  // At a height of 800 the rail's panel is 84 by 776 at (12, 12), and the page starts at 12 + 84 +
  // 12 = 108; beside the sidebar it starts at 256. A height under 24 gives an empty panel, not a
  // negative one.
  const QRectF panel(margin, margin, panelWidth, std::max(0, area.height() - 2 * margin));
  const QMarginsF shadow = GlassSurface::shadowRoomFor(nav->glassStyle());
  // The widget is larger than the panel by the shadow's room, so that the visible panel, not the
  // widget's edge, keeps the margin. The shadow can therefore reach over the page, which is why
  // the navigation is raised.
  nav->setGeometry((panel + shadow).toRect());
  nav->raise();
  const int pageLeft = margin + panelWidth + margin;
  if (m_content) {
    const QRect page(pageLeft, 0, std::max(0, area.width() - pageLeft), area.height());
    // Positions are worked out left to right and mirrored last: in an area 1000 wide, a page at
    // 108 with width 892 moves to 0.
    m_content->setGeometry(layoutDirection() == Qt::RightToLeft
                               ? QStyle::visualRect(Qt::RightToLeft, area, page)
                               : page);
  }
  if (layoutDirection() == Qt::RightToLeft)
    nav->setGeometry(QStyle::visualRect(Qt::RightToLeft, area, nav->geometry()));
}

void ShellLayout::placeBar() {
  const QRect area = rect();
  const QMarginsF shadow = GlassSurface::shadowRoomFor(m_bar->glassStyle());
  // The panel keeps 16 from the sides; its shadow may spill past that.
  const double room = area.width() - 2 * ts::bar::side + shadow.left() + shadow.right();
  // The size hint is read after this call, so whatever the fitting changes is taken into account.
  m_bar->fitInto(room);
  const QSize natural = m_bar->sizeHint();
  const int w = std::min(natural.width(), int(room));
  const int h = natural.height();
  const int panelBottom = area.height() - ts::bar::bottom;
  // The shadow's room hangs below the panel, so the panel's own lower edge ends 12 above the foot:
  // at a height of 800 that edge is at 788.
  const int y = panelBottom + int(shadow.bottom()) - h;
  m_bar->setGeometry((area.width() - w) / 2, y, w, h);
  m_bar->raise();
}

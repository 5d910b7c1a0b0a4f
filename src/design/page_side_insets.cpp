#include "design/page_side_insets.h"

#include "design/page_scaffold.h"
#include "design/window_class.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace {

class SideInsetsKeeper : public QObject {
 public:
  SideInsetsKeeper(QWidget *host, QLayout *layout, bool outsideToo)
      : QObject(host), m_host(host), m_layout(layout), m_outsideToo(outsideToo) {
    host->installEventFilter(this);
    apply();
  }

  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::ParentChange:
      case QEvent::Show:
        // The host's own changes, or a holder between it and the page moving it across.
        apply();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void apply() {
    if (!m_layout) return;
    QWidget *host = m_host;
    PageScaffold *page = PageScaffold::around(host->parentWidget());
    if (page != m_page) {
      if (m_page) disconnect(m_page, nullptr, this, nullptr);
      m_page = page;
      if (page) connect(page, &PageScaffold::columnChanged, this, [this] { apply(); });
    }
    watchHolders(page);
    // On a page the content keeps to its column; elsewhere (a sheet) to the window's insets.
    QMargins sides;
    if (page) {
      sides = page->columnInsetsOf(host);
    } else if (m_outsideToo) {
      const QMarginsF pad = pagePadding(host);
      sides = QMargins(int(pad.left()), 0, int(pad.right()), 0);
    }
    QMargins margins = m_layout->contentsMargins();
    if (margins.left() == sides.left() && margins.right() == sides.right()) return;
    margins.setLeft(sides.left());
    margins.setRight(sides.right());
    m_layout->setContentsMargins(margins);
  }

  // Follows the widgets between the host and the page's content, whose moves move the host
  // across too (the content itself only scrolls up and down).
  void watchHolders(PageScaffold *page) {
    QList<QPointer<QWidget>> holders;
    QWidget *stop = page && page->content() ? page->content() : page;
    if (page)
      for (QWidget *w = m_host->parentWidget(); w && w != stop; w = w->parentWidget()) holders << w;
    if (holders == m_holders) return;
    for (const QPointer<QWidget> &w : m_holders)
      if (w) w->removeEventFilter(this);
    m_holders = holders;
    for (const QPointer<QWidget> &w : m_holders) w->installEventFilter(this);
  }

  QWidget *m_host;
  QPointer<QLayout> m_layout;
  QPointer<PageScaffold> m_page;
  QList<QPointer<QWidget>> m_holders;
  bool m_outsideToo;
};

}  // namespace

void keepPageSideInsets(QWidget *host, QLayout *layout) {
  new SideInsetsKeeper(host, layout, true);
}

void keepPageColumnInsets(QWidget *host, QLayout *layout) {
  new SideInsetsKeeper(host, layout, false);
}

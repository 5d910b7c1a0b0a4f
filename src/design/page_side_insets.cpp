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
      : QObject(host), m_layout(layout), m_outsideToo(outsideToo) {
    host->installEventFilter(this);
    apply(host);
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::ParentChange:
      case QEvent::Show:
        apply(static_cast<QWidget *>(watched));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void apply(QWidget *host) {
    if (!m_layout) return;
    PageScaffold *page = PageScaffold::around(host->parentWidget());
    if (page != m_page) {
      if (m_page) disconnect(m_page, nullptr, this, nullptr);
      m_page = page;
      if (page) connect(page, &PageScaffold::columnChanged, this, [this, host] { apply(host); });
    }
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

  QPointer<QLayout> m_layout;
  QPointer<PageScaffold> m_page;
  bool m_outsideToo;
};

}  // namespace

void keepPageSideInsets(QWidget *host, QLayout *layout) {
  new SideInsetsKeeper(host, layout, true);
}

void keepPageColumnInsets(QWidget *host, QLayout *layout) {
  new SideInsetsKeeper(host, layout, false);
}

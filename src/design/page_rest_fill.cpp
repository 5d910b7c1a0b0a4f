/*
 * Keeps a widget's minimum height at the viewport room below its top, or at a given minimum if
 * that is larger. A filter object owned by the widget recomputes it when the widget is shown,
 * moved or reparented and when the page's viewport is resized.
 */
#include "design/page_rest_fill.h"

#include "design/page_scaffold.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

namespace {

class PageRestFill : public QObject {
 public:
  PageRestFill(QWidget *widget, int minimum)
      : QObject(widget), m_widget(widget), m_minimum(minimum) {
    widget->installEventFilter(this);
    widget->setMinimumHeight(minimum);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::ParentChange:
      case QEvent::Move:
        if (watched == m_widget) follow();
        break;
      case QEvent::Resize:
        if (m_page && watched == m_page->scrollArea()->viewport()) follow();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void follow() {
    PageScaffold *page = PageScaffold::around(m_widget);
    if (page != m_page) {
      if (m_page) m_page->scrollArea()->viewport()->removeEventFilter(this);
      m_page = page;
      if (page && page->scrollArea()) page->scrollArea()->viewport()->installEventFilter(this);
    }
    if (!m_page || !m_page->scrollArea() || !m_page->content()) return;
    // mapTo needs the content to be an ancestor of the widget.
    if (!m_page->content()->isAncestorOf(m_widget)) return;
    const int top = m_widget->mapTo(m_page->content(), QPoint(0, 0)).y();
    const int rest = m_page->scrollArea()->viewport()->height() - top - m_page->bottomSpace();
    // An 800 px viewport, a top at 300 and 112 px of bottom space give 388; a widget far down the
    // content gets the minimum.
    const int height = std::max(m_minimum, rest);
    if (m_widget->minimumHeight() != height) m_widget->setMinimumHeight(height);
  }

  QWidget *m_widget;
  QPointer<PageScaffold> m_page;
  int m_minimum;
};

}  // namespace

void keepFillingPageRest(QWidget *widget, int minimum) {
  new PageRestFill(widget, minimum);
}

#include "design/page_side_insets.h"

#include "design/window_class.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace {

class SideInsetsKeeper : public QObject {
 public:
  SideInsetsKeeper(QWidget *host, QLayout *layout) : QObject(host), m_layout(layout) {
    host->installEventFilter(this);
    apply(host);
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::ParentChange)
      apply(static_cast<QWidget *>(watched));
    return false;
  }

 private:
  void apply(const QWidget *host) {
    if (!m_layout) return;
    const QMarginsF pad = pagePadding(host);
    QMargins margins = m_layout->contentsMargins();
    if (margins.left() == int(pad.left()) && margins.right() == int(pad.right())) return;
    margins.setLeft(int(pad.left()));
    margins.setRight(int(pad.right()));
    m_layout->setContentsMargins(margins);
  }

  QPointer<QLayout> m_layout;
};

}  // namespace

void keepPageSideInsets(QWidget *host, QLayout *layout) {
  new SideInsetsKeeper(host, layout);
}

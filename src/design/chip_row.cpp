#include "design/chip_row.h"

#include "design/design_tokens.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

// Fades what the viewport shows out towards the sides that hide part of the row.
class EdgeFade : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;

  void setSides(bool left, bool right) {
    if (left == m_left && right == m_right) return;
    m_left = left;
    m_right = right;
    update();
  }
  bool left() const { return m_left; }
  bool right() const { return m_right; }

 protected:
  void draw(QPainter *painter) override {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset);
    if ((!m_left && !m_right) || source.isNull()) {
      painter->drawPixmap(offset, source);
      return;
    }
    QPixmap faded(source.size());
    faded.setDevicePixelRatio(source.devicePixelRatio());
    faded.fill(Qt::transparent);
    const QSizeF size = source.deviceIndependentSize();
    {
      QPainter p(&faded);
      p.drawPixmap(0, 0, source);
      // Keep what the gradient's alpha says: clear at a hiding side, whole inside.
      p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      QLinearGradient mask(0, 0, size.width(), 0);
      const double share = std::min(0.5, tokens::page::chipFade / std::max(1.0, size.width()));
      mask.setColorAt(0, m_left ? Qt::transparent : Qt::black);
      mask.setColorAt(share, Qt::black);
      mask.setColorAt(1 - share, Qt::black);
      mask.setColorAt(1, m_right ? Qt::transparent : Qt::black);
      p.fillRect(QRectF(QPointF(0, 0), size), mask);
    }
    painter->drawPixmap(offset, faded);
  }

 private:
  bool m_left = false;
  bool m_right = false;
};

ChipRow::ChipRow(QWidget *parent) : QScrollArea(parent), m_fade(new EdgeFade(this)) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The chips float on the page: nothing of the scroll area is painted.
  QPalette clear = palette();
  clear.setColor(QPalette::Window, Qt::transparent);
  clear.setColor(QPalette::Base, Qt::transparent);
  setPalette(clear);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  setGraphicsEffect(m_fade);
  m_fade->setEnabled(false);
  // The range changes when the row's content grows or shrinks.
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateFade(); });
}

bool ChipRow::hidesLeft() const {
  return widget() && widget()->geometry().left() < 0;
}

bool ChipRow::hidesRight() const {
  return widget() && widget()->geometry().right() >= viewport()->width();
}

bool ChipRow::fadesLeft() const {
  return m_fade->isEnabled() && m_fade->left();
}

bool ChipRow::fadesRight() const {
  return m_fade->isEnabled() && m_fade->right();
}

void ChipRow::updateFade() {
  const bool left = hidesLeft();
  const bool right = hidesRight();
  // Off while the whole row shows: nothing is drawn twice then.
  m_fade->setEnabled(left || right);
  m_fade->setSides(left, right);
}

bool ChipRow::event(QEvent *event) {
  const bool handled = QScrollArea::event(event);
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::LayoutDirectionChange:
      updateFade();
      break;
    default:
      break;
  }
  return handled;
}

void ChipRow::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  updateFade();
}

void ChipRow::wheelEvent(QWheelEvent *event) {
  QScrollBar *bar = horizontalScrollBar();
  // A row that shows whole leaves the wheel to the page.
  if (bar->maximum() <= bar->minimum()) {
    event->ignore();
    return;
  }
  const QPoint delta = event->angleDelta();
  const int turn = delta.x() != 0 ? delta.x() : delta.y();
  const int before = bar->value();
  bar->setValue(before - turn * tokens::page::chipWheelStep / 120);
  // At an end the page scrolls on.
  if (bar->value() == before) {
    event->ignore();
    return;
  }
  event->accept();
}

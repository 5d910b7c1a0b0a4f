/*
 * Sizes a label of JSON text inside a scroll area so that it scrolls sideways and never down. The
 * height offered to the layout depends on whether the bar is needed, which depends on the width
 * the layout grants, so m_barShown remembers the last answer for sizeHint().
 */
#include "features/activity/raw_json_view.h"

#include <QLabel>
#include <QScrollBar>

RawJsonView::RawJsonView(QLabel *text, QWidget *parent) : QScrollArea(parent), m_text(text) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // JSON reads left to right in every language, from its first column.
  setLayoutDirection(Qt::LeftToRight);
  m_text->setWordWrap(false);
  setWidget(m_text);
  // The card's glass shows through.
  viewport()->setAutoFillBackground(false);
  // setWidget() turns background filling on for the label, so this must come after it.
  m_text->setAutoFillBackground(false);
  refit();
}

bool RawJsonView::needsBar(int width) const {
  return m_text->sizeHint().width() > width;
}

void RawJsonView::refit() {
  const QSize text = m_text->sizeHint();
  // The label fills a wider view but never shrinks below its text: text 500 wide stays 500 in a
  // view of 320 and becomes 600 in one of 600.
  m_text->resize(std::max(text.width(), viewport()->width()), text.height());
  m_barShown = needsBar(width());
  updateGeometry();
}

QSize RawJsonView::sizeHint() const {
  const QSize text = m_text->sizeHint();
  const int bar = m_barShown ? horizontalScrollBar()->sizeHint().height() : 0;
  return QSize(text.width(), text.height() + bar);
}

// Never widens the card: whatever does not fit scrolls.
QSize RawJsonView::minimumSizeHint() const {
  return QSize(0, sizeHint().height());
}

void RawJsonView::resizeEvent(QResizeEvent *event) {
  QScrollArea::resizeEvent(event);
  const bool bar = needsBar(width());
  const QSize text = m_text->sizeHint();
  m_text->resize(std::max(text.width(), viewport()->width()), text.height());
  // The layout is asked again only when the bar appears or goes, so ordinary resizes do not set
  // off another pass.
  if (bar != m_barShown) {
    m_barShown = bar;
    updateGeometry();
  }
}

/*
 * Lays out a dialog's header, with its title and close button, above a scrolling body. The close
 * button and the drag helper both end in closeRequested, so the frame only asks to be closed and
 * leaves the closing to whoever listens. setHandleShown decides the header's top margin;
 * paintEvent draws the handle inside that margin and preferredHeight reads it back, so the three
 * have to agree. When the body's layout changes, contentResized tells the owner, which can then
 * ask preferredHeight again.
 */
#include "design/dialog_frame.h"

#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/pressable.h"
#include "design/reading_start.h"
#include "design/sheet_drag_dismiss.h"
#include "design/themed_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

namespace to = tokens::overlay;

// The round close button on a faint fill of the text colour.
class CloseButton : public Pressable {
 public:
  explicit CloseButton(QWidget *parent) : Pressable(parent) {
    setFixedSize(tokens::overlay::closeButton, tokens::overlay::closeButton);
    // Half the side, 18 for a side of 36, makes the focus outline follow the disc.
    setFocusRadius(tokens::overlay::closeButton / 2.0);
  }

 protected:
  void paintContent(QPainter &p, const QRectF &area) override {
    QColor fill = glass().text;
    fill.setAlphaF(tokens::overlay::closeFill);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(area);
    // The faint disc does not show on a flat sheet.
    if (glassQualityOf(this) == GlassQuality::solid)
      paintSolidEdge(p, area, area.height() / 2, glass().solidOutline());
    const int icon = tokens::size::fieldIcon;
    const QPixmap pm = kit().icons().pixmap(QStringLiteral("close_rounded"), icon,
                                            glass().textSecondary, devicePixelRatioF());
    // The source is the whole pixmap and the target is in logical pixels, so a denser pixmap still
    // lands in the same 20 by 20 square.
    p.drawPixmap(QRectF(area.center() - QPointF(icon / 2.0, icon / 2.0), QSizeF(icon, icon)), pm,
                 QRectF(pm.rect()));
  }
};

}  // namespace

DialogFrame::DialogFrame(const QString &title, bool showHandle, const QString &closeLabel,
                         QWidget *parent)
    : KitWidget(parent),
      m_title(new ThemedLabel(title, TextRole::headlineSmall, &GlassPalette::text)),
      m_close(new CloseButton(nullptr)),
      m_scroll(new QScrollArea),
      m_bodyHolder(new QWidget),
      m_bodyLayout(new QVBoxLayout(m_bodyHolder)),
      m_drag(new SheetDragDismiss(
          [this] {
            // Evaluated whenever the drag helper calls it, so it reflects the current scroll
            // position; a body too short to scroll counts as being at its top.
            return m_scroll->verticalScrollBar()->value() <=
                   m_scroll->verticalScrollBar()->minimum();
          },
          this)),
      m_header(new QWidget),
      m_handle(showHandle) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto *row = new QHBoxLayout(m_header);
  row->setSpacing(to::dialogTitleGap);
  m_title->setWordWrap(true);
  m_title->setAccessibleName(title);
  // A name in Latin letters on an Arabic page still starts at the right.
  keepAlignedToReadingStart(m_title);
  row->addWidget(m_title, 1);
  row->addWidget(m_close, 0, Qt::AlignTop);
  m_close->setSemanticLabel(closeLabel);
  m_close->setToolTip(closeLabel);
  column->addWidget(m_header);

  m_bodyLayout->setContentsMargins(to::dialogBodySide, to::dialogBodyTop, to::dialogBodySide,
                                   to::dialogBodyBottom);
  m_bodyLayout->setSpacing(0);
  m_scroll->setWidget(m_bodyHolder);
  // The holder follows the viewport's width, so the body wraps to fit; with the horizontal bar
  // off, anything wider would be cut.
  m_scroll->setWidgetResizable(true);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scroll->viewport()->setAutoFillBackground(false);
  // Has to come after setWidget, which turns this fill on; otherwise the holder would paint over
  // the sheet's own surface.
  m_bodyHolder->setAutoFillBackground(false);
  column->addWidget(m_scroll, 1);
  // A body that changes its height (a rule line, an error) resizes the sheet.
  m_bodyHolder->installEventFilter(this);

  m_drag->watch(m_scroll->viewport());
  m_drag->watch(m_header);
  connect(m_drag, &SheetDragDismiss::dismissRequested, this, &DialogFrame::closeRequested);
  connect(m_close, &Pressable::tapped, this, &DialogFrame::closeRequested);
  // m_handle is already set; this call is for the header margins, which are set nowhere else.
  setHandleShown(showHandle);
}

// The layout makes the holder the body's parent, so the frame owns it from here on. A null body
// just removes the current one. The old body is deleted later, from the event loop, so it may be
// replaced from within one of its own signals.
void DialogFrame::setBody(QWidget *body) {
  if (m_body) m_body->deleteLater();
  m_body = body;
  if (body) {
    m_bodyLayout->addWidget(body);
    // Shown now, not on the next pass, so focus can move into it at once.
    body->show();
  }
  updateGeometry();
}

// Only watches: the event still goes on to the base class.
bool DialogFrame::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::LayoutRequest && watched == m_bodyHolder) emit contentResized();
  return KitWidget::eventFilter(watched, event);
}

void DialogFrame::setBodyScrolls(bool scrolls) {
  m_scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void DialogFrame::setHandleShown(bool shown) {
  m_handle = shown;
  // Without the handle the top margin is 12; with it, 12 + 5 + 8 = 25.
  const int top = to::dialogHeaderTop + (shown ? tokens::overlay::handleHeight + to::handleGap : 0);
  m_header->layout()->setContentsMargins(to::dialogHeaderStart, top, to::dialogHeaderEnd,
                                         to::dialogHeaderBottom);
  update();
}

QString DialogFrame::title() const {
  return m_title->text();
}

// Adds up the height the frame wants at `width` without laying anything out. At 480 the title gets
// 480 - 24 - 12 - 12 - 36 = 396 and the body 480 - 48 = 432. A title no taller than the button
// gives a header of 12 + 8 + 36 = 56 without the handle.
int DialogFrame::preferredHeight(int width) const {
  const QMargins m = m_header->layout()->contentsMargins();
  const int titleWidth =
      std::max(1, width - m.left() - m.right() - to::dialogTitleGap - m_close->width());
  const int header =
      m.top() + m.bottom() + std::max(m_title->heightForWidth(titleWidth), m_close->height());
  const int bodyWidth = width - 2 * to::dialogBodySide;
  const auto heightOf = [bodyWidth](const QWidget *w) {
    // A widget with no usable height for this width falls back to its size hint, and its minimum
    // hint is the floor in both cases.
    const int forWidth = w->hasHeightForWidth() ? w->heightForWidth(bodyWidth) : -1;
    return std::max(forWidth > 0 ? forWidth : w->sizeHint().height(),
                    w->minimumSizeHint().height());
  };
  const QMargins bodyMargins = m_bodyLayout->contentsMargins();
  int height = header + bodyMargins.top() + bodyMargins.bottom() + (m_body ? heightOf(m_body) : 0);
  return height;
}

void DialogFrame::paintEvent(QPaintEvent *) {
  if (!m_handle) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor handle = glass().textMuted;
  // Multiplied, not replaced, so the colour's own transparency still counts.
  handle.setAlphaF(handle.alphaF() * tokens::overlay::handleOpacity);
  p.setPen(Qt::NoPen);
  p.setBrush(handle);
  // Centred across the frame and starting where the header's plain top margin ends, which leaves
  // handleGap free between the bar and the title row.
  const QRectF bar((width() - tokens::overlay::handleWidth) / 2.0, to::dialogHeaderTop,
                   tokens::overlay::handleWidth, tokens::overlay::handleHeight);
  p.drawRoundedRect(bar, to::handleRadius, to::handleRadius);
}

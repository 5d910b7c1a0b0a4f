/*
 * Shows a dialog as a child that covers the overlay layer, with a glass panel inside it. Two
 * animated values, presence and keyboard inset, drive relayout(), which centres the panel in a
 * wide window and sets it along the bottom edge in a narrow one. Each way of closing ends in
 * finish(): it leaves the layer and gives the focus back at once, answers on a later turn of the
 * event loop, then plays the exit and deletes the surface.
 */
#include "design/modal_surface.h"

#include "design/dialog_frame.h"
#include "design/focus_return.h"
#include "design/glass_surface.h"
#include "design/overlay_layer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <algorithm>

namespace {

GlassStyle sheetStyle() {
  GlassStyle s;
  s.radius = tokens::overlay::sheetRadius;
  s.blur = tokens::blur::panel;
  s.frosted = true;
  s.strong = true;
  s.tintOpacity = tokens::opacity::tint;
  s.shadow = true;
  return s;
}

}  // namespace

ModalSurface::ModalSurface(OverlayLayer &layer, const QString &title)
    : KitWidget(&layer),
      m_layer(&layer),
      m_panel(new GlassSurface(sheetStyle(), this)),
      m_frame(nullptr),
      m_presence(this),
      m_keyboard(this) {
  setObjectName(QStringLiteral("modalSurface"));
  setFocusPolicy(Qt::StrongFocus);
  // Takes note of the focused widget before moveFocusIn() moves the focus into the surface.
  m_focusReturn = new FocusReturn(QApplication::focusWidget(), this);
  m_wide = isWideWindow(layer.width());
  m_frame = new DialogFrame(title, !m_wide, layer.closeLabel());
  m_panel->setChild(m_frame);
  // Frost the page itself, not the layer the panel is part of.
  for (QObject *child : layer.parentWidget()->children()) {
    auto *w = qobject_cast<QWidget *>(child);
    if (w && w != &layer && !w->isWindow()) {
      m_panel->setBackdropLayer(w);
      break;
    }
  }
  connect(m_frame, &DialogFrame::closeRequested, this, &ModalSurface::dismiss);
  // The panel follows its content's height, up to what the window gives.
  connect(m_frame, &DialogFrame::contentResized, this, &ModalSurface::relayout);
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &ModalSurface::dismiss);
  connect(&m_presence, &KitAnimation::valueChanged, this, &ModalSurface::relayout);
  connect(&m_keyboard, &KitAnimation::valueChanged, this, &ModalSurface::relayout);

  // Read before attach(): a surface that finds others already open paints just its barrier, not
  // the blurred page again.
  m_drawsPage = layer.surfaces().isEmpty();
  layer.attach(this);
  setGeometry(layer.rect());
  show();
  raise();
  relayout();
  m_presence.animateTo(1, tokens::overlay::enter, QEasingCurve::OutCubic);
}

ModalSurface::~ModalSurface() {
  // Whoever awaits the surface hears "dismissed" even when the window goes first.
  if (!m_answered) {
    m_answered = true;
    emit finished(std::nullopt);
  }
  if (m_layer) m_layer->detach(this);
}

void ModalSurface::setContent(QWidget *content) {
  m_content = content;
  m_frame->setBody(content);
  // The panel takes its new height first, then the focus goes to a field of the new body.
  relayout();
  moveFocusIn();
}

void ModalSurface::setKeyboardInset(double inset) {
  m_keyboard.animateTo(inset, tokens::overlay::keyboard, cubicCurve(0, 0, 0.58, 1),
                       KitAnimation::Motion::essential);
}

void ModalSurface::close(const QVariant &value) {
  finish(value);
}

void ModalSurface::dismiss() {
  finish(std::nullopt);
}

void ModalSurface::finish(std::optional<QVariant> value) {
  // m_finished marks that closing has begun, m_answered that the signal is going out; a turn of
  // the event loop lies between them. A second close or dismiss ends here, so the first value
  // stands.
  if (m_finished) return;
  m_finished = true;
  // Clicks pass through the surface while it fades out.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  if (m_layer) m_layer->detach(this);
  m_focusReturn->give();
  // Answered from the event loop, so the awaiting flow never resumes inside a tap handler
  // of the widgets it is about to drop.
  QMetaObject::invokeMethod(
      this,
      [this, value = std::move(value)] {
        // Set before the signal, as a receiver may delete the surface and the destructor would
        // then answer a second time.
        m_answered = true;
        // The awaiting flow goes on inside the signal and may close the window with this.
        const QPointer<ModalSurface> alive(this);
        emit finished(value);
        if (!alive) return;
        m_presence.animateTo(0, tokens::overlay::exit, QEasingCurve::InCubic);
        // An animation that isn't running sends no more values, so the connection below would
        // never delete the surface.
        if (!m_presence.isRunning()) {
          deleteLater();
          return;
        }
        connect(&m_presence, &KitAnimation::valueChanged, this, [this](double v) {
          if (v <= 0) deleteLater();
        });
      },
      Qt::QueuedConnection);
}

void ModalSurface::relayout() {
  const QSize area = size();
  const QMarginsF room = GlassSurface::shadowRoomFor(m_panel->glassStyle());
  const double keyboard = m_keyboard.value();
  const double progress = m_presence.value();
  QRectF panel;
  if (m_wide) {
    const double width = std::min<double>(tokens::overlay::dialogMaxWidth, area.width() - 48.0);
    const double maxHeight =
        std::min(area.height() * tokens::overlay::dialogMaxHeight, area.height() - keyboard - 24);
    const double height = fitHeight(int(width), maxHeight);
    // Centred in the space above the keyboard: an area 800 high with a keyboard of 300 and a panel
    // of 200 puts the top at (800 - 300 - 200) / 2 = 150.
    panel =
        QRectF((area.width() - width) / 2, (area.height() - keyboard - height) / 2, width, height);
    // Rises into place over 24 pixels; at half progress it still sits 12 low.
    panel.translate(0, (1 - progress) * 24);
  } else {
    const int inset = tokens::overlay::sheetInset;
    const double width = area.width() - 2.0 * inset;
    const double maxHeight = area.height() * tokens::overlay::sheetMaxHeight - inset - keyboard;
    const double height = fitHeight(int(width), maxHeight);
    const double bottom = area.height() - inset - keyboard;
    panel = QRectF(inset, bottom - height, width, height);
    // At progress 0 the sheet is moved down by its height and inset, so without a keyboard its top
    // starts at the window's bottom edge.
    panel.translate(0, (1 - progress) * (height + inset));
  }
  // The visible panel, kept for the barrier test in mousePressEvent(); the widget itself is larger
  // by the room for its shadow.
  m_panelRest = panel.toRect();
  m_panel->setGeometry(panel.marginsAdded(room).toRect());
  update();
}

double ModalSurface::fitHeight(int width, double maxHeight) {
  const int preferred = m_frame->preferredHeight(width);
  m_heightLimit = maxHeight;
  // Content that wants 500 under a limit of 400 gets 400 and scrolls; at 400 or less it takes its
  // own height and doesn't.
  m_frame->setBodyScrolls(preferred > maxHeight);
  return std::min<double>(preferred, maxHeight);
}

bool ModalSurface::isAtHeightLimit() const {
  // One pixel of slack covers the rounding of the panel's geometry to whole pixels.
  return m_panel->panelRect().height() >= m_heightLimit - 1;
}

void ModalSurface::moveFocusIn() {
  const auto list = focusables();
  QWidget *target = list.isEmpty() ? static_cast<QWidget *>(this) : list.constFirst();
  // The body's first field rather than the close button, when there is one; a body that
  // names its own start through its focus proxy gets that.
  if (m_content)
    for (QWidget *w : list)
      if (m_content->isAncestorOf(w)) {
        target = w;
        break;
      }
  if (m_content && list.contains(m_content->focusProxy())) target = m_content->focusProxy();
  target->setFocus(Qt::PopupFocusReason);
}

// Listed in the order of the object tree, while focusNextPrevChild() follows the tab chain.
QList<QWidget *> ModalSurface::focusables() const {
  QList<QWidget *> out;
  for (QWidget *w : findChildren<QWidget *>())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) out << w;
  return out;
}

bool ModalSurface::focusNextPrevChild(bool next) {
  // Tab cycles inside the surface; the page behind is out of reach while it is open.
  QList<QWidget *> list;
  QWidget *w = this;
  do {
    // The focus chain is a ring, so the walk comes back to the surface, which is not itself
    // listed.
    w = w->nextInFocusChain();
    if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) &&
        w->isEnabled())
      list << w;
  } while (w != this);
  // True tells Qt that the move was handled, so the focus stays put.
  if (list.isEmpty()) return true;
  const qsizetype at = list.indexOf(QApplication::focusWidget());
  const qsizetype n = list.size();
  // Adding n - 1 steps back without going negative: from 0 of 3, (0 + 2) % 3 = 2. Focus outside
  // the list goes to the first entry in either direction.
  const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : n - 1)) % n;
  list[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void ModalSurface::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const double progress = std::clamp(m_presence.value(), 0.0, 1.0);
  p.setOpacity(progress);
  if (m_layer && m_drawsPage) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), m_layer->blurredPage());
  }
  p.fillRect(rect(), QColor(0, 0, 0, int(255 * tokens::overlay::barrier)));
}

void ModalSurface::resizeEvent(QResizeEvent *) {
  // Once closing has begun the shape is frozen, so a resize doesn't turn a dialog into a sheet
  // during its exit.
  if (m_layer && !m_finished) m_wide = isWideWindow(m_layer->width());
  m_frame->setHandleShown(!m_wide);
  relayout();
}

void ModalSurface::mousePressEvent(QMouseEvent *event) {
  // A tap on the barrier (outside the panel) declines.
  if (!m_panelRest.contains(event->position().toPoint())) dismiss();
  // Accepted inside the panel too, so the press doesn't go on to the layer.
  event->accept();
}

/*
 * Shows messages one at a time over an overlay layer. ToastQueue::show() queues a message and
 * showNext() builds its Toast, whose phase goes from entering to shown to leaving. The motion's
 * value (0 below the edge, 1 at rest) drives the position and ends the first and last phase, while
 * the display timer or a newer message ends the middle one. Once a toast has left, the next in the
 * queue starts. The toast itself is a glass panel that recolours its icon and text when the kit
 * changes.
 */
#include "design/toast.h"

#include "design/kit_accessible.h"
#include "design/overlay_layer.h"
#include "design/snack_offset_scope.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

GlassStyle toastStyle() {
  GlassStyle s;
  s.radius = tokens::overlay::toastRadius;
  // restingGeometry() sizes the toast with these same paddings, so the two must agree.
  s.padding = QMarginsF(tokens::overlay::toastPaddingX, tokens::overlay::toastPaddingY,
                        tokens::overlay::toastPaddingX, tokens::overlay::toastPaddingY);
  s.blur = tokens::blur::panel;
  s.frosted = true;
  s.strong = true;
  s.tintOpacity = tokens::opacity::tint;
  s.shadow = true;
  return s;
}

}  // namespace

Toast::Toast(const QString &message, bool error, double offset, QWidget *parent)
    : GlassSurface(toastStyle(), parent),
      m_icon(new QLabel),
      m_text(new QLabel(message)),
      m_error(error),
      m_offset(offset) {
  setObjectName(QStringLiteral("toast"));
  auto *content = new QWidget;
  auto *row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(tokens::overlay::toastIconGap);
  row->addWidget(m_icon, 0, Qt::AlignVCenter);
  // Messages carry server texts (names, errors); they never render as markup.
  m_text->setTextFormat(Qt::PlainText);
  m_text->setWordWrap(true);
  row->addWidget(m_text, 1, Qt::AlignVCenter);
  setChild(content);
  setAccessibleName(message);
  applyTheme();
}

KitAccessibleTraits Toast::accessibleTraits() const {
  return accessibleRoleOnly(QAccessible::AlertMessage);
}

QString Toast::message() const {
  return m_text->text();
}

void Toast::kitChanged() {
  applyTheme();
  GlassSurface::kitChanged();
}

void Toast::applyTheme() {
  const QColor colour = glass().readable(
      QColor::fromRgba(m_error ? tokens::colour::danger : tokens::overlay::success));
  const int size = tokens::size::iconButtonIcon;
  // The colour is baked into the pixmap, so it is made again at each theme change.
  m_icon->setPixmap(kit().icons().pixmap(m_error ? QStringLiteral("error_outline_rounded")
                                                 : QStringLiteral("check_circle_outline_rounded"),
                                         size, colour, devicePixelRatioF()));
  m_icon->setFixedSize(size, size);
  const TextStyle &style = theme().style(TextRole::bodyMedium);
  m_text->setFont(style.font);
  QPalette pal = m_text->palette();
  pal.setColor(QPalette::WindowText, glass().text);
  m_text->setPalette(pal);
}

ToastQueue::ToastQueue(OverlayLayer *layer) : QObject(layer), m_layer(layer), m_motion(layer) {
  m_display.setSingleShot(true);
  connect(&m_display, &QTimer::timeout, this, &ToastQueue::leave);
  connect(&m_motion, &KitAnimation::valueChanged, this, &ToastQueue::progressed);
}

ToastQueue::~ToastQueue() {
  // Cut off first, so that no value change can reach progressed() while the queue is being
  // destroyed.
  m_motion.disconnect(this);
  delete m_current.data();
}

void ToastQueue::show(const QString &message, bool error, double offset) {
  // Only a call to show() hurries a toast out. With A on screen and B and C asked for during its
  // exit, B then stays its full display time before C.
  if (m_current && m_phase != Phase::leaving) leave();
  m_queue.push_back({message, error, offset});
  // When leave() finishes at once, its own showNext() runs before this message is queued, so the
  // message may have to be started here.
  if (!m_current) showNext();
}

void ToastQueue::showNext() {
  if (m_queue.empty()) {
    // The last toast is gone: the layer is told now that m_current is null.
    m_layer->updateInput();
    return;
  }
  const Pending next = m_queue.front();
  m_queue.pop_front();
  m_current = new Toast(next.message, next.error, next.offset, m_layer);
  m_phase = Phase::entering;
  m_layer->updateInput();
  m_current->show();
  // Toasts are the main word of success and failure: a reader says them at once.
  announceAlert(m_current);
  // The toast is placed below the edge before it starts to move; a value of 0 ends nothing while
  // entering, which waits for 1.
  m_motion.jumpTo(0);
  relayout();
  const int enter = m_layer->toastTimings().enterMs;
  m_motion.animateTo(1, enter, QEasingCurve::OutCubic);
  // A motion that is already over will report no more, so its end is passed on by hand. Had it
  // been reported before, the phase would have moved on and this would only lay out again.
  if (!m_motion.isRunning()) progressed(1);
}

void ToastQueue::leave() {
  if (!m_current || m_phase == Phase::leaving) return;
  // Left running, the timer could go off during the next toast's entrance and send that one away
  // early.
  m_display.stop();
  m_phase = Phase::leaving;
  m_motion.animateTo(0, m_layer->toastTimings().exitMs, QEasingCurve::InCubic);
  if (!m_motion.isRunning()) progressed(0);
}

void ToastQueue::progressed(double value) {
  relayout();
  if (!m_current) return;
  if (m_phase == Phase::entering && value >= 1) {
    m_phase = Phase::shown;
    m_display.start(m_layer->toastTimings().displayMs);
    emit shown(m_current->message());
  } else if (m_phase == Phase::leaving && value <= 0) {
    // Copied now, since m_current is cleared before hidden() goes out.
    const QString message = m_current->message();
    m_current->hide();
    m_current->deleteLater();
    m_current = nullptr;
    emit hidden(message);
    showNext();
  }
}

// Needs a current toast; relayout() checks for one before calling.
QRect ToastQueue::restingGeometry() const {
  const QRect area = m_layer->rect();
  const double offset = m_current->offset();
  int left, right, bottom;
  if (offset > 0) {
    left = right = tokens::overlay::toastOffsetSide;
    bottom = int(offset) + tokens::overlay::toastOffsetGap;
  } else {
    left = right = tokens::overlay::toastSide;
    bottom = tokens::overlay::toastBottom;
  }
  int width = area.width() - left - right;
  int x = left;
  // Only a toast without an offset is capped and centred: with a cap of 400 in a layer 1000 wide,
  // x becomes 300. A lifted one spans the layer between its side gaps.
  if (offset <= 0 && width > tokens::overlay::toastMaxWidth) {
    x = (area.width() - tokens::overlay::toastMaxWidth) / 2;
    width = tokens::overlay::toastMaxWidth;
  }
  const QMarginsF room = GlassSurface::shadowRoomFor(m_current->glassStyle());
  const int panelWidth = width;
  // The message wraps, so its height is asked for at the width the paddings leave it.
  const int contentWidth = panelWidth - 2 * tokens::overlay::toastPaddingX;
  QWidget *child = m_current->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
  const int contentHeight = child && child->hasHeightForWidth()
                                ? child->heightForWidth(contentWidth)
                            : child ? child->sizeHint().height()
                                    : tokens::overlay::toastLine;
  const int height = contentHeight + 2 * tokens::overlay::toastPaddingY;
  const QRect panel(x, area.height() - bottom - height, panelWidth, height);
  // The shadow's room is added outside, so it is the visible panel that keeps the side and bottom
  // gaps.
  return panel.marginsAdded(room.toMargins());
}

void ToastQueue::relayout() {
  if (!m_current) return;
  QRect rest = restingGeometry();
  // Slides up from below the window's edge.
  const int travel = m_layer->height() - rest.top();
  // With a layer 600 high and a resting top of 520, travel is 80: value 0 puts the top at 600,
  // just out of sight, and 0.5 puts it at 560.
  rest.translate(0, int((1 - std::clamp(m_motion.value(), 0.0, 1.0)) * travel));
  m_current->setGeometry(rest);
  m_current->raise();
}

void showToast(QWidget *context, const QString &message, bool error) {
  // The offset is read when the toast is asked for and waits in the queue with its message.
  OverlayLayer::of(context).toasts().show(message, error, snackOffsetOf(context));
}

/*
 * Keeps one widget stretched over a window to host its sheets, dialogs and toasts. Surfaces enter
 * the list through attach() and leave through detach(), and both end in updateInput(), which
 * decides whether the layer shows, takes clicks and moves to the top. An event filter on the
 * window keeps size and stacking in step with it. The surfaces share one blurred picture of the
 * page, dropped when the window resizes or a first surface attaches.
 */
#include "design/overlay_layer.h"

#include "core/i18n/translations.h"
#include "design/blur.h"
#include "design/file_dialogs.h"
#include "design/modal_surface.h"
#include "design/toast.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

// A new layer becomes a child of the window, which then owns and deletes it.
OverlayLayer &OverlayLayer::of(QWidget *widget) {
  if (OverlayLayer *layer = find(widget)) return *layer;
  return *new OverlayLayer(widget->window());
}

// Looking at direct children is enough, since the constructor parents the layer to the window
// itself. A null widget gives null.
OverlayLayer *OverlayLayer::find(const QWidget *widget) {
  if (!widget) return nullptr;
  const QWidget *window = widget->window();
  if (auto *self = qobject_cast<OverlayLayer *>(const_cast<QWidget *>(widget))) return self;
  return window->findChild<OverlayLayer *>(QString(), Qt::FindDirectChildrenOnly);
}

// With nothing open yet, updateInput() leaves the new layer hidden.
OverlayLayer::OverlayLayer(QWidget *window)
    : KitWidget(window), m_toasts(std::make_unique<ToastQueue>(this)) {
  setObjectName(QStringLiteral("overlayLayer"));
  setGeometry(window->rect());
  window->installEventFilter(this);
  updateInput();
}

OverlayLayer::~OverlayLayer() {
  // Open flows end with "dismissed" while the layer is still whole; the window around it is
  // already being taken apart, so the layer no longer restacks itself among its siblings.
  m_destroying = true;
  // A copy, because detach() changes m_surfaces and could do so while the loop runs.
  const auto open = m_surfaces;
  for (const auto &surface : open)
    if (surface) surface->dismiss();
  // Surfaces go now, while the layer they detach from is whole: as child widgets they would
  // go only after its members. Those still fading out after their answer are gone from the
  // list but not yet deleted, so every surface child goes.
  const auto closing = findChildren<ModalSurface *>(QString(), Qt::FindDirectChildrenOnly);
  for (ModalSurface *surface : closing) delete surface;
  // From here m_toasts is null, which resizeEvent() and updateInput() check for.
  m_toasts.reset();
}

void OverlayLayer::setTranslations(Translations *translations) {
  m_translations = translations;
}

// The layer's own translations win over the context's, and English is the last resort.
QString OverlayLayer::closeLabel() const {
  const Translations *t = m_translations ? m_translations.data() : kit().translations();
  return t ? t->text(TextKey(u"common.close")) : QStringLiteral("Close");
}

// Leaves out surfaces that are finished but still listed, so this can be shorter than m_surfaces.
QList<ModalSurface *> OverlayLayer::surfaces() const {
  QList<ModalSurface *> out;
  for (const auto &s : m_surfaces)
    if (s && !s->isFinished()) out << s.data();
  return out;
}

ModalSurface *OverlayLayer::topSurface() const {
  const auto open = surfaces();
  return open.isEmpty() ? nullptr : open.constLast();
}

void OverlayLayer::setToastTimings(const ToastTimings &timings) {
  m_toastTimings = timings;
}

std::optional<bool> OverlayLayer::takeConfirmAnswer() {
  if (m_confirmAnswers.empty()) return std::nullopt;
  const bool answer = m_confirmAnswers.front();
  m_confirmAnswers.pop_front();
  return answer;
}

// The outer optional tells whether an answer was queued, the inner one is the answer. Answers
// leave in the order they were queued.
std::optional<std::optional<int>> OverlayLayer::takePickAnswer() {
  if (m_pickAnswers.empty()) return std::nullopt;
  const auto answer = m_pickAnswers.front();
  m_pickAnswers.pop_front();
  return answer;
}

// Made on first use, so dialogs set beforehand keep the system ones from being created.
FileDialogs &OverlayLayer::fileDialogs() {
  if (!m_fileDialogs) m_fileDialogs = std::make_unique<SystemFileDialogs>();
  return *m_fileDialogs;
}

// This deletes the earlier dialogs, so references from fileDialogs() must not be kept across it.
// Passing null makes the next fileDialogs() call create the system ones.
void OverlayLayer::setFileDialogs(std::unique_ptr<FileDialogs> dialogs) {
  m_fileDialogs = std::move(dialogs);
}

const QImage &OverlayLayer::blurredPage() {
  QWidget *window = parentWidget();
  const QSize small = (QSizeF(window->size()) * tokens::blur::backdropScale).toSize();
  // The size is the cache key: at a scale of 0.25 an 800 by 600 window matches a 200 by 150 image.
  // Changes to the page alone do not renew it.
  if (m_blurredPage.size() == small && !small.isEmpty()) return m_blurredPage;
  // At least one pixel, since a painter cannot open on an empty image.
  QImage image(small.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(window->palette().window().color());
  {
    // The inner block ends the painter before the blur works on the same image.
    QPainter p(&image);
    p.scale(tokens::blur::backdropScale, tokens::blur::backdropScale);
    for (QObject *child : window->children()) {
      auto *w = qobject_cast<QWidget *>(child);
      // The layer must skip itself, or open sheets would appear in their own backdrop. Separate
      // windows and hidden children are not part of the page.
      if (!w || w == this || w->isWindow() || !w->isVisible()) continue;
      w->render(&p, w->pos(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    }
  }
  // The radius shrinks with the image, so the blur looks the same once scaled up.
  blurImage(image, tokens::overlay::barrierBlur * tokens::blur::backdropScale);
  m_blurredPage = image;
  return m_blurredPage;
}

bool OverlayLayer::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize) {
      setGeometry(parentWidget()->rect());
      m_blurredPage = {};
    } else if (event->type() == QEvent::ChildAdded) {
      // A new child is stacked above its siblings, so the layer has to climb back over it.
      raise();
    }
  }
  return KitWidget::eventFilter(watched, event);
}

void OverlayLayer::resizeEvent(QResizeEvent *) {
  for (const auto &surface : m_surfaces)
    if (surface) surface->setGeometry(rect());
  if (m_toasts) m_toasts->relayout();
}

void OverlayLayer::attach(ModalSurface *surface) {
  // Deleted surfaces go first, so that a count of one below really means this is the only surface.
  // It then gets a fresh picture of the page, while a surface opened over another reuses the
  // existing one.
  m_surfaces.removeAll(nullptr);
  m_surfaces << surface;
  if (m_surfaces.size() == 1) m_blurredPage = {};
  updateInput();
}

void OverlayLayer::detach(ModalSurface *surface) {
  m_surfaces.removeAll(surface);
  m_surfaces.removeAll(nullptr);
  updateInput();
}

void OverlayLayer::updateInput() {
  if (m_destroying) return;
  const bool modal = !surfaces().isEmpty();
  // Toasts take no input, so the page keeps its clicks while only toasts show.
  setAttribute(Qt::WA_TransparentForMouseEvents, !modal);
  // A finished surface still in the list keeps the layer visible while it fades, though clicks
  // already pass through to the page.
  const bool anything = modal || !m_surfaces.isEmpty() || (m_toasts && m_toasts->isShowing());
  setVisible(anything);
  if (anything) raise();
}

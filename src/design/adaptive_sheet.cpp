#include "design/adaptive_sheet.h"

#include "design/modal_surface.h"
#include "design/overlay_layer.h"

#include <QPointer>

#include <coroutine>

namespace {
// Waits for a surface's answer and resumes inside its signal. QCoro's signal awaiter resumes
// through a call queued to the surface itself, which is dropped when the surface is destroyed
// first (its window closed), and the awaiting flow would stay suspended for good.
class SurfaceAnswer {
 public:
  explicit SurfaceAnswer(ModalSurface *surface) : m_surface(surface) {}
  bool await_ready() const { return !m_surface; }
  void await_suspend(std::coroutine_handle<> awaiting) {
    const auto answered = [this, awaiting](std::optional<QVariant> value) {
      QObject::disconnect(m_connection);
      m_value = std::move(value);
      awaiting.resume();
    };
    m_connection = QObject::connect(m_surface, &ModalSurface::finished, m_surface, answered,
                                    Qt::DirectConnection);
  }
  std::optional<QVariant> await_resume() { return std::move(m_value); }

 private:
  QPointer<ModalSurface> m_surface;
  QMetaObject::Connection m_connection;
  std::optional<QVariant> m_value;
};
}  // namespace

ModalSurface *openAdaptiveSheet(QWidget *context, const QString &title,
                                const SheetBuilder &builder) {
  auto *surface = new ModalSurface(OverlayLayer::of(context), title);
  if (builder) surface->setContent(builder(*surface));
  return surface;
}

QCoro::Task<std::optional<QVariant>> showAdaptiveSheet(QWidget *context, QString title,
                                                       SheetBuilder builder) {
  if (!context) co_return std::nullopt;
  QPointer<ModalSurface> surface = openAdaptiveSheet(context, title, builder);
  if (surface->isFinished()) co_return std::nullopt;
  SurfaceAnswer answer(surface.data());
  co_return co_await answer;
}

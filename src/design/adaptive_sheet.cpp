#include "design/adaptive_sheet.h"

#include "design/modal_surface.h"
#include "design/overlay_layer.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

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
  co_return co_await qCoro(surface.data(), &ModalSurface::finished);
}

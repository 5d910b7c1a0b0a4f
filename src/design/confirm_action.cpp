/*
 * Asks one yes-or-no question in a sheet and turns the way the sheet ends into a bool.
 * confirmAction passes showAdaptiveSheet a builder that fills the sheet through confirmContent;
 * the button made there closes the surface with true, and that value comes back as the result the
 * coroutine waits for. A sheet that ends without a result counts as a refusal.
 */
#include "design/confirm_action.h"

#include "design/adaptive_sheet.h"
#include "design/app_theme.h"
#include "design/glass_button.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QWidget *confirmContent(ModalSurface &surface, const QString &actionLabel,
                        const std::optional<QString> &message) {
  auto *content = new QWidget;
  content->setObjectName(QStringLiteral("confirmContent"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const KitContext &kit = KitContext::of(&surface);
  if (message) {
    auto *text = new QLabel(*message);
    text->setWordWrap(true);
    text->setFont(kit.theme().style(TextRole::bodyMedium).font);
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, kit.palette().text);
    text->setPalette(pal);
    column->addWidget(text);
    column->addSpacing(24);
  }
  auto *button = new GlassButton(actionLabel, GlassButtonVariant::danger);
  button->setObjectName(QStringLiteral("confirmButton"));
  button->setExpand(true);
  // The connection lives as long as the button, not the surface, so the surface is held by a
  // guarded pointer that turns null once it is destroyed.
  QPointer<ModalSurface> target(&surface);
  QObject::connect(button, &Pressable::tapped, button, [target] {
    if (target) target->close(true);
  });
  column->addWidget(button);
  return content;
}

}  // namespace

// The strings are taken by value because the coroutine suspends: references could dangle by the
// time it resumes.
QCoro::Task<bool> confirmAction(QWidget *context, QString actionLabel, QString title,
                                std::optional<QString> message) {
  if (!context) co_return false;
  // An answer the layer already holds settles the question with no sheet; a held false counts too.
  if (auto answer = OverlayLayer::of(context).takeConfirmAnswer()) co_return *answer;
  // A named builder: temporaries inside a co_await expression are not safe with this compiler.
  SheetBuilder builder = [actionLabel, message](ModalSurface &surface) {
    return confirmContent(surface, actionLabel, message);
  };
  const std::optional<QVariant> result = co_await showAdaptiveSheet(context, title, builder);
  co_return result && result->toBool();
}

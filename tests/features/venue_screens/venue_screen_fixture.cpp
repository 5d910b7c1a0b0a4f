/*
 * Gives venue page tests a signed-in owner and a window to host the page under test. SetUp signs
 * in before it builds the window and its KitContext, and TearDown destroys the window before the
 * base fixture shuts down. The helpers in between act on that window, sending mouse and key events
 * to widgets and reading sheets and toasts back from its overlay layer.
 */
#include "venue_screen_fixture.h"

#include "core/i18n/translations.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "run_task.h"
#include "typing.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace venue_testing {

void VenueScreenFixture::SetUp() {
  TableServiceFixture::SetUp();
  if (HasFatalFailure()) return;
  signIn("owner@demo.example", "owner-demo-pass");
  window = std::make_unique<QWidget>();
  context = new KitContext(window.get());
  OverlayLayer::of(window.get()).setToastTimings({1, 300, 1});
}

void VenueScreenFixture::TearDown() {
  window.reset();
  TableServiceFixture::TearDown();
}

void VenueScreenFixture::show(QWidget *page, int width, int height) {
  window->resize(width, height);
  // Call this once per test: a widget that already has a layout does not take a second one.
  auto *layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  page->setParent(window.get());
  layout->addWidget(page);
  window->show();
}

QWidget *VenueScreenFixture::sheetContent() const {
  OverlayLayer *layer = OverlayLayer::find(window.get());
  ModalSurface *top = layer ? layer->topSurface() : nullptr;
  // A finished surface counts as no sheet, even while it is still the layer's top one.
  return top && !top->isFinished() ? top->content() : nullptr;
}

void VenueScreenFixture::tap(QWidget *widget) {
  ASSERT_TRUE(widget);
  // Events can run during the wait and delete the widget, so the QPointer turns null instead of
  // dangling. The wait ends on either outcome, and the assertion after it tells them apart.
  QPointer<QWidget> target(widget);
  // A widget built moments ago has no size until its layout runs.
  testing_support::waitUntil([&] { return !target || !target->rect().isEmpty(); });
  ASSERT_TRUE(target) << "gone before it was laid out";
  QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

void VenueScreenFixture::type(GlassTextField *field, const QString &text) {
  ASSERT_TRUE(field);
  field->input()->selectAll();
  QTest::keyClick(field->input(), Qt::Key_Backspace);
  testing_support::typeKeys(field->input(), text);
}

QString VenueScreenFixture::toastShown() const {
  OverlayLayer *layer = OverlayLayer::find(window.get());
  Toast *toast = layer ? layer->toasts().current() : nullptr;
  return toast ? toast->message() : QString();
}

QString VenueScreenFixture::text(const char16_t *key, const QHash<QString, QString> &args) {
  return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)), args);
}

void VenueScreenFixture::answerNextConfirm(bool confirmed) {
  OverlayLayer::of(window.get()).answerNextConfirm(confirmed);
}

}  // namespace venue_testing

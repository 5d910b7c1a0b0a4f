#include "bill_screen_fixture.h"

#include "core/auth/auth_notifier.h"
#include "core/i18n/translations.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/pressable.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "features/bill/bill_family.h"
#include "features/settings/business_settings_notifier.h"
#include "run_task.h"
#include "typing.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

void BillScreenFixture::SetUp() {
  TableSessionFixture::SetUp();
  if (HasFatalFailure()) return;
  // The scope restores the stored sign-in once, from the event loop. Let it finish first: a
  // restore that ends later renews the session it read and signs its user in over the one a
  // test chose, with that user's own rights and tokens.
  testing_support::runTask(scope.read<AuthNotifier>().restored());
  signInAs("owner@demo.example", "owner-demo-pass");
  window = std::make_unique<QWidget>();
  OverlayLayer::of(window.get()).setToastTimings({1, 300, 1});
}

void BillScreenFixture::TearDown() {
  window.reset();
  TableSessionFixture::TearDown();
}

void BillScreenFixture::signInAs(const char *email, const char *password,
                                 std::optional<QStringList> permissions) {
  const Json answer = testing_support::runTask(
      api->post(QStringLiteral("/auth/login"),
                Json{{"tenant", "demo"}, {"email", email}, {"password", password}}, false));
  testing_support::runTask(api->storeSession(answer));
  Json user = answer["user"];
  if (permissions) {
    user["permissions"] = Json::array();
    for (const QString &permission : *permissions)
      user["permissions"].push_back(permission.toStdString());
  }
  scope.read<AuthNotifier>().signIn(AppUser::fromJson(user));
  server.requestLog().clear();
}

BusinessRules &BillScreenFixture::serverRules() {
  return server.tables().of(QStringLiteral("t-demo")).rules;
}

void BillScreenFixture::reloadSettings() {
  testing_support::runTask(scope.read<BusinessSettingsNotifier>().reload());
}

void BillScreenFixture::showScreen(int width, int height) {
  drainEvents();
  window->resize(width, height);
  auto *layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  screen = new BillScreen(scope, BillRouteArgs{kTable, QStringLiteral("Salon 1")}, window.get());
  layout->addWidget(screen);
  window->show();
  ASSERT_TRUE(testing_support::waitUntil(
      [&] { return scope.read<BillFamily>().of(kTable).value().hasValue(); }));
  // The panel offers what the business settings allow: wait for them, not their defaults.
  ASSERT_TRUE(testing_support::waitUntil(
      [&] { return scope.read<BusinessSettingsNotifier>().value().hasValue(); }));
  QCoreApplication::processEvents();
}

QString BillScreenFixture::text(const char16_t *key, const TextArgs &args) {
  return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)), args);
}

QWidget *BillScreenFixture::sheetContent() const {
  OverlayLayer *layer = OverlayLayer::find(window.get());
  ModalSurface *top = layer ? layer->topSurface() : nullptr;
  return top && !top->isFinished() ? top->content() : nullptr;
}

bool BillScreenFixture::sheetOpen() const {
  return sheetContent() != nullptr;
}

void BillScreenFixture::tap(QWidget *widget) {
  ASSERT_TRUE(widget);
  // A view built moments ago has no size until its layout runs; a click at the centre of
  // an empty rectangle lands outside it. A late live event may rebuild the view meanwhile:
  // then its successor of the same name takes the tap, as it would take the user's.
  if (widget->rect().isEmpty()) {
    const QString name = widget->objectName();
    QPointer<QWidget> target(widget);
    testing_support::waitUntil([&] {
      if (!target && !name.isEmpty()) target = find(name);
      return target && !target->rect().isEmpty();
    });
    ASSERT_TRUE(target) << "replaced before it was laid out";
    widget = target;
  }
  ASSERT_FALSE(widget->rect().isEmpty()) << widget->objectName().toStdString();
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  QCoreApplication::processEvents();
}

void BillScreenFixture::type(GlassTextField *field, const QString &text) {
  ASSERT_TRUE(field);
  field->input()->selectAll();
  testing_support::typeKeys(field->input(), text);
  if (text.isEmpty()) QTest::keyClick(field->input(), Qt::Key_Backspace);
  QCoreApplication::processEvents();
}

void BillScreenFixture::chooseMethod(const QString &method) {
  auto *methods = find<SegmentedControl>(QStringLiteral("methods"));
  ASSERT_TRUE(methods);
  // A freshly rebuilt control lays its cells out on the next pass of the event loop.
  QCoreApplication::processEvents();
  const QList<Pressable *> cells = methods->findChildren<Pressable *>();
  const qsizetype index = screen->paymentPanel()->draft().options.indexOf(method);
  ASSERT_GE(index, 0) << method.toStdString();
  ASSERT_LT(index, cells.size());
  tap(cells[index]);
  ASSERT_EQ(screen->paymentPanel()->selectedMethod(), method);
}

bool BillScreenFixture::toastShown(const QString &message) {
  ToastQueue &toasts = OverlayLayer::of(window.get()).toasts();
  return testing_support::waitUntil(
      [&] { return toasts.current() && toasts.current()->message() == message; });
}

Bill BillScreenFixture::heldBill() {
  const std::optional<Bill> bill = scope.read<BillFamily>().of(kTable).heldBill();
  return bill.value_or(Bill());
}

QString BillScreenFixture::serverLineOf(const QString &session, const char *productId) {
  const Bill bill =
      Bill::fromJson(testing_support::runTask(side->get(QStringLiteral("/sessions/") + session)));
  for (const BillItem &item : bill.items())
    if (item.productId() == QLatin1String(productId)) return item.id();
  ADD_FAILURE() << "no line of " << productId;
  return {};
}

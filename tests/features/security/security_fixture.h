#pragma once

#include "app/app_fixture.h"
#include "core/i18n/translations.h"
#include "design/kit_context.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "totp.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// A signed-in client against the development server, whose two-factor clock the test moves,
// and a window for the pages under test.
class SecurityFixture : public app_testing::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    clock = QDateTime::currentSecsSinceEpoch();
    server.auth().setUnixClock([this] { return clock; });
    window.resize(1000, 1400);
    new KitContext(&window);
    new QVBoxLayout(&window);
    window.layout()->setContentsMargins(0, 0, 0, 0);
    window.show();
  }

  void signIn(const char *email, const char *password) {
    const std::optional<AppError> error = testing_support::runTask(auth().login(
        QStringLiteral("demo"), QString::fromLatin1(email), QString::fromLatin1(password)));
    ASSERT_FALSE(error) << error->toString().toStdString();
  }

  // Puts the page into the window, replacing the one shown before.
  template <class Screen>
  Screen *show(Screen *screen) {
    while (QLayoutItem *item = window.layout()->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    window.layout()->addWidget(screen);
    return screen;
  }

  // The code of the next 30-second step: every code is taken once, so each proof moves on.
  QString nextCode(const QString &secret) {
    clock += 30;
    return totp::code(*totp::decodeBase32(secret), clock);
  }

  QString text(const char16_t *key) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)));
  }
  bool toastShown(const QString &message) {
    ToastQueue &toasts = OverlayLayer::of(&window).toasts();
    const bool shown = testing_support::waitUntil(
        [&] { return toasts.current() && toasts.current()->message() == message; });
    if (!shown)
      ADD_FAILURE() << "toast on screen: "
                    << (toasts.current() ? toasts.current()->message().toStdString() : "none");
    return shown;
  }

  static void tap(QWidget *widget) {
    ASSERT_NE(widget, nullptr);
    // A part added to a shown page shows on the next pass of the event loop.
    ASSERT_TRUE(testing_support::waitUntil([widget] { return widget->isVisible(); }));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }
  static void type(QLineEdit *input, const QString &text) {
    ASSERT_NE(input, nullptr);
    input->setFocus();
    QTest::keyClicks(input, text);
  }
  // What a paste does: the text goes in at the cursor in one edit.
  static void paste(QLineEdit *input, const QString &text) {
    ASSERT_NE(input, nullptr);
    input->insert(text);
  }

  qint64 clock = 0;
  QWidget window;
};

inline const char *const kManager = "manager@demo.example";
inline const char *const kManagerPassword = "manager-demo-pass";

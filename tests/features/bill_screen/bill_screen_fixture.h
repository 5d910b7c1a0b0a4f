#pragma once

#include "core/i18n/translations.h"
#include "features/bill/bill_screen.h"
#include "features/bill/payment_panel.h"
#include "table_session_fixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

class GlassTextField;
class ModalSurface;
class Pressable;

// A bill screen of one table in a window of its own, with the client signed in as the
// chosen user and the development server behind it.
class BillScreenFixture : public TableSessionFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Signs the scope's client in as this user and makes it the signed-in user, with only
  // `permissions` when given.
  void signInAs(const char *email, const char *password,
                std::optional<QStringList> permissions = std::nullopt);
  // Reads the business settings again after a test changed them on the server.
  void reloadSettings();
  BusinessRules &serverRules();
  void showScreen(int width = 1280, int height = 820);

  QString text(const char16_t *key, const TextArgs &args = {});
  // A widget of the screen by name. Views replaced by a rebuild are deleted first: they go
  // later, and a hidden one of the same name would be found before its successor.
  template <class T = QWidget>
  T *find(const QString &name) const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window->findChild<T *>(name);
  }
  // A widget of the open sheet by name; none without a sheet.
  template <class T = QWidget>
  T *inSheet(const QString &name) const {
    QWidget *content = sheetContent();
    return content ? content->findChild<T *>(name) : nullptr;
  }
  QWidget *sheetContent() const;
  bool sheetOpen() const;
  void tap(QWidget *widget);
  void type(GlassTextField *field, const QString &text);
  void chooseMethod(const QString &method);
  // Waits until this toast is on screen.
  bool toastShown(const QString &message);
  std::vector<RequestLog::Entry> sent(const char *method, const QString &path) {
    return server.requestLog().matching(method, path);
  }
  Bill heldBill();
  // The line of this product on the bill as the server holds it, before any screen loads it.
  QString serverLineOf(const QString &session, const char *productId);

  std::unique_ptr<QWidget> window;
  QPointer<BillScreen> screen;
  QString sessionId;
};

#pragma once

#include "app/app_router.h"
#include "core/i18n/translations.h"
#include "table_service_fixture.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace features_testing {

// The table service fixture with a signed-in session, a shown window and the real router
// over it: the home route shows the floor, the order and bill routes their screens, and any
// other route an empty page.
class FloorScreensFixture : public TableServiceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Signs in with this account instead of the waiter's.
  virtual std::pair<const char *, const char *> account() const {
    return {"waiter@demo.example", "waiter-demo-pass"};
  }

  void resizeWindow(int width, int height = 820);
  QWidget *topPage() const { return router->topPage(); }
  template <class Page>
  Page *top() const {
    return qobject_cast<Page *>(router->topPage());
  }
  void setFlag(const char *key, bool on);
  // Whether a toast with this text has been shown since the test began.
  bool toastShown(const QString &text) const { return shownToasts.contains(text); }
  // Marks a product sold out at a branch on the server.
  void makeUnavailable(const QString &productId, const QString &branchId);
  // A left click at the middle of a widget.
  static void click(QWidget *widget);
  static QString tr(const TextKey &key, const TextArgs &args = {});

  std::unique_ptr<QWidget> window;
  AppRouter *router = nullptr;
  QStringList shownToasts;
  static inline StateScope *s_scope = nullptr;
};

}  // namespace features_testing

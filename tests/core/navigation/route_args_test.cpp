/*
 * Checks that route arguments compare, hash and print by their fields, and that a widget finds its
 * Navigator through its parents.
 */
#include "core/navigation/navigator.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(RouteArgs, EqualWhenEveryFieldIsEqualAndHashAlike) {
  const OrderRouteArgs a{QStringLiteral("t1"), QStringLiteral("T1"), QStringLiteral("b1")};
  const OrderRouteArgs b{QStringLiteral("t1"), QStringLiteral("T1"), QStringLiteral("b1")};
  const OrderRouteArgs c{QStringLiteral("t1"), QStringLiteral("T1"), std::nullopt};
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  // An absent branch is a value of its own and differs from a set one.
  EXPECT_FALSE(a == c);
}

TEST(RouteArgs, PrintWithTheLeadingKey) {
  // The arguments hold no key, yet the text starts with "key: null"; absent optionals also print
  // as null.
  EXPECT_EQ(
      OrderRouteArgs({QStringLiteral("t1"), std::nullopt, QStringLiteral("b1")}).toString(),
      QStringLiteral("OrderRouteArgs{key: null, tableId: t1, tableName: null, branchId: b1}"));
  EXPECT_EQ(BillRouteArgs({QStringLiteral("t2"), QStringLiteral("Teras 2")}).toString(),
            QStringLiteral("BillRouteArgs{key: null, tableId: t2, tableName: Teras 2}"));
}

namespace {
class NullNavigator : public Navigator {
 public:
  using Navigator::Navigator;
  bool push(AppRoute, const RouteArgs &) override { return true; }
  bool pop() override { return false; }
  void popToFirst() override {}
  void replaceStack(const QList<AppRoute> &) override {}
  AppRoute topRoute() const override { return AppRoute::SplashRoute; }
};
}  // namespace

TEST(Navigator, FoundThroughTheNearestAncestor) {
  QWidget window;
  auto *page = new QWidget(&window);
  auto *button = new QWidget(page);
  EXPECT_EQ(Navigator::of(button), nullptr);
  // Attached to the window only after the first lookup, so a miss must not be remembered. The
  // search from the button passes the page before it reaches the window.
  auto *navigator = new NullNavigator(&window);
  EXPECT_EQ(Navigator::of(button), navigator);
}

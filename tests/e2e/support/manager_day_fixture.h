#pragma once

#include "restaurant_fixture.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace e2e_testing {

inline constexpr DemoUser kOwner{"owner@demo.example", "owner-demo-pass"};

// What goes wrong on the wire during the day; none of it may change what the day leaves.
struct DayWire {
  const char *name;
  bool slow = false;              // every fifth request answered a second late
  bool loseOrderAnswer = false;   // the order is placed, its answer never arrives
  bool refuseAccessOnce = false;  // one 401 in the middle, mended by a renewal
  bool dropSockets = false;       // every realtime socket cut once
};

// What the owner makes in the morning, under the ids the server gave it.
struct VenueMade {
  QString branchId;
  QString tableId;
  QString categoryId;
  QString categoryIcon;
  QString productId;
  QString temporaryPassword;
  QString waiterId;
  QString sessionId;
};

// The day of a venue: the owner, the manager, the kitchen and a newly invited waiter, each in
// a window of their own against one development server. Each step is what one of them does
// in their window, checked as they would see it.
class ManagerDayFixture : public RestaurantFixture,
                          public ::testing::WithParamInterface<DayWire> {
 protected:
  void SetUp() override;

  // Waits that span several requests allow for the held answers of a slow wire.
  std::chrono::milliseconds patience() const;
  void slowTheWire();
  // Whether the window showed the toast of `key` since `from` toasts had been shown.
  bool toastSince(const ClientWindow &window, qsizetype from, const TextKey &key,
                  const TextArgs &args = {});
  bool waitForToast(const ClientWindow &window, qsizetype from, const TextKey &key,
                    const TextArgs &args = {});

  // The owner's morning.
  void addBranch(ClientWindow &owner);
  void addTableWithItsQr(ClientWindow &owner);
  void addCategoryAndProduct(ClientWindow &owner);
  void setBranchPrice(ClientWindow &owner);
  void setBillRules(ClientWindow &owner);
  void inviteWaiter(ClientWindow &owner);
  // The new waiter's first sign-in, with the temporary password changed on the way.
  ClientWindow &waiterSignsInForTheFirstTime();

  // The service.
  void takeOrder(ClientWindow &waiter, ClientWindow &kitchen);
  void moveThroughTheKitchen(ClientWindow &kitchen, ClientWindow &waiter);
  void closeWithSplit(ClientWindow &waiter);

  // The manager's evening and the owner's last word.
  void readReports(ClientWindow &manager, qint64 revenueBefore);
  void exportTheDay(ClientWindow &manager);
  void findAndReopenTheBill(ClientWindow &manager, ClientWindow &owner);
  void readTheActivityLog(ClientWindow &manager);
  void answerAReview(ClientWindow &manager);
  void disableWaiter(ClientWindow &owner, ClientWindow &waiter);

  QTemporaryDir ownerDownloads;
  QTemporaryDir managerDownloads;
  QTemporaryDir photos;
  VenueMade made;
};

}  // namespace e2e_testing

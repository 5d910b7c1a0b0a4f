#pragma once

#include "dev_server.h"
#include "table_service_store.h"

#include <QString>

// The names and sums of the venue's day, shared by its steps.
namespace e2e_testing::day {

inline const QString kBranchName = QStringLiteral("Garden Room");
inline const QString kTableName = QStringLiteral("Window 7");
inline const QString kCategoryName = QStringLiteral("Tatlılar");
inline const QString kProductName = QStringLiteral("Pistachio Baklava");
inline const QString kReason = QStringLiteral("Birthday");
inline const QString kWaiterName = QStringLiteral("Deniz Demir");
inline const QString kWaiterEmail = QStringLiteral("deniz@demo.example");
inline const QString kWaiterPassword = QStringLiteral("walnut-tray-2026");
inline const QString kReply = QStringLiteral("Thank you, see you again soon!");
// Two baklavas at the branch's price, and ten per cent of service on top.
inline constexpr qint64 kBranchPrice = 9000;
inline constexpr qint64 kSubtotal = 2 * kBranchPrice;
inline constexpr qint64 kTotal = kSubtotal + kSubtotal / 10;
inline constexpr qint64 kCash = 10000;

// The demo company on the server, to check what a step left there.
inline TenantTables &demoOf(DevServer &server) {
  return server.tables().of(QStringLiteral("t-demo"));
}

}  // namespace e2e_testing::day

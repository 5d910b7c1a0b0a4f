#pragma once

#include "table_service_fixture.h"

#include <QString>

namespace receivables_testing {

// The waiter's hall, where a bill is put on account through the sessions repository.
class ReceivablesFixture : public features_testing::TableServiceFixture {
 protected:
  static inline const QString kBranch = QStringLiteral("b-hall");

  // Orders two espressos on the table and closes the bill on account for `customer`;
  // answers the amount put on account.
  qint64 closeOnAccount(const QString &tableId, const QString &customer, const QString &phone = {},
                        const QString &note = {});
};

}  // namespace receivables_testing

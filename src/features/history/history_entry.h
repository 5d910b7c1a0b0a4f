#pragma once

#include "models/bill.h"
#include "models/date_time.h"
#include "models/json.h"

#include <QString>

#include <optional>

// One closed or voided bill of the history, with who opened and closed it and when.
class HistoryEntry {
 public:
  HistoryEntry() = default;
  HistoryEntry(Bill bill, QString openedBy, std::optional<QString> closedBy,
               std::optional<DateTime> closedAt)
      : m_bill(std::move(bill)),
        m_openedBy(std::move(openedBy)),
        m_closedBy(std::move(closedBy)),
        m_closedAt(std::move(closedAt)) {}

  // Fails with ModelReadError on a malformed bill or "closed_at".
  static HistoryEntry fromJson(const Json &json);

  const Bill &bill() const { return m_bill; }
  const QString &openedBy() const { return m_openedBy; }
  const std::optional<QString> &closedBy() const { return m_closedBy; }
  const std::optional<DateTime> &closedAt() const { return m_closedAt; }

 private:
  Bill m_bill;
  QString m_openedBy;
  std::optional<QString> m_closedBy;
  std::optional<DateTime> m_closedAt;
};

#pragma once

#include "models/date_time.h"
#include "models/json.h"

#include <QList>
#include <QString>

#include <optional>

// What a guest still owes for a bill closed on account. A plain record: no comparison.
class Receivable {
 public:
  struct Fields {
    QString id;
    QString customerName;
    QString customerPhone;
    QString note;
    QString tableName;
    qint64 amount = 0;       // Put on account.
    qint64 outstanding = 0;  // Still owed.
    bool settled = false;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> settledAt;
  };

  Receivable() = default;
  explicit Receivable(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError on a malformed object, also on malformed "collections".
  static Receivable fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &customerName() const { return m_fields.customerName; }
  const QString &customerPhone() const { return m_fields.customerPhone; }
  const QString &note() const { return m_fields.note; }
  const QString &tableName() const { return m_fields.tableName; }
  qint64 amount() const { return m_fields.amount; }
  qint64 outstanding() const { return m_fields.outstanding; }
  bool settled() const { return m_fields.settled; }
  const std::optional<DateTime> &createdAt() const { return m_fields.createdAt; }
  const std::optional<DateTime> &settledAt() const { return m_fields.settledAt; }

 private:
  Fields m_fields;
};

// receivableStatuses: the two lists the page offers, as sent in the "status" query.
inline const QList<QString> &receivableStatuses() {
  static const QList<QString> statuses{QStringLiteral("open"), QStringLiteral("settled")};
  return statuses;
}

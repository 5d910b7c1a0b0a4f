#pragma once

#include "models/date_time.h"
#include "models/json.h"

#include <QString>

#include <optional>

// One entry of the activity log: who did what, when, where, with the object's values before
// and after the change.
class AuditEntry {
 public:
  struct Fields {
    QString id;
    QString action;
    DateTime createdAt;
    std::optional<QString> actorId;  // none: the system acted
    QString actorRole;
    std::optional<QString> branchId;
    std::optional<Json> before;  // always an object when present
    std::optional<Json> after;
    QString ip;
  };

  AuditEntry() = default;
  explicit AuditEntry(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError on a missing id or time, or a value of the wrong kind.
  static AuditEntry fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &action() const { return m_fields.action; }
  const DateTime &createdAt() const { return m_fields.createdAt; }
  const std::optional<QString> &actorId() const { return m_fields.actorId; }
  const QString &actorRole() const { return m_fields.actorRole; }
  const std::optional<QString> &branchId() const { return m_fields.branchId; }
  const std::optional<Json> &before() const { return m_fields.before; }
  const std::optional<Json> &after() const { return m_fields.after; }
  const QString &ip() const { return m_fields.ip; }

  // Something to open: changed values or the caller's address.
  bool hasDetails() const;
  // Before or after values to show as they were sent.
  bool hasRawData() const;

 private:
  Fields m_fields;
};

#pragma once

#include "date_time.h"
#include "json.h"
#include "permission.h"
#include "role.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// A staff account as the staff list sends it. Deliberately without value comparison: two
// readings of the same account are different values.
class StaffMember {
 public:
  struct Fields {
    QString id;
    QString email;
    QString name;
    Role role = Role::waiter;
    bool active = false;
    QList<QString> branchIds;
    QList<Permission> permissions;
    bool mustChangePassword = false;
    std::optional<DateTime> lastLoginAt;
  };

  StaffMember() = default;
  explicit StaffMember(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid StaffMember.
  static StaffMember fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &email() const { return m_fields.email; }
  const QString &name() const { return m_fields.name; }
  Role role() const { return m_fields.role; }
  bool active() const { return m_fields.active; }
  const QList<QString> &branchIds() const { return m_fields.branchIds; }
  const QList<Permission> &permissions() const { return m_fields.permissions; }
  bool mustChangePassword() const { return m_fields.mustChangePassword; }
  const std::optional<DateTime> &lastLoginAt() const { return m_fields.lastLoginAt; }

  bool operator==(const StaffMember &) const = delete;

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};

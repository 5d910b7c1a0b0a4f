#pragma once

#include "features/activity/audit_entry.h"
#include "models/branch.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

class Translations;

// How an action reads at a glance.
enum class ActivityTone { danger, warn, neutral, info };

// The fixed colour of a tone; neutral has none of its own (the palette's muted text).
std::optional<QRgb> activityToneColour(ActivityTone tone);

ActivityTone auditActionTone(const QString &action);
// The icon name of the kind of object the action concerns.
QString auditActionIcon(const QString &action);
// The translated action, or the action as sent.
QString auditActionTitle(const AuditEntry &entry, const Translations &translations);
// The object's name, from the values after the change and else before it.
std::optional<QString> auditSubjectName(const AuditEntry &entry);

struct AuditFieldRow {
  QString label;
  QString value;
};
// The changed fields in the order before's keys, then after's new ones; "_id" keys left out.
QList<AuditFieldRow> auditFieldDiff(const AuditEntry &entry, const QList<Branch> &branches,
                                    const Translations &translations);
QString formatAuditValue(const QString &key, const Json &value, const QList<Branch> &branches,
                         const Translations &translations);
// The raw view: two spaces per level, keys in the server's order; "—" for nothing.
QString auditRawJson(const std::optional<Json> &object);

/*
 * Puts audit entries into words, colours and icons for display. Tone, icon and title come from the
 * action string alone, while the subject and the field rows come from the before and after
 * objects. auditFieldDiff() decides which keys get a row and hands each value to
 * formatAuditValue(), which picks a form by the key's name and the value's kind. Nothing is stored
 * between calls, and a missing translation falls back to the text as sent.
 */
#include "features/activity/audit_text.h"

#include "core/i18n/translations.h"

namespace {
constexpr QRgb kAuditDanger = 0xFFE5484D;
constexpr QRgb kAuditWarn = 0xFFF2A93B;
constexpr QRgb kAuditInfo = 0xFF3E7BFA;
const QString kAuditNone = QStringLiteral("—");

// Matches parts of words and minds case: "locked" is found in "auth.account_locked" but not in
// "Locked".
bool containsAny(const QString &text, std::initializer_list<const char *> words) {
  for (const char *word : words)
    if (text.contains(QLatin1String(word))) return true;
  return false;
}

// The translation under the key when there is one.
std::optional<QString> translated(const Translations &translations, const QString &key) {
  const TextKey textKey = TextKey::composed(key);
  if (!translations.has(textKey)) return std::nullopt;
  return translations.text(textKey);
}

// A string loses its JSON quotes here; other kinds keep their JSON spelling, such as 12 or true.
QString plainText(const Json &value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

// The whole key must match, so "total" is money and "total_count" is not.
bool isAuditMoneyKey(const QString &key) {
  static const QStringList keys = {QStringLiteral("price"), QStringLiteral("price_override"),
                                   QStringLiteral("unit_price"), QStringLiteral("total"),
                                   QStringLiteral("amount")};
  return keys.contains(key);
}

// An id that is not in the list gives the dash, so a raw id never reaches the reader.
QString branchName(const QList<Branch> &branches, const QString &id) {
  for (const Branch &branch : branches)
    if (branch.id() == id) return branch.name();
  return kAuditNone;
}
}  // namespace

std::optional<QRgb> activityToneColour(ActivityTone tone) {
  switch (tone) {
    case ActivityTone::danger:
      return kAuditDanger;
    case ActivityTone::warn:
      return kAuditWarn;
    case ActivityTone::info:
      return kAuditInfo;
    // Neutral leaves the switch and returns none, so the caller has to supply the colour.
    case ActivityTone::neutral:
      break;
  }
  return std::nullopt;
}

ActivityTone auditActionTone(const QString &action) {
  // The order decides when several rules fit: "auth.login_failed" is danger although it starts
  // with "auth.", and only sign-in actions without an alarming word end up neutral.
  if (containsAny(action, {"failed", "locked", "reuse"})) return ActivityTone::danger;
  if (containsAny(action, {"cancel", "removed", "void", "archived"})) return ActivityTone::warn;
  if (action.startsWith(QLatin1String("auth."))) return ActivityTone::neutral;
  return ActivityTone::info;
}

QString auditActionIcon(const QString &action) {
  // The part before the first dot is compared whole, so "order_item.added" gives "order_item" and
  // needs its own test beside "order". An action without a dot is its own prefix.
  const QString prefix = action.section(u'.', 0, 0);
  if (prefix == QLatin1String("auth"))
    return containsAny(action, {"failed", "locked", "reuse"}) ? QStringLiteral("gpp_maybe_rounded")
                                                              : QStringLiteral("login_rounded");
  if (prefix == QLatin1String("staff")) return QStringLiteral("badge_rounded");
  if (prefix == QLatin1String("branch")) return QStringLiteral("storefront_rounded");
  if (prefix == QLatin1String("category")) return QStringLiteral("category_rounded");
  if (prefix == QLatin1String("product")) return QStringLiteral("local_cafe_rounded");
  if (prefix == QLatin1String("table")) return QStringLiteral("table_restaurant_rounded");
  if (prefix == QLatin1String("order") || prefix == QLatin1String("order_item"))
    return QStringLiteral("receipt_long_rounded");
  if (prefix == QLatin1String("session")) return QStringLiteral("point_of_sale_rounded");
  return QStringLiteral("history_rounded");
}

QString auditActionTitle(const AuditEntry &entry, const Translations &translations) {
  QString key = entry.action();
  // "order.cancelled" is looked up as "activity.actions.order_cancelled".
  key.replace(u'.', u'_');
  return translated(translations, QStringLiteral("activity.actions.") + key)
      .value_or(entry.action());
}

std::optional<QString> auditSubjectName(const AuditEntry &entry) {
  // A name that is absent, not a string or blank in the after values does not end the search; the
  // before values are tried next, which covers an object that was deleted.
  for (const std::optional<Json> *object : {&entry.after(), &entry.before()}) {
    if (!*object) continue;
    const auto name = (*object)->find("name");
    if (name == (*object)->end() || !name->is_string()) continue;
    const QString text = QString::fromStdString(name->get<std::string>()).trimmed();
    if (!text.isEmpty()) return text;
  }
  return std::nullopt;
}

QList<AuditFieldRow> auditFieldDiff(const AuditEntry &entry, const QList<Branch> &branches,
                                    const Translations &translations) {
  // Stands in for a missing side, so a creation or a deletion runs through the same code. It must
  // outlive the two references below, which may refer to it.
  const Json none = Json::object();
  const Json &before = entry.before() ? *entry.before() : none;
  const Json &after = entry.after() ? *entry.after() : none;
  std::vector<std::string> keys;
  for (auto it = before.begin(); it != before.end(); ++it) keys.push_back(it.key());
  for (auto it = after.begin(); it != after.end(); ++it)
    if (!before.contains(it.key())) keys.push_back(it.key());
  QList<AuditFieldRow> rows;
  for (const std::string &raw : keys) {
    const QString key = QString::fromStdString(raw);
    // "branch_id" is skipped, but "branch_ids" does not end in "_id" and keeps its row.
    if (key.endsWith(QLatin1String("_id"))) continue;
    const QString label =
        translated(translations, QStringLiteral("activity.fields.") + key).value_or(key);
    const bool inBefore = before.contains(raw);
    const bool inAfter = after.contains(raw);
    QString value;
    // With both sides present a price of 450 and then 500 reads "4.50 → 5.00". Otherwise only the
    // side holding the key is read, because indexing a const object with a missing key is
    // undefined.
    if (inBefore && inAfter)
      value = formatAuditValue(key, before[raw], branches, translations) + QStringLiteral(" → ") +
              formatAuditValue(key, after[raw], branches, translations);
    else
      value = formatAuditValue(key, inBefore ? before[raw] : after[raw], branches, translations);
    rows.append({label, value});
  }
  return rows;
}

QString formatAuditValue(const QString &key, const Json &value, const QList<Branch> &branches,
                         const Translations &translations) {
  if (value.is_null()) return kAuditNone;
  // Amounts are in hundredths, so 1250 becomes "12.50". The test for a number lets a money key
  // with text fall through to the general forms.
  if (value.is_number() && isAuditMoneyKey(key))
    return QString::number(value.get<double>() / 100.0, 'f', 2);
  if (value.is_array()) {
    // A list of objects is reduced to its length, judged by the first element alone; three order
    // lines read "3".
    if (!value.empty() && value.front().is_object()) return QString::number(value.size());
    QStringList parts;
    for (const Json &element : value) {
      if (key == QLatin1String("branch_ids"))
        parts << (element.is_string()
                      ? branchName(branches, QString::fromStdString(element.get<std::string>()))
                      : kAuditNone);
      else
        parts << formatAuditValue(QString(), element, branches, translations);
    }
    return parts.join(QStringLiteral(", "));
  }
  // Role and status are tested before the general kinds because their values are codes with
  // translations of their own.
  if (key == QLatin1String("role"))
    return translated(translations, QStringLiteral("staff.roles.") + plainText(value))
        .value_or(plainText(value));
  if (key == QLatin1String("status"))
    return translated(translations, QStringLiteral("activity.status.") + plainText(value))
        .value_or(plainText(value));
  if (value.is_boolean())
    return value.get<bool>() ? translations.text(TextKey(u"activity.yes"))
                             : translations.text(TextKey(u"activity.no"));
  if (value.is_object()) {
    QStringList parts;
    // Goes one level deep: values inside the object are written plainly, and a nested object
    // appears as JSON text.
    for (auto it = value.begin(); it != value.end(); ++it)
      parts << QString::fromStdString(it.key()) + QStringLiteral(": ") + plainText(it.value());
    return parts.join(QStringLiteral(", "));
  }
  return plainText(value);
}

QString auditRawJson(const std::optional<Json> &object) {
  if (!object || object->empty()) return kAuditNone;
  // The last argument keeps letters outside ASCII readable instead of writing them as escapes.
  return QString::fromStdString(object->dump(2, ' ', false));
}

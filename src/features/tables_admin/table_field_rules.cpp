/*
 * Judges the name, area and capacity typed for a table and words the failures of the table pages.
 * Each rule trims for itself, so callers can pass the raw text.
 */
#include "features/tables_admin/table_field_rules.h"

#include "core/api/app_error.h"
#include "core/api/error_message.h"
#include "core/i18n/translations.h"

#include <QRegularExpression>

namespace table_rules {

bool isValidName(const QString &name) {
  const qsizetype length = name.trimmed().size();
  return length >= 1 && length <= kNameMax;
}

bool isNameTooLong(const QString &name) {
  return name.trimmed().size() > kNameMax;
}

bool isValidArea(const QString &area) {
  return area.trimmed().size() <= kAreaMax;
}

// The pattern lets only digits with one optional sign reach the parser: "+12" gives 12, "1.5"
// fails the pattern, "-3" parses but lies below the minimum, and a number too large for 64 bits
// clears `ok`.
std::optional<qint64> capacityOf(const QString &capacity) {
  static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
  const QString text = capacity.trimmed();
  if (!wholeNumber.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  if (!ok || value < kCapacityMin || value > kCapacityMax) return std::nullopt;
  return value;
}

// Blank is let through first, as capacityOf gives none for blank and wrong texts alike.
bool isValidCapacity(const QString &capacity) {
  return capacity.trimmed().isEmpty() || capacityOf(capacity).has_value();
}

}  // namespace table_rules

QString tablesAdminErrorText(const AppError &error, const Translations &translations) {
  if (const ApiError *api = error.as<ApiError>(); api && api->code == u"invalid_order")
    return translations.text(TextKey(u"tables_admin.errors.invalid_order"));
  return errorMessage(error, translations);
}

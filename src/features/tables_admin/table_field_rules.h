#pragma once

#include <QString>

#include <optional>

class AppError;
class Translations;

// The table editor's field rules, on trimmed texts; lengths count UTF-16 code units.
namespace table_rules {
inline constexpr int kNameMax = 40;
inline constexpr int kAreaMax = 40;
inline constexpr int kCapacityMin = 1;
inline constexpr int kCapacityMax = 100;

bool isValidName(const QString &name);
bool isNameTooLong(const QString &name);
bool isValidArea(const QString &area);
// Empty, or a whole number 1 to 100 (a sign allowed, no decimal point).
bool isValidCapacity(const QString &capacity);
// The capacity the text stands for; none when empty or not valid.
std::optional<qint64> capacityOf(const QString &capacity);
}  // namespace table_rules

// tablesAdminErrorText: the table pages' text for a failure.
QString tablesAdminErrorText(const AppError &error, const Translations &translations);

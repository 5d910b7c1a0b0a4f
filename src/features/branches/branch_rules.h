#pragma once

#include <QString>

class AppError;
class Translations;

// The editor's field rules for a branch; lengths count UTF-16 code units.
namespace branch_rules {
inline constexpr int kNameMax = 120;
inline constexpr int kSlugMax = 40;
inline constexpr int kAddressMax = 500;

// 1 to 40 lower-case letters and digits, a hyphen only between two of them.
bool isValidSlug(const QString &slug);
// The trimmed name has 1 to 120 characters.
bool isValidName(const QString &name);
bool isNameTooLong(const QString &name);
// The trimmed address has at most 500 characters.
bool isValidAddress(const QString &address);
}  // namespace branch_rules

// branchErrorText: the branch page's own texts for the server's branch codes, else
// errorMessage.
QString branchErrorText(const AppError &error, const Translations &translations);

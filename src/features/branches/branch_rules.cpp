/*
 * Checks the text typed for a branch and words the server's refusals. Names and addresses are
 * measured after trimming, while a slug is matched exactly as given, so a space around it makes it
 * invalid.
 */
#include "features/branches/branch_rules.h"

#include "core/api/app_error.h"
#include "core/api/error_message.h"
#include "core/i18n/translations.h"

#include <QRegularExpression>

namespace branch_rules {

// Accepts "a-1" but not "a--1", "-a" or an empty text, as a hyphen needs a letter or digit on both
// sides.
bool isValidSlug(const QString &slug) {
  // The whole text ("$" alone lets a trailing line break through), and a hyphen between two
  // others counts in the 40 characters.
  static const QRegularExpression branchSlugPattern(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9]+(?:-[a-z0-9]+)*")));
  return slug.size() <= kSlugMax && branchSlugPattern.match(slug).hasMatch();
}

bool isValidName(const QString &name) {
  const qsizetype length = name.trimmed().size();
  return length >= 1 && length <= kNameMax;
}

// False for an empty name, so a caller can tell a name that is too long from a missing one.
bool isNameTooLong(const QString &name) {
  return name.trimmed().size() > kNameMax;
}

bool isValidAddress(const QString &address) {
  return address.trimmed().size() <= kAddressMax;
}

}  // namespace branch_rules

QString branchErrorText(const AppError &error, const Translations &translations) {
  if (const ApiError *api = error.as<ApiError>()) {
    if (api->code == u"slug_taken")
      return translations.text(TextKey(u"branches.errors.slug_taken"));
    if (api->code == u"invalid_slug") return translations.text(TextKey(u"branches.slug_rule"));
    if (api->code == u"invalid_name")
      return translations.text(TextKey(u"branches.errors.invalid_name"));
  }
  // Other codes, and errors that are not an ApiError, end here.
  return errorMessage(error, translations);
}

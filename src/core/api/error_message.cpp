/*
 * Chooses the translated text for an error by its kind. An ApiError is looked up by its code, and
 * the wait named in its details fills the text's placeholders.
 */
#include "core/api/error_message.h"

#include "core/api/app_error.h"
#include "core/i18n/translations.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLongestRetrySeconds = 365.0 * 24 * 3600;

// Joins one lambda per error kind into a single visitor; a kind left without a lambda fails to
// compile.
template <class... Fns>
struct Overloaded : Fns... {
  using Fns::operator()...;
};
template <class... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

QString apiErrorMessage(const ApiError &error, const Translations &translations) {
  const TextKey key = TextKey::composed(QStringLiteral("errors.") + error.code);
  // A code that has no translation shows the generic text instead of a raw key.
  if (!translations.has(key)) return translations.text(TextKey(u"errors.generic"));

  QString seconds;
  long long waitSeconds = 60;  // Absent: one minute, so "{minutes}" never shows as is.
  if (const auto it = error.details.find("retry_after_seconds"); it != error.details.end()) {
    if (it->is_number()) {
      // Part of a second is still a wait: 60.5 reads as 61 s and so as 2 min. Clamped to a
      // year, so a huge or broken figure cannot overflow the cast.
      const double wait = it->get<double>();
      // A fraction below zero counts as 0, and NaN or infinity falls back to 60.
      waitSeconds = it->is_number_float()
                        ? (std::isfinite(wait) ? static_cast<long long>(std::ceil(
                                                     std::clamp(wait, 0.0, kLongestRetrySeconds)))
                                               : 60)
                        : it->get<long long>();
      seconds = QString::number(waitSeconds);
    } else if (it->is_string()) {
      // A text figure is shown as it came and is not parsed, so the minutes keep the one-minute
      // default.
      seconds = QString::fromStdString(it->get<std::string>());
    }
  }
  // Rounds up to whole minutes: 60 gives 119 / 60 = 1, 61 gives 120 / 60 = 2, and zero or less
  // gives 0.
  const long long minutes = waitSeconds <= 0 ? 0 : (waitSeconds + 59) / 60;
  return translations.text(key, {{QStringLiteral("seconds"), seconds},
                                 {QStringLiteral("minutes"), QString::number(minutes)}});
}
}  // namespace

QString errorMessage(const AppError &error, const Translations &translations) {
  return std::visit(
      Overloaded{
          [&](const SessionExpiredError &) {
            return translations.text(TextKey(u"errors.session_expired"));
          },
          [&](const NetworkError &) { return translations.text(TextKey(u"errors.network")); },
          [&](const ApiError &api) { return apiErrorMessage(api, translations); },
          [&](const GenericError &) { return translations.text(TextKey(u"errors.generic")); },
      },
      error.kind());
}

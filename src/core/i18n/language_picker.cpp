/*
 * Lists the supported languages by name, waits for the picker and maps the chosen index back to a
 * language code.
 */
#include "core/i18n/language_picker.h"

#include "core/i18n/supported_languages.h"
#include "core/i18n/translations.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<> pickLanguage(QWidget *context, OptionPicker &picker, Translations &translations) {
  // Turns null if the widget is destroyed while the picker is open.
  const QPointer<QWidget> shown(context);
  QStringList names;
  int current = 0;
  for (const SupportedLanguage &language : supportedLanguages()) {
    // The size before appending is this language's index; without a match the first entry stays
    // selected.
    if (language.code == translations.locale()) current = int(names.size());
    names << language.name;
  }
  const std::optional<int> picked =
      co_await picker.pick(context, translations.text(TextKey(u"common.language")), names, current);
  if (!picked || !shown || *picked < 0 || *picked >= names.size()) co_return;
  translations.setAppLocale(supportedLanguages().at(*picked).code);
}

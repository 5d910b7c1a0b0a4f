/*
 * Opens the language picker on a tap and renews its own tooltip whenever the translations change.
 * The translations and the picker are held by reference, so both must outlive the button.
 */
#include "features/auth_screens/language_button.h"

#include "core/i18n/language_picker.h"
#include "core/i18n/translations.h"

LanguageButton::LanguageButton(Translations &translations, OptionPicker &picker, QWidget *parent)
    : GlassIconButton(QStringLiteral("translate_rounded"),
                      translations.text(TextKey(u"common.language")), parent),
      m_translations(translations),
      m_picker(picker) {
  connect(this, &Pressable::tapped, this, [this] { pickLanguage(this, m_picker, m_translations); });
  connect(&m_translations, &Translations::changed, this,
          [this] { setTooltipText(m_translations.text(TextKey(u"common.language"))); });
}

#include "app/toolkit_translator.h"

#include "core/i18n/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

ToolkitTranslator::ToolkitTranslator(Translations &translations) {
  load(translations.locale());
  connect(&translations, &Translations::changed, this,
          [this, &translations] { load(translations.locale()); });
}

ToolkitTranslator::~ToolkitTranslator() {
  if (m_installed) QCoreApplication::removeTranslator(&m_translator);
}

void ToolkitTranslator::load(const QString &language) {
  if (language == m_language) return;
  m_language = language;
  if (m_installed) QCoreApplication::removeTranslator(&m_translator);
  // The locale finds the country file where Qt has no plain one ("pt" is "qtbase_pt_BR").
  m_installed = m_translator.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                QCoreApplication::installTranslator(&m_translator);
}

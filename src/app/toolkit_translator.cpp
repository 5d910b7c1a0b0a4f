/*
 * Keeps one Qt translation installed that matches the client's language and corrects the direction
 * of child windows. The constructor loads the current language and then follows each change
 * signal. An event filter on the application catches windows as they are polished, which makes up
 * for the direction text that the translator holds back.
 */
#include "app/toolkit_translator.h"

#include "core/i18n/translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QWidget>

ToolkitTranslator::ToolkitTranslator(Translations &translations) {
  load(translations.locale());
  connect(&translations, &Translations::changed, this,
          [this, &translations] { load(translations.locale()); });
  QCoreApplication::instance()->installEventFilter(this);
}

ToolkitTranslator::~ToolkitTranslator() {
  if (m_installed) QCoreApplication::removeTranslator(&m_translator);
}

// An empty result makes Qt fall back to the source text, which is not "RTL", so installing Arabic
// leaves the application left to right.
QString ToolkitTranslator::QtTexts::translate(const char *context, const char *source,
                                              const char *disambiguation, int n) const {
  if (qstrcmp(source, "QT_LAYOUT_DIRECTION") == 0) return {};
  return QTranslator::translate(context, source, disambiguation, n);
}

// Only a window with a parent and no direction of its own is changed, so an explicit choice
// stands. The event is passed on in every case.
bool ToolkitTranslator::eventFilter(QObject *watched, QEvent *event) {
  // A menu or dialog is a window of its own and would take the application's direction.
  if (event->type() == QEvent::Polish && watched->isWidgetType()) {
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->isWindow() && widget->parentWidget() &&
        !widget->testAttribute(Qt::WA_SetLayoutDirection) &&
        widget->layoutDirection() != widget->parentWidget()->layoutDirection())
      widget->setLayoutDirection(widget->parentWidget()->layoutDirection());
  }
  return QObject::eventFilter(watched, event);
}

// The old translator is taken out before its contents are replaced. Where no file loads, nothing
// is installed, Qt's source texts show, and `m_installed` keeps the destructor from removing
// anything.
void ToolkitTranslator::load(const QString &language) {
  if (language == m_language) return;
  m_language = language;
  if (m_installed) QCoreApplication::removeTranslator(&m_translator);
  // The locale finds the country file where Qt has no plain one ("pt" is "qtbase_pt_BR").
  m_installed = m_translator.load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                QCoreApplication::installTranslator(&m_translator);
}

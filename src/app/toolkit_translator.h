#pragma once

#include <QObject>
#include <QTranslator>

class Translations;

// Qt's own texts (file dialogs, the context menu of a text field, standard buttons) in the
// client's language: Qt's "qtbase" translation of the current language, installed on the
// application and replaced on every change of language. One per application, as Qt's
// translators are.
class ToolkitTranslator : public QObject {
  Q_OBJECT
 public:
  explicit ToolkitTranslator(Translations &translations);
  ~ToolkitTranslator() override;

 private:
  void load(const QString &language);

  QTranslator m_translator;
  QString m_language;
  bool m_installed = false;
};

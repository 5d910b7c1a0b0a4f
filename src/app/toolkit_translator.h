#pragma once

#include <QObject>
#include <QTranslator>

class Translations;

// Qt's own texts (file dialogs, the context menu of a text field, standard buttons) in the
// client's language: Qt's "qtbase" translation of the current language, installed on the
// application and replaced on every change of language. One per application, as Qt's
// translators are.
//
// Qt would also turn the whole application right to left for Arabic. The client sets the
// direction per window instead, so the application stays left to right and Qt's own windows
// (menus, dialogs) open in the direction of the window they open from.
class ToolkitTranslator : public QObject {
  Q_OBJECT
 public:
  explicit ToolkitTranslator(Translations &translations);
  ~ToolkitTranslator() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Qt's texts without the one that sets the application's direction.
  class QtTexts : public QTranslator {
   public:
    QString translate(const char *context, const char *source, const char *disambiguation,
                      int n) const override;
  };

  void load(const QString &language);

  QtTexts m_translator;
  QString m_language;
  bool m_installed = false;
};

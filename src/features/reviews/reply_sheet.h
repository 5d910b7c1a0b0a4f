#pragma once

#include "design/kit_widget.h"

class GlassButton;
class QPlainTextEdit;
class Translations;

// The text of a reply in a sheet: a field of three to six lines taking at most 1,000
// characters, and "save", which stays off while the text is only white space.
class ReplySheet : public KitWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 1000;

  ReplySheet(const QString &initialText, const Translations &translations,
             QWidget *parent = nullptr);

  QPlainTextEdit *field() const { return m_field; }
  GlassButton *saveButton() const { return m_save; }
  QString text() const;

 signals:
  // The text as typed.
  void saved(const QString &text);

 protected:
  void showEvent(QShowEvent *event) override;
  void kitChanged() override;

 private:
  void textEdited();
  void fitHeight();

  QPlainTextEdit *m_field = nullptr;
  GlassButton *m_save = nullptr;
};

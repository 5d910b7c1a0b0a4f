#pragma once

#include "design/kit_widget.h"

class QHBoxLayout;
class QLineEdit;

// A one-line text input on a glass panel with a leading icon and an optional trailing widget.
class GlassTextField : public KitWidget {
  Q_OBJECT
 public:
  explicit GlassTextField(const QString &hint = {}, const QString &icon = {},
                          QWidget *parent = nullptr);

  QLineEdit *input() const { return m_input; }
  QString text() const;
  void setText(const QString &text);
  void setHint(const QString &hint);
  void setIcon(const QString &icon);
  // Shows bullets instead of the text (passwords).
  void setObscure(bool obscure);
  // A widget after the input (a clear or show-password button); the field takes ownership.
  void setSuffix(QWidget *suffix);
  QWidget *suffix() const { return m_suffix; }

  QSize sizeHint() const override;

 signals:
  // Each edit by the user.
  void changed(const QString &text);
  // Enter in the field.
  void submitted(const QString &text);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;
  void kitChanged() override;

 private:
  void applyTheme();

  QLineEdit *m_input;
  QHBoxLayout *m_row;
  QString m_icon;
  QWidget *m_suffix = nullptr;
};

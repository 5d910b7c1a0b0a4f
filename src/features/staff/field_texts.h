#pragma once

#include "design/kit_label.h"
#include "design/kit_widget.h"

class QLabel;

// The caption above a form field: upper case, secondary text, spaced out.
class FieldLabel : public KitWidget {
  Q_OBJECT
 public:
  explicit FieldLabel(const QString &text, QWidget *parent = nullptr);
  QString text() const;

 protected:
  void kitChanged() override;

 private:
  QLabel *m_label;
};

// The line under a form field: a hint in secondary text, or a broken rule in the danger colour.
class FieldNote : public KitLabel {
  Q_OBJECT
 public:
  explicit FieldNote(const QString &text, bool isError = false, QWidget *parent = nullptr);
  bool isError() const { return m_error; }
  void setNote(const QString &text, bool isError);

 private:
  bool m_error;
};

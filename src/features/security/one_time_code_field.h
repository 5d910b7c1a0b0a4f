#pragma once

#include "design/glass_text_field.h"

#include <optional>

class QLabel;

// The six-digit input of a one-time code: only digits get in (typed, pasted or dropped; the
// rest is dropped) and at most six of them. It never submits by itself.
class OneTimeCodeField : public GlassTextField {
  Q_OBJECT
 public:
  static constexpr int kLength = 6;

  // `label` is what assistive technology reads; none reads "security.code".
  explicit OneTimeCodeField(const QString &label, QWidget *parent = nullptr);

  // The digits of `text`, at most six.
  static QString digitsOf(const QString &text);
  bool isComplete() const { return text().size() == kLength; }

 signals:
  // Each change of the clean text.
  void codeChanged(const QString &code);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void kitChanged() override;

 private:
  void onTextChanged(const QString &text);
  QFont codeFont() const;

  QLabel *m_hint;
};

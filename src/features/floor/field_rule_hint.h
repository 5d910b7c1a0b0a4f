#pragma once

#include "core/i18n/text_key.h"
#include "design/kit_widget.h"

class QLabel;
class Translations;

// A rule line under a form field, in the error colour.
class FieldRuleHint : public KitWidget {
  Q_OBJECT
 public:
  FieldRuleHint(const Translations &translations, TextKey key, QWidget *parent = nullptr);
  QString text() const;

 protected:
  void kitChanged() override;

 private:
  const Translations &m_translations;
  TextKey m_key;
  QLabel *m_label;
};

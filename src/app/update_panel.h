#pragma once

#include "core/config/update_check.h"
#include "design/kit_widget.h"

class QLabel;
class Translations;

// The lines under an update button: the browser hint on the browser route, and the failure
// of the last run.
class UpdatePanel : public KitWidget {
  Q_OBJECT
 public:
  UpdatePanel(const Translations &translations, Qt::Alignment alignment, QWidget *parent = nullptr);

  void setState(UpdateRoute route, bool failed);
  bool showsBrowserHint() const;
  bool showsFailure() const;

 private:
  void retranslate();

  const Translations &m_translations;
  QLabel *m_hint;
  QLabel *m_failure;
};

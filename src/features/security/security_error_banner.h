#pragma once

#include "design/kit_widget.h"

class KitText;

// A failure under a form: an error icon and the message in the readable danger colour.
class SecurityErrorBanner : public KitWidget {
  Q_OBJECT
 public:
  explicit SecurityErrorBanner(const QString &message, QWidget *parent = nullptr);

  QString message() const;

 protected:
  void kitChanged() override;

 private:
  void applyColour();

  QWidget *m_icon;
  KitText *m_text;
};

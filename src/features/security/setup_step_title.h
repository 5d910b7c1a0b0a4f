#pragma once

#include "design/kit_widget.h"

class KitText;

// A numbered step of the set-up: the number in an accent circle, then the title.
class SetupStepTitle : public KitWidget {
  Q_OBJECT
 public:
  SetupStepTitle(int number, const QString &title, QWidget *parent = nullptr);

  int number() const { return m_number; }
  QString title() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int m_number;
  KitText *m_title;
};

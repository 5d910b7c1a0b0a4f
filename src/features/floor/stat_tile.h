#pragma once

#include "design/kit_widget.h"

// One figure of the day: a formatted value over its label on a small glass panel.
class StatTile : public KitWidget {
  Q_OBJECT
 public:
  StatTile(QString value, QString label, QWidget *parent = nullptr);

  const QString &value() const { return m_value; }
  const QString &label() const { return m_label; }
  void setTexts(QString value, QString label);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_value;
  QString m_label;
};

#pragma once

#include "design/kit_widget.h"

// Stands for a page that a later feature supplies: shows the route's name.
class PlaceholderPage : public KitWidget {
  Q_OBJECT
 public:
  explicit PlaceholderPage(const QString &routeName, QWidget *parent = nullptr);
  const QString &routeName() const { return m_name; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_name;
};

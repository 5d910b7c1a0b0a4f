#pragma once

#include "design/kit_widget.h"

class Translations;

// Stands for a page that a later feature supplies. With the client's texts it is a titled page
// that says so, with a way back; without them (router tests) it shows the route's name.
class PlaceholderPage : public KitWidget {
  Q_OBJECT
 public:
  explicit PlaceholderPage(const QString &routeName, const Translations *translations = nullptr,
                           QWidget *parent = nullptr);
  const QString &routeName() const { return m_name; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_name;
  bool m_titled = false;
};

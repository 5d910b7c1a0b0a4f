#pragma once

#include "design/kit_widget.h"

class QLabel;
class SignInIcon;

// A whole page that stands in for the app: over the ambient backdrop, a scrolling, centred
// card of at most 440 with an icon, a title, a body and an action.
class StatusPage : public KitWidget {
  Q_OBJECT
 public:
  StatusPage(const QString &icon, QWidget *action, QWidget *parent = nullptr);

  void setTitle(const QString &title);
  void setBody(const QString &body);
  QString title() const;
  QString body() const;

 private:
  QLabel *m_title;
  QLabel *m_body;
};

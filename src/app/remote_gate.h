#pragma once

#include <QWidget>

class StateScope;

// Stands between the app frame and every page. Until the update check and the gate's pages
// are in place it shows the page alone.
class RemoteGate : public QWidget {
  Q_OBJECT
 public:
  explicit RemoteGate(StateScope &scope, QWidget *parent = nullptr);
  void setChild(QWidget *page);
  QWidget *child() const { return m_child; }

 private:
  QWidget *m_child = nullptr;
};

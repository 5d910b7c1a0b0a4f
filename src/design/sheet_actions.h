#pragma once

#include <QWidget>

class QVBoxLayout;

// The actions that end a sheet's body (save, delete...), one under the other. A body puts them
// last; the sheet's frame keeps them below its scrolling part, so they stay in view however
// long the body grows.
class SheetActions : public QWidget {
  Q_OBJECT
 public:
  explicit SheetActions(QWidget *parent = nullptr);

  void add(QWidget *action);
  QVBoxLayout *column() const { return m_column; }

 private:
  QVBoxLayout *m_column;
};

#pragma once

#include <QWidget>

class QVBoxLayout;

// The column of the security and deletion pages: at most 640 wide, 24 below the header, in
// the page's column (placeBackPage gives those pages a column of that width).
class SecurityPageColumn : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 640;

  explicit SecurityPageColumn(QWidget *parent = nullptr);

  // The column's own layout, for the page's parts in order.
  QVBoxLayout *column() const { return m_column; }
  QWidget *columnWidget() const { return m_columnWidget; }

 private:
  QVBoxLayout *m_outer;
  QWidget *m_columnWidget;
  QVBoxLayout *m_column;
};

#pragma once

#include <QWidget>

class QVBoxLayout;

// The column of the security and deletion pages: at most 640 wide at the top-start corner of
// the page, 24 below the header, 16 from the sides in compact windows and otherwise 8 on the
// left and 24 on the right.
class SecurityPageColumn : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 640;

  explicit SecurityPageColumn(QWidget *parent = nullptr);

  // The column's own layout, for the page's parts in order.
  QVBoxLayout *column() const { return m_column; }
  QWidget *columnWidget() const { return m_columnWidget; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void applyInsets();

  QVBoxLayout *m_outer;
  QWidget *m_columnWidget;
  QVBoxLayout *m_column;
};

#pragma once

#include <QWidget>

// Places its child at the top-start corner and keeps it at most `maxWidth` wide (forms use 720);
// it does not centre the child and takes the whole space itself.
class MaxWidthBox : public QWidget {
  Q_OBJECT
 public:
  MaxWidthBox(QWidget *child, int maxWidth, QWidget *parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  QWidget *m_child;
  int m_maxWidth;
};

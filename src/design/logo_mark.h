#pragma once

#include <QWidget>

class QPainter;

// The brand mark, drawn on a 1024 grid scaled to the shorter side of `area`.
void paintLogoMark(QPainter &painter, const QRectF &area);

// The brand mark as a square widget; decorative, so hidden from assistive technology.
class LogoMark : public QWidget {
  Q_OBJECT
 public:
  explicit LogoMark(double size, QWidget *parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  double m_size;
};

#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// One line of text shaped once and then painted as often as needed, pixel for pixel as
// `QPainter::drawText(box, alignment, text)` paints it, without shaping it again. Worth it for
// text painted on every frame of a scroll (tiles) whose text, font and direction rarely change.
class ShapedLine {
 public:
  ShapedLine() = default;
  ShapedLine(const QString &text, const QFont &font, Qt::LayoutDirection direction);

  const QString &text() const { return m_text; }
  const QFont &font() const { return m_font; }
  // The line's natural width.
  double width() const { return m_width; }
  // Paints the line into `box` as `drawText` with `alignment` would, in the painter's pen.
  void paint(QPainter &painter, const QRectF &box, Qt::Alignment alignment) const;

 private:
  QString m_text;
  QFont m_font;
  Qt::LayoutDirection m_direction = Qt::LeftToRight;
  std::shared_ptr<const QTextLayout> m_layout;
  double m_width = 0;
  double m_advance = 0;
  double m_height = 0;
};

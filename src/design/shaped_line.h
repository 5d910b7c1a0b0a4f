#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// One line of text shaped once and then painted as often as needed, pixel for pixel as
// `QPainter::drawText(box, alignment, text)` paints it, without shaping it again. Worth it for
// text painted on every frame of a scroll (tiles) whose text and font rarely change.
class ShapedLine {
 public:
  ShapedLine() = default;
  ShapedLine(const QString &text, const QFont &font);

  const QString &text() const { return m_text; }
  const QFont &font() const { return m_font; }
  // Paints the line into `box` as `drawText` with `alignment` would, in the painter's pen. It
  // is shaped on its first paint, and again only for a painter of another layout direction.
  void paint(QPainter &painter, const QRectF &box, Qt::Alignment alignment) const;

 private:
  struct Shaped {
    Qt::LayoutDirection direction = Qt::LeftToRight;
    std::shared_ptr<QTextLayout> layout;
    double width = 0;
    double advance = 0;
    double height = 0;
  };
  const Shaped &shapedFor(Qt::LayoutDirection direction) const;

  QString m_text;
  QFont m_font;
  // Shared by copies; filled on the first paint.
  std::shared_ptr<Shaped> m_shaped = std::make_shared<Shaped>();
};

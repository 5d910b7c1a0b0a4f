#pragma once

#include <QFont>
#include <QHash>
#include <QLayoutItem>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;

// A word-wrapped plain text that shapes once per width and is measured from its one unwrapped
// line: Qt's label measures and lays its text out again on every layout pass and every paint,
// which a long catalogue (and an emoji, decoded from the font's bitmap each time) pays for.
// Its letters keep their own reading order; its lines start at the page's reading start (the
// right of an Arabic page, for a Latin name too).
class WrappedText {
 public:
  explicit WrappedText(QString text);

  const QString &text() const { return m_text; }
  void setFont(const QFont &font);
  // The page's direction, which sets the side the lines start at.
  void setPageDirection(Qt::LayoutDirection direction);
  QSizeF naturalSize() const;
  int heightForWidth(int width) const;
  // Draws the lines in `area`, centred vertically, in the painter's pen.
  void paint(QPainter &painter, const QRect &area) const;

 private:
  const QTextLayout &layoutFor(int width) const;

  QString m_text;
  QFont m_font;
  Qt::LayoutDirection m_pageDirection = Qt::LeftToRight;
  mutable QHash<int, int> m_heights;
  mutable std::optional<QSizeF> m_natural;
  mutable std::unique_ptr<QTextLayout> m_layout;
  mutable int m_layoutWidth = -1;
  mutable double m_layoutHeight = 0;
};

// A text's place in a row's layout: the rest of the row, at the height its width needs.
class WrappedTextItem : public QLayoutItem {
 public:
  explicit WrappedTextItem(const WrappedText &text) : m_text(text) {}

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return m_text.heightForWidth(width); }
  void setGeometry(const QRect &rect) override { m_geometry = rect; }
  QRect geometry() const override { return m_geometry; }
  bool isEmpty() const override { return false; }

 private:
  const WrappedText &m_text;
  QRect m_geometry;
};

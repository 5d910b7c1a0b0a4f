#pragma once

#include <QFont>
#include <QWidget>

// Wrapped text cut to a number of lines, the last one ending with an ellipsis.
class ClampedText : public QWidget {
  Q_OBJECT
 public:
  explicit ClampedText(int maxLines, QWidget *parent = nullptr);

  void setText(const QString &text);
  QString text() const { return m_text; }
  void setStyle(const QFont &font, const QColor &colour);
  // The lines as shown at the current width.
  QStringList shownLines() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QStringList linesFor(int width) const;

  int m_maxLines;
  QString m_text;
  QColor m_colour;
};

#pragma once

#include <QScrollArea>

class QLabel;

// Indented JSON that keeps its lines: never wrapped, it scrolls sideways when wider than the
// card, and it is as tall as its text (and the scroll bar, while one is needed).
class RawJsonView : public QScrollArea {
  Q_OBJECT
 public:
  explicit RawJsonView(QLabel *text, QWidget *parent = nullptr);

  QLabel *text() const { return m_text; }
  // Takes a new font or text of the label into account.
  void refit();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  bool needsBar(int width) const;

  QLabel *m_text;
  bool m_barShown = false;
};

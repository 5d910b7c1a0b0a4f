#pragma once

#include <QScrollArea>

class EdgeFade;

// A row of chips that scrolls across when it is wider than its room: the wheel turns it, and a
// side that hides chips fades out, so the row shows there is more. Nothing of the row itself
// is painted; the chips lie on the page.
class ChipRow : public QScrollArea {
  Q_OBJECT
 public:
  explicit ChipRow(QWidget *parent = nullptr);

  // The sides (in the window, not the reading direction) that hide part of the row.
  bool hidesLeft() const;
  bool hidesRight() const;
  // Whether the row fades out at that side now.
  bool fadesLeft() const;
  bool fadesRight() const;

 protected:
  bool event(QEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  void updateFade();

  EdgeFade *m_fade;
};

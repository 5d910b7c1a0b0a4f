#pragma once

#include <QLayout>
#include <QList>

// Lays a banner out as one compact row: its mark, its text taking the rest of the width, its
// actions at the end, each centred on the row. When that would leave the text narrower than
// it reads well, the actions go under the text, at the end. An action's shadow room reaches
// into the banner's padding: only the control itself counts, so its edge is the padding's.
class BannerLayout : public QLayout {
 public:
  BannerLayout(int markGap, int actionGap, int lineGap, QWidget *parent = nullptr);
  ~BannerLayout() override;

  void setMark(QWidget *mark);
  void setText(QWidget *text);
  void addAction(QWidget *action);
  // Whether the actions go under the text at `width`.
  bool stacksAt(int width) const;

  void addItem(QLayoutItem *item) override;
  int count() const override;
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect &rect) override;

 private:
  // The actions' controls, without their shadow room.
  struct Actions {
    int width = 0;   // Side by side, gaps included.
    int height = 0;  // The tallest.
  };
  Actions measureActions() const;
  int markWidth() const;
  // Places the items in `rect` (only measures when `apply` is false); returns the height used.
  int arrange(const QRect &rect, bool apply) const;

  QLayoutItem *m_mark = nullptr;
  QLayoutItem *m_text = nullptr;
  QList<QLayoutItem *> m_actions;
  int m_markGap;
  int m_actionGap;
  int m_lineGap;
};

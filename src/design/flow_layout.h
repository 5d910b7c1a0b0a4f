#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row and starts a new row when the next one would not fit, like
// text. An item wider than the layout gets the whole row, so a chip elides instead of
// being cut.
class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(int horizontalSpacing = 8, int verticalSpacing = 8,
                      QWidget *parent = nullptr);
  ~FlowLayout() override;

  int horizontalSpacing() const { return m_horizontalSpacing; }
  // Each row centred in the width instead of starting at the leading edge.
  void setCentred(bool centred) { m_centred = centred; }
  int verticalSpacing() const { return m_verticalSpacing; }

  void addItem(QLayoutItem *item) override;
  int count() const override { return int(m_items.size()); }
  QLayoutItem *itemAt(int index) const override;
  QLayoutItem *takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect &rect) override;

 private:
  // Places the items in `rect` (only measures when `apply` is false); returns the height used.
  int arrange(const QRect &rect, bool apply) const;

  QList<QLayoutItem *> m_items;
  int m_horizontalSpacing;
  int m_verticalSpacing;
  bool m_centred = false;
};

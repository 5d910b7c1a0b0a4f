#pragma once

#include <QLayout>
#include <QList>

// Lays its items left to right in lines that wrap at the available width, each line centred.
class CentredFlowLayout : public QLayout {
 public:
  explicit CentredFlowLayout(int spacing, QWidget *parent = nullptr);
  ~CentredFlowLayout() override;

  void addItem(QLayoutItem *item) override;
  int count() const override { return int(m_items.size()); }
  QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
  QLayoutItem *takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect &rect) override;

 private:
  // Places the items (when `apply`) and answers the height used.
  int arrange(const QRect &rect, bool apply) const;

  QList<QLayoutItem *> m_items;
  int m_gap;
};

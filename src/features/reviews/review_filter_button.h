#pragma once

#include "design/pressable.h"

// One filter of the reviews as a glass pill: its icon, "label: value" and a chevron; both texts
// are shortened with an ellipsis when the row is narrow.
class ReviewFilterButton : public Pressable {
  Q_OBJECT
 public:
  ReviewFilterButton(const QString &icon, const QString &label, const QString &value,
                     QWidget *parent = nullptr);

  QString label() const { return m_label; }
  QString value() const { return m_value; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;

 private:
  QFont labelFont() const;
  QFont valueFont() const;

  QString m_icon;
  QString m_label;
  QString m_value;
};

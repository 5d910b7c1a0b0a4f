#pragma once

#include "design/pressable.h"
#include "models/bill_item.h"

class GlassIconButton;
class QLabel;
class Translations;

// One line of a bill: quantity badge, name and details, preparation state, amount and, when
// the line may be adjusted, its "more" button. Tapping it is its list's business.
class BillItemRow : public Pressable {
  Q_OBJECT
 public:
  BillItemRow(const Translations &translations, BillItem item, bool comped, bool adjustable,
              QWidget *parent = nullptr);

  const BillItem &item() const { return m_item; }
  GlassIconButton *adjustButton() const { return m_adjust; }
  QString details() const { return m_details; }

 signals:
  void adjustRequested();

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void kitChanged() override;

 private:
  BillItem m_item;
  QString m_details;
  GlassIconButton *m_adjust = nullptr;
  QWidget *m_badge;
  QLabel *m_struckAmount = nullptr;
};

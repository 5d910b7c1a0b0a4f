#pragma once

#include "design/pressable.h"
#include "models/bill_item.h"

class GlassIconButton;
class KitchenStatusBadge;
class QLabel;
class ThemedLabel;
class Translations;

// One line of a bill: quantity badge, name and details, preparation state, amount and, when
// the line may be adjusted, its "more" button. Tapping it is its list's business; a ready
// line's pill serves it.
class BillItemRow : public Pressable {
  Q_OBJECT
 public:
  BillItemRow(const Translations &translations, BillItem item, bool comped, bool adjustable,
              bool servable, QWidget *parent = nullptr);

  const BillItem &item() const { return m_item; }
  GlassIconButton *adjustButton() const { return m_adjust; }
  // The preparation pill; none for a served or cancelled line.
  KitchenStatusBadge *statusBadge() const { return m_status; }
  QString details() const { return m_details; }

 signals:
  void adjustRequested();
  void serveRequested();

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void kitChanged() override;

 private:
  BillItem m_item;
  QString m_details;
  GlassIconButton *m_adjust = nullptr;
  KitchenStatusBadge *m_status = nullptr;
  QWidget *m_badge;
  ThemedLabel *m_struckAmount = nullptr;
};

#pragma once

#include "design/kit_widget.h"
#include "models/bill_item.h"

class QLabel;
class PillBadge;
class ThemedLabel;
class Translations;

// One line of a closed bill: quantity, product with its note, cancellation or kitchen state,
// and the line's amount. A cancelled line is struck through.
class HistoryItemRow : public KitWidget {
  Q_OBJECT
 public:
  HistoryItemRow(BillItem item, const Translations &translations, QWidget *parent = nullptr);

  QLabel *nameLabel() const { return m_name; }
  QLabel *subLine() const { return m_sub; }       // null when the line has none
  PillBadge *prepPill() const { return m_pill; }  // null for served and cancelled lines
  QLabel *struckAmount() const;                   // null for a line that is not cancelled

 protected:
  void kitChanged() override;

 private:
  BillItem m_item;
  QLabel *m_name;
  QLabel *m_sub = nullptr;
  PillBadge *m_pill = nullptr;
  ThemedLabel *m_struckAmount = nullptr;
};

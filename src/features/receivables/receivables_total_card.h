#pragma once

#include "design/glass_surface.h"

class MoneyText;
class QLabel;

// The sum still owed over the open list.
class ReceivablesTotalCard : public GlassSurface {
  Q_OBJECT
 public:
  ReceivablesTotalCard(const QString &label, qint64 total, QWidget *parent = nullptr);

  MoneyText *total() const { return m_total; }

 protected:
  void kitChanged() override;

 private:
  QLabel *m_label;
  MoneyText *m_total;
};

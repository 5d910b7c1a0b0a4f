#pragma once

#include "design/glass_surface.h"
#include "features/receivables/receivable.h"

class GlassButton;
class MoneyText;
class QLabel;
class Translations;

// One receivable: who owes, where and since when on the left; what is owed (or was paid, once
// settled) on the right; and for an open one the way to collect when the user may.
class ReceivableCard : public GlassSurface {
  Q_OBJECT
 public:
  ReceivableCard(Receivable receivable, bool canCollect, const Translations &translations,
                 QWidget *parent = nullptr);

  const Receivable &receivable() const { return m_receivable; }
  QString detailsText() const;
  MoneyText *amountText() const { return m_amount; }
  // "Original …" under a partly collected amount; null when not shown.
  QLabel *originalLabel() const { return m_original; }
  // Null when the receivable cannot be collected here.
  GlassButton *collectButton() const { return m_collect; }

  // The day the card shows: when it was put on account, or when it was settled.
  static std::optional<DateTime> shownDate(const Receivable &receivable);

 signals:
  void collectRequested(const Receivable &receivable);

 protected:
  void kitChanged() override;

 private:
  void applyTexts();

  Receivable m_receivable;
  const Translations &m_translations;
  QLabel *m_name;
  QLabel *m_details;
  MoneyText *m_amount;
  QLabel *m_original = nullptr;
  GlassButton *m_collect = nullptr;
};

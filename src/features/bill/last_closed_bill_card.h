#pragma once

#include "design/glass_surface.h"
#include "features/bill/reopen_bill_form.h"
#include "models/bill.h"

class Translations;

// The bill last closed on a table: its total, its payments (reversals marked) and, for a
// closed bill and a user who may, the reopen form.
class LastClosedBillCard : public GlassSurface {
  Q_OBJECT
 public:
  LastClosedBillCard(const Translations &translations, const Bill &bill, bool canReopen,
                     ReopenBillForm::Reopen onReopen, QWidget *parent = nullptr);

  ReopenBillForm *reopenForm() const { return m_form; }

 private:
  ReopenBillForm *m_form = nullptr;
};

/*
 * Maps wire status text to BillStatus by exact, case-sensitive match.
 */
#include "bill_status.h"

BillStatus parseBillStatus(QStringView text) {
  if (text == u"closed") return BillStatus::closed;
  if (text == u"void") return BillStatus::voided;
  return BillStatus::open;
}

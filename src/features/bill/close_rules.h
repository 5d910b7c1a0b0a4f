#pragma once

#include "models/business_settings.h"
#include "models/customer.h"
#include "models/payment.h"

#include <QList>
#include <QString>

#include <optional>

// What still stands between the payments entered and closing the bill.
enum class CloseNeed { none, shortReason, shortForbidden, overpay, changeNeedsCash };

// What the payment panel holds when it composes the payments.
struct PaymentDraft {
  qint64 due = 0;
  QList<QString> options;  // the payment options offered now
  QString selectedMethod;
  QList<Payment> splitLines;
  QString receivedText;
  QString customerName;
  QString customerPhone;
  QString customerNote;
};

// The rules and choices a payment difference is judged by.
struct CloseCheck {
  qint64 due = 0;
  qint64 autoWriteoffUpTo = 0;
  bool mayWriteoff = false;  // billsWriteoff and writeoffsEnabled
  bool shortReasonHeld = false;
  std::optional<QString> overpayChoice;
};

inline constexpr int kMaxSplitLines = 10;

// The enabled methods in order, then "split" when it is on, flagged and there are two methods.
QList<QString> paymentOptions(const BusinessSettings &settings, bool splitFlag);
// The due amount less the split lines, kept between 0 and the due amount.
qint64 splitRemaining(qint64 due, const QList<Payment> &lines);
std::optional<Customer> validateCustomer(const QString &name, const QString &phone,
                                         const QString &note);
bool needsCustomer(const PaymentDraft &draft);
// The lines the panel would send now; none while they are not valid.
std::optional<QList<Payment>> buildPayments(const PaymentDraft &draft);
CloseNeed checkClose(const QList<Payment> &payments, const CloseCheck &check);
// The key of the refusal shown when buildPayments gives none.
QString invalidPaymentsMessage(const PaymentDraft &draft);
// The key of the refusal for a need other than none.
QString closeNeedMessage(CloseNeed need);

#pragma once

#include "table_records.h"

#include <variant>

// The rules of closing a bill: the payments must cover the total exactly, or fall short within
// the automatic write-off, or fall short with a reason by someone who may write off (within the
// largest write-off), or exceed it as change from cash or, where tips are on, as a tip.
namespace closing_rules {

struct Outcome {
  std::vector<PaymentRecord> payments;  // as kept: cash net of the change given
  qint64 writeoff = 0;
  QString writeoffReason;
  QString writeoffNote;
  qint64 tip = 0;
  qint64 change = 0;
};

struct Refusal {
  int status = 422;
  QString code;
  QString message;
  Json details = Json::object();
};

using Decision = std::variant<Outcome, Refusal>;

constexpr int kMaxPayments = 10;

// Decides on the body of a close request for a bill with this total.
Decision decide(const Json &body, qint64 total, const BusinessRules &rules, bool mayWriteoff);

}  // namespace closing_rules

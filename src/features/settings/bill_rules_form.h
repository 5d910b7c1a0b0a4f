#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// How the bill-rules card reads and writes its fields.
namespace bill_rules_form {

inline constexpr qsizetype kMaxReasons = 20;

// A whole number with an optional sign; 0 for anything else ("12.5", "", "abc").
qint64 wholeNumberOf(QStringView text);
// A money field's text: 2500 is "25.00"; 0 leaves the field empty.
QString moneyFieldText(qint64 minor);
// The reasons with the trimmed entry added at the end, or as they were when it is blank, already
// there (same letters and case) or the list is full.
QList<QString> withReason(const QList<QString> &reasons, const QString &entry);

}  // namespace bill_rules_form

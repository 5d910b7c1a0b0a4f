#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Texts are ICU messages: "{name}" arguments, and plural and select messages such as
//   "{count, plural, =0 {No orders} one {# order} other {# orders}}".
// ICU formats them: the branch follows the language's plural rules (Arabic's zero, two, few
// and many, Russian's few and many), and an argument a plural message reads is a number that
// ICU writes ("#" included) in the language's digits and grouping. Every other argument goes
// in as given, its ASCII figures in the language's digits. An argument the caller does not
// give stays written as "{name}"; a text ICU cannot read is filled by name only.
QString formatMessage(const QString &text, const QHash<QString, QString> &args,
                      const QString &language);

// The plural categories the language's rules can choose ("one", "other", ...).
QStringList pluralCategories(const QString &language);

// The categories written in each plural message of a text, "=N" matches left out; empty when
// the text holds none. Unreadable messages give {"!"}.
QList<QStringList> writtenPluralCategories(const QString &text);

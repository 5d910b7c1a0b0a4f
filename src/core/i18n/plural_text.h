#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Count texts are written as ICU plural messages:
//   "{count, plural, =0 {No orders} one {# order} other {# orders}}"
// The branch is chosen by the language's plural rules (ICU's, so Arabic's zero, two, few and
// many and Russian's few and many read right); "#" in it becomes the argument as given.
// Text around and inside the branches keeps its "{name}" placeholders for the caller.
QString selectPlurals(const QString &text, const QHash<QString, QString> &args,
                      const QString &language);
// The same, with "#" written as `shown` has the argument (its figures in the language's digits)
// while `args` chooses the branch.
QString selectPlurals(const QString &text, const QHash<QString, QString> &args,
                      const QString &language, const QHash<QString, QString> &shown);

// The plural categories the language's rules can choose ("one", "other", ...).
QStringList pluralCategories(const QString &language);

// The categories written in each plural message of a text, "=N" matches left out; empty when
// the text holds none. Unreadable messages give {"!"}.
QList<QStringList> writtenPluralCategories(const QString &text);

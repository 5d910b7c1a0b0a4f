#pragma once

#include "models/top_product.h"

#include <QList>
#include <QString>

// Text for matching: Turkish dotted and dotless I lowered the Turkish way, then every letter
// lowered and folded to its base.
QString foldSearchText(const QString &text);
// The products whose name, or else category, holds the folded, trimmed search; all for none.
QList<TopProduct> filterReportProducts(const QList<TopProduct> &products, const QString &search);
// A row's whole percent of the sum of its list, halves away from zero; 0 for a sum of 0.
int reportShare(qint64 amount, qint64 sum);

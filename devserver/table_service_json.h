#pragma once

#include "table_records.h"

// The wire form of the table service's records.
namespace table_service_json {
QString time(const QDateTime &time);
Json nullableText(const QString &text);
Json texts(const QStringList &list);
Json table(const TableRecord &table, const TableSession *openSession);
Json category(const CategoryRecord &category);
// A product as the branch sells it; an empty branch id gives the catalogue's own terms.
Json product(const ProductRecord &product, const CategoryRecord *category, const QString &branchId);
Json bill(const TableSession &session);
Json settings(const BusinessRules &rules);
Json receivable(const ReceivableRecord &receivable);
}  // namespace table_service_json

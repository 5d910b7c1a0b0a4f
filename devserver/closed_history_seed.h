#pragma once

#include "table_records.h"

#include <QDateTime>

// Fills a tenant with an archive of closed and voided bills, from its seed key
// "closed_history": {"branch_id", "bills", "days"}. The bills are spread over the local days
// before `now`'s day (none today), each with the people, payments, reversals and adjustments
// a real day leaves. The same seed and day give the same archive.
namespace closed_history_seed {
void add(const Json &spec, TenantTables &data, const QDateTime &now);
}

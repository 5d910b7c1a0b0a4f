#pragma once

#include "report_figures.h"

#include <optional>

// The period a report query names ("preset", or "from" and "to" of at most 366 days ending
// no later than today), or the refusal of a query that names none.
std::optional<HttpReply> reportPeriodOf(const QUrlQuery &query, const QDate &today,
                                        ReportPeriod *out);

#pragma once

#include "report_document.h"

#include <QByteArray>

// The products of the period as CSV (RFC 4180, UTF-8, CRLF): name, category, quantity and
// revenue as a decimal amount, in the report's order, under a header row.
QByteArray productsCsv(const ReportDocument &document);

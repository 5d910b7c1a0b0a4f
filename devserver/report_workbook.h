#pragma once

#include "report_document.h"

#include <QByteArray>

// The report as an .xlsx workbook: a summary sheet of the key figures and payments, a row
// per day, and the products. Throws std::runtime_error when the library cannot write it.
QByteArray reportWorkbook(const ReportDocument &document);

#pragma once

#include "report_document.h"

#include <QByteArray>

// The report of the period as a PDF: the key figures, the payments, the days and the
// products, over as many A4 pages as they need. Needs a QGuiApplication (fonts).
QByteArray reportPdf(const ReportDocument &document);

// The end-of-day (Z) report of one day as a PDF: a narrow till-roll page of the day's totals.
QByteArray endOfDayPdf(const ReportDocument &document);

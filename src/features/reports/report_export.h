#pragma once

#include "core/api/url_encoding.h"
#include "core/i18n/text_key.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The files the Reports tab downloads, in the order the export sheet lists them.
enum class ReportExport { excel, pdf, endOfDay, productsCsv };

inline const QList<ReportExport> kReportExports = {
    ReportExport::excel, ReportExport::pdf, ReportExport::endOfDay, ReportExport::productsCsv};

TextKey reportExportLabel(ReportExport kind);
QString reportExportIcon(ReportExport kind);
// "excel", "pdf", "z", "csv": names the sheet's buttons.
QString reportExportName(ReportExport kind);
// The query keys that choose the file ("format", then "kind" or "table").
QueryParams reportExportFormat(ReportExport kind);

// A downloaded report: its bytes and the name the server gave it.
struct ReportFile {
  QByteArray bytes;
  QString fileName;
  friend bool operator==(const ReportFile &, const ReportFile &) = default;
};

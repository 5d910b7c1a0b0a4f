#pragma once

#include "core/api/url_encoding.h"
#include "core/i18n/text_key.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>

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

// A downloaded report: the name the server gave it; its bytes went to its sink.
struct ReportFile {
  QString fileName;
  friend bool operator==(const ReportFile &, const ReportFile &) = default;
};

// Where a report file's bytes go as they come, so a large one is never held in memory.
struct ReportFileSink {
  // Called with the server's name once the answer starts: the device to write to, or null to
  // stop the download.
  std::function<QIODevice *(const QString &fileName)> open;
  // False stops a running download.
  std::function<bool()> wanted;
};

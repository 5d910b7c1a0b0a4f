/*
 * Maps each export kind to its label, icon, button name and query parameters. The four functions
 * are independent switches over the same enum, so a new kind needs a case in each of them. The
 * products CSV leaves the switch and takes the final return, which also gives a result for a value
 * outside the enum.
 */
#include "features/reports/report_export.h"

TextKey reportExportLabel(ReportExport kind) {
  switch (kind) {
    case ReportExport::excel:
      return TextKey(u"reports.export_excel");
    case ReportExport::pdf:
      return TextKey(u"reports.export_pdf");
    case ReportExport::endOfDay:
      return TextKey(u"reports.export_z");
    case ReportExport::productsCsv:
      // With no default branch, compilers that check enum switches can warn when a kind is added
      // but not handled.
      break;
  }
  return TextKey(u"reports.export_csv");
}

QString reportExportIcon(ReportExport kind) {
  switch (kind) {
    case ReportExport::excel:
      return QStringLiteral("grid_on_rounded");
    case ReportExport::pdf:
      return QStringLiteral("picture_as_pdf_outlined");
    case ReportExport::endOfDay:
      return QStringLiteral("receipt_long_outlined");
    case ReportExport::productsCsv:
      break;
  }
  return QStringLiteral("table_rows_outlined");
}

QString reportExportName(ReportExport kind) {
  switch (kind) {
    case ReportExport::excel:
      return QStringLiteral("excel");
    case ReportExport::pdf:
      return QStringLiteral("pdf");
    case ReportExport::endOfDay:
      return QStringLiteral("z");
    case ReportExport::productsCsv:
      break;
  }
  return QStringLiteral("csv");
}

QueryParams reportExportFormat(ReportExport kind) {
  const QString format = QStringLiteral("format");
  switch (kind) {
    case ReportExport::excel:
      return {{format, QStringLiteral("xlsx")}};
    case ReportExport::pdf:
      return {{format, QStringLiteral("pdf")}, {QStringLiteral("kind"), QStringLiteral("report")}};
    case ReportExport::endOfDay:
      // Shares the pdf format with the report above; only "kind" tells the two apart, so both keys
      // must be sent.
      return {{format, QStringLiteral("pdf")}, {QStringLiteral("kind"), QStringLiteral("z")}};
    case ReportExport::productsCsv:
      break;
  }
  return {{format, QStringLiteral("csv")}, {QStringLiteral("table"), QStringLiteral("products")}};
}

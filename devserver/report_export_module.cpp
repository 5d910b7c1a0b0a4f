/*
 * Answers an export request by checking it step by step, gathering the figures once and handing
 * them to one of four renderers. exportFile settles the caller, the branches, the period and the
 * kind of file in that order and returns at the first refusal, so figures are computed only for a
 * request that passed. The same document then feeds the renderer and the file name.
 */
#include "report_export_module.h"

#include "report_csv.h"
#include "report_document.h"
#include "report_pdf.h"
#include "report_period_query.h"
#include "report_workbook.h"

#include <QUrl>

namespace {

enum class ExportFile { workbook, reportPdf, endOfDayPdf, productsCsv };

// Empty when the combination is not offered, such as csv without "table" set to products. A pdf
// without "kind" is the plain report, and xlsx ignores both "kind" and "table".
std::optional<ExportFile> exportFileOf(const QUrlQuery &query) {
  const QString format = query.queryItemValue(QStringLiteral("format"));
  const QString kind = query.queryItemValue(QStringLiteral("kind"));
  if (format == QLatin1String("xlsx")) return ExportFile::workbook;
  if (format == QLatin1String("pdf") && (kind.isEmpty() || kind == QLatin1String("report")))
    return ExportFile::reportPdf;
  if (format == QLatin1String("pdf") && kind == QLatin1String("z")) return ExportFile::endOfDayPdf;
  if (format == QLatin1String("csv") &&
      query.queryItemValue(QStringLiteral("table")) == QLatin1String("products"))
    return ExportFile::productsCsv;
  return std::nullopt;
}

QString scopeNameOf(const Caller &caller, const QUrlQuery &query, const ReportFileTexts &texts) {
  const QString branchId = query.queryItemValue(QStringLiteral("branch_id"));
  if (branchId.isEmpty()) return texts.allBranches;
  for (const TenantBranch &branch : caller.tenant->branches)
    if (branch.id == branchId) return branch.name;
  // The id itself stands in when no branch of the tenant carries it.
  return branchId;
}

QString fileNameOf(ExportFile file, const ReportDocument &document) {
  const ReportFileTexts &t = document.texts;
  QString period = document.from.toString(Qt::ISODate);
  // A range gives "report-2025-03-01_2025-03-07.pdf", a single day "report-2025-03-01.pdf".
  if (document.to != document.from) period += u'_' + document.to.toString(Qt::ISODate);
  switch (file) {
    case ExportFile::workbook:
      return t.fileReport + u'-' + period + QStringLiteral(".xlsx");
    case ExportFile::reportPdf:
      return t.fileReport + u'-' + period + QStringLiteral(".pdf");
    case ExportFile::endOfDayPdf:
      return t.fileEndOfDay + u'-' + period + QStringLiteral(".pdf");
    case ExportFile::productsCsv:
      break;
  }
  return t.fileProducts + u'-' + period + QStringLiteral(".csv");
}

}  // namespace

void ReportExportModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/reports/export"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return exportFile(c); });
}

HttpReply ReportExportModule::exportFile(const RouteContext &context) {
  Caller caller;
  if (auto refusal = reportCaller(m_access, context, &caller)) return *refusal;
  const QUrlQuery &query = context.request.query;
  QStringList branchIds;
  // With this scope, a request without "branch_id" is refused when the caller misses even one
  // branch, instead of quietly covering fewer.
  if (auto refusal = reportBranches(caller, query, ReportScope::WholeCompany, &branchIds))
    return *refusal;
  ReportPeriod period;
  if (auto refusal = reportPeriodOf(query, QDate::currentDate(), &period)) return *refusal;
  const std::optional<ExportFile> file = exportFileOf(query);
  if (!file)
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_format"),
        QStringLiteral("Ask for xlsx, pdf (kind report or z) or csv (table products)."));
  // Checked after the period is known and before any figures are computed.
  if (*file == ExportFile::endOfDayPdf && period.from != period.to)
    return TableServiceAccess::invalid(QStringLiteral("z_needs_one_day"),
                                       QStringLiteral("An end-of-day report covers one day."));

  ReportDocument document;
  // The words are set before the scope's name, since scopeNameOf takes the all-branches wording
  // from them.
  document.texts = ReportFileTexts::of(query.queryItemValue(QStringLiteral("lang")));
  document.figures = reportFigures(caller, branchIds, period);
  document.from = period.from;
  document.to = period.to;
  document.scopeName = scopeNameOf(caller, query, document.texts);

  HttpReply reply;
  switch (*file) {
    case ExportFile::workbook:
      reply =
          HttpReply::raw(200, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                         reportWorkbook(document));
      break;
    case ExportFile::reportPdf:
      reply = HttpReply::raw(200, "application/pdf", reportPdf(document));
      break;
    case ExportFile::endOfDayPdf:
      reply = HttpReply::raw(200, "application/pdf", endOfDayPdf(document));
      break;
    case ExportFile::productsCsv:
      reply = HttpReply::raw(200, "text/csv; charset=utf-8", productsCsv(document));
      break;
  }
  // An empty list differs from no list: it sends no such header at all, while no list means the
  // name built here.
  if (m_dispositions) {
    for (const QByteArray &value : *m_dispositions)
      reply.headers.append({QByteArrayLiteral("Content-Disposition"), value});
  } else {
    // Percent-encoding keeps the header in ASCII when the Turkish words appear: "gün-sonu" is sent
    // as "g%C3%BCn-sonu".
    reply.headers.append(
        {QByteArrayLiteral("Content-Disposition"),
         "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(fileNameOf(*file, document))});
  }
  return reply;
}

/*
 * Sends the report requests and turns their answers into models. Each public method passes one of
 * the coroutines below through runGuarded, which makes a Result of it; inside those coroutines an
 * error travels as an exception. A period goes out either as a preset or as its first and last
 * day, and a summary request can fall back to the daily report.
 */
#include "features/reports/reports_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/state/state_scope.h"
#include "features/reports/content_disposition.h"
#include "features/reports/report_filter.h"

#include <chrono>

ReportsRepository::ReportsRepository(StateScope &scope)
    : ReportsRepository(scope.read<ApiClient>()) {}

namespace {

// The branch id is taken by value, so it lives in the coroutine's frame; a reference could dangle
// once the request suspends.
QCoro::Task<DailyReport> fetchDaily(ApiClient &api, QString branchId) {
  QueryParams query;
  query.append({QStringLiteral("branch_id"), branchId});
  co_return DailyReport::fromJson(
      co_await api.get(QStringLiteral("/reports/daily"), std::move(query)));
}

// The day's report dressed as a summary of that one day.
QCoro::Task<ReportSummary> fetchOneDay(ApiClient &api, std::optional<QString> branchId, QDate day) {
  QueryParams query;
  query.append({QStringLiteral("date"), reportDateParam(day)});
  if (branchId) query.append({QStringLiteral("branch_id"), *branchId});
  Json answer = co_await api.get(QStringLiteral("/reports/daily"), std::move(query));
  // The row of days below can only be set on an object, so any other answer is replaced by an
  // empty one.
  if (!answer.is_object()) answer = Json::object();
  // Gives the daily answer the shape parseReportSummary reads. With a revenue of 500 and 4 closed
  // bills on 2 May, the list holds one row for 2 May with those two numbers; a total that is
  // absent counts as 0.
  answer["days"] = Json::array({{{"date", reportDateParam(day).toStdString()},
                                 {"revenue", answer.value("revenue", Json(0))},
                                 {"closed_bills", answer.value("closed_bills", Json(0))}}});
  co_return parseReportSummary(answer, day, day);
}

QCoro::Task<ReportSummary> fetchSummary(ApiClient &api, std::optional<QString> branchId, QDate from,
                                        std::optional<QString> preset, QDate to) {
  QueryParams query;
  // With a preset the two days are not sent, but they still matter: they stand in for days absent
  // from the answer and decide below whether the period is a single day.
  if (preset) {
    query.append({QStringLiteral("preset"), *preset});
  } else {
    query.append({QStringLiteral("from"), reportDateParam(from)});
    query.append({QStringLiteral("to"), reportDateParam(to)});
  }
  if (branchId) query.append({QStringLiteral("branch_id"), *branchId});
  try {
    co_return parseReportSummary(
        co_await api.get(QStringLiteral("/reports/summary"), std::move(query)), from, to);
  } catch (const AppError &error) {
    // Three things must hold for the fallback: the server answered with an error, its status is
    // 404, and both days read the same as query text. A 404 for 1 May to 7 May is thrown on, as is
    // a 500 for one day.
    const ApiError *refusal = error.as<ApiError>();
    if (!refusal || refusal->status != 404 || reportDateParam(from) != reportDateParam(to)) throw;
  }
  // Only a one-day 404 gets here; awaited outside the handler, where a coroutine may suspend.
  co_return co_await fetchOneDay(api, std::move(branchId), from);
}

// Report files take longer to render than a JSON answer.
constexpr std::chrono::seconds kExportReceiveTimeout{60};

QCoro::Task<ReportFile> fetchExport(ApiClient &api, ReportExport kind,
                                    std::optional<QString> branchId, QDate from, QString lang,
                                    std::optional<QString> preset, QDate to, ReportFileSink sink) {
  QueryParams query;
  if (preset) {
    query.append({QStringLiteral("preset"), *preset});
  } else {
    query.append({QStringLiteral("from"), reportDateParam(from)});
    query.append({QStringLiteral("to"), reportDateParam(to)});
  }
  if (branchId) query.append({QStringLiteral("branch_id"), *branchId});
  query.append(reportExportFormat(kind));
  query.append({QStringLiteral("lang"), lang});
  // Stays in the coroutine's frame until the download has ended, which is why target.open may keep
  // a reference to it.
  ReportFile file;
  DownloadTarget target;
  // The name is read before any byte is written: a name that cannot be read fails the download.
  target.open = [&file, open = std::move(sink.open)](const TransportAnswer &head) {
    file.fileName = contentDispositionFileName(head.header("content-disposition"));
    return open(file.fileName);
  };
  target.wanted = std::move(sink.wanted);
  co_await api.download(QStringLiteral("/reports/export"), std::move(query), kExportReceiveTimeout,
                        std::move(target));
  // Only the name has been filled in here; the content went to the sink during the download.
  co_return file;
}

}  // namespace

QCoro::Task<Result<DailyReport>> ReportsRepository::fetchDailyReport(QString branchId) {
  co_return co_await runGuarded(fetchDaily(m_api, std::move(branchId)));
}

// Both days are needed even with a preset, since fetchSummary falls back on them.
QCoro::Task<Result<ReportSummary>> ReportsRepository::fetchReportSummary(
    std::optional<QString> branchId, QDate from, std::optional<QString> preset, QDate to) {
  co_return co_await runGuarded(
      fetchSummary(m_api, std::move(branchId), from, std::move(preset), to));
}

QCoro::Task<Result<ReportFile>> ReportsRepository::fetchReportExport(
    ReportExport kind, std::optional<QString> branchId, QDate from, QString lang,
    std::optional<QString> preset, QDate to, ReportFileSink sink) {
  co_return co_await runGuarded(fetchExport(m_api, kind, std::move(branchId), from, std::move(lang),
                                            std::move(preset), to, std::move(sink)));
}

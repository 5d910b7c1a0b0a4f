// Reading records from the server's bytes against a plain JSON parse of the same bytes.
// Run by hand: build-*/bench/models/models_bench. The last lines give reading ÷ plain parse.

#include "features/reports/report_summary.h"
#include "models/bill.h"
#include "models/daily_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Writes one open bill with the given number of lines and 20 payments. The lines vary by index:
// every fifth has a note and the others an empty one, every seventeenth is cancelled, and product
// ids repeat after 80. Names and notes hold non-ASCII letters, so the parser meets multi-byte
// text.
std::string billBytes(int lines) {
  Json items = Json::array();
  for (int i = 0; i < lines; ++i) {
    items.push_back({{"id", "item-" + std::to_string(i)},
                     {"product_id", "product-" + std::to_string(i % 80)},
                     {"product_name", "Türk kahvesi " + std::to_string(i % 80)},
                     {"unit_price", 4500 + i % 7},
                     {"quantity", 1 + i % 3},
                     {"note", i % 5 == 0 ? "az şekerli" : ""},
                     {"status", i % 17 == 0 ? "cancelled" : "active"},
                     {"waiter_id", "waiter-" + std::to_string(i % 6)},
                     {"created_at", "2024-05-01T10:05:00.123456Z"},
                     {"prep_status", "served"}});
  }
  Json payments = Json::array();
  // The half makes these amounts floating-point numbers, next to the whole-number prices of the
  // lines.
  for (int i = 0; i < 20; ++i) payments.push_back({{"method", "card"}, {"amount", 1000.5}});
  return Json{{"id", "session-1"},
              {"branch_id", "b1"},
              {"table_id", "t1"},
              {"table_name", "A1"},
              {"status", "open"},
              {"total", 4'500'000},
              {"opened_at", "2024-05-01T10:00:00Z"},
              {"items", items},
              {"payments", payments},
              {"service_charge_pct", 10}}
      .dump();
}

// About 2 MB: a long range with many product, hour and staff rows.
std::string reportBytes() {
  Json products = Json::array(), hours = Json::array(), waiters = Json::array();
  // The list goes into the report twice, as top_products and as products, so these 12,000 rows
  // become 24,000 in the text.
  for (int i = 0; i < 12'000; ++i) {
    products.push_back({{"name", "Ürün " + std::to_string(i)},
                        {"quantity", i % 40},
                        {"revenue", 125'000.5 + i},
                        {"category", "Kategori " + std::to_string(i % 30)}});
  }
  // 7 and 24 share no factor, so the first 168 rows cover each pair of weekday and hour once; the
  // 3,360 rows cover each pair 20 times.
  for (int i = 0; i < 7 * 24 * 20; ++i) {
    hours.push_back({{"weekday", i % 7}, {"hour", i % 24}, {"revenue", i * 10}, {"bills", i % 9}});
  }
  for (int i = 0; i < 400; ++i) {
    waiters.push_back({{"name", "Garson " + std::to_string(i)}, {"items", i}, {"revenue", i * 99}});
  }
  return Json{{"date", "2024-05-01"},
              {"revenue", 99'000'000},
              {"by_method", {{"cash", 1}, {"card", 2}, {"meal_voucher", 3}}},
              {"top_products", products},
              {"products", products},
              {"waiters", waiters},
              {"by_hour", hours},
              {"compare", {{"from", "2024-04-01"}, {"to", "2024-04-30"}, {"revenue", 5}}}}
      .dump();
}

// A year of one company: a row per day, the hours of every weekday, 500 products.
std::string summaryBytes() {
  Json days = Json::array(), hours = Json::array(), products = Json::array();
  const QDate first(2024, 1, 1);
  // 2024 is a leap year, so 365 days from 1 January end on 30 December, the "to" date written
  // below.
  for (int i = 0; i < 365; ++i) {
    days.push_back({{"date", first.addDays(i).toString(Qt::ISODate).toStdString()},
                    {"revenue", 250'000 + i * 37},
                    {"closed_bills", 40 + i % 13}});
  }
  // Seven weekdays with the hours 8 to 23 make 112 rows.
  for (int weekday = 1; weekday <= 7; ++weekday)
    for (int hour = 8; hour < 24; ++hour)
      hours.push_back(
          {{"weekday", weekday}, {"hour", hour}, {"revenue", hour * 991}, {"bills", 7}});
  // Revenue takes just nine values, from 12,500 to 112,500, so many products tie.
  for (int i = 0; i < 500; ++i) {
    products.push_back({{"name", "Ürün " + std::to_string(i)},
                        {"quantity", 3 + i % 40},
                        {"revenue", 12'500 * (1 + i % 9)},
                        {"category", "Kategori " + std::to_string(i % 30)}});
  }
  return Json{{"from", "2024-01-01"},
              {"to", "2024-12-30"},
              {"currency", "TRY"},
              {"revenue", 99'000'000},
              {"by_method", {{"cash", 1}, {"card", 2}}},
              {"top_products", products},
              {"products", products},
              {"by_hour", hours},
              {"days", days},
              {"compare", {{"from", "2023-01-01"}, {"to", "2023-12-31"}, {"revenue", 5}}}}
      .dump();
}

// Built on the first call and kept for the rest of the run, so both summary benchmarks work on the
// same bytes.
const std::string &summary() {
  static const std::string bytes = summaryBytes();
  return bytes;
}

// main prints the size of this text, so it is already built when the benchmarks start; the same
// goes for report().
const std::string &bill() {
  static const std::string bytes = billBytes(1000);
  return bytes;
}

const std::string &report() {
  static const std::string bytes = reportBytes();
  return bytes;
}

// The baseline: parses the text and throws the result away. DoNotOptimize keeps the compiler from
// dropping the unused parse, and freeing the parsed tree is part of the time.
void plainParse(benchmark::State &state, const std::string &bytes) {
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(bytes));
  // The product is taken in 64 bits, since 2,000 iterations over 2 MB already exceed a 32-bit int.
  // The library turns the total into a rate.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Parses the text just as plainParse does and then builds a Record from it, so the gap between the
// two times is the cost of building. Record needs a static fromJson that accepts the parsed Json.
template <class Record>
void reading(benchmark::State &state, const std::string &bytes) {
  for (auto _ : state) benchmark::DoNotOptimize(Record::fromJson(Json::parse(bytes)));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_BillPlainParse(benchmark::State &state) {
  plainParse(state, bill());
}
void BM_BillReading(benchmark::State &state) {
  reading<Bill>(state, bill());
}
void BM_ReportPlainParse(benchmark::State &state) {
  plainParse(state, report());
}
void BM_ReportReading(benchmark::State &state) {
  reading<DailyReport>(state, report());
}

void BM_SummaryPlainParse(benchmark::State &state) {
  plainParse(state, summary());
}
void BM_SummaryReading(benchmark::State &state) {
  // The same range as the "from" and "to" in summaryBytes. parseReportSummary takes it beside the
  // Json, which is why this benchmark has its own loop instead of using reading().
  const QDate from(2024, 1, 1), to(2024, 12, 30);
  for (auto _ : state)
    benchmark::DoNotOptimize(parseReportSummary(Json::parse(summary()), from, to));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(summary().size()));
}

// The function names become the benchmark names that main passes to printRatio, so renaming a
// function means changing its string there as well.
BENCHMARK(BM_BillPlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillReading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportReading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryPlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryReading)->Unit(benchmark::kMillisecond);

// Shows every run as usual and keeps the times to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Lets the console reporter print first, then stores each run's time under its name. A later run
  // of the same name replaces the earlier time.
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
  }

  // Divides two stored times: 30 ms of reading against 20 ms of parsing prints 1.50. Both
  // benchmarks must be registered with the same time unit, or the quotient would mix units.
  void printRatio(const char *what, const char *readingName, const char *parseName) const {
    const auto reading = m_times.find(readingName);
    const auto parse = m_times.find(parseName);
    // Prints nothing when a benchmark did not run, for example because a filter left it out, and
    // avoids dividing by zero.
    if (reading == m_times.end() || parse == m_times.end() || parse->second <= 0) return;
    std::printf("%s: reading / plain parse = %.2f\n", what, reading->second / parse->second);
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char **argv) {
  // Takes the library's own flags out of argv, so whatever is left for the next check is unknown
  // and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("Bill: %zu bytes, 1000 lines; DailyReport: %zu bytes\n", bill().size(),
              report().size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratios can be printed only now, because the reporter receives its times while the
  // benchmarks run.
  reporter.printRatio("Bill (1000 lines)", "BM_BillReading", "BM_BillPlainParse");
  reporter.printRatio("DailyReport (~2 MB)", "BM_ReportReading", "BM_ReportPlainParse");
  reporter.printRatio("ReportSummary (365 days)", "BM_SummaryReading", "BM_SummaryPlainParse");
  benchmark::Shutdown();
  return 0;
}

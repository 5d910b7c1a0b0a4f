/*
 * Reads the closed bills of a branch through the sessions route, on top of an archive the fixture
 * is told to keep. One test walks the whole archive page by page and checks order, people and
 * totals; another closes a bill and uses its closing time to probe the from and to bounds. A table
 * of bad requests then checks the status and code of each refusal.
 */
#include "table_service_fixture.h"

#include <QUrlQuery>

namespace {

class HistoryModuleTest : public TableServiceFixture {
 protected:
  // Set in the constructor because gtest runs it before SetUp().
  HistoryModuleTest() { keepArchive = true; }
  WireAnswer page(const QByteArray &bearer, const QString &query) {
    return api.get(QStringLiteral("/branches/b-hall/sessions?") + query, bearer);
  }
  // Instants may hold a "+" before the zone offset, which a query can read as a space, so they are
  // percent-encoded.
  static QString encoded(const std::string &instant) {
    return QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(instant)));
  }
};

TEST_F(HistoryModuleTest, TheArchivePagesNewestFirstWithItsPeopleAndMoney) {
  std::vector<Json> all;
  std::string before;
  int requests = 0;
  // Each round asks for bills closed before the last one received. A page with fewer than 100
  // items ends the walk; if the archive were an exact multiple of 100, one more empty page would
  // end it.
  for (;;) {
    QString query = QStringLiteral("limit=100");
    if (!before.empty()) query += QStringLiteral("&before=") + encoded(before);
    const WireAnswer answer = page(manager, query);
    ASSERT_EQ(answer.status, 200) << answer.raw.toStdString();
    const Json &items = answer.body["items"];
    ++requests;
    for (const Json &item : items) all.push_back(item);
    if (items.size() < 100) break;
    before = items.back()["closed_at"].get<std::string>();
    // Keeps a cursor that fails to advance from looping for ever: the 40th full page fails the
    // test.
    ASSERT_LT(requests, 40);
  }
  ASSERT_GE(all.size(), 2500u);
  int voided = 0, reversals = 0, discounted = 0;
  QSet<QDate> days;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Json &bill = all[i];
    ASSERT_NE(bill["status"], "open");
    EXPECT_EQ(bill["branch_id"], "b-hall");
    EXPECT_TRUE(bill["opened_by"].is_string());
    EXPECT_TRUE(bill["closed_by"].is_string());
    if (i > 0) {
      // Strictly descending, so a bill repeated at a page edge fails here. Comparing as text works
      // while all instants share one format and zone.
      ASSERT_LT(bill["closed_at"].get<std::string>(), all[i - 1]["closed_at"].get<std::string>());
    }
    // Days are counted in local time, to match QDate::currentDate() below.
    days.insert(QDateTime::fromString(QString::fromStdString(bill["closed_at"].get<std::string>()),
                                      Qt::ISODateWithMs)
                    .toLocalTime()
                    .date());
    if (bill["status"] == "void") ++voided;
    // The boolean adds 0 or 1. Indexing a const Json needs the key to exist, so each payment has
    // to carry reversal_of even when it is not a reversal.
    for (const Json &payment : bill["payments"]) reversals += payment["reversal_of"].is_string();
    discounted += !bill["adjustments"].empty();
  }
  EXPECT_EQ(days.size(), 40);
  EXPECT_FALSE(days.contains(QDate::currentDate()));  // today's figures start empty
  EXPECT_GT(voided, 0);
  EXPECT_GT(reversals, 0);
  EXPECT_GT(discounted, 0);
}

TEST_F(HistoryModuleTest, RangesAreHalfOpenAndABillClosedNowNamesWhoOpenedAndClosedIt) {
  const std::string id = openBill(QStringLiteral("t-h2"), {line("p-latte", 1)});
  ASSERT_EQ(close(manager, id, {{"payments", {pay("cash", kLatte)}}}).status, 200);
  const Json newest = page(manager, QStringLiteral("limit=1")).body["items"][0];
  ASSERT_EQ(newest["id"], id);
  EXPECT_EQ(newest["opened_by"], "u-waiter");
  EXPECT_EQ(newest["closed_by"], "u-manager");
  const std::string closedAt = newest["closed_at"];

  // The lower bound is inclusive: the bill closed at exactly that instant is returned, and alone,
  // as the rest of the archive is older.
  const Json from = page(manager, QStringLiteral("limit=5&from=") + encoded(closedAt)).body;
  ASSERT_EQ(from["items"].size(), 1u);
  EXPECT_EQ(from["items"][0]["id"], id);
  // The upper bound is exclusive, so the first item is an earlier bill.
  const Json to = page(manager, QStringLiteral("limit=1&to=") + encoded(closedAt)).body;
  EXPECT_NE(to["items"][0]["id"], id);
  // The same instant in another zone and with microseconds means the same bound.
  const QDateTime instant =
      QDateTime::fromString(QString::fromStdString(closedAt), Qt::ISODateWithMs);
  // For example, 12:00:00.250Z becomes 15:00:00.250999+03:00. The digits past the milliseconds
  // have to be dropped: a bound 0.999 ms later than the closing time would leave the bill out.
  const QString offset =
      instant.toOffsetFromUtc(3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
      QStringLiteral("999+03:00");
  EXPECT_EQ(page(manager, QStringLiteral("limit=5&from=") + encoded(offset.toStdString()))
                .body["items"]
                .size(),
            1u);
  // Without a limit the page holds 30.
  EXPECT_EQ(page(manager, QString()).body["items"].size(), 30u);
}

struct HistoryRefusal {
  const char *name;
  const char *who;
  const char *path;
  int status;
  const char *code;
};

// The base is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class HistoryRefusals : public HistoryModuleTest,
                        public ::testing::WithParamInterface<HistoryRefusal> {};

TEST_P(HistoryRefusals, AnswerTheirCode) {
  const HistoryRefusal &c = GetParam();
  // Wrapped in a string_view to compare the text and not the pointers. Any name other than
  // "waiter" gets the manager's token.
  const QByteArray bearer = std::string_view(c.who) == "waiter" ? waiter : manager;
  const WireAnswer answer = api.get(QString::fromLatin1(c.path), bearer);
  EXPECT_EQ(answer.status, c.status) << answer.raw.toStdString();
  EXPECT_EQ(answer.errorCode(), c.code);
}

// Limits 0 and 101 sit just outside the accepted range; 1 and 100 are used successfully in the
// tests above.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryRefusals,
    ::testing::Values(HistoryRefusal{"WaiterLacksHistory", "waiter", "/branches/b-hall/sessions",
                                     403, "forbidden"},
                      HistoryRefusal{"UnknownBranch", "manager", "/branches/b-nope/sessions", 404,
                                     "branch_not_found"},
                      HistoryRefusal{"LimitZero", "manager", "/branches/b-hall/sessions?limit=0",
                                     422, "invalid_limit"},
                      HistoryRefusal{"LimitTooHigh", "manager",
                                     "/branches/b-hall/sessions?limit=101", 422, "invalid_limit"},
                      HistoryRefusal{"LimitNotANumber", "manager",
                                     "/branches/b-hall/sessions?limit=ten", 422, "invalid_limit"},
                      HistoryRefusal{"DateWithoutZone", "manager",
                                     "/branches/b-hall/sessions?from=2024-03-01T00:00:00", 422,
                                     "invalid_date"},
                      HistoryRefusal{"DateAsWords", "manager",
                                     "/branches/b-hall/sessions?before=yesterday", 422,
                                     "invalid_date"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace

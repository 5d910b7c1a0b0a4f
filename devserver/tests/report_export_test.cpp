/*
 * Drives the report export endpoint end to end: a bill is paid, a file is requested over a raw
 * connection, and the status, type, opening bytes and Content-Disposition values are compared.
 * SetUp provides the closed bill, exportFile sends the request, and dispositions picks the header
 * values out of the answer. The last test replaces those values through an override kept in the
 * server object, which holds from one request to the next until it is set again or deleted.
 */
#include "raw_connection.h"
#include "table_service_fixture.h"

#include <QDate>
#include <QUrl>

namespace {

class ReportExportTest : public TableServiceFixture {
 protected:
  // The payment equals the price of both lattes on the line. If the ASSERT fails, GoogleTest skips
  // the test body, so no export is judged without its bill.
  void SetUp() override {
    TableServiceFixture::SetUp();
    // One paid latte today, so every file has a figure to show.
    const std::string id = openBill(QStringLiteral("t-h1"), {line("p-latte", 2)});
    ASSERT_EQ(close(waiter, id,
                    {{"payments", Json::array({{{"method", "cash"}, {"amount", 2 * kLatte}}})}})
                  .status,
              200);
  }
  // Through a raw connection: repeated headers stay apart there.
  RawAnswer exportFile(const QString &query, const QByteArray &bearer) {
    RawConnection connection(server.port());
    // The query goes into the request target as it stands, so a caller must pass text that is
    // already valid in a URL.
    connection.send(RawConnection::request("GET", "/v1/reports/export?" + query.toUtf8(), {},
                                           "Authorization: Bearer " + bearer + "\r\n"));
    const std::optional<RawAnswer> answer = connection.next(std::chrono::seconds(20));
    // With no answer within 20 seconds the caller gets a default RawAnswer, so its own checks
    // report the failure and no empty optional is read.
    return answer.value_or(RawAnswer{});
  }
  static QList<QByteArray> dispositions(const RawAnswer &answer) {
    QList<QByteArray> values;
    // Values stay in the order of arrival and duplicates are kept, so comparing the whole list
    // also checks how many headers were sent.
    for (const auto &[name, value] : answer.headers)
      if (name == "content-disposition") values << value;
    return values;
  }
  static QString today() { return QDate::currentDate().toString(Qt::ISODate); }
};

TEST_F(ReportExportTest, RendersEachFileUnderItsName) {
  const QString day = today();
  // The opening bytes tell the formats apart without parsing them: an xlsx file is a ZIP archive
  // and starts with PK, a PDF with its version marker. The CSV case also fixes the column order
  // and the first row.
  const struct {
    QString query;
    QByteArray type;
    QByteArray opening;
    QString name;
  } cases[] = {
      {QStringLiteral("format=xlsx&lang=en"),
       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "PK\x03\x04",
       "report-" + day + ".xlsx"},
      {QStringLiteral("format=pdf&kind=report&lang=en"), "application/pdf", "%PDF-",
       "report-" + day + ".pdf"},
      {QStringLiteral("format=pdf&kind=z&lang=tr"), "application/pdf", "%PDF-",
       QStringLiteral("gün-sonu-") + day + ".pdf"},
      {QStringLiteral("format=csv&table=products&lang=en"), "text/csv; charset=utf-8",
       "Product,Category,Quantity,Revenue\r\nCaffè Latte,", "products-" + day + ".csv"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.query.toStdString());
    const RawAnswer answer =
        exportFile(QStringLiteral("preset=today&branch_id=b-hall&") + c.query, manager);
    ASSERT_EQ(answer.status, 200) << answer.body.left(200).toStdString();
    EXPECT_EQ(answer.header("content-type"), c.type);
    EXPECT_TRUE(answer.body.startsWith(c.opening)) << answer.body.left(60).toStdString();
    // The name is sent as percent-encoded UTF-8, so "gün-sonu-" travels as "g%C3%BCn-sonu-". A
    // one-element list means a second header would fail the case.
    EXPECT_EQ(dispositions(answer),
              QList<QByteArray>{"attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(c.name)});
  }
  // A week's spreadsheet is named after both ends.
  const RawAnswer week = exportFile(QStringLiteral("preset=last_7_days&format=xlsx"), owner);
  ASSERT_EQ(week.status, 200);
  // The seven days include today, hence the start at minus 6. value(0) gives an empty array when
  // the header is absent, which fails the check without an index out of range.
  EXPECT_TRUE(dispositions(week).value(0).endsWith(
      QDate::currentDate().addDays(-6).toString(Qt::ISODate).toUtf8() + '_' + day.toUtf8() +
      ".xlsx"));
}

TEST_F(ReportExportTest, RefusesWithJsonErrors) {
  const struct {
    QString query;
    QByteArray bearer;
    int status;
    const char *code;
  } cases[] = {
      {QStringLiteral("preset=today&format=xlsx"), waiter, 403, "forbidden"},
      {QStringLiteral("preset=last_7_days&format=pdf&kind=z"), owner, 422, "z_needs_one_day"},
      {QStringLiteral("preset=today&format=docx"), owner, 422, "invalid_format"},
      {QStringLiteral("preset=today&format=csv&table=staff"), owner, 422, "invalid_format"},
      {QStringLiteral("preset=last_week&format=xlsx"), owner, 422, "invalid_preset"},
      {QStringLiteral("preset=today&format=xlsx&branch_id=b-nowhere"), owner, 404,
       "branch_not_found"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.query.toStdString());
    const RawAnswer answer = exportFile(c.query, c.bearer);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.errorCode(), c.code);
    // A refusal must not carry a file name, or a client could save the JSON error as the report.
    EXPECT_TRUE(dispositions(answer).isEmpty());
  }
}

TEST_F(ReportExportTest, TestControlSetsTheDispositionHeaders) {
  const QString query = QStringLiteral("preset=today&format=csv&table=products");
  server.reportExport().setDispositions(
      QList<QByteArray>{"attachment; filename=a.csv", "attachment; filename=..\\..\\CON:x.pdf"});
  EXPECT_EQ(
      dispositions(exportFile(query, owner)),
      (QList<QByteArray>{"attachment; filename=a.csv", "attachment; filename=..\\..\\CON:x.pdf"}));
  // An empty list is an override too: it suppresses the header, whereas deleting the override
  // restores the generated name.
  server.reportExport().setDispositions(QList<QByteArray>{});
  EXPECT_TRUE(dispositions(exportFile(query, owner)).isEmpty());

  // The same over HTTP, and a reset brings the server's own name back.
  WireClient control(server.baseUrl());
  ASSERT_EQ(control
                .send("PUT", QStringLiteral("/__test/report-export/dispositions"),
                      Json{{"values", {"inline; filename=\"z.pdf\""}}})
                .status,
            200);
  EXPECT_EQ(dispositions(exportFile(query, owner)),
            QList<QByteArray>{"inline; filename=\"z.pdf\""});
  EXPECT_EQ(
      control.send("PUT", QStringLiteral("/__test/report-export/dispositions"), Json{{"values", 3}})
          .status,
      400);
  ASSERT_EQ(control.send("DELETE", QStringLiteral("/__test/report-export/dispositions")).status,
            200);
  EXPECT_TRUE(dispositions(exportFile(query, owner)).value(0).startsWith("attachment; filename*="));
}

}  // namespace

/*
 * Tests report downloads from the header that names the file to the bytes on disk. Most tests set
 * a filter or a server fault, open the screen, start an export through the fixture and then
 * compare the logged request, the toast and the contents of the folder. A few go below the screen
 * and call the repository or the API client directly, to see the error type, the retry after a
 * refused token and the timeout. Because exports run asynchronously, each step waits for an
 * observable state before the next one relies on it. The closing test checks the layout of the
 * export sheet without a download.
 */
#include "core/api/api_client.h"
#include "core/api/app_error.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/kit_text.h"
#include "design/loading_view.h"
#include "design/modal_surface.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/reports/content_disposition.h"
#include "features/reports/report_export_sheet.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/report_summary_notifier.h"
#include "features/reports/reports_repository.h"
#include "features/reports/reports_screen.h"
#include "printers.h"
#include "report_export_fixture.h"
#include "run_task.h"
#include "screen_check.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <stdexcept>

using features_testing::parseCsv;
using features_testing::readSheet;
using features_testing::ReportExportFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

TEST(ContentDispositionTest, NamesTheFileOrFails) {
  // Only the part after the last slash or backslash counts, and a plus sign stays a plus sign. A
  // header that gives no usable name falls back to "download", whereas a broken percent sequence
  // or two joined headers throw. The colon in "CON:x.pdf" survives here; the name that reaches the
  // disk is checked in a later test.
  const struct {
    std::optional<QByteArray> header;
    std::optional<QString> name;  // none: the download fails
  } cases[] = {
      {"attachment; filename*=UTF-8''rapor%20G%C3%BCnl%C3%BCk.xlsx",
       QStringLiteral("rapor Günlük.xlsx")},
      {"attachment; filename=\"z-2025-03-07.pdf\"", QStringLiteral("z-2025-03-07.pdf")},
      {"attachment; FILENAME=reports/daily.csv", QStringLiteral("daily.csv")},
      {"attachment; filename=..\\..\\CON:x.pdf", QStringLiteral("CON:x.pdf")},
      {"attachment; filename=a+b.pdf", QStringLiteral("a+b.pdf")},
      {"attachment; filename=\"a, b.pdf\"", QStringLiteral("a, b.pdf")},
      {std::nullopt, QStringLiteral("download")},
      {"attachment", QStringLiteral("download")},
      {"attachment; filename=\"..\"", QStringLiteral("download")},
      {"attachment; filename=reports/", QStringLiteral("download")},
      {"attachment; filename=%zz.pdf", std::nullopt},
      {"attachment; filename=a%2.pdf", std::nullopt},
      {"attachment; filename*=UTF-8''%C3%28.pdf", std::nullopt},  // not UTF-8
      // Qt hands two headers over as one value joined by a comma.
      {"attachment; filename=a.pdf, attachment; filename=b.pdf", std::nullopt},
  };
  for (const auto &c : cases) {
    // Names the failing case by its header, since the expectations below do not print it.
    SCOPED_TRACE(c.header.value_or("(none)").toStdString());
    if (c.name)
      EXPECT_EQ(contentDispositionFileName(c.header), *c.name);
    else
      EXPECT_THROW(contentDispositionFileName(c.header), std::invalid_argument);
  }
}

class ReportExportTest : public ReportExportFixture {
 protected:
  // Null until a summary has loaded.
  const ReportSummary *shownSummary() {
    return scope.read<ReportSummaryNotifier>().value().valueOrNull();
  }
  // The export query ends with the current locale, so the expected queries are built from it and
  // not from a fixed language.
  QString lang() { return scope.read<Translations>().locale(); }
};

TEST_F(ReportExportTest, SpreadsheetHoldsThePeriodsFigures) {
  // Set before the screen opens, so the screen starts on this period.
  scope.read<ReportFilterNotifier>().setPreset(ReportPreset::last7);
  ReportsScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->downloadButton() != nullptr; }));
  const QString path = exportedFile(screen, QStringLiteral("excel"));
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(lastExportQuery(),
            QStringLiteral("preset=last_7_days&branch_id=b-hall&format=xlsx&lang=") + lang());
  EXPECT_TRUE(path.endsWith(QStringLiteral(".xlsx")));
  const DailyReport &report = shownSummary()->report();
  // Guards the comparisons below: an empty cell converts to 0 and would match a report without
  // revenue.
  ASSERT_GT(report.revenue(), 0);

  // The summary sheet: the revenue row holds the period's revenue.
  const QHash<QString, QString> summary = readSheet(path, 1);
  ASSERT_FALSE(summary.isEmpty()) << "the workbook did not open";
  // The row is found by its label in column A, in English or Turkish, so the test does not depend
  // on where the summary puts it. For a label in A5 this keeps "5", and the amount is then read
  // from B5.
  QString revenueRow;
  for (auto it = summary.begin(); it != summary.end(); ++it)
    if (it.key().startsWith(u'A') && (it.value() == "Revenue" || it.value() == "Ciro"))
      revenueRow = it.key().mid(1);
  ASSERT_FALSE(revenueRow.isEmpty());
  // The report counts in hundredths and the sheet in whole units: 12345 there is 123.45 here.
  EXPECT_DOUBLE_EQ(summary.value("B" + revenueRow).toDouble(), double(report.revenue()) / 100);
  // A row per day, and the products in the report's order.
  const QHash<QString, QString> days = readSheet(path, 2);
  double dayTotal = 0;
  // Rows 2 to 8 are the seven days of the preset; row 1 is left out of the sum. A filled A8 with
  // no A9 shows that the list ends exactly there.
  for (int row = 2; row <= 8; ++row)
    dayTotal += days.value(QStringLiteral("B%1").arg(row)).toDouble();
  EXPECT_TRUE(days.contains("A8") && !days.contains("A9"));
  // Adding seven decimal fractions gathers rounding error, so a small tolerance is allowed.
  EXPECT_NEAR(dayTotal, double(report.revenue()) / 100, 0.001);
  const QHash<QString, QString> products = readSheet(path, 3);
  ASSERT_FALSE(report.products().isEmpty());
  EXPECT_EQ(products.value("A2"), report.products().first().name());
  EXPECT_EQ(products.value("C2").toLongLong(), report.products().first().quantity());
}

// Both PDF kinds run on one screen with the default filter, which sends today and the selected
// branch. They share a format and differ in the kind parameter.
TEST_F(ReportExportTest, PdfReportsRender) {
  ReportsScreen *screen = open();
  const struct {
    const char *kind;
    const char *query;
  } cases[] = {{"pdf", "format=pdf&kind=report"}, {"z", "format=pdf&kind=z"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    const QString path = exportedFile(screen, QString::fromLatin1(c.kind));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(lastExportQuery(), QStringLiteral("preset=today&branch_id=b-hall&") +
                                     QLatin1String(c.query) + QStringLiteral("&lang=") + lang());
    QTemporaryDir pages;
    QProcess render;
    // A separate renderer turns the pages into PNG files, so a damaged document fails here even if
    // its first bytes look right. A low resolution is enough to find ink.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), path,
                  pages.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(20000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QStringList rendered = QDir(pages.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_FALSE(rendered.isEmpty());
    // Something is drawn on the first page.
    const QImage page(pages.filePath(rendered.first()));
    // One pixel darker than mid-grey proves that the page is not blank, and the search stops
    // there. An image that did not load has no height, so the flag stays false and the test fails.
    bool inked = false;
    for (int y = 0; y < page.height() && !inked; ++y)
      for (int x = 0; x < page.width() && !inked; ++x) inked = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
    // The next pass waits for exactly one file in the folder and would time out with this one
    // still there.
    QFile::remove(path);
  }
}

TEST_F(ReportExportTest, ProductsCsvParses) {
  scope.read<ReportFilterNotifier>().setPreset(ReportPreset::last30);
  // With all branches chosen, the query carries no branch_id, as the expected text below shows.
  scope.read<ReportFilterNotifier>().setAllBranches(true);
  ReportsScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->downloadButton() != nullptr; }));
  const QString path = exportedFile(screen, QStringLiteral("csv"));
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(lastExportQuery(),
            QStringLiteral("preset=last_30_days&format=csv&table=products&lang=") + lang());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::optional<QList<QStringList>> records = parseCsv(file.readAll());
  ASSERT_TRUE(records.has_value());
  const QList<TopProduct> &products = shownSummary()->report().products();
  // One record more than the products, for the header line; product i is therefore in record i +
  // 1.
  ASSERT_EQ(records->size(), products.size() + 1);
  for (qsizetype i = 0; i < products.size(); ++i) {
    const QStringList &row = (*records)[i + 1];
    // Stops before the columns are indexed, since a short row would be read past its end.
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(row[0], products[i].name());
    EXPECT_EQ(row[2].toLongLong(), products[i].quantity());
    // Rounded, not cut: 0.29 times 100 is slightly below 29 in floating point and would otherwise
    // become 28.
    EXPECT_EQ(qRound64(row[3].toDouble() * 100), products[i].revenue());
  }
}

// The end-of-day report covers a single day. Over seven days its button is disabled and a note
// says why; over one day the button works and the note is gone.
TEST_F(ReportExportTest, EndOfDayOnlyForOneDay) {
  scope.read<ReportFilterNotifier>().setPreset(ReportPreset::last7);
  ReportsScreen *screen = open();
  ModalSurface *sheet = openExportSheet(screen);
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->findChild<GlassButton *>("export-z")->isTapEnabled());
  EXPECT_TRUE(sheet->findChild<GlassButton *>("export-pdf")->isTapEnabled());
  ASSERT_NE(sheet->findChild<KitText *>("export-z-note"), nullptr);
  EXPECT_EQ(sheet->findChild<KitText *>("export-z-note")->text(), text(u"reports.z_one_day"));
  // Closing the sheet without a choice must not start an export.
  sheet->dismiss();
  ASSERT_TRUE(waitUntil([&] { return sheet->isFinished(); }));
  EXPECT_FALSE(screen->exporting());

  // A custom range of one past day.
  const QDate day = QDate::currentDate().addDays(-3);
  scope.read<ReportFilterNotifier>().setCustomRange({day, day});
  // The summary for the new range arrives later than the filter change. Without this wait the
  // sheet could be opened while the seven-day summary is still the loaded one.
  ASSERT_TRUE(waitUntil([&] { return shownSummary() && shownSummary()->from() == day; }));
  sheet = openExportSheet(screen);
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->findChild<GlassButton *>("export-z")->isTapEnabled());
  EXPECT_EQ(sheet->findChild<KitText *>("export-z-note"), nullptr);
  // The sheet is already open, so its button is tapped directly; the fixture's export helper would
  // try to open another.
  emit sheet->findChild<GlassButton *>("export-z")->tapped();
  ASSERT_TRUE(waitUntil([&] { return downloaded().size() == 1; }, std::chrono::seconds(20)));
  const QString param = day.toString(Qt::ISODate);
  // A custom range is sent as from and to, here the same day twice, in place of a preset.
  EXPECT_EQ(
      lastExportQuery(),
      QStringLiteral("from=%1&to=%1&branch_id=b-hall&format=pdf&kind=z&lang=").arg(param) + lang());
}

TEST_F(ReportExportTest, HostileNameLandsInsideDownloads) {
  // The name tries to climb two folders up with backslashes, uses a colon and starts with a device
  // name that Windows reserves.
  setDispositions(QList<QByteArray>{"attachment; filename=..\\..\\CON:x.pdf"});
  ReportsScreen *screen = open();
  const QString path = exportedFile(screen, QStringLiteral("pdf"));
  ASSERT_FALSE(path.isEmpty());
  const QFileInfo saved(path);
  // Compared in canonical form, because a temporary folder reached through a symbolic link can
  // have two spellings.
  EXPECT_EQ(QDir(saved.absolutePath()).canonicalPath(), QDir(downloads.path()).canonicalPath());
  EXPECT_FALSE(saved.fileName().contains(u':'));
  // Windows treats CON as the device even with an extension, so replacing the colon by a dot would
  // not be enough.
  EXPECT_FALSE(saved.fileName().startsWith(QStringLiteral("CON.")));
  EXPECT_TRUE(saved.fileName().endsWith(QStringLiteral(".pdf")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
  // Nothing was written beside Downloads.
  EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("CON*")}), QStringList());
}

TEST_F(ReportExportTest, FileIsWrittenAsItComesAndACutOneLeavesNothing) {
  ReportsScreen *screen = open();
  // The answer's head and its first bytes, a stall, then the connection is cut.
  faults().cutAnswer("GET", QStringLiteral("/reports/export"), 64, std::chrono::milliseconds(1500));
  // Returns while the answer is stalled, which leaves 1500 ms to look at the half-written file.
  startExport(screen, QStringLiteral("pdf"));
  // The file being written may have no name yet (Linux makes it unnamed until it is put in
  // place), so it is found among this process's open files.
  const auto bytesBeingWritten = [&] {
    // The links under /proc point to real paths, so the folder must be canonical to match. The
    // closing slash keeps a neighbour whose name merely begins the same way from matching.
    const QString folder = QDir(downloads.path()).canonicalPath() + u'/';
    qint64 bytes = 0;
    // Each entry is a link to an open file. An unnamed file still shows its folder in the link
    // target, and its size is read through the link. System entries are included because such a
    // target does not exist as a path, so the link looks broken.
    for (const QFileInfo &open :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
      if (open.symLinkTarget().startsWith(folder)) bytes += open.size();
    return bytes;
  };
  // What came is on disk while the rest is awaited, not held until the end.
  ASSERT_TRUE(waitUntil([&] { return bytesBeingWritten() == 64; }));
  EXPECT_TRUE(screen->exporting());
  // With an unnamed file the list is empty and the loop checks nothing; with a named one, the name
  // must mark it as partial.
  for (const QString &name : downloaded())
    EXPECT_TRUE(name.startsWith(u'.') && name.endsWith(QStringLiteral(".part")))
        << name.toStdString() << ": nothing shows under its own name until it is whole";
  ASSERT_TRUE(waitUntil([&] { return toastShown() == text(u"reports.download_failed"); },
                        std::chrono::seconds(10)));
  EXPECT_FALSE(screen->exporting());
  EXPECT_EQ(downloaded(), QStringList()) << "no part of the file, nor its reserved name, is left";

  // The next download comes whole, under the name the cut one did not keep.
  const QString path = exportedFile(screen, QStringLiteral("pdf"));
  ASSERT_FALSE(path.isEmpty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // The end marker shows that the whole document arrived, which the opening bytes alone cannot.
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
  // A number in brackets would mean that the cut download still held the plain name.
  EXPECT_FALSE(QFileInfo(path).fileName().contains(QStringLiteral("(1)")));
}

TEST_F(ReportExportTest, RefusedSaveShowsTheSaveErrorAndLeavesNothing) {
  ReportsScreen *screen = open();
  // A regular file where Downloads should be refuses every save, whoever runs the test.
  ASSERT_TRUE(QDir().rmdir(downloads.path()));
  // Takes the exact path of the removed folder, so the saver finds a file where it needs a
  // directory.
  QFile blocker(downloads.path());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const qsizetype before = log().count("GET", QStringLiteral("/reports/export"));
  startExport(screen, QStringLiteral("csv"));
  ASSERT_TRUE(waitUntil([&] { return toastShown() == text(u"reports.save_failed"); },
                        std::chrono::seconds(10)));
  // The export is asked for once; a failed save does not send a second request.
  EXPECT_EQ(log().count("GET", QStringLiteral("/reports/export")), before + 1);
  EXPECT_FALSE(screen->exporting());
  EXPECT_TRUE(screen->downloadButton()->isTapEnabled());
  // Only the blocking file may be left in the parent folder, hidden entries included.
  EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QFileInfo(downloads.path()).fileName()});
  // The folder is put back so that the fixture's temporary directory has something to clean up.
  ASSERT_TRUE(QFile::remove(downloads.path()));
  ASSERT_TRUE(QDir().mkdir(downloads.path()));
}

TEST_F(ReportExportTest, UnreadableNamesFailTheDownload) {
  ReportsScreen *screen = open();
  const QList<QByteArray> cases[] = {
      {"attachment; filename=a.csv", "attachment; filename=b.csv"},  // two headers
      {"attachment; filename=%zz.csv"},
  };
  for (const QList<QByteArray> &values : cases) {
    SCOPED_TRACE(values.join(" | ").toStdString());
    setDispositions(values);
    // Both cases end in the same toast, so the request and toast counts from before the export are
    // kept. Without them the second pass would be satisfied by the message of the first.
    const qsizetype before = log().count("GET", QStringLiteral("/reports/export"));
    const qsizetype toasts = shownToasts.size();
    startExport(screen, QStringLiteral("csv"));
    ASSERT_TRUE(waitUntil([&] {
      return log().count("GET", QStringLiteral("/reports/export")) > before && !screen->exporting();
    }));
    ASSERT_TRUE(waitUntil([&] {
      return shownToasts.size() > toasts && toastShown() == text(u"reports.download_failed");
    }));
    EXPECT_TRUE(downloaded().isEmpty());
    EXPECT_TRUE(screen->downloadButton()->isTapEnabled());
  }
  // No header at all: the file is called "download".
  setDispositions(QList<QByteArray>{});
  // The failed downloads left the folder empty, so the helper's wait for a single file still holds
  // here.
  EXPECT_EQ(QFileInfo(exportedFile(screen, QStringLiteral("csv"))).fileName(),
            QStringLiteral("download"));
}

TEST_F(ReportExportTest, RefusedExportShowsTheErrorAndWritesNothing) {
  // The repository reads the byte body as the server's JSON error.
  faults().failNext("GET", QStringLiteral("/reports/export"), 403, QStringLiteral("forbidden"));
  bool opened = false;
  ReportFileSink sink;
  // Records whether a place for the file was asked for. A refusal must be recognised before that,
  // so that no empty file appears.
  sink.open = [&](const QString &) -> QIODevice * {
    opened = true;
    return nullptr;
  };
  const Result<ReportFile> refused = runTask(scope.read<ReportsRepository>().fetchReportExport(
      ReportExport::excel, std::nullopt, QDate::currentDate(), QStringLiteral("en"),
      QStringLiteral("today"), QDate::currentDate(), sink));
  EXPECT_FALSE(opened);
  ASSERT_NE(refused.error(), nullptr);
  // The status and the code survive as an API error even though the request expected a file and
  // not JSON.
  const ApiError *api = refused.error()->as<ApiError>();
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(api->status, 403);
  EXPECT_EQ(api->code, QStringLiteral("forbidden"));

  ReportsScreen *screen = open();
  // The fault covers one request and the direct call used it up, so it is set again for the
  // screen.
  faults().failNext("GET", QStringLiteral("/reports/export"), 403, QStringLiteral("forbidden"));
  startExport(screen, QStringLiteral("excel"));
  ASSERT_TRUE(waitUntil([&] { return toastShown() == text(u"reports.download_failed"); }));
  EXPECT_TRUE(downloaded().isEmpty());
  EXPECT_FALSE(screen->exporting());
}

TEST_F(ReportExportTest, DownloadsRenewTheSignInAndTakeTheirOwnReceiveTimeout) {
  const QueryParams query{{QStringLiteral("preset"), QStringLiteral("today")},
                          {QStringLiteral("format"), QStringLiteral("csv")},
                          {QStringLiteral("table"), QStringLiteral("products")}};
  QBuffer written;
  written.open(QIODevice::WriteOnly);
  int opened = 0;
  // Counts how often a device is asked for, and hands out the same buffer each time.
  const DownloadTarget target{[&](const TransportAnswer &) -> QIODevice * {
                                ++opened;
                                return &written;
                              },
                              {}};
  // A refused token is renewed once and the download asked again; the refusal opens nothing.
  revokeAccessTokens();
  const TransportAnswer answer = runTask(
      api->download(QStringLiteral("/reports/export"), query, std::chrono::seconds(60), target));
  EXPECT_TRUE(written.data().startsWith("Product,"));
  // The bytes went to the device as they came, so the answer carries none of them.
  EXPECT_TRUE(answer.body.isEmpty());
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(answer.header("Content-Disposition").has_value());
  EXPECT_EQ(log().count("POST", QStringLiteral("/auth/refresh")), 1);
  // The refused request and its repetition make two, with one renewal between them and one opened
  // device.
  EXPECT_EQ(log().count("GET", QStringLiteral("/reports/export")), 2);

  // The limit given is this request's own: a slow answer past it fails as a receive timeout.
  faults().delay("GET", QStringLiteral("/reports/export"), std::chrono::milliseconds(1500), 1);
  try {
    // The server waits 1500 ms and this request allows 300, so the limit passes first. The call
    // reports failure by throwing, and a normal return is therefore marked as a failure on the
    // next line.
    runTask(api->download(QStringLiteral("/reports/export"), query, std::chrono::milliseconds(300),
                          target));
    ADD_FAILURE() << "the download did not time out";
  } catch (const AppError &error) {
    const NetworkError *network = error.as<NetworkError>();
    // Null when the error is of another kind; the message then tells which one came.
    ASSERT_NE(network, nullptr) << error.message().toStdString();
    EXPECT_EQ(network->message, QStringLiteral("receiveTimeout"));
  }
}

TEST_F(ReportExportTest, PageLeftDuringExportSavesNothing) {
  // Leaving means either that the screen is destroyed or that it is only hidden; both must abandon
  // the running export.
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "tab left");
    // Holds the answer back long enough for the page to be left before the file arrives.
    faults().delay("GET", QStringLiteral("/reports/export"), std::chrono::milliseconds(400), 1);
    // Turns null when the screen is deleted, so the checks after the first pass do not touch a
    // dead object.
    QPointer<ReportsScreen> screen = open();
    const qsizetype before = log().count("GET", QStringLiteral("/reports/export"));
    startExport(screen, QStringLiteral("excel"));
    ASSERT_TRUE(waitUntil([&] { return screen->exporting(); }));
    if (closed)
      delete screen.data();
    else
      screen->hide();
    ASSERT_TRUE(waitUntil([&] {
      return log().count("GET", QStringLiteral("/reports/export")) > before &&
             (!screen || !screen->exporting());
    }));
    // Absence can only be checked after a pause: a late file or toast gets time to appear.
    QTest::qWait(200);
    EXPECT_TRUE(downloaded().isEmpty());
    EXPECT_TRUE(toastShown().isEmpty()) << toastShown().toStdString();
    // A tab that was only left can download again once it shows.
    if (screen) {
      EXPECT_FALSE(screen->exporting());
      // The hidden screen still exists in this pass and is removed by hand; in the other pass the
      // pointer is already null.
      delete screen.data();
    }
  }
}

TEST_F(ReportExportTest, DownloadButtonFollowsTheFlagAndTheDownload) {
  setExportFlag(false);
  ReportsScreen *screen = open();
  // A missing button proves something only once the screen has built its content, so the section
  // bar is awaited first.
  ASSERT_TRUE(waitUntil([&] { return screen->sectionBar() != nullptr; }));
  EXPECT_EQ(screen->downloadButton(), nullptr);
  setExportFlag(true);
  ASSERT_TRUE(waitUntil([&] { return screen->downloadButton() != nullptr; }));

  // Keeps the export running while the disabled button and the spinner are looked at.
  faults().delay("GET", QStringLiteral("/reports/export"), std::chrono::milliseconds(300), 1);
  startExport(screen, QStringLiteral("csv"));
  ASSERT_TRUE(waitUntil([&] { return screen->exporting(); }));
  EXPECT_FALSE(screen->downloadButton()->isTapEnabled());
  EXPECT_NE(screen->findChild<ProgressSpinner *>("reports-export-spinner"), nullptr);
  EXPECT_TRUE(screen->findChild<ProgressSpinner *>("reports-export-spinner")->isVisible());
  // A second press does nothing while the first runs.
  QTest::mouseClick(screen->downloadButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return downloaded().size() == 1; }, std::chrono::seconds(20)));
  EXPECT_TRUE(screen->downloadButton()->isTapEnabled());
  EXPECT_FALSE(screen->findChild<ProgressSpinner *>("reports-export-spinner")->isVisible());
  // Checked after the file has arrived; a second request would show that the extra press got
  // through.
  EXPECT_EQ(log().count("GET", QStringLiteral("/reports/export")), 1);
}

TEST_F(ReportExportTest, ExportSheetPassesTheScreenCheck) {
  const QDate day = QDate::currentDate();
  // Seven days ending today, so that the sheet is checked with its end-of-day note; the other
  // summary covers one day and leaves the note out. Reports read from an empty object are enough,
  // as the choice depends on the dates.
  const ReportSummary week(day.addDays(-6), day, DailyReport::fromJson(Json::object()), {});
  const ReportSummary oneDay(day, day, DailyReport::fromJson(Json::object()), {});
  for (const ReportSummary &summary : {week, oneDay}) {
    const QStringList failures = screen_check::checkScreen(
        [&](const screen_check::ScreenLook &look) {
          auto *page = new QWidget;
          auto *column = new QVBoxLayout(page);
          column->setContentsMargins(24, 24, 24, 24);
          // The sheet's content width: a dialog on wide windows, the whole width below.
          page->setMaximumWidth(look.width >= 600 ? 520 : look.width);
          column->addWidget(
              reportExportSheetContent(scope.read<Translations>(), summary, [](ReportExport) {}));
          // The stretch takes the spare height, so the content keeps its own size at the top and
          // is not pulled apart.
          column->addStretch();
          return page;
        },
        {.height = 400, .translations = &scope.read<Translations>(), .prepare = {}});
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
  }
}

}  // namespace

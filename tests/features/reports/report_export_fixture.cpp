/*
 * Drives a report download through the real screen against the development server and reads the
 * resulting files back. Setup signs in and points the file saver at a temporary folder before a
 * screen is opened; the helpers then open the sheet, tap one of its buttons and poll until the
 * toast and the file agree. Toasts are gathered in a list from setup on, so a test can look at the
 * latest one or compare counts. The two readers at the end turn a workbook sheet or a CSV text
 * into plain values.
 */
#include "report_export_fixture.h"

#include "core/config/feature.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/storage/file_saver.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "dev_server.h"
#include "features/reports/reports_screen.h"
#include "printers.h"
#include "run_task.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace features_testing {

namespace {

// With -p, unzip writes the member to its standard output. A failure gives an empty array, from
// which the XML loops below get no cells, so callers check for an empty result.
QByteArray unzipped(const QString &archive, const QString &member) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
  if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0) return {};
  return unzip.readAllStandardOutput();
}

}  // namespace

void ReportExportFixture::SetUp() {
  TableServiceFixture::SetUp();
  signIn("owner@demo.example", "owner-demo-pass");
  scope.override<FileSaver>(std::make_unique<FileSaver>(downloads.path(), downloads.path()));
  window.resize(1000, 800);
  new KitContext(&window);
  QObject::connect(&OverlayLayer::of(&window).toasts(), &ToastQueue::shown, &window,
                   [this](const QString &message) { shownToasts << message; });
}

// The window owns the screen, but a test may delete it earlier. The window is shown too because a
// child widget is visible only when its ancestors are.
ReportsScreen *ReportExportFixture::open() {
  auto *screen = new ReportsScreen(scope, &window);
  screen->resize(window.size());
  window.show();
  screen->show();
  return screen;
}

// Returns a value, so it cannot use ASSERT; callers must check for null.
ModalSurface *ReportExportFixture::openExportSheet(ReportsScreen *screen) {
  EXPECT_TRUE(waitUntil([&] {
    return screen->downloadButton() && screen->downloadButton()->isTapEnabled() &&
           screen->downloadButton()->isVisible();
  }));
  if (!screen->downloadButton()) return nullptr;
  QTest::mouseClick(screen->downloadButton(), Qt::LeftButton);
  ModalSurface *sheet = nullptr;
  EXPECT_TRUE(waitUntil([&] {
    sheet = OverlayLayer::of(&window).topSurface();
    // A finished surface is passed over, so a sheet left from an earlier export is not taken for
    // the new one.
    return sheet && !sheet->isFinished() && sheet->findChild<GlassButton *>("export-excel");
  }));
  return sheet;
}

// Returns once the sheet has closed, when the download may still be running. A failed ASSERT
// leaves only this function, not the calling test.
void ReportExportFixture::startExport(ReportsScreen *screen, const QString &kind) {
  ModalSurface *sheet = openExportSheet(screen);
  ASSERT_NE(sheet, nullptr);
  GlassButton *button = sheet->findChild<GlassButton *>(QStringLiteral("export-") + kind);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isTapEnabled());
  emit button->tapped();
  ASSERT_TRUE(waitUntil([&] { return sheet->isFinished(); }));
}

QStringList ReportExportFixture::downloaded() const {
  // Hidden and system entries are listed as well, so a leftover partial file with a leading dot is
  // noticed.
  return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QString ReportExportFixture::exportedFile(ReportsScreen *screen, const QString &kind) {
  startExport(screen, kind);
  // Looked up again on each poll, as the server's answer decides the name. The wait needs exactly
  // one file in the folder, so a test that exports twice must remove the first file in between.
  const auto path = [&] { return QDir(downloads.path()).filePath(downloaded().value(0)); };
  const auto savedToast = [&] {
    return text(u"reports.saved_to", {{"path", QDir::toNativeSeparators(path())}});
  };
  EXPECT_TRUE(waitUntil([&] { return downloaded().size() == 1 && toastShown() == savedToast(); },
                        std::chrono::seconds(20)))
      << toastShown().toStdString();
  if (downloaded().size() != 1) return {};
  return path();
}

QString ReportExportFixture::lastExportQuery() {
  const auto entries = log().matching("GET", QStringLiteral("/reports/export"));
  return entries.empty() ? QString() : entries.back().query.toString();
}

QString ReportExportFixture::text(const char16_t *key, const TextArgs &args) {
  return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)), args);
}

void ReportExportFixture::setDispositions(std::optional<QList<QByteArray>> values) {
  server->reportExport().setDispositions(std::move(values));
}

void ReportExportFixture::revokeAccessTokens() {
  server->sessions().revokeAccessTokens();
}

void ReportExportFixture::setExportFlag(bool on) {
  // The version rises with each call, 101 and then 102, so a later configuration is newer than the
  // one before. The refresh has completed when this returns.
  server->documents().setConfig(
      {{"version", ++m_configVersion},
       {"flags", {{featureKey(Feature::reportsExport).toStdString(), on}}}});
  testing_support::runTask(scope.read<RemoteConfigNotifier>().refresh());
}

QHash<QString, QString> readSheet(const QString &xlsxPath, int sheet) {
  QStringList shared;
  QXmlStreamReader strings(unzipped(xlsxPath, QStringLiteral("xl/sharedStrings.xml")));
  while (!strings.atEnd()) {
    if (strings.readNext() != QXmlStreamReader::StartElement) continue;
    // One shared string may be split into several formatted runs, so each si opens an entry and
    // its t parts are joined: "Rev" and "enue" give one "Revenue".
    if (strings.name() == QLatin1String("si")) shared << QString();
    if (strings.name() == QLatin1String("t") && !shared.isEmpty())
      shared.last() += strings.readElementText();
  }
  QHash<QString, QString> cells;
  QXmlStreamReader xml(unzipped(xlsxPath, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
  QString reference, type;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("c")) {
      // The value element sits inside its cell, so reference and type are kept until it comes.
      // With type "s" the value is an index: 3 means the fourth shared string. A cell without a
      // value gets no entry.
      reference = xml.attributes().value(QLatin1String("r")).toString();
      type = xml.attributes().value(QLatin1String("t")).toString();
    } else if (xml.name() == QLatin1String("v")) {
      const QString value = xml.readElementText();
      cells.insert(reference, type == QLatin1String("s") ? shared.value(value.toInt()) : value);
    }
  }
  return cells;
}

std::optional<QList<QStringList>> parseCsv(const QByteArray &bytes) {
  const QString text = QString::fromUtf8(bytes);
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  // Tells a quoted empty field at the end of the text from no field at all: a lone pair of quotes
  // is one record with one empty field.
  bool fieldStarted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // A doubled quote inside quotes stands for one quote, and the second is skipped so that it
      // does not close the field.
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == u'"') {
      if (!field.isEmpty()) return std::nullopt;  // a quote inside an unquoted field
      quoted = fieldStarted = true;
    } else if (c == u',') {
      record << field;
      field.clear();
      fieldStarted = false;
    } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      record << field;
      records << record;
      record.clear();
      field.clear();
      fieldStarted = false;
      ++i;
    } else if (c == u'\n' || c == u'\r') {
      return std::nullopt;  // records end in CRLF
    } else {
      field += c;
    }
  }
  if (quoted) return std::nullopt;
  // The last record may lack its line end. After a closing CRLF nothing is pending, so no empty
  // record is added.
  if (!field.isEmpty() || fieldStarted || !record.isEmpty()) {
    record << field;
    records << record;
  }
  return records;
}

}  // namespace features_testing

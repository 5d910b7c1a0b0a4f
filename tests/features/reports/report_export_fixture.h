#pragma once

#include "core/i18n/translations.h"
#include "table_service_fixture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>

class ModalSurface;
class ReportsScreen;

namespace features_testing {

// The Reports tab of the demo owner with a Downloads folder of its own, and the steps of a
// download through the screen.
class ReportExportFixture : public TableServiceFixture {
 protected:
  void SetUp() override;

  ReportsScreen *open();
  // Taps the download button and waits for the export sheet.
  ModalSurface *openExportSheet(ReportsScreen *screen);
  // Taps the download button, then the sheet's button of the kind ("excel", "pdf", "z", "csv").
  void startExport(ReportsScreen *screen, const QString &kind);
  // The message of the last toast that came on screen, empty when none did.
  QString toastShown() const { return shownToasts.value(shownToasts.size() - 1); }
  // The files in Downloads.
  QStringList downloaded() const;
  // The file of one export: started, then waited for until its toast shows.
  QString exportedFile(ReportsScreen *screen, const QString &kind);
  QString lastExportQuery();
  QString text(const char16_t *key, const TextArgs &args = {});

  // Answers every export with these Content-Disposition headers, one per value.
  void setDispositions(std::optional<QList<QByteArray>> values);
  // Every access token is refused from now on; the sign-ins stay and can be renewed.
  void revokeAccessTokens();
  // Turns the "reports.export" flag on or off through the configuration.
  void setExportFlag(bool on);

  // Downloads sits in a folder of its own, so a test can look beside it without seeing what
  // other processes leave in the shared temporary folder.
  QTemporaryDir home;
  QTemporaryDir downloads{home.filePath(QStringLiteral("Downloads-XXXXXX"))};
  QWidget window;
  QStringList shownToasts;

 private:
  int m_configVersion = 100;
};

// A small .xlsx reader: every cell of a sheet (1 = the first) by its reference ("B4"), shared
// strings resolved; the archive is opened with unzip.
QHash<QString, QString> readSheet(const QString &xlsxPath, int sheet);
// The records of an RFC 4180 text; none when it does not parse.
std::optional<QList<QStringList>> parseCsv(const QByteArray &bytes);

}  // namespace features_testing

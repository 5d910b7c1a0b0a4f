/*
 * Tests how a given name becomes a plain file name and how bytes are then saved under it. The
 * first half feeds a table of names to safeFileName; the second runs FileSaver on folders inside a
 * temporary directory and looks at what is really on disk. Saves are asynchronous tasks, so each
 * one goes through runTask, which gives back the saved path or rethrows the error.
 */
#include "core/storage/file_saver.h"
#include "core/storage/safe_file_name.h"

#include "printers.h"
#include "run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

struct NameCase {
  const char *name;
  QString given;
  QString saved;
};
// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const NameCase &c, std::ostream *os) {
  *os << c.name;
}

class SafeFileName : public testing::TestWithParam<NameCase> {};

TEST_P(SafeFileName, NeverLeavesTheFolder) {
  EXPECT_EQ(safeFileName(GetParam().given), GetParam().saved);
}

// Each forbidden character becomes one underscore, so the run >|?* turns into four. The case names
// become part of the test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileName,
    testing::Values(NameCase{"ParentStepIsDropped", "../evil.pdf", "evil.pdf"},
                    NameCase{"FoldersAreDropped", "a/b.csv", "b.csv"},
                    NameCase{"WindowsFoldersAreDropped", "C:\\Users\\x\\..\\c.png", "c.png"},
                    NameCase{"DeviceNameIsRenamed", "CON.csv", "_CON.csv"},
                    NameCase{"DeviceNameInAnyCase", "lpt1", "_lpt1"},
                    NameCase{"DeviceWordInsideANameIsFine", "CONsole.csv", "CONsole.csv"},
                    NameCase{"ForbiddenCharactersAreReplaced", "Q1: \"best\" <tables>|?*.csv",
                             "Q1_ _best_ _tables____.csv"},
                    NameCase{"ControlCharactersAreReplaced", QStringLiteral("a\tb\nc\x7f.csv"),
                             "a_b_c_.csv"},
                    NameCase{"OnlyDotsGivesADefault", "..", "download"},
                    NameCase{"TrailingDotsAndSpacesGo", "table 4-qr.png. ", "table 4-qr.png"},
                    NameCase{"TurkishNameIsKept", "Bahçe Masa 3-qr.png", "Bahçe Masa 3-qr.png"}),
    [](const auto &info) { return std::string(info.param.name); });

// The limit counts UTF-8 bytes, not characters: 300 letters of two bytes each make 600 bytes
// before the extension, so a cut at 200 characters would still be too long.
TEST(SafeFileNameLength, LongNamesAreCutKeepingTheExtension) {
  const QString name = safeFileName(QString(300, QChar(u'ş')) + ".xlsx");
  EXPECT_LE(name.toUtf8().size(), 200);
  EXPECT_TRUE(name.endsWith(".xlsx"));
}

class FileSaverTest : public testing::Test {
 protected:
  QString downloads() const { return m_root.filePath("Downloads"); }
  QString documents() const { return m_root.filePath("Documents"); }
  // The marker text keeps a file that can't be opened from looking like an empty one.
  static QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }

  // Removed with the fixture, so each test has its own root. Neither subfolder is made here; a
  // successful save has to create the one it uses.
  QTemporaryDir m_root;
};

TEST_F(FileSaverTest, PathLikeNamesLandInsideDownloads) {
  FileSaver saver(downloads(), documents());
  for (const QString &name :
       {QStringLiteral("../evil.pdf"), QStringLiteral("a/b.csv"), QStringLiteral("CON.csv")}) {
    const QString path = runTask(saver.saveFile(name, "bytes", QRect()));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(downloads()).absolutePath())
        << name.toStdString();
  }
  // The exact listing also shows that no extra file, such as a partial one, stays behind.
  EXPECT_EQ(QDir(downloads()).entryList(QDir::Files, QDir::Name),
            (QStringList{"_CON.csv", "b.csv", "evil.pdf"}));
  EXPECT_FALSE(QFile::exists(m_root.filePath("evil.pdf")));
}

TEST_F(FileSaverTest, SameNameTwiceKeepsBothFiles) {
  FileSaver saver(downloads(), documents());
  const QString first = runTask(saver.saveFile("report.csv", "first", QRect()));
  const QString second = runTask(saver.saveFile("report.csv", "second", QRect()));
  EXPECT_EQ(QFileInfo(first).fileName(), "report.csv");
  // The number goes before the extension, so the second file keeps its type.
  EXPECT_EQ(QFileInfo(second).fileName(), "report (1).csv");
  EXPECT_EQ(contentOf(first), "first");
  EXPECT_EQ(contentOf(second), "second");
}

TEST_F(FileSaverTest, WithoutDownloadsTheDocumentsFolderIsUsed) {
  FileSaver saver(QString(), documents());
  const QString path = runTask(saver.saveFile("Masa 1-qr.png", "png", QRect(0, 0, 0, 0)));
  EXPECT_EQ(path, QDir::toNativeSeparators(QDir(documents()).filePath("Masa 1-qr.png")));
  EXPECT_EQ(contentOf(path), "png");
}

TEST_F(FileSaverTest, UnwritableFolderFailsWithTheFileSystemError) {
  // A regular file where the folder should be refuses every save, whoever runs the test.
  QFile blocker(downloads());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  FileSaver saver(downloads(), documents());
  EXPECT_THROW(runTask(saver.saveFile("report.pdf", "pdf", QRect())), FileSaveError);
  // A failed save must not quietly move to the documents folder: that one is for when no downloads
  // folder is given at all.
  EXPECT_FALSE(QFile::exists(documents()));
}

}  // namespace

/*
 * Tests the values table administration derives and the writes it sends. Plain functions are
 * called on fixed inputs first, for guest links, QR file names, QR pictures, field rules and
 * grouping by area; the picture is read back with zbar, so it is judged as a scanner would see it.
 * The repository cases then talk to a development server as a manager and compare both the results
 * and the bodies the server logged.
 */
#include "core/i18n/turkish_letters.h"
#include "features/branches/venue_repository.h"
#include "features/tables_admin/guest_menu_link.h"
#include "features/common/qr_code.h"
#include "features/tables_admin/qr_file_name.h"
#include "features/tables_admin/table_field_rules.h"
#include "features/tables_admin/table_groups.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_fixture.h"

#include <QImage>

#include <gtest/gtest.h>
#include <zbar.h>

using features_testing::TableServiceFixture;
using testing_support::runTask;

namespace {

TableInfo tableIn(const char *id, const char *area) {
  TableInfo::Fields fields;
  fields.id = QString::fromLatin1(id);
  fields.name = fields.id;
  fields.area = QString::fromUtf8(area);
  return TableInfo(std::move(fields));
}

QStringList idsOf(const QList<TableInfo> &tables) {
  QStringList ids;
  for (const TableInfo &table : tables) ids << table.id();
  return ids;
}

// The texts zbar reads from a picture, as Debian's scanner sees it.
QStringList decodedTexts(const QImage &picture) {
  using namespace zbar;
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  QByteArray pixels;
  // QImage pads rows to a multiple of four bytes, while zbar expects them without gaps, so only
  // the width is copied: a picture 1022 wide would otherwise slip by two bytes per row.
  for (int y = 0; y < grey.height(); ++y)
    pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
  zbar_image_scanner_t *scanner = zbar_image_scanner_create();
  // Everything is switched off first and QR codes on after; the other order would switch QR off
  // again.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t *image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
  // Without a cleanup handler zbar only borrows the pixels, so the byte array has to outlive the
  // image.
  zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
  zbar_scan_image(scanner, image);
  QStringList texts;
  for (const zbar_symbol_t *symbol = zbar_image_first_symbol(image); symbol;
       symbol = zbar_symbol_next(symbol))
    texts << QString::fromUtf8(zbar_symbol_get_data(symbol));
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return texts;
}

// The company slug replaces the host's api label or, when there is none, goes in front of the
// host. The localhost and numeric bases all give the local menu host on port 8880. For other hosts
// the scheme stays, default ports 443 and 80 are dropped and 8443 is kept. An empty token leaves
// out the query, and reserved characters in a token are percent-encoded.
TEST(GuestMenuLinkTest, LinkFollowsTheApiHost) {
  struct Case {
    const char *base;
    const char *token;
    const char *link;
  };
  const Case cases[] = {
      {"https://api.zelpo.app/v1", "T1", "https://acme-cafe.zelpo.app/center?table=T1"},
      {"https://api.zelpo.app", "", "https://acme-cafe.zelpo.app/center"},
      {"https://api.zelpo.app:443/v1", "T1", "https://acme-cafe.zelpo.app/center?table=T1"},
      {"http://localhost:8787/v1", "T1",
       "http://acme-cafe.menu.zelpo.localhost:8880/center?table=T1"},
      {"https://10.0.2.2/v1", "T1", "http://acme-cafe.menu.zelpo.localhost:8880/center?table=T1"},
      {"http://192.168.1.20:9000", "T1",
       "http://acme-cafe.menu.zelpo.localhost:8880/center?table=T1"},
      {"https://zelpo.example:8443/v1?x=1", "T1",
       "https://acme-cafe.zelpo.example:8443/center?table=T1"},
      {"http://zelpo.example:80", "a b&c", "http://acme-cafe.zelpo.example/center?table=a%20b%26c"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(guestMenuLink(QString::fromLatin1(c.base), QStringLiteral("center"),
                            QString::fromLatin1(c.token), QStringLiteral("acme-cafe")),
              QString::fromLatin1(c.link))
        << c.base;
}

// Each bad value is tried both as the path slug and as the company slug in the host. The trailing
// newline catches a pattern whose end anchor also matches before a final line break.
TEST(GuestMenuLinkTest, SlugsThatCouldLeaveTheHostGiveNoLink) {
  const QString base = QStringLiteral("https://api.zelpo.app/v1");
  for (const char *slug :
       {"evil.com/x", "a.b", "a@b", "a/b", "A", "", "a b", "café", "center\n", "center\nevil"}) {
    const QString bad = QString::fromUtf8(slug);
    EXPECT_EQ(guestMenuLink(base, bad, QStringLiteral("T"), QStringLiteral("acme")), std::nullopt)
        << slug;
    EXPECT_EQ(guestMenuLink(base, QStringLiteral("center"), QStringLiteral("T"), bad), std::nullopt)
        << slug;
  }
}

// A run of other characters becomes one hyphen, and hyphens at the ends fall away: the space and
// hash in "Teras #2" give a single one. When nothing is left, as with "!!", the name falls back to
// "table".
TEST(QrFileNameTest, NamesFoldTurkishLettersAndKeepPlainOnes) {
  const std::pair<const char *, const char *> cases[] = {
      {"Bahçe 1", "bahce-1-qr.png"},  {"Şömine Önü", "somine-onu-qr.png"},
      {"Teras #2", "teras-2-qr.png"}, {"!!", "table-qr.png"},
      {"   ", "table-qr.png"},        {"ÇĞÖŞÜ", "cgosu-qr.png"},
      {"--Bar--", "bar-qr.png"},      {"Işık", "isik-qr.png"},
  };
  for (const auto &[name, file] : cases)
    EXPECT_EQ(qrFileName(QString::fromUtf8(name)), QString::fromUtf8(file)) << name;
  // A capital passes through the fold unchanged, so ÇĞÖŞÜ can end as cgosu only if it is
  // lower-cased first.
  EXPECT_EQ(foldTurkishLetter(u'Ç'), QChar(u'Ç'));
  EXPECT_EQ(foldTurkishLetter(u'ı'), QChar(u'i'));
}

TEST(QrPngTest, PngIsTheLinkAtFullSizeWithItsQuietZone) {
  const QString link = QStringLiteral("https://demo.zelpo.app/main-hall?table=Q7xYt2");
  const QByteArray png = renderQrPng(link);
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(png, "PNG"));
  EXPECT_EQ(picture.size(), QSize(1024, 1024));
  EXPECT_EQ(decodedTexts(picture), QStringList{link});

  // The finder pattern's corner starts right after four modules of white.
  const int n = QrCode::encode(link).size();
  // The quiet zone adds four modules on each side. A code of 29 modules, for example, gives 1024 /
  // 37, about 27.7 pixels a module, and a zone of 111 pixels: pixel 110 is white and pixel 111
  // black.
  const double module = 1024.0 / (n + 8);
  const int zone = int(std::lround(4 * module));
  EXPECT_EQ(picture.pixelColor(zone - 1, zone - 1), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(zone, zone), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(zone + int(module), zone), QColor(Qt::black));
  // Only black and white: module edges on whole pixels leave no grey seams.
  for (int x = 0; x < 1024; x += 3) {
    const QRgb pixel = picture.pixel(x, 512);
    EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << x;
  }
  // Lower-case letters need byte mode, where the largest QR code holds 2953 bytes, so 4000 cannot
  // fit.
  EXPECT_THROW(renderQrPng(QString(4000, QLatin1Char('x'))), QrRenderError);
}

// A capacity is a whole number from 1 to 100, or blank for none. A plus sign and outer spaces
// pass; the long run of nines must be refused, not overflow into range.
TEST(TableRulesTest, CapacityNameAndArea) {
  for (const char *bad : {"0", "101", "-5", "12.5", "abc", "1e2", "99999999999999999999"})
    EXPECT_FALSE(table_rules::isValidCapacity(QString::fromLatin1(bad))) << bad;
  for (const char *good : {"", "  ", "1", "100", "+7", " 12 "})
    EXPECT_TRUE(table_rules::isValidCapacity(QString::fromLatin1(good))) << good;
  EXPECT_EQ(table_rules::capacityOf(QStringLiteral("+7")), 7);
  EXPECT_EQ(table_rules::capacityOf(QString()), std::nullopt);
  EXPECT_TRUE(table_rules::isValidName(QString(40, QLatin1Char('n'))));
  EXPECT_TRUE(table_rules::isNameTooLong(QString(41, QLatin1Char('n'))));
  // A blank name is invalid yet not too long, so the two faults can be told apart.
  EXPECT_FALSE(table_rules::isValidName(QStringLiteral("   ")));
  EXPECT_FALSE(table_rules::isNameTooLong(QStringLiteral("   ")));
  EXPECT_FALSE(table_rules::isValidArea(QString(41, QLatin1Char('a'))));
  EXPECT_TRUE(table_rules::isValidArea(QString()));
}

// Outer spaces are ignored but case is not: t1 and t3 share a group, t4 stands alone. Tables
// without an area form their own group, in second place here because t2 comes second, while
// knownAreas leaves the empty area out.
TEST(TableGroupsTest, AreasAreTrimmedAndKeptInFirstAppearance) {
  const QList<TableInfo> tables = {tableIn("t1", " Bahçe"), tableIn("t2", ""),
                                   tableIn("t3", "Bahçe"), tableIn("t4", "bahçe")};
  const QList<TableGroup> groups = groupTablesByArea(tables);
  ASSERT_EQ(groups.size(), 3);
  EXPECT_EQ(groups[0].area, QStringLiteral("Bahçe"));
  EXPECT_EQ(idsOf(groups[0].tables), (QStringList{"t1", "t3"}));
  EXPECT_EQ(groups[1].area, QString());
  EXPECT_EQ(groups[2].area, QStringLiteral("bahçe"));
  EXPECT_EQ(knownAreas(tables), (QStringList{"Bahçe", "bahçe"}));
  const QList<TableInfo> three = {tableIn("a", ""), tableIn("b", ""), tableIn("c", "")};
  // The last number is the position after the move: a taken from 0 to 2 ends behind c.
  EXPECT_EQ(idsOf(movedTable(three, 0, 2)), (QStringList{"b", "c", "a"}));
  EXPECT_EQ(idsOf(movedTable(three, 2, 0)), (QStringList{"c", "a", "b"}));
}

// Signs a manager in over the base fixture's waiter. The base SetUp runs first because it creates
// the server and client that signIn uses.
class VenueRepositoryTest : public TableServiceFixture {
 protected:
  void SetUp() override {
    TableServiceFixture::SetUp();
    signIn("manager@demo.example", "manager-demo-pass");
  }
  VenueRepository &venue() { return scope.read<VenueRepository>(); }
  // Gives the newest matching request's body, or a default Json when there is none, since back()
  // needs a non-empty list.
  Json lastBody(const QByteArray &method, const QString &path) {
    const auto entries = log().matching(method, path);
    return entries.empty() ? Json() : entries.back().body;
  }
};

// Bodies are compared as text, so key order counts. Creating without a capacity leaves the key
// out, while updating without one sends null, which clears the 4 stored just before.
TEST_F(VenueRepositoryTest, TableWritesSendTheirBodiesInOrder) {
  const Result<TableInfo> created = runTask(venue().createTable(
      QStringLiteral("b-hall"), QStringLiteral("Corner"), QString(), std::nullopt, false));
  ASSERT_TRUE(created.isSuccess()) << *created.error();
  EXPECT_EQ(lastBody("POST", QStringLiteral("/branches/b-hall/tables")).dump(),
            R"({"name":"Corner","area":"","is_active":false})");
  EXPECT_FALSE(created.value()->isActive());

  const QString id = created.value()->id();
  const Result<TableInfo> sized =
      runTask(venue().updateTable(id, QStringLiteral("Corner"), QStringLiteral("Hall"), 4, true));
  ASSERT_TRUE(sized.isSuccess());
  EXPECT_EQ(sized.value()->capacity(), 4);
  const Result<TableInfo> emptied = runTask(venue().updateTable(
      id, QStringLiteral("Corner"), QStringLiteral("Hall"), std::nullopt, true));
  ASSERT_TRUE(emptied.isSuccess());
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/tables/*")).dump(),
            R"({"name":"Corner","area":"Hall","capacity":null,"is_active":true})");
  EXPECT_EQ(emptied.value()->capacity(), std::nullopt);

  const Result<TableInfo> rotated = runTask(venue().rotateTableQr(id));
  ASSERT_TRUE(rotated.isSuccess());
  EXPECT_NE(rotated.value()->qrCode(), created.value()->qrCode());
  EXPECT_TRUE(runTask(venue().deleteTable(id)).isSuccess());
  const Result<std::monostate> again = runTask(venue().deleteTable(id));
  ASSERT_NE(again.error(), nullptr);
  EXPECT_EQ(again.error()->as<ApiError>()->code, QStringLiteral("table_not_found"));
}

TEST_F(VenueRepositoryTest, ReorderSendsTheIdsAndARefusalNamesItsCode) {
  const Result<QList<TableInfo>> listed = runTask(venue().listTables(QStringLiteral("b-terrace")));
  ASSERT_TRUE(listed.isSuccess());
  QStringList ids = idsOf(*listed.value());
  // The rotated list still holds every id, so the server takes it; the later call drops the first
  // id and is refused as incomplete.
  ids.move(0, ids.size() - 1);
  ASSERT_TRUE(runTask(venue().reorderTables(QStringLiteral("b-terrace"), ids)).isSuccess());
  EXPECT_EQ(idsOf(*runTask(venue().listTables(QStringLiteral("b-terrace"))).value()), ids);

  const Result<std::monostate> refused =
      runTask(venue().reorderTables(QStringLiteral("b-terrace"), ids.mid(1)));
  ASSERT_NE(refused.error(), nullptr);
  EXPECT_EQ(refused.error()->as<ApiError>()->code, QStringLiteral("invalid_order"));
}

}  // namespace

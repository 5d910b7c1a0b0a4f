/*
 * Follows a menu photo from raw bytes to the stored picture, first by handing made-up bytes
 * straight to fitPhotoForUpload and then by driving the product editor through a file dialog, a
 * save and a download. Both tests make their input with phonePhoto and judge the result by
 * decoding it again, so size, format and upright position are read from the bytes themselves. The
 * red quarter serves as the marker: it lies on the left of the stored pixels and comes to the top
 * only when the orientation has been honoured.
 */
#include "design/file_dialogs.h"
#include "design/glass_button.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "dev_server.h"
#include "features/menu/photo_fitting.h"
#include "features/menu/photo_picker_tile.h"
#include "features/menu/picked_photo.h"
#include "features/menu/product_editor.h"
#include "menu_screen_fixture.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_store.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using features_testing::MenuScreenFixture;
using testing_support::waitUntil;

namespace {

const QColor kRed(220, 16, 16);
const QColor kBlue(16, 16, 220);

// A photo as a phone writes it: the stored picture's left quarter red and the rest blue, with
// grain so it does not compress to nothing, and an EXIF orientation (6: turn a quarter
// clockwise to show it) in front of the pixels.
QByteArray phonePhoto(QSize size, const char *format, int quality, quint16 orientation = 1) {
  QImage image(size, QImage::Format_RGB32);
  // A fixed seed gives the same grain on every run, so the byte sizes the tests rely on do not
  // drift between runs.
  quint32 seed = 7;
  for (int y = 0; y < size.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      // The top five bits give 0 to 31. The brightest channel then reaches 220 + 15 = 235, so no
      // channel runs past 255.
      const int grain = int(seed >> 27);
      const QColor &base = x < size.width() / 4 ? kRed : kBlue;
      line[x] = qRgb(base.red() + grain / 2, base.green() + grain, base.blue() + grain / 2);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  writer.write(image);
  if (orientation != 1 && QByteArray(format) == "jpeg") {
    // APP1 "Exif": a big-endian TIFF header and one entry, Orientation (0x0112, SHORT).
    QByteArray exif = QByteArray::fromHex("ffe10022") + QByteArray("Exif\0\0", 6) +
                      QByteArray::fromHex(
                          "4d4d002a00000008"
                          "0001"
                          "011200030000000100") +
                      char(orientation) +
                      QByteArray::fromHex(
                          "0000"
                          "00000000");
    // The block goes directly behind the JPEG's two-byte start marker. Its length field, 0x22 =
    // 34, counts itself: 2 bytes of length, 6 of "Exif" and 26 of TIFF data. Anything added to the
    // block has to be added to that number too.
    bytes.insert(2, exif);
  }
  return bytes;
}

// The tolerance of 60 leaves room for the grain (up to 31) and for lossy compression. Red and blue
// lie 204 apart in two channels, so no pixel can pass for both.
bool closeTo(QRgb pixel, const QColor &colour) {
  return std::abs(qRed(pixel) - colour.red()) < 60 &&
         std::abs(qGreen(pixel) - colour.green()) < 60 &&
         std::abs(qBlue(pixel) - colour.blue()) < 60;
}

// The red quarter stands at the top once the picture is upright.
bool redOnTop(const QImage &image) {
  // Samples the middle column near both ends. In a 600x800 result that is y = 50 and y = 750,
  // while the red band covers about the first 200 rows; in an unturned 800x600 picture the upper
  // sample would hit blue.
  return closeTo(image.pixel(image.width() / 2, image.height() / 16), kRed) &&
         closeTo(image.pixel(image.width() / 2, image.height() * 15 / 16), kBlue);
}

// Applies the EXIF orientation while reading, so size and pixels come out as a viewer shows them.
// Unreadable bytes give a null image.
QImage decoded(const QByteArray &bytes) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  return reader.read();
}

// Recognises the format from the content, not from a name or MIME type; the result is empty when
// no reader knows the bytes.
QByteArray formatOf(const QByteArray &bytes) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader::imageFormat(&buffer);
}

// The long side is brought down to 1600: 2000x1000 becomes 1600x800, and 900x1800 becomes
// 800x1600. The turned JPEG already fits, yet must change from 800x600 to 600x800 because of its
// orientation.
TEST(PhotoFitting, ShrinksIntoTheBoxTurnsUprightAndKeepsTheFormat) {
  struct Case {
    const char *what;
    QByteArray bytes;
    const char *mimeType;
    QSize expected;  // none: the bytes pass unchanged
    const char *format;
    bool checkRedOnTop;
  };
  const std::vector<Case> cases = {
      {"wide png", phonePhoto({2000, 1000}, "png", -1), "image/png", {1600, 800}, "png", false},
      {"tall webp", phonePhoto({900, 1800}, "webp", 90), "image/webp", {800, 1600}, "webp", false},
      {"turned jpeg",
       phonePhoto({800, 600}, "jpeg", 90, 6),
       "image/jpeg",
       {600, 800},
       "jpeg",
       true},
      {"small upright jpeg", phonePhoto({800, 600}, "jpeg", 90), "image/jpeg", {}, nullptr, false},
      {"no picture at all", QByteArray("webp"), "image/webp", {}, nullptr, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray fitted = fitPhotoForUpload(c.bytes, QString::fromLatin1(c.mimeType));
    // A case written with {} holds a default QSize, which is invalid; such bytes must come back
    // identical, not merely look alike.
    if (!c.expected.isValid()) {
      EXPECT_EQ(fitted, c.bytes);
      continue;
    }
    EXPECT_EQ(formatOf(fitted), QByteArray(c.format));
    const QImage image = decoded(fitted);
    EXPECT_EQ(image.size(), c.expected);
    if (c.checkRedOnTop) {
      EXPECT_TRUE(redOnTop(image));
    }
  }
}

// The photo dialog is Qt's own: a path typed and Open pressed, as a user picks a file.
class PhotoUploadTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    ASSERT_TRUE(files.isValid());
    OverlayLayer::of(window.get()).setFileDialogs(std::make_unique<SystemFileDialogs>());
  }

  // The file is closed when the QFile leaves scope, so the content is on disk before the dialog is
  // given the path.
  QString writeFile(const QString &name, const QByteArray &bytes) {
    const QString path = files.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }

  // Types the path into the shown dialog and presses its Open button.
  bool answerDialog(const QString &path) {
    QFileDialog *dialog = nullptr;
    waitUntil([&] {
      dialog = window->findChild<QFileDialog *>();
      return dialog && dialog->isVisible();
    });
    // The condition is tested again because the wait may have ended by running out of time.
    if (!dialog || !dialog->isVisible()) return false;
    // These are the object names inside Qt's own widget dialog. A native platform dialog has no
    // such children, and the answer would then be false.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!name || !buttons) return false;
    name->setFocus();
    name->setText(path);  // as pasted
    // The button is found by its role, so the test does not depend on the label's language.
    for (QAbstractButton *button : buttons->buttons())
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
      }
    return false;
  }

  // The bytes the store keeps for a picture address the server gave.
  QByteArray storedPicture(const QString &url) {
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    waitUntil([&] { return reply->isFinished(); });
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    return bytes;
  }

  // Null when no surface opened, or when the top one holds no product editor by the time the wait
  // ends.
  ProductEditorSheet *openedEditor() {
    ModalSurface *top = nullptr;
    waitUntil([&] {
      top = OverlayLayer::of(window.get()).topSurface();
      return top && top->findChild<ProductEditorSheet *>();
    });
    return top ? top->findChild<ProductEditorSheet *>() : nullptr;
  }

  // Each test has its own folder, deleted together with the fixture.
  QTemporaryDir files;
};

TEST_F(PhotoUploadTest, PhonePhotoPickedInTheRealDialogIsStoredUprightAndFitted) {
  const QByteArray photo = phonePhoto({4000, 3000}, "jpeg", 95, 6);
  ASSERT_GT(photo.size(), 4 * 1024 * 1024);  // an ordinary phone photo, far over the limit
  const QString path = writeFile(QStringLiteral("IMG_0001.JPG"), photo);
  waitForMenu();
  click(shownTile(QStringLiteral("p-latte")));
  ProductEditorSheet *sheet = openedEditor();
  ASSERT_NE(sheet, nullptr);
  click(sheet->photoTile()->pickButton());
  ASSERT_TRUE(answerDialog(path));
  ASSERT_TRUE(
      waitUntil([&] { return sheet->photoTile()->hasPicture(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(shownToasts.isEmpty()) << shownToasts.join('\n').toStdString();
  // The preview is upright and decoded at its own size, not the photo's.
  const QImage preview = sheet->photoTile()->preview()->shownImage();
  EXPECT_GT(preview.height(), preview.width());
  EXPECT_LE(preview.width(), 88 * 3);
  EXPECT_TRUE(redOnTop(preview));

  // From here the log covers the save alone, so the counts below cannot include requests made
  // while opening the editor.
  log().clear();
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); },
                        std::chrono::seconds(20)));
  EXPECT_EQ(requests("POST", QStringLiteral("/products/p-latte/image-upload")), 1);
  EXPECT_EQ(requests("PUT", QStringLiteral("/products/p-latte/image")), 1);
  // Read from the server's own tables, so the address is the one really recorded for the product.
  const QString url =
      server->tables().of(QStringLiteral("t-demo")).product(QStringLiteral("p-latte"))->imageUrl;
  ASSERT_FALSE(url.isEmpty());
  const QByteArray stored = storedPicture(url);
  EXPECT_LE(stored.size(), kMaxPhotoBytes);
  EXPECT_EQ(formatOf(stored), QByteArray("jpeg"));
  const QImage upright = decoded(stored);
  // The stored 4000x3000 pixels stand upright as 3000x4000; fitting 4000 into 1600 scales by 0.4
  // and gives 1200x1600.
  EXPECT_EQ(upright.size(), QSize(1200, 1600));
  EXPECT_TRUE(redOnTop(upright));
}

}  // namespace

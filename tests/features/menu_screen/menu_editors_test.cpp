#include "design/emoji_picker.h"
#include "design/file_dialogs.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/pressable.h"
#include "design/segmented_control.h"
#include "dev_server.h"
#include "features/menu/allergen_editor.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/category_editor.h"
#include "features/menu/image_upload.h"
#include "features/menu/labeled_switch_row.h"
#include "features/menu/menu_admin_notifier.h"
#include "features/menu/menu_categories_notifier.h"
#include "features/menu/photo_picker_tile.h"
#include "features/menu/product_editor.h"
#include "menu_screen_fixture.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "table_service_store.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <stdexcept>

using features_testing::MenuScreenFixture;
using testing_support::waitUntil;

namespace {

// The window's photo dialog answering from a queue: a path, none (cancelled) or a failure.
class QueuedFileDialogs : public FileDialogs {
 public:
  struct Answer {
    std::optional<QString> path;
    bool fails = false;
  };
  std::deque<Answer> answers;

  QCoro::Task<std::optional<QString>> openFile(QWidget *, QString, QStringList) override {
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<QString>> saveFile(QWidget *, QString, QString, QStringList) override {
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<QString>> pickPhoto(QWidget *, QString, QString) override {
    if (answers.empty()) co_return std::nullopt;
    const Answer answer = answers.front();
    answers.pop_front();
    if (answer.fails) throw std::runtime_error("no picker");
    co_return answer.path;
  }
};

QByteArray pngBytes(const QColor &colour) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The names of a multipart body's parts, in order.
QStringList partNames(const QByteArray &body) {
  QStringList names;
  qsizetype at = 0;
  const QByteArray marker = "Content-Disposition: form-data; name=\"";
  while ((at = body.indexOf(marker, at)) >= 0) {
    at += marker.size();
    names << QString::fromUtf8(body.mid(at, body.indexOf('"', at) - at));
  }
  return names;
}

class MenuEditorsTest : public MenuScreenFixture {
 protected:
  void SetUp() override {
    MenuScreenFixture::SetUp();
    auto dialogs = std::make_unique<QueuedFileDialogs>();
    fileDialogs = dialogs.get();
    OverlayLayer::of(window.get()).setFileDialogs(std::move(dialogs));
    ASSERT_TRUE(files.isValid());
  }

  QString writeFile(const QString &name, const QByteArray &bytes) {
    const QString path = files.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }
  ModalSurface *surface() { return OverlayLayer::of(window.get()).topSurface(); }
  template <class Sheet>
  Sheet *openedSheet() {
    waitUntil([&] { return surface() && surface()->findChild<Sheet *>(); });
    return surface() ? surface()->findChild<Sheet *>() : nullptr;
  }
  bool sheetClosed() {
    return waitUntil([&] { return !surface() || surface()->isFinished(); });
  }
  static void type(GlassTextField *field, const QString &text) {
    field->input()->selectAll();
    QTest::keyClicks(field->input(), text);
  }
  // The body of the latest request of the method to a path pattern.
  Json lastBody(const QByteArray &method, const QString &path) {
    const auto entries = log().matching(method, path);
    return entries.empty() ? Json() : entries.back().body;
  }

  QueuedFileDialogs *fileDialogs = nullptr;
  QTemporaryDir files;
};

TEST(AllergenTags, CommaSemicolonAndLineBreakSplitAndRepeatsInAnyCaseAreSkipped) {
  struct Case {
    const char *text;
    QStringList current;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"nuts,", {}, {"nuts"}},
      {"gluten", {"nuts"}, {"nuts", "gluten"}},
      {"Gluten", {"nuts", "gluten"}, {"nuts", "gluten"}},
      {" soy ; milk\nEggs,MILK,, ", {"Nuts"}, {"Nuts", "soy", "milk", "Eggs"}},
      {"   ", {"nuts"}, {"nuts"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(addAllergenTags(QString::fromUtf8(c.text), c.current), c.expected) << c.text;
}

TEST(PhotoTypes, TheExtensionAloneDecides) {
  const std::vector<std::pair<const char *, std::optional<QString>>> cases = {
      {"Photo.JPG", QStringLiteral("image/jpeg")},
      {"a.b.jpeg", QStringLiteral("image/jpeg")},
      {"menu.png", QStringLiteral("image/png")},
      {"x.WebP", QStringLiteral("image/webp")},
      {"photo.heic", std::nullopt},
      {"photo", std::nullopt},
      {"png", std::nullopt},
      {"photo.png.exe", std::nullopt}};
  for (const auto &[name, expected] : cases)
    EXPECT_EQ(imageMimeType(QString::fromUtf8(name)), expected) << name;
  EXPECT_FALSE(cameraAvailable());
}

TEST(UploadAddress, HttpsAnywhereAndPlainHttpOnlyBesideALoopbackApi) {
  const QUrl loopbackApi(QStringLiteral("http://127.0.0.1:8787/v1"));
  const QUrl secureApi(QStringLiteral("https://api.zelpo.example/v1"));
  struct Case {
    const char *address;
    const QUrl &api;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"https://uploads.example.com/bucket", secureApi, true},
      {"https://uploads.example.com/bucket", loopbackApi, true},
      {"http://127.0.0.1:8787/storage", loopbackApi, true},
      {"http://localhost:9000/storage", loopbackApi, true},
      {"http://uploads.example.com/bucket", loopbackApi, false},  // leaves the machine in clear
      {"http://127.0.0.1:8787/storage", secureApi, false},
      {"http://uploads.example.com/bucket", secureApi, false},
      {"ftp://uploads.example.com/bucket", secureApi, false},
      {"https://user:secret@uploads.example.com/", secureApi, false},
      {"https:///no-host", secureApi, false},
      {"", secureApi, false}};
  for (const Case &c : cases)
    EXPECT_EQ(uploadAddressAllowed(QUrl(QString::fromUtf8(c.address)), c.api), c.allowed)
        << c.address << " with " << c.api.toString().toStdString();
}

TEST_F(MenuEditorsTest, PickedPhotoIsRefusedAboveTwoMebibytesOrWithAnotherType) {
  waitForMenu();
  const Translations &tr = scope.read<Translations>();
  const QByteArray limit(2097152, 'x');
  fileDialogs->answers = {{writeFile(QStringLiteral("Big.PNG"), limit)},
                          {writeFile(QStringLiteral("bigger.png"), limit + 'x')},
                          {writeFile(QStringLiteral("photo.heic"), "x")},
                          {std::nullopt},
                          {std::nullopt, true}};
  const std::optional<PickedPhoto> passed = testing_support::runTask(pickPhoto(menu, tr));
  ASSERT_TRUE(passed.has_value());
  EXPECT_EQ(passed->bytes.size(), 2097152);
  EXPECT_EQ(passed->mimeType, QStringLiteral("image/png"));
  EXPECT_EQ(passed->fileName, QStringLiteral("Big.PNG"));
  EXPECT_TRUE(shownToasts.isEmpty());

  EXPECT_FALSE(testing_support::runTask(pickPhoto(menu, tr)));
  EXPECT_EQ(shownToasts.value(0), this->tr(TextKey(u"photo.too_large")));
  EXPECT_FALSE(testing_support::runTask(pickPhoto(menu, tr)));
  EXPECT_EQ(shownToasts.value(1), this->tr(TextKey(u"photo.unsupported")));
  EXPECT_FALSE(testing_support::runTask(pickPhoto(menu, tr)));  // cancelled: no toast
  EXPECT_EQ(shownToasts.size(), 2);
  EXPECT_FALSE(testing_support::runTask(pickPhoto(menu, tr)));
  EXPECT_EQ(shownToasts.value(2), this->tr(TextKey(u"photo.unavailable")));
}

TEST_F(MenuEditorsTest, NewProductWithAPictureUploadsToItsNewIdWithoutTheApiHeaders) {
  waitForMenu();
  fileDialogs->answers = {{writeFile(QStringLiteral("mocha.png"), pngBytes(Qt::darkRed))}};
  click(menu->addProductButton());
  auto *sheet = openedSheet<ProductEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->deleteButton(), nullptr);
  EXPECT_FALSE(sheet->photoTile()->hasPicture());
  click(sheet->photoTile()->pickButton());
  ASSERT_TRUE(waitUntil([&] { return sheet->photoTile()->hasPicture(); }));
  EXPECT_FALSE(sheet->photoTile()->preview()->shownImage().isNull());
  type(sheet->nameField(), QStringLiteral("  Mocha "));
  type(sheet->priceField(), QStringLiteral("12,5"));
  QTest::keyClicks(sheet->allergens()->field()->input(), QStringLiteral("nuts,Milk"));
  EXPECT_EQ(sheet->allergens()->tags(), QStringList{QStringLiteral("nuts")});
  log().clear();
  click(sheet->saveButton());  // "Milk" still stands in the field
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  EXPECT_TRUE(sheetClosed());

  const Json created = lastBody("POST", QStringLiteral("/products"));
  EXPECT_EQ(created, (Json{{"category_id", "c-coffee"},
                           {"name", "Mocha"},
                           {"price", 1250},
                           {"description", ""},
                           {"allergens", {"nuts", "Milk"}},
                           {"is_active", true},
                           {"translations", Json::object()}}));
  const ProductRecord &saved = server->tables().of(QStringLiteral("t-demo")).products.back();
  EXPECT_EQ(saved.name, QStringLiteral("Mocha"));
  const QString base = QStringLiteral("/products/") + saved.id;
  ASSERT_EQ(requests("POST", base + QStringLiteral("/image-upload")), 1);
  EXPECT_EQ(lastBody("POST", base + QStringLiteral("/image-upload")),
            (Json{{"content_type", "image/png"}}));
  const auto stored = log().matching("POST", QStringLiteral("/storage"));
  ASSERT_EQ(stored.size(), 1u);
  for (const char *header : {"authorization", "x-platform", "x-device-id"})
    EXPECT_TRUE(stored.front().header(header).isEmpty()) << header;
  const QStringList parts =
      partNames(QByteArray::fromStdString(stored.front().body.get<std::string>()));
  EXPECT_EQ(parts, (QStringList{QStringLiteral("key"), QStringLiteral("Content-Type"),
                                QStringLiteral("policy"), QStringLiteral("x-signature"),
                                QStringLiteral("file")}));
  ASSERT_EQ(requests("PUT", base + QStringLiteral("/image")), 1);
  EXPECT_FALSE(saved.imageUrl.isEmpty());
  EXPECT_EQ(menu->proposedCategoryId(), QStringLiteral("c-coffee"));
}

TEST_F(MenuEditorsTest, UnreadablePriceIsRefusedAndAFailedSaveKeepsEveryTypedValue) {
  waitForMenu();
  click(shownTile(QStringLiteral("p-latte")));
  auto *sheet = openedSheet<ProductEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->priceRule()->isVisible());
  for (const char *bad : {"abc", "-2", ""}) {
    type(sheet->priceField(), QString::fromUtf8(bad));
    if (!*bad) sheet->priceField()->input()->clear();
    EXPECT_TRUE(sheet->priceRule()->isVisibleTo(sheet)) << bad;
    EXPECT_EQ(sheet->priceRule()->text(), tr(TextKey(u"errors.invalid_price")));
    EXPECT_FALSE(sheet->canSave()) << bad;
  }
  log().clear();
  click(sheet->saveButton());
  QTest::qWait(50);
  EXPECT_EQ(requests("PATCH", QStringLiteral("/products/p-latte")), 0);

  type(sheet->priceField(), QStringLiteral("13"));
  type(sheet->nameField(), QStringLiteral("Latte grande"));
  type(sheet->descriptionField(), QStringLiteral("Tall"));
  type(sheet->nameEnField(), QStringLiteral("Big latte"));
  QTest::keyClicks(sheet->allergens()->field()->input(), QStringLiteral("milk"));
  click(sheet->categoryChips().value(1));
  click(sheet->activeRow());
  faults().failNext("PATCH", QStringLiteral("/products/p-latte"), 422,
                    QStringLiteral("invalid_name"));
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return !sheet->errorLine()->text().isEmpty(); }));
  EXPECT_EQ(sheet->errorLine()->text(), tr(TextKey(u"menu.invalid_name")));
  ASSERT_EQ(surface()->findChild<ProductEditorSheet *>(), sheet);  // still open
  EXPECT_EQ(sheet->priceField()->text(), QStringLiteral("13"));
  EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Latte grande"));
  EXPECT_EQ(sheet->descriptionField()->text(), QStringLiteral("Tall"));
  EXPECT_EQ(sheet->nameEnField()->text(), QStringLiteral("Big latte"));
  EXPECT_EQ(sheet->allergens()->field()->text(), QStringLiteral("milk"));
  EXPECT_EQ(sheet->categoryId(), QStringLiteral("c-tea"));
  EXPECT_FALSE(sheet->isActive());
  EXPECT_TRUE(sheet->canSave());

  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/products/p-latte")),
            (Json{{"category_id", "c-tea"},
                  {"name", "Latte grande"},
                  {"price", 1300},
                  {"description", "Tall"},
                  {"allergens", Json::array({"milk"})},
                  {"is_active", false},
                  {"translations", {{"en", {{"name", "Big latte"}}}}}}));
  EXPECT_EQ(menu->proposedCategoryId(), QStringLiteral("c-tea"));
}

// In Arabic the price is written in the language's digits and read back from them, as the
// user may type them.
TEST_F(MenuEditorsTest, PriceIsWrittenAndReadInTheLanguagesDigits) {
  scope.read<Translations>().setAppLocale(QStringLiteral("ar"));
  waitForMenu();
  click(shownTile(QStringLiteral("p-latte")));
  auto *sheet = openedSheet<ProductEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->priceField()->text(), QStringLiteral("١١٠,٠٠"));
  // Typed key by key: QTest knows keys for Latin letters only.
  sheet->priceField()->input()->selectAll();
  for (const QChar c : QStringLiteral("١٣٫٥")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(sheet->priceField()->input(), &press);
  }
  EXPECT_EQ(sheet->priceField()->text(), QStringLiteral("١٣٫٥"));
  EXPECT_FALSE(sheet->priceRule()->isVisibleTo(sheet));
  ASSERT_TRUE(sheet->canSave());
  log().clear();
  click(sheet->saveButton());
  ASSERT_TRUE(sheetClosed());
  ASSERT_TRUE(
      waitUntil([&] { return requests("PATCH", QStringLiteral("/products/p-latte")) == 1; }));
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/products/p-latte")).value("price", Json()), 1350);
}

TEST_F(MenuEditorsTest, EnglishTextsReplaceOnlyTheEnglishTranslation) {
  for (ProductRecord &product : server->tables().of(QStringLiteral("t-demo")).products)
    if (product.id == QStringLiteral("p-latte"))
      product.translations = {{"tr", {{"name", "Sütlü kahve"}, {"description", "Köpüklü"}}},
                              {"en", {{"name", "Latte"}}}};
  waitForMenu();
  click(shownTile(QStringLiteral("p-latte")));
  auto *sheet = openedSheet<ProductEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->nameEnField()->text(), QStringLiteral("Latte"));
  sheet->nameEnField()->input()->clear();
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/products/p-latte"))["translations"],
            (Json{{"tr", {{"name", "Sütlü kahve"}, {"description", "Köpüklü"}}}}));
}

TEST_F(MenuEditorsTest, WithoutItsRecordAProductSendsOnlyTheEnglishTextTyped) {
  waitForMenu();
  // On the branch's list but not yet in the administration record, with a Turkish text.
  ProductRecord added;
  added.id = QStringLiteral("p-new");
  added.categoryId = QStringLiteral("c-coffee");
  added.name = QStringLiteral("Cortado");
  added.price = 9500;
  added.translations = {{"tr", {{"name", "Kortado"}}}};
  server->tables().of(QStringLiteral("t-demo")).products.push_back(added);
  scope.read<BranchProductsFamily>().invalidate(QStringLiteral("b-hall"));
  ASSERT_TRUE(waitUntil([&] { return menu->tileFor(QStringLiteral("p-new")) != nullptr; }));
  for (const char *english : {"", "Cortado"}) {
    shownToasts.clear();
    click(shownTile(QStringLiteral("p-new")));
    auto *sheet = openedSheet<ProductEditorSheet>();
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->nameEnField()->input(), QString::fromUtf8(english));
    click(sheet->saveButton());
    ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
    const Json sent = lastBody("PATCH", QStringLiteral("/products/p-new"));
    if (*english)
      EXPECT_EQ(sent["translations"], (Json{{"en", {{"name", "Cortado"}}}}));
    else
      EXPECT_FALSE(sent.contains("translations")) << sent.dump();
    ASSERT_TRUE(sheetClosed());
    // The save's reloads bring the record in; the next editor must lack it again.
    ASSERT_TRUE(waitUntil([&] {
      const MenuAdminData *admin = scope.read<MenuAdminNotifier>().value().valueOrNull();
      return admin && admin->productsById.find(QStringLiteral("p-new"));
    }));
    QTest::qWait(200);  // the server's catalogue event too
    scope.read<MenuAdminNotifier>().setData(MenuAdminData());
  }
}

TEST_F(MenuEditorsTest, RemovingAPictureAsksTheServerOnlyWhenTheProductHadOne) {
  waitForMenu();
  fileDialogs->answers = {{writeFile(QStringLiteral("a.jpg"), pngBytes(Qt::darkGreen))}};
  click(shownTile(QStringLiteral("p-latte")));
  auto *sheet = openedSheet<ProductEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  click(sheet->photoTile()->pickButton());
  ASSERT_TRUE(waitUntil([&] { return sheet->photoTile()->removeButton() != nullptr; }));
  click(sheet->photoTile()->removeButton());
  ASSERT_TRUE(waitUntil([&] { return !sheet->photoTile()->hasPicture(); }));
  EXPECT_TRUE(sheet->removesPhoto());
  log().clear();
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  EXPECT_EQ(requests("*", QStringLiteral("/products/p-latte/image**")), 0);

  // With a stored picture the removal is sent.
  for (ProductRecord &product : server->tables().of(QStringLiteral("t-demo")).products)
    if (product.id == QStringLiteral("p-latte"))
      product.imageUrl = server->baseUrl().toString() + QStringLiteral("/storage/none.png");
  testing_support::runTask(refresh());
  waitForMenu();
  click(shownTile(QStringLiteral("p-latte")));
  sheet = openedSheet<ProductEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->photoTile()->hasPicture());
  click(sheet->photoTile()->removeButton());
  ASSERT_TRUE(waitUntil([&] { return !sheet->photoTile()->hasPicture(); }));
  shownToasts.clear();
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  EXPECT_EQ(requests("DELETE", QStringLiteral("/products/p-latte/image")), 1);
  EXPECT_TRUE(server->tables()
                  .of(QStringLiteral("t-demo"))
                  .product(QStringLiteral("p-latte"))
                  ->imageUrl.isEmpty());
}

TEST_F(MenuEditorsTest, RefusedUploadKeepsTheSavedProductAndSaysWhy) {
  waitForMenu();
  fileDialogs->answers = {{writeFile(QStringLiteral("a.webp"), "webp")},
                          {writeFile(QStringLiteral("b.webp"), "webp")}};
  struct Case {
    int status;
    bool drop;
    TextKey expected;
  };
  const std::vector<Case> cases = {{403, false, TextKey(u"errors.invalid_image")},
                                   {0, true, TextKey(u"errors.network")}};
  for (const Case &c : cases) {
    if (c.drop)
      faults().dropAfterCommit("POST", QStringLiteral("/storage"), -1);
    else
      faults().failNext("POST", QStringLiteral("/storage"), c.status, QStringLiteral("denied"));
    shownToasts.clear();
    click(shownTile(QStringLiteral("p-latte")));
    auto *sheet = openedSheet<ProductEditorSheet>();
    ASSERT_NE(sheet, nullptr);
    click(sheet->photoTile()->pickButton());
    ASSERT_TRUE(waitUntil([&] { return sheet->photoTile()->hasPicture(); }));
    type(sheet->descriptionField(), QStringLiteral("Saved anyway"));
    click(sheet->saveButton());
    ASSERT_TRUE(waitUntil([&] { return !shownToasts.isEmpty(); }));
    EXPECT_EQ(shownToasts.front(), tr(c.expected));
    EXPECT_TRUE(sheetClosed());
    EXPECT_EQ(server->tables()
                  .of(QStringLiteral("t-demo"))
                  .product(QStringLiteral("p-latte"))
                  ->description,
              QStringLiteral("Saved anyway"));
    faults().clear();
    waitForMenu();
  }
}

TEST_F(MenuEditorsTest, DeletingAProductAsksFirst) {
  waitForMenu();
  OverlayLayer &overlay = OverlayLayer::of(window.get());
  overlay.answerNextConfirm(false);
  click(shownTile(QStringLiteral("p-latte")));
  click(openedSheet<ProductEditorSheet>()->deleteButton());
  ASSERT_TRUE(sheetClosed());
  QTest::qWait(50);
  EXPECT_EQ(requests("DELETE", QStringLiteral("/products/p-latte")), 0);
  overlay.answerNextConfirm(true);
  click(shownTile(QStringLiteral("p-latte")));
  click(openedSheet<ProductEditorSheet>()->deleteButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"menu.deleted"))); }));
  EXPECT_EQ(requests("DELETE", QStringLiteral("/products/p-latte")), 1);
  EXPECT_TRUE(waitUntil([&] { return !menu->tileFor(QStringLiteral("p-latte")); }));
}

TEST_F(MenuEditorsTest, NewCategorySendsTheChosenStationAndTheEmojiFillsThePictureSlot) {
  waitForMenu();
  click(menu->addCategoryButton());
  auto *sheet = openedSheet<CategoryEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->deleteButton(), nullptr);
  EXPECT_EQ(sheet->stationControl()->selected(), QStringLiteral("kitchen"));
  EXPECT_EQ(sheet->stationHint()->text(), tr(TextKey(u"menu.station_hint_kitchen")));
  // Kitchen, bar, none: the highlight, the hint and the body follow each tap.
  const QList<Pressable *> segments = sheet->stationControl()->findChildren<Pressable *>();
  ASSERT_EQ(segments.size(), 3);
  const std::pair<int, const char *> taps[] = {{1, "bar"}, {2, "none"}, {1, "bar"}};
  for (const auto &[segment, station] : taps) {
    click(segments[segment]);
    EXPECT_EQ(sheet->stationControl()->selected(), QString::fromLatin1(station));
  }
  EXPECT_EQ(sheet->stationHint()->text(), tr(TextKey(u"menu.station_hint_bar")));
  EXPECT_EQ(sheet->photoTile()->preview()->placeholder(), nullptr);
  click(sheet->emojiPicker()->tiles().value(1));
  const QString emoji = sheet->emojiPicker()->tiles().value(1)->emoji();
  ASSERT_TRUE(waitUntil([&] { return sheet->photoTile()->preview()->placeholder() != nullptr; }));
  auto *placeholder = qobject_cast<KitLabel *>(sheet->photoTile()->preview()->placeholder());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->text(), emoji);
  EXPECT_FALSE(sheet->photoTile()->hasPicture());
  type(sheet->nameField(), QStringLiteral("Wine"));
  type(sheet->nameEnField(), QStringLiteral("Wines"));
  log().clear();
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  EXPECT_EQ(lastBody("POST", QStringLiteral("/categories")),
            (Json{{"name", "Wine"},
                  {"icon", emoji.toStdString()},
                  {"station", "bar"},
                  {"is_active", true},
                  {"translations", {{"en", {{"name", "Wines"}}}}}}));
  const CategoryRecord &saved = server->tables().of(QStringLiteral("t-demo")).categories.back();
  EXPECT_EQ(menu->proposedCategoryId(), saved.id);
}

TEST_F(MenuEditorsTest, CategoryWithoutItsRecordSavesItsOwnFieldsAndOffersARetry) {
  waitForMenu();
  // A category the administration record does not hold yet, with a description in Turkish.
  CategoryRecord added;
  added.id = QStringLiteral("c-wine");
  added.name = QStringLiteral("Wine");
  added.station = QStringLiteral("bar");
  added.sort = 99;
  added.translations = {{"tr", {{"name", "Şarap"}, {"description", "Kırmızı ve beyaz"}}}};
  server->tables().of(QStringLiteral("t-demo")).categories.push_back(added);
  scope.read<MenuCategoriesNotifier>().invalidate();
  ASSERT_TRUE(waitUntil([&] { return menu->sectionIds().contains(QStringLiteral("c-wine")); }));
  // The record fails to load, and once more on a retry.
  faults().failNext("GET", QStringLiteral("/products"), 500, QStringLiteral("internal"), 2);
  menu->categoryEditorRequested(QStringLiteral("c-wine"));
  auto *sheet = openedSheet<CategoryEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !sheet->errorLine()->text().isEmpty(); }));
  ASSERT_NE(sheet->retryButton(), nullptr);
  EXPECT_TRUE(sheet->retryButton()->isVisible());
  // Station and English name wait for the record; the category's own fields do not.
  EXPECT_FALSE(sheet->stationControl()->isEnabled());
  EXPECT_FALSE(sheet->nameEnField()->isEnabled());
  EXPECT_TRUE(sheet->canSave());
  const auto loads = requests("GET", QStringLiteral("/products"));
  click(sheet->retryButton());
  ASSERT_TRUE(waitUntil([&] { return requests("GET", QStringLiteral("/products")) > loads; }));
  QTest::qWait(50);
  EXPECT_TRUE(sheet->retryButton()->isVisible());
  type(sheet->nameField(), QStringLiteral("Wines"));
  log().clear();
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/categories/c-wine")),
            (Json{{"name", "Wines"}, {"icon", ""}, {"is_active", true}}));
  ASSERT_TRUE(sheetClosed());
  const CategoryRecord *kept =
      server->tables().of(QStringLiteral("t-demo")).category(QStringLiteral("c-wine"));
  EXPECT_EQ(kept->station, QStringLiteral("bar"));
  EXPECT_EQ(kept->translations["tr"]["name"], "Şarap");

  // With the record loaded, station and translations are sent as they stand.
  shownToasts.clear();
  ASSERT_TRUE(waitUntil([&] { return scope.read<MenuAdminNotifier>().value().hasValue(); }));
  menu->categoryEditorRequested(QStringLiteral("c-wine"));
  sheet = openedSheet<CategoryEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(waitUntil([&] { return sheet->stationControl()->isEnabled(); }));
  type(sheet->nameField(), QStringLiteral("Wines"));
  EXPECT_TRUE(sheet->errorLine()->text().isEmpty());
  EXPECT_FALSE(sheet->retryButton()->isVisible());
  EXPECT_EQ(sheet->stationControl()->selected(), QStringLiteral("bar"));
  type(sheet->nameEnField(), QStringLiteral("Wine list"));
  click(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"common.saved"))); }));
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/categories/c-wine")),
            (Json{{"name", "Wines"},
                  {"icon", ""},
                  {"station", "bar"},
                  {"is_active", true},
                  {"translations",
                   {{"tr", {{"name", "Şarap"}, {"description", "Kırmızı ve beyaz"}}},
                    {"en", {{"name", "Wine list"}}}}}}));
}

TEST_F(MenuEditorsTest, DeletingTheProposedCategoryProposesTheFirstAgain) {
  waitForMenu();
  CategoryRecord empty;
  empty.id = QStringLiteral("c-empty");
  empty.name = QStringLiteral("Empty");
  empty.sort = 99;
  server->tables().of(QStringLiteral("t-demo")).categories.push_back(empty);
  testing_support::runTask(refresh());
  menu->setCurrentCategoryId(QStringLiteral("c-empty"));
  OverlayLayer::of(window.get()).answerNextConfirm(true);
  menu->categoryEditorRequested(QStringLiteral("c-empty"));
  auto *sheet = openedSheet<CategoryEditorSheet>();
  ASSERT_NE(sheet, nullptr);
  click(sheet->deleteButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown(tr(TextKey(u"menu.deleted"))); }));
  EXPECT_EQ(menu->proposedCategoryId(), QStringLiteral("c-coffee"));
}

class MenuEditorsLookTest : public MenuEditorsTest {
 protected:
  bool longNames() const override { return true; }
  // Every look of the page with a sheet opened over it by `open`.
  QStringList checkSheet(const std::function<void(MenuScreen *)> &open) {
    waitForMenu();
    return screen_check::checkScreen(
        [&](const screen_check::ScreenLook &) { return new MenuScreen(scope); },
        {.height = 900,
         .translations = &scope.read<Translations>(),
         .prepare = [&](QWidget *screen, const screen_check::ScreenLook &) {
           auto *page = static_cast<MenuScreen *>(screen);
           waitUntil([&] { return !page->tiles().isEmpty(); });
           open(page);
           waitUntil([&] {
             ModalSurface *top = OverlayLayer::of(page).topSurface();
             return top && top->isVisible();
           });
           QTest::qWait(400);  // the sheet's entrance
           // Only the sheet is judged: the page lies dimmed behind it.
           page->page()->hide();
         }});
  }
};

TEST_F(MenuEditorsLookTest, ProductEditorReadsWellInEveryLook) {
  const QStringList failures = checkSheet([](MenuScreen *page) {
    page->productEditorRequested(page->tiles().front()->product().id(),
                                 page->tiles().front()->product().categoryId());
  });
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(MenuEditorsLookTest, CategoryEditorReadsWellInEveryLook) {
  const QStringList failures = checkSheet(
      [](MenuScreen *page) { page->categoryEditorRequested(page->sectionIds().front()); });
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(MenuEditorsLookTest, BranchPriceDialogReadsWellInEveryLook) {
  const QStringList failures =
      checkSheet([](MenuScreen *page) { emit page->tiles().front()->branchPriceRequested(); });
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace

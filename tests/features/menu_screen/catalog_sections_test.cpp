/*
 * Checks the pieces that show the catalog by section: the bar of chips with its headers and
 * bodies, the keys that tie them together, the reorder helpers and the text that measures its own
 * height. The widgets are built directly, without a server or a scope. Section keys live in a map
 * owned by the caller, and the bar reaches a header through the key stored there.
 */
#include "features/menu/catalog_sections.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/section_bar.h"
#include "features/menu/catalog_picture.h"
#include "features/menu/catalog_section_header.h"
#include "features/menu/menu_reorder.h"
#include "features/menu/wrapped_text.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CatalogSection catalogSection(QString id, QString title, QString icon,
                              std::optional<QString> imageUrl) {
  CatalogSection section;
  section.id = std::move(id);
  section.title = std::move(title);
  section.icon = std::move(icon);
  section.imageUrl = std::move(imageUrl);
  // Builds a new widget on every call, so sections made here do not share a body.
  section.body = [] { return new QWidget; };
  return section;
}

TEST(CatalogSections, HeadersAndChipsShowPictureEmojiAndEditButton) {
  SectionKeys keys;
  const auto keyOf = [&keys](const QString &id) { return sectionKeyFor(keys, id); };
  EXPECT_TRUE(buildCatalogSections(keyOf, {}).isEmpty());  // no bar without sections

  CatalogSection pictured = catalogSection(QStringLiteral("c1"), QStringLiteral("Tea"),
                                           QStringLiteral("🍵"), QStringLiteral("https://x/t.png"));
  pictured.onEdit = [] {};
  // No emoji and no picture, so the chip and the title are the bare name. Its tooltip is set,
  // unlike that of the first section.
  CatalogSection plain =
      catalogSection(QStringLiteral("c2"), QStringLiteral("Soup"), QString(), std::nullopt);
  plain.onEdit = [] {};
  plain.editTooltip = QStringLiteral("Edit category");
  CatalogSection emoji = catalogSection(QStringLiteral("c3"), QStringLiteral("Cake"),
                                        QStringLiteral("🍰"), std::nullopt);
  const QList<QWidget *> parts = buildCatalogSections(keyOf, {pictured, plain, emoji});
  // The test takes ownership of the parts, so they are deleted even when an ASSERT leaves early.
  std::vector<std::unique_ptr<QWidget>> owned(parts.begin(), parts.end());
  ASSERT_EQ(parts.size(), 7);  // the bar, then a header and a body per section
  auto *bar = qobject_cast<StickySectionBar *>(parts[0]);
  ASSERT_NE(bar, nullptr);
  // The chip keeps the emoji although this section has a picture; the header below drops it.
  EXPECT_EQ(bar->bar()->chip(QStringLiteral("c1"))->accessibleName(), QStringLiteral("🍵 Tea"));
  EXPECT_EQ(bar->bar()->chip(QStringLiteral("c2"))->accessibleName(), QStringLiteral("Soup"));

  // With the bar at 0, the header of section n, counted from 0, is at 1 + 2n: here 1, 3 and 5.
  auto *first = qobject_cast<CatalogSectionHeader *>(parts[1]);
  auto *second = qobject_cast<CatalogSectionHeader *>(parts[3]);
  auto *third = qobject_cast<CatalogSectionHeader *>(parts[5]);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->titleText(), QStringLiteral("Tea"));  // the picture stands for the emoji
  ASSERT_NE(first->picture(), nullptr);
  EXPECT_EQ(first->picture()->size(), QSize(40, 40));
  // Without a tooltip of its own the edit button takes the section's title. The third section has
  // no edit action and so gets no button at all.
  EXPECT_EQ(first->editButton()->toolTip(), QStringLiteral("Tea"));
  EXPECT_EQ(second->editButton()->toolTip(), QStringLiteral("Edit category"));
  EXPECT_EQ(third->titleText(), QStringLiteral("🍰  Cake"));
  EXPECT_EQ(third->editButton(), nullptr);
  // The bar finds each block through the header its key names.
  EXPECT_EQ(keys.value(QStringLiteral("c2"))->header.data(), second);
}

// The first request for an id stores its key in the map and later ones find it again, so a rebuilt
// page keeps its keys. Two maps must not share keys, even for equal ids.
TEST(CatalogSections, KeysStayTheSameForAMapAndDifferAcrossMaps) {
  SectionKeys keys;
  const SectionKey first = sectionKeyFor(keys, QStringLiteral("c1"));
  EXPECT_EQ(sectionKeyFor(keys, QStringLiteral("c1")), first);
  EXPECT_NE(sectionKeyFor(keys, QStringLiteral("c2")), first);
  SectionKeys other;
  EXPECT_NE(sectionKeyFor(other, QStringLiteral("c1")), first);
}

TEST(MenuReorder, SavedOrderRanksRowsAndPutsUnlistedOnesLast) {
  const auto row = [](const char *id) {
    return ReorderItem{QString::fromLatin1(id), {}, {}, {}, false};
  };
  const QList<ReorderItem> rows = {row("a"), row("b"), row("new"), row("c")};
  const auto idsOf = [](const QList<ReorderItem> &items) {
    QStringList ids;
    for (const ReorderItem &item : items) ids << item.id;
    return ids;
  };
  // No saved order leaves the rows as they came.
  EXPECT_EQ(idsOf(sortBySavedOrder(rows, std::nullopt)), idsOf(rows));
  // The saved list ranks c, a, b as 0, 1, 2. The row "new" is not in it and goes to the end,
  // although it stood before c.
  EXPECT_EQ(idsOf(sortBySavedOrder(rows, QStringList{"c", "a", "b"})),
            (QStringList{"c", "a", "b", "new"}));
  const QList<ReorderItem> three = {row("1"), row("2"), row("3")};
  // The target is the index after the move: taking "1" out leaves 2, 3, and putting it back at 2
  // gives 2, 3, 1.
  EXPECT_EQ(movedIds(three, 0, 2), (QStringList{"2", "3", "1"}));
  EXPECT_EQ(movedIds(three, 2, 0), (QStringList{"3", "1", "2"}));
}

// The kept heights and layout follow the font, never an earlier one; a text that fits its
// width takes one line, one that does not wraps.
TEST(WrappedText, MeasuresAgainWhenTheFontChanges) {
  const QString longText =
      QStringLiteral("Slow-cooked with herbs, served warm with bread and salad");
  WrappedText text(longText);
  QFont font;
  font.setPixelSize(14);
  text.setFont(font);
  const int oneLine = QFontMetrics(font).height();
  const int wrapped = text.heightForWidth(120);
  EXPECT_GT(wrapped, 2 * oneLine);
  // Asking again for the same width must give the same height, whether it is kept or measured
  // anew.
  EXPECT_EQ(text.heightForWidth(120), wrapped);
  EXPECT_LT(text.heightForWidth(2000), 2 * oneLine);
  WrappedText shortText(QStringLiteral("Warm"));
  shortText.setFont(font);
  EXPECT_LT(shortText.heightForWidth(120), 2 * oneLine);
  // Twice the size at the same width: a height kept from the smaller font would still equal the
  // old one and fail here.
  font.setPixelSize(28);
  text.setFont(font);
  EXPECT_GT(text.heightForWidth(120), wrapped);
}

}  // namespace

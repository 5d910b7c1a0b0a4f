#include "design/themed_label.h"
#include "design/kit_context.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A label made before it has a window takes the theme of the window it is put in, and
// follows that theme when it changes; a colour worked out from the palette follows too.
TEST(ThemedLabel, TakesTheThemeOfItsWindowAndFollowsIt) {
  QWidget window;
  auto *kit = new KitContext(&window);
  kit->setTheme(buildAppTheme(Brightness::dark));
  auto *plain = new ThemedLabel(QStringLiteral("Total"), TextRole::titleMedium);
  auto *secondary =
      new ThemedLabel(QStringLiteral("22:28"), TextRole::bodySmall, &GlassPalette::textSecondary);
  auto *picked = new ThemedLabel(
      QStringLiteral("Short"), TextRole::bodySmall,
      TextColour([](const GlassPalette &p) { return p.readable(QColor(0xE5, 0x48, 0x4D)); }));
  for (QWidget *label : {static_cast<QWidget *>(plain), static_cast<QWidget *>(secondary),
                         static_cast<QWidget *>(picked)})
    label->setParent(&window);
  const auto colourOf = [](const QLabel *label) {
    return label->palette().color(QPalette::WindowText);
  };
  const GlassPalette dark = buildAppTheme(Brightness::dark).palette;
  EXPECT_EQ(colourOf(plain), dark.text);
  EXPECT_EQ(colourOf(secondary), dark.textSecondary);
  EXPECT_EQ(colourOf(picked), dark.readable(QColor(0xE5, 0x48, 0x4D)));
  EXPECT_EQ(plain->font().pixelSize(), 16);

  kit->setTheme(buildAppTheme(Brightness::light));
  const GlassPalette light = buildAppTheme(Brightness::light).palette;
  EXPECT_EQ(colourOf(plain), light.text);
  EXPECT_EQ(colourOf(secondary), light.textSecondary);
  EXPECT_EQ(colourOf(picked), light.readable(QColor(0xE5, 0x48, 0x4D)));

  secondary->setStrikeOut(true);
  kit->setTheme(buildAppTheme(Brightness::dark));
  EXPECT_TRUE(secondary->font().strikeOut());
}

}  // namespace

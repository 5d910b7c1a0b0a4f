/*
 * Pins down how one brand colour becomes a palette and then a theme. A seed and a brightness go
 * into fromSeed, which derives the accent, the text on it and the page colours; ensureContrast is
 * tried on its own with chosen colours and ratios, and readable against the palette's own
 * backgrounds. The last test follows a palette into the text styles and QPalette of buildAppTheme.
 * The tests share no state, as each builds the colours it compares.
 */
#include "design/ambient_background.h"
#include "design/ambient_image_cache.h"
#include "design/app_theme.h"
#include "design/colour_math.h"
#include "design/glass_palette.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Building a QColor straight from a QRgb drops the alpha and makes it opaque; fromRgba keeps it,
// so 0x80D9733B reaches fromSeed still translucent.
QColor argb(QRgb v) {
  return QColor::fromRgba(v);
}

TEST(GlassPalette, DefaultSeedGivesTheTokensOfBothBrightnesses) {
  const GlassPalette light = GlassPalette::fromSeed(Brightness::light);
  const GlassPalette dark = GlassPalette::fromSeed(Brightness::dark);
  for (const GlassPalette *p : {&light, &dark}) {
    EXPECT_EQ(p->seed.rgba(), 0xFFD9733Bu);
    EXPECT_EQ(p->onAccent.rgba(), 0xFFFFFFFFu);  // The seed is dark (luminance ~0.27).
    EXPECT_EQ(p->accent.rgba(), 0xFFB05422u);    // Pushed to 5:1 against white.
  }
  EXPECT_EQ(light.accentText.rgba(), 0xFF9A4A1Eu);
  EXPECT_EQ(dark.accentText.rgba(), 0xFFD9733Bu);  // Already above 5.4 on the dark background.
  EXPECT_EQ(light.backgroundGradient[0].rgba(), 0xFFE49A6Du);
  EXPECT_EQ(dark.backgroundGradient[0].rgba(), 0xFFA2562Du);
  EXPECT_EQ(light.backgroundGradient[2].rgba(), 0xFFF4DFC0u);
  EXPECT_EQ(light.background.rgba(), 0xFFF5F1EBu);
  EXPECT_EQ(dark.background.rgba(), 0xFF0D0E12u);
  // The top byte is the alpha: 0x8C is 140 of 255, about 55%, and 0xD9 below is 217, about 85%.
  EXPECT_EQ(light.glassFill.rgba(), 0x8CFFFFFFu);
  EXPECT_EQ(dark.glassFillStrong.rgba(), 0xD91C1E26u);
  EXPECT_EQ(light.shadow.rgba(), 0x141E1B30u);
  EXPECT_EQ(dark.solidSurface.rgba(), 0xFF1A1C22u);
  EXPECT_EQ(light.textSecondary.rgba(), 0xC715131Au);
  EXPECT_EQ(dark.divider.rgba(), 0x14FFFFFFu);
  EXPECT_EQ(light.accentWash().rgba(), withAlpha(light.accent, 0.14).rgba());
  EXPECT_EQ(light.glassBase().alpha(), 255);
}

TEST(GlassPalette, LightSeedKeepsItsAccentAndTakesInkOnIt) {
  // This seed's luminance is about 0.77, so white on it would reach only about 1.3:1, while the
  // dark ink gets about 14:1.
  const GlassPalette p = GlassPalette::fromSeed(Brightness::light, argb(0xFFF5E66B));
  EXPECT_GT(relativeLuminance(p.seed), 0.55);
  EXPECT_EQ(p.accent, p.seed);
  EXPECT_EQ(p.onAccent.rgba(), 0xFF15131Au);
}

TEST(GlassPalette, TranslucentSeedPassesThroughFullyOpaque) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::dark, argb(0x80D9733B));
  EXPECT_EQ(p.seed.rgba(), 0xFFD9733Bu);
  EXPECT_EQ(p.accent.alpha(), 255);
  EXPECT_EQ(p.accentText.alpha(), 255);
}

// At solid the outline is all that sets a control apart from the page: it stands 3:1 from
// every pixel of the backdrop and from a solid panel, whatever the branding's colour.
TEST(GlassPalette, SolidOutlineStandsApartFromTheWholeBackdrop) {
  for (const QRgb seed : {tokens::colour::defaultSeed, QRgb(0xFF1E3A8A), QRgb(0xFFF2D14B),
                          QRgb(0xFF0B7A3E), QRgb(0xFF6B21A8)})
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      const GlassPalette p = GlassPalette::fromSeed(brightness, argb(seed));
      const QImage backdrop =
          AmbientImageCache::render(AmbientBackground::keyFor(QSize(1280, 820), p));
      const QColor outline = p.solidOutline();
      double lowest = contrastRatio(outline, p.solidSurface);
      // The backdrop is 640 by 410, half the page each way, so steps of 4 test 160 by 103 points
      // for each of the ten palettes.
      for (int y = 0; y < backdrop.height(); y += 4)
        for (int x = 0; x < backdrop.width(); x += 4)
          lowest = std::min(lowest, contrastRatio(outline, QColor(backdrop.pixel(x, y))));
      EXPECT_GE(lowest, 3.0) << std::hex << seed << (p.isDark() ? " dark" : " light");
    }
}

TEST(GlassPalette, LerpSwitchesBrightnessAndOnAccentAtOneHalf) {
  const GlassPalette light = GlassPalette::fromSeed(Brightness::light, argb(0xFFF5E66B));
  // The seeds have to differ: ink goes on the yellow one and white on the default, otherwise the
  // switch of onAccent would not show.
  const GlassPalette dark = GlassPalette::fromSeed(Brightness::dark);
  const GlassPalette before = light.lerp(dark, 0.49);
  const GlassPalette after = light.lerp(dark, 0.5);
  EXPECT_EQ(before.brightness, Brightness::light);
  EXPECT_EQ(before.onAccent, light.onAccent);
  EXPECT_EQ(after.brightness, Brightness::dark);
  EXPECT_EQ(after.onAccent, dark.onAccent);
  EXPECT_NE(after.background, dark.background);  // Colours blend; only the two switch.
  EXPECT_EQ(light.lerp(dark, 1).backgroundGradient, dark.backgroundGradient);
}

TEST(Contrast, ColourThatMeetsTheRatioComesBackBitForBit) {
  const QColor c = QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.5f);  // Not representable in 8 bits.
  EXPECT_EQ(ensureContrast(c, Qt::white), c);
}

TEST(Contrast, PushedColoursMeetTheirRatios) {
  struct Case {
    QRgb colour, background;
    double ratio;
  };
  // Each case starts below its ratio: 0xFFD9733B has about 3.2:1 on white and must reach 5. The
  // first four have to darken on a pale background, the last to lighten on a near-black one.
  const Case cases[] = {{0xFFE5484D, 0xFFFFFFFF, 4.6},
                        {0xFFD9733B, 0xFFFFFFFF, 5.0},
                        {0xFFD9733B, 0xFFF5F1EB, 5.4},
                        {0xFF2FB67C, 0xFFF1EEE9, 6.0},
                        {0xFF3B2010, 0xFF0D0E12, 6.0}};
  for (const Case &c : cases) {
    const QColor out = ensureContrast(argb(c.colour), argb(c.background), c.ratio);
    EXPECT_GE(contrastRatio(out, argb(c.background)), c.ratio) << std::hex << c.colour;
  }
}

TEST(Contrast, BackgroundOfLuminanceAtMostPointFourLightens) {
  const QColor mid = QColor::fromRgbF(0.66f, 0.66f, 0.66f);
  ASSERT_LE(relativeLuminance(mid), 0.4);
  const QColor grey = argb(0xFF808080);
  // The background's luminance, about 0.393, picks the direction, not which end could reach the
  // ratio: white gives only about 2.4:1 here, black nearly 9:1. So the check is on the direction,
  // not on reaching 3.
  const QColor out = ensureContrast(grey, mid, 3.0);
  EXPECT_GT(out.lightnessF(), grey.lightnessF());
}

TEST(Contrast, UnreachableRatioStopsAtTheEndOfTheLightnessRange) {
  // No two colours exceed 21:1, the contrast of black and white, so 30 forces the search to end at
  // its limit and not by success.
  const QColor out = ensureContrast(argb(0xFF777777), argb(0xFF787878), 30.0);
  EXPECT_EQ(out.rgba(), 0xFFFFFFFFu);  // Lightened until stuck at 1.
}

TEST(Contrast, ReadableMakesOneStepWithABackgroundAndTwoWithout) {
  const GlassPalette p = GlassPalette::fromSeed(Brightness::light);
  const QColor green = argb(0xFF2FB67C);
  // The glass is allowed 0.3 of slack, so 5.7 passes; the page background below must reach 6 in
  // full.
  EXPECT_GE(contrastRatio(p.readable(green), p.glassBase()), 6.0 - 0.3);
  EXPECT_GE(contrastRatio(p.readable(green), p.background), 6.0);
  EXPECT_EQ(p.readable(green, Qt::black), green);  // Already far above 6 on black.
}

TEST(AppTheme, TypeScaleUsesInterWithTheRolesSizesAndColours) {
  const AppTheme t = buildAppTheme(Brightness::dark);
  // family() returns the name asked for, not the font Qt found, so this passes on a machine
  // without Inter.
  EXPECT_EQ(t.style(TextRole::displayLarge).font.family(), QStringLiteral("Inter"));
  EXPECT_EQ(t.style(TextRole::displayLarge).font.pixelSize(), 48);
  EXPECT_EQ(t.style(TextRole::headlineSmall).font.weight(), 600);
  EXPECT_EQ(t.style(TextRole::bodySmall).colour, t.palette.textSecondary);
  EXPECT_EQ(t.style(TextRole::bodyLarge).colour, t.palette.text);
  EXPECT_EQ(t.qtPalette.color(QPalette::Window), t.palette.background);
  EXPECT_EQ(t.error.rgba(), 0xFFE5484Du);
}

}  // namespace

/*
 * Builds the whole theme for one brightness and seed colour in a single pass. The glass palette
 * comes first, because the text styles and the toolkit palette both copy their colours out of it.
 * Those copies do not follow later edits to the palette, so a new seed or brightness means
 * building again.
 */
#include "design/app_theme.h"

#include "design/app_fonts.h"
#include "design/colour_math.h"

namespace {

// One row of the type scale, sizes and spacing in pixels. Rows are matched to TextRole by position
// alone, since style() indexes with the enum's value, so both must keep the same order. A row left
// out still compiles and reads as zeros.
struct Scale {
  int size;
  int weight;
  double spacing;
  double lineHeight;
  bool secondary;
};

// Material 3's scale, tightened for Inter.
constexpr std::array<Scale, kTextRoleCount> kScale = {{
    {48, 700, -1.2, 1.05, false},  // display large
    {36, 700, -0.8, 1.1, false},   // display medium
    {30, 700, -0.6, 1.15, false},  // headline large
    {24, 600, -0.4, 1.2, false},   // headline medium
    {20, 600, -0.3, 1.25, false},  // headline small
    {17, 600, -0.2, 1.3, false},   // title large
    {16, 600, -0.1, 1.3, false},   // title medium
    {15, 600, 0, 1.3, false},      // title small
    {16, 400, 0, 1.4, false},      // body large
    {15, 400, 0, 1.4, false},      // body medium
    {13, 400, 0, 1.35, true},      // body small
    {15, 600, 0.1, 1.3, false},    // label large
    {13, 500, 0.1, 1.3, false},    // label medium
    {12, 500, 0.2, 1.3, true},     // label small
}};

QFont makeFont(int pixelSize, int weight, double spacing) {
  QFont f(kAppFontFamily);
  f.setPixelSize(pixelSize);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

}  // namespace

// Zero or less keeps the role's own value. Letter spacing is absolute and stays the role's:
// labelLarge at 13 pixels keeps weight 600 and spacing 0.1.
QFont AppTheme::font(TextRole role, int pixelSize, int weight) const {
  QFont f = style(role).font;
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  if (weight > 0) f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

AppTheme buildAppTheme(Brightness brightness, QColor seed) {
  AppTheme t;
  t.palette = GlassPalette::fromSeed(brightness, seed);
  const GlassPalette &p = t.palette;
  for (size_t i = 0; i < kScale.size(); ++i) {
    const Scale &s = kScale[i];
    t.text[i] = {makeFont(s.size, s.weight, s.spacing), s.secondary ? p.textSecondary : p.text,
                 s.lineHeight};
  }
  t.defaultFont = makeFont(15, 400, 0);
  t.error = QColor::fromRgba(tokens::colour::danger);
  t.iconSize = tokens::size::iconButtonIcon;

  // Qt's own widgets (menus, tooltips, scroll bars) follow the same roles.
  QPalette &q = t.qtPalette;
  q.setColor(QPalette::Window, p.background);
  q.setColor(QPalette::WindowText, p.text);
  q.setColor(QPalette::Base, p.solidSurface);
  q.setColor(QPalette::AlternateBase, p.glassBase());
  q.setColor(QPalette::Text, p.text);
  q.setColor(QPalette::PlaceholderText, p.textMuted);
  q.setColor(QPalette::Button, p.solidSurface);
  q.setColor(QPalette::ButtonText, p.text);
  q.setColor(QPalette::BrightText, p.onAccent);
  q.setColor(QPalette::Highlight, withAlpha(p.seed, tokens::opacity::selection));
  q.setColor(QPalette::HighlightedText, p.text);
  q.setColor(QPalette::Link, p.accentText);
  q.setColor(QPalette::ToolTipBase, p.solidSurface);
  q.setColor(QPalette::ToolTipText, p.text);
  q.setColor(QPalette::Mid, p.divider);
  q.setColor(QPalette::Shadow, p.shadow);
  // Setting a role without a group writes it for every group, so these two overrides must follow
  // the general Text and WindowText lines above.
  q.setColor(QPalette::Disabled, QPalette::Text, p.textMuted);
  q.setColor(QPalette::Disabled, QPalette::WindowText, p.textMuted);
  return t;
}

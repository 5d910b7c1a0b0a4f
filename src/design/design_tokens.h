#pragma once

#include <QRgb>

// Every number the kit paints or animates with lives here; widgets read these, never literals.
namespace tokens {

// Colours of the palette (0xAARRGGBB). Light and dark values of one role sit side by side.
namespace colour {
inline constexpr QRgb defaultSeed = 0xFFD9733B;      // Seed when the branding names no accent.
inline constexpr QRgb white = 0xFFFFFFFF;            // Contrast target of accent and danger.
inline constexpr QRgb ink = 0xFF15131A;              // onAccent over a light seed.
inline constexpr QRgb backgroundLight = 0xFFF5F1EB;  // Page background, light.
inline constexpr QRgb backgroundDark = 0xFF0D0E12;   // Page background, dark.
inline constexpr QRgb gradientLight[3] = {0xFFF1C9AA, 0xFFEADFD0, 0xFFF4DFC0};  // Ambient blobs.
inline constexpr QRgb gradientDark[3] = {0xFF5E321C, 0xFF2A2522, 0xFF43301F};   // Ambient blobs.
inline constexpr QRgb glassFillLight = 0x8CFFFFFF;  // Plain glass panels.
inline constexpr QRgb glassFillDark = 0x8C1C1E26;
inline constexpr QRgb glassFillStrongLight = 0xCCFFFFFF;  // Dense glass (bars, sheets, reduced).
inline constexpr QRgb glassFillStrongDark = 0xD91C1E26;
inline constexpr QRgb borderTopLight = 0xE6FFFFFF;  // Panel outline, top end.
inline constexpr QRgb borderTopDark = 0x2EFFFFFF;
inline constexpr QRgb borderBottomLight = 0x40FFFFFF;  // Panel outline, bottom end.
inline constexpr QRgb borderBottomDark = 0x0AFFFFFF;
inline constexpr QRgb shadowLight = 0x141E1B30;  // Panel and thumb shadows.
inline constexpr QRgb shadowDark = 0x59000000;
inline constexpr QRgb solidSurfaceLight = 0xFFFFFFFF;  // Panels at solid quality.
inline constexpr QRgb solidSurfaceDark = 0xFF1A1C22;
// Outline of panels and controls at solid quality, pushed to stand apart from the backdrop.
inline constexpr QRgb solidOutlineLight = 0xFF8A8790;
inline constexpr QRgb solidOutlineDark = 0xFF6E6C75;
inline constexpr QRgb textLight = 0xFF15131A;  // Body text.
inline constexpr QRgb textDark = 0xFFF4F2F7;
inline constexpr QRgb textSecondaryLight = 0xC715131A;  // Secondary lines.
inline constexpr QRgb textSecondaryDark = 0xD6F4F2F7;
inline constexpr QRgb textMutedLight = 0xA815131A;  // Hints, icons in fields.
inline constexpr QRgb textMutedDark = 0xA8F4F2F7;
inline constexpr QRgb dividerLight = 0x1415131A;  // Dividers and outlines.
inline constexpr QRgb dividerDark = 0x14FFFFFF;
inline constexpr QRgb danger = 0xFFE5484D;      // Danger buttons, error scheme role.
inline constexpr QRgb success = 0xFF2FB67C;     // Status icons: on, done, kept.
inline constexpr QRgb info = 0xFF3E7BFA;        // Status icons: records, information.
inline constexpr QRgb warning = 0xFFF2A93B;     // Status icons: sign-outs, expiry.
inline constexpr QRgb logoTop = 0xFFE07F45;     // Logo mark gradient, top.
inline constexpr QRgb logoBottom = 0xFFB9531F;  // Logo mark gradient, bottom.
}  // namespace colour

// Contrast ratios that colours are pushed to.
namespace contrast {
inline constexpr double byDefault = 4.6;   // ensureContrast default; danger against white.
inline constexpr double accent = 5.0;      // Accent against white.
inline constexpr double accentText = 5.4;  // Accent text against the background.
inline constexpr double readable = 6.0;    // Status colours on glass; badge text on its tint.
inline constexpr double badgeLight = 7.5;  // Badge text on its tint, light: also on the page.
inline constexpr double lightSeed = 0.55;  // Luminance above which a seed counts as light.
inline constexpr double darkenAbove =
    0.4;  // Background luminance above which ensureContrast darkens.
// The solid outline against the page behind it, above 3:1 where anti-aliasing softens it.
inline constexpr double solidOutline = 3.6;
}  // namespace contrast

// Alpha levels and mixing factors.
namespace opacity {
inline constexpr double gradientSeedMix = 0.55;    // First ambient stop moved towards the seed.
inline constexpr double accentWash = 0.14;         // Selected fills inside a glass bar.
inline constexpr double tint = 0.14;               // Default tint over a glass fill.
inline constexpr double sheenLight = 0.22;         // Top sheen of a panel, light.
inline constexpr double sheenDark = 0.05;          // Top sheen of a panel, dark.
inline constexpr double sheenStop = 0.55;          // Where the sheen has faded into the fill.
inline constexpr double disabled = 0.45;           // Disabled pressables.
inline constexpr double largeShadow = 0.8;         // Share of the shadow alpha, large shadow.
inline constexpr double smallShadow = 0.35;        // Share of the shadow alpha, small shadow.
inline constexpr double buttonShadow = 0.35;       // Primary and danger button glow.
inline constexpr double buttonHighlight = 0.06;    // Button gradient top, moved towards white.
inline constexpr double chipInBar = 0.07;          // Unselected chip inside a glass bar.
inline constexpr double chipCountSelected = 0.75;  // Count on a selected chip.
inline constexpr double thumbDark = 0.16;          // Segmented thumb, dark.
inline constexpr double badgeLight = 0.14;         // Pill badge fill, light.
inline constexpr double badgeDark = 0.22;          // Pill badge fill, dark.
inline constexpr double dotGlow = 0.6;             // Status dot glow.
inline constexpr double selection = 0.25;          // Selected text behind the seed.
inline constexpr double blobLight = 0.75;          // Ambient blob centre, light.
inline constexpr double blobDark = 0.55;           // Ambient blob centre, dark.
inline constexpr double scrollThumb = 0.28;        // Scroll bar thumb, of the text colour.
inline constexpr double scrollThumbActive = 0.45;  // The thumb hovered or dragged.
}  // namespace opacity

// Scales of pressables.
namespace scale {
inline constexpr double hover = 1.015;   // Hovered pressable.
inline constexpr double button = 0.96;   // Buttons, chips, icon buttons.
inline constexpr double segment = 0.98;  // Segments.
inline constexpr double row = 0.99;      // List rows.
}  // namespace scale

// Radii in logical pixels; pill means fully rounded ends.
namespace radius {
inline constexpr double pill = 999;    // Buttons, chips, segmented control, badges.
inline constexpr double card = 24;     // Cards and panels.
inline constexpr double field = 18;    // Text fields, toasts.
inline constexpr double hideKey = 22;  // Hide-keyboard button.
inline constexpr double logo = 230;    // Logo mark corner on its 1024 grid.
}  // namespace radius

// Blur sigmas in logical pixels at full quality (halved at reduced).
namespace blur {
inline constexpr double panel = 24;            // Panels, bars, sheets.
inline constexpr double control = 12;          // Glass inside controls.
inline constexpr double backdropScale = 0.25;  // Scale a layer is rendered at before blurring.
}  // namespace blur

// Sizes and insets in logical pixels.
namespace size {
inline constexpr double solidOutline = 1.5;  // Outline of panels and controls at solid.
inline constexpr int button = 48;            // Button height.
inline constexpr int buttonLarge = 56;       // Large button height.
inline constexpr int buttonInset = 18;       // Button horizontal inset.
inline constexpr int buttonInsetLarge = 24;  // Large button horizontal inset.
inline constexpr int buttonIcon = 20;        // Icon in a button.
inline constexpr int buttonGap = 8;          // Icon to label in a button.
inline constexpr int buttonFont = 15;        // Button label.
inline constexpr int buttonFontLarge = 16;   // Large button label.
inline constexpr int iconButton = 48;        // Icon button side.
inline constexpr int iconButtonIcon = 22;    // Icon in an icon button; theme icon size.
inline constexpr int fieldHeight = 52;       // Text field row.
inline constexpr int fieldLead = 16;         // Field: edge to icon.
inline constexpr int fieldIcon = 20;         // Field icon.
inline constexpr int fieldIconGap = 10;      // Field: icon to text.
inline constexpr int fieldTrail = 12;        // Field: text or suffix to edge.
inline constexpr int cursorWidth = 2;        // Text cursor.
inline constexpr int chipInsetX = 16;        // Chip horizontal inset.
inline constexpr int chipInsetY = 11;        // Chip vertical inset.
inline constexpr int chipIcon = 18;          // Chip icon.
inline constexpr int chipGap = 6;            // Chip icon/label/count gaps.
inline constexpr int segmentHeight = 48;     // Segmented control inner area.
inline constexpr int segmentInset = 3;       // Segmented control padding.
inline constexpr int stepperButton = 40;     // Stepper buttons.
inline constexpr int stepperIcon = 20;       // Stepper icons.
inline constexpr int stepperValue = 32;      // Stepper value cell width.
inline constexpr int badgeInsetX = 10;       // Badge horizontal inset.
inline constexpr int badgeInsetY = 4;        // Badge vertical inset.
inline constexpr int badgeIcon = 13;         // Badge icon.
inline constexpr int badgeGap = 6;           // Badge leading to label.
inline constexpr int badgeReadableGap = 4;   // Badge icon in the label's colour to label.
inline constexpr int dot = 7;                // Status dot.
inline constexpr int dotGlow = 6;            // Status dot glow blur.
inline constexpr int focusRing = 2;          // Focus ring stroke.
inline constexpr int scrollBar = 10;         // Scroll bar breadth, thumb included.
inline constexpr int scrollThumb = 6;        // Scroll bar thumb breadth.
inline constexpr int scrollThumbMin = 32;    // Shortest scroll bar thumb.
inline constexpr int hideKeyWidth = 52;      // Hide-keyboard button box.
inline constexpr int hideKeyHeight = 44;
inline constexpr int hideKeyMargin = 8;   // Hide-keyboard button from the edges.
inline constexpr int logoGrid = 1024;     // Logo mark drawing grid.
inline constexpr int compactBelow = 600;  // Window class thresholds.
inline constexpr int expandedFrom = 1024;
}  // namespace size

// Durations in milliseconds.
namespace duration {
inline constexpr int press = 120;         // Scale towards pressed.
inline constexpr int release = 220;       // Scale back, hover, opacity, chip cross-fade.
inline constexpr int segmentThumb = 360;  // Segmented thumb slide.
inline constexpr int route = 450;         // Page transitions.
inline constexpr int longPress = 500;     // Hold time of a long press.
inline constexpr int focusSeek = 50;      // Looking again for a control built anew.
inline constexpr int focusWait = 3000;    // How long a page may take to build it.
}  // namespace duration

// Glass quality watchdog.
namespace watchdog {
inline constexpr int warmupFrames = 60;         // Frames after start that never count.
inline constexpr int windowFrames = 120;        // Frames of one counting window.
inline constexpr int slowFramesToLower = 40;    // Slow frames of a window that lower the level.
inline constexpr long long slowMicros = 20000;  // A frame slower than this is slow.
}  // namespace watchdog

// Ambient background.
namespace ambient {
inline constexpr double scale = 0.5;      // Backdrop is rendered at half resolution.
inline constexpr double minRadius = 320;  // Base radius limits.
inline constexpr double maxRadius = 1400;
inline constexpr int cacheSize = 4;  // Backdrops kept per client.
}  // namespace ambient

// Toasts, sheets and dialogs.
namespace overlay {
inline constexpr int wideFrom = 600;             // Window width from which sheets are dialogs.
inline constexpr double barrier = 0.25;          // Black over the page behind a sheet.
inline constexpr double barrierBlur = 6;         // Blur of the page behind a sheet.
inline constexpr double sheetRadius = 32;        // Sheets and dialogs.
inline constexpr int sheetInset = 8;             // Bottom sheet from the window edges.
inline constexpr double sheetMaxHeight = 0.9;    // Share of the window height, bottom sheet.
inline constexpr int dialogMaxWidth = 480;       // Centred dialog.
inline constexpr double dialogMaxHeight = 0.85;  // Share of the window height, dialog.
inline constexpr int dragDismiss = 72;           // Pull past the top that closes a sheet.
inline constexpr int enter = 250;                // Sheet, dialog and toast entrance.
inline constexpr int exit = 200;                 // Their exit.
inline constexpr int keyboard = 150;             // Keyboard inset follow.
inline constexpr int toastDisplay = 4000;        // Time a toast stays after its entrance.
inline constexpr double toastRadius = 18;
inline constexpr int toastSide = 15;  // Default toast margins.
inline constexpr int toastBottom = 10;
inline constexpr int toastMaxWidth = 560;   // Default toast on a wide window.
inline constexpr int toastOffsetSide = 16;  // Toast margins over a bottom bar.
inline constexpr int toastOffsetGap = 12;
inline constexpr int toastPaddingX = 16;     // Toast content from the panel's sides.
inline constexpr int toastPaddingY = 12;     // And from its top and bottom.
inline constexpr int toastIconGap = 12;      // Toast icon to text.
inline constexpr int toastLine = 24;         // Content height of a toast with no content.
inline constexpr QRgb success = 0xFF2FB67C;  // Toast icon, no error.
inline constexpr int handleWidth = 40;       // Grab handle of a bottom sheet.
inline constexpr int handleHeight = 5;
inline constexpr double handleOpacity = 0.4;
inline constexpr double closeFill = 0.06;  // Close button background, share of text.
inline constexpr int closeButton = 36;
inline constexpr int dialogHeaderStart = 24;  // Dialog header: title from its side.
inline constexpr int dialogHeaderTop = 12;
inline constexpr int dialogHeaderEnd = 12;  // Close button from its side.
inline constexpr int dialogHeaderBottom = 8;
inline constexpr int dialogTitleGap = 12;  // Title to close button.
inline constexpr int dialogBodySide = 24;  // Dialog body insets.
inline constexpr int dialogBodyTop = 8;
inline constexpr int dialogBodyBottom = 24;
inline constexpr int handleGap = 8;  // Grab handle to the header.
inline constexpr double handleRadius = 3;
inline constexpr int optionRow = 52;  // Option picker row.
inline constexpr int optionCheck = 22;
}  // namespace overlay

// Page scaffold, header and section bar.
namespace page {
inline constexpr int header = 56;          // Pinned header and section bar height.
inline constexpr int maxContent = 960;     // Content width limit, page insets aside.
inline constexpr int scrolledAt = 42;      // Scroll that turns the header glassy.
inline constexpr double titleShare = 0.8;  // With a back button: share of the title.
inline constexpr int titleExtra = 4;
inline constexpr int transition = 220;     // Header and bar backdrop fades.
inline constexpr int sectionScroll = 350;  // Page scroll to a section, chip centring.
inline constexpr int sectionSlack = 24;    // A section counts once this close to the top.
inline constexpr int sectionEnd = 4;       // Extent left that makes the last active.
inline constexpr int chipGap = 8;
inline constexpr double chipFade = 32;     // A chip row fades out this wide where it hides chips.
inline constexpr int chipWheelStep = 60;   // A chip row scrolls this far per wheel notch.
inline constexpr int bottomCompact = 112;  // Room for the floating tab bar.
inline constexpr int bottomOther = 24;
inline constexpr double compactTitleShare = 0.4;  // Title beside a toolbar, share of width.
inline constexpr double headerBorder = 0.5;       // Header backdrop's bottom border.
inline constexpr int columnTop = 2;               // Header column above its first line.
inline constexpr int columnTopLeading = 4;        // The same under a back button.
inline constexpr int subtitleGap = 2;             // Title to subtitle in the column.
inline constexpr int rowGap = 12;                 // Title, toolbar and actions in their rows.
inline constexpr int headerBottomGap = 16;        // Column to its extra header content.
inline constexpr int captionAbove = 24;           // Section caption from the content above.
inline constexpr int captionBelow = 12;           // And from the content below it.
}  // namespace page

// Shared blocks.
namespace block {
inline constexpr int emptyIcon = 44;
inline constexpr int emptyPadding = 32;
inline constexpr int rowHeight = 56;  // Settings row.
inline constexpr int rowTile = 30;
inline constexpr double rowTileRadius = 8;
inline constexpr int rowIcon = 18;
inline constexpr int rowGap = 14;
inline constexpr int rowValueWidth = 160;
inline constexpr int rowSide = 16;  // Settings row content from its sides.
inline constexpr int rowValueGap = 8;
inline constexpr int rowTrailingGap = 8;
inline constexpr int rowChevronGap = 4;
inline constexpr int rowHintWidth = 360;
inline constexpr int rowMinWidth = 120;
inline constexpr QRgb rowIconColour = 0xFFFFFFFF;  // Icon on the coloured tile.
inline constexpr int sectionCaptionInset = 16;     // Settings section caption and footer.
inline constexpr int sectionCaptionBelow = 8;
inline constexpr int sectionFooterAbove = 8;
inline constexpr int chevron = 22;
inline constexpr double chevronOpacity = 0.6;
inline constexpr int dividerIndent = 60;
inline constexpr double captionSpacing = 1.2;  // Section captions' letter spacing.
inline constexpr int logo = 112;               // Loading page.
inline constexpr int spinner = 28;
inline constexpr double spinnerStroke = 2.5;
inline constexpr int spinnerBelow = 104;
inline constexpr int formWidth = 720;  // Forms' reading width.
inline constexpr int emojiTile = 50;   // Emoji grid: tile plus gap per column.
inline constexpr int emojiGap = 6;
inline constexpr int emojiMaxColumns = 12;
inline constexpr double emojiRadius = 12;
inline constexpr double emojiSelected = 0.18;
inline constexpr double emojiIdle = 0.05;
inline constexpr double emojiBorder = 1.5;
inline constexpr int emojiFade = 120;
inline constexpr int emojiCustomMax = 4;
}  // namespace block

}  // namespace tokens

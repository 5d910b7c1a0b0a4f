#pragma once

// The geometry of the report blocks, in logical pixels.
namespace report_metrics {
inline constexpr double cardRadius = 24;  // Cards, tiles, ranked lists.
inline constexpr int cardInset = 24;      // Inside report cards and the two money cards.
inline constexpr int tileInset = 16;      // Inside KPI tiles and the chart card.
inline constexpr int titleGap = 8;        // Card title to its children.
inline constexpr int sectionGap = 12;     // Between the blocks of a section; KPI tiles.
inline constexpr int sectionInset = 16;   // Section body and ranked list, left and right.
inline constexpr int valueRowPad = 3;     // Above and below a value row.
inline constexpr int adjustRowPad = 2;    // Above and below an adjustment row.
inline constexpr int rowGap = 8;          // Label to value.
inline constexpr int shareRowPad = 4;     // Above and below a share row; line to bar.
inline constexpr int percentBox = 48;     // The percent of a share row.
inline constexpr int shareBar = 5;        // Share bar height.
inline constexpr double shareBarRadius = 3;
inline constexpr int rankedPadY = 8;        // Ranked list panel, top and bottom.
inline constexpr int rankedRowPad = 12;     // Above and below a ranked row; its gaps.
inline constexpr int rankedAmountMin = 84;  // Narrowest amount column of a ranked row.
inline constexpr int emptyPad = 12;         // Around a ranked list's empty text.
inline constexpr int tileValueGap = 8;      // Tile label to value.
inline constexpr int tileSubGap = 2;        // Tile value to sub line.
inline constexpr int tileChangeGap = 4;     // Tile to its change indicator.
inline constexpr int methodBarGap = 16;     // Revenue figure to the method bar.
inline constexpr int methodBar = 8;         // Method bar height.
inline constexpr double methodBarRadius = 4;
inline constexpr int legendGap = 12;       // Method bar to legend; legend to receivables.
inline constexpr int legendEntryGap = 16;  // Between legend entries.
inline constexpr int legendLineGap = 8;    // Between legend lines; comparison items.
inline constexpr int legendDot = 8;
inline constexpr int legendDotGap = 6;
inline constexpr int reasonGap = 12;  // Net figures to the reason rows.
}  // namespace report_metrics

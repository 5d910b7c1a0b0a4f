/*
 * Measures, shapes and wraps text through Qt's text layout. A measure first walks the grapheme
 * clusters: text without emoji is laid out whole, while text with emoji is summed from its plain
 * runs and from emoji measures held in a static table shared by all calls. That table has no lock,
 * so measuring belongs on one thread. Shaping for repeated drawing and wrapping to a number of
 * lines don't touch the table.
 */
#include "design/line_metrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr double kUnbounded = 1e6;
constexpr qsizetype kKeptEmoji = 512;

bool isEmojiCluster(QStringView cluster) {
  for (const char32_t c : cluster.toUcs4()) {
    if (c == 0xFE0F || c == 0x200D) return true;  // emoji presentation, joiner
    if (c >= 0x1F000 && c <= 0x1FAFF) return true;
    if (c >= 0x2600 && c <= 0x27BF) return true;
  }
  return false;
}

// A line separator in the text still ends a line under NoWrap, so this loops and keeps the widest
// line, not the sum.
LineMetrics laidOut(const QFont &font, const QString &text) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  LineMetrics out;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(kUnbounded);
    out.width = std::max(out.width, line.horizontalAdvance());
    out.ascent = std::max(out.ascent, line.ascent());
    out.descent = std::max(out.descent, line.descent());
  }
  layout.endLayout();
  return out;
}

// The reference points into the table and holds only until a later call inserts or clears;
// measureLine() adds its numbers up at once. The font is part of the key, so one emoji at two
// sizes takes two entries.
const LineMetrics &emojiMetrics(const QFont &font, const QString &cluster) {
  static QHash<QString, LineMetrics> kept;
  const QString key = font.key() + QLatin1Char('|') + cluster;
  if (const auto found = kept.constFind(key); found != kept.constEnd()) return *found;
  if (kept.size() >= kKeptEmoji) kept.clear();
  return *kept.insert(key, laidOut(font, cluster));
}

}  // namespace

LineMetrics measureLine(const QFont &font, const QString &text) {
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
  bool anyEmoji = false;
  for (qsizetype at = 0, next = clusters.toNextBoundary(); next > 0;
       at = next, next = clusters.toNextBoundary())
    if (isEmojiCluster(QStringView(text).mid(at, next - at))) {
      anyEmoji = true;
      break;
    }
  if (!anyEmoji) return laidOut(font, text);
  // The runs between emoji shaped as usual, each emoji from what is kept.
  LineMetrics out;
  // Parts stand side by side: 40 wide with ascent 12 and 20 wide with ascent 15 make 60 wide with
  // ascent 15.
  const auto add = [&out](const LineMetrics &part) {
    out.width += part.width;
    out.ascent = std::max(out.ascent, part.ascent);
    out.descent = std::max(out.descent, part.descent);
  };
  QString run;
  clusters.toStart();
  for (qsizetype at = 0, next = clusters.toNextBoundary(); next > 0;
       at = next, next = clusters.toNextBoundary()) {
    const QString cluster = text.mid(at, next - at);
    if (!isEmojiCluster(cluster)) {
      run += cluster;
      continue;
    }
    // The plain run before the emoji is closed first: two letters, an emoji and a letter give
    // three parts, the last added after the loop.
    if (!run.isEmpty()) add(laidOut(font, run));
    run.clear();
    add(emojiMetrics(font, cluster));
  }
  if (!run.isEmpty()) add(laidOut(font, run));
  return out;
}

QStaticText shapedLine(const QString &text, const QFont &font) {
  QStaticText line(text);
  line.setTextFormat(Qt::PlainText);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  line.setTextOption(option);
  line.setPerformanceHint(QStaticText::AggressiveCaching);
  line.prepare(QTransform(), font);
  return line;
}

QStringList wrappedLines(const QFont &font, const QString &text, double width, int most) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // With `most` at 2, the first line is kept as broken and the second takes all the remaining
    // text, which is elided only if it is wider than `width`.
    if (lines.size() == most - 1) {
      const QString rest =
          text.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' ')).trimmed();
      lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>
#include <QStringList>

// What one unwrapped line of text takes: its advance and the line's ascent and descent over
// every font it falls back to.
struct LineMetrics {
  double width = 0;
  double ascent = 0;
  double descent = 0;
  double height() const { return ascent + descent; }
};

// Measures a line as Qt's text layout would, with each colour emoji measured once per font and
// kept for the run: Qt's FreeType engine decodes an emoji's bitmap from the font every time it
// takes the glyph's advance, which a page of emoji titles pays for on every measure.
LineMetrics measureLine(const QFont &font, const QString &text);

// One line of plain text shaped once, to be drawn many times (in its own reading order).
QStaticText shapedLine(const QString &text, const QFont &font);

// The text word-wrapped to `width`, at most `most` lines, the last one ellipsised when the
// text goes on.
QStringList wrappedLines(const QFont &font, const QString &text, double width, int most);

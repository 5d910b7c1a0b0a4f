#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Text whose digits all take the width of the widest one, so amounts and counts do not jitter
// as they change (Qt 6.4 offers no switch for the font's own tabular figures). A right-to-left
// text keeps the shaping of the text engine, and is measured so.
double tabularTextWidth(const QFont &font, const QString &text);
void drawTabularText(QPainter &painter, const QRectF &box, Qt::Alignment align,
                     const QString &text);

// The whole pixels a line of text needs, rounded up so the painter never has to elide it.
int textWidth(const QFont &font, const QString &text);

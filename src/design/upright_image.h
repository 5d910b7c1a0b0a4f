#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Pictures turned upright by their EXIF orientation and decoded no larger than they are
// shown, never enlarged; unreadable bytes give a null image.
// At most `width` wide (0: full size).
QImage decodeUpright(const QByteArray &bytes, int width);
// Just large enough to cover `box` once cropped to it.
QImage decodeUprightCovering(const QByteArray &bytes, QSize box);

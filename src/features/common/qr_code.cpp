/*
 * Turns text into a square grid of modules with libqrencode, then paints that grid or renders it
 * as a PNG. renderQrPng() encodes first, so a text that does not fit throws before any image is
 * allocated; it then paints into memory and saves through a buffer.
 */
#include "features/common/qr_code.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <qrencode.h>

#include <cmath>
#include <memory>

QrCode QrCode::encode(const QString &text) {
  const QByteArray bytes = text.toUtf8();
  // The library allocates the symbol itself, so the pointer carries QRcode_free as its deleter.
  // Version 0 lets the library choose the version.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> encoded(
      QRcode_encodeData(int(bytes.size()),
                        reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                        QR_ECLEVEL_L),
      &QRcode_free);
  if (!encoded) throw QrRenderError("the link does not fit in a QR code");
  QrCode code;
  code.m_size = encoded->width;
  code.m_dark.resize(size_t(code.m_size) * size_t(code.m_size));
  // Only the lowest bit of a libqrencode byte tells dark from light; the other bits describe the
  // module's role.
  for (size_t i = 0; i < code.m_dark.size(); ++i) code.m_dark[i] = encoded->data[i] & 1;
  return code;
}

void paintQrCode(QPainter &painter, const QrCode &code, const QRect &square, int quietModules) {
  const int span = code.size() + 2 * quietModules;
  if (code.size() == 0 || square.width() <= 0) return;
  // Each edge is rounded from its full distance, so rounding errors do not add up: 25 modules with
  // 4 quiet ones per side span 33, and in 1024 px edge 4 falls on 124 and edge 5 on 155. Rows use
  // the width too, so `square` must have equal sides.
  const auto edge = [&](int module, int origin) {
    return origin + int(std::lround(double(module) * square.width() / span));
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Paper.
  painter.fillRect(square, Qt::white);
  // Modules: each run of dark modules in a row as one rectangle between whole-pixel edges.
  for (int row = 0; row < code.size(); ++row) {
    const int top = edge(row + quietModules, square.top());
    const int bottom = edge(row + quietModules + 1, square.top());
    int column = 0;
    while (column < code.size()) {
      if (!code.isDark(row, column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < code.size() && code.isDark(row, column)) ++column;
      const int left = edge(start + quietModules, square.left());
      const int right = edge(column + quietModules, square.left());
      painter.fillRect(QRect(left, top, right - left, bottom - top), Qt::black);
    }
  }
  painter.restore();
}

QByteArray renderQrPng(const QString &link) {
  const QrCode code = QrCode::encode(link);
  QImage image(kQrImageSide, kQrImageSide, QImage::Format_RGB32);
  if (image.isNull()) throw QrRenderError("no memory for the QR image");
  {
    // The inner scope ends the painter before the image is read for saving.
    QPainter painter(&image);
    paintQrCode(painter, code, image.rect(), kQrQuietModules);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw QrRenderError("the QR image could not be encoded");
  return png;
}

#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <stdexcept>
#include <vector>

class QPainter;

// Encoding or drawing a QR code failed (a link too long for any version, say).
class QrRenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The modules of a QR code: the smallest version that holds the text, error correction L.
class QrCode {
 public:
  // Fails with QrRenderError when the text does not fit.
  static QrCode encode(const QString &text);

  int size() const { return m_size; }
  bool isDark(int row, int column) const { return m_dark[size_t(row * m_size + column)]; }

 private:
  int m_size = 0;
  std::vector<bool> m_dark;
};

// Paints the code black on white into `square`, with a quiet zone of `quietModules` on each
// side. Module edges fall on whole pixels, so neighbouring modules meet without seams.
void paintQrCode(QPainter &painter, const QrCode &code, const QRect &square, int quietModules);

// renderQrPng: the link as a 1024 × 1024 PNG with the standard quiet zone of four modules.
// Fails with QrRenderError.
QByteArray renderQrPng(const QString &link);
inline constexpr int kQrImageSide = 1024;
inline constexpr int kQrQuietModules = 4;

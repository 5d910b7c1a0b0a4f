#include "design/blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Box widths whose three passes approximate a gaussian of `sigma`.
std::array<int, 3> boxesFor(double sigma) {
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m =
      std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4));
  std::array<int, 3> sizes{};
  for (int i = 0; i < 3; ++i) sizes[i] = i < m ? lower : upper;
  return sizes;
}

// One running-sum box pass along rows (horizontal) or columns, edges clamped.
void boxPass(const quint32 *src, quint32 *dst, int w, int h, int stride, int radius, bool rows) {
  const int lines = rows ? h : w;
  const int length = rows ? w : h;
  const int step = rows ? 1 : stride;
  const int lineStep = rows ? stride : 1;
  const int div = 2 * radius + 1;
  for (int line = 0; line < lines; ++line) {
    const quint32 *in = src + line * lineStep;
    quint32 *out = dst + line * lineStep;
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](quint32 px, int sign) {
      sum[0] += sign * static_cast<int>(px & 0xff);
      sum[1] += sign * static_cast<int>((px >> 8) & 0xff);
      sum[2] += sign * static_cast<int>((px >> 16) & 0xff);
      sum[3] += sign * static_cast<int>(px >> 24);
    };
    auto at = [&](int i) { return in[std::clamp(i, 0, length - 1) * step]; };
    for (int i = -radius; i <= radius; ++i) add(at(i), 1);
    for (int i = 0; i < length; ++i) {
      out[i * step] =
          static_cast<quint32>(sum[0] / div) | (static_cast<quint32>(sum[1] / div) << 8) |
          (static_cast<quint32>(sum[2] / div) << 16) | (static_cast<quint32>(sum[3] / div) << 24);
      add(at(i + radius + 1), 1);
      add(at(i - radius), -1);
    }
  }
}

}  // namespace

void blurImage(QImage &image, double sigma) {
  if (sigma < 0.5 || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  auto *data = reinterpret_cast<quint32 *>(image.bits());
  std::vector<quint32> scratch(static_cast<size_t>(stride) * h);
  for (int box : boxesFor(sigma)) {
    const int r = (box - 1) / 2;
    boxPass(data, scratch.data(), w, h, stride, r, true);
    boxPass(scratch.data(), data, w, h, stride, r, false);
  }
}

QImage downscaledBlur(const QImage &source, double sigma, double scale) {
  const QSize small(std::max(1, static_cast<int>(std::ceil(source.width() * scale))),
                    std::max(1, static_cast<int>(std::ceil(source.height() * scale))));
  QImage out = source.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  blurImage(out, sigma * scale);
  return out;
}

double shadowSigma(double blurRadius) {
  return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

/*
 * Paints a product's picture, or a gradient with its initial when there is no image address. The
 * placeholder normally goes through a layer kept by the kit's shadow cache, while pictures and
 * painter states unsuited to that layer are drawn directly under a rounded clip. Both placeholder
 * routes end in the same drawing method, which relies on its caller to have set the clip.
 */
#include "features/order/product_image.h"

#include "design/image_bands.h"
#include "design/kit_context.h"
#include "design/kit_widget.h"
#include "design/shadow_cache.h"
#include "features/common/product_image_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The context a kit widget follows once shown, without walking its parents on every paint.
KitContext &kitOf(const QWidget *owner) {
  if (const auto *widget = qobject_cast<const KitWidget *>(owner)) return widget->kit();
  return KitContext::of(owner);
}
constexpr double kRadius = 18;
constexpr double kAccentMix = 0.25;
constexpr double kLetterInset = 4;
constexpr double kLetterLight = 0.85;
constexpr double kLetterDark = 0.55;
constexpr double kSoldOutOpacity = 0.35;
constexpr QRgb kPairs[4][2] = {{0xFFF2C9A8, 0xFF7A4A2E},
                               {0xFFEBDDBF, 0xFF6B5A3A},
                               {0xFFE6CFB8, 0xFF5E4632},
                               {0xFFEFBFA3, 0xFF7A3F28}};

// Blends each channel linearly, alpha included: `t` of 0 gives `a` and 1 gives `b`.
QColor mix(const QColor &a, const QColor &b, double t) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t),
                          float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Grey by luminance, faded: how a sold-out tile shows its colours.
QColor greyed(const QColor &c) {
  // The weights add up to 1, so white stays white and greys keep their level; only the alpha
  // fades.
  const double l = 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
  return QColor::fromRgbF(float(l), float(l), float(l), float(c.alphaF() * kSoldOutOpacity));
}
}  // namespace

ProductImage::ProductImage(QString name, std::optional<QString> imageUrl, bool soldOut)
    : m_name(std::move(name)), m_imageUrl(std::move(imageUrl)), m_soldOut(soldOut) {}

QColor ProductImage::baseColour(const QString &name, bool dark) {
  unsigned sum = 0;
  // Adds up UTF-16 units, so a name keeps its colour between runs. "Tea" gives 84 + 101 + 97 =
  // 282, and 282 % 4 = 2 picks the third pair. Unsigned overflow merely wraps.
  for (QChar c : name) sum += c.unicode();
  return QColor::fromRgba(kPairs[sum % 4][dark ? 1 : 0]);
}

QString ProductImage::initial(const QString &name) {
  if (name.isEmpty()) return {};
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
  // A grapheme may span several UTF-16 units, such as a letter with a combining accent, and
  // cutting after one unit would split it. Upper-casing can also lengthen the result: "ß" becomes
  // "SS".
  const qsizetype end = graphemes.toNextBoundary();
  return name.left(end > 0 ? end : 1).toUpper();
}

void ProductImage::paint(QPainter &p, const QRectF &area, const QWidget *owner,
                         ProductImageCache *cache, GlassPaint how) const {
  // The layer is drawn as a plain copy of pixels, so it is used only when the painter adds no
  // opacity or blend mode of its own and sits on whole pixels.
  if (!m_imageUrl && how == GlassPaint::layered && landsOnWholePixels(p) && p.opacity() == 1.0 &&
      p.compositionMode() == QPainter::CompositionMode_SourceOver && !area.isEmpty()) {
    // The placeholder as a kept image, painted once per look, size and place inside a pixel:
    // its clipped gradient and letter are fills the raster engine would hand to its threads.
    const QPointF corner(std::floor(area.x()), std::floor(area.y()));
    // Keeps only the fraction of the position: x = 10.25 becomes corner 10 and inside 0.25. Tiles
    // at different whole-pixel positions can therefore share one layer.
    const QRectF inside = area.translated(-corner);
    KitContext &kit = kitOf(owner);
    const QColor base = baseColour(m_name, kit.palette().isDark());
    // Names with the same base colour and initial share a layer. Whatever else paintPlaceholder
    // comes to depend on must join this key, or a stale image would be shown.
    const QString key = QStringLiteral("placeholder|%1|%2,%3,%4,%5|%6|%7|%8|%9|%10")
                            .arg(base.rgba(), 8, 16)
                            .arg(inside.x())
                            .arg(inside.y())
                            .arg(inside.width())
                            .arg(inside.height())
                            .arg(kit.palette().accent.rgba(), 8, 16)
                            .arg(kit.palette().isDark())
                            .arg(m_soldOut)
                            .arg(initial(m_name))
                            .arg(kit.theme().font(TextRole::displayMedium).pixelSize());
    const QImage image = kit.shadows().layer(key, [&] {
      // The extra pixel leaves room for the soft edge at a fractional position: x = 0.25 and width
      // 100 end at 101.25, which rounds out to 102 px.
      const QSize size = inside.adjusted(0, 0, 1, 1).toAlignedRect().size();
      QImage layer(size, QImage::Format_ARGB32_Premultiplied);
      layer.fill(Qt::transparent);
      QPainter on(&layer);
      // A new painter starts with its own hints, so antialiasing has to be carried over from the
      // target painter.
      on.setRenderHints(p.renderHints());
      QPainterPath clip;
      clip.addRoundedRect(inside, kRadius, kRadius);
      on.setClipPath(clip);
      paintPlaceholder(on, inside, owner);
      return layer;
    });
    drawImageInBands(p, corner, image);
    return;
  }
  QPainterPath clip;
  clip.addRoundedRect(area, kRadius, kRadius);
  p.save();
  p.setClipPath(clip);
  if (m_imageUrl) {
    // Decodes in device pixels: an area 150.4 wide at a ratio of 2 asks for 301.
    const int decodeWidth = int(std::ceil(area.width() * owner->devicePixelRatioF()));
    const QImage picture = cache ? cache->image(*m_imageUrl, decodeWidth) : QImage();
    if (!picture.isNull()) {
      // Cover the area.
      const QSizeF scaled =
          QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
      // Centred, with the excess cut by the clip: a 400 x 200 picture in a 100 x 100 area scales
      // to 200 x 100 and loses 50 on either side.
      const QRectF target(area.center().x() - scaled.width() / 2,
                          area.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
      if (m_soldOut) {
        // Multiplies the opacity already set, so a fade applied by the caller still counts;
        // restore() undoes it.
        p.setOpacity(p.opacity() * kSoldOutOpacity);
        p.drawImage(target, picture.convertToFormat(QImage::Format_Grayscale8));
      } else {
        p.drawImage(target, picture);
      }
    }
    p.restore();
    return;
  }
  paintPlaceholder(p, area, owner);
  p.restore();
}

// Inside the clip of the picture's rounded shape.
void ProductImage::paintPlaceholder(QPainter &p, const QRectF &area, const QWidget *owner) const {
  const KitContext &kit = kitOf(owner);
  const GlassPalette &pal = kit.palette();
  // Gradient placeholder with the initial.
  const QColor base = baseColour(m_name, pal.isDark());
  QColor from = mix(base, pal.accent, kAccentMix);
  QColor to = base;
  QColor letter = QColor(255, 255, 255);
  letter.setAlphaF(float(pal.isDark() ? kLetterDark : kLetterLight));
  // Greyed after the accent and alpha are applied, so all three colours fade alike. The white
  // letter keeps its colour, and its dark-mode alpha drops from 0.55 to about 0.19.
  if (m_soldOut) {
    from = greyed(from);
    to = greyed(to);
    letter = greyed(letter);
  }
  QLinearGradient gradient(area.topLeft(), area.bottomRight());
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  p.fillRect(area, gradient);
  const QString text = initial(m_name);
  if (!text.isEmpty()) {
    QFont font = kit.theme().font(TextRole::displayMedium, 0, QFont::Bold);
    const QRectF box = area.adjusted(kLetterInset, kLetterInset, -kLetterInset, -kLetterInset);
    const QFontMetricsF fm(font);
    // Shrinks the letter to fit but does not enlarge it: a 50 px high line in a 40 px box gives
    // 0.8, so a 40 px font becomes 32. The inner maxima prevent division by zero.
    const double scale = std::min({1.0, box.width() / std::max(1.0, fm.horizontalAdvance(text)),
                                   box.height() / std::max(1.0, fm.height())});
    if (scale < 1) font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
    // The initial stands in for a picture: painted as a shape, not read as text.
    const QFontMetricsF scaled(font);
    QPainterPath glyph;
    // addText takes the baseline, not the top. With ascent 30 and descent 10 the baseline lies 10
    // below the centre, so the line spans 20 above to 20 below.
    glyph.addText(box.center().x() - scaled.horizontalAdvance(text) / 2,
                  box.center().y() + (scaled.ascent() - scaled.descent()) / 2, font, text);
    p.fillPath(glyph, letter);
  }
}

/*
 * Shows the picture slot of an editor and turns presses into requests; it neither opens a dialog
 * nor changes the picture itself. PhotoPickerTile builds a PhotoPreview and its buttons from the
 * constructor's arguments, and both the preview and the pick button end in pickRequested. The
 * preview settles on one source at construction, either the picked photo or the stored address,
 * and shownImage() reads that source at each paint. A stored picture comes from the
 * ProductImageCache, whose loaded signal triggers the repaint.
 */
#include "features/menu/photo_picker_tile.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/glass_palette.h"
#include "design/kit_context.h"
#include "design/upright_image.h"
#include "features/common/product_image_cache.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kPhotoSide = 88;
constexpr double kPhotoRadius = 16;
constexpr int kPhotoMarkSize = 28;
constexpr double kPhotoFillOpacity = 0.06;
constexpr int kPhotoGap = 12;
constexpr int kPhotoActionGap = 4;
}  // namespace

PhotoPreview::PhotoPreview(std::optional<QString> imageUrl, std::optional<PickedPhoto> picked,
                           ProductImageCache *images, QWidget *placeholder, QWidget *parent)
    : Pressable(parent), m_images(images), m_placeholder(placeholder) {
  setFixedSize(kPhotoSide, kPhotoSide);
  setFocusRadius(kPhotoRadius);
  // Decoded once, at the size it is shown.
  if (picked)
    m_picked = decodeUprightCovering(
        picked->bytes, QSize(kPhotoSide, kPhotoSide) * std::ceil(devicePixelRatioF()));
  // A picked photo shuts out the stored address even if its bytes cannot be decoded, so the old
  // picture never appears in place of the new choice.
  if (!picked && imageUrl && !imageUrl->isEmpty()) m_url = imageUrl;
  if (m_images && m_url)
    connect(m_images, &ProductImageCache::loaded, this, [this](const QString &loaded) {
      // The cache reports other pictures too, so the address is compared first. The connection is
      // made only when m_url is set, which is why it can be dereferenced here.
      if (loaded == *m_url) update();
    });
  // The placeholder shows only while neither the photo nor the record has a picture.
  if (m_placeholder) {
    m_placeholder->setParent(this);
    // Presses pass through the placeholder to the preview beneath, which would otherwise not be
    // tapped where it is covered.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->setVisible(!picked && !m_url);
  }
}

QImage PhotoPreview::shownImage() const {
  if (!m_picked.isNull()) return m_picked;
  // At a pixel ratio of 1.25 this asks for 110 pixels (88 × 1.25), whereas a picked photo was
  // decoded for 176, the ratio being rounded up to 2.
  if (m_url && m_images)
    return m_images->image(*m_url, int(std::lround(kPhotoSide * devicePixelRatioF())));
  return {};
}

void PhotoPreview::resizeEvent(QResizeEvent *event) {
  Pressable::resizeEvent(event);
  // No layout manages the placeholder, so it is stretched over the preview by hand.
  if (m_placeholder) m_placeholder->setGeometry(rect());
}

void PhotoPreview::paintContent(QPainter &p, const QRectF &area) {
  const GlassPalette &pal = glass();
  // Half a pixel inwards puts the middle of a one-pixel pen on pixel centres, so the hairline
  // stays sharp and inside the widget.
  const QRectF box = area.adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath clip;
  clip.addRoundedRect(box, kPhotoRadius, kPhotoRadius);
  // Faint fill.
  QColor fill = pal.text;
  fill.setAlphaF(kPhotoFillOpacity);
  // At solid the faint fill does not show on a flat page: an outline does.
  if (glassQualityOf(this) == GlassQuality::solid)
    p.setPen(QPen(pal.solidOutline(), tokens::size::solidOutline));
  else
    p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(clip);
  // Picture, cropped to the square.
  const QImage picture = shownImage();
  if (!picture.isNull()) {
    p.save();
    p.setClipPath(clip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The shorter side fills the box and the longer one overhangs: a 200 × 100 picture in an 87 ×
    // 87 box becomes 174 × 87, and the clip cuts 43.5 from each end.
    const QSizeF scaled = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(box.center().x() - scaled.width() / 2,
                       box.center().y() - scaled.height() / 2, scaled.width(), scaled.height()),
                picture);
    p.restore();
  } else if (!m_url && !(m_placeholder && m_placeholder->isVisible())) {
    // Add-a-photo mark.
    kit().icons().paint(p, box, QStringLiteral("add_a_photo_rounded"), kPhotoMarkSize,
                        pal.textSecondary);
  }
  // Hairline.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(pal.divider, 1));
  // Drawn after the picture and outside its clip, so the edge stays visible on top.
  p.drawPath(clip);
}

PhotoPickerTile::PhotoPickerTile(std::optional<QString> imageUrl, std::optional<PickedPhoto> picked,
                                 const Translations &tr, ProductImageCache *images,
                                 QWidget *placeholder, QWidget *parent)
    : QWidget(parent), m_hasPicture(picked.has_value() || (imageUrl && !imageUrl->isEmpty())) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kPhotoGap);
  const QString action = tr.text(m_hasPicture ? TextKey(u"photo.change") : TextKey(u"photo.add"));
  m_preview = new PhotoPreview(imageUrl, picked, images, placeholder);
  m_preview->setSemanticLabel(action);
  connect(m_preview, &Pressable::tapped, this, &PhotoPickerTile::pickRequested);
  row->addWidget(m_preview, 0, Qt::AlignVCenter);

  auto *actions = new QVBoxLayout;
  actions->setSpacing(kPhotoActionGap);
  actions->addStretch(1);
  m_pick = new GlassButton(action, GlassButtonVariant::glass);
  m_pick->setObjectName(QStringLiteral("photo-pick"));
  m_pick->setIcon(QStringLiteral("photo_camera_rounded"));
  connect(m_pick, &Pressable::tapped, this, &PhotoPickerTile::pickRequested);
  actions->addWidget(m_pick, 0, Qt::AlignLeading);
  // Without a picture m_remove stays null, and so does what removeButton() returns.
  if (m_hasPicture) {
    m_remove = new GlassButton(tr.text(TextKey(u"photo.remove")), GlassButtonVariant::dangerText);
    m_remove->setObjectName(QStringLiteral("photo-remove"));
    connect(m_remove, &Pressable::tapped, this, &PhotoPickerTile::removeRequested);
    actions->addWidget(m_remove, 0, Qt::AlignLeading);
  }
  actions->addStretch(1);
  row->addLayout(actions, 1);
}

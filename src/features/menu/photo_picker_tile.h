#pragma once

#include "design/pressable.h"
#include "features/menu/picked_photo.h"

#include <QImage>
#include <QWidget>

#include <optional>

class GlassButton;
class ProductImageCache;
class Translations;

// The 88 × 88 preview of the picture slot: the picked photo, else the record's picture, else
// the placeholder or an add-a-photo mark. A press asks for a photo.
class PhotoPreview : public Pressable {
  Q_OBJECT
 public:
  PhotoPreview(std::optional<QString> imageUrl, std::optional<PickedPhoto> picked,
               ProductImageCache *images, QWidget *placeholder, QWidget *parent = nullptr);

  // What the preview paints: the picked photo or the loaded picture; null for neither.
  QImage shownImage() const;
  QWidget *placeholder() const { return m_placeholder; }

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  std::optional<QString> m_url;
  QImage m_picked;
  ProductImageCache *m_images;
  QWidget *m_placeholder;
};

// The picture slot of the product and category editors: the preview and, beside it, "add" or
// "change" and, while there is a picture, "remove".
class PhotoPickerTile : public QWidget {
  Q_OBJECT
 public:
  // `imageUrl` none: no stored picture is shown (new record, or removal asked for). The tile
  // takes the placeholder over.
  PhotoPickerTile(std::optional<QString> imageUrl, std::optional<PickedPhoto> picked,
                  const Translations &translations, ProductImageCache *images,
                  QWidget *placeholder = nullptr, QWidget *parent = nullptr);

  bool hasPicture() const { return m_hasPicture; }
  PhotoPreview *preview() const { return m_preview; }
  GlassButton *pickButton() const { return m_pick; }
  GlassButton *removeButton() const { return m_remove; }

 signals:
  void pickRequested();
  void removeRequested();

 private:
  bool m_hasPicture;
  PhotoPreview *m_preview;
  GlassButton *m_pick;
  GlassButton *m_remove = nullptr;
};

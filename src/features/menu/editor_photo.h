#pragma once

#include "features/menu/picked_photo.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class PhotoPickerTile;
class ProductImageCache;
class QVBoxLayout;
class QWidget;
class Translations;

// The picture of a record in its editor sheet: the tile in its slot, a newly picked photo or
// the wish to remove the stored one. The tile shows one state, so a change replaces it.
class EditorPhoto : public QObject {
  Q_OBJECT
 public:
  using Placeholder = std::function<QWidget *()>;

  // `imageUrl`: the record's stored picture, none for a new record.
  EditorPhoto(std::optional<QString> imageUrl, const Translations &translations,
              ProductImageCache *images, QString objectName, Placeholder placeholder,
              QWidget *sheet);

  QVBoxLayout *slot() const { return m_slot; }
  PhotoPickerTile *tile() const { return m_tile; }
  const std::optional<PickedPhoto> &picked() const { return m_picked; }
  bool removes() const { return m_remove; }
  // Whether a save has a picture step: a new photo, or the removal of a stored one.
  bool changes() const;
  void rebuild();

 private:
  static QCoro::Task<> pick(QPointer<EditorPhoto> self);

  std::optional<QString> m_imageUrl;
  const Translations &m_translations;
  ProductImageCache *m_images;
  QString m_objectName;
  Placeholder m_placeholder;
  QWidget *m_sheet;
  QVBoxLayout *m_slot;
  PhotoPickerTile *m_tile = nullptr;
  std::optional<PickedPhoto> m_picked;
  bool m_remove = false;
};

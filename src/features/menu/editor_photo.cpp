/*
 * Holds the picture choice of an editor sheet: the stored picture, a newly picked photo, or its
 * removal. Picking clears the removal and removing drops the pick, so the two never hold together.
 * No tile exists until rebuild() is first called, and the slot has no parent here, so the sheet
 * has to place it in its own layout.
 */
#include "features/menu/editor_photo.h"

#include "features/menu/photo_picker_tile.h"

#include <QVBoxLayout>

EditorPhoto::EditorPhoto(std::optional<QString> imageUrl, const Translations &translations,
                         ProductImageCache *images, QString objectName, Placeholder placeholder,
                         QWidget *sheet)
    : QObject(sheet),
      m_imageUrl(std::move(imageUrl)),
      m_translations(translations),
      m_images(images),
      m_objectName(std::move(objectName)),
      m_placeholder(std::move(placeholder)),
      m_sheet(sheet),
      m_slot(new QVBoxLayout) {
  m_slot->setContentsMargins(0, 0, 0, 0);
}

bool EditorPhoto::changes() const {
  const bool hadPicture = m_imageUrl && !m_imageUrl->isEmpty();
  // Removing counts only if a picture was stored; an empty address is treated like none.
  return m_picked || (m_remove && hadPicture);
}

void EditorPhoto::rebuild() {
  if (m_tile) {
    // A tile's own signal can lead here, so it is hidden now and deleted later, not while it is
    // still emitting.
    m_tile->hide();
    m_tile->deleteLater();
  }
  std::optional<QString> imageUrl;
  if (!m_remove) imageUrl = m_imageUrl;
  QWidget *placeholder = m_placeholder ? m_placeholder() : nullptr;
  m_tile = new PhotoPickerTile(imageUrl, m_picked, m_translations, m_images, placeholder);
  m_tile->setObjectName(m_objectName);
  connect(m_tile, &PhotoPickerTile::pickRequested, this, [this] { pick(this); });
  connect(m_tile, &PhotoPickerTile::removeRequested, this, [this] {
    m_picked.reset();
    m_remove = true;
    rebuild();
  });
  m_slot->addWidget(m_tile);
}

QCoro::Task<> EditorPhoto::pick(QPointer<EditorPhoto> self) {
  if (!self) co_return;
  const std::optional<PickedPhoto> photo = co_await pickPhoto(self->m_sheet, self->m_translations);
  // The sheet may have closed during the wait, taking this object with it. Without a photo the
  // earlier choice stays.
  if (!self || !photo) co_return;
  self->m_picked = photo;
  self->m_remove = false;
  self->rebuild();
}

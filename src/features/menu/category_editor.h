#pragma once

#include "features/menu/menu_records.h"
#include "features/menu/picked_photo.h"
#include "models/category.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class EmojiPicker;
class EditorPhoto;
class GlassButton;
class GlassTextField;
class KitLabel;
class LabeledSwitchRow;
class MenuScreen;
class ModalSurface;
class PhotoPickerTile;
class QVBoxLayout;
class SegmentedControl;
class StateScope;
class Translations;

// The sheet of a new or existing category: name, English name, emoji, picture, preparation
// station and the active flag. An existing category is saved only once its administration
// record (translations with descriptions, station) is known, so a save never wipes what the
// editor does not show; the sheet loads it and says so while it cannot.
class CategoryEditorSheet : public QWidget {
  Q_OBJECT
 public:
  CategoryEditorSheet(MenuScreen &page, ModalSurface &surface, std::optional<Category> category,
                      QWidget *parent = nullptr);

  bool canSave() const;
  bool recordKnown() const { return !m_category || m_record.has_value(); }
  PrepStation station() const { return m_station; }
  QString icon() const { return m_icon; }

  GlassTextField *nameField() const { return m_name; }
  GlassTextField *nameEnField() const { return m_nameEn; }
  EmojiPicker *emojiPicker() const { return m_emoji; }
  PhotoPickerTile *photoTile() const;
  SegmentedControl *stationControl() const { return m_stationControl; }
  KitLabel *stationHint() const { return m_stationHint; }
  LabeledSwitchRow *activeRow() const { return m_activeRow; }
  KitLabel *errorLine() const { return m_error; }
  GlassButton *saveButton() const { return m_save; }
  GlassButton *deleteButton() const { return m_delete; }
  // Shown while the administration record of an existing category could not be loaded.
  GlassButton *retryButton() const { return m_retry; }

 private:
  void followRecord();
  void refresh();
  static QCoro::Task<> save(QPointer<CategoryEditorSheet> self);

  StateScope &m_scope;
  const Translations &m_translations;
  QPointer<MenuScreen> m_page;
  QPointer<ModalSurface> m_surface;
  std::optional<Category> m_category;
  std::optional<MenuCategory> m_record;
  QString m_recordError;
  QString m_saveError;
  QString m_icon;
  PrepStation m_station = PrepStation::kitchen;
  bool m_stationTouched = false;
  bool m_nameEnTouched = false;
  bool m_active;
  bool m_saving = false;
  EditorPhoto *m_photo;

  GlassTextField *m_name;
  GlassTextField *m_nameEn;
  EmojiPicker *m_emoji;
  SegmentedControl *m_stationControl;
  KitLabel *m_stationHint;
  LabeledSwitchRow *m_activeRow;
  KitLabel *m_error;
  GlassButton *m_save;
  GlassButton *m_delete = nullptr;
  GlassButton *m_retry = nullptr;
};

// Opens the category editor over the menu page; completes once the sheet has closed and its
// save or delete has finished. No category: a new one.
QCoro::Task<> showCategoryEditor(QPointer<MenuScreen> page, std::optional<Category> category);

// Asks, then deletes the category and reports the outcome on the page.
QCoro::Task<> confirmDeleteCategory(QPointer<MenuScreen> page, Category category);

#pragma once

#include "design/pressable.h"
#include "features/kitchen/kitchen_item.h"

#include <QColor>
#include <QString>

#include <functional>

class GlassButton;
class GlassIconButton;
class QLabel;
class Translations;

// One line of a ticket: quantity, name, notes and its state. A tap advances it (a ready line
// does not react), a long press or the undo button steps it back.
class KitchenItemRow : public Pressable {
  Q_OBJECT
 public:
  struct Fields {
    KitchenItem item;
    std::function<void()> onTap;
    std::function<void()> onBack;
    bool showBarTag = false;
  };

  KitchenItemRow(Fields fields, const Translations &translations, QWidget *parent = nullptr);

  const KitchenItem &item() const { return m_fields.item; }
  QString statusLabel() const;
  // The state's own colour under `palette`.
  QColor statusColour(const GlassPalette &palette) const;
  GlassIconButton *undoButton() const { return m_undo; }
  GlassButton *dismissButton() const { return m_dismiss; }

 protected:
  void kitChanged() override;

 private:
  // The status text's colour: queued keeps its own, others are pushed to read on glass.
  QColor shownStatusColour(const GlassPalette &palette) const;
  void styleLabels();

  Fields m_fields;
  const Translations &m_translations;
  QLabel *m_quantity = nullptr;
  QLabel *m_name = nullptr;
  QLabel *m_note = nullptr;
  QLabel *m_reason = nullptr;
  QLabel *m_statusIcon = nullptr;
  QLabel *m_status = nullptr;
  GlassButton *m_dismiss = nullptr;
  GlassIconButton *m_undo = nullptr;
};

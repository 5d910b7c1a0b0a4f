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
struct AppTheme;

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
    // Leaves the undo button's room on a line that has none, so the states of a ticket stand
    // in one column.
    bool keepUndoRoom = false;
  };

  KitchenItemRow(Fields fields, const Translations &translations, QWidget *parent = nullptr);

  const KitchenItem &item() const { return m_fields.item; }
  QString statusLabel() const;
  // The state's own colour under `palette`.
  QColor statusColour(const GlassPalette &palette) const;
  GlassIconButton *undoButton() const { return m_undo; }
  GlassButton *dismissButton() const { return m_dismiss; }
  QLabel *nameLabel() const { return m_name; }
  QLabel *statusText() const { return m_status; }

  // The width of the state column in this language: its longest state on one line, at most
  // 120. Every line of every ticket uses it, so the states line up.
  static int statusColumnWidth(const Translations &translations, const AppTheme &theme);
  // The width the name and the notes get in a row `rowWidth` wide (undo room included).
  static int textWidthFor(int rowWidth, int statusColumn);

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
  QWidget *m_statusColumn = nullptr;
  GlassButton *m_dismiss = nullptr;
  GlassIconButton *m_undo = nullptr;
};

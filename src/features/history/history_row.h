#pragma once

#include "design/pressable.h"
#include "features/history/history_entry.h"
#include "features/history/history_repository.h"

class Translations;

// One bill of the history: table and times at the start, total and payment methods at the
// end. Painted rather than built from labels, so a long history stays cheap to show; a list
// hands a row another bill instead of making a new one.
class HistoryRow : public Pressable {
  Q_OBJECT
 public:
  HistoryRow(HistoryEntry entry, const StaffNames &names, const Translations &translations,
             QWidget *parent = nullptr);

  // Shows another bill, or the same one as reloaded, in this row.
  void setEntry(HistoryEntry entry, const StaffNames &names);
  const HistoryEntry &entry() const { return m_entry; }
  // "12:30 · 25 min · Ayşe", as the second line reads.
  const QString &lineText() const { return m_line; }
  const QString &methodsText() const { return m_methods; }
  QString accessibleText() const;

  // The height of every row in `theme`.
  static int heightFor(const AppTheme &theme);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void kitChanged() override;

 private:
  HistoryEntry m_entry;
  const Translations &m_translations;
  QString m_line;
  QString m_methods;
  QString m_total;
  QString m_voidLabel;
};

#pragma once

#include "design/kit_widget.h"
#include "features/menu/menu_reorder.h"
#include "models/category.h"

#include <QHash>
#include <QPointer>

#include <optional>

class ChipRow;
class GlassChip;
class ProductImageCache;
class QLabel;
class QVBoxLayout;
class Translations;

// A row of the reorder list: picture or emoji, the title, the hidden badge and the 56 × 56
// drag handle.
class ReorderRow : public KitWidget {
  Q_OBJECT
 public:
  ReorderRow(const ReorderItem &item, const Translations &translations, ProductImageCache *images,
             QWidget *parent = nullptr);

  const ReorderItem &item() const { return m_item; }
  QWidget *handle() const { return m_handle; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  void elideTitle();

  ReorderItem m_item;
  QLabel *m_title;
  QLabel *m_emoji = nullptr;
  QWidget *m_handle;
};

// What the reorder mode shows: chips choosing the categories or one category's products, a
// hint, and the rows, moved by their handles.
class CategoryReorderPanel : public KitWidget {
  Q_OBJECT
 public:
  CategoryReorderPanel(const QList<Category> &categories, std::optional<QString> target,
                       const QList<ReorderItem> &rows, const Translations &translations,
                       ProductImageCache *images, QWidget *parent = nullptr);

  QList<GlassChip *> chips() const { return m_chips; }
  ChipRow *chipScroll() const { return m_chipScroll; }
  QList<ReorderRow *> rows() const;
  QLabel *hint() const { return m_hint; }
  QLabel *emptyText() const { return m_empty; }
  bool isDragging() const { return !m_dragged.isNull(); }

 signals:
  // None: the categories themselves.
  void targetSelected(const std::optional<QString> &categoryId);
  // A row dropped at another place, both counted from 0.
  void reorderRequested(int from, int to);
  // The handle was let go, moved or not.
  void dragEnded();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void kitChanged() override;

 private:
  void dragTo(double y);

  QList<GlassChip *> m_chips;
  ChipRow *m_chipScroll = nullptr;
  QLabel *m_hint;
  QLabel *m_empty = nullptr;
  QWidget *m_list = nullptr;
  QVBoxLayout *m_rowsLayout = nullptr;
  QList<ReorderRow *> m_rows;  // in the order shown
  QPointer<ReorderRow> m_dragged;
  int m_dragFrom = -1;
};

#pragma once

#include "design/kit_animation.h"
#include "design/kit_widget.h"
#include "design/page_column.h"
#include "design/themed_label.h"

class HeaderBackdrop;
class QHBoxLayout;
class QLabel;
class QPainter;

// A row of header actions, 8 px apart, as narrow as its content.
class HeaderActions : public QWidget {
  Q_OBJECT
 public:
  explicit HeaderActions(const QList<QWidget *> &actions, QWidget *parent = nullptr);
};

// What the pinned header shows; the scaffold fills it in.
struct PageHeaderFields {
  QString title;
  QWidget *leading = nullptr;
  HeaderActions *actions = nullptr;  // Moves between the title row and the bar.
  QWidget *toolbar = nullptr;        // Moves into the bar once scrolled.
  bool titleRow = false;             // The large title lies in the header (no leading).
  PageColumn column;                 // The page's column: the header starts and ends with it.
  double topInset = 0;
};

// The page's pinned header, 56 px plus the top inset: at rest transparent with the large title;
// once scrolled a frosted backdrop, a compact title and the actions in the bar.
class PageHeader : public KitWidget {
  Q_OBJECT
 public:
  explicit PageHeader(PageHeaderFields fields, QWidget *parent = nullptr);

  void setScrolled(bool scrolled);
  bool isScrolled() const { return m_scrolled; }
  void setScrollOffset(double offset);
  // The page's column, in the header's coordinates; it follows the window's width and class.
  void setColumn(const PageColumn &column);
  const PageColumn &column() const { return m_fields.column; }
  // Room above the bar: the page's top inset on pushed pages.
  void setTopInset(double inset);
  // The content the backdrop frosts.
  void setContentLayer(QWidget *layer);

  HeaderBackdrop *backdrop() const { return m_backdrop; }
  ThemedLabel *largeTitle() const { return m_largeTitle; }
  // 0 at rest, 1 scrolled: the backdrop's and compact title's opacity.
  double scrolledProgress() const { return m_progress.value(); }
  bool compactTitleShown() const { return m_scrolled; }
  // Where the toolbar and actions go back to when the page scrolls to the top.
  void setRestingSlots(QHBoxLayout *actionsSlot, QHBoxLayout *toolbarSlot);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void kitChanged() override;

 private:
  // The column the header is laid on: the page's, or its own width when it has none.
  PageColumn laidColumn() const;
  // `r` measured from the column's reading start: mirrored within the column in right-to-left.
  QRect fromStart(const QRect &r) const;
  void relayout();
  void moveParts();
  void paintCompactTitle(QPainter &p);

  PageHeaderFields m_fields;
  HeaderBackdrop *m_backdrop;
  QWidget *m_titleLayer;  // Over the backdrop, which would hide a title painted by the header.
  QWidget *m_titleRowBox = nullptr;
  ThemedLabel *m_largeTitle = nullptr;
  QHBoxLayout *m_titleRowLayout = nullptr;
  QHBoxLayout *m_restActions = nullptr;
  QHBoxLayout *m_restToolbar = nullptr;
  QWidget *m_barEnd;
  QHBoxLayout *m_barEndLayout;
  QWidget *m_barToolbar;
  QHBoxLayout *m_barToolbarLayout;
  KitAnimation m_progress;
  bool m_scrolled = false;
  double m_offset = 0;
};

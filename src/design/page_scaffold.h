#pragma once

#include "core/state/notifier.h"
#include "design/kit_widget.h"
#include "design/page_column.h"
#include "design/pull_to_refresh.h"
#include "design/themed_label.h"

#include <optional>

class HeaderActions;
class PageHeader;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The fields of a page.
struct PageScaffoldFields {
  QString title;
  std::optional<QString> subtitle;
  QWidget *leading = nullptr;  // A back button; it moves the large title into the content.
  QList<QWidget *> actions;
  QWidget *toolbar = nullptr;  // Page controls under the title; the actions go beside it.
  QWidget *headerBottom = nullptr;
  QList<QWidget *> slivers;  // The content, stacked in a scroll view.
  QWidget *body = nullptr;   // One body filling the page; no scrolling, slivers unused.
  // Content in a column at most 960 px wide (columnWidth), at the reading start.
  bool limitWidth = false;
  int columnWidth = 0;        // With limitWidth: the page's own column (its panels), else 960.
  bool centreColumn = false;  // With limitWidth: a page whose own column stands in the middle.
  PullToRefresh::Action onRefresh;  // Pull-to-refresh on the scroll view; none in body mode.
};

// The frame of a full page: a pinned header over a scroll view whose content starts below it,
// the header column (large title, subtitle, toolbar, more header content), the page's content
// and room at the bottom for the floating tab bar.
class PageScaffold : public KitWidget {
  Q_OBJECT
 public:
  explicit PageScaffold(PageScaffoldFields fields, QWidget *parent = nullptr);

  ValueNotifier<bool> &scrolled() { return m_scrolled; }
  ValueNotifier<double> &scrollOffset() { return m_scrollOffset; }

  PageHeader *header() const { return m_header; }
  // Shows another subtitle under the title, or none.
  void setSubtitle(std::optional<QString> subtitle);
  QString subtitle() const;
  QScrollArea *scrollArea() const { return m_scroll; }
  QWidget *content() const { return m_content; }
  // The large title of the header column (with leading) or of the header (without).
  QLabel *largeTitle() const;
  // Scroll past which the page counts as scrolled.
  double scrolledThreshold() const;
  // Height of what stays pinned at the top (the header).
  int pinnedHeight() const;
  // The column the header and the content share, in the page's coordinates: between the page
  // insets, as wide as they leave or at most the page's limit, from the reading start.
  PageColumn column() const { return m_pageColumn; }
  bool limitsWidth() const { return m_fields.limitWidth; }
  ColumnPlace columnPlace() const {
    return m_fields.centreColumn ? ColumnPlace::centred : ColumnPlace::readingStart;
  }
  // Whether `widget` lies in the column already (it keeps no side insets of its own).
  bool holdsInColumn(const QWidget *widget) const;
  // The side insets that put the content of `host`, which spans the page, in the column.
  QMargins columnInsetsOf(const QWidget *host) const;
  int bottomSpace() const;
  bool isBodyMode() const { return m_fields.body != nullptr; }
  PullToRefresh *pullToRefresh() const { return m_refresh; }

  // The nearest page scaffold around `widget`.
  static PageScaffold *around(const QWidget *widget);

 signals:
  // The column moved or changed its width.
  void columnChanged();

 protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  void onScroll(int pixels);
  void relayout();
  QWidget *buildColumn();
  // Computes the column for the current width and puts the header and content in it.
  void placeColumn();

  PageScaffoldFields m_fields;
  ValueNotifier<bool> m_scrolled{false};
  ValueNotifier<double> m_scrollOffset{0};
  HeaderActions *m_actions = nullptr;
  PageHeader *m_header = nullptr;
  QScrollArea *m_scroll = nullptr;
  QWidget *m_content = nullptr;
  QVBoxLayout *m_contentLayout = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;  // Body mode: the header column and the body.
  QWidget *m_bodyHost = nullptr;
  PageColumn m_pageColumn;
  QWidget *m_topSpace = nullptr;
  QWidget *m_bottomSpace = nullptr;
  QWidget *m_column = nullptr;
  ThemedLabel *m_columnTitle = nullptr;
  ThemedLabel *m_subtitle = nullptr;
  QWidget *m_background = nullptr;
  PullToRefresh *m_refresh = nullptr;
};

// The room kept under a page's content: 112 in compact windows (the floating bar), else 24.
int pageBottomSpace(const QWidget *widget);

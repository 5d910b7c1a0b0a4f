#pragma once

#include "design/kit_widget.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One line of a ranked list.
struct ReportRankedRow {
  QString name;
  std::optional<QString> detail;
  QString count;
  QString amount;
};

// The rows of a ranked list painted by one widget: a product search over hundreds of rows
// then costs one layout pass, not hundreds of widgets. Per row: the name (two lines at most,
// cut with an ellipsis) over its detail, then the count and the amount at the end; hairlines
// between rows.
class ReportRankedRows : public KitWidget {
  Q_OBJECT
 public:
  explicit ReportRankedRows(QList<ReportRankedRow> rows, QWidget *parent = nullptr);

  const QList<ReportRankedRow> &rows() const { return m_rows; }
  // New rows in the same widget: a search keystroke lays out and paints them, nothing is made.
  void setRows(QList<ReportRankedRow> rows);
  // The lines the name of a row is shown in at the current width.
  QStringList nameLines(qsizetype row) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  struct Placed {
    QStringList name;
    int top = 0;
    int height = 0;
    int countWidth = 0;
    int amountWidth = 0;
  };
  // Rows laid out for a width; kept until the width, the rows or the theme change.
  const QList<Placed> &placed(int width) const;

  QList<ReportRankedRow> m_rows;
  // The layouts of the last few widths asked for: a layout pass asks for several.
  mutable QHash<int, QList<Placed>> m_placed;
};

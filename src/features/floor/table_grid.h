#pragma once

#include <QList>
#include <QWidget>

// The tiles of one area in rows: as many columns as 222 px allow, 12 px gaps, every tile the
// same height (its width over the aspect ratio, but at least the minimum height).
class TableGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int maxTileWidth = 210;
  static constexpr int gap = 12;

  // Takes ownership of the tiles.
  TableGrid(QList<QWidget *> tiles, double aspectRatio, int minTileHeight,
            QWidget *parent = nullptr);

  const QList<QWidget *> &tiles() const { return m_tiles; }
  void setAspectRatio(double aspectRatio);
  // Room each tile keeps around its cell for its shadow; tiles may paint into the gaps.
  void setTileOverflow(const QMarginsF &overflow);

  // Columns and tile size for an available width.
  static int columnsFor(double width);
  static QSizeF tileSizeFor(double width, double aspectRatio, int minTileHeight);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void place();
  void fitHeight();
  double innerWidth(int width) const;

  QList<QWidget *> m_tiles;
  double m_aspectRatio;
  int m_minTileHeight;
  QMarginsF m_overflow;
};

// The grid's aspect ratio for a window: 1.08 from 600 px wide, else 1.35.
double tableGridAspectFor(double windowWidth);
// 84 scaled by the platform's text scale, plus 32.
int tableGridMinTileHeight();

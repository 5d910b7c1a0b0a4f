#pragma once

#include <QList>
#include <QWidget>

class ProductTile;

// The tiles of a list of products in rows of equal cells, 12 px apart; the column count
// follows the width (2 to 3 in a compact window, 2 to 8 otherwise) and every cell is one
// tile height high.
class ProductGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int gap = 12;

  // Takes ownership of the tiles.
  // `insetByPage` false: the grid's parent already keeps the page insets.
  explicit ProductGrid(QList<ProductTile *> tiles, bool insetByPage = true,
                       QWidget *parent = nullptr);

  const QList<ProductTile *> &tiles() const { return m_tiles; }
  // Columns for an available width and window class.
  static int columnsFor(double width, bool compact, double textScale = 1.0);
  int columns() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  bool compact() const;
  double innerWidth(int width) const;
  void place();

  QList<ProductTile *> m_tiles;
  bool m_insetByPage;
};

#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class ProductTile;
class KitContext;
class QScrollArea;

// The tiles of a list of products in rows of equal cells, 12 px apart; the column count
// follows the width (2 to 3 in a compact window, 2 to 8 otherwise) and every cell is one
// tile height high. A tile is made when its row first comes near the view, so a long menu
// costs only what is on screen.
class ProductGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int gap = 12;
  // Makes the tile of product `index`; the grid owns it.
  using TileMaker = std::function<ProductTile *(int index)>;

  // `insetByPage` false: the grid's parent already keeps the page insets.
  ProductGrid(int count, TileMaker make, bool insetByPage = true, QWidget *parent = nullptr);

  int count() const { return int(m_tiles.size()); }
  // The tile of product `index`, made now if it was not yet.
  ProductTile *tileAt(int index);
  // Columns for an available width and window class.
  static int columnsFor(double width, bool compact, double textScale = 1.0);
  int columns() const;

  // Makes the tiles of the rows within a view's height of what the view shows. For a caller
  // that has just laid the page out; the grid judges its place on its own otherwise.
  void makeNearView();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void moveEvent(QMoveEvent *event) override;

 private:
  bool compact() const;
  // The tiles' height at `tileWidth`, from the kit context found once while the grid is shown.
  double tileHeight(double tileWidth) const;
  double innerWidth(int width) const;
  QRect cellFor(int index) const;
  void place();
  // A grid shown, moved or resized judges its place after the pending layout passes: a page
  // half laid out (sections piled at the top before their heights are known) would put every
  // grid in view.
  void makeNearViewWhenLaidOut();
  void follow();

  TileMaker m_make;
  QList<ProductTile *> m_tiles;  // Null until made.
  QPointer<QScrollArea> m_view;
  QPointer<KitContext> m_kit;
  bool m_insetByPage;
  bool m_checkPosted = false;
};

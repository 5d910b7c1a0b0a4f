#pragma once

#include "design/kit_animation.h"
#include "design/pressable.h"
#include "shell/shell_nav_item.h"

// Which navigation an entry sits in; each draws its entries its own way.
enum class ShellNavStyle { bar, rail, sidebar };

// One tappable entry of the bottom bar, the rail or the sidebar: a rounded box filled with
// the accent while selected, holding the icon and the label.
class ShellNavEntry : public Pressable {
  Q_OBJECT
 public:
  ShellNavEntry(ShellNavStyle style, const ShellNavItem &item, QWidget *parent = nullptr);

  const ShellNavItem &item() const { return m_item; }
  void setItem(const ShellNavItem &item);
  bool isSelected() const { return m_selected; }
  void setSelected(bool selected);
  // The bottom bar draws its whole row at this share when it is wider than the window.
  void setFit(double fit);
  double fit() const { return m_fit; }
  // The size at a fit of 1 in the present state of the selection animation.
  QSizeF naturalSize() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  QColor focusRingColour() const override;

 private:
  double labelWidth() const;
  void paintBar(QPainter &painter, const QRectF &box, double t);
  void paintRail(QPainter &painter, const QRectF &box, double t);
  void paintSidebar(QPainter &painter, const QRectF &box, double t);

  ShellNavStyle m_style;
  ShellNavItem m_item;
  bool m_selected = false;
  double m_fit = 1;
  KitAnimation m_selection;
};

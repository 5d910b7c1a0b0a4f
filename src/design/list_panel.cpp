/*
 * Nests the rows in a glass panel, the panel in a width cap and that in a plain holder, which
 * carries the side insets outside the cap; the holder has no parent until the caller places it.
 */
#include "design/list_panel.h"

#include "design/glass_surface.h"
#include "design/max_width_box.h"
#include "design/page_side_insets.h"

#include <QVBoxLayout>

QWidget *listPanel(QWidget *rows, int maxWidth) {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = tokens::radius::card;
  style.padding = QMarginsF(0, 4, 0, 4);
  auto *panel = new GlassSurface(style);
  panel->setChild(rows);
  auto *holder = new QWidget;
  auto *layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new MaxWidthBox(panel, maxWidth));
  keepPageSideInsets(holder, layout);
  return holder;
}

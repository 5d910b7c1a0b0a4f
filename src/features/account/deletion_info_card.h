#pragma once

#include "design/glass_surface.h"

#include <QList>

#include <optional>

// One line of what a deletion does: an icon in its status colour, an optional title and the
// text.
struct DeletionInfoRow {
  QString icon;
  QColor colour;
  std::optional<QString> title;
  QString body;
};

// What a deletion removes and keeps, on a strong glass panel.
class DeletionInfoCard : public GlassSurface {
  Q_OBJECT
 public:
  explicit DeletionInfoCard(QList<DeletionInfoRow> rows, QWidget *parent = nullptr);

  const QList<DeletionInfoRow> &rows() const { return m_rows; }

 private:
  QList<DeletionInfoRow> m_rows;
};

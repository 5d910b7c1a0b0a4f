#pragma once

#include "design/glass_surface.h"

#include <QList>
#include <QString>

#include <optional>

class ChangeIndicator;
class Translations;

// The figures a key-figure tile compares, when it compares any.
struct ReportChange {
  qint64 current = 0;
  std::optional<qint64> previous;
};

// What one key-figure tile shows.
struct ReportKpi {
  QString label;
  QString value;
  std::optional<QString> sub;
  std::optional<ReportChange> change;
};

// A key figure on glass: its label, the value in the large headline style (shrunk to fit), an
// optional sub line and the change from the previous period.
class ReportKpiTile : public GlassSurface {
  Q_OBJECT
 public:
  ReportKpiTile(const Translations &translations, const ReportKpi &kpi, QWidget *parent = nullptr);
  ChangeIndicator *change() const { return m_change; }

 private:
  ChangeIndicator *m_change = nullptr;
};

// Tiles side by side, equally wide and as tall as the tallest, 12 apart.
class ReportKpiRow : public QWidget {
  Q_OBJECT
 public:
  ReportKpiRow(const Translations &translations, const QList<ReportKpi> &tiles,
               QWidget *parent = nullptr);
  QList<ReportKpiTile *> tiles() const { return m_tiles; }

 private:
  QList<ReportKpiTile *> m_tiles;
};

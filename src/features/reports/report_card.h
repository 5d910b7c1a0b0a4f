#pragma once

#include "design/glass_surface.h"

#include <QList>

class KitText;
class QVBoxLayout;

// A titled glass card of the reports: the title in the small label style over its children,
// which take the full width.
class ReportCard : public GlassSurface {
  Q_OBJECT
 public:
  ReportCard(const QString &title, const QList<QWidget *> &children, QWidget *parent = nullptr);
  KitText *title() const { return m_title; }

 private:
  KitText *m_title;
};

// The blocks of one report section in a column, 12 apart, inset 16 at the sides.
class ReportSectionBody : public QWidget {
  Q_OBJECT
 public:
  explicit ReportSectionBody(const QList<QWidget *> &children, int topInset = 0,
                             QWidget *parent = nullptr);
};

// The glass of report cards: radius 24, `inset` on every side, optionally tinted.
GlassStyle reportCardStyle(int inset, std::optional<QColor> tint = std::nullopt);
// A column of widgets without margins, `spacing` apart, for a card's child.
QWidget *reportColumn(const QList<QWidget *> &children, int spacing = 0);

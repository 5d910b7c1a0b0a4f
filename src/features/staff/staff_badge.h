#pragma once

#include "design/pill_badge.h"

#include <functional>

struct GlassPalette;

// A role or status pill; its colour may follow the palette (a waiter's role).
class StaffBadge : public PillBadge {
  Q_OBJECT
 public:
  using Colour = std::function<QColor(const GlassPalette &)>;
  StaffBadge(const QString &label, Colour colour, QWidget *parent = nullptr);
  StaffBadge(const QString &label, const QColor &colour, QWidget *parent = nullptr);

  QString label() const { return m_text; }
  QColor colour() const;

 protected:
  void kitChanged() override;

 private:
  QString m_text;
  Colour m_colour;
};

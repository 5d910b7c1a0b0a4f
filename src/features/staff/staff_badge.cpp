/*
 * Draws a pill whose colour comes from a function of the palette, asked again on every kit change.
 * A fixed colour is wrapped in a function that ignores the palette.
 */
#include "features/staff/staff_badge.h"

#include "design/glass_palette.h"

StaffBadge::StaffBadge(const QString &label, Colour colour, QWidget *parent)
    : PillBadge(label, QColor(), parent), m_text(label), m_colour(std::move(colour)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setOnGlass(true);  // always on a row or a sheet of glass
  // The base starts with an invalid colour; the real one can be set only now that m_colour exists.
  kitChanged();
}

StaffBadge::StaffBadge(const QString &label, const QColor &colour, QWidget *parent)
    : StaffBadge(
          label, [colour](const GlassPalette &) { return colour; }, parent) {}

QColor StaffBadge::colour() const {
  return m_colour(glass());
}

void StaffBadge::kitChanged() {
  setColour(colour());
  PillBadge::kitChanged();
}

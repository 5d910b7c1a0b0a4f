#pragma once

#include "design/glass_palette.h"
#include "design/kit_widget.h"

// A status pill: the colour's tint behind a dot (or icon) and a label pushed to read on it.
class PillBadge : public KitWidget {
  Q_OBJECT
 public:
  PillBadge(const QString &label, const QColor &colour, QWidget *parent = nullptr);

  void setLabel(const QString &label);
  void setColour(const QColor &colour);
  // A colour of the palette in force, read at every paint, so it follows the window's theme.
  void setTone(QColor GlassPalette::*tone);
  // The colour drawn: the tone of the palette in force when one is set, else the colour given.
  QColor colour() const;
  void setIcon(const QString &icon);
  // The label colour: the badge colour pushed to 6:1 against its own tint over glass.
  QColor labelColour() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QColor tintColour() const;

  QString m_label;
  QColor m_colour;
  QColor GlassPalette::*m_tone = nullptr;
  QString m_icon;
};

// A 7 px dot of a status colour with a soft glow; the widget keeps room for the glow.
class StatusDot : public KitWidget {
  Q_OBJECT
 public:
  explicit StatusDot(const QColor &colour, QWidget *parent = nullptr);
  void setColour(const QColor &colour);
  QSize sizeHint() const override;

  // Paints a dot centred on `centre`, for controls that draw one inline.
  static void paint(QPainter &painter, const QPointF &centre, const QColor &colour,
                    class ShadowCache &shadows);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QColor m_colour;
};

#pragma once

#include "design/glass_palette.h"
#include "design/kit_widget.h"

// A status pill: the colour's tint behind a dot (or icon) and a label pushed to read on it.
class PillBadge : public KitWidget {
  Q_OBJECT
 public:
  PillBadge(const QString &label, const QColor &colour, QWidget *parent = nullptr);
  // In a colour of the palette in force, following it when the theme changes.
  PillBadge(const QString &label, QColor GlassPalette::*token, QWidget *parent = nullptr);

  void setLabel(const QString &label);
  void setColour(const QColor &colour);
  void setColour(QColor GlassPalette::*token);
  QColor colour() const { return m_token ? glass().*m_token : m_colour; }
  void setIcon(const QString &icon);
  // A pill that always sits on a glass card: its label needs the glass margin only, never the
  // light page's wider one.
  void setOnGlass(bool onGlass);
  // The icon in the label's readable colour and closer to it, as a review's badge has it,
  // instead of the raw colour.
  void setReadableIcon(bool readable);
  // A pill that can be pressed: at solid quality its faint tint is edged in its label colour,
  // so it shows as a control on a flat card.
  void setPressable(bool pressable);
  // The label colour: the badge colour pushed to 6:1 against its own tint over glass (7.5:1 in
  // light themes unless the pill is on glass).
  QColor labelColour() const;
  QSize sizeHint() const override;
  KitAccessibleTraits accessibleTraits() const override;

  // A pill's size and drawing, for controls that paint their pills inline.
  static QSize measure(const KitWidget &context, const QString &label, const QString &icon = {},
                       bool readableIcon = false);
  static void paint(QPainter &painter, const QRectF &rect, const KitWidget &context,
                    const QString &label, const QColor &colour, const QString &icon = {},
                    bool onGlass = false, bool readableIcon = false);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  static void paintDirect(QPainter &painter, const QRectF &rect, const KitWidget &context,
                          const QString &label, const QColor &colour, const QString &icon,
                          bool onGlass, bool readableIcon);

  QString m_label;
  QColor m_colour;
  QColor GlassPalette::*m_token = nullptr;
  QString m_icon;
  bool m_onGlass = false;
  bool m_readableIcon = false;
  bool m_pressable = false;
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

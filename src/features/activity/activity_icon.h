#pragma once

#include "design/kit_widget.h"

#include <QRgb>
#include <QString>

#include <optional>

// A painted icon of the activity log: on a tinted rounded square (the tone tile of an entry), or
// bare (chevrons, the filter's glyphs). Without a tone it takes the palette's muted text colour.
class ActivityIcon : public KitWidget {
  Q_OBJECT
 public:
  ActivityIcon(QString icon, int box, int glyph, std::optional<QRgb> tone, bool tile,
               QWidget *parent = nullptr);

  const QString &icon() const { return m_icon; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_icon;
  int m_glyph;
  std::optional<QRgb> m_tone;
  bool m_tile;
};

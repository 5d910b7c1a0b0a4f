#pragma once

#include <QColor>
#include <QHash>
#include <QList>

// Identifies one rendered backdrop: its half-size pixels and the palette colours it shows.
struct AmbientKey {
  int width = 0;
  int height = 0;
  QColor background;
  QList<QColor> colours;
  bool dark = false;

  bool operator==(const AmbientKey &o) const {
    return width == o.width && height == o.height && background == o.background && dark == o.dark &&
           colours == o.colours;
  }
};

// Width, height, background, dark flag, then the colours in order.
size_t qHash(const AmbientKey &key, size_t seed = 0);

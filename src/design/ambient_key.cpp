/*
 * Hashes the same fields equality compares, so equal keys hash alike.
 */
#include "design/ambient_key.h"

size_t qHash(const AmbientKey &key, size_t seed) {
  QList<QRgb> colours;
  // Colours differing only below 8 bits per channel collide; equality still separates them.
  for (const QColor &c : key.colours) colours.append(c.rgba());
  return qHashMulti(seed, key.width, key.height, key.background.rgba(), key.dark,
                    qHashRange(colours.cbegin(), colours.cend()));
}

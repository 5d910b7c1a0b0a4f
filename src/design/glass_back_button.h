/*
 * An icon button preset with a back arrow that flips in right-to-left layouts, where back points
 * the other way.
 */
#pragma once

#include "design/glass_icon_button.h"

// The back control of pushed pages.
class GlassBackButton : public GlassIconButton {
  Q_OBJECT
 public:
  explicit GlassBackButton(const QString &tooltip, QWidget *parent = nullptr)
      : GlassIconButton(QStringLiteral("arrow_back_ios_new_rounded"), tooltip, parent) {
    setMirroredRightToLeft(true);
  }
};

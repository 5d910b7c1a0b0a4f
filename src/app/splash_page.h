#pragma once

#include "design/kit_widget.h"

// The first page, shown while the stored sign-in is being restored.
class SplashPage : public KitWidget {
  Q_OBJECT
 public:
  explicit SplashPage(QWidget *parent = nullptr);
};

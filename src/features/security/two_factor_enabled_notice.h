#pragma once

#include "design/glass_surface.h"

class Translations;

// Shown once right after two-factor sign-in was turned on: a green-tinted panel with a check.
class TwoFactorEnabledNotice : public GlassSurface {
  Q_OBJECT
 public:
  explicit TwoFactorEnabledNotice(const Translations &translations, QWidget *parent = nullptr);
};

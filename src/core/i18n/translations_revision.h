#pragma once

#include "core/state/notifier.h"

// Counts the arrivals of new server text overrides, so the current language reloads.
class TranslationsRevision : public ValueNotifier<int> {
 public:
  TranslationsRevision() : ValueNotifier<int>(0) {}
  void bumpTranslationsRevision() { setValue(value() + 1); }
};

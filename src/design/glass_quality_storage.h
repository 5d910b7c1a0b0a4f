#pragma once

#include <QString>

#include <functional>
#include <optional>

// Where the chosen glass level is kept between runs (the preferences store in the app, a fake
// in tests). Both calls return at once; `load` answers through its callback, maybe later.
class GlassQualityStorage {
 public:
  virtual ~GlassQualityStorage() = default;
  // Answers the stored text, or nothing when none is stored or the store failed.
  virtual void load(std::function<void(std::optional<QString>)> done) = 0;
  // Failures are the store's own business; the level in use does not depend on them.
  virtual void save(const QString &name) = 0;
};

// The preference key of the stored level.
inline const QString kGlassQualityKey = QStringLiteral("zelpo.glass_quality");

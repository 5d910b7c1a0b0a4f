#pragma once

#include "core/state/notifier.h"
#include "design/glass_quality.h"
#include "design/glass_quality_storage.h"
#include "models/json.h"

#include <optional>

// The glass level of the client. In order of precedence: the server's "display" setting
// "glass_quality", the build's default level, the level stored on the device, else full.
// The frame watchdog lowers it one step at a time and stores what it chose.
class GlassQualityNotifier : public NotifierBase {
  Q_OBJECT
 public:
  // `buildDefault` names a level or is empty; by default the build's own setting.
  explicit GlassQualityNotifier(GlassQualityStorage &storage, QObject *parent = nullptr);
  GlassQualityNotifier(GlassQualityStorage &storage, const QString &buildDefault,
                       QObject *parent = nullptr);

  GlassQuality value() const { return m_value; }
  std::optional<GlassQuality> remoteValue() const { return m_remote; }
  bool autoLowered() const { return m_autoLowered; }

  // Runs the build with the value of "glass_quality" of the "display" section (nothing when
  // the key is absent); call it again whenever that section changes.
  void applyRemoteSetting(const std::optional<QString> &value);
  // The same from the section itself: a value that is not text counts as absent.
  void applyDisplaySection(const Json &section);

  // One level lower (full to reduced to solid) and stored; nothing under a remote value.
  void stepDown();

 private:
  void setValue(GlassQuality q);

  GlassQualityStorage &m_storage;
  std::optional<GlassQuality> m_buildDefault;
  std::optional<GlassQuality> m_remote;
  GlassQuality m_value = GlassQuality::full;
  bool m_autoLowered = false;
  int m_generation = 0;  // Outdates a stored-level read that a newer build overtook.
};

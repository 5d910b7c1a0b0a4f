/*
 * Decides the glass level in force and announces changes of it. Both constructors and a settings
 * section lead into applyRemoteSetting, which either adopts a fixed level or falls to full and
 * asks the storage, whose answer may arrive later. stepDown lowers the level only when none is
 * fixed, and saves the result. The storage is held by reference, so it must outlive the notifier.
 */
#include "design/glass_quality_notifier.h"

#include <QPointer>

#ifndef ZELPO_DEFAULT_GLASS_QUALITY
#define ZELPO_DEFAULT_GLASS_QUALITY ""
#endif

GlassQualityNotifier::GlassQualityNotifier(GlassQualityStorage &storage, QObject *parent)
    : GlassQualityNotifier(storage, QStringLiteral(ZELPO_DEFAULT_GLASS_QUALITY), parent) {}

GlassQualityNotifier::GlassQualityNotifier(GlassQualityStorage &storage,
                                           const QString &buildDefault, QObject *parent)
    : NotifierBase(parent), m_storage(storage), m_buildDefault(glassQualityFromName(buildDefault)) {
  applyRemoteSetting(std::nullopt);
}

void GlassQualityNotifier::applyDisplaySection(const Json &section) {
  std::optional<QString> value;
  if (section.is_object()) {
    const auto it = section.find("glass_quality");
    if (it != section.end() && it->is_string())
      value = QString::fromStdString(it->get<std::string>());
  }
  applyRemoteSetting(value);
}

void GlassQualityNotifier::applyRemoteSetting(const std::optional<QString> &value) {
  std::optional<GlassQuality> remote = value ? glassQualityFromName(*value) : std::nullopt;
  // The build default lands in m_remote as well, so it blocks stepDown just as a server value
  // does.
  if (!remote) remote = m_buildDefault;
  m_remote = remote;
  const int generation = ++m_generation;
  if (remote) {
    setValue(*remote);
    return;
  }
  setValue(GlassQuality::full);
  QPointer<GlassQualityNotifier> self(this);
  m_storage.load([self, generation](std::optional<QString> stored) {
    // The answer counts only if the notifier still lives and no later call has raised
    // m_generation.
    if (!self || generation != self->m_generation) return;
    const auto level = stored ? glassQualityFromName(*stored) : std::nullopt;
    if (level && !self->m_autoLowered && !self->m_remote) self->setValue(*level);
  });
}

void GlassQualityNotifier::stepDown() {
  if (m_remote || m_value == GlassQuality::solid) return;
  m_autoLowered = true;
  setValue(m_value == GlassQuality::full ? GlassQuality::reduced : GlassQuality::solid);
  m_storage.save(glassQualityName(m_value));
}

void GlassQualityNotifier::setValue(GlassQuality q) {
  if (q == m_value) return;
  m_value = q;
  emit changed();
}

#include "core/audio/chime_player.h"

#include "core/logging/log_categories.h"

#include <QSoundEffect>

namespace {

class EffectSound : public ChimeSound {
 public:
  explicit EffectSound(const QUrl &source) {
    QObject::connect(&m_effect, &QSoundEffect::statusChanged, &m_effect, [this] {
      if (m_effect.status() == QSoundEffect::Error)
        qCWarning(lcUi).noquote() << "the chime could not be loaded from"
                                  << m_effect.source().toString();
    });
    m_effect.setSource(source);
    m_effect.setLoopCount(1);
  }
  void stop() override { m_effect.stop(); }
  void play() override { m_effect.play(); }
  const QSoundEffect *effect() const override { return &m_effect; }

 private:
  QSoundEffect m_effect;
};

std::unique_ptr<ChimeSound> makeEffectSound(const QUrl &source) {
  return std::make_unique<EffectSound>(source);
}

}  // namespace

ChimePlayer::ChimePlayer() : ChimePlayer(QUrl(QStringLiteral("qrc:/sounds/kitchen_chime.wav"))) {}

ChimePlayer::ChimePlayer(QUrl source) : ChimePlayer(std::move(source), makeEffectSound) {}

ChimePlayer::ChimePlayer(QUrl source, SoundMaker makeSound)
    : m_source(std::move(source)), m_makeSound(std::move(makeSound)) {}

ChimePlayer::~ChimePlayer() = default;

void ChimePlayer::playChime() {
  if (!m_sound) m_sound = m_makeSound(m_source);
  // A chime during a chime restarts it; two never overlap.
  m_sound->stop();
  m_sound->play();
}

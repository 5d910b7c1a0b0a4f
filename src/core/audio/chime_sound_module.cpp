// The kitchen chime's player on Qt Multimedia, built as a module of its own: the client loads
// it, and the sound system's libraries with it (Qt Multimedia, PulseAudio, the codecs), when
// the first chime plays instead of at start.
#include "core/audio/chime_sound_module.h"
#include "core/audio/chime_player.h"

#include <QLoggingCategory>
#include <QSoundEffect>

namespace {

// The client's own category of the screens' messages; the module does not link the client.
Q_LOGGING_CATEGORY(lcChimeSound, "zelpo.ui", QtWarningMsg)

class EffectSound : public ChimeSound {
 public:
  explicit EffectSound(const QUrl &source) {
    QObject::connect(&m_effect, &QSoundEffect::statusChanged, &m_effect, [this] {
      if (m_effect.status() == QSoundEffect::Error)
        qCWarning(lcChimeSound).noquote()
            << "the chime could not be loaded from" << m_effect.source().toString();
    });
    m_effect.setSource(source);
    m_effect.setLoopCount(1);
  }
  void stop() override { m_effect.stop(); }
  void play() override { m_effect.play(); }
  QUrl source() const override { return m_effect.source(); }
  int loopCount() const override { return m_effect.loopCount(); }
  bool loaded() const override { return m_effect.status() == QSoundEffect::Ready; }
  bool failed() const override { return m_effect.status() == QSoundEffect::Error; }
  bool playing() const override { return m_effect.isPlaying(); }

 private:
  QSoundEffect m_effect;
};

}  // namespace

extern "C" Q_DECL_EXPORT ChimeSound *zelpoMakeChimeSound(const QUrl &source) {
  return new EffectSound(source);
}

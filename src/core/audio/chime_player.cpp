#include "core/audio/chime_player.h"

#include "core/audio/chime_sound_module.h"
#include "core/logging/log_categories.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace {

// Stands in when the module cannot be loaded: the caller carries on, nothing is heard.
class SilentSound : public ChimeSound {
 public:
  explicit SilentSound(QUrl source) : m_source(std::move(source)) {}
  void stop() override {}
  void play() override {}
  QUrl source() const override { return m_source; }
  bool failed() const override { return true; }

 private:
  QUrl m_source;
};

// Where the module is looked for, in order: beside the executable, then where the build put it.
QStringList chimeModuleCandidates() {
  QStringList paths;
  if (QCoreApplication::instance())
    paths << QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kChimeModuleName);
  paths << QStringLiteral(ZELPO_CHIME_MODULE_PATH);
  return paths;
}

MakeChimeSound loadChimeModule() {
  QStringList tried;
  for (const QString &path : chimeModuleCandidates()) {
    QLibrary module(path);
    // Kept loaded for the rest of the run: its sound lives as long as the player.
    if (const auto make = reinterpret_cast<MakeChimeSound>(module.resolve(kMakeChimeSoundName)))
      return make;
    tried << module.errorString();
  }
  qCWarning(lcUi).noquote() << "the chime's sound module could not be loaded:"
                            << tried.join(QStringLiteral("; "));
  return nullptr;
}

}  // namespace

std::unique_ptr<ChimeSound> makeModuleChimeSound(const QUrl &source) {
  static const MakeChimeSound make = loadChimeModule();
  if (!make) return std::make_unique<SilentSound>(source);
  return std::unique_ptr<ChimeSound>(make(source));
}

ChimePlayer::ChimePlayer() : ChimePlayer(QUrl(QStringLiteral("qrc:/sounds/kitchen_chime.wav"))) {}

ChimePlayer::ChimePlayer(QUrl source) : ChimePlayer(std::move(source), makeModuleChimeSound) {}

ChimePlayer::ChimePlayer(QUrl source, SoundMaker makeSound)
    : m_source(std::move(source)), m_makeSound(std::move(makeSound)) {}

ChimePlayer::~ChimePlayer() = default;

void ChimePlayer::playChime() {
  if (!m_sound) m_sound = m_makeSound(m_source);
  // A chime during a chime restarts it; two never overlap.
  m_sound->stop();
  m_sound->play();
}

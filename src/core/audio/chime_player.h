#pragma once

#include <QUrl>

#include <functional>
#include <memory>

// The loaded sound the chime player drives. A seam, so a test can see what it is asked.
class ChimeSound {
 public:
  virtual ~ChimeSound() = default;
  virtual void stop() = 0;
  virtual void play() = 0;
  // What the real player reports, for tests; a test's sound reports nothing.
  virtual QUrl source() const { return {}; }
  virtual int loopCount() const { return 0; }
  virtual bool loaded() const { return false; }
  virtual bool failed() const { return false; }
  virtual bool playing() const { return false; }
};

// Plays the client's one sound, the kitchen chime. The player is made by the first chime
// and kept, so later chimes reuse the loaded sound. The real player lives in a module of its
// own (`zelpo_chime_sound`) with the sound system's libraries, loaded by that first chime, so
// none of them is loaded at start. Virtual so tests can listen for chimes.
class ChimePlayer {
 public:
  using SoundMaker = std::function<std::unique_ptr<ChimeSound>(const QUrl &source)>;

  ChimePlayer();
  // Plays `source` instead of the chime asset (tests).
  explicit ChimePlayer(QUrl source);
  // Makes its sound with `makeSound` instead of the module's player (tests).
  ChimePlayer(QUrl source, SoundMaker makeSound);
  virtual ~ChimePlayer();

  // Starts the chime from the beginning, cutting one still playing. Never fails: without an
  // audio device, the module or a readable sound nothing is heard and the caller carries on.
  virtual void playChime();

  // The one sound, made by the first chime; none before it.
  const ChimeSound *sound() const { return m_sound.get(); }

 private:
  QUrl m_source;
  SoundMaker m_makeSound;
  std::unique_ptr<ChimeSound> m_sound;
};

// The module's player for `source`: loads the module on the first call. Without the module a
// sound that plays nothing, after one warning.
std::unique_ptr<ChimeSound> makeModuleChimeSound(const QUrl &source);

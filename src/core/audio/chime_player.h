#pragma once

#include <QUrl>

#include <functional>
#include <memory>

class QSoundEffect;

// The loaded sound the chime player drives. A seam, so a test can see what it is asked.
class ChimeSound {
 public:
  virtual ~ChimeSound() = default;
  virtual void stop() = 0;
  virtual void play() = 0;
  // The real player behind it; none for a test's sound.
  virtual const QSoundEffect *effect() const { return nullptr; }
};

// Plays the client's one sound, the kitchen chime. The player is made by the first chime
// and kept, so later chimes reuse the loaded sound. Virtual so tests can listen for chimes.
class ChimePlayer {
 public:
  using SoundMaker = std::function<std::unique_ptr<ChimeSound>(const QUrl &source)>;

  ChimePlayer();
  // Plays `source` instead of the chime asset (tests).
  explicit ChimePlayer(QUrl source);
  // Makes its sound with `makeSound` instead of a QSoundEffect (tests).
  ChimePlayer(QUrl source, SoundMaker makeSound);
  virtual ~ChimePlayer();

  // Starts the chime from the beginning, cutting one still playing. Never fails: without an
  // audio device or with an unreadable sound nothing is heard and the caller carries on.
  virtual void playChime();

  // The one player, made by the first chime; none before it.
  const QSoundEffect *player() const { return m_sound ? m_sound->effect() : nullptr; }

 private:
  QUrl m_source;
  SoundMaker m_makeSound;
  std::unique_ptr<ChimeSound> m_sound;
};

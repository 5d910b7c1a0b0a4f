#pragma once

#include <QUrl>

#include <memory>

class QSoundEffect;

// Plays the client's one sound, the kitchen chime. The player is made by the first chime
// and kept, so later chimes reuse the loaded sound. Virtual so tests can listen for chimes.
class ChimePlayer {
 public:
  ChimePlayer();
  // Plays `source` instead of the chime asset (tests).
  explicit ChimePlayer(QUrl source);
  virtual ~ChimePlayer();

  // Starts the chime from the beginning, cutting one still playing. Never fails: without an
  // audio device or with an unreadable sound nothing is heard and the caller carries on.
  virtual void playChime();

  // The one player, made by the first chime; none before it.
  const QSoundEffect *player() const { return m_player.get(); }

 private:
  QUrl m_source;
  std::unique_ptr<QSoundEffect> m_player;
};

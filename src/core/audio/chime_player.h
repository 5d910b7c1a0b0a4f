#pragma once

#include <QUrl>

#include <memory>

class QSoundEffect;

// Plays the client's one sound, the kitchen chime. The player is made by the first chime
// and kept, so later chimes reuse the loaded sound.
class ChimePlayer {
 public:
  ChimePlayer();
  // Plays `source` instead of the chime asset (tests).
  explicit ChimePlayer(QUrl source);
  virtual ~ChimePlayer();

  // Starts the chime from the beginning, cutting one still playing. Never fails: without an
  // audio device or with an unreadable sound nothing is heard and the caller carries on.
  // Virtual so tests can count chimes without an audio device.
  virtual void playChime();

  bool hasPlayer() const { return m_player != nullptr; }

 private:
  QUrl m_source;
  std::unique_ptr<QSoundEffect> m_player;
};

#pragma once

#include "core/audio/chime_player.h"

// Counts the chimes a client plays instead of sounding them.
class CountingChime : public ChimePlayer {
 public:
  void playChime() override { ++m_count; }
  int count() const { return m_count; }

 private:
  int m_count = 0;
};

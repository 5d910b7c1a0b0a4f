#include "core/audio/chime_player.h"

#include <QSoundEffect>

ChimePlayer::ChimePlayer() : ChimePlayer(QUrl(QStringLiteral("qrc:/sounds/kitchen_chime.wav"))) {}

ChimePlayer::ChimePlayer(QUrl source) : m_source(std::move(source)) {}

ChimePlayer::~ChimePlayer() = default;

void ChimePlayer::playChime() {
  if (!m_player) {
    m_player = std::make_unique<QSoundEffect>();
    m_player->setSource(m_source);
    m_player->setLoopCount(1);
  }
  // A chime during a chime restarts it; two never overlap.
  m_player->stop();
  m_player->play();
}

#include "core/audio/chime_player.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ChimePlayer, AssetIsAShortWaveFile) {
  QFile chime(QStringLiteral(":/sounds/kitchen_chime.wav"));
  ASSERT_TRUE(chime.open(QIODevice::ReadOnly));
  const QByteArray header = chime.read(44);
  EXPECT_TRUE(header.startsWith("RIFF") && header.mid(8, 4) == "WAVE");
  // 16-bit mono at 44.1 kHz: under a second is under 88 200 bytes of samples.
  EXPECT_LT(chime.size(), 44 + 88200);
}

TEST(ChimePlayer, FirstChimeMakesThePlayerAndLaterOnesReuseIt) {
  ChimePlayer player;
  EXPECT_FALSE(player.hasPlayer());
  player.playChime();
  ASSERT_TRUE(player.hasPlayer());
  // A chime during a chime restarts it; with or without an audio device nothing fails.
  player.playChime();
  EXPECT_TRUE(player.hasPlayer());
}

TEST(ChimePlayer, MissingSoundIsSwallowed) {
  ChimePlayer player(QUrl(QStringLiteral("qrc:/sounds/no_such_chime.wav")));
  EXPECT_NO_THROW(player.playChime());
}

}  // namespace

#include "core/audio/chime_player.h"

#include "run_task.h"

#include <QFile>
#include <QSoundEffect>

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
  EXPECT_EQ(player.player(), nullptr);
  player.playChime();
  const QSoundEffect *first = player.player();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->source(), QUrl(QStringLiteral("qrc:/sounds/kitchen_chime.wav")));
  EXPECT_EQ(first->loopCount(), 1);
  // A chime during a chime restarts the one player; a second would overlap the first.
  player.playChime();
  EXPECT_EQ(player.player(), first);
}

TEST(ChimePlayer, MissingSoundIsSwallowed) {
  const QUrl missing(QStringLiteral("qrc:/sounds/no_such_chime.wav"));
  ChimePlayer player(missing);
  player.playChime();
  const QSoundEffect *sound = player.player();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->source(), missing);
  // The sound fails to load; later chimes go on asking the same player without failing.
  EXPECT_TRUE(testing_support::waitUntil([&] { return sound->status() == QSoundEffect::Error; }));
  player.playChime();
  EXPECT_EQ(player.player(), sound);
  EXPECT_FALSE(sound->isPlaying());
}

}  // namespace

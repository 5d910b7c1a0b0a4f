#include "core/audio/chime_player.h"

#include "run_task.h"

#include <QFile>
#include <QList>
#include <QSoundEffect>
#include <QStringList>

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

// Writes down what the player asks of its sound, in order.
class RecordingSound : public ChimeSound {
 public:
  explicit RecordingSound(QStringList &calls) : m_calls(calls) {}
  void stop() override { m_calls << QStringLiteral("stop"); }
  void play() override { m_calls << QStringLiteral("play"); }

 private:
  QStringList &m_calls;
};

TEST(ChimePlayer, FirstChimeMakesThePlayerAndLaterOnesReuseIt) {
  ChimePlayer player;
  EXPECT_EQ(player.player(), nullptr);
  player.playChime();
  const QSoundEffect *first = player.player();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->source(), QUrl(QStringLiteral("qrc:/sounds/kitchen_chime.wav")));
  EXPECT_EQ(first->loopCount(), 1);
  player.playChime();
  EXPECT_EQ(player.player(), first);

  // A chime during a chime restarts the one sound: stopped first, then played, never a
  // second sound overlapping the first.
  QStringList calls;
  QList<QUrl> made;
  const auto makeSound = [&](const QUrl &source) {
    made << source;
    return std::make_unique<RecordingSound>(calls);
  };
  const QUrl source(QStringLiteral("qrc:/sounds/kitchen_chime.wav"));
  ChimePlayer recorded(source, makeSound);
  EXPECT_TRUE(made.isEmpty()) << "nothing is loaded before the first chime";
  recorded.playChime();
  recorded.playChime();
  recorded.playChime();
  EXPECT_EQ(made, QList<QUrl>{source});
  EXPECT_EQ(calls,
            (QStringList{QStringLiteral("stop"), QStringLiteral("play"), QStringLiteral("stop"),
                         QStringLiteral("play"), QStringLiteral("stop"), QStringLiteral("play")}));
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

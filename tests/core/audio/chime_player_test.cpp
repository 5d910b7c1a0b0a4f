#include "core/audio/chime_player.h"

#include "run_task.h"

#include <QFile>
#include <QList>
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

// Whether the sound system's Qt library is mapped into this process.
bool multimediaLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

TEST(ChimePlayer, FirstChimeLoadsTheSoundModuleAndLaterOnesReuseIt) {
  // Another case of this process may have played a chime already.
  const bool fresh = !multimediaLoaded();
  ChimePlayer player;
  EXPECT_EQ(player.sound(), nullptr);
  if (fresh) {
    EXPECT_FALSE(multimediaLoaded()) << "nothing of the sound system before a chime";
  }
  player.playChime();
  const ChimeSound *first = player.sound();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(multimediaLoaded());
  EXPECT_EQ(first->source(), QUrl(QStringLiteral("qrc:/sounds/kitchen_chime.wav")));
  EXPECT_EQ(first->loopCount(), 1);
  // The module's player reads the asset; it reports an error only for a sound it cannot read.
  EXPECT_TRUE(testing_support::waitUntil([&] { return first->loaded() || first->playing(); }));
  EXPECT_FALSE(first->failed());
  player.playChime();
  EXPECT_EQ(player.sound(), first);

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
  const ChimeSound *sound = player.sound();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->source(), missing);
  // The sound fails to load; later chimes go on asking the same player without failing.
  EXPECT_TRUE(testing_support::waitUntil([&] { return sound->failed(); }));
  player.playChime();
  EXPECT_EQ(player.sound(), sound);
  EXPECT_FALSE(sound->playing());
}

}  // namespace

/*
 * Checks when a ValueNotifier tells its watchers and how long a Family keeps the entries it makes
 * on demand.
 */
#include "core/state/family.h"
#include "core/state/notifier.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(ValueNotifier, EveryAssignmentNotifies) {
  ValueNotifier<int> counter(1);
  QSignalSpy spy(&counter, &NotifierBase::changed);
  counter.setValue(2);
  // Assigning the same 2 again still signals; values are not compared first.
  counter.setValue(2);
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(counter.value(), 2);
}

TEST(ValueNotifier, WatchReadsNowAndAfterChangesWhileTheContextLives) {
  ValueNotifier<QString> name(QStringLiteral("a"));
  QStringList seen;
  auto context = std::make_unique<QObject>();
  // The callback runs at once with "a" and then on each change. Destroying the context ends the
  // watch, so "c" is not seen.
  watch(name, context.get(), [&](const QString &v) { seen << v; });
  name.setValue(QStringLiteral("b"));
  context.reset();
  name.setValue(QStringLiteral("c"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(Family, KeptEntriesSurviveTheirWatchers) {
  int made = 0;
  Family<QString, int> family(FamilyLifetime::Kept, [&](const QString &) {
    ++made;
    return std::make_unique<int>(7);
  });
  { auto handle = family.get(QStringLiteral("t1")); }
  EXPECT_NE(family.find(QStringLiteral("t1")), nullptr);
  // Finds the kept entry, so the factory does not run again.
  family.get(QStringLiteral("t1"));
  EXPECT_EQ(made, 1);
}

TEST(Family, DisposableEntriesDieWithTheirLastWatcher) {
  int made = 0;
  Family<QString, int> family(FamilyLifetime::DisposedWhenUnwatched, [&](const QString &) {
    ++made;
    return std::make_unique<int>(7);
  });
  {
    auto a = family.get(QStringLiteral("b1"));
    auto b = family.get(QStringLiteral("b1"));
    EXPECT_EQ(a, b);
  }
  // The entry went when both handles left the block. find() does not make a new one, whereas get()
  // below does, which brings the count to 2.
  EXPECT_EQ(family.find(QStringLiteral("b1")), nullptr);
  family.get(QStringLiteral("b1"));
  EXPECT_EQ(made, 2);
}

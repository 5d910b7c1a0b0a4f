// The start's heap as the real allocator keeps it, in a fresh child process of this binary: the
// UI thread's first megabytes of small blocks land on pages that are already in.
#include "app/start_heap.h"
#include "sanitizer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char *kChildVariable = "ZELPO_START_HEAP_CHILD";

long threadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Prints the faults taken while writing 2 MB of blocks the sizes the start allocates.
TEST(StartHeapChild, WritesItsFirstBlocks) {
  const QByteArray mode = qgetenv(kChildVariable);
  if (mode.isEmpty()) GTEST_SKIP() << "runs as a child of StartHeap";
  if (mode == "prepared") prepareStartHeap().wait();
  std::vector<char *> blocks;
  const long before = threadFaults();
  for (std::size_t written = 0; written < 2 * 1024 * 1024;) {
    const std::size_t size = 64 + (blocks.size() * 977) % 16384;
    char *block = static_cast<char *>(std::malloc(size));
    std::memset(block, 1, size);
    blocks.push_back(block);
    written += size;
  }
  const long faults = threadFaults() - before;
  for (char *block : blocks) std::free(block);
  std::printf("faults=%ld\n", faults);
}

// The faults the child took, -1 when it failed.
long childFaults(const char *mode) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kChildVariable), QString::fromLatin1(mode));
  environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  QProcess child;
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=StartHeapChild.WritesItsFirstBlocks")});
  const bool finished = child.waitForFinished(60000);
  const QString output = QString::fromLatin1(child.readAll());
  if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
    ADD_FAILURE() << mode << " child ended with " << child.exitCode() << ":\n"
                  << output.toStdString();
    return -1;
  }
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("faults=(\\d+)")).match(output);
  return match.hasMatch() ? match.captured(1).toLong() : -1;
}

TEST(StartHeap, TheFirstBlocksLandOnPagesAlreadyIn) {
  if (qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "the child itself";
  if (underAddressSanitizer()) GTEST_SKIP() << "the sanitizer's allocator keeps no heap of glibc's";
  // 2 MB are 512 pages: without the prepared heap most of them fault in as they are written.
  const long plain = childFaults("plain");
  const long prepared = childFaults("prepared");
  ASSERT_GE(plain, 0);
  ASSERT_GE(prepared, 0);
  EXPECT_GT(plain, 256) << "the fixture sees no faults to save";
  EXPECT_LT(prepared, 32) << "plain: " << plain;
}

}  // namespace

// The include rules of src/: a layer includes only itself and the layers below it, the
// shared folder of the features includes no feature, and no two feature folders include
// each other, directly or round a longer loop.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace {

// The position is the rank: a file may include its own index or a lower one. For example, design
// (2) may include core (1), but core may not include design.
const QStringList kLayers = {"models", "core", "design", "shell", "features", "app"};
const QString kShared = QStringLiteral("common");

struct Include {
  QString file;  // relative to src/
  QString target;
};

// Collects the quoted includes of the headers and sources below a folder. Includes in angle
// brackets do not match the pattern, so system headers given that way are left out here.
QList<Include> includesOf(const QString &srcDir) {
  // The multiline option lets the anchor match at each line start, and the optional spaces accept
  // forms such as "  #  include".
  static const QRegularExpression line(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                       QRegularExpression::MultilineOption);
  QList<Include> found;
  QDirIterator it(srcDir, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    const QString relative = QDir(srcDir).relativeFilePath(path);
    for (auto match = line.globalMatch(text); match.hasNext();)
      found.append({relative, match.next().captured(1)});
  }
  return found;
}

// Counts from 0: for "features/bill/a.cpp", index 0 gives "features" and index 1 gives "bill". A
// path with too few parts gives an empty string.
QString segment(const QString &path, int index) {
  return path.section(QLatin1Char('/'), index, index);
}

// Every breach of the rules, one line each; empty when the tree keeps them.
QStringList breaches(const QString &srcDir) {
  QStringList out;
  std::map<QString, std::set<QString>> arrows;  // feature folder -> folders it includes
  for (const Include &include : includesOf(srcDir)) {
    const int own = kLayers.indexOf(segment(include.file, 0));
    const int theirs = kLayers.indexOf(segment(include.target, 0));
    if (own < 0 || theirs < 0) continue;  // a system or generated header
    if (theirs > own) {
      out << include.file + " includes " + include.target + ", a layer above its own";
      continue;
    }
    // From here on only includes from one feature file to another matter; an include of a lower
    // layer is allowed and ends here.
    if (own != kLayers.indexOf("features") || theirs != own) continue;
    const QString from = segment(include.file, 1), to = segment(include.target, 1);
    if (from == to) continue;
    // Includes made by the shared folder are told directly and add no arrow, so a ring never runs
    // through it.
    if (from == kShared)
      out << include.file + " includes " + include.target +
                 ": the shared folder is below every feature";
    else
      arrows[from].insert(to);
  }
  // Sorted before the rings are added, so the result does not depend on the order in which the
  // folder is read.
  out.sort();
  // A folder that reaches itself closes a cycle; each cycle is told once, by its first folder.
  std::set<QString> told;
  for (const auto &[start, _] : arrows) {
    // Remembers for each folder reached the one that led to it. The search goes breadth first, so
    // the ring it finds from this start is a shortest one.
    std::map<QString, QString> cameFrom;
    QStringList queue{start};
    bool loop = false;
    while (!queue.isEmpty() && !loop) {
      const QString at = queue.takeFirst();
      // Asking for a folder without arrows adds an empty entry to the map. That leaves the
      // iterators of the outer loop valid, as std::map keeps them on insertion.
      for (const QString &next : arrows[at]) {
        if (next == start) {
          cameFrom[start] = at;
          loop = true;
          break;
        }
        if (!cameFrom.count(next)) {
          cameFrom[next] = at;
          queue << next;
        }
      }
    }
    // A start already named in a told ring is skipped: after bill -> order -> menu, neither menu
    // nor order tells the same ring again.
    if (!loop || told.count(start)) continue;
    QStringList ring{start};
    // Walks back from the start along `cameFrom`. For bill it prepends menu, then order, and stops
    // on reaching bill; the start prepended once more closes the ring as bill, order, menu, bill.
    for (QString at = cameFrom[start]; at != start; at = cameFrom[at]) ring.prepend(at);
    for (const QString &member : ring) told.insert(member);
    ring.prepend(start);
    out << "feature folders include each other: " + ring.join(" -> ");
  }
  return out;
}

void write(const QString &path, const QByteArray &text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

TEST(IncludeLayers, TheClientKeepsItsLayersAndItsFeaturesFormNoCycle) {
  const QString root = qEnvironmentVariable("ZELPO_SOURCE_DIR");
  ASSERT_FALSE(root.isEmpty()) << "ZELPO_SOURCE_DIR is set by CTest";
  const QString src = root + "/src";
  // An empty or wrong folder would have no breaches either, so the number of includes found must
  // first show that the real tree was read.
  ASSERT_GT(includesOf(src).size(), 1000)
      << "the sources were not found under " << src.toStdString();
  EXPECT_EQ(breaches(src), QStringList{});
}

TEST(IncludeLayers, AnUpwardIncludeACycleAndAFeatureInTheSharedFolderAreEachTold) {
  QTemporaryDir dir;
  const QString src = dir.path();
  write(src + "/core/api/client.h", "#include \"design/theme.h\"\n#include <QString>\n");
  write(src + "/design/theme.h", "#include \"core/api/client.h\"\n");
  write(src + "/features/bill/a.cpp", "#include \"features/order/b.h\"\n");
  write(src + "/features/order/b.h", "#include \"features/menu/c.h\"\n");
  write(src + "/features/menu/c.h",
        "  #  include \"features/bill/a.h\"\n#include \"features/common/d.h\"\n");
  // Floor leads into the ring but nothing in the ring leads back to it, so the expected text does
  // not name it.
  write(src + "/features/floor/e.h", "#include \"features/menu/c.h\"\n");
  write(src + "/features/common/d.h", "#include \"features/floor/e.h\"\n");
  EXPECT_EQ(breaches(src),
            QStringList({"core/api/client.h includes design/theme.h, a layer above its own",
                         "features/common/d.h includes features/floor/e.h: the shared folder is "
                         "below every feature",
                         "feature folders include each other: bill -> order -> menu -> bill"}))
      << breaches(src).join('\n').toStdString();
}

}  // namespace

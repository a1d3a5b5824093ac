// The file search on a tree made in a temporary folder.
#include "FileDialogs.h"
#include "FindFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A/ a.xml, b.XML, c.txt, .hidden.xml, B/ (d.xml, D/ e.xml), C/ (f.xml), .G/ (g.xml)
class FindFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Temp.isValid());
    Root = Temp.path() + QStringLiteral("/A");
    // mkpath makes the missing parents too, so A and A/B need no entries of their own.
    for (const char* dir : {"A/B/D", "A/C", "A/.G"}) QDir().mkpath(Temp.path() + QLatin1Char('/') + QLatin1String(dir));
    for (const char* file : {"A/a.xml", "A/b.XML", "A/c.txt", "A/.hidden.xml", "A/B/d.xml", "A/B/D/e.xml", "A/C/f.xml",
                             "A/.G/g.xml"})
      Make(QLatin1String(file), 10);
  }
  // The path is relative to the temporary folder, not to Root, and its folder must already exist.
  // The size is set by resize without writing any data.
  void Make(const QString& Relative, qint64 Size) {
    QFile f(Temp.path() + QLatin1Char('/') + Relative);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.resize(Size);
  }
  // Names relative to the temporary folder, in the order found.
  QStringList Found(const TFindFile& Find) const {
    QStringList names;
    // Found names are full paths; the cut removes the temporary folder and the slash after it, so
    // /tmp/x/A/a.xml becomes A/a.xml when the folder is /tmp/x.
    for (int i = 0; i < Find.Files.Count(); ++i) names << Find.Files.GetItem(i)->Name.mid(Temp.path().size() + 1);
    return names;
  }
  // Removes the whole tree when the fixture is destroyed.
  QTemporaryDir Temp;
  QString Root;
};

}  // namespace

// Each row is one search in A alone, with files expected in name order. Plain folders B and C
// appear only in DirCount.
TEST_F(FindFileTest, ListsOneFolderByMaskAndAttributes) {
  struct Row {
    const char* Name;
    const char* Mask;
    TFileAttributes Attributes;
    bool Slash;
    QStringList Files;
    int DirCount;
  } rows[] = {
      {"xml, case ignored; hidden comes with the default", "*.xml", faDefaultSearch, false,
       {"A/.hidden.xml", "A/a.xml", "A/b.XML"}, 0},
      {"a trailing slash changes nothing", "*.xml", faDefaultSearch, true, {"A/.hidden.xml", "A/a.xml", "A/b.XML"}, 0},
      {"without the hidden bit", "*.xml", faArchive, false, {"A/a.xml", "A/b.XML"}, 0},
      {"*.* is every name; plain folders only count", "*.*", faArchive | faDirectory, false,
       {"A/a.xml", "A/b.XML", "A/c.txt"}, 2},
      {"a hidden folder is more than a folder", "*", faAllEntries, false,
       {"A/.G", "A/.hidden.xml", "A/a.xml", "A/b.XML", "A/c.txt"}, 2},
  };
  for (const Row& r : rows) {
    // A new finder for every row, so counts and lists do not carry over.
    TFindFile find;
    find.Path = r.Slash ? Root + QLatin1Char('/') : Root;
    find.Mask = QLatin1String(r.Mask);
    find.Attributes = r.Attributes;
    find.Execute();
    EXPECT_EQ(Found(find), r.Files) << r.Name;
    // FileCount follows the list, not the kind of entry: in the last row the hidden folder .G is
    // listed and counted here, while DirCount stays at 2.
    EXPECT_EQ(find.FileCount, r.Files.size()) << r.Name;
    EXPECT_EQ(find.DirCount, r.DirCount) << r.Name;
  }
}

TEST_F(FindFileTest, TreeIsSearchedBreadthFirst) {
  TFindFile find;
  find.Path = Root;
  find.Recursive = true;
  find.Mask = QStringLiteral("*.xml");
  QStringList entered;
  // The folder arrives with a trailing slash, so Root itself is recorded as "A/". The abort flag
  // is left untouched and the search runs to its end.
  find.OnEnterDirectory = [&](QObject*, const QString& Dir, bool&) { entered << Dir.mid(Temp.path().size() + 1); };
  find.Execute();
  // The folder first, then its subfolders in name order (hidden ones too), then theirs.
  EXPECT_EQ(entered, (QStringList{"A/", "A/.G/", "A/B/", "A/C/", "A/B/D/"}));
  // C/f.xml comes before B/D/e.xml, because a whole level is finished before the next one starts;
  // a depth-first walk would swap them.
  EXPECT_EQ(Found(find), (QStringList{"A/.hidden.xml", "A/a.xml", "A/b.XML", "A/.G/g.xml", "A/B/d.xml", "A/C/f.xml",
                                      "A/B/D/e.xml"}));
}

// One finder is used for three searches in a row, since part of what is tested is the state it
// keeps between them.
TEST_F(FindFileTest, EventsAbortAndEmptyPath) {
  TFindFile find;
  QStringList events;
  find.OnBeforeSearch = [&](QObject*) { events << "before"; };
  find.OnAfterSearch = [&](QObject*) { events << "after"; };
  find.OnFileFound = [&](QObject*, TFileInfo& Info) { events << QFileInfo(Info.Name).fileName(); };
  // With no path set nothing is listed, but both outer events still fire.
  find.Execute();
  EXPECT_EQ(events, (QStringList{"before", "after"}));
  EXPECT_EQ(find.Files.Count(), 0);

  // Stopping on the second folder: the first folder's files stay, nothing more is listed, and
  // the flag stays set for the next search.
  events.clear();
  find.Path = Root;
  find.Recursive = true;
  find.Mask = QStringLiteral("d.xml");
  int folders = 0;
  // The third folder entered is A/B/, after A/ and A/.G/. It is the only one holding d.xml, and
  // the abort comes before its files are read, so no file is reported.
  find.OnEnterDirectory = [&](QObject*, const QString&, bool& Abort) { Abort = ++folders == 3; };
  find.Execute();
  EXPECT_TRUE(find.Aborted);
  EXPECT_EQ(folders, 3);
  // The closing event comes after an aborted search as well.
  EXPECT_EQ(events, (QStringList{"before", "after"}));
  find.Mask = QStringLiteral("*.*");
  find.OnEnterDirectory = nullptr;
  // The handler is gone and the mask matches everything, yet nothing is found, because the abort
  // flag from the previous search still holds.
  find.Execute();
  EXPECT_EQ(find.Files.Count(), 0);
}

TEST_F(FindFileTest, SizesBeyondTwoGigabytesAndTimes) {
  // 3221225472 bytes, more than the 2147483647 a signed 32-bit size can hold.
  Make(QStringLiteral("A/big.bin"), 3LL * 1024 * 1024 * 1024);  // sparse
  TFindFile find;
  find.Path = Root;
  find.Mask = QStringLiteral("big.bin");
  find.Execute();
  ASSERT_EQ(find.Files.Count(), 1);
  const TFileItem* item = find.Files.GetItem(0);
  EXPECT_EQ(item->Size, 3LL * 1024 * 1024 * 1024);
  const TDateTime written = TDateTime::FromDateTime(QFileInfo(item->Name).lastModified());
  // Both values are floating numbers made from a file time, so they are compared with a small
  // tolerance and not for equality.
  EXPECT_NEAR(item->LastWriteTime.Value(), written.Value(), 1e-6);
  // Only a rough lower bound that tells a filled time from one left at zero.
  EXPECT_GT(item->CreationTime.Value(), 40000.0);
}

TEST(FileNames, JoinShortPathAndTempNames) {
  EXPECT_EQ(JoinDirAndName("/tmp", "a.txt"), QStringLiteral("/tmp/a.txt"));
  EXPECT_EQ(JoinDirAndName("/tmp/", "a.txt"), QStringLiteral("/tmp/a.txt"));
  // An empty folder gives the bare name, not a name in the root.
  EXPECT_EQ(JoinDirAndName("", "a.txt"), QStringLiteral("a.txt"));
  EXPECT_EQ(ShortPathIfBlank("/a b/c d"), QStringLiteral("/a b/c d"));

  QTemporaryDir temp;
  // The variable belongs to the whole process, so its old value is kept and put back before the
  // results are compared.
  const QByteArray saved = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  // With 1.tmp and 2.tmp taken the first free number is 3, and the next call gets 4.
  for (const char* name : {"1.tmp", "2.tmp"}) {
    QFile f(temp.path() + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString first = MakeTempFileName(QStringLiteral(".tmp"));
  // The name is taken at once, so the next caller gets the following one.
  const QString second = MakeTempFileName(QStringLiteral(".tmp"));
  // A null value means the variable was not set at all; it is then removed again instead of being
  // left empty.
  if (saved.isNull()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", saved);
  EXPECT_EQ(first, QFileInfo(temp.path() + QStringLiteral("/3.tmp")).absoluteFilePath());
  EXPECT_EQ(second, QFileInfo(temp.path() + QStringLiteral("/4.tmp")).absoluteFilePath());
  EXPECT_TRUE(QFileInfo::exists(first));
  EXPECT_EQ(QFileInfo(first).size(), 0);
}

/*
 * Checks how versions are formatted and compared, how a version block is parsed out of raw bytes,
 * and which texts a program file yields. The first two tests work on plain values and byte arrays.
 * The fixture tests name a file with SetProgramFileName and call LoadVersionInfo before they read
 * any text from it. That name outlives a single test, so TearDown sets it back to empty, which
 * makes ProgramFileName answer with the running executable.
 */
#include "AmbVersion.h"
#include "VersionFiles.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class VersionTest : public ::testing::Test {
protected:
  void TearDown() override { SetProgramFileName(QString()); }
  QString Path(const QString& name) const { return Dir.path() + QLatin1Char('/') + name; }
  QTemporaryDir Dir;
};

TEST(VersionTexts, FormatAndCompare) {
  EXPECT_EQ(FormatVersion(5, 2, 1, 7), QStringLiteral("5.2 (Сборка 1.7)"));
  EXPECT_EQ(FormatVersion(0, 0, 0, 0), QStringLiteral("0.0 (Сборка 0.0)"));
  struct Row {
    int A[4];
    int B[4];
    int Expected;
  };
  const Row rows[] = {
      {{5, 2, 1, 7}, {5, 2, 1, 7}, 0},  {{5, 2, 1, 7}, {5, 2, 1, 8}, -1}, {{5, 2, 1, 8}, {5, 2, 1, 7}, 1},
      {{5, 2, 2, 0}, {5, 2, 1, 9}, 1},  {{5, 3, 0, 0}, {5, 2, 9, 9}, 1},  {{4, 9, 9, 9}, {5, 0, 0, 0}, -1},
      {{5, 2, 1, 7}, {5, 10, 0, 0}, -1}, {{0, 0, 0, 0}, {0, 0, 0, 0}, 0},
  };
  for (const Row& r : rows) {
    const auto& a = r.A;
    const auto& b = r.B;
    const QString name = QStringLiteral("%1.%2.%3.%4 vs %5.%6.%7.%8")
                             .arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]).arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
    EXPECT_EQ(CompareVersions(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]), r.Expected) << name.toStdString();
    // Must agree with CompareVersions on every row: true for 0 and 1, false for -1.
    EXPECT_EQ(VersionAtLeast(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]), r.Expected >= 0) << name.toStdString();
  }
}

TEST(VersionBlocks, ParsedFromTheBytesOfAFile) {
  struct Row {
    const char* Name;
    QByteArray Bytes;
    bool Found;
    int Numbers[4];
  };
  const QByteArray key = QByteArray("AMBREL") + "-VERSION:";
  // A block counts only with four numbers followed by a zero byte or the end of the bytes. A
  // rejected one leaves all four numbers at 0: "5.2.1" must not come back as 5, 2, 1, 0 with Found
  // unset.
  const Row rows[] = {
      {"plain", ProgramBytes(QStringLiteral("5.2.1.7")), true, {5, 2, 1, 7}},
      {"none", QByteArray("no block at all"), false, {0, 0, 0, 0}},
      {"empty", QByteArray(), false, {0, 0, 0, 0}},
      {"three numbers", key + "5.2.1" + QByteArray(1, '\0'), false, {0, 0, 0, 0}},
      {"junk after the numbers", key + "5.2.1.7x" + QByteArray(1, '\0'), false, {0, 0, 0, 0}},
      {"at the very end", QByteArray("xx") + key + "1.2.3.4", true, {1, 2, 3, 4}},
      // A stray marker (as a search key would be) is passed over for the real block.
      {"stray marker first", key + "?" + ProgramBytes(QStringLiteral("3.0.0.12")), true, {3, 0, 0, 12}},
  };
  for (const Row& r : rows) {
    const TVersionBlock b = ParseVersionBlock(r.Bytes);
    EXPECT_EQ(b.Found, r.Found) << r.Name;
    EXPECT_EQ(b.Major, r.Numbers[0]) << r.Name;
    EXPECT_EQ(b.Minor, r.Numbers[1]) << r.Name;
    EXPECT_EQ(b.Release, r.Numbers[2]) << r.Name;
    EXPECT_EQ(b.Build, r.Numbers[3]) << r.Name;
  }
  // The named strings are UTF-8 "Name=Value" pairs separated by the byte 0x1F. A name that is
  // absent, here Comments, gives an empty string.
  const TVersionBlock s = ParseVersionBlock(ProgramBytes(
      QStringLiteral("1.0.2.3"), "b", QStringLiteral("ProductName=Платёжки\x1f" "LegalCopyright=(c) 2024\x1f" "PreRelease=1").toUtf8()));
  EXPECT_EQ(s.ProductName, QStringLiteral("Платёжки"));
  EXPECT_EQ(s.LegalCopyright, QStringLiteral("(c) 2024"));
  EXPECT_TRUE(s.PreRelease);
  EXPECT_TRUE(s.Comments.isEmpty());
}

TEST_F(VersionTest, VersionTextOfTheProgramFile) {
  const QString program = Path(QStringLiteral("paydoc"));
  // The literal is split after \x1f because a hex escape swallows every hex digit that follows,
  // and the F of FileVersion is one.
  ASSERT_TRUE(WriteBytes(program, ProgramBytes(QStringLiteral("5.2.1.7"), "b", "PreRelease=1\x1f" "FileVersion=5.2.1.7")));
  QFile f(program);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QDateTime stamp(QDate(2024, 3, 9), QTime(14, 5, 9));
  // Set after the bytes are written, since a later write would move the modification time again.
  // Day 9, month 3 and minute 5 show the zero padding in the expected "09.03.2024 14:05:09".
  ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
  f.close();
  SetProgramFileName(program);
  EXPECT_TRUE(LoadVersionInfo());
  EXPECT_EQ(GetVersionText(false), QStringLiteral("Версия 5.2 (Сборка 1.7 пререлиз)"));
  EXPECT_EQ(GetVersionText(true), QStringLiteral("Версия 5.2 (Сборка 1.7 пререлиз) от 09.03.2024 14:05:09"));
  EXPECT_EQ(GetFileVersion(), QStringLiteral("5.2.1.7"));

  const QString bare = Path(QStringLiteral("bare"));
  ASSERT_TRUE(WriteBytes(bare, "no version here"));
  SetProgramFileName(bare);
  // A failed load must also drop what paydoc had loaded before, so the texts below are empty and
  // not the old ones.
  EXPECT_FALSE(LoadVersionInfo());
  EXPECT_EQ(GetVersionText(true), QString());
  EXPECT_EQ(GetProductName(), QString());
  int ma = -1, mi = -1, re = -1, bu = -1;
  GetFileVersionNumbers(bare, ma, mi, re, bu);
  EXPECT_EQ(ma + mi + re + bu, 0);
  GetFileVersionNumbers(Path(QStringLiteral("missing")), ma, mi, re, bu);
  EXPECT_EQ(ma + mi + re + bu, 0);
}

TEST_F(VersionTest, TheRunningProgramCarriesItsCompiledVersion) {
  SetProgramFileName(QString());
  EXPECT_EQ(ProgramFileName(), QCoreApplication::applicationFilePath());
  ASSERT_TRUE(LoadVersionInfo());
  int ma, mi, re, bu;
  GetFileVersionNumbers(ProgramFileName(), ma, mi, re, bu);
  EXPECT_GE(ma, 1);  // the project's version is at least 1.0.0
  EXPECT_EQ(GetFileVersion(), QStringLiteral("%1.%2.%3.%4").arg(ma).arg(mi).arg(re).arg(bu));
  // Holds only while the test program's own block is not marked PreRelease, as the mark would add
  // "пререлиз" after the build number.
  EXPECT_EQ(GetVersionText(false), QStringLiteral("Версия %1.%2 (Сборка %3.%4)").arg(ma).arg(mi).arg(re).arg(bu));
}

}  // namespace

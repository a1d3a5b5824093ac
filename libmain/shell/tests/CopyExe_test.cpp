// The update copy on the real file system. A copy that cannot be removed stands in for the
// Windows file still in use: a non-empty folder of that name, which unlink refuses even to root.
#include "AmbError.h"
#include "CopyExe.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "VersionFiles.h"
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Collects the messages with their kind as a prefix, so a test can compare the whole list and
// catch an extra message as well as a wrong one.
class TRecordingCopy : public TCopyExe {
public:
  QStringList Reports;
  void ReportError(const QString& Text) override { Reports << QStringLiteral("error: ") + Text; }
  void ReportWarning(const QString& Text) override { Reports << QStringLiteral("warning: ") + Text; }
  void ReportDone(const QString& Text) override { Reports << QStringLiteral("done: ") + Text; }
};

// The members are public because the row lambdas below reach them through a CopyExeTest reference,
// which protected access would not allow from the class that TEST_F derives.
class CopyExeTest : public ::testing::Test {
public:
  void SetUp() override {
    Target = Path(QStringLiteral("bin/paydoc"));
    Source = Path(QStringLiteral("upd/paydoc"));
    ASSERT_TRUE(WriteBytes(Target, ProgramBytes(QStringLiteral("5.2.1.7"), "old program")));
    ASSERT_TRUE(WriteBytes(Source, ProgramBytes(QStringLiteral("5.2.1.8"), "new program")));
    Copy.Source = Source;
    Copy.Target = Target;
  }
  void TearDown() override { RestartProgramHook = Saved; }
  QString Path(const QString& name) const { return Dir.path() + QLatin1Char('/') + name; }
  // A name that cannot be removed.
  void Lock(const QString& path) { ASSERT_TRUE(WriteBytes(path + QStringLiteral("/in-use"), "x")); }

  QTemporaryDir Dir;
  // The older form's copy of Source over Target, telling the user its messages.
  bool CopyOlderFormTelling() {
    // Not a TRecordingCopy: here the messages have to reach the prompter. Neither the version
    // check nor the restart is set, yet the callers expect both, so they come from TCopyExe_
    // itself.
    TCopyExe_ copy;
    copy.OlderForm = true;
    copy.ShowMessages = true;
    copy.Source = Source;
    copy.Target = Target;
    return copy.Execute();
  }
  QString Target, Source;
  TRecordingCopy Copy;
  // Read while the fixture is constructed, before a test body can replace the hook, so TearDown
  // can hand the earlier one back to the tests that follow.
  decltype(RestartProgramHook) Saved = RestartProgramHook;
};

// Only a dot in the last path part starts an extension. "/opt/a.b/paydoc" has none, so ".MD5" is
// appended and the folder name stays whole.
TEST(ReplaceFileExt, AsTheOldFileRoutines) {
  EXPECT_EQ(ReplaceFileExt(QStringLiteral("/opt/a/paydoc"), QStringLiteral(".old")), QStringLiteral("/opt/a/paydoc.old"));
  EXPECT_EQ(ReplaceFileExt(QStringLiteral("/opt/a/paydoc.exe"), QStringLiteral(".new")), QStringLiteral("/opt/a/paydoc.new"));
  EXPECT_EQ(ReplaceFileExt(QStringLiteral("/opt/a.b/paydoc"), QStringLiteral(".MD5")), QStringLiteral("/opt/a.b/paydoc.MD5"));
  EXPECT_EQ(ReplaceFileExt(QStringLiteral("data.zip"), QStringLiteral(".MD5")), QStringLiteral("data.MD5"));
}

// The old program is set aside under the first name that can be freed: ".old", ".old1" and ".old2"
// are locked, so the plain file ".old3" is removed and its name taken.
TEST_F(CopyExeTest, LockedOldCopiesAreSteppedOver) {
  Lock(Target + QStringLiteral(".old"));
  Lock(Target + QStringLiteral(".old1"));
  Lock(Target + QStringLiteral(".old2"));
  ASSERT_TRUE(WriteBytes(Target + QStringLiteral(".old3"), "a removable old copy"));
  Copy.CheckVersion = true;
  ASSERT_TRUE(Copy.Execute()) << Copy.Reports.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(ReadBytes(Target), ReadBytes(Source));
  EXPECT_EQ(ReadBytes(Target + QStringLiteral(".old3")), ProgramBytes(QStringLiteral("5.2.1.7"), "old program"));
  // The update is first written as ".new" and then takes the program's name, so nothing may remain
  // under ".new".
  EXPECT_FALSE(QFileInfo::exists(Target + QStringLiteral(".new")));
  EXPECT_TRUE(QFileInfo::exists(Source));
  EXPECT_EQ(Copy.Reports, QStringList{QStringLiteral("done: Скопировали \"%1\" на \"%2\"").arg(Source, Target)});
}

// Each row spoils one condition of the copy and expects a false result, exactly one message and a
// program whose bytes have not changed.
TEST_F(CopyExeTest, RefusalsLeaveTheProgramAlone) {
  struct Row {
    const char* Name;
    std::function<void(CopyExeTest&)> Arrange;
    QString Report;
  };
  // Copied before the loop points Target and Source elsewhere. The expected messages are built
  // with these paths and moved to each row's folder later.
  const QString target = Target, source = Source;
  const Row rows[] = {
      {"no source", [](CopyExeTest& t) { QFile::remove(t.Source); }, QStringLiteral("error: Нет файла: ") + source},
      {"same version",
       [](CopyExeTest& t) { WriteBytes(t.Source, ProgramBytes(QStringLiteral("5.2.1.7"), "same")); },
       QStringLiteral("warning: Уже последняя версия")},
      {"older version",
       [](CopyExeTest& t) { WriteBytes(t.Source, ProgramBytes(QStringLiteral("5.1.9.9"), "older")); },
       QStringLiteral("warning: Уже последняя версия")},
      {"locked .new", [](CopyExeTest& t) { t.Lock(t.Target + QStringLiteral(".new")); },
       QStringLiteral("error: Не могу удалить: ") + target + QStringLiteral(".new")},
      {"every old name locked",
       [](CopyExeTest& t) {
         t.Lock(t.Target + QStringLiteral(".old"));
         // With ".old" this locks 101 names. The copy has to give up by ".old100", and its message
         // names only the plain ".old".
         for (int i = 1; i <= 100; ++i) t.Lock(t.Target + QStringLiteral(".old") + QString::number(i));
       },
       QStringLiteral("error: Не могу удалить \"%1.old\"").arg(target)},
  };
  const QByteArray before = ReadBytes(Target);
  for (const Row& r : rows) {
    // Each row gets its own folder, since the locked names of one row would otherwise block the
    // next.
    QTemporaryDir dir;
    CopyExeTest& t = *this;
    t.Target = dir.path() + QStringLiteral("/bin/paydoc");
    t.Source = dir.path() + QStringLiteral("/upd/paydoc");
    ASSERT_TRUE(WriteBytes(t.Target, before));
    ASSERT_TRUE(WriteBytes(t.Source, ProgramBytes(QStringLiteral("5.2.1.8"), "new program")));
    // Runs after both files are written, because the rows delete or overwrite them.
    r.Arrange(t);
    TRecordingCopy copy;
    copy.Source = t.Source;
    copy.Target = t.Target;
    copy.CheckVersion = true;
    EXPECT_FALSE(copy.Execute()) << r.Name;
    QString expected = r.Report;
    // Only the path stem is swapped, so endings such as ".new" and ".old" in the expected message
    // survive.
    expected.replace(target, t.Target).replace(source, t.Source);
    EXPECT_EQ(copy.Reports, QStringList{expected}) << r.Name;
    EXPECT_EQ(ReadBytes(t.Target), before) << r.Name;
  }
}

TEST_F(CopyExeTest, MoveSourceRemovesTheCopyWithoutAVersionCheck) {
  ASSERT_TRUE(WriteBytes(Source, ProgramBytes(QStringLiteral("1.0.0.0"), "older but moved")));
  Copy.MoveSource = true;
  ASSERT_TRUE(Copy.Execute());
  EXPECT_FALSE(QFileInfo::exists(Source));
  EXPECT_EQ(ReadBytes(Target), ProgramBytes(QStringLiteral("1.0.0.0"), "older but moved"));
  EXPECT_EQ(Copy.Reports, QStringList{QStringLiteral("done: Переместили \"%1\" на \"%2\"").arg(Source, Target)});
}

TEST_F(CopyExeTest, SelfUpdateRestartsTheProgramFromItsOwnPath) {
  QStringList started;
  // Records the start instead of launching anything: the program comes first in the list, its
  // arguments after it.
  RestartProgramHook = [&started](const QString& program, const QStringList& args) {
    started << program;
    started += args;
  };
  // The copy has to carry the execute permission over to Target, or the restart could not run the
  // new program.
  ASSERT_TRUE(QFile::setPermissions(Source, QFile::permissions(Source) | QFileDevice::ExeOwner));
  EXPECT_TRUE(SelfUpdateFromFile(Source, Target));
  EXPECT_EQ(started.value(0), Target);
  EXPECT_EQ(ReadBytes(Target), ReadBytes(Source));
  EXPECT_TRUE(QFileInfo(Target).permissions() & QFileDevice::ExeOwner);
  EXPECT_EQ(ReadBytes(Target + QStringLiteral(".old")), ProgramBytes(QStringLiteral("5.2.1.7"), "old program"));

  // The same copy again is no newer: nothing is copied and nothing started.
  started.clear();
  EXPECT_FALSE(SelfUpdateFromFile(Source, Target));
  EXPECT_TRUE(started.isEmpty());
}

TEST_F(CopyExeTest, AFailedRestartRaises) {
  RestartProgramHook = Saved;
  ASSERT_TRUE(WriteBytes(Source, QByteArray("#!/nonexistent/interpreter\n") + ProgramBytes(QStringLiteral("9.0.0.0"))));
  EXPECT_THROW(SelfUpdateFromFile(Source, Target), std::exception);
}

// The older form: one ".old" name only, names on lines of their own, quiet unless asked, and
// a restart that fails is told instead of raised.
TEST_F(CopyExeTest, OlderFormKeepsOneOldNameAndBreaksItsMessages) {
  const QString crlf = QStringLiteral("\r\n");
  {
    Copy.OlderForm = true;
    Copy.CheckVersion = true;
    Lock(Target + QStringLiteral(".old"));
    EXPECT_FALSE(Copy.Execute());
    EXPECT_EQ(Copy.Reports, QStringList{QStringLiteral("error: Не могу удалить: ") + Target + QStringLiteral(".old")});
    EXPECT_EQ(ReadBytes(Target), ProgramBytes(QStringLiteral("5.2.1.7"), "old program"));
    // The default form would have moved on to ".old1" here; the older form stops at the first
    // locked name.
    EXPECT_FALSE(QFileInfo::exists(Target + QStringLiteral(".old1")));
  }
  {
    QTemporaryDir dir;
    // A file where the program's folder should be: the copy cannot be made.
    const QString folder = dir.path() + QStringLiteral("/bin");
    // No version check is set, so the copy goes ahead and fails while writing. The message
    // therefore names "paydoc.new" and not the target itself.
    ASSERT_TRUE(WriteBytes(folder, "a file"));
    TRecordingCopy copy;
    copy.OlderForm = true;
    copy.Source = Source;
    copy.Target = folder + QStringLiteral("/paydoc");
    EXPECT_FALSE(copy.Execute());
    EXPECT_EQ(copy.Reports, QStringList{QStringLiteral("error: Не могу скопировать: ") + crlf + Source + crlf + QStringLiteral("на") + crlf +
                                        folder + QStringLiteral("/paydoc.new")});
  }
}

TEST_F(CopyExeTest, OlderFormSelfUpdateIsQuietUnlessAsked) {
  // Equal versions make the copy refuse with a warning, which the first block expects to stay
  // silent and the second to be shown.
  ASSERT_TRUE(WriteBytes(Source, ProgramBytes(QStringLiteral("5.2.1.7"), "same")));
  {
    amb::test::ScriptedPrompter prompter;  // no message box expected
    EXPECT_FALSE(SelfUpdateFromFileOlderForm(Source, Target));
  }
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    EXPECT_FALSE(CopyOlderFormTelling());
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Уже последняя версия")});
  }
  // A newer copy whose restart fails is told on its own lines and does not raise.
  ASSERT_TRUE(WriteBytes(Source, ProgramBytes(QStringLiteral("5.2.1.9"), "newer")));
  // Throws in place of a real start, so the failure does not depend on the system.
  RestartProgramHook = [](const QString&, const QStringList&) { throw EAmbError(QStringLiteral("no start")); };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  // The result is false although the update was newer: a failed restart counts as a failed run.
  EXPECT_FALSE(CopyOlderFormTelling());
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts().value(0).startsWith(QStringLiteral("Процесс не запустился: \r\n") + Target));
}

}  // namespace

// A written workbook or document is shown with the desktop's opener, else with a LibreOffice that
// opens windows; a viewer that fails hands over to the next, and with none left the clerk is told
// why and where the file lies, and may keep a copy of it.
#include "DocumentViewer.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "ScriptedPrompter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A program called Name in its own folder that writes its arguments into a file "args" beside it
// and ends with ExitCode.
QString FakeProgram(const QTemporaryDir& Dir, const QString& Folder, const QString& Name, int ExitCode = 0) {
  const QString folder = Dir.filePath(Folder);
  QDir().mkpath(folder);
  const QString program = folder + QLatin1Char('/') + Name;
  QFile script(program);
  script.open(QIODevice::WriteOnly);
  // Shell built-ins only: the test empties PATH.
  script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args\"\nexit %1\n").arg(ExitCode).toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return program;
}

// A LibreOffice in Folder, with the display plug-in of the build that opens windows or without.
QString FakeOffice(const QTemporaryDir& Dir, const QString& Folder, bool WithWindow) {
  const QString program = FakeProgram(Dir, Folder, QStringLiteral("soffice"));
  if (WithWindow) {
    QFile plugin(Dir.filePath(Folder + QStringLiteral("/libvclplug_genlo.so")));
    plugin.open(QIODevice::WriteOnly);
  }
  return program;
}

// Runs the event loop until Done or ten seconds.
void WaitUntil(const std::function<bool()>& Done) {
  QDeadlineTimer deadline(10000);
  while (!Done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

QString WaitForFile(const QString& Path) {
  QDeadlineTimer deadline(10000);
  while (QFileInfo(Path).size() == 0 && !deadline.hasExpired())
    QThread::msleep(20);
  QThread::msleep(50);
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class DocumentViewerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    OleContainerHooks::OpenDocument = nullptr;
    FPath = qgetenv("PATH");
    // No other spreadsheet or word processor on the path.
    QDir().mkpath(Dir.filePath(QStringLiteral("empty")));
    qputenv("PATH", Dir.filePath(QStringLiteral("empty")).toLocal8Bit());
    Written = Dir.filePath(QStringLiteral("Остатки.xlsx"));
    QFile f(Written);
    f.open(QIODevice::WriteOnly);
    f.write("workbook bytes");
  }
  void TearDown() override {
    OfficeSetup::FindProgramHook = nullptr;
    qputenv("PATH", FPath);
  }
  QTemporaryDir Dir;
  QString Written;
  QByteArray FPath;
};

// The desktop's opener shows the file; LibreOffice shows it only when it opens windows.
TEST_F(DocumentViewerTest, TheDesktopOpenerOrAnOfficeWithWindowsShowsTheFile) {
  struct TCase {
    const char* Name;
    bool Opener;
    bool Office, OfficeWithWindow;
    const char* ShownBy;  // folder of the program whose "args" name the file
  } cases[] = {
      {"opener first", true, true, true, "empty"},
      {"office with windows", false, true, true, "office"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir dir;
    const QString office = FakeOffice(dir, QStringLiteral("office"), c.OfficeWithWindow);
    OfficeSetup::FindProgramHook = [&] { return c.Office ? office : QString(); };
    QDir().mkpath(dir.filePath(QStringLiteral("empty")));
    qputenv("PATH", dir.filePath(QStringLiteral("empty")).toLocal8Bit());
    if (c.Opener) FakeProgram(dir, QStringLiteral("empty"), QStringLiteral("xdg-open"));
    EXPECT_TRUE(FindDocumentViewers(QStringLiteral("a.bin")).size() == (c.Opener ? 1 : 0)) << "LibreOffice shows documents only";
    amb::test::ScriptedPrompter prompter;
    EXPECT_TRUE(OpenWrittenDocument(Written));
    const QString args = dir.filePath(QLatin1String(c.ShownBy) + QStringLiteral("/args"));
    WaitUntil([&] { return QFileInfo(args).size() > 0; });
    EXPECT_TRUE(WaitForFile(args).contains(Written));
    EXPECT_TRUE(prompter.Asked().isEmpty());
  }
}

// A viewer that fails at once is no viewer: the next one is tried, and when none is left the
// clerk reads why and where the file was written. The office build without windows is never
// started to show a file (it aborts).
TEST_F(DocumentViewerTest, AViewerThatFailsHandsOverAndTheLastFailureIsTold) {
  FakeProgram(Dir, QStringLiteral("empty"), QStringLiteral("xdg-open"), 3);
  const QString windowless = FakeOffice(Dir, QStringLiteral("nogui"), false);
  OfficeSetup::FindProgramHook = [&] { return windowless; };
  ASSERT_EQ(FindDocumentViewers(Written).size(), 1);
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  EXPECT_TRUE(OpenWrittenDocument(Written));
  WaitUntil([&] { return !prompter.Asked().isEmpty(); });
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts()[0].contains(QStringLiteral("Не удалось показать файл: xdg-open завершилась с кодом 3")))
      << prompter.Texts()[0].toStdString();
  EXPECT_TRUE(prompter.Texts()[0].contains(Written));
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("nogui/args"))));

  const QString shows = FakeOffice(Dir, QStringLiteral("office"), true);
  OfficeSetup::FindProgramHook = [&] { return shows; };
  amb::test::ScriptedPrompter second;
  EXPECT_TRUE(OpenWrittenDocument(Written));
  const QString args = Dir.filePath(QStringLiteral("office/args"));
  WaitUntil([&] { return QFileInfo(args).size() > 0; });
  EXPECT_TRUE(WaitForFile(args).contains(Written)) << "the office program after the opener's failure";
  EXPECT_TRUE(second.Asked().isEmpty());
}

// With neither the clerk is told where the file was written and keeps a copy where he says, or
// leaves it.
TEST_F(DocumentViewerTest, WithoutAViewerTheClerkIsToldAndMayKeepACopy) {
  OfficeSetup::FindProgramHook = [] { return QString(); };
  EXPECT_TRUE(FindDocumentViewers(Written).isEmpty());
  struct TCase {
    const char* Name;
    bool Keep;
    QString Target;
  } cases[] = {{"kept", true, Dir.filePath(QStringLiteral("Мои отчеты.xlsx"))}, {"left", false, QString()}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(c.Keep ? IDYES : IDNO);
    if (c.Keep)
      prompter.AnswerFile(c.Target);
    EXPECT_TRUE(OpenWrittenDocument(Written));
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts()[0].contains(Written)) << prompter.Texts()[0].toStdString();
    if (c.Keep) {
      EXPECT_EQ(prompter.LastDefaultExt, QStringLiteral("xlsx"));
      QFile copy(c.Target);
      ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
      EXPECT_EQ(copy.readAll(), QByteArray("workbook bytes"));
    }
  }
}

}  // namespace

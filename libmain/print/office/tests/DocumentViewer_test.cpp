// A written workbook or document is shown with the office program that can show a window; with
// none the clerk is told where the file lies and may keep a copy of it.
#include "DocumentViewer.h"
#include "OfficeSession.h"
#include "OleContainer.h"
#include "ScriptedPrompter.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <gtest/gtest.h>

namespace {

// An office program that writes its arguments into a file beside it; with Display it has the
// display plug-in a desktop build of LibreOffice keeps beside its program.
QString FakeOffice(const QTemporaryDir& Dir, const QString& Name, bool Display) {
  const QString folder = Dir.filePath(Name);
  QDir().mkpath(folder);
  const QString program = folder + QStringLiteral("/soffice");
  QFile script(program);
  script.open(QIODevice::WriteOnly);
  // Shell built-ins only: the test empties PATH.
  script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args\"\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (Display) {
    QFile plugin(folder + QStringLiteral("/libvclplug_gen.so"));
    plugin.open(QIODevice::WriteOnly);
  }
  return program;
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

TEST_F(DocumentViewerTest, TheOfficeProgramWithADisplayShowsTheFile) {
  const QString program = FakeOffice(Dir, QStringLiteral("desktop"), true);
  OfficeSetup::FindProgramHook = [&] { return program; };
  EXPECT_EQ(FindDocumentViewer(QStringLiteral("a.docx")).Program, program);
  EXPECT_TRUE(FindDocumentViewer(QStringLiteral("a.bin")).IsEmpty()) << "not a file for the office program";
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(OpenWrittenDocument(Written));
  EXPECT_EQ(WaitForFile(Dir.filePath(QStringLiteral("desktop/args"))), QStringLiteral("--norestore\n") + Written + QLatin1Char('\n'));
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

// The headless office program cannot show anything: the clerk is told where the file was written
// and keeps a copy where he says, or leaves it.
TEST_F(DocumentViewerTest, WithoutAViewerTheClerkIsToldAndMayKeepACopy) {
  const QString program = FakeOffice(Dir, QStringLiteral("headless"), false);
  OfficeSetup::FindProgramHook = [&] { return program; };
  EXPECT_TRUE(FindDocumentViewer(Written).IsEmpty());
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
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("headless/args")))) << "nothing was started";
  }
}

}  // namespace

// A written workbook or document is shown with LibreOffice, else with the desktop's opener; with
// neither the clerk is told where the file lies and may keep a copy of it.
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

// A program called Name in its own folder that writes its arguments into a file "args" beside it.
QString FakeProgram(const QTemporaryDir& Dir, const QString& Folder, const QString& Name) {
  const QString folder = Dir.filePath(Folder);
  QDir().mkpath(folder);
  const QString program = folder + QLatin1Char('/') + Name;
  QFile script(program);
  script.open(QIODevice::WriteOnly);
  // Shell built-ins only: the test empties PATH.
  script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args\"\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

// Any installed LibreOffice shows the file, the build without a display plug-in as well.
TEST_F(DocumentViewerTest, InstalledOfficeShowsTheFile) {
  const QString program = FakeProgram(Dir, QStringLiteral("office"), QStringLiteral("soffice"));
  OfficeSetup::FindProgramHook = [&] { return program; };
  EXPECT_EQ(FindDocumentViewer(QStringLiteral("a.docx")).Program, program);
  EXPECT_TRUE(FindDocumentViewer(QStringLiteral("a.bin")).IsEmpty()) << "not a file for the office program";
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(OpenWrittenDocument(Written));
  EXPECT_EQ(WaitForFile(Dir.filePath(QStringLiteral("office/args"))), QStringLiteral("--norestore\n") + Written + QLatin1Char('\n'));
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

// Without LibreOffice the desktop's opener shows it.
TEST_F(DocumentViewerTest, WithoutOfficeTheDesktopOpenerShowsTheFile) {
  OfficeSetup::FindProgramHook = [] { return QString(); };
  FakeProgram(Dir, QStringLiteral("empty"), QStringLiteral("xdg-open"));
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(OpenWrittenDocument(Written));
  EXPECT_TRUE(WaitForFile(Dir.filePath(QStringLiteral("empty/args"))).contains(QFileInfo(Written).fileName()));
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

// With neither the clerk is told where the file was written and keeps a copy where he says, or
// leaves it.
TEST_F(DocumentViewerTest, WithoutAViewerTheClerkIsToldAndMayKeepACopy) {
  OfficeSetup::FindProgramHook = [] { return QString(); };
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
  }
}

}  // namespace

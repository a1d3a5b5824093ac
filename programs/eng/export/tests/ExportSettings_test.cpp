// The export's settings on the real test cluster's settings table, driven through the two
// windows: the target's text forms, the passwords kept out of the strings, and the check.
#include "ExportSettings.h"

#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "FldEdit.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include "../../../../libmain/shell/tests/FtpServer.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Fixture for tests that run the real windows against the settings store. SetUp gives a test an
// emptied "CouExport" section, so what it reads there was written during that same test.
class ExportSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    amb::test::OpenCurrentOnTest();
    // A fatal failure here makes gtest skip the test body, but TearDown still runs, so its two
    // calls must also cope with a store that did not open.
    ASSERT_TRUE(OpenSettingsStore());
    SettingsStore()->EraseSection(QStringLiteral("CouExport"));
    InstallPrompterHooks();
  }
  void TearDown() override {
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Reads the raw string past ReadExportSettings, which would put the password back in. A missing
  // key gives an empty string.
  static QString Stored(const char* Key) { return SettingsStore()->ReadString(QStringLiteral("CouExport"), QLatin1String(Key), QString()); }
  // Types into an edit as the clerk does, leaving it for the next.
  static void Type(TFldEdit* E, const QString& Text) {
    E->setFocus();
    // With the old text selected, the first key typed replaces it. An empty Text sends no key, so
    // the edit then keeps what it held.
    E->selectAll();
    QTest::keyClicks(E, Text);
    // Posted by hand because click() called from code does not move the focus, so the last edit
    // filled would not be left before the button's handler runs.
    E->PostToField();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// Each row: the strings loaded, what the clerk types on the FTP tab (empty: nothing), and the
// strings OK gives back.
TEST_F(ExportSettingsTest, TargetWindowForms) {
  const struct {
    const char* Name;
    QString Path, Options, Proxy;
    // A null Act means OK is pressed at once, so the row tests loading and saving alone.
    std::function<void(TFormSelPath*)> Act;
    QString WantPath, WantOptions, WantProxy;
    // The page shown on opening, before Act runs: the second row expects the folder page for its
    // empty path although it ends with an FTP target.
    bool FolderTab;
  } cases[] = {
      {"a folder stays a folder", U("/srv/обмен/out"), QStringLiteral("0::"), QString(), nullptr, U("/srv/обмен/out"), QStringLiteral("0::"), QString(), true},
      {"user without password, no port",
       QString(), QString(), QString(),
       [](TFormSelPath* f) {
         f->Pages->setCurrentWidget(f->TabFtp);
         Type(f->EHost, QStringLiteral("office.example"));
         Type(f->EUser, QStringLiteral("branch"));
         Type(f->EFolder, QStringLiteral("in"));
       },
       QStringLiteral("ftp://office.example/in"), QStringLiteral("0::"), QString(), true},
      {"passive without ports, proxy kept", QStringLiteral("ftp://u:p@h:2121/a/b"), QStringLiteral("1:0:0"), QStringLiteral("px:3128:pu:pp"),
       nullptr, QStringLiteral("ftp://u:p@h:2121/a/b"), QStringLiteral("1::"), QStringLiteral("px:3128:pu:pp"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QString path = c.Path, options = c.Options, proxy = c.Proxy;
    bool folderTab = false;
    // Registered before SelectExportTarget, which does not return until the window closes. The
    // captured locals outlive that call.
    amb::test::onModal([&](QWidget* w) {
      auto* f = qobject_cast<TFormSelPath*>(w);
      ASSERT_NE(f, nullptr);
      folderTab = f->Pages->currentWidget() == f->TabPath;
      EXPECT_FALSE(f->pExt->isVisible());
      EXPECT_EQ(f->EPass->echoMode(), QLineEdit::Password);
      if (c.Act) c.Act(f);
      f->BtnOk->click();
    });
    // The three strings go both ways: they fill the window and, after OK, hold its result.
    ASSERT_TRUE(SelectExportTarget(path, options, proxy));
    EXPECT_EQ(folderTab, c.FolderTab);
    EXPECT_EQ(path, c.WantPath);
    // Options come back in one normal form: an empty string becomes "0::", and the zero ports of
    // "1:0:0" are dropped to give "1::".
    EXPECT_EQ(options, c.WantOptions);
    EXPECT_EQ(proxy, c.WantProxy);
  }
}

TEST_F(ExportSettingsTest, NegativePortKeepsTheWindowOpen) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  QString path = QStringLiteral("ftp://h/x"), options, proxy;
  bool stillOpen = false;
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormSelPath*>(w);
    Type(f->EPort, QStringLiteral("-21"));
    f->BtnOk->click();
    // Lets pending events run, so that a window about to close would be gone before its visibility
    // is read.
    QApplication::processEvents();
    stillOpen = f->isVisible();
    // Without this the modal call would not return, since the refused OK left the window open.
    f->BtnCancel->click();
  });
  EXPECT_FALSE(SelectExportTarget(path, options, proxy));
  EXPECT_TRUE(stillOpen);
  // Comparing the whole list also shows that Cancel raised no second message.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Задайте положительное число")});
  EXPECT_EQ(path, QStringLiteral("ftp://h/x"));
}

// The settings window keeps the options and the proxy it did not touch; passwords never stand
// in the stored strings, and a password stored in clear earlier is still read.
TEST_F(ExportSettingsTest, SettingsWindowAndProtectedPasswords) {
  WriteExportSettings({QStringLiteral("/tmp/pk"), QStringLiteral("ftp://u:s3cret@h/in"), QStringLiteral("1::"), QStringLiteral("px:3128:pu:pp")});
  // A marker stands where the password was, while user, host and folder stay readable in the
  // string.
  EXPECT_EQ(Stored("CouToMainPath"), QStringLiteral("ftp://u:{AMBSEC}@h/in"));
  EXPECT_EQ(Stored("CouToMainProxy"), QStringLiteral("px:3128:pu:{AMBSEC}"));
  EXPECT_FALSE(Stored("CouToMainPassword").contains(QStringLiteral("s3cret")));
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormCfgExport*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EToMain->text(), QStringLiteral("ftp://u:s3cret@h/in"));
    Type(f->ETempPath, QStringLiteral("/tmp/pk2"));
    f->BtnOk->click();
  });
  EXPECT_TRUE(ShowExportSettings());
  const TExportSettings s = ReadExportSettings();
  EXPECT_EQ(s.TempPath, QStringLiteral("/tmp/pk2"));
  // The window was given a new temporary folder and nothing else, so the target must survive the
  // save with its password, not with the marker.
  EXPECT_EQ(s.Target, QStringLiteral("ftp://u:s3cret@h/in"));
  EXPECT_EQ(s.Options, QStringLiteral("1::"));
  EXPECT_EQ(s.Proxy, QStringLiteral("px:3128:pu:pp"));
  // Written past WriteExportSettings, so the string holds a password in place of the marker.
  // Reading must give "old", not the "s3cret" saved before.
  SettingsStore()->WriteString(QStringLiteral("CouExport"), QStringLiteral("CouToMainPath"), QStringLiteral("ftp://u:old@h/in"));
  EXPECT_EQ(ReadExportSettings().Target, QStringLiteral("ftp://u:old@h/in"));
}

TEST_F(ExportSettingsTest, CheckConnectsToTheServer) {
  TFtpServer server({QStringLiteral("--user"), QStringLiteral("branch"), QStringLiteral("pw")});
  amb::test::ScriptedPrompter prompter;
  // One answer for each of the two checks pressed below.
  prompter.Answer(IDOK);
  prompter.Answer(IDOK);
  QString path = QStringLiteral("ftp://branch:pw@127.0.0.1:%1").arg(server.Port), options = QStringLiteral("1::"), proxy;
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormSelPath*>(w);
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/eng-export-target.png")));
    f->BitCheck->click();
    // The target was loaded with the right password, so a failing second check proves that the
    // button tests what the edits hold now.
    Type(f->EPass, QStringLiteral("wrong"));
    f->BitCheck->click();
    f->BtnCancel->click();
  });
  EXPECT_FALSE(SelectExportTarget(path, options, proxy));
  // Fatal, because the lines below index both texts.
  ASSERT_EQ(prompter.Texts().size(), 2);
  EXPECT_EQ(prompter.Texts().at(0), QStringLiteral("Ok"));
  // The wording of the refusal is left open; it just must not report success.
  EXPECT_NE(prompter.Texts().at(1), QStringLiteral("Ok"));
}

// "Проверить" on the page of a folder checks the folder, in the system's words; an FTP page
// without a server says so rather than the library's text.
TEST_F(ExportSettingsTest, CheckOfAFolderAndOfNoServer) {
  QTemporaryDir dir;
  // A name inside the fresh temporary folder that is never created, so it is sure to be absent.
  const QString missing = dir.filePath(QStringLiteral("absent"));
  amb::test::ScriptedPrompter prompter;
  for (int i = 0; i < 3; ++i) prompter.Answer(IDOK);
  QString path = dir.path(), options, proxy;
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormSelPath*>(w);
    QApplication::processEvents();
    f->Pages->setCurrentWidget(f->TabPath);
    Type(f->EPath, dir.path());
    f->BitCheck->click();
    Type(f->EPath, missing);
    f->BitCheck->click();
    f->Pages->setCurrentWidget(f->TabFtp);
    // Types nothing: the host stays as the window opened it, empty for a folder path.
    Type(f->EHost, QString());
    f->BitCheck->click();
    f->BtnCancel->click();
  });
  // The result is ignored, as the window is cancelled and the messages are what is tested.
  SelectExportTarget(path, options, proxy);
  // The list fixes the order of the three answers as well as their text. The extra parentheses
  // keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Ok"), QString::fromUtf8("Папка не найдена: ") + missing,
                                           QString::fromUtf8("Не указан сервер")}));
}

}  // namespace

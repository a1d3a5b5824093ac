// The import dialogs driven as a user drives them: the checks of their fields, the file buttons,
// the archive switch and the settings they keep.
#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "FormImpSed.h"
#include "FormImpUved.h"
#include "FormImpXml.h"
#include "FormImpZF.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives each test empty import tables, a settings folder of its own and a prompter that answers
// from a script, so no test sees what another has stored and no dialog waits for a user.
class FormImpSedTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The tables are emptied through the separate connection, so the row counts in the tests start
    // from zero.
    Admin->Exec(QStringLiteral("TRUNCATE AmbSedHdr, AmbSedLst"));
    Db = amb::test::OpenCurrentOnTest();
    // ASSERT stops the set-up here when the store cannot be opened; the user settings file is
    // opened after it.
    ASSERT_TRUE(OpenSettingsStore(Settings.path()));
    OpenUserSettingsFile();
    InstallPrompterHooks();
  }
  void TearDown() override {
    // The settings store is released while the current database is still there, in the reverse
    // order of SetUp.
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  QString Write(const QString& name, const QByteArray& text) {
    const QString path = QDir(Dir.path()).filePath(name);
    // The name may hold a subfolder, as in "VP/x01.vt5", and QFile does not create folders by
    // itself.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
  }
  // Clicks "Импорт"; true when the window closed.
  static bool ClickImport(QWidget* form) {
    // The button is looked up by its object name, so renaming it in a form breaks these tests.
    auto* ok = form->findChild<QPushButton*>(QStringLiteral("BtnOk"));
    ok->click();
    // Lets events queued by the click run before the window's visibility is read.
    QApplication::processEvents();
    // Closing is judged by visibility, so the form must have been shown first; a form that was
    // never shown would count as closed.
    return !form->isVisible();
  }
  // "Импорт" refused with Message alone, answered OK: the window stays open.
  void ExpectRefused(QWidget* form, const char* Message) {
    // Messages of earlier steps are dropped, so the comparison below sees those of this click
    // alone and a second message fails the test as well.
    Script.Clear();
    Script.Answer(IDOK);
    EXPECT_FALSE(ClickImport(form)) << Message;
    EXPECT_EQ(Script.Texts(), QStringList{U(Message)});
  }

  // A connection apart from the one the dialogs use, so the counts show what really reached the
  // database.
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  // Files and settings live in two separate temporary folders, which are removed with the fixture.
  QTemporaryDir Dir, Settings;
  amb::test::ScriptedPrompter Script;
};

// The opening lines shared by the sample files; each test appends its own records after them.
const QByteArray kEnv = "FK|TXVT||1||\r\nFROM|1|a|b|\r\nTO|c|d|\r\n";

// Each field check keeps the window open with its message; a sound file is imported without
// asking for an archive folder when "Архивировать" is off, and the files stay where they are.
TEST_F(FormImpSedTest, ChecksThenImportsWithoutArchive) {
  const QString stmt = Write(QStringLiteral("VP/x01.vt5"), kEnv + "VT|11111111-2222-3333-4444-555555555555|03123|15.03.2024|\r\n"
                                                                  "VTOPER|11111111-0000-0000-0000-000000000001||T1|15.03.2024||||10|\r\n");
  // The appendix repeats the identifier from the VT line of the statement, which makes the two
  // files a pair.
  const QString app = Write(QStringLiteral("BD/x01.bd5"), kEnv + "BD|||11111111-2222-3333-4444-555555555555|\r\n");
  auto form = std::make_unique<TFormImpSed>();
  form->Setup(true);
  form->show();
  EXPECT_EQ(form->windowTitle(), U("Импорт данных из СЭД"));
  EXPECT_EQ(form->BtnOk->text(), U("Импорт"));
  EXPECT_TRUE(form->eFlgArc->isChecked());  // the default

  struct Step {
    QString file, pp, arc;
    bool archive;
    const char* message;
  };
  // Each row makes one more field valid than the row before, so the messages appear in the order
  // in which the dialog checks its fields. The last row fails on the archive folder alone.
  const Step steps[] = {
      {"", "", "", true, "Укажите файл данных"},
      {Dir.path() + "/none.vt5", "", "", true, "Выбранный файл данных не существует"},
      {stmt, "", "", true, "Укажите файл ПП"},
      {stmt, Dir.path() + "/none.bd5", "", true, "Выбранный файл ПП не существует"},
      {stmt, app, "", true, "Укажите директорию для архивов"},
      {stmt, app, Dir.path() + "/none", true, "Выбранный директория для архивов не существует"},
  };
  // One window serves all the steps, which works because a refused import leaves it open.
  for (const Step& s : steps) {
    form->eFile->setText(s.file);
    form->ePP->setText(s.pp);
    form->eArc->setText(s.arc);
    form->eFlgArc->setChecked(s.archive);
    ExpectRefused(form.get(), s.message);
  }
  // With the switch off the archive folder is neither needed nor editable. It is cleared too, so
  // the import below succeeds with no folder at all.
  form->eFlgArc->setChecked(false);
  EXPECT_FALSE(form->eArc->isEnabled());
  form->eArc->clear();
  // No answer is prepared for this click, and the check after it proves that the import asked
  // nothing.
  Script.Clear();
  EXPECT_TRUE(ClickImport(form.get()));
  EXPECT_TRUE(Script.Asked().isEmpty());
  EXPECT_GT(form->NewHdrId(), 0);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbSedHdr")), QStringLiteral("1"));
  EXPECT_TRUE(QFileInfo::exists(stmt) && QFileInfo::exists(app));
  EXPECT_EQ(form->LastDir, QFileInfo(stmt).absolutePath());

  // The settings: the switch off is written, folders remembered; defaults are not written.
  form.reset();
  TAmbIniFile* ini = UserSettingsFile();
  // The fallback "?" tells a missing key from a stored value: the switch reads "0" because it was
  // written, while LastDirArc below reads "?" because the archive folder was empty.
  EXPECT_EQ(ini->ReadString(QStringLiteral("Import"), QStringLiteral("FlgArc"), QStringLiteral("?")), QStringLiteral("0"));
  EXPECT_EQ(ini->ReadString(QStringLiteral("Import"), QStringLiteral("LastDir"), QString()), QFileInfo(stmt).absolutePath());
  EXPECT_EQ(ini->ReadString(QStringLiteral("Import"), QStringLiteral("LastDirArc"), QStringLiteral("?")), QStringLiteral("?"));
  auto again = std::make_unique<TFormImpSed>();
  EXPECT_FALSE(again->eFlgArc->isChecked());
  // Turning the switch back to its default must remove the key rather than store "1", so the last
  // read falls back to "?".
  again->eFlgArc->setChecked(true);
  again.reset();
  EXPECT_EQ(ini->ReadString(QStringLiteral("Import"), QStringLiteral("FlgArc"), QStringLiteral("?")), QStringLiteral("?"));
}

// The statement button offers the kind's files from the last folder and fills in the appendix;
// the appendix button offers BD files.
TEST_F(FormImpSedTest, FileButtonsDeriveTheAppendix) {
  // The opening lines are enough here, since this test chooses files and imports none.
  const QString stmt = Write(QStringLiteral("VP/x01.vt5"), kEnv);
  const QString app = Write(QStringLiteral("BD/x01.bd5"), kEnv);
  TFormImpSed form;
  // Set before Setup so that the file dialog has a folder to start from, which is checked after
  // the click.
  form.LastDir = QFileInfo(stmt).absolutePath();
  form.Setup(true);
  // The answer has to be waiting before the button is triggered, because the file dialog is
  // answered during that call.
  Script.AnswerFile(stmt);
  form.eFileButton->trigger();
  EXPECT_EQ(Script.Asked().value(0).Text, U("Файл выписок"));
  EXPECT_EQ(Script.LastFilter, U("Файл выписок (*.vt*)|*.vt*|Все (*.*)|*.*"));
  EXPECT_EQ(Script.LastInitialDir, form.LastDir);
  EXPECT_EQ(form.eFile->text(), stmt);
  // The appendix was not chosen: it follows from the statement's path, VP/x01.vt5 giving
  // BD/x01.bd5, with both the folder and the extension replaced.
  EXPECT_EQ(form.ePP->text(), app);
  Script.AnswerFile(app);
  form.ePPButton->trigger();
  EXPECT_EQ(Script.Asked().value(1).Text, U("Файл ПП"));
  EXPECT_EQ(Script.LastFilter, U("Файл ПП (*.bd*)|*.bd*|Все (*.*)|*.*"));
}

// The dialogs of queries and notices: captions, filters and their own settings sections; a
// file is imported with the archive, which takes the file away.
TEST_F(FormImpSedTest, QueryAndNoticeDialogs) {
  const QString file = Write(QStringLiteral("in/q.zf1"),
                             kEnv + "ZF|11111111-0000-0000-0000-000000000009|N1|01.04.2024|\r\nZF_PP|1|01.04.2024|5|\r\n");
  // The archive folder is created in advance, since the import is expected to move the file into
  // an existing one.
  QDir().mkpath(Dir.path() + QStringLiteral("/arc"));
  {
    // The inner block destroys the form before its settings are read further down.
    TFormImpZF zf;
    zf.Setup();
    zf.show();
    EXPECT_EQ(zf.windowTitle(), U("Импорт запросов из СЭД"));
    Script.AnswerFile(file);
    zf.eFileButton->trigger();
    EXPECT_EQ(Script.LastFilter, U("Файл запросов (*.zf*)|*.zf*|Все (*.*)|*.*"));
    zf.eArc->setText(Dir.path() + QStringLiteral("/arc"));
    EXPECT_TRUE(ClickImport(&zf));
    EXPECT_EQ(zf.Result().Stored, 1);
  }
  // Together with the next check this shows a move and not a copy: the file is gone from its
  // folder and present in the archive.
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(QFileInfo::exists(Dir.path() + QStringLiteral("/arc/q.zf1")));
  EXPECT_EQ(UserSettingsFile()->ReadString(QStringLiteral("ImportZF"), QStringLiteral("LastDirArc"), QString()),
            Dir.path() + QStringLiteral("/arc"));
  TFormImpUved uved;
  uved.Setup();
  EXPECT_EQ(uved.windowTitle(), U("Импорт уведомлений из СЭД"));
  // The query dialog has just stored an archive folder, so an empty field here shows that the
  // notices dialog does not read that section.
  EXPECT_EQ(uved.eArc->text(), QString());  // its own section
  // An empty name stands for a dialog closed without a choice; the title and the filter are
  // recorded all the same.
  Script.AnswerFile(QString());
  uved.eFileButton->trigger();
  EXPECT_EQ(Script.Asked().last().Text, U("Файл уведомлений"));
  EXPECT_EQ(Script.LastFilter, U("Файл уведомлений (*.uf*)|*.uf*|Все (*.*)|*.*"));
}

// The XML dialog checks its folders, then reads every file of the folder and closes whatever
// the single files gave; the notices' settings section keeps its folder.
TEST_F(FormImpSedTest, XmlDialogChecksThenReadsTheFolder) {
  // A folder of its own, because the dialog reads all the files it finds: it must hold just the
  // two written below.
  QTemporaryDir xml;
  const auto put = [&xml](const char* Name, const QByteArray& Text) {
    QFile f(QDir(xml.path()).filePath(QString::fromLatin1(Name)));
    // ASSERT_TRUE returns from the function it stands in, here the lambda, which therefore has to
    // return void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
  };
  // The first file has a root element with nothing inside and is the source of the "Файл пуст"
  // message.
  put("a.xml", "<?xml version=\"1.0\"?><ProcessAdminDoc01/>");
  // The second file holds one notice with one line. It declares another encoding, but its text is
  // plain ASCII, whose bytes are the same in both.
  put("b.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><ProcessAdminDoc01><DataArea><AdminDoc01><Header>"
               "<DocDate>2024-03-16</DocDate><PaCode>03123</PaCode><docGUID>0000000d-0000-4000-8000-00000000000d</docGUID>"
               "<Line><Amount>5</Amount><DocName>X</DocName><Bcc>1</Bcc></Line></Header></AdminDoc01></DataArea></ProcessAdminDoc01>");
  auto form = std::make_unique<TFormImpXml>();
  form->Setup();
  form->show();
  EXPECT_EQ(form->windowTitle(), U("Импорт уведомлений формата XML из СЭД"));
  struct Step {
    QString path, arc;
    bool archive;
    const char* message;
  };
  // The archive switch is off in the first two rows and on in the last two, where the path is
  // already valid, so each row can fail for one reason.
  const Step steps[] = {
      {"", "", false, "Укажите директорию с файлами для импорта"},
      {xml.path() + "/none", "", false, "Выбранная директория не существует"},
      {xml.path(), "", true, "Укажите директорию для архивов"},
      {xml.path(), xml.path() + "/none", true, "Выбранная директория для архивов не существует"},
  };
  for (const Step& s : steps) {
    form->ePath->setText(s.path);
    form->eArc->setText(s.arc);
    form->eFlgArc->setChecked(s.archive);
    ExpectRefused(form.get(), s.message);
  }
  form->eFlgArc->setChecked(false);
  Script.Clear();
  // One answer for one expected message, the one about the empty file; the window is to close in
  // spite of it.
  Script.Answer(IDOK);
  EXPECT_TRUE(ClickImport(form.get()));
  EXPECT_EQ(Script.Texts(), QStringList{U("Файл пуст")});
  // The empty file does not count and does not stop the other: of two files one is imported,
  // leaving a single row in AmbSedLst.
  EXPECT_EQ(form->Result().Imported, 1);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM AmbSedLst")), QStringLiteral("1"));
  // Destroyed before the settings are read, as in the statement test.
  form.reset();
  EXPECT_EQ(UserSettingsFile()->ReadString(QStringLiteral("ImportUved"), QStringLiteral("LastDir"), QString()), xml.path());
  EXPECT_EQ(UserSettingsFile()->ReadString(QStringLiteral("ImportUved"), QStringLiteral("FlgArc"), QStringLiteral("?")), QStringLiteral("0"));
}

// Saves pictures of the three dialogs filled with sample values. Nothing is imported, so the paths
// need not exist; a test fails when a picture cannot be saved.
TEST_F(FormImpSedTest, Screens) {
  TFormImpSed sed;
  // Setup(false) is the other kind of statement, shown here with vp and bd files, while the tests
  // above pass true and use vt files.
  sed.Setup(false);
  sed.eFile->setText(QStringLiteral("/home/buh/sed/VP/0100F01.vp3"));
  sed.ePP->setText(QStringLiteral("/home/buh/sed/BD/0100F01.bd3"));
  sed.eArc->setText(QStringLiteral("/home/buh/sed/arc"));
  EXPECT_TRUE(amb::test::grabPng(&sed, amb::test::screensFolder() + QStringLiteral("/paydoc_sed_import_statement.png")));
  TFormImpZF zf;
  zf.Setup();
  zf.eFile->setText(QStringLiteral("/home/buh/sed/0100401.zf4"));
  zf.eArc->setText(QStringLiteral("/home/buh/sed/arc"));
  EXPECT_TRUE(amb::test::grabPng(&zf, amb::test::screensFolder() + QStringLiteral("/paydoc_sed_import_zf.png")));
  TFormImpUved uved;
  uved.Setup();
  // Pictured with the switch off and no archive folder, unlike the two dialogs before it.
  uved.eFlgArc->setChecked(false);
  uved.eFile->setText(QStringLiteral("/home/buh/sed/0100401.uf4"));
  EXPECT_TRUE(amb::test::grabPng(&uved, amb::test::screensFolder() + QStringLiteral("/paydoc_sed_import_notices.png")));
}

}  // namespace

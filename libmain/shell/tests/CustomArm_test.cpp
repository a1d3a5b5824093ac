#include "ArmTestSupport.h"

#include "AmbApplication.h"
#include "AmbFormat.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "ArmHooks.h"
#include "FormCmdInfo.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "RecArmSection.h"
#include "ScriptedPrompter.h"
#include "TableRec.h"
#include "TestDatabase.h"
#include "UsrRights.h"

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <gtest/gtest.h>
#include <cstdio>
#include <unistd.h>

using armtest::TTestArm;

namespace {

// A section with a setting of the store, one of the table and one the program never writes.
class TTestSection : public TRecArmSection {
public:
  TTestSection() {
    SectionColumn = QStringLiteral("Section");
    NameColumn = QStringLiteral("Name");
    ValueColumns = QStringLiteral("Value");
    Record()->SetRecName(QStringLiteral("ArmIniTest"));
  }
  QStringList Events;
  void DeclareFields() override {
    Record()->DeclareFields({"FirmCode INT", "Note VARCHAR(40)", "Remote VARCHAR(40)"});
  }
  bool AcceptField(TFldRec* Field) override {
    return Field->FieldName().compare(QLatin1String("Remote"), Qt::CaseInsensitive) != 0;
  }
  bool Open() override {
    Events << QStringLiteral("Open:") + CurrentDatabaseName();
    return TRecArmSection::Open();
  }
  void Close() override { Events << QStringLiteral("Close"); }
  bool EditSettings() override {
    Events << QStringLiteral("Edit");
    return EditResult;
  }
  bool LoadSettings() override {
    Events << QStringLiteral("Load");
    return LoadResult && TRecArmSection::LoadSettings();
  }
  bool LoadResult = true;
  bool EditResult = false;
};

class CustomArmTest : public ::testing::Test {
protected:
  void SetUp() override { armtest::ResetProcessState(); }
  void TearDown() override { armtest::ResetProcessState(); }
};

// Reads the help window's text and caption, then presses a key in its memo.
struct HelpCapture {
  QString Text;
  QString Caption;
  void Arm() {
    amb::test::onModal([this](QWidget* w) {
      auto* form = qobject_cast<TFormCmdInfo*>(w);
      if (!form) {
        w->close();
        return;
      }
      Text = form->eInfo->toPlainText();
      Caption = form->windowTitle();
      QTest::keyClick(form->eInfo, Qt::Key_Space);
    });
  }
};

}  // namespace

// Each parameter is trimmed and loses one leading "-" or "/"; what is left empty adds nothing.
TEST_F(CustomArmTest, SwitchesFromTheCommandLine) {
  struct Row {
    QStringList Args;
    QStringList Switches;
  };
  const Row rows[] = {
      {{"/Debug", "-NotUpdate"}, {"Debug", "NotUpdate"}},
      {{"- NotUpdate "}, {"NotUpdate"}},
      {{"", "/", "-", "  "}, {}},
      {{"--x", "//y", "Alias"}, {"-x", "/y", "Alias"}},
  };
  TTestArm arm;
  for (const Row& row : rows) {
    arm.ReadSwitches(QStringList{QStringLiteral("prog")} + row.Args);
    EXPECT_EQ(arm.Switches, row.Switches) << row.Args.join(QLatin1Char('|')).toStdString();
  }
  arm.ReadSwitches({QStringLiteral("prog"), QStringLiteral("/notupdate")});
  EXPECT_TRUE(arm.HasSwitch(QStringLiteral("NotUpdate")));
  EXPECT_FALSE(arm.HasSwitch(QStringLiteral("Update")));
}

// The workstation reads the parameters as given, also those Qt would have taken for itself.
TEST_F(CustomArmTest, SwitchesComeFromTheRawArguments) {
  TAmbApplication::SetRawArguments({QStringLiteral("prog"), QStringLiteral("-style"), QStringLiteral("/Debug")});
  TTestArm arm;
  EXPECT_EQ(arm.Switches, (QStringList{QStringLiteral("style"), QStringLiteral("Debug")}));
}

// "/h", "-?", "h" and "/H" show the help with its exact lines, and the start ends there.
TEST_F(CustomArmTest, CommandLineHelp) {
  const QString expected = QStringLiteral(
      "paydoc - Платежные документы\n"
      "Версия 1.0 (1.1) - ООО \"Тест\"\n"
      "\n"
      "Запуск: paydoc [Параметры]\n"
      "  Разделители / или -\n"
      "  Допустимые параметры:\n"
      "\n"
      "  /Debug - Запуск в режиме отладки ошибок\n"
      "  /DirectToPrinter - Разрешение печати прямо на принтер\n"
      "     Используется при ошибках предосмотра\n"
      "  /Alias - Выбор алиаса\n"
      "  /? или /h - Это сообщение\n"
      "\n"
      "  Нажмите любую клавишу ...");
  for (const char* sw : {"/h", "-?", "h", "/H", " -H "}) {
    TAmbApplication::SetRawArguments({QStringLiteral("/opt/ambrel/paydoc"), QString::fromUtf8(sw)});
    TTestArm arm;
    arm.SetAsCurrent();
    arm.SetArmLabel(QStringLiteral("paydoc"));
    arm.ProductName = QStringLiteral("Платежные документы");
    arm.Copyright = QStringLiteral("ООО \"Тест\"");
    HelpCapture help;
    help.Arm();
    EXPECT_FALSE(arm.RunStart()) << sw;
    EXPECT_EQ(help.Text, expected) << sw;
    EXPECT_EQ(help.Caption, QStringLiteral(" /opt/ambrel/paydoc ") + QString::fromUtf8(sw).trimmed()) << sw;
    EXPECT_EQ(arm.Steps, QStringList()) << sw;
    EXPECT_EQ(arm.TerminateCode, 1) << sw;
  }
  // Without version and copyright: the fixed version text and the program file's year.
  TTestArm arm;
  const QStringList lines = arm.CommandLineHelpLines({});
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Версия 1.0 (1.1) - Copyright © 20"))) << lines[1].toStdString();
  EXPECT_EQ(lines.size(), 10);
}

// Sections are registered once per name (ignoring case) and made in registration order.
TEST_F(CustomArmTest, SectionRegistrationAndNames) {
  RegisterArmSection(ArmSectionClass<TCustomArmSection>(), QStringLiteral("Bank"), QStringLiteral("Банк"));
  RegisterArmSection(nullptr, QStringLiteral("Nothing"), QString());
  try {
    RegisterArmSection(ArmSectionClass<TCustomArmSection>(), QStringLiteral("BANK"), QString());
    FAIL() << "registered twice";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Секция BANK уже зарегистрирована"));
  }
  EXPECT_EQ(RegSections().size(), 1u);
  // Declared again: the taken names are skipped, the new one joins.
  RegisterArmSectionsOnce({{ArmSectionClass<TCustomArmSection>(), QStringLiteral("bank"), QStringLiteral("Другой")},
                           {ArmSectionClass<TCustomArmSection>(), QStringLiteral("Kas"), QStringLiteral("Касса")},
                           {ArmSectionClass<TCustomArmSection>(), QStringLiteral("KAS"), QString()}});
  ASSERT_EQ(RegSections().size(), 2u);
  EXPECT_EQ(RegSections()[0].Caption, QStringLiteral("Банк"));
  EXPECT_EQ(RegSections()[1].Name, QStringLiteral("Kas"));

  TTestArm arm;
  TCustomArmSection* a = arm.AddSection(ArmSectionClass<TCustomArmSection>(), QStringLiteral("Acc"));
  TCustomArmSection* b = arm.AddSection(ArmSectionClass<TCustomArmSection>(), QStringLiteral("Pay"));
  EXPECT_EQ(a->Caption, QStringLiteral("Acc"));
  a->SetSectionName(QStringLiteral("Account"));
  EXPECT_EQ(a->Caption, QStringLiteral("Account"));
  b->Caption = QStringLiteral("Платежи");
  b->SetSectionName(QStringLiteral("Payments"));
  EXPECT_EQ(b->Caption, QStringLiteral("Платежи"));
  EXPECT_THROW(b->SetSectionName(QStringLiteral("ACCOUNT")), EAmbError);
  EXPECT_THROW(arm.AddSection(ArmSectionClass<TCustomArmSection>(), QStringLiteral("payments")), EAmbError);
  EXPECT_EQ(arm.SectionByName(QStringLiteral("PAYMENTS")), b);
  try {
    arm.SectionByName(QStringLiteral("Нет"));
    FAIL();
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Секция Нет не найдена"));
  }
}

// A section that cannot load its settings and whose window is cancelled fails the step; a
// confirmed program settings window then saves the modified sections and the start goes on;
// the sections stay open until Stop.
TEST_F(CustomArmTest, SectionSettingsFailureAndProgramSettings) {
  struct TArm : TTestArm {
    bool Confirm = false;
    bool EditProgramSettings() override { return Confirm; }
  };
  for (bool confirm : {false, true}) {
    TArm arm;
    auto* s = static_cast<TTestSection*>(arm.AddSection(ArmSectionClass<TTestSection>(), QStringLiteral("S")));
    s->LoadResult = false;
    arm.Confirm = confirm;
    EXPECT_FALSE(arm.LoadSectionSettings());
    EXPECT_EQ(s->Events, (QStringList{QStringLiteral("Load"), QStringLiteral("Edit")}));
    s->SetModified(true);
    if (arm.EditProgramSettings()) arm.SaveSectionSettings();
    EXPECT_EQ(s->Modified(), !confirm) << confirm;
    EXPECT_FALSE(s->Events.contains(QStringLiteral("Close"))) << confirm;
  }
}

// Stop on a workstation that never started still writes the sections' modified options.
TEST_F(CustomArmTest, StopWithoutStartSavesModifiedSections) {
  ASSERT_TRUE(OpenSettingsStore());
  TTestArm arm;
  auto* s = static_cast<TTestSection*>(arm.AddSection(ArmSectionClass<TTestSection>(), QStringLiteral("Sec")));
  s->SectionColumn.clear();  // the store alone: no database is connected
  s->Open();
  s->FieldByName(QStringLiteral("FirmCode"))->SetAsInteger(42);
  EXPECT_TRUE(s->Modified());
  arm.Stop();
  EXPECT_FALSE(s->Modified());
  EXPECT_EQ(s->Events.last(), QStringLiteral("Close"));
  EXPECT_EQ(armtest::ReadStore(QStringLiteral("Sec"), QStringLiteral("FirmCode")), QStringLiteral("42"));
}

// Recent users: the login first, then up to seven earlier names without it.
TEST_F(CustomArmTest, RecentUsersText) {
  struct Row {
    const char* Old;
    const char* Login;
    const char* Result;
  };
  const Row rows[] = {
      {"b,A,c", "a", "a,b,c"},
      {"", "a", "a"},
      {"a", "A", "A"},
      {"b,c", "", "b,c"},
      {"1,2,3,4,5,6,7,8,9", "x", "x,1,2,3,4,5,6,7"},
      {"x,1,2,3,4,5,6,7,8", "x", "x,1,2,3,4,5,6"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(RecentUsersText(QString::fromUtf8(row.Old), QString::fromUtf8(row.Login)), QString::fromUtf8(row.Result))
        << row.Old << " + " << row.Login;
}

TEST_F(CustomArmTest, UserFolderName) {
  EXPECT_EQ(UserFolderName(QStringLiteral(" a.b c ")), QStringLiteral("a_b_c"));
  EXPECT_EQ(UserFolderName(QStringLiteral("~!@/\\#$%^&*=|`\":. x")), QStringLiteral("__________________x"));
}

namespace {

// The start against the test database: a registered user, a right of the report templates,
// and the table of the section's table fields.
class ArmStartTest : public CustomArmTest {
protected:
  void SetUp() override {
    CustomArmTest::SetUp();
    auto& tdb = amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    FAdmin = std::make_unique<amb::pg::PgConnection>(tdb.ConnInfo());
    FAdmin->Exec(QStringLiteral(
        "DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights;"
        "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm');"
        "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
        " (1, 'Справочники', '', 0, NULL, NULL, 1),"
        " (2, 'Редакция шаблонов отчетов', 'Справочники', 1, NULL, 'Да', 0);"
        "INSERT INTO UsrRights (usr, defcode, value) VALUES (5, 2, 'Нет');"
        "CREATE TABLE IF NOT EXISTS ArmIniTest (Section VARCHAR(40), Name VARCHAR(40), Value VARCHAR(8));"
        "DELETE FROM ArmIniTest;"
        "INSERT INTO ArmIniTest VALUES ('Sec', 'Remote', 'из базы'), ('Other', 'Remote', 'чужое');"));
  }
  QString Scalar(const QString& sql) { return FAdmin->Scalar(sql); }
  std::unique_ptr<amb::pg::PgConnection> FAdmin;
};

}  // namespace

// A program's workstation runs every step in order, logs in without a dialog (the alias has no
// password and reaches the server over its socket), loads the rights and its section, and
// stops cleanly keeping the connection.
TEST_F(ArmStartTest, WholeStartSequenceAndStop) {
  armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Test\nGlbPasswordSelectUsers=1\n"
                                     "[boot]\nshuser=b,amb_t_admin,c\nMainFormCaption=Платежные документы\nplace=07\n"
                                     "[Sec]\nFirmCode=12\n[GlbVar]\nGlbMainAskOnExit=1\nGlbGridCanExport=0\n"));
  RegisterArmSection(ArmSectionClass<TTestSection>(), QStringLiteral("Sec"), QStringLiteral("Раздел"));
  QStringList monitored;
  AmbHooks::MonitorStatementStart = [&](TAmbQuery* q) { monitored << q->SQL().Text(); };
  FormatSettings().CurrencyString = QStringLiteral("?");
  // The print defaults may tell of a broken printer: their box must carry the program's title.
  QString titleAtPrintDefaults = QStringLiteral("<not loaded>");
  QGuiApplication::setApplicationDisplayName(QString());
  ArmHooks::LoadDefaultGridPrintParms = [&] {
    titleAtPrintDefaults = QGuiApplication::applicationDisplayName();
    return true;
  };
  TTestArm arm;
  arm.SetAsCurrent();
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(arm.RunStart()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  AmbHooks::MonitorStatementStart = nullptr;
  ArmHooks::LoadDefaultGridPrintParms = nullptr;
  EXPECT_EQ(titleAtPrintDefaults, QStringLiteral("Платежные документы"));

  EXPECT_EQ(arm.Steps, (QStringList{"OpenSession", "ConnectDatabase", "LoadRights", "OnRightsLoaded",
                                    "ResolveWorkstationPlace", "CreateSections", "LoadSections",
                                    "InitProgramObjects", "OpenSections", "LoadSectionSettings"}));
  EXPECT_TRUE(arm.Started);
  EXPECT_EQ(arm.ExitCode(), 0);
  TAmbDatabase* db = arm.Database();
  EXPECT_TRUE(db->Connected());
  EXPECT_EQ(db->AliasName(), QStringLiteral("Test"));
  EXPECT_EQ(db->LoginName(), QStringLiteral("amb_t_admin"));
  EXPECT_EQ(arm.GetUserCode(), 5);
  // The session's settings.
  EXPECT_EQ(arm.GetTitle(), QStringLiteral("Платежные документы"));
  EXPECT_EQ(CurArmLabel, ProgramBaseName());
  EXPECT_EQ(CurrentPlace(), QStringLiteral("07"));
  EXPECT_TRUE(GlbMainAskOnExit);
  EXPECT_FALSE(GridCanExport());
  EXPECT_TRUE(GridCanExportEnabled());
  EXPECT_EQ(FormatSettings().CurrencyString, QStringLiteral("р."));
  EXPECT_EQ(FormatSettings().LongDayNames.front(), QStringLiteral("Понедельник"));
  EXPECT_EQ(FormatSettings().LongMonthNames.at(2), QStringLiteral("Март"));
  // The user's own value of the report-template right switched template editing off.
  EXPECT_FALSE(ReportTemplateEditing);
  // The section: bound to the main database, its store field and its table field loaded.
  auto* s = static_cast<TTestSection*>(arm.SectionByName(QStringLiteral("Sec")));
  EXPECT_EQ(s->Caption, QStringLiteral("Раздел"));
  EXPECT_EQ(s->Database(), db);
  EXPECT_EQ(s->Events, (QStringList{QStringLiteral("Open:Database"), QStringLiteral("Load")}));
  EXPECT_EQ(s->FieldByName(QStringLiteral("FirmCode"))->GetAsInteger(), 12);
  EXPECT_EQ(s->FieldByName(QStringLiteral("Remote"))->GetAsString(), QStringLiteral("из базы"));
  EXPECT_FALSE(s->Modified());
  // The store is attached to the database: the program's settings file is registered there.
  EXPECT_GT(SettingsStore()->FileId(), 0);

  s->FieldByName(QStringLiteral("Note"))->SetAsString(QStringLiteral("заметка"));
  s->FieldByName(QStringLiteral("Remote"))->SetAsString(QStringLiteral("новое"));
  arm.Stop();
  EXPECT_FALSE(arm.Started);
  EXPECT_TRUE(db->Connected());
  EXPECT_EQ(s->Events.last(), QStringLiteral("Close"));
  EXPECT_EQ(armtest::ReadStore(QStringLiteral("Sec"), QStringLiteral("Note")), QStringLiteral("заметка"));
  EXPECT_EQ(armtest::ReadStore(QStringLiteral("Sec"), QStringLiteral("Remote")), QStringLiteral("<none>"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Section || '=' || Value, ',' ORDER BY Section) FROM ArmIniTest")),
            QStringLiteral("Other=чужое,Sec=новое"));
  EXPECT_EQ(armtest::ReadStore(QStringLiteral("boot"), QStringLiteral("shuser")), QStringLiteral("amb_t_admin,b,c"));
  EXPECT_EQ(armtest::ReadStore(QStringLiteral("boot"), QStringLiteral("CurArmLabel")), ProgramBaseName());
  EXPECT_EQ(armtest::ReadStore(QStringLiteral("Aliases"), QStringLiteral("MainDB")), QStringLiteral("Test"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  // Nothing of the start told the monitor a password, and no statement carried one.
  for (const QString& sql : monitored) EXPECT_FALSE(sql.contains(QStringLiteral("password"), Qt::CaseInsensitive));

  // A second session open in the process reads nothing.
  WriteSettingString(QStringLiteral("boot"), QStringLiteral("place"), QStringLiteral("99"), QString());
  EXPECT_TRUE(arm.OpenSession());
  EXPECT_EQ(CurrentPlace(), QStringLiteral("07"));
}

// A workstation that ran on the embedded database, pointed at a site since: the site's only alias
// is taken and kept, and the site's file is only read.
TEST_F(ArmStartTest, ASiteAliasFileWinsOverTheEmbeddedDatabaseUsedBefore) {
  QStringList params;
  ReadAliasParams(QStringLiteral("Test"), params);
  QTemporaryDir site;
  const QByteArray savedAliases = qgetenv("AMBREL_ALIASES");
  const QString file = site.path() + QStringLiteral("/Aliases.ini");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[Office]\r\n%1\r\n").arg(params.join(QStringLiteral("\r\n"))).toUtf8());
  }
  QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  qputenv("AMBREL_ALIASES", QFile::encodeName(site.path()));
  CloseAliasesFile();
  armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Ambrel\n[boot]\nshuser=amb_t_admin\n"));
  TTestArm arm;
  arm.SetAsCurrent();
  amb::test::ScriptedPrompter prompter;
  const bool started = arm.RunStart();
  EXPECT_TRUE(started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  if (started) {
    EXPECT_EQ(arm.Database()->AliasName(), QStringLiteral("Office"));
    EXPECT_EQ(armtest::ReadStore(QStringLiteral("Aliases"), QStringLiteral("MainDB")), QStringLiteral("Office"));
    arm.Stop();
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("[Ambrel]")));
  armtest::ResetProcessState();
  qputenv("AMBREL_ALIASES", savedAliases);
  CloseAliasesFile();
}

// An alias that needs no password logs in without the dialog, but the user-administration
// program always asks; leaving the dialog ends the start without a message.
TEST_F(ArmStartTest, UsrAdmAlwaysAsksAndLeavingEndsTheStart) {
  armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Test\n[boot]\nshuser=amb_t_admin\n"));
  ProgramId = QStringLiteral("usradm");
  TTestArm arm;
  arm.SetAsCurrent();
  bool asked = false;
  amb::test::onModal([&](QWidget* w) {
    asked = w->objectName() == QStringLiteral("PasswordDlg");
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
  });
  amb::test::ScriptedPrompter prompter;
  EXPECT_FALSE(arm.RunStart());
  EXPECT_TRUE(asked);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(arm.Steps, QStringList{QStringLiteral("OpenSession")});
  EXPECT_EQ(arm.TerminateCode, 1);
  EXPECT_FALSE(CurrentDatabase()->Connected());
}

// With the per-user option the settings live in Users/<user> below the settings folder: made
// and filled from the common files on the first start, left alone on the next. The working
// folder never changes.
TEST_F(ArmStartTest, PerUserFolder) {
  const QString common = TAmbLocalServer::SettingsFolder();
  const QString user = QDir(common).filePath(QStringLiteral("Users/") + UserFolderName(OsUserName()));
  QDir(QDir(common).filePath(QStringLiteral("Users"))).removeRecursively();
  armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Test\n[boot]\nplace=01\n"));
  {
    QFile usr(QDir(common).filePath(ProgramBaseName() + QStringLiteral(".usr")));
    ASSERT_TRUE(usr.open(QIODevice::WriteOnly));
    usr.write("[Find]\r\nTypeDir=3\r\n");
  }
  const QString cwd = QDir::currentPath();
  for (int start = 1; start <= 2; ++start) {
    PerUserFolder = true;
    TTestArm arm;
    arm.SetAsCurrent();
    amb::test::ScriptedPrompter prompter;
    ASSERT_TRUE(arm.RunStart()) << start;
    EXPECT_EQ(QFileInfo(SettingsStore()->FileName()).absolutePath(), user) << start;
    EXPECT_EQ(CurrentPlace(), start == 1 ? QStringLiteral("01") : QStringLiteral("02")) << start;
    EXPECT_EQ(FindTypeDir, 3) << start;
    EXPECT_EQ(QDir::currentPath(), cwd);
    // The user's copy is his own: the common file changes, the copy keeps what it had.
    SaveCurrentPlace();
    SetCurrentPlace(QStringLiteral("02"));
    SaveCurrentPlace();
    armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Test\n[boot]\nplace=99\n"));
    arm.Stop();
    armtest::ResetProcessState();
  }
  EXPECT_FALSE(QFileInfo::exists(QDir(user).filePath(ProgramBaseName() + QStringLiteral(".flt"))));
}

// The table fields of a section are replaced as one: a failing INSERT keeps the old rows.
TEST_F(ArmStartTest, SaveToTableIsOneTransaction) {
  TAmbDatabase* db = CurrentDatabase();
  db->SetAliasName(QStringLiteral("Test"));
  db->Open();
  TTestSection s;
  s.SetSectionName(QStringLiteral("Sec"));
  s.SetDatabase(db);
  s.Open();
  amb::test::ScriptedPrompter prompter;
  s.FieldByName(QStringLiteral("Remote"))->SetAsString(QStringLiteral("слишком длинное значение"));
  bool shown = false;
  AmbHooks::ShowDatabaseError = [&](const EQueryException&) { shown = true; };
  EXPECT_FALSE(s.SaveToTable());
  AmbHooks::ShowDatabaseError = nullptr;
  EXPECT_TRUE(shown);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Value FROM ArmIniTest WHERE Section = 'Sec'")), QStringLiteral("из базы"));
  s.FieldByName(QStringLiteral("Remote"))->SetAsString(QStringLiteral("ok"));
  EXPECT_TRUE(s.SaveToTable());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) || Value FROM ArmIniTest WHERE Section = 'Sec' GROUP BY Value")),
            QStringLiteral("1ok"));
  // A section without table columns never touches the database.
  TRecArmSection plain;
  plain.SetDatabase(db);
  EXPECT_FALSE(plain.TableExists());
}

// A first start that names no alias takes the only one of the alias file without asking and keeps
// it for the next start.
TEST_F(ArmStartTest, TheOnlyAliasIsTakenWithoutAsking) {
  armtest::WriteStore(QStringLiteral("[boot]\nshuser=amb_t_admin\n"));
  TTestArm arm;
  arm.SetAsCurrent();
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(arm.RunStart()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(prompter.Asked().isEmpty());
  EXPECT_EQ(arm.Database()->AliasName(), QStringLiteral("Test"));
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Aliases"), QStringLiteral("MainDB"), QString()), QStringLiteral("Test"));
  arm.Stop();
}

// An alias that is not in the alias file ends the start with the message and exit code 1.
TEST_F(ArmStartTest, BadAliasEndsTheStart) {
  armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Нет такого\n"));
  TTestArm arm;
  arm.SetAsCurrent();
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(arm.RunStart());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Не определен Alias MainDB! Работа невозможна.")});
  EXPECT_EQ(arm.Steps, QStringList{QStringLiteral("OpenSession")});
  EXPECT_EQ(arm.TerminateCode, 1);
  EXPECT_EQ(arm.ExitCode(), 1);
  EXPECT_FALSE(arm.Started);
}

// An exception inside a step is shown once and ends the start like a False.
TEST_F(CustomArmTest, ExceptionInAStepIsShownOnce) {
  struct TArm : TTestArm {
    bool HandleCommandLine() override { throw EAmbError(QStringLiteral("Сбой шага")); }
  };
  TArm arm;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(arm.RunStart());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Сбой шага")});
  EXPECT_EQ(arm.TerminateCode, 1);
  EXPECT_FALSE(arm.Started);
}

// The whole program: a bad alias ends the process with a non-zero exit code after one message.
TEST(ArmProcess, BadAliasEndsTheProgram) {
  if (qEnvironmentVariableIsSet("AMB_ARM_CHILD")) {
    // The child: a program with its own settings, its message box printed instead of shown.
    struct TPrinter : TAmbPrompter {
      int MessageBox(const QString& Text, const QString&, int) override {
        std::printf("message: %s\n", Text.toUtf8().constData());
        return IDOK;
      }
      bool SelectFileName(QString&, const QString&, const QString&, const QString&, const QString&, bool) override {
        return false;
      }
      bool ChooseFont(QFont&) override { return false; }
    } printer;
    SetPrompter(&printer);
    armtest::WriteStore(QStringLiteral("[Aliases]\nMainDB=Нет такого\n"));
    TCustomArm arm;
    arm.SetAsCurrent();
    QTimer::singleShot(0, &arm, [&arm] { arm.RunStart(); });
    const int code = QApplication::exec();
    std::printf("exit: %d\n", code);
    std::fflush(stdout);
    ::_exit(code);
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("AMB_ARM_CHILD"), QStringLiteral("1"));
  env.remove(QStringLiteral("AMBREL_ALIASES"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=ArmProcess.BadAliasEndsTheProgram")});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 1) << out.toStdString();
  EXPECT_EQ(out.count(QStringLiteral("message: ")), 1) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("message: Не определен Alias MainDB! Работа невозможна.\n")))
      << out.toStdString();
}

// With no alias anywhere the program starts the user's private cluster, makes the default
// database with its demo rows, writes the alias and logs in as the demo administrator.
TEST_F(CustomArmTest, EmbeddedDefaultWhenNoAliasIsConfigured) {
  armtest::TPrivateCluster cluster;
  ASSERT_TRUE(cluster.Valid());
  QTemporaryDir aliases;
  const QByteArray savedAliases = qgetenv("AMBREL_ALIASES");
  qputenv("AMBREL_ALIASES", QFile::encodeName(aliases.path()));
  CloseAliasesFile();
  TTestArm arm;
  arm.Embedded = cluster.Options;
  arm.UseEmbeddedOptions = true;
  arm.SetAsCurrent();
  amb::test::ScriptedPrompter prompter;
  const bool started = arm.RunStart();
  EXPECT_TRUE(started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  if (started) {
    TAmbDatabase* db = arm.Database();
    EXPECT_EQ(db->AliasName(), TAmbLocalServer::DefaultAlias());
    EXPECT_EQ(db->LoginName(), QStringLiteral("admin"));
    EXPECT_EQ(db->UsrCode, 1);
    EXPECT_TRUE(db->IsAdmin);
    EXPECT_TRUE(AliasExists(QStringLiteral("Ambrel")));
    EXPECT_EQ(armtest::ReadStore(QStringLiteral("Aliases"), QStringLiteral("MainDB")), QStringLiteral("Ambrel"));
    // The demo rights are at work: the administrator's own values.
    EXPECT_TRUE(ReportTemplateEditing);
    TUsrRight* banks = db->Rights().FindRight(QStringLiteral("Справочники"), QStringLiteral("Банки"));
    ASSERT_NE(banks, nullptr);
    TActionSet actions;
    RightToAccessSet(banks, actions);
    EXPECT_TRUE(actions.test(3));
    arm.Stop();
  }
  armtest::ResetProcessState();
  if (savedAliases.isEmpty()) qunsetenv("AMBREL_ALIASES");
  else qputenv("AMBREL_ALIASES", savedAliases);
}

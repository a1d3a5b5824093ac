// advance's start and main window: the program options, the workstation with its sections,
// base account and settings, the items by the advance and accounting rights, the status line.
#include "AdvanceMainForm.h"
#include "OborotTable.h"
#include "FormFltRspBuhObor.h"
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "FormDataSet.h"
#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "Employee.h"
#include "Firm.h"
#include "GridOptions.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "RspArm.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "StartTest.h"
#include "StrUtils.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

void ResetProcess() {
  amb::test::ResetStartState();
  SetCurrentFirmCode(0);
  SetCurrentBudCode(0);
  ClearArmSections();
  ResetBuhState();
  ResetBuhRefs();
  ResetCouCaches();
}

// The program-wide switches of advance, each put back afterwards.
struct TSavedOptions {
  QString Id = ProgramId, Switches = ProgramSwitches;
  bool Check = CheckVersionOnStart, Multi = GlbGridMultiSelect, EnterAsTab = GlbControlEnterAsTab,
       SelectOnClick = GlbControlSelectOnClick, Tabnum = TabnumIsShifr;
  int Whose = GlbEmpWhoseTypeMode;
  ~TSavedOptions() {
    ProgramId = Id;
    ProgramSwitches = Switches;
    CheckVersionOnStart = Check;
    GlbGridMultiSelect = Multi;
    GlbControlEnterAsTab = EnterAsTab;
    GlbControlSelectOnClick = SelectOnClick;
    TabnumIsShifr = Tabnum;
    GlbEmpWhoseTypeMode = Whose;
  }
};

// The options before the application object; the settings of GlbVar still override the two
// editor options when the program reads them.
TEST(AdvanceOptions, SwitchesAndOverrides) {
  TSavedOptions saved;
  ProgramSwitches = QStringLiteral("LocalAliases");
  GlbControlEnterAsTab = false;
  GlbControlSelectOnClick = false;
  TabnumIsShifr = true;
  SetAdvanceOptions();
  SetAdvanceOptions();
  EXPECT_EQ(ProgramId, QStringLiteral("advance"));
  EXPECT_TRUE(CheckVersionOnStart && GlbGridMultiSelect);
  EXPECT_TRUE(TabnumIsShifr) << "the personnel number stays the look-ups' code";
  EXPECT_EQ(GlbEmpWhoseTypeMode, 2);
  EXPECT_EQ(ProgramSwitches, QStringLiteral("LocalAliases;") + AdvanceCustomerMode);
  EXPECT_TRUE(GlbControlEnterAsTab && GlbControlSelectOnClick);
  {
    TRspArm arm;
    EXPECT_TRUE(arm.HasSwitch(AdvanceCustomerMode));
    EXPECT_EQ(arm.GetTitle(), AdvanceTitle);
  }
  QTemporaryDir dir;
  TAmbIniFile store(dir.path() + QStringLiteral("/advance.ini"));
  store.WriteString(QStringLiteral("GlbVar"), QStringLiteral("GlbControlEnterAsTab"), QStringLiteral("0"));
  LoadGlobalOptions(store);
  EXPECT_FALSE(GlbControlEnterAsTab);
  EXPECT_TRUE(GlbControlSelectOnClick);
}

// The program starts as a user starts it: the settings file names the test alias, the rights
// of the advance group come from the database. The four sections are made, "208" becomes the
// base account, the reports item reads "Авансовые отчеты", the card right shows "Картотека", and
// "Настройка" runs the advance settings and renames the journal-orders.
TEST(AdvanceStart, SectionsBaseAccountAndItems) {
  ResetProcess();
  TSavedOptions saved;
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(U("DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM CouHdrRights;"
               "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm');"
               "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (20, '020', 'Город', 0);"
               "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
               " (810, 'Подотчетные лица', '', 0, NULL, NULL, 1),"
               " (811, 'Картотека', 'Подотчетные лица', 3, 'Просмотр;Добавление;Изменение;Удаление', '', 0),"
               " (812, 'Документы', 'Подотчетные лица', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
               " (813, 'Общая настройка', 'Подотчетные лица', 2, 'Нет;Да', 'Да', 0);"
               "INSERT INTO UsrRights (usr, defcode, value) VALUES (5, 811, 'Просмотр;Добавление');"));
  ASSERT_TRUE(amb::test::WriteProgramIni("[Aliases]\nMainDB=Test\n"));

  SetAdvanceOptions();
  // The version check and the program log need the version tables of a real installation.
  CheckVersionOnStart = false;
  const auto dialog = TIniRspRec::EditDialog;
  int asked = 0;
  TIniRspRec::EditDialog = [&asked](TIniRspRec& Copy) {
    ++asked;
    Copy.FieldByName(QStringLiteral("zhoname"))->SetAsString(QStringLiteral("Журнал-ордер №3 (подотчет)"));
    return true;
  };
  amb::test::ScriptedPrompter prompter;
  {
    TMainForm main;
    ASSERT_EQ(TAmbApplication::MainForm(), &main);
    main.resize(1000, 600);
    main.show();
    QApplication::processEvents();
    ASSERT_TRUE(main.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    for (const char* s : {"KASSA", "Бухгалтерия", "RSP", "Bil"}) EXPECT_NE(main.Arm->FindSection(U(s)), nullptr) << s;
    EXPECT_EQ(BuhState().CurBaseAcc, QStringLiteral("208"));
    EXPECT_EQ(BuhState().ReportAccount, QStringLiteral("208"));
    EXPECT_EQ(main.windowTitle(), AdvanceTitle);
    EXPECT_EQ(main.nDoc->text(), U("Авансовые отчеты"));
    EXPECT_TRUE(main.nDoc->isVisible());
    EXPECT_TRUE(main.ngRspCard->isVisible());
    EXPECT_TRUE(main.nBuhs->isVisible());
    EXPECT_TRUE(main.nRspBuhIni->isVisible() && main.nPlace->isVisible());
    for (QAction* a : {main.nRspZho, main.nRspSO, main.ngRspPrv, main.ngRspAcsOB}) EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_EQ(main.nRspZho->text(), U("Журнал-ордер №3"));
    EXPECT_EQ(main.nRspSO->text(), U("Журнал-ордер №7"));
    EXPECT_EQ(main.EBudget->text(), U("Бюджет: Не определен"));
    EXPECT_EQ(main.EShuser->text(), U("Пользователь: amb_t_admin"));
    EXPECT_TRUE(main.PPlan->text().startsWith(U(" План счетов: ")));
    EXPECT_FALSE(main.ButtonBar->isEnabled());
    QStringList refs;
    for (int n : {1, 2, 3, 104}) refs << (main.FindRefMenuItem(n) ? QStringLiteral("+") : QStringLiteral("-"));
    EXPECT_EQ(refs.join(QString()), QStringLiteral("++++"));
    main.nRspBuhIni->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(main.nRspZho->text(), U("Журнал-ордер №3 (подотчет)"));
    EXPECT_TRUE(amb::test::grabPng(&main, amb::test::screensFolder() + QStringLiteral("/advance_main.png")));
    main.close();
    QApplication::processEvents();
  }
  TIniRspRec::EditDialog = dialog;
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  ResetProcess();
}

class AdvanceMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetProcess();
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallListWindowHooks();
  }
  void TearDown() override { ResetProcess(); }
};

// The items by the rights: "Картотека" needs
// view on cards; "Отчеты" needs view on documents and a visible "Проводки", which needs view on
// entries; "Настройка" and "Настройка платежей" follow "Общая настройка".
TEST_F(AdvanceMainTest, ItemsByRights) {
  TMainForm main;
  auto* rsp = static_cast<TRspSection*>(main.Arm->AddSection(ArmSectionClass<TRspSection>(), QStringLiteral("RSP")));
  TBuhRights& buh = EnsureBuhRights();
  const TActionSet view = MakeActionSet({actView}), edit = MakeActionSet({actAdd, actChange});
  struct Case {
    const char* Name;
    TActionSet Cards, Docs, Entries;
    bool Settings;
    const char* Visible;  // Картотека, Проводки, Отчеты, Настройка
  } const cases[] = {
      {"everything viewed", view, view, view, true, "+ + + +"},
      {"no view on cards", edit, view, view, true, "- + + +"},
      {"no view on documents", view, edit, view, false, "+ + - -"},
      {"no view on entries", view, view, edit, true, "+ - - +"},
  };
  for (const Case& c : cases) {
    rsp->CardRights = c.Cards;
    rsp->DocRights = c.Docs;
    buh.EntryRights = c.Entries;
    rsp->GeneralSettings = c.Settings;
    main.ApplyVisibility();
    QStringList shown;
    for (bool v : {main.ngRspCard->isVisible(), main.nBuhs->isVisible(), main.nReports->menuAction()->isVisible(),
                   main.nRspBuhIni->isVisible() && main.nPlace->isVisible()})
      shown << (v ? QStringLiteral("+") : QStringLiteral("-"));
    EXPECT_EQ(shown.join(QLatin1Char(' ')).toStdString(), c.Visible) << c.Name;
    EXPECT_TRUE(main.nDoc->isVisible() && main.NBudCode->isVisible() && main.nCodeRec->isVisible()) << c.Name;
  }
  rsp->CardRights = rsp->DocRights = buh.EntryRights = view;
  main.ApplyVisibility();
  EXPECT_TRUE(main.ngRspCard->isVisible());
  EXPECT_TRUE(main.nReports->menuAction()->isVisible());
  EXPECT_TRUE(main.nOborot->isVisible() && main.nObCbc->isVisible() && main.NGridJO0511802ByZho->isVisible());
  // The journal-orders and the two turnovers have their windows, yet this version never shows
  // their items; triggered, No 7 asks for its filter.
  for (QAction* a : {main.nRspZho, main.nRspSO, main.ngRspPrv, main.ngRspAcsOB}) EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  bool asked = false;
  amb::test::onModal([&asked](QWidget* W) {
    asked = qobject_cast<TFormFltRspBuhObor*>(W) != nullptr;
    static_cast<TChildFormAvto*>(W)->BtnCancel->click();
  });
  main.nRspSO->trigger();
  EXPECT_TRUE(asked);
}

// Without a chosen budget the status reads "Бюджет: Не определен"; with one, its name.
TEST_F(AdvanceMainTest, StatusLine) {
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(U("DELETE FROM BuhSrcFin WHERE Id = 7; INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (7, '07', 'Городской бюджет', 0);"));
  TMainForm main;
  SetCurrentBudCode(0);
  main.UpdateStatusLine();
  EXPECT_EQ(main.EBudget->text(), U("Бюджет: Не определен"));
  SetCurrentBudCode(7);
  main.UpdateStatusLine();
  EXPECT_EQ(main.EBudget->text(), U("Бюджет: Городской бюджет"));
  EXPECT_TRUE(main.EPlace->text().startsWith(U("Раб.место: ")));
}

}  // namespace

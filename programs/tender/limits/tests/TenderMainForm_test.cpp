// tender's main window: the program options, the start with its sections, rights and legal
// entity, the visibility of the items by the procurement rights and the settings flag, the
// status line, and the list windows as MDI children under the switch "MDI".
#include "AboutBox.h"
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "ChildFormAvto.h"
#include "CouSection.h"
#include "Firm.h"
#include "FltNumeric.h"
#include "FltFlags.h"
#include "FormDataSet.h"
#include "FltSelect.h"
#include "GridOptions.h"
#include "GuiTest.h"
#include "StartTest.h"
#include "TenderMainForm.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "ShellSettings.h"
#include "StrUtils.h"
#include "TestDatabase.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "ZakArm.h"
#include "ZakLimDistr.h"
#include "ZakSection.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

void ResetProcess() {
  amb::test::ResetStartState();
  SetCurrentFirmCode(0);
  SetCurrentBudCode(0);
  ClearArmSections();
}

// The procurement items of the menus that are visible, in menu order (the items that never
// depend on the rights are left out).
QStringList VisibleItems(TMainForm& M) {
  const auto ours = [](QAction* a) {
    return a->isVisible() && !a->isSeparator() && a->objectName().startsWith(QLatin1String("NGrid"));
  };
  QStringList names;
  for (QAction* a : M.menuBar()->actions()) {
    if (!a->isVisible()) continue;
    if (QMenu* m = a->menu()) {
      if (m != M.NPlan && m != M.NRep && m != M.NMFConfig) continue;
      for (QAction* i : m->actions())
        if (ours(i)) names << i->objectName();
    } else if (ours(a)) {
      names << a->objectName();
    }
  }
  return names;
}

// Start the program as a user does: the settings file names the test alias, the legal entity
// and the support address; the rights of the group "Закупки" come from the database. The
// sections are made, the entity restored, and the items follow the rights: view on procurement
// and none on claims shows everything but "Заявки"; the settings flag shows the limit items.
TEST(TenderStart, OptionsSectionsRightsAndEntity) {
  ResetProcess();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(U("DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM ClrRegion;"
               "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm');"
               "INSERT INTO ClrRegion (Code, Name) VALUES (20, 'Город');"
               "DELETE FROM Firm WHERE code = 702;"
               "INSERT INTO Firm (code, shifr, name) VALUES (702, 'S', 'Охрана');"
               "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
               " (390, 'Закупки', '', 0, NULL, NULL, 1),"
               " (391, 'Закупки', 'Закупки', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
               " (392, 'Заявки', 'Закупки', 3, 'Просмотр;Добавление;Изменение;Удаление', '', 0),"
               " (393, 'Настройка', 'Закупки', 1, NULL, 'Нет', 0);"
               "INSERT INTO UsrRights (usr, defcode, value) VALUES (5, 391, 'Просмотр;Изменение'), (5, 393, 'Да');"));
  ASSERT_TRUE(amb::test::WriteProgramIni("[Aliases]\nMainDB=Test\n[boot]\nCurFirmCode=702\nSupportMail=help@example.org\n"));

  const QString switches = ProgramSwitches;
  SetTenderOptions();
  // The version check and the program log need the version tables of a real installation.
  CheckVersionOnStart = false;
  EXPECT_TRUE(TokenInList(ProgramSwitches, QStringLiteral(";"), QStringLiteral("LocalAliases")));
  EXPECT_TRUE(GlbGridMultiSelect && GlbGridCellTips && GlbEditButtonsRight);
  EXPECT_FALSE(GlbGridSaveReport || GlbGridFileMenu);
  EXPECT_EQ(FindTypeCompDefault, 1);
  EXPECT_TRUE(XLReportSwitches::HideAccessPage);
  EXPECT_EQ(ProgramId, TenderTitle);
  amb::test::ScriptedPrompter prompter;
  {
    TMainForm main;
    ASSERT_EQ(TAmbApplication::MainForm(), &main);
    EXPECT_TRUE(main.ModelessWindows) << "lists open beside the main window";
    main.show();
    QApplication::processEvents();
    ASSERT_TRUE(main.Arm->Started) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    for (const char* s : {"Бухгалтерия", "ZakSection", "Bil", "Pay"}) EXPECT_NE(main.Arm->FindSection(U(s)), nullptr) << s;
    EXPECT_EQ(CurrentDatabaseName(), TenderTitle);
    EXPECT_EQ(CurrentFirmCode(), 702);
    EXPECT_EQ(AboutSupportMail, QStringLiteral("help@example.org"));
    EXPECT_FALSE(VarFltSynchroDates);
    EXPECT_EQ(main.windowTitle(), TenderTitle);
    EXPECT_EQ(VisibleItems(main).join(QLatin1Char(' ')).toStdString(), "NGridZakHdr NGridZakPlanHdr NGridZakLimDistr NGridZakPlanGraph NGridZakByOrd NGridZakAnalByOrd NGridRepPlpPay NGridRepZakAnLim NGridRepZakAnLimPlan NGridRepZakLimDistr NGridZakLimitDog NGridZakLimitZapr NGridZakAnLimCfg NGridZakCbcNoZak");
    EXPECT_TRUE(main.nBuhs->isVisible());
    EXPECT_TRUE(main.NPlan->menuAction()->isVisible());
    EXPECT_TRUE(main.NRep->menuAction()->isVisible());
    EXPECT_TRUE(main.Arm->FindSection(QStringLiteral("ZakSection")) &&
                static_cast<TZakSection*>(main.Arm->FindSection(QStringLiteral("ZakSection")))->SettingFlag);
    EXPECT_EQ(main.EShuser->text(), QStringLiteral("Пользователь: amb_t_admin"));
    EXPECT_FALSE(main.ButtonBar->isEnabled());
    // The holder of the right "Закупки" opens the register it shows, beside the main window:
    // no modal loop holds the menu while it is open.
    InstallListWindowHooks();
    main.NGridZakHdr->trigger();
    QApplication::processEvents();
    QWidget* opened = nullptr;
    for (QWidget* w : QApplication::allWidgets())
      if (w != &main && w->isVisible() && qobject_cast<TFormDataSet*>(w) && w->windowTitle().startsWith(U("Реестр закупок"))) opened = w;
    ASSERT_NE(opened, nullptr) << [] {
      QStringList shown;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->windowTitle();
      return shown.join(QLatin1Char('|')).toStdString();
    }();
    EXPECT_FALSE(opened->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(main.menuBar()->isEnabled());
    opened->close();
    QApplication::processEvents();
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    main.close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  ProgramSwitches = switches;
  AboutSupportMail.clear();
  ResetProcess();
}

class TenderMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetProcess();
    ResetBuhState();
    ResetBuhRefs();
    ResetCouCaches();
    // The budget and user references an earlier test cached went with its workstation.
    ResetBudgetState();
    ResetUserRefState();
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallListWindowHooks();
  }
  void TearDown() override {
    ResetBuhRefs();
    ResetBuhState();
    ResetProcess();
  }
};

// The items by the procurement rights, the claims rights and the settings flag.
TEST_F(TenderMainTest, ItemsByRights) {
  TMainForm main;
  auto* zak = static_cast<TZakSection*>(main.Arm->AddSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection")));
  const QStringList procurement = {"NGridZakHdr",    "NGridZakPlanHdr",     "NGridZakLimDistr", "NGridZakPlanGraph",
                                   "NGridZakByOrd",  "NGridZakAnalByOrd",   "NGridRepPlpPay",   "NGridRepZakAnLim",
                                   "NGridRepZakAnLimPlan", "NGridRepZakLimDistr"};
  const QStringList config = {"NGridZakAnLimCfg", "NGridZakCbcNoZak"};
  struct Case {
    const char* Name;
    TActionSet Zak, Claims;
    bool Settings;
    QStringList Visible;
  };
  const TActionSet view = MakeActionSet({actView}), none;
  QStringList withClaims = procurement;
  withClaims.insert(1, QStringLiteral("NGridClm"));
  const Case cases[] = {
      {"view on procurement, none on claims", view, none, false, procurement + config},
      {"view on both", view, view, false, withClaims + config},
      {"settings flag", view, none, true, procurement + QStringList{"NGridZakLimitDog", "NGridZakLimitZapr"} + config},
      {"no view at all", MakeActionSet({actAdd, actChange}), none, false, {"NGridRepPlpPay"}},
  };
  for (const Case& c : cases) {
    zak->ZakRights = c.Zak;
    zak->ClaimRights = c.Claims;
    zak->SettingFlag = c.Settings;
    main.ApplyVisibility();
    EXPECT_EQ(VisibleItems(main).join(QLatin1Char(' ')).toStdString(), c.Visible.join(QLatin1Char(' ')).toStdString()) << c.Name;
    EXPECT_TRUE(main.nBuhs->isVisible() && main.nArmSet->isVisible() && main.nCodeRec->isVisible()) << c.Name;
  }
  // Every item with every right.
  zak->ZakRights = view;
  zak->ClaimRights = view;
  zak->SettingFlag = true;
  main.ApplyVisibility();
  EXPECT_EQ(VisibleItems(main).join(QLatin1Char(' ')).toStdString(), "NGridZakHdr NGridClm NGridZakPlanHdr NGridZakLimDistr NGridZakPlanGraph NGridZakByOrd NGridZakAnalByOrd NGridRepPlpPay NGridRepZakAnLim NGridRepZakAnLimPlan NGridRepZakLimDistr NGridZakLimitDog NGridZakLimitZapr NGridZakAnLimCfg NGridZakCbcNoZak");
  EXPECT_TRUE(main.NRep->menuAction()->isVisible());
}

// Without a chosen budget the status reads "Бюджет: Не определен"; with one, its name.
TEST_F(TenderMainTest, StatusLine) {
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  TMainForm main;
  SetCurrentBudCode(0);
  main.UpdateStatusLine();
  EXPECT_EQ(main.EBudget->text(), U("Бюджет: Не определен"));
  EXPECT_TRUE(main.PPlan->text().startsWith(U(" План счетов: ")));
  EXPECT_TRUE(main.EPlace->text().startsWith(U("Раб.место: ")));
  EXPECT_FALSE(main.ButtonBar->isEnabled());
}

// Started with "MDI", the list windows open as MDI children of the main window; the screen of
// the main window with the distribution open in it.
TEST_F(TenderMainTest, MdiChildrenAndScreen) {
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud, ZakLimDistr, ZakCbcNoZak;"
               "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12) VALUES ('P1', '501.05', '501.12');"
               "INSERT INTO BUHPROV (Deb, Cre, DebCBC, DebCOSGU, SumPrv, DateReg, BudCode, DebReg, Plan_Id) VALUES"
               " ('501.05', '501.12', '00201040000000000244', '226', 500000, '2024-01-15', 1, 20, 'P1'),"
               " ('501.05', '501.12', '00201040000000000244', '310', 300000, '2024-01-15', 1, 20, 'P1');"
               "INSERT INTO ZakLimDistr (Id, Plan_Id, BudCode, Reg, y, CBC, COSGU, OKPD, SumAll) VALUES"
               " (1, 'P1', 1, 20, 2024, '00201040000000000244', '226', '80.10.12', 350000),"
               " (2, 'P1', 1, 20, 2024, '00201040000000000244', '310', '26.20.11', 250000);"));
  TMainForm main;
  auto* zak = static_cast<TZakSection*>(main.Arm->AddSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection")));
  zak->ZakRights = MakeActionSet({actView, actAdd, actChange, actDelete});
  auto* cou = static_cast<TCouSection*>(main.Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = 20;
  auto* buh = static_cast<TBuhSection*>(main.Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
  buh->SetDatabase(CurrentDatabase());
  SetCurrentPlanId(QStringLiteral("P1"));
  main.Arm->Switches = QStringList{QStringLiteral("MDI")};
  main.ApplyMdiSwitch();
  EXPECT_TRUE(main.ModelessWindows);
  EXPECT_EQ(main.WindowCloseAction, 2);
  // The workstation counts as started: the test has no login.
  main.Arm->Started = true;
  main.resize(1200, 700);
  main.show();
  QApplication::processEvents();
  main.NGridZakCbcNoZak->trigger();
  QApplication::processEvents();
  ASSERT_EQ(main.MdiArea()->subWindowList().size(), 1);
  TGridZakLimDistr* list = nullptr;
  main.FindOrCreateWindow(list);
  ASSERT_TRUE(list);
  list->AskFilter = false;
  static_cast<TFltNumeric*>(list->FltYear)->SetValue(2024);
  list->FltCou->SetIsOn(false);
  list->Execute();
  QApplication::processEvents();
  EXPECT_EQ(main.MdiArea()->subWindowList().size(), 2);
  EXPECT_TRUE(list->IsMdiChild());
  if (QMdiSubWindow* sub = list->MdiSubWindow()) sub->resize(1000, 360);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&main, amb::test::screensFolder() + QStringLiteral("/tender_main_window.png")));
  // "Окна" is on the menu bar and lists the open windows when it opens.
  ASSERT_TRUE(main.NMFWindows->menuAction()->isVisible());
  main.NMFWindows->popup(main.mapToGlobal(QPoint(0, 0)));
  QApplication::processEvents();
  QStringList titles;
  for (QAction* a : main.NMFWindows->actions())
    if (!a->isSeparator()) titles << a->text();
  main.NMFWindows->close();
  EXPECT_TRUE(titles.filter(list->windowTitle().section(QStringLiteral(" — "), 0, 0)).size() == 1) << titles.join(QLatin1Char('|')).toStdString();
  main.Arm->Started = false;
  for (QMdiSubWindow* sub : main.MdiArea()->subWindowList()) sub->close();
  QApplication::processEvents();
}

}  // namespace

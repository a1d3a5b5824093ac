// setl's start and main window on the real test cluster: the contract workstation's start
// (sections, call points, filters, the bill and act configurations and their AgrMainPars
// columns), the login under Vosk, the place menus and buttons, and the budget mode.
#include "FakePrinterBackend.h"
#include "AmbSchema.h"
#include "AgrExchange.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "BilPlace.h"
#include "Budget.h"
#include "CustomRef.h"
#include "Firm.h"
#include "FltDef.h"
#include "FldEdit.h"
#include "FltSelect.h"
#include "FormMain.h"
#include "GrdArm.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PrActPsForm.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "RepCfgSchV.h"
#include "ReportConfig.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "SetlArm.h"
#include "SetlOpeners.h"
#include "ShellSettings.h"
#include "StartTest.h"
#include "TestDatabase.h"
#include "XLReportPoints.h"
#include "XLRun.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

void ResetProcess() {
  amb::test::ResetStartState();
  ProgramId.clear();
  ProgramSwitches.clear();
  SetCurrentFirmCode(0);
  FreeAgrRights();
}

// The alias, and this machine has no printer and has been told so.
const QByteArray kIni = "[Aliases]\nMainDB=Test\n[Printer]\nNoPrinterMessaged=1\n";

class SetlMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetProcess();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM AmbIniFile;"
                  "TRUNCATE AgrMainPars, AgrParStr;"
                  "DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code, Name) VALUES (20, 'Город');"
                  "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm');"
                  // Every UPDATE of the main parameters is logged, so a test sees whether one ran.
                  "CREATE TABLE t_upd_log (n INT);"
                  "CREATE FUNCTION t_log_upd() RETURNS trigger LANGUAGE plpgsql AS"
                  " $$ BEGIN INSERT INTO t_upd_log VALUES (1); RETURN NEW; END $$;"
                  "CREATE TRIGGER t_agrmainpars_upd BEFORE UPDATE ON AgrMainPars FOR EACH ROW EXECUTE FUNCTION t_log_upd();"));
    // setl's demo rows, the administrator's contract rights given to the test's login.
    Admin->Exec(AmbSchema::DemoScript(QStringLiteral("455_setl.sql")));
    Admin->Exec(U("INSERT INTO UsrRights (usr, defcode, value) SELECT 5, defcode, value FROM UsrRights WHERE usr = 1"));
    ASSERT_TRUE(amb::test::WriteProgramIni(kIni));
    SetSetlOptions();
    // The version check and the program log need the version tables of a real installation.
    CheckVersionOnStart = false;
    InstallPrompterHooks();
    InstallLibMainHooks();
    InstallPrintHooks();
    RegisterSetlReportConfigs();
    // The cases put their own openers in place of the libraries' ones; these come back after.
    for (const QString& key : OwnOpeners)
      if (const TSetlOpener* open = FindSetlOpener(key)) SavedOpeners.insert(key, *open);
  }
  void TearDown() override {
    amb::test::ForgetPrintHooks();
    if (Main) {
      Main->close();
      QApplication::processEvents();
      Main.reset();
    }
    for (const QString& key : OwnOpeners) UnregisterSetlOpener(key);
    for (auto it = SavedOpeners.cbegin(); it != SavedOpeners.cend(); ++it) RegisterSetlOpener(it.key(), it.value());
    ResetProcess();
  }
  // The main window shown, its workstation started.
  void Start() {
    Main = std::make_unique<TFormMain>();
    Main->show();
    QApplication::processEvents();
    ASSERT_TRUE(Main->Arm->Started) << Prompter.Texts().join(QLatin1Char('\n')).toStdString();
  }
  QString Value(const QString& Sql) { return Admin->Scalar(Sql); }
  int Updates() { return Value(QStringLiteral("SELECT count(*) FROM t_upd_log")).toInt(); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  amb::test::ScriptedPrompter Prompter;
  std::unique_ptr<TFormMain> Main;
  const QStringList OwnOpeners{kOpenBillList, kOpenPayList, kOpenAgrList, kOpenAgrFlatList};
  QMap<QString, TSetlOpener> SavedOpeners;
};

TEST_F(SetlMainTest, StartSetsUpTheContractWorkstation) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(ProgramId, QStringLiteral("setl"));
  EXPECT_EQ(Main->Arm->GetArmLabel(), QStringLiteral("Setl"));
  EXPECT_EQ(Main->windowTitle(), U("Договоры охраны"));
  EXPECT_EQ(CurrentGrdArm(), Main->Arm);
  EXPECT_NE(Main->Arm->FindSection(QStringLiteral("Bil")), nullptr);
  EXPECT_NE(Main->Arm->SetlSection(), nullptr);
  EXPECT_NE(AgrRights(), nullptr);
  // Reference filters made from now on start zoomed; print settings windows hide the blank count.
  EXPECT_TRUE(TFltSelect().Zoomed);
  std::unique_ptr<TFormRepCfg> cfgForm = RepCfgList().CfgByName(QStringLiteral("SFAct"))->EditFormClass();
  EXPECT_TRUE(cfgForm->EBlankCount->isHidden());
  EXPECT_FALSE(cfgForm->EDocCount->isHidden());
  cfgForm.reset();
  EXPECT_NE(dynamic_cast<TRepCfgSchV*>(RepCfgList().FindCfg(QStringLiteral("Schet"))), nullptr);
  // An empty AgrMainPars got its row.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM AgrMainPars")), QStringLiteral("1"));

  // The call points with their parameters and descriptions.
  TXLReportPointItem* perech = XLReportPoints()->FindPoint(QStringLiteral("PerechPrint"));
  ASSERT_NE(perech, nullptr);
  EXPECT_EQ(perech->Caption, U("Печать в объектах по договору"));
  ASSERT_EQ(perech->ParamDefs.Count(), 6);
  EXPECT_EQ(perech->ParamDefs.Param(3)->Kind, int(TXLPointParamItem::pkRecord));
  EXPECT_EQ(perech->ParamDefs.Param(5)->Comment, U("Сортировка_по_адресу"));
  EXPECT_EQ(perech->Comment.size(), 5);
  EXPECT_EQ(perech->Comment.last(), U("Если вызывается из рабочего стола используется форма отчета."));
  TXLReportPointItem* menu = XLReportPoints()->FindPoint(QStringLiteral("MainMenuPoint"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Comment, (QStringList{U("Это точка вызова для общих отчетов,"), U("не требующих дополнительных сведений.")}));
  for (const char* id : {"GridAgrFirmPoint", "GridAgrFlatPoint", "FormAgrFirmPoint", "GridBillPoint", "FormAgrFlatPoint"})
    EXPECT_NE(XLReportPoints()->FindPoint(QString::fromLatin1(id)), nullptr) << id;

  // The reference filters of the group, "Средства ОПС" over the devices' reference.
  const QString group = U("Общие справочники");
  const struct {
    const char* Caption;
    const char* Field;
    int Ref;
    const char* Title;
  } filters[] = {{"Тип договора", "TypeCode", 506, "TypeCode"}, {"Регламентные работы", "RegCode", 612, "Регламентные работы"},
                 {"Средства ОПС", "NomCode", 113, "Средства ОПС"}, {"Виды охраны", "MnsCode", 118, "Виды охраны"},
                 {"Свойства объектов", "PrpCode", 617, "Свойства объектов"}, {"Работники", "EmpCode", 3, "Работники"},
                 {"Юр.лица", "CorCode", 1, "Юр.лица"}};
  for (const auto& f : filters) {
    auto* def = dynamic_cast<TFltDefSelect*>(FindFltDef(FltDefList(), group, U(f.Caption)));
    ASSERT_NE(def, nullptr) << f.Caption;
    EXPECT_EQ(def->Name(), QString::fromLatin1(f.Field)) << f.Caption;
    EXPECT_EQ(def->Number, f.Ref) << f.Caption;
    EXPECT_EQ(def->GetTitle(), U(f.Title)) << f.Caption;
  }
  EXPECT_TRUE(FltDefList().CurrentGroup.isEmpty());

  // The print settings, the status line; items of windows still to come are hidden.
  EXPECT_FALSE(Main->nPrintCfg->actions().isEmpty());
  EXPECT_EQ(Main->EShuser->text(), U("Пользователь: amb_t_admin"));
  // The cross-contract lists, the bill lists and the penalty history come with the contracts
  // library.
  EXPECT_TRUE(Main->NObjList->isVisible());
  EXPECT_TRUE(Main->nBillList->menuAction()->isVisible());
  EXPECT_TRUE(Main->NGFineHst->isVisible());
  EXPECT_FALSE(Main->nPays->menuAction()->isVisible());
  EXPECT_TRUE(Main->nStrPar->isVisible());
  EXPECT_TRUE(Main->nPrintCfg->menuAction()->isVisible());
  // The settlement centre's items name the centre.
  EXPECT_EQ(Main->nClrPay->text(), U("Выписки из ЦОП"));
  EXPECT_EQ(Main->nSendPacket->text(), U("Отправка перечней в ЦОП"));
  // Items without a window behind them are not shown.
  EXPECT_FALSE(Main->nDeskWrk->isVisible());
  EXPECT_FALSE(Main->nMaketWrd->isVisible());

  // With the contract lists wired in, their items and buttons show and open them by kind.
  QList<int> opened;
  RegisterSetlOpener(kOpenAgrList, [&](QWidget*, int Kind) { opened << Kind; });
  RegisterSetlOpener(kOpenAgrFlatList, [&](QWidget*, int Kind) { opened << Kind; });
  Main->BuildRefMenu();
  EXPECT_TRUE(Main->nAgrFirms->isVisible());
  EXPECT_TRUE(Main->BtnAgrFirms->isVisible());
  EXPECT_EQ(Main->BtnAgrFlat->toolTip(), U("Договоры с физ.лицами"));
  Main->BtnAgrFirms->trigger();
  Main->NAgrFlat->trigger();
  EXPECT_EQ(opened, (QList<int>{1, 2}));
  EXPECT_TRUE(amb::test::grabPng(Main.get(), amb::test::screensFolder() + QStringLiteral("/setl_main.png")));

  Main->close();
  QApplication::processEvents();
  EXPECT_FALSE(Main->Arm->Started);
  EXPECT_TRUE(Prompter.Texts().isEmpty()) << Prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

// A start without one of the two configurations ends with the configuration's name.
// The debt-registry export is the main database administrator's, with the exchange switch only.
TEST_F(SetlMainTest, DebtRegistryExportNeedsAdministratorAndSwitch) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(Main->NReeOstExp->isVisible());
  Main->Arm->Switches << kAgrExchangeSwitch;
  Main->BuildRefMenu();
  EXPECT_TRUE(Main->NReeOstExp->isVisible());
  CurrentDatabase()->IsAdmin = false;
  Main->BuildRefMenu();
  EXPECT_FALSE(Main->NReeOstExp->isVisible());
  // The contract registries stay hidden for good.
  EXPECT_FALSE(Main->NRstrIn->isVisible());
  EXPECT_FALSE(Main->nRstrOut->isVisible());
}

TEST_F(SetlMainTest, MissingConfigurationEndsTheStart) {
  for (const char* name : {"Schet", "SFAct"}) {
    ResetProcess();
    ASSERT_TRUE(amb::test::WriteProgramIni(kIni));
    RepCfgList().RemoveCfg(QString::fromLatin1(name));
    TSetlArm arm;
    arm.SetAsCurrent();
    try {
      arm.Start();
      ADD_FAILURE() << name << ": the start went on";
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), U("Отчет ") + QString::fromLatin1(name) + U(" не найден")) << name;
    }
    RegisterSetlReportConfigs();
    ActPSCfg();
  }
}

// Without the column the note stays the configuration's own and no UPDATE runs; with it the
// note comes from and goes to AgrMainPars.
TEST_F(SetlMainTest, BillNoteFollowsTheSchetNoteColumn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto* cfg = dynamic_cast<TRepCfgSchV*>(RepCfgList().FindCfg(QStringLiteral("Schet")));
  ASSERT_NE(cfg, nullptr);
  EXPECT_FALSE(Main->Arm->SchetNote());
  cfg->Comm = U("Своя строка");
  const int before = Updates();
  cfg->Save();
  EXPECT_EQ(Updates(), before);
  EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("Schet"), QStringLiteral("Comm"), QString()), U("Своя строка"));
  // The date question is the configuration's own setting.
  EXPECT_FALSE(cfg->AskDateDoc);
  cfg->AskDateDoc = true;
  cfg->Save();
  cfg->AskDateDoc = false;
  cfg->Load();
  EXPECT_TRUE(cfg->AskDateDoc);

  Admin->Exec(U("ALTER TABLE AgrMainPars ADD SchetNote VARCHAR(500), ADD ActPSClientIsCustomer INT;"
                "UPDATE AgrMainPars SET SchetNote = 'Из базы', ActPSClientIsCustomer = 1"));
  const int loaded = Updates();
  cfg->Load();
  EXPECT_TRUE(Main->Arm->SchetNote());
  EXPECT_EQ(cfg->Comm, U("Из базы"));
  cfg->Comm = U("Новая");
  cfg->Save();
  EXPECT_EQ(Updates(), loaded + 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT SchetNote FROM AgrMainPars")), U("Новая"));

  TRepCfgActPS* act = ActPSCfg();
  act->ClientIsCustomer = false;
  act->Load();
  EXPECT_TRUE(Main->Arm->ActPSClientIsCustomer());
  EXPECT_TRUE(act->ClientIsCustomer);
  act->ClientIsCustomer = false;
  act->Save();
  EXPECT_EQ(Value(QStringLiteral("SELECT ActPSClientIsCustomer FROM AgrMainPars")), QStringLiteral("0"));
}

// One place item per active place in list order, in the still hidden menus; the place buttons
// follow the first place of each kind, the flat buttons hide without a flat place.
TEST_F(SetlMainTest, PlaceMenusAndButtons) {
  ASSERT_NO_FATAL_FAILURE(Start());
  TPlaceList& places = PlaceList();
  ASSERT_GT(places.Count(), 2);
  places.Places(1)->SetVisible(false);
  Main->BuildPlaceMenus();
  QStringList expected;
  for (int i = 0; i < places.Count(); ++i)
    if (places.Places(i)->Visible()) expected << places.Places(i)->Caption();
  for (QMenu* menu : {Main->nBillList, Main->nPays}) {
    QStringList items;
    for (QAction* a : menu->actions())
      if (qobject_cast<TMenuBilItem*>(a)) items << a->text();
    EXPECT_EQ(items, expected) << menu->objectName().toStdString();
    // The place items come first.
    EXPECT_TRUE(qobject_cast<TMenuBilItem*>(menu->actions().first()));
  }
  // The bill lists come with the contracts library; the payment lists once the payments library
  // registers them, which this start does not.
  EXPECT_TRUE(Main->nBillList->menuAction()->isVisible());
  EXPECT_FALSE(Main->nPays->menuAction()->isVisible());
  // A rebuild replaces the items.
  Main->BuildPlaceMenus();
  int count = 0;
  for (QAction* a : Main->nBillList->actions()) count += qobject_cast<TMenuBilItem*>(a) ? 1 : 0;
  EXPECT_EQ(count, expected.size());

  QList<int> bills, pays;
  RegisterSetlOpener(kOpenBillList, [&](QWidget*, int Index) { bills << Index; });
  RegisterSetlOpener(kOpenPayList, [&](QWidget*, int Index) { pays << Index; });
  Main->BuildPlaceMenus();
  int firstLegal = -1, firstFlat = -1;
  for (int i = 0; i < places.Count(); ++i) {
    if (!places.Places(i)->Visible()) continue;
    if (places.Places(i)->PayerRef() == 1 && firstLegal < 0) firstLegal = i;
    if (places.Places(i)->PayerRef() == 2 && firstFlat < 0) firstFlat = i;
  }
  ASSERT_GE(firstLegal, 0);
  ASSERT_GE(firstFlat, 0);
  EXPECT_TRUE(Main->BtnBil->isVisible());
  EXPECT_TRUE(Main->BtnBilFlat->isVisible());
  EXPECT_EQ(Main->BtnBil->text(), places.Places(firstLegal)->Caption());
  EXPECT_EQ(Main->BtnPay->toolTip(), U("Платежи (") + places.Places(firstLegal)->Caption() + U(")"));
  Main->BtnBil->trigger();
  Main->BtnPayFlat->trigger();
  EXPECT_EQ(bills, QList<int>{firstLegal});
  EXPECT_EQ(pays, QList<int>{firstFlat});

  for (int i = 0; i < places.Count(); ++i)
    if (places.Places(i)->PayerRef() == 2) places.Places(i)->SetVisible(false);
  Main->BuildPlaceMenus();
  EXPECT_FALSE(Main->BtnBilFlat->isVisible());
  EXPECT_FALSE(Main->BtnPayFlat->isVisible());
  EXPECT_TRUE(Main->BtnBil->isVisible());
  EXPECT_TRUE(Main->BtnPay->isVisible());
  // An unknown caption opens nothing.
  EXPECT_THROW(Main->OpenPlaceBills(U("Нет такого")), std::exception);
  EXPECT_EQ(bills.size(), 1);
}

// Budget mode follows the BudCode column: with it a budget choice is written to AgrMainPars;
// without it the item and the status stay hidden and the choice writes nothing.
TEST_F(SetlMainTest, BudgetChoiceIsWrittenInBudgetMode) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(Main->NBudCode->isVisible());
  EXPECT_TRUE(Main->EBudget->isVisible());
  SetCurrentBudCode(7);
  EXPECT_EQ(Value(QStringLiteral("SELECT BudCode FROM AgrMainPars")), QStringLiteral("7"));
  SetCurrentBudCode(0);
  EXPECT_EQ(Value(QStringLiteral("SELECT BudCode FROM AgrMainPars")), QStringLiteral("0"));
  EXPECT_EQ(Main->EBudget->text(), U("Бюджет: Не определен"));
}

TEST_F(SetlMainTest, WithoutBudCodeTheBudgetChoiceChangesNothing) {
  Admin->Exec(U("ALTER TABLE AgrMainPars DROP COLUMN BudCode"));
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(AgrSets().HasBudCode);
  EXPECT_FALSE(Main->NBudCode->isVisible());
  EXPECT_FALSE(Main->EBudget->isVisible());
  const int before = Updates();
  SetCurrentBudCode(9);
  Main->BudDSRecordChanged();
  EXPECT_EQ(Updates(), before);
  EXPECT_TRUE(Prompter.Texts().isEmpty()) << Prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

// The parameter list editors take changes only with "Общие параметры" or "Платежи" of the
// contract right "Настройка", and only when their list has lines.
void CheckListEditor(QAction* Item, bool Editable) {
  bool seen = false, okShown = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* ok = Window->findChild<QPushButton*>(QStringLiteral("BtnOk"));
    seen = ok != nullptr;
    okShown = ok && !ok->isHidden();
    Window->close();
  });
  Item->trigger();
  EXPECT_TRUE(seen) << Item->text().toStdString();
  EXPECT_EQ(okShown, Editable) << Item->text().toStdString();
}

TEST_F(SetlMainTest, ListEditorsNeedTheSettingsRight) {
  Admin->Exec(U("UPDATE UsrRights SET value = 'Строки параметров' WHERE usr = 5 AND defcode = 456"));
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_FALSE(AgrRights()->SettingsAllowed(3));
  CheckListEditor(Main->nPerPar, false);
}

// The administrator of the demo holds the right; the coded strings come with demo lines.
TEST_F(SetlMainTest, ListEditorsWithTheSettingsRight) {
  Admin->Exec(AmbSchema::DemoScript(QStringLiteral("494_setl_param_strings.sql")));
  ASSERT_NO_FATAL_FAILURE(Start());
  for (QAction* item : {Main->nPerPar, Main->nStrPar}) CheckListEditor(item, true);
  Main->close();
  QApplication::processEvents();
  Main.reset();
  Admin->Exec(U("UPDATE UsrRights SET value = 'Платежи' WHERE usr = 5 AND defcode = 456"));
  ASSERT_NO_FATAL_FAILURE(Start());
  CheckListEditor(Main->nPerPar, true);
}

// On the enterprise database the start says so.
TEST_F(SetlMainTest, EnterpriseDatabaseIsAnnounced) {
  Admin->Exec(U("INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Setl', 'FGUPBase', '1')"));
  Prompter.Answer(IDOK);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(Main->Arm->FGUPBase());
  EXPECT_EQ(Prompter.Texts(), QStringList{U("Программа запущена на базе предприятия.")});
}

// Under Vosk the alias comes from the program's file and no login dialog shows, even when the
// dialog would offer the alias.
TEST_F(SetlMainTest, VoskSkipsTheLoginDialog) {
  QFile::copy(QDir(amb::test::TestDatabase::Instance().AliasFolder()).filePath(QStringLiteral("Aliases.ini")),
              QDir(TAmbLocalServer::SettingsFolder()).filePath(QStringLiteral("Aliases.ini")));
  ASSERT_TRUE(amb::test::WriteProgramIni("[Aliases]\nMainDB=Test\nGlbPasswordWithAlias=1\n[Printer]\nNoPrinterMessaged=1\n[boot]\nshuser=amb_t_admin\n"));
  ProgramSwitches = QStringLiteral("Vosk");
  QString dialog;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      dialog = w->metaObject()->className();
      w->close();
    }
  });
  guard.start(200);
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_TRUE(dialog.isEmpty()) << dialog.toStdString();
  EXPECT_TRUE(GlbPasswordWithAlias);
  QFile::remove(QDir(TAmbLocalServer::SettingsFolder()).filePath(QStringLiteral("Aliases.ini")));
}

// The switch "MDI" in any of its spellings opens the lists as modeless windows.
TEST(SetlMain, SwitchMdiOpensTheListsModeless) {
  ResetProcess();
  SetSetlOptions();
  const QStringList saved = TAmbApplication::RawArguments();
  struct TRow {
    QStringList Arguments;
    bool Mdi;
  };
  const TRow rows[] = {{{QStringLiteral("setl")}, false},
                       {{QStringLiteral("setl"), QStringLiteral("/MDI")}, true},
                       {{QStringLiteral("setl"), QStringLiteral(" - mdi ")}, true},
                       {{QStringLiteral("setl"), QStringLiteral("MDIX")}, false}};
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Arguments.join(QLatin1Char(' ')).toStdString());
    TAmbApplication::SetRawArguments(r.Arguments);
    TFormMain main;
    EXPECT_EQ(main.MdiMode, r.Mdi);
    EXPECT_EQ(main.ModelessWindows, r.Mdi);
  }
  TAmbApplication::SetRawArguments(saved);
  ResetProcess();
}

}  // namespace

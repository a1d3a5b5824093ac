// eng's start and main window on the real test cluster with the demo rows: the contract
// workstation's start, the menu by the rights of the technical part, the object lists found
// again, the settings window and its stores, and the demo tree.
#include "FakePrinterBackend.h"
#include "AmbSchema.h"
#include "AgrDisting.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AliasFile.h"
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbLocalServer.h"
#include "AmbSqlIniFile.h"
#include "DataSet.h"
#include "EngMainForm.h"
#include "EngRights.h"
#include "Firm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FormIni.h"
#include "GrdArm.h"
#include "GridEngObj.h"
#include "GridStyleFrame.h"
#include "GuiTest.h"
#include "IniRec.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "SetlParameters.h"
#include "ShellSettings.h"
#include "StartTest.h"
#include "TestDatabase.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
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
  FreeEngRights();
}

const QByteArray kIni = "[Aliases]\nMainDB=Test\n[Printer]\nNoPrinterMessaged=1\n";

QString Demo(const char* Name) { return AmbSchema::DemoScript(QLatin1String(Name)); }

class EngMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetProcess();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM UsrList; DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM AmbIniFile;"
                  "TRUNCATE AgrMainPars, AgrParStr, AgrHdr, AgrObj, AgrObjSch, EngObj, EngObjApr, EngObjHst, EngHst,"
                  " EngObjCluMns, EngObjPrs, EngWhoSrv, nomops RESTART IDENTITY;"
                  "DELETE FROM ClrRegion; INSERT INTO ClrRegion (Code, Name) VALUES (20, 'Город');"
                  "INSERT INTO UsrList (UsrCode, UsrName, ShrName) VALUES (5, 'amb_t_admin', 'adm');"));
    for (const char* demo : {"450_setl_contracts.sql", "455_setl.sql", "455_eng_objects.sql"}) Admin->Exec(Demo(demo));
    Admin->Exec(U("INSERT INTO UsrRights (usr, defcode, value) SELECT 5, defcode, value FROM UsrRights WHERE usr = 1"));
    ASSERT_TRUE(amb::test::WriteProgramIni(kIni));
    SetEngOptions();
    CheckVersionOnStart = false;
    InstallPrompterHooks();
    InstallLibMainHooks();
    InstallPrintHooks();
    RegisterEngReportConfigs();
  }
  void TearDown() override {
    amb::test::ForgetPrintHooks();
    if (Main) {
      for (QMdiSubWindow* w : Main->MdiArea() ? Main->MdiArea()->subWindowList() : QList<QMdiSubWindow*>()) w->close();
      Main->close();
      QApplication::processEvents();
      Main.reset();
    }
    for (const char* key : {"nCross", "nCrossJrn", "nFreeClues", "nSrb", "nFalseAnalysis"}) UnregisterEngOpener(QLatin1String(key));
    ResetProcess();
  }
  void Start() {
    Main = std::make_unique<TFormMain>();
    Main->show();
    QApplication::processEvents();
    ASSERT_TRUE(Main->Arm->Started) << Prompter.Texts().join(QLatin1Char('\n')).toStdString();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  amb::test::ScriptedPrompter Prompter;
  std::unique_ptr<TFormMain> Main;
};

// The contract workstation starts under eng's title and label; the turnover period it proposes
// is the month 27 days back.
TEST_F(EngMainTest, StartRunsTheContractSteps) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(ProgramId, QStringLiteral("eng"));
  EXPECT_EQ(Main->Arm->GetArmLabel(), QStringLiteral("eng"));
  EXPECT_EQ(Main->windowTitle(), kEngTitle);
  EXPECT_EQ(CurrentGrdArm(), Main->Arm);
  EXPECT_NE(Main->Arm->FindSection(QStringLiteral("Bil")), nullptr);
  const QDate back = QDate::currentDate().addDays(-27);
  EXPECT_EQ(OborotParms().MinMonth, back.month());
  EXPECT_EQ(OborotParms().MinYear, back.year());
  struct Case {
    QDate Today;
    int Month, Year;
  } const cases[] = {{QDate(2026, 1, 27), 12, 2025}, {QDate(2026, 1, 28), 1, 2026}, {QDate(2026, 3, 27), 2, 2026}};
  for (const Case& c : cases) {
    SetOborotDefaults(c.Today);
    EXPECT_EQ(OborotParms().MinMonth, c.Month) << c.Today.toString().toStdString();
    EXPECT_EQ(OborotParms().MinYear, c.Year) << c.Today.toString().toStdString();
  }
  SetOborotDefaults(QDate::currentDate());
  // The demo rights of the technical part came with the rights load.
  EXPECT_EQ(EngRightsInstance()->ObjectsLevel, 2);
  EXPECT_TRUE(EngRightsInstance()->ExportAllowed);
  EXPECT_EQ(Main->EShuser->text(), U("Пользователь: amb_t_admin"));
  EXPECT_FALSE(Main->BtnBar->isVisible());
  EXPECT_FALSE(Main->nPrintCfg->actions().isEmpty());
  // The references menu in the given order, separators included.
  QList<int> numbers;
  Main->ListMenuRefs(nullptr, numbers);
  EXPECT_EQ(numbers.mid(numbers.size() - 22),
            (QList<int>{1, 2, 3, 3500, 0, 108, 109, 103, 0, 602, 612, 3001, 0, 113, 617, 609, 0, 604, 605, 616, 607, 606}));
}

// The menu by the rights: objects and flats enabled by their levels, the cross items and their
// separators only with the cross level, no export items without AgrExpRec.
TEST_F(EngMainTest, MenuRights) {
  // Other cases of the run register these windows; here they stand for unregistered ones.
  for (const char* key : {"nRepSrbAll", "nFitters"}) UnregisterEngOpener(QLatin1String(key));
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const char* key : {"nCross", "nCrossJrn", "nFreeClues", "nSrb", "nFalseAnalysis"})
    RegisterEngOpener(QLatin1String(key), [](QWidget*) {});
  struct Case {
    int Objects, Flats, Cross, Alarms;
    bool ObjList, FlatList, CrossItems, AlarmItems;
  } const cases[] = {
      {0, 2, 0, 0, false, true, false, false},
      {2, 0, 1, 1, true, false, true, true},
      {1, 1, 0, 2, true, true, false, true},
  };
  TEngRights* r = EngRightsInstance();
  for (const Case& c : cases) {
    r->ObjectsLevel = c.Objects;
    r->FlatsLevel = c.Flats;
    r->CrossLevel = c.Cross;
    r->FalseAlarmsLevel = c.Alarms;
    Main->ApplyRights();
    const std::string row = std::to_string(c.Objects) + std::to_string(c.Flats) + std::to_string(c.Cross) + std::to_string(c.Alarms);
    EXPECT_EQ(Main->nObjList->isEnabled(), c.ObjList) << row;
    EXPECT_EQ(Main->nFlatList->isEnabled(), c.FlatList) << row;
    for (QAction* a : {Main->nCross, Main->nCrossJrn, Main->nFreeClues, Main->nCrossJrnSep})
      EXPECT_EQ(a->isVisible(), c.CrossItems) << row << " " << a->objectName().toStdString();
    for (QAction* a : {Main->nSrb, Main->nSrbSep, Main->nFalseAnalysis})
      EXPECT_EQ(a->isVisible(), c.AlarmItems) << row << " " << a->objectName().toStdString();
    // The causes-by-periods report is there whatever the rights, and so is its separator.
    EXPECT_TRUE(Main->nRepSrbOnPeriod->isVisible()) << row;
    EXPECT_TRUE(Main->nFalseAnalysisSep->isVisible()) << row;
  }
  // The report items stand right after "Анализ ложных сработок"; unregistered windows are hidden.
  const QList<QAction*> reports = Main->nReports->actions();
  const int at = int(reports.indexOf(Main->nFalseAnalysis));
  EXPECT_EQ(reports.value(at + 1), Main->nRepSrbAll);
  EXPECT_EQ(reports.value(at + 2), Main->nRepSrbOnPeriod);
  EXPECT_FALSE(Main->nRepSrbAll->isVisible());
  EXPECT_FALSE(Main->nFitters->isVisible());
  EXPECT_TRUE(Main->nShowQR->isVisible());
  // The demo user may export and the export table is there: the items are made, hidden while
  // the export library has not registered their windows.
  EXPECT_TRUE(r->ExportAllowed);
  ASSERT_NE(Main->nExport, nullptr);
  ASSERT_NE(Main->nExportCfg, nullptr);
  EXPECT_EQ(Main->nExport->text(), U("Экспорт"));
  EXPECT_EQ(Main->nExportCfg->text(), U("Настройка экспорта"));
  EXPECT_FALSE(Main->nExport->isVisible());
  EXPECT_FALSE(Main->nExportCfg->isVisible());
}

// "Список объектов" twice brings back the same window with its filter as the user left it; it
// lists the demo tree in tree order with removed objects hidden.
TEST_F(EngMainTest, ObjectListFoundAgain) {
  ASSERT_NO_FATAL_FAILURE(Start());
  int asked = 0;
  // The main list asks its filter first: the filter window is answered with OK.
  auto answer = [&asked] {
    amb::test::onModal([&asked](QWidget* W) {
      ++asked;
      if (auto* d = qobject_cast<QDialog*>(W)) d->accept();
      else W->close();
    });
  };
  answer();
  Main->nObjList->trigger();
  QApplication::processEvents();
  auto* first = Main->findChild<TGridEngObjAllFirm*>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowTitle(), U("Объекты"));
  first->FltCollapsed->SetIsOn(false);
  first->Reopen();
  QApplication::processEvents();
  QStringList rows;
  TDataSet* ds = first->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    rows << ds->FieldByName(QStringLiteral("ObjKey"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("StatCode"))->AsString();
  EXPECT_EQ(rows.join(QLatin1Char(' ')), QStringLiteral("5001:16 5002:16 5003:16 5004:32 5005:16 5007:0"));
  Main->nObjList->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Main->findChildren<TGridEngObjAllFirm*>().size(), 1);
  EXPECT_FALSE(first->FltCollapsed->GetIsOn());
  first->resize(1100, 320);
  EXPECT_TRUE(amb::test::grabPng(first, amb::test::screensFolder() + QStringLiteral("/eng_objects.png")));
  EXPECT_EQ(asked, 1);
}

// The settings window: its values from their stores, saved back; the user's servicing
// organisation removed at 0; town and district only with contract right 1.
TEST_F(EngMainTest, SettingsWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AgrSets().BaseLoopLen = 10;
  TformIni form;
  form.Setup();
  EXPECT_EQ(form.Pages->currentIndex(), 0);
  EXPECT_TRUE(form.EDefaultTown->isEnabled());
  EXPECT_EQ(form.Rec().FieldByName(QStringLiteral("BaseLoopLen"))->GetAsFloat(), 10.0);
  form.Rec().FieldByName(QStringLiteral("BaseLoopLen"))->SetAsFloat(2.5);
  form.Rec().FieldByName(QStringLiteral("DefaultTown"))->SetAsInteger(22);
  form.Rec().FieldByName(QStringLiteral("PcnCode"))->SetAsInteger(5002);
  form.EWhoSrvCode->SetKeyValue(Variant(std::int64_t(5001)));
  EXPECT_EQ(form.Frames[2]->lCaption->text(), QStringLiteral("В предварительной обработке"));
  form.Frames[1]->SetMode(1);
  QColorDialog::setCustomColor(0, QColor(1, 2, 3));
  ASSERT_TRUE(form.SaveRecord(actChange, &form.Rec()));
  EXPECT_EQ(UserSettingsFile()->ReadString(QStringLiteral("formIni_CustomColors"), QStringLiteral("ColorA"), QString()),
            QStringLiteral("FF010203"));
  QColorDialog::setCustomColor(0, Qt::white);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT BaseLoopLen::text || '/' || Town FROM AgrMainPars")), QStringLiteral("2.5/22"));
  EXPECT_EQ(SettingsStore()->ReadInteger(QStringLiteral("Default"), QStringLiteral("PcnCode"), 0), 5002);
  EXPECT_EQ(UserSettingsFile()->ReadInteger(QStringLiteral("eng"), QStringLiteral("WhoSrvCode"), 0), 5001);
  EXPECT_EQ(EnsureAgrGridStyle().GetMode(1), 1);
  amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/eng_settings.png"));

  // A new object takes the saved defaults.
  auto list = std::make_unique<TGridEngObjAllFirm>();
  list->DataRec = list->CreateRecord();
  int action = actAdd;
  list->ReadRecordForAction(action, Variant(0));
  EXPECT_EQ(FieldIntOf(list->DataRec, QStringLiteral("WhoSrvCode")), 5001);
  EXPECT_EQ(FieldIntOf(list->DataRec, QStringLiteral("TwnCode")), 22);
  EXPECT_EQ(FieldIntOf(list->DataRec, QStringLiteral("PcnCode")), 5002);
  delete list->DataRec;
  list->DataRec = nullptr;

  TformIni again;
  again.Setup();
  EXPECT_EQ(QColorDialog::customColor(0), QColor(1, 2, 3));
  EXPECT_EQ(again.Frames[1]->Mode, 1);
  EXPECT_EQ(again.WhoRec().FieldByName(QStringLiteral("WhoSrvCode"))->GetAsInteger(), 5001);
  again.EWhoSrvCode->SetKeyValue(Variant(std::int64_t(0)));
  ASSERT_TRUE(again.SaveRecord(actChange, &again.Rec()));
  EXPECT_FALSE(UserSettingsFile()->ValueExists(QStringLiteral("eng"), QStringLiteral("WhoSrvCode")));

  // Without contract right 1 the town and district are read only and keep their values.
  AgrRights()->SettingsBits = 0;
  TformIni limited;
  limited.Setup();
  EXPECT_FALSE(limited.EDefaultTown->isEnabled());
  EXPECT_FALSE(limited.EDefaultRegn->isEnabled());
  ASSERT_TRUE(limited.SaveRecord(actChange, &limited.Rec()));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Town FROM AgrMainPars")), QStringLiteral("22"));
}

}  // namespace

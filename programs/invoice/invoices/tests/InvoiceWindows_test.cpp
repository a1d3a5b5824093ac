// The invoice program's windows on the test database: the invoice list over its work table with
// its rests, entries and totals, the guards of its actions, the main window's items by centre
// and direction, and the debtor statement.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSchema.h"
#include "AmbSqlIniFile.h"
#include "BilCorSection.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormAskNums.h"
#include "FormBilCorSet.h"
#include "FormBilsChg.h"
#include "FormBill.h"
#include "FormBillFixAsk.h"
#include "CopyBill.h"
#include "StornoBill.h"
#include "FormMain.h"
#include "GridBilInv.h"
#include "GridClrDbCor.h"
#include "GridSelTotSum.h"
#include "GridToExcel.h"
#include "GuiTest.h"
#include "InvoiceArm.h"
#include "LibMainHooks.h"
#include "OleContainer.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "RefClass.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "TestWorkstation.h"
#include "WindowActions.h"
#include "XLReportPoints.h"
#include "XLRun.h"
#include "Workplace.h"

#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The main window without the workstation's start (the test's database is already open).
class TTestFormMain : public TFormMain {
public:
  bool StartWorkstation() override { return true; }
};

const char* kRows =
    "TRUNCATE bill, listblc, listnom, listtax, listfee, pay, listpay, BUHPROV, AmbNotice, AmbNoticeLst, AmbNoticeDst, AmbBillFix, ClrRegion;"
    "DELETE FROM Firm WHERE code BETWEEN 1 AND 9;"
    "INSERT INTO ClrRegion (Code, Name) VALUES (20, 'Город'), (5, 'Район');"
    "INSERT INTO Firm (code, shifr, name, Inn, Phone) VALUES (1, 'ОХР', 'Охрана', '5900000001', NULL),"
    " (2, 'ШК5', 'Школа № 5', '5900000002', '22-33-44'), (3, 'НЕОПР', 'Неопределенный', NULL, NULL);"
    // 1: 100 paid 40; 2: 100 paid 120 (with a notice); 3: reversed, 4: its storno; 5: of the
    // undefined correspondent; 6: entries on its block only; 7: incoming, other place.
    "INSERT INTO bill (keybill, keygroup, FlgDir, Place, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec, SumPrc, SumPay, SumStr,"
    "                  Reg, PMonth, PYear) VALUES"
    " (1, 1, 0, 'А1', '1', '2026-03-02', 1, 2, 1, 1, 100, 40, 0, 20, 3, 2026),"
    " (2, 2, 0, 'А1', '2', '2026-03-03', 1, 2, 1, 1, 100, 120, 0, 20, 3, 2026),"
    " (3, 3, 0, 'А1', '3', '2026-03-04', 1, 2, 1, 1, 100, 0, 100, 20, 3, 2026),"
    " (4, 3, 0, 'А1', '3', '2026-03-20', 1, 2, 1, 1, -100, 0, 50, 20, 3, 2026),"
    " (5, 5, 0, 'А1', '5', '2026-03-05', 1, 3, 1, 1, 50, 0, 0, 20, 3, 2026),"
    " (6, 6, 0, 'А1', '6', '2026-03-06', 1, 2, 1, 1, 70, 0, 0, 5, 3, 2026),"
    " (7, 7, 1, 'Б2', '7', '2026-03-07', 1, 1, 1, 2, 10, 0, 0, 20, 3, 2026);"
    "INSERT INTO listblc (keyBlc, KeyBill, SumAll) VALUES (60, 6, 70);"
    "INSERT INTO listtax (keylst, keybill, keyblc, sumall) VALUES (1, 1, NULL, 16.67), (2, 6, 60, 11.67);"
    "INSERT INTO BUHPROV (KeyProv, Table_Id, Doc_Id, Deb, Cre, SumPrv) VALUES"
    " (11, 'bill', 1, '205.31', '401.10', 100), (12, 'listblc', 60, '205.31', '401.30', 70), (10, 'listtax', 2, '401.10', '303.04', 11.67);"
    "INSERT INTO AmbNotice (ID, Doc_Id, Table_Id) VALUES (1, 2, 'bill');"
    "INSERT INTO pay (keypay, KeyGroup, FlgDir, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr, Reg) VALUES"
    " (1, 1, 0, '2025-12-20', 1, 2, 30, 0, 0, 20), (2, 2, 0, '2026-03-10', 1, 2, 160, 160, 0, 20);"
    "INSERT INTO bill (keybill, keygroup, FlgDir, Place, DateReg, SprPay, CodePay, SumPrc, Reg) VALUES"
    " (8, 8, 0, 'А1', '2025-11-01', 1, 2, 200, 20);"
    "SELECT setval(pg_get_serial_sequence('bill','keybill'), 100);"
    "SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), (SELECT max(keylst) FROM listtax));";

class InvoiceWindowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    Admin->Exec(QStringLiteral("DELETE FROM AmbIniFile; INSERT INTO AmbIniFile (Section, Name, Value) VALUES ('Bill','FirmCode','3');"));
    Db = amb::test::OpenTestWorkstation({.SettingsStore = true, .UserSettings = true});
    ASSERT_TRUE(Db);
    InstallLibMainHooks();
    Execute = MainFormHooks::ExecuteListWindow;
    MainFormHooks::ExecuteListWindow = [this](QWidget* Form, int& Result) {
      if (auto* list = qobject_cast<TFormDataSet*>(Form)) {
        list->AskFilter = false;
        list->KeepAskFilter = false;
        list->NonModal = true;
      }
      return Execute ? Execute(Form, Result) : false;
    };
    Main = std::make_unique<TTestFormMain>();
    Cou = static_cast<TCouSection*>(Main->Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    Cou->CouNo = 20;
    Bil = static_cast<TInvoiceSection*>(Main->Arm->AddSection(ArmSectionClass<TInvoiceSection>(), QStringLiteral("Bil")));
    Bil->SetDatabase(Db);
    Bil->PlaceBill = U("А1");
    Bil->PlacePay = U("П1");
    auto* cor = static_cast<TBilCorSection*>(Main->Arm->AddSection(ArmSectionClass<TBilCorSection>(), QStringLiteral("Bill")));
    cor->SetDatabase(Db);
    cor->Open();
    cor->LoadSettings();
  }
  void TearDown() override {
    Main.reset();
    MainFormHooks::ExecuteListWindow = Execute;
    OpenPaymentListHook = nullptr;
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  TGridBilInv* OpenList() {
    TGridBilInv* list = Main->OpenBillList();
    list->FltDateReg->SetIsOn(false);
    // Every centre up to the city's: the district's invoice too.
    list->FltCou->SetIsOn(false);
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // "key:paid/rest/reversed deb>cre notice" of each row, by key.
  QStringList Rows(TGridBilInv* List) {
    QMap<int, QString> rows;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const auto m = [ds](const char* F) { return QString::number(ds->FieldByName(QString::fromLatin1(F))->AsCurrency().ToDouble()); };
      const auto t = [ds](const char* F) { return ds->FieldByName(QString::fromLatin1(F))->AsString(); };
      rows.insert(ds->FieldByName(QStringLiteral("KeyBill"))->AsInteger(),
                  t("KeyBill") + QLatin1Char(':') + m("SumPay") + QLatin1Char('/') + m("SumRest") + QLatin1Char('/') + m("SumStr") +
                      QLatin1Char(' ') + t("Deb") + QLatin1Char('>') + t("Cre") + QLatin1Char(' ') + t("NoticeExist"));
    }
    return rows.values();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::function<bool(QWidget*, int&)> Execute;
  std::unique_ptr<TTestFormMain> Main;
  TCouSection* Cou = nullptr;
  TInvoiceSection* Bil = nullptr;
};

// Rests, reversals, the first entry (the invoice's, else its block's) and notices, and totals
// equal to one SUM over the same condition.
TEST_F(InvoiceWindowsTest, ListRowsAndTotals) {
  Bil->FlgDirBill = 0;
  TGridBilInv* list = OpenList();
  EXPECT_EQ(Rows(list), (QStringList{U("1:40/60/0 205.31>401.10 "), U("2:100/0/0 > *"), U("3:0/0/100 > "), U("4:0/0/0 > "),
                                     U("5:0/50/0 > "), U("6:0/70/0 205.31>401.30 "), U("8:0/200/0 > ")}));
  EXPECT_EQ(list->TotalCount, 7);
  const QString sums = Admin->Scalar(QStringLiteral("SELECT SUM(COALESCE(SumPrc,0))::numeric(19,2) FROM bill WHERE FlgDir=0 AND Place='А1'"));
  EXPECT_EQ(QString::number(list->TotalSumPrc.ToDouble(), 'f', 2), sums);
  EXPECT_EQ(list->TotalSumRest.ToDouble(), 380.0);
  EXPECT_EQ(list->TotalSumPay.ToDouble(), 140.0);
  EXPECT_DOUBLE_EQ(list->TotalSumTax.ToDouble(), 28.34);
  EXPECT_EQ(list->ESumRest->text(), U(" 380,00 "));
  EXPECT_EQ(list->EShowCount->text(), QStringLiteral(" 7 "));
  // The work table is gone once the list is open.
  TAmbQuery q;
  q.SQL().Assign({QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmpbills') IS NULL")});
  RunQuery(&q, true);
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
}

// "Суммы выделенного", from the "Выделение" menu and from the grid's pop-up menu, opens the
// totals window of the marked rows; the list's own totals panel stays as it was.
TEST_F(InvoiceWindowsTest, SumsOfMarkedRowsOpenTheTotalsWindow) {
  Bil->FlgDirBill = 0;
  TGridBilInv* list = OpenList();
  InstallGridExportHooks();
  QStringList captions;
  TotalsHooks::Execute = [&](TGridSelTotSum* W) { captions << W->windowTitle(); };
  struct TReset {
    ~TReset() {
      TotalsHooks::Execute = nullptr;
      GridWindowHooks::ShowTotals = nullptr;
    }
  } reset;
  TDataSet* ds = list->GetDataSet();
  ds->Locate(QStringLiteral("KeyBill"), Variant(6), TLocateOptions(0));
  list->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  QAction* inMenu = nullptr;
  for (QAction* a : list->nSelect->actions())
    if (a->text() == U("Суммы выделенного")) inMenu = a;
  ASSERT_NE(inMenu, nullptr);
  inMenu->trigger();
  list->NSumSelected->trigger();
  EXPECT_EQ(captions, (QStringList{U("Итоги (Отмечено 1 из 7)"), U("Итоги (Отмечено 1 из 7)")}));
  EXPECT_EQ(list->EShowCount->text(), QStringLiteral(" 7 "));
}

// "Неопределённые корреспонденты": "yes" keeps the invoices of the correspondent of the section
// "Bill" only, "no" hides them.
TEST_F(InvoiceWindowsTest, UndefinedCorrespondentsFilter) {
  Bil->FlgDirBill = 0;
  TGridBilInv* list = OpenList();
  list->FltUnDef->SetIsOn(true);
  list->FltUnDef->Value = true;
  list->Reopen();
  EXPECT_EQ(list->GetRecordCount(), 1);
  list->FltUnDef->Value = false;
  list->Reopen();
  EXPECT_EQ(list->GetRecordCount(), 6);
  // The correspondent's name filter joins both sides.
  list->FltUnDef->SetIsOn(false);
  auto* name = list->Flt->findChild<TFltString*>(QStringLiteral("FltBilCorName"));
  ASSERT_NE(name, nullptr);
  name->Value = U("школа");
  name->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(list->GetRecordCount(), 6);
  EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("CorName"))->AsString(), U("Школа № 5"));
}

// "Мульти-отчет" runs the report for each marked row, logs each and comes back to the row.
TEST_F(InvoiceWindowsTest, MultiReportOverMarkedRows) {
  Bil->FlgDirBill = 0;
  TGridBilInv* list = OpenList();
  TDataSet* ds = list->GetDataSet();
  TAmbDBGrid* grid = list->DataGrid();
  for (int key : {2, 1}) {
    ds->Locate(QStringLiteral("KeyBill"), Variant(key), TLocateOptions(0));
    grid->SelectedRows().SetCurrentRowSelected(true);
  }
  ds->Locate(QStringLiteral("KeyBill"), Variant(5), TLocateOptions(0));
  TXLPointControlItem point;
  QList<int> keys;
  point.OnParams = [&](TXLPointControlItem*, TXLPointParamData&) { keys << list->CurrentKey().ToInt(); };
  list->MultiReportLogSilent = true;
  // Each marked invoice's workbook is handed to the viewer; none is started here.
  QStringList opened;
  OleContainerHooks::OpenDocument = [&](const QUrl& Url) {
    opened << Url.toLocalFile();
    return true;
  };
  struct TReset {
    ~TReset() { OleContainerHooks::OpenDocument = nullptr; }
  } reset;
  amb::test::ScriptedPrompter prompter;
  const QStringList log = list->RunMultiReport(&point);
  EXPECT_EQ(opened.size(), 2) << opened.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(keys, (QList<int>{1, 2}));
  EXPECT_EQ(log, (QStringList{U("Печать финансовых документов."), U("Документ №1 от 02.03.2026 отправлен на печать"),
                              U("Документ №2 от 03.03.2026 отправлен на печать"),
                              U("Печать финансовых документов завершена.\r\n2 успешно передано на печать.")}));
  EXPECT_EQ(list->CurrentKey().ToInt(), 5);
}

// Reversed invoices open for viewing only (their storno stays editable); an invoice with notices is not deleted.
TEST_F(InvoiceWindowsTest, ActionGuards) {
  Bil->FlgDirBill = 0;
  TGridBilInv* list = OpenList();
  amb::test::ScriptedPrompter prompter;
  const struct {
    int Key, Action, Result;
  } rows[] = {{3, actChange, actView}, {4, actDelete, actDelete}, {1, actChange, actChange}};
  for (const auto& r : rows) {
    list->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(r.Key), TLocateOptions(0));
    int action = r.Action;
    list->CheckAction(action, Variant(r.Key));
    EXPECT_EQ(action, r.Result) << r.Key;
  }
  prompter.Answer(IDOK);
  list->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(2), TLocateOptions(0));
  int action = actDelete;
  list->CheckAction(action, Variant(2));
  EXPECT_EQ(action, actNone);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Есть извещения! Удалите их вначале")});
  // No bill place: a new invoice is refused.
  Bil->PlaceBill.clear();
  action = actAdd;
  EXPECT_ANY_THROW(list->CheckAction(action, Variant()));
}

// Direction 2 opens the list unfiltered, 0 and 1 filtered to it; a second click shows the same
// window with the places given again.
TEST_F(InvoiceWindowsTest, DirectionAndPlacesFromTheSection) {
  const struct {
    int Direction;
    bool FilterOn;
    int Rows;
  } rows[] = {{2, false, 8}, {1, true, 1}, {0, true, 7}};
  TGridBilInv* first = nullptr;
  for (const auto& r : rows) {
    Bil->FlgDirBill = r.Direction;
    TGridBilInv* list = OpenList();
    if (!first) first = list;
    EXPECT_EQ(list, first);
    EXPECT_EQ(list->FltBilFlgDir->GetIsOn(), r.FilterOn) << r.Direction;
    EXPECT_EQ(list->GetRecordCount(), r.Rows) << r.Direction;
  }
}

// A centre other than the head one has neither the debtor statement nor the undefined
// correspondents' settings; "Платежи" waits for its window.
TEST_F(InvoiceWindowsTest, MainWindowItemsByCentre) {
  Main->ApplyVisibility();
  EXPECT_TRUE(Main->nDebtors->isVisible());
  EXPECT_TRUE(Main->nUnDefCor->isVisible());
  EXPECT_FALSE(Main->nPay->isVisible());
  EXPECT_TRUE(Main->nBill->isVisible());
  Cou->CouNo = 5;
  Main->ApplyVisibility();
  EXPECT_FALSE(Main->nDebtors->isVisible());
  EXPECT_FALSE(Main->nUnDefCor->isVisible());
  TPaymentListRequest asked;
  OpenPaymentListHook = [&asked](const TPaymentListRequest& R) { asked = R; };
  Bil->FlgDirBill = 1;
  Bil->FltPlacePay = U("П1");
  Main->ApplyVisibility();
  EXPECT_TRUE(Main->nPay->isVisible());
  Main->nPay->trigger();
  EXPECT_EQ(asked.Direction, 1);
  EXPECT_EQ(asked.FltPlacePay, U("П1"));
  Main->UpdateStatusItems();
  EXPECT_EQ(Main->EBilPlace->text(), U("Место счета: А1"));
  EXPECT_EQ(Main->EPayPlace->text(), U("Место платежа: П1"));
  EXPECT_EQ(Main->EBudget->text().left(8), U("Бюджет: "));
}

// The debtor statement: before the year, the year's invoices and payments, the last payment and
// the rest per payer and centre; storno copies left out.
TEST_F(InvoiceWindowsTest, DebtorStatement) {
  const int year = QDate::currentDate().year();
  Admin->Exec(QStringLiteral("UPDATE bill SET DateReg = DateReg + make_interval(years => %1 - 2026);"
                             "UPDATE pay SET DateReg = DateReg + make_interval(years => %1 - 2026);").arg(year));
  amb::test::ScriptedPrompter prompter;
  TGridClrDbCor* list = Main->OpenDebtorList();
  list->Reopen();
  QStringList rows;
  TDataSet* ds = list->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const auto m = [ds](const char* F) { return QString::number(ds->FieldByName(QString::fromLatin1(F))->AsCurrency().ToDouble()); };
    rows << ds->FieldByName(QStringLiteral("RegionCode"))->AsString() + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("Name"))->AsString() +
                QLatin1Char(' ') + m("SumBeg") + QLatin1Char('/') + m("SumPrc") + QLatin1Char('/') + m("SumPay") + QLatin1Char('/') +
                m("SumRest") + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("Phone"))->AsString();
  }
  EXPECT_EQ(rows, (QStringList{U("5 Школа № 5 0/70/0/70 22-33-44"), U("20 Неопределенный 0/50/0/50 "),
                               U("20 Школа № 5 170/200/160/210 22-33-44")}));
}

}  // namespace

namespace {

// The demo rows in the main window and the invoice list, grabbed for a person to look at.
TEST_F(InvoiceWindowsTest, DemoScreens) {
  Admin->Exec(QStringLiteral("TRUNCATE bill, listblc, listnom, listtax, listfee, pay, listpay, BUHPROV, AmbNotice, AmbNoticeLst, AmbNoticeDst;"
                             "DELETE FROM Firm WHERE code BETWEEN 1 AND 20;"));
  AmbSchema::ApplyDemo(*Admin);
  Bil->PlaceBill = QStringLiteral("01");
  Bil->PlacePay = QStringLiteral("03");
  Bil->FltPlaceBill = QStringLiteral("01");
  Bil->FltPlacePay = QStringLiteral("03");
  Bil->FlgDirBill = 2;
  auto* buh = static_cast<TBuhSection*>(Main->Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
  buh->SetDatabase(Db);
  LoadCurrentPlan();
  SetCurrentBudCode(1);
  Main->ModelessWindows = true;
  Main->resize(1250, 600);
  Main->show();
  QApplication::processEvents();
  TGridBilInv* list = OpenList();
  if (QWidget* sub = list->parentWidget()) sub->setGeometry(0, 0, 1240, 520);
  QApplication::processEvents();
  Main->UpdateStatusItems();
  // The demo's invoice of the current month is half paid.
  EXPECT_EQ(list->TotalCount, 12);
  EXPECT_EQ(list->TotalSumRest.ToDouble(), 24000 - 10000 + 36000 + 12500 + 1800 + 4000 + 9600 + 12000);
  QStringList names;
  TDataSet* ds = list->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next()) names << ds->FieldByName(QStringLiteral("CorName"))->AsString();
  EXPECT_TRUE(names.contains(U("МАОУ \"Средняя школа № 5\""))) << names.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(amb::test::grabPng(Main.get(), amb::test::screensFolder() + QStringLiteral("/invoice-main.png")));
  list->resize(1200, 360);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/invoice-bills.png")));
  TGridClrDbCor* debtors = Main->OpenDebtorList();
  debtors->Reopen();
  if (QWidget* sub = debtors->parentWidget()) sub->setGeometry(0, 0, 1150, 300);
  QApplication::processEvents();
  EXPECT_GE(debtors->GetRecordCount(), 4);
  EXPECT_TRUE(amb::test::grabPng(debtors, amb::test::screensFolder() + QStringLiteral("/invoice-debtors.png")));
}

// Marks the invoices Keys of List and stands on Current.
void Mark(TGridBilInv* List, std::initializer_list<int> Keys, int Current) {
  TDataSet* ds = List->GetDataSet();
  for (int key : Keys) {
    ds->Locate(QStringLiteral("KeyBill"), Variant(key), TLocateOptions(0));
    List->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  }
  ds->Locate(QStringLiteral("KeyBill"), Variant(Current), TLocateOptions(0));
}

// "Изменение счетов-фактур": refused with no group ticked; the ticked kind given to the marked
// invoices only, and the marks taken off.
TEST_F(InvoiceWindowsTest, MassChangeOfMarkedInvoices) {
  Admin->Exec(U("DELETE FROM reference WHERE code=41; INSERT INTO reference (code, type, shifr, name) VALUES (41, 'счета', 'СФ', 'Счет-фактура')"));
  Bil->FlgDirBill = 0;
  TGridBilInv* list = OpenList();
  Mark(list, {1, 2}, 2);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  bool stayed = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilsChg*>(Window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), U("Изменение счетов-фактур"));
    form->BtnOk->click();
    stayed = form->isVisible();
    form->CbCodeType->setChecked(true);
    form->ECodeType->SetKeyValue(Variant(41));
    form->BtnOk->click();
  });
  list->nBilsChg->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет отмеченных")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(keybill||':'||COALESCE(CodeType,0)||' '||PMonth, ',' ORDER BY keybill) FROM bill WHERE keybill<=5")),
            QStringLiteral("1:41 3,2:41 3,3:0 3,4:0 3,5:0 3"));
  EXPECT_EQ(list->DataGrid()->SelectedRows().Count(), 0);
}

// "Перенумерация документов": from the last marked to the first, an empty step as 1, the
// correction's storno left out; the prefix is kept as typed, also after a second save.
TEST_F(InvoiceWindowsTest, RenumberingOfMarkedInvoices) {
  Admin->Exec(QStringLiteral("INSERT INTO AmbBillFix (ID, SrcBill, StrBill) VALUES (1, 3, 4)"));
  Bil->FlgDirBill = 0;
  TGridBilInv* list = OpenList();
  for (const char* prefix : {"-'А'", "-'А'"}) {
    Mark(list, {1, 2, 4, 5}, 1);
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TFormAskNums*>(Window);
      ASSERT_NE(form, nullptr);
      form->eBeg->setText(QStringLiteral("10"));
      form->eStep->clear();
      form->ePref->clear();
      amb::test::typeText(form->ePref, U(prefix));
      form->BtnOk->click();
    });
    list->nRenumber->trigger();
    QApplication::processEvents();
    EXPECT_EQ(SettingsStore()->ReadString(QStringLiteral("boot"), QStringLiteral("PrefSF"), QString()), U(prefix));
  }
  EXPECT_EQ(AskNumsForm()->ePref->text(), U("-'А'"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(keybill||':'||NumReg, ',' ORDER BY keybill) FROM bill WHERE keybill<=5")),
            U("1:12-'А',2:11-'А',3:3,4:3,5:10-'А'"));
}

// "Поиск/добавление корреспондентов" for the invoice of the placeholder correspondent: the rows
// matching the ticked requisites, the whole reference with none ticked, one marked row required;
// "Установить" and "Добавить" write both code columns.
TEST_F(InvoiceWindowsTest, CorrespondentOfPlaceholderInvoice) {
  Admin->Exec(U("UPDATE Firm SET KPP='590101001', Account='40702810000000000002', MFO='045773999', NameBank='Другой банк' WHERE code=2;"
                "UPDATE bill SET Name_Recv='Школа № 5', INN_Recv=' 5900000002', KPP_Recv='590101001', Account_Recv='40702810000000000002',"
                " BIC_Recv='045773603', Bank_Recv='Банк', SprDst=1, CodeDst=3 WHERE keybill=5;"));
  SettingsStore()->EraseSection(QStringLiteral("FormBilCorSet_1"));
  Bil->FlgDirBill = 0;
  TGridBilInv* list = OpenList();
  // Not a placeholder: nothing opens.
  list->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(1), TLocateOptions(0));
  list->nBilCorSet->trigger();
  list->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(5), TLocateOptions(0));
  const int firms = Admin->Scalar(QStringLiteral("SELECT count(*) FROM Firm")).toInt();
  int matching = 0, unticked = 0;
  QString caption;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilCorSet*>(Window);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    matching = form->_TGrid->GetRecordCount();
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/bill-correspondent-search.png"));
    for (QCheckBox* b : form->Boxes) b->setChecked(false);
    unticked = form->_TGrid->GetRecordCount();
    form->BtnOk->click();
    form->Boxes[0]->setChecked(true);
    form->_TGrid->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
    form->BtnOk->click();
  });
  list->nBilCorSet->trigger();
  QApplication::processEvents();
  EXPECT_EQ(caption, U("Поиск/добавление корреспондентов"));
  EXPECT_EQ(matching, 1);
  EXPECT_EQ(unticked, firms);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Необходимо отметить одну запись для простановки")});
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT CodePay||' '||CodeDst FROM bill WHERE keybill=5")), QStringLiteral("2 2"));
  // The ticks are kept per reference.
  QString ticks;
  for (const char* key : {"INN", "KPP", "Account", "Name"})
    ticks += SettingsStore()->ReadBool(QStringLiteral("FormBilCorSet_1"), QLatin1String(key), false) ? QLatin1Char('1') : QLatin1Char('0');
  EXPECT_EQ(ticks, QStringLiteral("1000"));

  // "Добавить": a new legal entity from the requisites.
  Admin->Exec(QStringLiteral("UPDATE bill SET CodePay=3, CodeDst=3 WHERE keybill=5"));
  list->Reopen();
  list->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(5), TLocateOptions(0));
  const auto saved = RefDialogHooks::RunEditWindow;
  RefDialogHooks::RunEditWindow = [](TCustomRef&, int Mode, TTableRec& Rec) {
    EXPECT_EQ(Mode, int(actAdd));
    return Rec.Insert();
  };
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBilCorSet*>(Window);
    ASSERT_NE(form, nullptr);
    form->BtnAdd->click();
  });
  list->nBilCorSet->trigger();
  QApplication::processEvents();
  RefDialogHooks::RunEditWindow = saved;
  const QString code = Admin->Scalar(QStringLiteral("SELECT CodePay FROM bill WHERE keybill=5"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT CodeDst FROM bill WHERE keybill=5")), code);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Name||'|'||Inn||'|'||KPP||'|'||Account||'|'||NameBank||'|'||MFO||'|'||path||'|'||Kind FROM Firm WHERE code=") + code),
            U("Школа № 5|5900000002|590101001|40702810000000000002|Банк|045773603|\\|0"));
}

// "Сторно" of the list: the pair recorded as a correction in the storno's transaction; the
// correcting document asked for with the kept window and recorded as the destination once
// stored; an invoice of the placeholder correspondent is not reversed.
TEST_F(InvoiceWindowsTest, StornoRecordsTheCorrection) {
  Admin->Exec(U("DELETE FROM reference WHERE code=41; INSERT INTO reference (code, type, shifr, name) VALUES (41, 'счета', 'СФ', 'Счет-фактура');"
                "UPDATE bill SET CodeType=41"));
  Bil->FlgDirBill = 0;
  const auto savedStorno = AskStornoBillDate;
  const auto savedCopy = AskCopyBillDate;
  AskStornoBillDate = [](TDateTime& Date) {
    Date = TDateTime::EncodeDate(2026, 3, 25);
    return true;
  };
  AskCopyBillDate = [](TDateTime& Date) {
    Date = TDateTime::EncodeDate(2026, 3, 26);
    return true;
  };
  TGridBilInv* list = OpenList();
  list->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(5), TLocateOptions(0));
  list->nStorno->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM bill WHERE keygroup=5")), QStringLiteral("1"));

  list->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(1), TLocateOptions(0));
  bool copyFirst = false;
  amb::test::onModal([&](QWidget* Window) {
    auto* ask = qobject_cast<TFormBillFixAsk*>(Window);
    ASSERT_NE(ask, nullptr);
    copyFirst = ask->RbCopy->isChecked();
    ask->BtnOk->click();
  });
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBill*>(Window);
    ASSERT_NE(form, nullptr);
    form->BtnOk->click();
  });
  list->nStorno->trigger();
  QApplication::processEvents();
  AskStornoBillDate = savedStorno;
  AskCopyBillDate = savedCopy;
  EXPECT_TRUE(copyFirst);
  const QString storno = Admin->Scalar(QStringLiteral("SELECT keybill FROM bill WHERE keygroup=1 AND keybill<>1"));
  const QString copy = Admin->Scalar(QStringLiteral("SELECT keybill FROM bill WHERE keygroup=keybill AND DateReg='2026-03-26'"));
  ASSERT_FALSE(storno.isEmpty());
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT NumReg||' '||SrcBill||' '||StrBill||' '||DstBill FROM AmbBillFix")),
            QStringLiteral("1 1 ") + storno + QLatin1Char(' ') + copy);
  // The copy is of the reversed invoice, not of its storno.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumPrc::numeric(19,2)||' '||NumReg FROM bill WHERE keybill=") + copy), QStringLiteral("100.00 1"));
}

// The list's copy stores the copy whole before its window opens; the window's cancel removes it
// with its rows, "Отказ" of the date writes nothing.
TEST_F(InvoiceWindowsTest, CopyThroughTheList) {
  Bil->FlgDirBill = 0;
  const auto saved = AskCopyBillDate;
  bool cancelDate = true;
  AskCopyBillDate = [&](TDateTime& Date) {
    Date = TDateTime::EncodeDate(2026, 3, 26);
    return !cancelDate;
  };
  TGridBilInv* list = OpenList();
  list->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(6), TLocateOptions(0));
  const QString before = Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill)||' '||(SELECT count(*) FROM listblc)"));
  list->BtnCopy->trigger();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill)||' '||(SELECT count(*) FROM listblc)")), before);
  cancelDate = false;
  QString stored;
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormBill*>(Window);
    ASSERT_NE(form, nullptr);
    stored = Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill)||' '||(SELECT count(*) FROM listblc)"));
    form->BtnCancelClick();
  });
  list->BtnCopy->trigger();
  QApplication::processEvents();
  AskCopyBillDate = saved;
  EXPECT_EQ(stored, QStringLiteral("9 2"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT (SELECT count(*) FROM bill)||' '||(SELECT count(*) FROM listblc)")), before);
}

}  // namespace

// paydoc's main window, the payment order list and edit window, driven as a user drives them
// on the test database.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbApplication.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSpeedButton.h"
#include "AmbSqlIniFile.h"
#include "BankArm.h"
#include "CntUslg.h"
#include "CustomRef.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "DopReport.h"
#include "AmbFldRefLookup.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "PaydocWorkstation.h"
#include "QueryUtils.h"
#include "FltString.h"
#include "FormPlp.h"
#include "FormString.h"
#include "GridPlp.h"
#include "GridSedHdr.h"
#include "GridSedLst.h"
#include "SedRec.h"
#include "TreeSedLst.h"
#include "GridPlpOsnov.h"
#include "GuiTest.h"
#include "JPanel.h"
#include "LibMainHooks.h"
#include "MainForm.h"
#include "PgConnection.h"
#include "PayRequests.h"
#include "PaySection.h"
#include "PlpDialogs.h"
#include "PlpExport.h"
#include "PlpRec.h"
#include "RefClass.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "WorkbookRows.h"
#include "XLObjectSimple.h"
#include "XLWorkbook.h"

#include <QtCore/QDir>
#include <algorithm>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <ostream>
#include <thread>

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in the global namespace
// beside QString, outside the unnamed one below. Without it a failed comparison would print a
// string as a container of characters instead of readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The template travels as a bound parameter, so the bytes of the workbook need no quoting. The
// insert does not replace an earlier template of the same name; callers delete the rows of the arm
// first.
void StoreTemplate(const QString& Arm, const QString& Name, const QByteArray& Template) {
  TAmbQuery q;
  q.SetParamCheck(true);
  q.SQL().Assign({QStringLiteral("INSERT INTO XLReportHdr (Arm, Name, Template) VALUES (:a, :n, :t)")});
  q.SetParamValue(QStringLiteral("a"), Variant(Arm));
  q.SetParamValue(QStringLiteral("n"), Variant(Name));
  q.SetParamValue(QStringLiteral("t"), Variant(Template));
  q.ExecSQL();
}

// The workbooks sent to the printer, kept in Dir.
struct TPrintedBooks {
  // The hook stands in for the printer: it copies the workbook under a name taken from the count
  // so far, print0.xlsx, then print1.xlsx, and returns true as a successful print would. The copy
  // is what tests read, so they do not depend on how long the printed file itself is kept.
  TPrintedBooks() {
    XLPrintWorkbookHook = [this](QWidget*, const QString& File, int, bool, TOfficeSession*) {
      const QString copy = Dir.filePath(QStringLiteral("print%1.xlsx").arg(Files.size()));
      QFile::copy(File, copy);
      Files << copy;
      return true;
    };
  }
  // The hook is global and its lambda holds a pointer to this object, so it must be gone before
  // the object is. It is set to null and not to an earlier hook, so use one such object at a time.
  ~TPrintedBooks() { XLPrintWorkbookHook = nullptr; }
  QTemporaryDir Dir;
  // The copies in the order they were printed. The size of this list also names the next copy, so
  // nothing should be removed from it between prints.
  QStringList Files;
};

// Finds an item by its Kind property, so the order and the captions of the menu may change. It
// returns null when no item has that kind. An item without the property reads as kind 0.
QAction* KindItem(QAction* Report, int Kind) {
  for (QAction* a : Report->menu()->actions())
    if (a->property("Kind").toInt() == Kind) return a;
  return nullptr;
}

// The main window without the workstation's start (the test's database is already open); the
// visibility rules run as the start would run them.
const char* kRows =
    "DELETE FROM PlpOsnovanie; DELETE FROM plp; DELETE FROM AmbContract; DELETE FROM AmbSedLst; DELETE FROM Firm;"
    "INSERT INTO Firm (code, shifr, name, del, Inn, KPP, NameBank, Mfo, Account) VALUES"
    " (1, 'УО', 'Управление образования', 0, '5902290123', '590201001', 'Отделение Пермь', '045773001', '40204810800000000123'),"
    " (2, 'ЭНЕРГО', 'Энергосбыт', 0, '5904123456', '590401001', 'ПАО Сбербанк', '045773603', '40702810449770012345'),"
    " (3, 'ВОДА', 'Водоканал', 0, '5902817382', '590201001', 'ПАО Сбербанк', '045773603', '40702810549090112233');"
    "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Comm, Del, SprCor, CodeCor, RegCode, IsBO, NumBO, SumRub, NumBOOFK) VALUES"
    " (1, 'Э-17', '2026-01-15', 'Электроэнергия', 0, 1, 2, 20, 1, '0156300001', 10000, '0356-17'),"
    " (2, 'В-3', '2026-01-18', 'Вода', 0, 1, 3, 20, 1, '0156300002', 5000, '0356-18');"
    "INSERT INTO plp (keyplp, NumDoc, DateReg, RegCode, CodePay, CodeRec, SumDoc, Fix, CurStat, FlgRemoved, FlgErr, DateSend,"
    "                 ImpCode, CntCode, COSGU, Name_Rec, Account_Rec, Bank_Rec) VALUES"
    " (1, 1, '2026-11-02', 20, 1, 2, 5000, 'Электроэнергия за октябрь', 1, 0, 0, '2026-11-03', NULL, 1, '223', 'Энергосбыт', '1', 'Б'),"
    " (2, 2, '2026-11-05', 20, 1, 2, 2000, 'Электроэнергия, доплата', 0, 0, 0, NULL, NULL, 1, '223', 'Энергосбыт', '1', 'Б'),"
    " (3, 3, '2026-11-06', 20, 1, 2, 9000, 'Ошибочный платеж', 1, 1, 0, NULL, NULL, 1, '223', 'Энергосбыт', '1', 'Б'),"
    " (4, 4, '2026-11-07', 5, 2, 3, 700, 'Вода школы', 0, 0, 1, '2026-11-08', NULL, NULL, '223', 'Водоканал', '1', 'Б'),"
    " (5, 5, '2026-11-09', 20, 1, 3, 800, 'Из казначейства', 1, 0, 0, NULL, 'aaaaaaaa-0000-0000-0000-000000000001', NULL, '223',"
    "  'Водоканал', '1', 'Б'),"
    " (6, 6, '2026-11-10', 20, 1, 3, 900, 'Из казначейства, строка удалена', 1, 0, 0, NULL,"
    "  'aaaaaaaa-0000-0000-0000-000000000002', NULL, '223', 'Водоканал', '1', 'Б');"
    "INSERT INTO AmbSedLst (ImpCode, IsDeb) VALUES ('aaaaaaaa-0000-0000-0000-000000000001', 2),"
    " ('aaaaaaaa-0000-0000-0000-000000000003', 1);"
    "SELECT setval(pg_get_serial_sequence('plp', 'keyplp'), 100);"
    "SELECT setval(pg_get_serial_sequence('ambcontract', 'keycnt'), 100);";

// Tests rely on how the seeded orders differ. Orders 1, 2, 3, 5 and 6 belong to centre 20 and
// order 4 to centre 5. Orders 1 and 4 have an export date, and order 3 is withdrawn. Orders 5 and
// 6 have a treasury code, but only the code of order 5 has a line in AmbSedLst. Obligation 1 is
// 10000.00 with 5000.00 and 2000.00 of live orders, which leaves 3000.00. The sequences stand at
// 100, so a key given by the database is above the seeded ones.
class PlpWindowsTest : public PaydocWorkstationTest {
protected:
  void SetUp() override {
    OpenWorkstationOn(kRows);
  }
  // The date filter is switched off because the orders have fixed dates in November 2026, and the
  // result must not depend on the day of the run. The centre filter stays as it starts, so a test
  // that needs order 4 has to switch FltCou off and reopen.
  TGridPlp* OpenList() {
    Main->show();
    QApplication::processEvents();
    TGridPlp* list = Main->OpenPlpList();
    list->FltDateReg->SetIsOn(false);
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  // The keys are sorted, so an expectation does not depend on the order of the rows. The walk runs
  // to the end of the dataset and leaves it there; a test that goes on to use the current row must
  // call GoTo afterwards.
  QList<int> Keys(TGridPlp* List) {
    QList<int> keys;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("keyplp"))->AsInteger();
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  // Marks the rows of Keys as a user ticks them.
  void Mark(TGridPlp* List, const QList<int>& Keys) {
    // The grid marks its current row, so the dataset is moved to a row before that row is marked.
    // Marks are added to those already there, and the walk ends past the last row, which is why
    // callers follow with GoTo.
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (Keys.contains(ds->FieldByName(QStringLiteral("keyplp"))->AsInteger()))
        List->DataGrid()->SelectedRows().SetCurrentRowSelected(true);
  }
  // Returns with the dataset standing on the order. If the key is not in the list, the loop ends
  // at the end of the data without a failure, and the mistake shows up in the checks that follow.
  void GoTo(TGridPlp* List, int Key) {
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("keyplp"))->AsInteger() == Key) return;
  }
};

// This is the visibility of the action itself. An item inside a hidden menu can still count as
// shown, so a menu is checked by its own menuAction.
bool Shown(QAction* A) { return A->isVisible(); }

// The items by centre, rights and tables.
TEST_F(PlpWindowsTest, MainWindowVisibility) {
  // One flag may stand for several items that go together: Incoming also covers the treasury
  // register and its separator, Demands the cash-expense register, BankImport the bank report.
  // Centre 35 is the case that separates statements and checks from the rest.
  struct Case {
    int Cou;
    bool Statements, Checks, Demands, Incoming, BankImport;
  };
  const Case cases[] = {
      {20, true, true, true, true, true},
      {35, true, true, false, false, false},
      {5, false, false, false, false, false},
      {0, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    Cou->CouNo = c.Cou;
    // Every action is made visible before the rules run, so each case starts alike and a check for
    // a hidden item cannot pass on what the previous case left hidden.
    for (QAction* a : Main->findChildren<QAction*>()) a->setVisible(true);
    Main->ApplyVisibility();
    EXPECT_EQ(Shown(Main->nBorder->menuAction()), c.Statements) << c.Cou;
    EXPECT_EQ(Shown(Main->nBnkChk), c.Checks) << c.Cou;
    EXPECT_EQ(Shown(Main->nPlt), c.Demands) << c.Cou;
    EXPECT_EQ(Shown(Main->nImpDebPP), c.Incoming) << c.Cou;
    EXPECT_EQ(Shown(Main->nSedHdr), c.Incoming) << c.Cou;
    EXPECT_EQ(Shown(Main->nSepSed), c.Incoming) << c.Cou;
    EXPECT_EQ(Shown(Main->NGPlpReestr3), c.Demands) << c.Cou;
    EXPECT_EQ(Shown(Main->nBnkImp), c.BankImport) << c.Cou;
    EXPECT_EQ(Shown(Main->nRepBnk), c.BankImport) << c.Cou;
    EXPECT_TRUE(Shown(Main->nPlp)) << c.Cou;
    EXPECT_TRUE(Shown(Main->nLimWait)) << c.Cou;
  }

  // Without the view right on orders and demands the whole menu goes; without general
  // settings both settings items go, the budget and the requisites stay.
  Cou->CouNo = 20;
  TBankRight* rights = BankRight();
  ASSERT_TRUE(rights);
  // The right to add is left without the right to view. The document menu must go all the same,
  // which shows that viewing is what counts and not the mere presence of some right.
  rights->PlpRights = MakeActionSet({actAdd});
  rights->PltRights = TActionSet();
  rights->GeneralSettings = false;
  Main->ApplyVisibility();
  EXPECT_FALSE(Shown(Main->nDoc->menuAction()));
  EXPECT_FALSE(Shown(Main->nBord));
  EXPECT_FALSE(Shown(Main->nPlace));
  EXPECT_TRUE(Shown(Main->NBudCode));
  EXPECT_TRUE(Shown(Main->nCodeRec));
  EXPECT_TRUE(Shown(Main->NMFWindows->menuAction()));

  // A database without the treasury registers loses them and the incoming orders.
  rights->PlpRights = MakeActionSet({actView});
  // The table is renamed instead of dropped, and renamed back before the checks, so a failed
  // expectation does not leave the database without it. ApplyVisibility has to run between the two
  // renames to see the table missing.
  Admin->Exec(QStringLiteral("ALTER TABLE AmbSedHdr RENAME TO AmbSedHdr_off;"));
  Main->ApplyVisibility();
  Admin->Exec(QStringLiteral("ALTER TABLE AmbSedHdr_off RENAME TO AmbSedHdr;"));
  EXPECT_TRUE(Shown(Main->nDoc->menuAction()));
  EXPECT_FALSE(Shown(Main->nSedHdr));
  EXPECT_FALSE(Shown(Main->nZFHdr));
  EXPECT_FALSE(Shown(Main->nImpDebPP));
  EXPECT_FALSE(Shown(Main->nSepSed));
  EXPECT_EQ(Main->nZFHdr->property("tag").toInt(), 1);
}

// Each register item opens its own window once and shows it again on later clicks; the kind is
// set when the window is made.
TEST_F(PlpWindowsTest, SedRegistersOnePerItem) {
  Main->show();
  QApplication::processEvents();
  TGridSedHdr* days = Main->OpenSedRegister(0);
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->RegisterKind(), 0);
  // The same pointer is expected, not just an equal window: a second call for a kind must find the
  // window made by the first.
  EXPECT_EQ(Main->OpenSedRegister(0), days);
  TGridSedHdr* queries = Main->OpenSedRegister(1);
  ASSERT_NE(queries, nullptr);
  EXPECT_NE(queries, days);
  EXPECT_EQ(queries->RegisterKind(), 1);
  EXPECT_EQ(queries->windowTitle(), U("Реестр запросов на выяснение принадлежности платежа"));
  // The two windows opened above have already raised the counter, so the difference is checked.
  // The click adds one run while the number of register windows stays at two, so an existing
  // window was shown again.
  const int before = Executed;
  Main->nSedHdr->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Executed, before + 1);
  EXPECT_EQ(Main->findChildren<TGridSedHdr*>().size(), 2);
}

// A statement day shows its documents as the tree, one page a direction; a day of queries shows
// them as the query list.
TEST_F(PlpWindowsTest, SedDayPagesShowTheDaysDocuments) {
  // Explicit keys need OVERRIDING SYSTEM VALUE because the identity columns would otherwise refuse
  // them. Document 21 has the same direction as 11 but belongs to the next day, so a page that
  // forgot to limit itself to its day would show both. Documents 31 and 32 belong to day 3, the
  // one of kind 1.
  Admin->Exec(U("TRUNCATE AmbSedHdr, AmbSedLst;"
                "INSERT INTO AmbSedHdr (ID, Kind, DateReg, Account) OVERRIDING SYSTEM VALUE VALUES"
                " (1, 0, '2024-03-15', '03123'), (2, 0, '2024-03-16', '03123'), (3, 1, '2024-03-15', NULL);"
                "INSERT INTO AmbSedLst (ID, HdrCode, ImpCode, IsDeb, SUM_PP) OVERRIDING SYSTEM VALUE VALUES"
                " (11, 1, '00000011-0000-4000-8000-000000000000', 1, 300),"
                " (21, 2, '00000021-0000-4000-8000-000000000000', 1, 70),"
                " (31, 3, '00000031-0000-4000-8000-000000000000', 1, 10),"
                " (32, 3, '00000032-0000-4000-8000-000000000000', 1, 20);"));
  {
    // The window is given a pointer to this record. It is declared first so that it is destroyed
    // last, after the window.
    TSedHdrRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(1)));
    std::unique_ptr<TFormSedHdr> day(TChildFormAvto::CreateForRecord<TFormSedHdr>(nullptr, actView, &rec));
    day->show();
    QApplication::processEvents();
    // One tree a direction; the incoming page is the one shown first.
    const QList<TTreeSedLst*> trees = day->findChildren<TTreeSedLst*>();
    ASSERT_EQ(trees.size(), 2);
    // The order in which findChildren returns the two trees is not relied on; the tree of
    // direction 1 is picked by asking it.
    TTreeSedLst* incoming = trees.first()->Direction() == 1 ? trees.first() : trees.last();
    EXPECT_EQ(incoming->Direction(), 1);
    TDataSet* ds = incoming->GetDataSet();
    ASSERT_TRUE(ds && ds->Active());
    QList<int> docs;
    // The tree may hold rows besides the documents, so only the rows with Ord 1 are collected, and
    // by LstID, the key of the document line.
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("Ord"))->AsInteger() == 1) docs << ds->FieldByName(QStringLiteral("LstID"))->AsInteger();
    EXPECT_EQ(docs, QList<int>({11})) << "the incoming document of day 1 only";
  }
  {
    TSedHdrRec rec;
    ASSERT_TRUE(rec.ReadByKey(Variant(3)));
    std::unique_ptr<TFormSedHdr> day(TChildFormAvto::CreateForRecord<TFormSedHdr>(nullptr, actView, &rec));
    day->show();
    QApplication::processEvents();
    QList<int> docs;
    for (TGridSedLst* list : day->findChildren<TGridSedLst*>()) {
      TDataSet* ds = list->GetDataSet();
      // A page whose data is not open is passed over, so the result is the documents of the open
      // lists together. They are sorted below because the pages may come in either order.
      if (!ds || !ds->Active()) continue;
      for (ds->First(); !ds->Eof(); ds->Next()) docs << ds->FieldByName(QStringLiteral("ID"))->AsInteger();
    }
    std::sort(docs.begin(), docs.end());
    EXPECT_EQ(docs, QList<int>({31, 32}));
  }
}

TEST_F(PlpWindowsTest, MainWindowMenusAndStatus) {
  Main->show();
  QApplication::processEvents();
  EXPECT_EQ(ProgramId, QStringLiteral("paydoc"));
  EXPECT_TRUE(CheckVersionOnStart);
  EXPECT_EQ(Main->nDoc->actions().last()->text(), U("Уведомления"));
  EXPECT_FALSE(Main->ButtonBar->isEnabled());
  EXPECT_EQ(Main->EBudget->text(), U("Бюджет: Не определен"));
  EXPECT_TRUE(Main->EShuser->text().startsWith(U("Пользователь: ")));
  EXPECT_TRUE(Main->PPlan->text().startsWith(U(" План счетов: ")));
  // The references: no bank directory without its table.
  QList<int> numbers;
  Main->ListMenuRefs(nullptr, numbers);
  // Number 14 depends on the AmbBank table, so the expected list follows what the test database
  // has. The table is then renamed away for a moment to show that the item goes with it and the
  // other five numbers keep their order.
  const bool banks = ::TableExists(QStringLiteral("AmbBank"));
  EXPECT_EQ(numbers, banks ? QList<int>({1, 2, 0, 107, 106, 14}) : QList<int>({1, 2, 0, 107, 106}));
  Admin->Exec(QStringLiteral("ALTER TABLE AmbBank RENAME TO AmbBank_off;"));
  numbers.clear();
  Main->ListMenuRefs(nullptr, numbers);
  Admin->Exec(QStringLiteral("ALTER TABLE AmbBank_off RENAME TO AmbBank;"));
  EXPECT_EQ(numbers, QList<int>({1, 2, 0, 107, 106}));
  // The accounting menu is there; windows of later builds stay out of sight.
  EXPECT_TRUE(Shown(Main->nBuhs));
  // The blanks and print settings of the order, the demand and the collection order are there.
  for (QAction* a : {Main->nBlankPlt, Main->nBlankInPor, Main->nPltTrebCfg, Main->nInPorCfg}) EXPECT_TRUE(Shown(a)) << a->objectName().toStdString();
  EXPECT_TRUE(Shown(Main->nBlank->menuAction()));
  EXPECT_TRUE(Shown(Main->nBlankPlp));
  EXPECT_TRUE(Shown(Main->nPltPorCfg));
  EXPECT_TRUE(Shown(Main->nRptView));
  EXPECT_TRUE(Shown(Main->nPlp));
  EXPECT_TRUE(Shown(Main->NBudCode));
  EXPECT_TRUE(Shown(Main->nCodeRec));

  // "Платежные поручения" twice: one window; "Входящие П/П" another of side 1.
  TGridPlp* first = Main->OpenPlpList();
  TGridPlp* second = Main->OpenPlpList();
  EXPECT_EQ(first, second);
  TGridPlp* incoming = Main->OpenIncomingPlpList();
  EXPECT_NE(incoming, first);
  EXPECT_EQ(incoming->StatementSide(), 1);
  EXPECT_TRUE(incoming->windowTitle().startsWith(U("Входящие П/П"))) << incoming->windowTitle().toStdString();
  EXPECT_TRUE(first->windowTitle().startsWith(U("Платежные поручения"))) << first->windowTitle().toStdString();
  EXPECT_FALSE(incoming->FltCurStat->GetIsOn());
  // Two calls for the order list and one for the incoming list give three, although there are only
  // two windows: the counter follows the openings and not the windows made.
  EXPECT_EQ(Executed, 3);
  first->close();
  QApplication::processEvents();
  // Closing the list does not destroy it. Opening it again must return the same object, and with
  // it the state the window holds.
  EXPECT_EQ(Main->OpenPlpList(), first);
  QApplication::processEvents();
  // The picture is saved for a person to look at. The test itself checks just that grabPng
  // succeeded, not what the picture shows.
  EXPECT_TRUE(amb::test::grabPng(Main.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_main_cou20.png")));
}

// A district centre sees the orders only, without statements, entries, checks and registers.
TEST_F(PlpWindowsTest, MainWindowOfADistrictCentre) {
  Cou->CouNo = 5;
  TGridPlp* list = OpenList();
  EXPECT_FALSE(Shown(Main->nBorder->menuAction()));
  EXPECT_FALSE(Shown(Main->nImpDebPP));
  EXPECT_TRUE(Shown(Main->nPlp));
  // With the centre filter off, order 4 of centre 5 appears beside the orders of centre 20. Order
  // 6 stays out even now, because that comes from its missing treasury line and not from the
  // centre.
  list->FltCou->SetIsOn(false);
  list->Reopen();
  EXPECT_EQ(Keys(list), QList<int>({1, 2, 3, 4, 5}));
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(Main.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_main_cou5.png")));
}

// The rows of the list: a fixed condition alone, a treasury order only while its line exists,
// the payer's INN and the withdrawal filters.
TEST_F(PlpWindowsTest, ListRowsAndFilters) {
  TGridPlp* list = OpenList();
  // The centre filter starts on the own centre.
  EXPECT_EQ(Keys(list), QList<int>({1, 2, 3, 5}));
  // The payer filter is made of parts, and the part at index 1 is the INN. Both the part and the
  // whole filter have to be switched on below for the condition to apply.
  auto* inn = qobject_cast<TFltString*>(list->FltPay->GetChild(1));
  ASSERT_TRUE(inn);
  // Firm 2 gets a new INN and becomes the payer of order 2. It is still the receiver of orders 1
  // and 3, so a filter that looked at the receiver would list them too. The value typed is 7700,
  // the beginning of the INN, so a partial match is enough.
  Admin->Exec(QStringLiteral("UPDATE Firm SET Inn = '7700000000' WHERE code = 2; UPDATE plp SET CodePay = 2 WHERE keyplp = 2"));
  inn->SetValueText(0, QStringLiteral("7700"));
  inn->SetIsOn(true);
  list->FltPay->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(Keys(list), QList<int>({2}));
  inn->SetIsOn(false);
  // This filter has three states. On with true it lists the withdrawn orders alone, here order 3;
  // on with false it lists the others, 1, 2 and 5; switched off it lists both.
  list->FltFlgRemoved->Value = true;
  list->FltFlgRemoved->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(Keys(list), QList<int>({3}));
  list->FltFlgRemoved->Value = false;
  list->Reopen();
  EXPECT_EQ(Keys(list), QList<int>({1, 2, 5}));
  // A fixed condition overrides the filters and the centre.
  list->FixedCondition = QStringLiteral("Plp.keyplp IN (4, 6)");
  list->Reopen();
  EXPECT_EQ(Keys(list), QList<int>({4, 6}));
  list->FixedCondition.clear();
  list->FltFlgRemoved->SetIsOn(false);
  // The statement side: only orders in incoming lines of that side.
  list->SetStatementSide(2);
  list->Reopen();
  EXPECT_EQ(Keys(list), QList<int>({5}));
  list->SetStatementSide(0);
  // An order from a treasury document goes with its statement line.
  Admin->Exec(QStringLiteral("DELETE FROM AmbSedLst"));
  list->Reopen();
  EXPECT_EQ(Keys(list), QList<int>({1, 2, 3}));
  // One SUM over the same condition.
  EXPECT_EQ(list->TotalSumText().toDouble(), 16000.0);
}

TEST_F(PlpWindowsTest, ListDisplayAndPicture) {
  TGridPlp* list = OpenList();
  list->FltCou->SetIsOn(false);
  list->Reopen();
  TDataSet* ds = list->GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("keyplp"), Variant(4), 0));
  // The table stores the number of the centre alone. The display text adds the name, so the
  // expectation is built with CouName and does not repeat a name that may change.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("RegCode"))->DisplayText(), QStringLiteral("5 - ") + CouName(5));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CurStat"))->DisplayText(), U("Черновик"));
  ASSERT_TRUE(ds->Locate(QStringLiteral("keyplp"), Variant(3), 0));
  EXPECT_EQ(ds->FieldByName(QStringLiteral("CurStat"))->DisplayText(), U("Оформлено"));
  EXPECT_TRUE(list->windowTitle().startsWith(U("Платежные поручения")));
  // The withdrawal command only from the city centre up.
  list->RefreshActionControls();
  EXPECT_TRUE(list->BtnRemove->isVisible());
  // The caption follows the current row. Order 3, located above, is bound to obligation 1, so the
  // command offers to take the obligation off; for an order without one it would offer to set it.
  EXPECT_EQ(list->nSetBO->text(), U("Снять БО"));
  ds->First();
  // The list sits in a frame of the MDI area, so its size on the screen is changed through that
  // parent.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(list->parentWidget())) frame->resize(1080, 420);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(Main.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_plp_list.png")));
  list->SelectColumnByField(QStringLiteral("FlgErr"));
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(Main.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_plp_list_flags.png")));
}

// Defaults of a new and a copied order, and the exported-order rule.
TEST_F(PlpWindowsTest, ListActionDefaults) {
  TAmbSqlIniFile* ini = SettingsStore();
  // Settings are kept per centre under a name with the number at its end, and a general one stands
  // without it. UvedFinOrgan exists in both forms and the one for centre 20 must win, while
  // UvedGRBS and UvedBossFIO exist only in the general form and are used as they are.
  ini->WriteString(U("Уведомления"), QStringLiteral("UvedGRBS"), QStringLiteral("074"));
  ini->WriteString(U("Уведомления"), QStringLiteral("UvedFinOrgan20"), U("Департамент финансов"));
  ini->WriteString(U("Уведомления"), QStringLiteral("UvedFinOrgan"), U("Не этот"));
  ini->WriteString(U("Уведомления"), QStringLiteral("UvedBossFIO"), U("Петров П.П."));
  ini->WriteString(QStringLiteral("PlpSvodReg"), QStringLiteral("PlpSvodReg20"), QStringLiteral("SR-20"));
  TGridPlp* list = OpenList();
  int action = actAdd;
  // CheckAction takes the action by reference and may change it, so it needs a variable and not a
  // constant. For a new order it also fills DataRec with the defaults that are read below.
  list->CheckAction(action, Variant(0));
  TFldsRec* rec = list->DataRec;
  ASSERT_TRUE(rec);
  const auto text = [rec](const char* Name) { return rec->FindField(QString::fromLatin1(Name))->GetAsString(); };
  EXPECT_EQ(text("GRBS"), QStringLiteral("074"));
  EXPECT_EQ(text("FinOrgan"), U("Департамент финансов"));
  EXPECT_EQ(text("BossFIO"), U("Петров П.П."));
  EXPECT_EQ(text("SvodReg"), QStringLiteral("SR-20"));
  EXPECT_EQ(rec->FindField(QStringLiteral("RegCode"))->GetAsInteger(), 20);
  EXPECT_EQ(rec->FindField(QStringLiteral("CurStat"))->GetAsInteger(), 0);
  EXPECT_EQ(rec->FindField(QStringLiteral("DateReg"))->GetAsDateTime().Value(), TDateTime::Today().Value());
  // The number after that of the last order stored, never 0.
  const int next = Admin->Scalar(QStringLiteral("SELECT NumDoc + 1 FROM plp ORDER BY keyplp DESC LIMIT 1")).toInt();
  EXPECT_EQ(rec->FindField(QStringLiteral("NumDoc"))->GetAsInteger(), next);
  EXPECT_GT(next, 0);

  // A copy of an executed order with an obligation and a treasury number.
  Admin->Exec(QStringLiteral("UPDATE plp SET FlgExec = 1, DateExec = '2026-11-04', NumObyaz = 'X', NumSed = '77' WHERE keyplp = 2"));
  action = actCopy;
  list->CheckAction(action, Variant(2));
  EXPECT_EQ(action, int(actCopy));
  // A copy starts a life of its own: the execution date, obligation, treasury number, export date,
  // treasury code and withdrawal flag of the original are emptied. FlgExec becomes 0 and not null,
  // and the purpose text is kept.
  for (const char* f : {"DateExec", "CntCode", "NumObyaz", "NumSed", "DateSend", "ImpCode", "FlgRemoved"})
    EXPECT_TRUE(rec->FindField(QString::fromLatin1(f))->IsNull()) << f;
  EXPECT_EQ(rec->FindField(QStringLiteral("FlgExec"))->GetAsInteger(), 0);
  EXPECT_EQ(text("Fix"), U("Электроэнергия, доплата"));

  // Exported: change turns into view with the message, unless the treasury marked it.
  amb::test::ScriptedPrompter prompter;
  // The prompter answers from a queue and records the texts it was asked, so the answer has to be
  // put in before the call that raises the message. Order 1 has an export date and no error flag,
  // which is the case that is refused.
  prompter.Answer(IDOK);
  action = actChange;
  list->CheckAction(action, Variant(1));
  EXPECT_EQ(action, int(actView));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Экспортированные записи изменять нельзя")});
  action = actDelete;
  // Order 4 has an export date too, but its FlgErr is 1, the treasury's mark. The action therefore
  // stays a deletion, and no answer is queued because no message is expected.
  list->CheckAction(action, Variant(4));
  EXPECT_EQ(action, int(actDelete));
}

// The export from the list's "Утилиты": the current row stands in when nothing is marked and
// keeps no mark; a draft is refused; a cancelled folder leaves the order unsent.
TEST_F(PlpWindowsTest, ExportFromTheList) {
  // The payer gets a reference entry whose short code is 01234. The name of the exported file is
  // expected to begin with this code further down, so the entry and its link from the firm must
  // exist before the export.
  Admin->Exec(U("DELETE FROM reference WHERE code = 9101;"
                "INSERT INTO reference (code, type, shifr, name) VALUES (9101, 'BP', '01234', 'Школа');"
                "UPDATE Firm SET BPCode = 9101 WHERE code = 1;"));
  TGridPlp* list = OpenList();
  QAction* item = list->findChild<QAction*>(QStringLiteral("nExpSel"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text(), U("Экспорт документов (для казначейства вер.2005.08)"));
  ASSERT_EQ(list->findChildren<QAction*>().size() > 17, true);
  TDataSet* ds = list->GetDataSet();
  QTemporaryDir dir;
  QStringList asked;
  // This hook replaces the folder dialog. The first call returns false, as a cancelled dialog
  // does, and later calls give the temporary folder. The count works out only because the draft is
  // refused before a folder is asked for, so the first call belongs to order 5.
  list->ChooseExportFolder = [&](QString& Dir) {
    asked << Dir;
    if (asked.size() == 1) return false;
    Dir = dir.path() + QStringLiteral("/");
    return true;
  };
  const auto goTo = [&](int Key) {
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("keyplp"))->AsInteger() == Key) return;
  };
  amb::test::ScriptedPrompter prompter;
  goTo(2);
  // Order 2 is a draft with CurStat 0. The question about one document is answered yes, and the
  // refusal comes after it, so two answers are needed in this order.
  prompter.AnswerYes().Answer(IDOK);
  list->nExpSelClick(item);
  EXPECT_EQ(prompter.Texts(), QStringList({U("Экспортировать 1 документа(ов)?"), U("Экспортировать можно только оформленные записи")}));
  EXPECT_EQ(list->DataGrid()->SelectedRows().Count(), 0);
  prompter.Clear();
  goTo(5);
  prompter.AnswerYes();
  list->nExpSelClick(item);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM plp WHERE keyplp = 5 AND DateSend IS NULL")), QStringLiteral("1"));
  goTo(5);
  prompter.AnswerYes().Answer(IDOK);
  list->nExpSelClick(item);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM plp WHERE keyplp = 5 AND DateSend IS NOT NULL")), QStringLiteral("1"));
  // Three texts have been recorded since the last Clear: the question of the cancelled export, the
  // same question of the second one, and the message with the file name, which is therefore at
  // index 2.
  ASSERT_EQ(prompter.Texts().size(), 3);
  EXPECT_TRUE(prompter.Texts()[2].startsWith(U("Произведен экспорт в файл ") + dir.path() + QStringLiteral("/01234"))) << prompter.Texts()[2].toStdString();
  // The hook returned the folder with a slash at its end, but the folder is remembered without it.
  EXPECT_EQ(list->LastExpDir, dir.path());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(list->DataGrid()->SelectedRows().Count(), 0);
}

// The exports and the request prints take orders of the list: with none listed they are off,
// and the request settings stay on.
TEST_F(PlpWindowsTest, ExportsAndRequestPrintsWaitForAnOrder) {
  TGridPlp* list = OpenList();
  ASSERT_GT(list->GetRecordCount(), 0);
  QList<QAction*> rowItems;
  // The items come from the table of export commands itself, so a command added there is covered
  // without a change to this test.
  for (const TExpCommand& c : ExpCommands()) {
    QAction* item = list->findChild<QAction*>(QLatin1String(c.Item));
    ASSERT_TRUE(item) << c.Item;
    rowItems << item;
  }
  QList<QAction*> settings;
  for (const char* name : {"nCashRequest", "nRefundRequest"}) {
    auto* menu = list->findChild<QMenu*>(QLatin1String(name));
    ASSERT_TRUE(menu) << name;
    // Kinds from 6 up are the settings of a request and need no order. The lower kinds act on an
    // order, so they are collected with the export items.
    for (QAction* kind : menu->actions()) (kind->property("Kind").toInt() >= 6 ? settings : rowItems) << kind;
  }
  // Reduces a group of items to its distinct states: on, off, or both joined by a comma when the
  // items disagree. One comparison with a single word thus proves that the whole group is alike.
  const auto enabled = [](const QList<QAction*>& Items) {
    QStringList r;
    for (QAction* a : Items) r << (a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    r.removeDuplicates();
    return r.join(QLatin1Char(','));
  };
  EXPECT_EQ(enabled(rowItems), QStringLiteral("on"));
  EXPECT_EQ(enabled(settings), QStringLiteral("on"));
  // No order has the key -1, and a fixed condition overrides the filters, so this empties the list
  // without touching the data.
  list->FixedCondition = QStringLiteral("Plp.keyplp IN (-1)");
  list->Reopen();
  QApplication::processEvents();
  ASSERT_EQ(list->GetRecordCount(), 0);
  EXPECT_EQ(enabled(rowItems), QStringLiteral("off"));
  EXPECT_EQ(enabled(settings), QStringLiteral("on"));
  list->FixedCondition.clear();
  list->Reopen();
  QApplication::processEvents();
  EXPECT_EQ(enabled(rowItems), QStringLiteral("on"));
}

// The list's commands that need no dialog: a removed order gets its removal undone on yes; an
// exported order's tax period is refused.
TEST_F(PlpWindowsTest, ListCommandsOnTheCurrentOrder) {
  Admin->Exec(QStringLiteral("UPDATE plp SET FlgRemoved = 1, CommRemoved = 'x' WHERE keyplp = 3"));
  TGridPlp* list = OpenList();
  TDataSet* ds = list->GetDataSet();
  const auto goTo = [&](int Key) {
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("keyplp"))->AsInteger() == Key) return;
  };
  for (const char* name : {"nReplace", "nChangeDateReg", "nCopyTo", "NPrnPlt", "BtnRemove"})
    EXPECT_TRUE(list->findChild<QAction*>(QString::fromLatin1(name))) << name;
  // "Печать" begins with the two requests.
  ASSERT_GE(list->nPrints->actions().size(), 2);
  EXPECT_EQ(list->nPrints->actions()[0]->text(), U("Заявка на кассовый расход"));
  EXPECT_EQ(list->nPrints->actions()[1]->text(), U("Заявка на возврат"));
  amb::test::ScriptedPrompter prompter;
  goTo(3);
  // Its 9000.00 no longer fits the obligation's 3000.00 left: the removal stays.
  prompter.AnswerYes();
  prompter.Answer(IDOK);
  list->nRemoveClick();
  EXPECT_EQ(prompter.Texts(), (QStringList{U("ПП уже снято, убрать признак?"),
                                           U("Сумма по платежному поручению больше, чем остаток по бюджетному обязательству")}));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FlgRemoved || COALESCE(CommRemoved, '-') FROM plp WHERE keyplp = 3")), QStringLiteral("1x"));
  // With 3000.00 the order takes exactly what is left, 10000 - 5000 - 2000, and a sum equal to the
  // remainder is allowed. The question is the same as before, but no refusal follows it.
  Admin->Exec(QStringLiteral("UPDATE plp SET SumDoc = 3000 WHERE keyplp = 3"));
  prompter.Clear();
  prompter.AnswerYes();
  list->nRemoveClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("ПП уже снято, убрать признак?")});
  // The query joins the flag and the comment, with a hyphen for null. It gave 1x before; now 0-
  // shows that undoing the removal clears the comment as well as the flag.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FlgRemoved || COALESCE(CommRemoved, '-') FROM plp WHERE keyplp = 3")), QStringLiteral("0-"));
  EXPECT_EQ(list->CurrentKey(), 3);
  prompter.Clear();
  goTo(1);
  prompter.Answer(IDOK);
  list->nChangeDateRegClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Экспортированные записи изменять нельзя")});
}

// "Установить ЦОУ": the marked orders, or the current one alone (which becomes marked), take
// the centre and stay marked after the list is read again.
TEST_F(PlpWindowsTest, SetCentreKeepsTheMarks) {
  TGridPlp* list = OpenList();
  list->FltCou->SetIsOn(false);
  list->Reopen();
  EXPECT_EQ(list->nSetCou->text(), U("Установить ЦОУ"));
  EXPECT_EQ(list->nChgCosgu->text(), U("Изменение отмеченных"));
  struct Case {
    QList<int> Marked, Changed;
  };
  // In the first case nothing is marked, so the current order 2 is taken and becomes marked. In
  // the second case 1 and 5 are marked while the cursor is again on 2, which must not be changed.
  const Case cases[] = {{{}, {2}}, {{1, 5}, {1, 5}}};
  for (const Case& c : cases) {
    // Undoes what the previous case stored, so the final query finds the orders of this case
    // alone. Order 4 is left in centre 5, where it was seeded.
    Admin->Exec(QStringLiteral("UPDATE plp SET RegCode = 20 WHERE keyplp <> 4"));
    list->Reopen();
    Mark(list, c.Marked);
    GoTo(list, 2);
    QString chosen;
    // The click below opens a modal dialog and does not return until it is closed. The timer has
    // to be started first: it fires inside the event loop of the dialog and answers it from there.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormString*>(QApplication::activeModalWidget());
      ASSERT_TRUE(form);
      EXPECT_EQ(form->windowTitle(), U("Смена ЦОУ"));
      // The loop ends with the last choice that is not centre 20. Its number is later cut off at
      // the first space. The check counts all orders in that centre, and order 4 already stands in
      // 5, so it relies on the choice being some other centre.
      for (const QString& choice : form->Choices())
        if (!choice.startsWith(QStringLiteral("20 "))) chosen = choice;
      form->SetValue(chosen);
      form->BtnOkClick();
    });
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    list->nSetCouClick();
    ASSERT_FALSE(chosen.isEmpty());
    const QString cou = chosen.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(prompter.Texts(), QStringList{U("ЦОУ проставлено")});
    QStringList changed;
    for (int k : c.Changed) changed << QString::number(k);
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(keyplp::text, ',' ORDER BY keyplp) FROM plp WHERE RegCode = ") + cou),
              changed.join(QLatin1Char(',')));
    EXPECT_EQ(list->CurrentKey(), 2);
    EXPECT_EQ(list->DataGrid()->SelectedRows().Count(), c.Changed.size());
    EXPECT_EQ(list->MarkedKeys(), c.Changed);
    // The marks outlive a reread of the list, so they would otherwise be carried into the next
    // case.
    list->DataGrid()->SelectedRows().Clear();
  }
}

// "Изменение отмеченных": the dialog's COSGU goes to the marked orders but the removed one, and
// the changed rows lose their marks.
TEST_F(PlpWindowsTest, ChangeCosguThroughTheDialog) {
  TGridPlp* list = OpenList();
  // Order 3 is marked although it is withdrawn, to show that it is passed over. The cursor goes to
  // order 1, which is not marked and must keep its code: the current row does not join in when
  // there are marks.
  Mark(list, {2, 3});
  GoTo(list, 1);
  bool shown = false;
  // Runs once the dialog is up (opening it may process events first).
  std::function<void()> answer = [&] {
    // The active modal widget may be missing or of another type at this moment, in which case the
    // cast gives null and the function starts itself again in 10 ms. It is held in a std::function
    // so that it can refer to itself by name.
    auto* form = qobject_cast<TFormPlpChgCosgu*>(QApplication::activeModalWidget());
    if (!form) {
      QTimer::singleShot(10, answer);
      return;
    }
    shown = true;
    EXPECT_TRUE(form->windowTitle().startsWith(U("Изменение отмеченных")));
    form->CbCosgu->setChecked(true);
    // The value is put into the record and the editor is then refreshed from it, so the two agree
    // when OK is clicked. The check box above selects the code as a thing to be changed.
    form->Record->FieldByName(QStringLiteral("COSGU"))->SetAsString(QStringLiteral("226"));
    form->ECOSGU->ShowFieldValue();
    form->BtnOk->click();
  };
  QTimer::singleShot(0, answer);
  amb::test::ScriptedPrompter prompter;
  list->nChgCosguClick();
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_TRUE(shown);
  // Lists key and code together, so one comparison covers both sides: order 2 has the new 226,
  // while the withdrawn order 3 and the unmarked orders still have 223.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(keyplp || ':' || COSGU, ',' ORDER BY keyplp) FROM plp WHERE keyplp <= 5")),
            QStringLiteral("1:223,2:226,3:223,4:223,5:223"));
  EXPECT_EQ(list->DataGrid()->SelectedRows().Count(), 0);
  EXPECT_EQ(list->CurrentKey(), 1);
}

// "Установить БО" offers the obligations of the order's centre and receiver, binds the chosen
// one with its treasury number and a basis row of the chosen kind; "Снять БО" takes both back.
// An obligation whose remainder is too small is refused before the kind is asked.
TEST_F(PlpWindowsTest, SetAndClearTheObligation) {
  Admin->Exec(U("DELETE FROM reference WHERE code = 9201;"
                "INSERT INTO reference (code, type, shifr, name) VALUES (9201, 'VidDoc', '01', 'Договор поставки');"));
  TGridPlp* list = OpenList();
  // The obligations library registers the reference.
  ASSERT_TRUE(CntUslgRef());
  QStringList offered;
  int kinds = 0;
  // The selection hook is static and shared by all references, so the earlier one is kept here and
  // put back at the end of the test.
  const auto saved = TRefClass::RunSelectWindow;
  TRefClass::RunSelectWindow = [&](TRefClass& Ref, const TRefSelectRequest&) {
    if (Ref.GetNumber() == kCntUslgBORef) {
      // The condition set on the reference is run against the table, which tells what the user
      // would have been offered. It is written for the alias Cnt, so the query must name the table
      // that way. The stub then chooses obligation 2, and for the other reference the document
      // kind 9201.
      offered << Admin->Scalar(QStringLiteral("SELECT string_agg(KeyCnt::text, ',' ORDER BY KeyCnt) FROM AmbContract Cnt WHERE ") +
                               Ref.GetWhere());
      return Variant(2);
    }
    ++kinds;
    return Variant(9201);
  };
  // Describes order 5 in one string: obligation, treasury number, basis rows, with a hyphen for
  // whatever is missing. An order bound to nothing reads as three hyphens, so binding and clearing
  // can each be checked with one comparison.
  const auto order = [this] {
    return Admin->Scalar(U("SELECT COALESCE(CntCode::text, '-') || ':' || COALESCE(NumObyaz, '-') || ':' ||"
                           " COALESCE((SELECT string_agg(VidDoc || '/' || NumDoc || '/' || VidDocCode, ',') FROM PlpOsnovanie"
                           " WHERE KeyPlp = 5), '-') FROM plp WHERE keyplp = 5"));
  };
  amb::test::ScriptedPrompter prompter;
  GoTo(list, 5);
  EXPECT_EQ(list->nSetBO->text(), U("Установить БО"));
  // 800.00 against 500.00 left.
  Admin->Exec(QStringLiteral("UPDATE AmbContract SET SumRub = 500 WHERE KeyCnt = 2"));
  prompter.Answer(IDOK);
  list->nSetBOClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма по платежному поручению больше, чем остаток по бюджетному обязательству")});
  EXPECT_EQ(kinds, 0);
  EXPECT_EQ(order(), QStringLiteral("-:-:-"));
  Admin->Exec(QStringLiteral("UPDATE AmbContract SET SumRub = 5000 WHERE KeyCnt = 2"));
  list->nSetBOClick();
  // One entry for each of the two attempts, the refused and the accepted one. Both offered
  // obligation 2 alone, since the receiver of order 5 is firm 3 and obligation 1 belongs to firm
  // 2.
  EXPECT_EQ(offered, QStringList({QStringLiteral("2"), QStringLiteral("2")}));
  EXPECT_EQ(kinds, 1);
  // The treasury number comes from NumBOOFK of the obligation. The basis row takes the name and
  // the code of the chosen kind, and the number of the contract.
  EXPECT_EQ(order(), U("2:0356-18:Договор поставки/В-3/9201"));
  // The reference object is shared, so the condition set for this one selection must be gone
  // afterwards; left behind, it would narrow later selections from the same reference.
  EXPECT_TRUE(CurrentRefList().FindOrCreate(kCntUslgBORef)->Where.isEmpty());
  EXPECT_EQ(list->CurrentKey(), 5);
  EXPECT_EQ(list->nSetBO->text(), U("Снять БО"));
  list->nSetBOClick();
  EXPECT_EQ(order(), QStringLiteral("-:-:-"));
  EXPECT_EQ(list->nSetBO->text(), U("Установить БО"));
  TRefClass::RunSelectWindow = saved;
}

// "Реестр платежных поручений" follows the two requests in "Печать"; without a template it
// says so and prints nothing; with one it lists the list's orders not removed (an order never
// removed has no mark at all) under the period of the date filter.
TEST_F(PlpWindowsTest, RegisterOfTheListedOrders) {
  // The key becomes the day of the month, so order 1 is dated 1 March 2024 and order 5 the 5th,
  // all inside the period set below. Order 2 gets a null removal mark, which a plain comparison
  // with 0 would not match in SQL.
  Admin->Exec(U("DELETE FROM XLReportHdr WHERE Arm = 'paydoc';"
                "UPDATE plp SET DateReg = make_date(2024, 3, keyplp); UPDATE plp SET FlgRemoved = NULL WHERE keyplp = 2;"));
  TGridPlp* list = OpenList();
  list->FltDateReg->SetIsOn(true);
  // The two ends of the period have switches of their own, apart from the switch of the filter.
  // The title of the register is expected to show both dates, so both ends are on.
  list->FltDateReg->SetMinOn(true);
  list->FltDateReg->SetMinValue(TDateTime::EncodeDate(2024, 3, 1).Value());
  list->FltDateReg->SetMaxOn(true);
  list->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2024, 3, 31).Value());
  list->Reopen();
  ASSERT_EQ(Keys(list), QList<int>({1, 2, 3, 5}));
  ASSERT_GE(list->nPrints->actions().size(), 3);
  QAction* item = list->nPrints->actions()[2];
  EXPECT_EQ(item->text(), U("Реестр платежных поручений"));
  QStringList kinds;
  for (QAction* a : item->menu()->actions()) kinds << a->text();
  EXPECT_EQ(kinds, QStringList({U("Печать"), U("Просмотр"), U("Настройка"), U("Редакция шаблона")}));
  // popup returns at once, unlike exec, so the test can take the picture and hide the menu itself.
  list->nPrints->popup(list->mapToGlobal(QPoint(0, 0)));
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(list->nPrints, amb::test::screensFolder() + QStringLiteral("/paydoc_plp_list_print_menu.png")));
  list->nPrints->hide();

  TPrintedBooks printed;
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  KindItem(item, 1)->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет шаблона")});
  EXPECT_TRUE(printed.Files.isEmpty());
  StoreTemplate(QStringLiteral("paydoc"), U("Реестр пл. пор."), PlpRegisterDemoTemplate());
  // The register goes through the orders of the list, so the cursor is put on a known row first
  // and is expected on the same row after the print.
  GoTo(list, 2);
  KindItem(item, 1)->trigger();
  ASSERT_EQ(printed.Files.size(), 1);
  const QStringList rows = prtest::SheetRows(printed.Files.first());
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.first(), U("Реестр заявок на кассовый расход с 01.03.2024 по 31.03.2024"));
  const QString all = rows.join(QLatin1Char('\n'));
  // Three orders must be there, among them order 2 with its null mark. Order 3 is visible in the
  // list on the screen but withdrawn, so it has to be missing from the register.
  for (const char* fix : {"Электроэнергия за октябрь", "Электроэнергия, доплата", "Из казначейства"})
    EXPECT_TRUE(all.contains(U(fix))) << fix << "\n" << all.toStdString();
  EXPECT_FALSE(all.contains(U("Ошибочный платеж"))) << all.toStdString();
  EXPECT_EQ(rows.size(), 5) << all.toStdString();
  EXPECT_EQ(list->CurrentKey(), 2);
}

// A table without the export date: no column, the filter off and locked, no view rule.
TEST_F(PlpWindowsTest, ListWithoutExportDate) {
  // CASCADE also drops whatever depends on the column. This is done before the list is opened, so
  // the list is built on the table as it then stands.
  Admin->Exec(QStringLiteral("ALTER TABLE plp DROP COLUMN DateSend CASCADE;"));
  TGridPlp* list = OpenList();
  QStringList columns;
  list->GetColumns(columns);
  EXPECT_FALSE(columns.join(QLatin1Char('\n')).contains(U("Экспортировано")));
  EXPECT_FALSE(list->FltDateSend->GetIsOn());
  EXPECT_EQ(Keys(list), QList<int>({1, 2, 3, 5}));
  int action = actChange;
  // Order 1 was seeded with an export date and turns into view elsewhere. Without the column
  // nothing says that it was exported, so a change stays a change and no message is raised.
  list->CheckAction(action, Variant(1));
  EXPECT_EQ(action, int(actChange));
}

TEST(PlpValues, VatAndPurposeSum) {
  struct Vat {
    double Rate;
    const char *Sum, *Vat, *Text;
  };
  // The sum already includes the tax, so the tax is sum * rate / (100 + rate): 1200 * 20 / 120 =
  // 200.00, 1000 * 18 / 118 = 152.54 after rounding, 0.11 * 10 / 110 = 0.01. A rate of 0 gives no
  // tax and a wording of its own.
  const Vat vats[] = {
      {20, "1200.00", "200.00", "в т.ч. НДС 20% - 200 руб. 00 коп."},
      {18, "1000.00", "152.54", "в т.ч. НДС 18% - 152 руб. 54 коп."},
      {10, "0.11", "0.01", "в т.ч. НДС 10% - 0 руб. 01 коп."},
      {0, "1200.00", "0.00", "без НДС"},
  };
  for (const Vat& v : vats) {
    const Currency vat = PlpVatSum(Currency::Parse(QString::fromLatin1(v.Sum)), v.Rate);
    EXPECT_EQ(PurposeSumText(vat), QString::fromLatin1(v.Vat)) << v.Rate << ' ' << v.Sum;
    EXPECT_EQ(PlpVatText(v.Rate, vat), U(v.Text)) << v.Rate << ' ' << v.Sum;
  }
  struct Purpose {
    const char *Text, *Old, *New, *Result;
    bool Found;
  };
  // A sum is replaced wherever it stands as a number of its own, and in each such place. Inside
  // 21500.00 or 1500.001 the same characters are part of a longer number and stay. Found tells
  // whether anything was replaced, so it is false when the text comes back unchanged.
  const Purpose purposes[] = {
      {"Оплата 1500.00 руб., в т.ч. 1500.00", "1500.00", "1600.00", "Оплата 1600.00 руб., в т.ч. 1600.00", true},
      {"Оплата 21500.00 и 1500.00", "1500.00", "1600.00", "Оплата 21500.00 и 1600.00", true},
      {"Сумма 1500.001 и 11500.00", "1500.00", "1600.00", "Сумма 1500.001 и 11500.00", false},
      {"Без суммы", "1500.00", "1600.00", "Без суммы", false},
  };
  for (const Purpose& p : purposes) {
    bool found = false;
    EXPECT_EQ(ReplaceSumInPurpose(U(p.Text), QString::fromLatin1(p.Old), QString::fromLatin1(p.New), found), U(p.Result)) << p.Text;
    EXPECT_EQ(found, p.Found) << p.Text;
  }
}

// Drives the edit window on the same seeded rows. A test opens a window on Rec, changes fields
// either in the editors or in Rec itself, and then reads the result from the record or, through
// Admin, from the database. The window has to be left in the way that fits: with changes not saved
// it asks a question, and a test must have the answer ready.
class PlpFormTest : public PlpWindowsTest {
protected:
  void SetUp() override {
    PlpWindowsTest::SetUp();
    // The requisites panel a window of an earlier case left open is remembered for the user.
    if (TAmbIniFile* ini = UserSettingsFile()) ini->DeleteKey(QStringLiteral("FormPlp"), QStringLiteral("TextVisible"));
  }
  // A new order No 77 of today for 100 to the water company (recipient 3).
  static std::unique_ptr<TPlpRec> NewWaterOrder() {
    // COSGU is not set here, and an order is not saved without it. A test that stores the order
    // has to fill it in first; one test uses the gap to see the refusal.
    auto rec = std::make_unique<TPlpRec>(CurrentDatabaseName());
    rec->ClearValues();
    rec->FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(77);
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::Today());
    rec->FieldByName(QStringLiteral("CodeRec"))->SetAsInteger(3);
    rec->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::FromInt(100));
    rec->FieldByName(QStringLiteral("Name_Rec"))->SetAsString(U("Водоканал"));
    rec->FieldByName(QStringLiteral("Account_Rec"))->SetAsString(QStringLiteral("1"));
    rec->FieldByName(QStringLiteral("Bank_Rec"))->SetAsString(U("Б"));
    return rec;
  }
  // The window adding Rec, shown.
  static std::unique_ptr<TFormPlp> ShowNew(TPlpRec* Rec) {
    // The window works on the record through the pointer and does not take it over, so the caller
    // must keep the record alive for as long as the window.
    std::unique_ptr<TFormPlp> form(TChildFormAvto::CreateForRecord<TFormPlp>(nullptr, actAdd, Rec));
    form->show();
    QApplication::processEvents();
    return form;
  }
  // Reads the stored order into the member Rec and opens the window on it, so tests see the edits
  // of the window in Rec. A further call replaces the record, so finish with the earlier window
  // first.
  std::unique_ptr<TFormPlp> Open(int Key, int Mode) {
    Rec = std::make_unique<TPlpRec>(CurrentDatabaseName());
    Rec->FieldByName(QStringLiteral("keyplp"))->SetAsInteger(Key);
    // A plain EXPECT is used because the fatal assertions of GoogleTest work only in functions
    // that return void.
    EXPECT_TRUE(Rec->Read());
    std::unique_ptr<TFormPlp> form(TChildFormAvto::CreateForRecord<TFormPlp>(nullptr, Mode, Rec.get()));
    form->show();
    QApplication::processEvents();
    return form;
  }
  // The record behind the window made by Open. As a member it outlives the windows, which are
  // local to the test bodies.
  std::unique_ptr<TPlpRec> Rec;
};

TEST_F(PlpFormTest, TreasuryOrderIsFrozen) {
  // Order 5 came from a treasury document and carries its code, so its requisites are locked even
  // though the window was opened for a change. Order 2 has no such code and serves as the contrast
  // below.
  auto form = Open(5, actChange);
  for (QWidget* w : std::initializer_list<QWidget*>{form->ECodePay, form->ECodeRec, form->ENumDoc, form->EDateReg, form->ESumDoc,
                                                    form->EFix})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(form->ENumSed->isEnabled());
  EXPECT_TRUE(form->ESenderStatus->isVisible());
  form->BtnCancelClick();
  auto free = Open(2, actChange);
  EXPECT_TRUE(free->ESumDoc->isEnabled());
  EXPECT_TRUE(free->EFix->isEnabled());
  EXPECT_FALSE(free->ENumSed->isEnabled());
  EXPECT_FALSE(free->ERegCode->isEnabled());
  EXPECT_EQ(free->LExport->text(), U("Не экспортировано"));
  free->BtnCancelClick();
}

TEST_F(PlpFormTest, VatAndSumIntoPurpose) {
  Admin->Exec(U("UPDATE plp SET SumDoc = 1500, Fix = 'Оплата 1500.00 и 21500.00', FixText = 'Оплата 1500.00 и 21500.00',"
                " UseNDS = 1, PrcNDS = 20 WHERE keyplp = 2"));
  auto form = Open(2, actChange);
  EXPECT_TRUE(form->GNds->isVisible());
  EXPECT_TRUE(form->EPrcNDS->isEnabled());
  // Setting the text does not reach the record by itself, so PostToField writes it there and the
  // handler then works out the tax: 1200 * 20 / 120 = 200.00. The purpose text still has the old
  // sum at this point.
  form->ESumDoc->setText(QStringLiteral("1200"));
  form->ESumDoc->PostToField();
  form->eSumDocUpdateRecord();
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("SumNDS"))->GetAsCurrency(), Currency::Parse(QStringLiteral("200")));
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("DopFix"))->GetAsString(), U("в т.ч. НДС 20% - 200 руб. 00 коп."));
  form->ESumDoc->setText(QStringLiteral("1600"));
  // The button puts the new sum into the purpose in place of the old one. It replaces 1500.00 and
  // leaves 21500.00, where the same digits are part of a longer number. PurposeSum then holds
  // 1600.00, the sum now standing in the text.
  form->eSumDocButtonClick();
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("FixText"))->GetAsString(), U("Оплата 1600.00 и 21500.00"));
  EXPECT_EQ(form->PurposeSum, QStringLiteral("1600.00"));
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// Obligation 1: 10000.00, with 5000.00 and 2000.00 of live orders and 9000.00 withdrawn.
// A changed sum gives the VAT text of the new VAT, shown and stored.
TEST_F(PlpFormTest, VatTextFollowsTheSumIntoTheStoredOrder) {
  // The stored text fits the old sum, 1500 * 20 / 120 = 250.00. For the 1000 typed below the tax
  // is 166.67, so a text left as it was can be told from a new one.
  Admin->Exec(U("UPDATE plp SET SumDoc = 1500, UseNDS = 1, PrcNDS = 20, DopFix = 'в т.ч. НДС 20% - 250 руб. 00 коп.' WHERE keyplp = 2"));
  auto form = Open(2, actChange);
  // Focus works in an active window, and the sum is taken over when Tab moves the focus out of the
  // editor. The keys are sent one by one to go the way a user's typing goes.
  QApplication::setActiveWindow(form.get());
  amb::test::ScriptedPrompter prompter;
  form->ESumDoc->setFocus();
  form->ESumDoc->selectAll();
  amb::test::typeText(form->ESumDoc, QStringLiteral("1000"));
  QTest::keyClick(form->ESumDoc, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(form->EDopFix->text(), U("в т.ч. НДС 20% - 166 руб. 67 коп."));
  form->BtnOk->click();
  QApplication::processEvents();
  // The values are read from the table and not from the record, so this proves that the text and
  // the tax were both stored. The cast fixes two decimals whatever scale the column has.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT DopFix || '|' || SumNDS::numeric(19,2) FROM plp WHERE keyplp = 2")),
            U("в т.ч. НДС 20% - 166 руб. 67 коп.|166.67"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

// "Договор услуг (БО)" looks up the budget obligations: the order's obligation shows its name.
TEST_F(PlpFormTest, ObligationLookupShowsTheOrdersObligation) {
  auto form = Open(2, actChange);
  TAmbFldRefLookup* cnt = form->FrameDemand->ECntCode;
  ASSERT_NE(cnt->Ref(), nullptr);
  // The name shown is the comment of obligation 1. It is trimmed because the display text may have
  // spaces around the name.
  EXPECT_EQ(cnt->GetDisplayText().trimmed(), U("Электроэнергия"));
  form->BtnCancelClick();
}

TEST_F(PlpFormTest, ObligationRemainder) {
  amb::test::ScriptedPrompter prompter;
  struct Case {
    const char* Sum;
    bool Saved;
  };
  // These are the amounts to add to the order's own 2000.00. Obligation 1 has exactly 3000.00
  // left, so the first case uses it up and is saved, and one kopeck more is refused.
  const Case cases[] = {{"3000.00", true}, {"3000.01", false}};
  for (const Case& c : cases) {
    prompter.Clear();
    prompter.Answer(IDOK);
    auto form = Open(2, actChange);
    Rec->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::Parse(QString::fromLatin1(c.Sum)).operator+(Currency()));
    // The order's own 2000.00 is replaced by the new sum.
    Rec->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::Parse(QString::fromLatin1(c.Sum)) + Currency::FromInt(2000));
    EXPECT_EQ(form->SaveRecord(actChange, Rec.get()), c.Saved) << c.Sum;
    if (!c.Saved) {
      EXPECT_EQ(prompter.Texts(), QStringList{U("Сумма по платежному поручению больше, чем остаток по бюджетному обязательству")});
    }
    // A stored sum leaves nothing to ask about; a refused one is dropped by "Нет".
    if (c.Saved)
      form->BtnCancelClick();
    else
      amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
  }
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SumDoc FROM plp WHERE keyplp = 2")).toDouble(), 5000.0);
}

// Two clerks save 2000.00 each against the 3000.00 left: the second waits for the first and is
// refused.
TEST_F(PlpFormTest, TwoSavesAgainstOneObligation) {
  // The transaction is left open on purpose: it holds a lock on the row of obligation 1 and has
  // added an order of 2000.00 that others cannot see yet. This is the first clerk in the middle of
  // a save.
  Admin->Exec(QStringLiteral("BEGIN; SELECT KeyCnt FROM AmbContract WHERE KeyCnt = 1 FOR UPDATE;"
                             "INSERT INTO plp (keyplp, NumDoc, CntCode, SumDoc) VALUES (50, 50, 1, 2000);"));
  // The save below blocks the main thread, so the commit has to come from another one. Until join
  // the Admin connection belongs to this thread, and the main thread must not use it.
  std::thread other([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Admin->Exec(QStringLiteral("COMMIT;"));
  });
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  auto form = Open(2, actChange);
  // 4000.00 is the order's own 2000.00 and 2000.00 more. A save that did not wait would see 10000
  // - 5000 = 5000 free and accept it. After the commit only 3000 is free, so the order is refused.
  Rec->FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::FromInt(4000));
  const bool saved = form->SaveRecord(actChange, Rec.get());
  other.join();
  EXPECT_FALSE(saved);
  // 5000 of order 1, the unchanged 2000 of order 2 and the 2000 of the first clerk make 9000,
  // within the 10000 of the obligation. The query runs after join, when Admin is free again.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT SUM(SumDoc) FROM plp WHERE CntCode = 1 AND COALESCE(FlgRemoved,0) = 0")).toDouble(),
            9000.0);
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// A new order takes an obligation: it is saved first, and its basis row carries its own key.
TEST_F(PlpFormTest, NewOrderKeepsItsBasisRow) {
  auto rec = NewWaterOrder();
  rec->FieldByName(QStringLiteral("COSGU"))->SetAsString(QStringLiteral("223"));
  std::unique_ptr<TFormPlp> form = ShowNew(rec.get());
  rec->FieldByName(QStringLiteral("CntCode"))->SetAsInteger(2);
  // The call goes from no obligation to obligation 2. A basis row needs the key of its order,
  // which a new order does not have yet, so the order is stored first and the row is then written
  // under the key it was given.
  ASSERT_TRUE(form->UpdateOsnovFromContract(0, 2, 5, U("Договор")));
  const int key = rec->FieldByName(QStringLiteral("keyplp"))->GetAsInteger();
  EXPECT_GT(key, 100);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COUNT(*) FROM PlpOsnovanie WHERE KeyPlp = ") + QString::number(key)), QStringLiteral("1"));
  // Rows under key 0 would be those written before the order had its key. Nothing would connect
  // them with the order, so there must be none.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COUNT(*) FROM PlpOsnovanie WHERE KeyPlp = 0")), QStringLiteral("0"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT NumDoc FROM PlpOsnovanie WHERE KeyPlp = ") + QString::number(key)), U("В-3"));
  // Another obligation replaces the old one's row.
  ASSERT_TRUE(form->UpdateOsnovFromContract(2, 1, 5, U("Договор")));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(NumDoc, ',') FROM PlpOsnovanie WHERE KeyPlp = ") + QString::number(key)),
            U("Э-17"));
  form->GridOsnov->Reopen();
  EXPECT_EQ(form->GridOsnov->GetRecordCount(), 1);
  // Left unsaved, the order goes with its basis row.
  amb::test::ScriptedPrompter prompter;
  // The order is already in the table, although the user has not saved it. Answering no therefore
  // has to delete it again, and its basis row with it.
  prompter.Answer(IDNO);
  form->BtnCancelClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  // QString::arg replaces each occurrence of %1, so the one key goes into both counts. 0/0 means
  // that neither the order nor a row is left.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Plp WHERE keyplp = %1)||'/'||"
                                         "(SELECT COUNT(*) FROM PlpOsnovanie WHERE KeyPlp = %1)").arg(key)),
            QStringLiteral("0/0"));
}

// A CBC no longer valid on the order's date is taken with a warning; the receiver requisites
// are mandatory while the order is checked.
TEST_F(PlpFormTest, CbcButtonAndMandatoryRequisites) {
  // Order 2 is dated November 2026. The first code ended in 2019, so it draws the warning but is
  // still taken into the order; the second has no end date and is taken silently.
  Admin->Exec(QStringLiteral("DELETE FROM CBCRef; INSERT INTO CBCRef (Shifr, Name, Del, BegDate, EndDate) VALUES"
                             " ('00201040000000000244', 'Old', 0, '2018-01-01', '2019-12-31'),"
                             " ('00207020000000000500', 'New', 0, '2020-01-01', NULL)"));
  auto form = Open(2, actChange);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  QApplication::setActiveWindow(form.get());
  form->EBCCFix->setFocus();
  form->EBCCFix->setText(QStringLiteral("00201040000000000244"));
  form->EBCCFix->Button()->click();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Даты документа и КВК не соответствуют!")});
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("BCCFix"))->GetAsString(), QStringLiteral("00201040000000000244"));
  prompter.Clear();
  form->EBCCFix->setText(QStringLiteral("00207020000000000500"));
  form->EBCCFix->Button()->click();
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("BCCFix"))->GetAsString(), QStringLiteral("00207020000000000500"));
  // The mandatory mark belongs to the check and not to the window: it is set while checking is on
  // and goes again when checking is switched off, so it has to be read between the two calls.
  form->SetChecking(true);
  EXPECT_TRUE(form->pText->findChild<TFldEdit*>(QStringLiteral("EAccount_Rec"))->Required);
  form->SetChecking(false);
  EXPECT_FALSE(form->pText->findChild<TFldEdit*>(QStringLiteral("EAccount_Rec"))->Required);
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// A receiver chosen from the reference brings its requisites into the order, shown and stored.
TEST_F(PlpFormTest, ChosenReceiverRequisitesAreStored) {
  auto form = Open(2, actChange);
  QApplication::setActiveWindow(form.get());
  amb::test::ScriptedPrompter prompter;
  form->ECodeRec->setFocus();
  form->ECodeRec->selectAll();
  // What is typed is the short code of firm 3. Leaving the editor with Tab makes it the receiver,
  // and the requisites in the panel follow.
  amb::test::typeText(form->ECodeRec, U("ВОДА"));
  QTest::keyClick(form->ECodeRec, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(form->pText->findChild<TFldEdit*>(QStringLiteral("EINN_Rec"))->text(), QStringLiteral("5902817382"));
  form->BtnOk->click();
  QApplication::processEvents();
  // The order had firm 2 as its receiver and a bank named by one letter. The stored row must have
  // all of firm 3: its code, name, INN, the bank code from Mfo and the bank name from NameBank.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT CodeRec || '|' || Name_Rec || '|' || INN_Rec || '|' || Bic_Rec || '|' || Bank_Rec FROM plp "
                                         "WHERE keyplp = 2")),
            U("3|Водоканал|5902817382|045773603|ПАО Сбербанк"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

// A bank typed into the receiver's requisites is stored as typed, once.
TEST_F(PlpFormTest, TypedReceiverBankIsStoredAsTyped) {
  auto form = Open(2, actChange);
  QApplication::setActiveWindow(form.get());
  amb::test::ScriptedPrompter prompter;
  auto* bank = form->pText->findChild<TFldEdit*>(QStringLiteral("EBank_Rec"));
  ASSERT_NE(bank, nullptr);
  // The requisites open by the arrow of their collapsed panel.
  ASSERT_TRUE(form->pText->Minimized());
  // The panel is opened through the rectangle of its arrow, wherever that lies in the panel. This
  // has to come first, since the bank editor is hidden while the panel is collapsed and a hidden
  // editor takes no typing.
  QTest::mouseClick(form->pText, Qt::LeftButton, {}, form->pText->ButtonRect().center());
  QApplication::processEvents();
  ASSERT_TRUE(bank->isVisible());
  bank->setFocus();
  bank->selectAll();
  amb::test::typeText(bank, U("Банк ВТБ (ПАО)"));
  QTest::keyClick(bank, Qt::Key_Tab);
  form->BtnOk->click();
  QApplication::processEvents();
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Bank_Rec FROM plp WHERE keyplp = 2")), U("Банк ВТБ (ПАО)"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

// The receiver's requisites become a new legal entity, which becomes the receiver.
TEST_F(PlpFormTest, ReceiverIntoTheReference) {
  auto saved = RefDialogHooks::RunEditWindow;
  QString name;
  // The hook stands in for the edit window of the reference: it notes the name it was given and
  // inserts the record, as a user pressing OK would. It is static, so the earlier hook is put back
  // right after the click.
  RefDialogHooks::RunEditWindow = [&name](TCustomRef&, int Mode, TTableRec& Rec) {
    EXPECT_EQ(Mode, int(actAdd));
    name = Rec.FieldByName(QStringLiteral("Name"))->GetAsString();
    return Rec.Insert();
  };
  Admin->Exec(U("UPDATE plp SET Name_Rec = 'ООО Новый', INN_Rec = '5900000001', Account_Rec = '40702810000000000009' WHERE keyplp = 2"));
  auto form = Open(2, actChange);
  form->BtnExpRecClick();
  RefDialogHooks::RunEditWindow = saved;
  EXPECT_EQ(name, U("ООО Новый"));
  const int code = Rec->FieldByName(QStringLiteral("CodeRec"))->GetAsInteger();
  // Firms 1 to 3 are seeded, so a greater code can only be that of the entity just inserted, and
  // the order points to it now instead of to firm 2.
  EXPECT_GT(code, 3);
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT Inn || '/' || Account || '/' || path FROM Firm WHERE code = ") + QString::number(code)),
            QStringLiteral("5900000001/40702810000000000009/\\"));
  EXPECT_TRUE(form->LRecBank->text().contains(QStringLiteral("5900000001")));
  amb::test::leaveWithoutSaving([&] { form->BtnCancelClick(); });
}

// The obligations offered: the head centre sees every centre up to 20, another centre its
// order's; the receiver itself or a live entity with its INN.
TEST_F(PlpFormTest, ObligationCondition) {
  // Firms 7 and 8 share the INN of receiver 3, but 8 is deleted. Obligation 3 therefore counts
  // through firm 7, and 4 does not. Obligation 5 is not a budget one and 6 is deleted, so both
  // stay out although they belong to the receiver itself.
  Admin->Exec(QStringLiteral("INSERT INTO Firm (code, name, del, Inn) VALUES (7, 'Двойник', 0, '5902817382'), (8, 'Удален', 1, '5902817382');"
                             "INSERT INTO AmbContract (KeyCnt, NumCnt, Del, SprCor, CodeCor, RegCode, IsBO, SumRub) VALUES"
                             " (3, 'Д-7', 0, 1, 7, 5, 1, 100), (4, 'Д-8', 0, 1, 8, 20, 1, 100), (5, 'НеБО', 0, 1, 3, 20, 0, 100),"
                             " (6, 'Снят', 1, 1, 3, 20, 1, 100)"));
  struct Case {
    int Cou;
    const char* Keys;
  };
  // Centre 20 sees obligation 2 of its own and 3 of centre 5. For centre 5 the order's centre
  // decides, which leaves 3 alone.
  const Case cases[] = {{20, "2,3"}, {5, "3"}};
  auto form = Open(4, actView);  // receiver 3, centre 5
  for (const Case& c : cases) {
    // The condition is worked out anew at each call from the current centre, so one open window
    // serves both cases.
    Cou->CouNo = c.Cou;
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(KeyCnt::text, ',' ORDER BY KeyCnt) FROM AmbContract Cnt WHERE ") +
                            form->ObligationCondition()),
              QString::fromLatin1(c.Keys))
        << c.Cou;
  }
  form->BtnCancelClick();
}

// An exported order keeps its basis rows when its obligation changes; the number follows.
// Nothing was written, so "Выход" stays on and leaves without a question.
TEST_F(PlpFormTest, ExportedOrderKeepsItsBasisRows) {
  Admin->Exec(QStringLiteral("INSERT INTO PlpOsnovanie (KeyPlp, VidDoc, NumDoc, DateDoc) VALUES (1, 'Договор', 'Э-17', '2026-01-15')"));
  auto form = Open(1, actChange);
  Rec->FieldByName(QStringLiteral("CntCode"))->SetAsInteger(2);
  // Setting the field in the record does not go through the editor, so the handler of a changed
  // obligation is called directly. It brings the treasury number of obligation 2 into the record
  // and, as the order has an export date, leaves the basis rows alone.
  form->CntCodeChanged(2);
  EXPECT_EQ(Rec->FieldByName(QStringLiteral("NumObyaz"))->GetAsString(), QStringLiteral("0356-18"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(NumDoc, ',') FROM PlpOsnovanie WHERE KeyPlp = 1")), U("Э-17"));
  EXPECT_EQ(form->ShownCntCode, 2);
  amb::test::ScriptedPrompter prompter;
  ASSERT_TRUE(form->BtnCancel->isEnabled());
  amb::test::leaveWithoutSaving([&] { form->BtnCancel->click(); });
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_FALSE(form->isVisible());
}

// A saved order leaves its request values for the next one of the centre.
TEST_F(PlpFormTest, RequestValuesAreRemembered) {
  // BossFIO is made empty to see that an empty value is not remembered. The other three are filled
  // and must be found in the settings afterwards under names ending in the order's centre, 20.
  Admin->Exec(U("UPDATE plp SET GRBS = '074', OKATO = '57401000000', BossFIO = '', SvodReg = 'SR' WHERE keyplp = 2"));
  auto form = Open(2, actChange);
  ASSERT_TRUE(form->SaveRecord(actChange, Rec.get()));
  form->BtnCancelClick();
  TAmbSqlIniFile* ini = SettingsStore();
  EXPECT_EQ(ini->ReadString(U("Уведомления"), QStringLiteral("UvedGRBS20"), QString()), QStringLiteral("074"));
  EXPECT_EQ(ini->ReadString(U("Уведомления"), QStringLiteral("UvedOKATO20"), QString()), QStringLiteral("57401000000"));
  // The default is a hyphen, so getting it back means that nothing was stored under this name.
  // With an empty default an absent value and a stored empty one would look the same.
  EXPECT_EQ(ini->ReadString(U("Уведомления"), QStringLiteral("UvedBossFIO20"), QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(ini->ReadString(QStringLiteral("PlpSvodReg"), QStringLiteral("PlpSvodReg20"), QString()), QStringLiteral("SR"));
}

// A new basis row belongs to the order, dated today, a basis document; a copy keeps its type;
// without the type column neither list nor window shows one.
TEST_F(PlpFormTest, BasisRows) {
  Admin->Exec(QStringLiteral("INSERT INTO PlpOsnovanie (KeyPlp, VidDoc, NumDoc, DateDoc, OSN_PLAT) VALUES (2, 'Договор', 'Э-17', '2026-01-15', 1)"));
  auto form = Open(2, actChange);
  TGridPlpOsnov* grid = form->GridOsnov;
  ASSERT_EQ(grid->GetRecordCount(), 1);
  int action = actAdd;
  grid->CheckAction(action, Variant(0));
  ASSERT_TRUE(grid->DataRec);
  EXPECT_EQ(grid->DataRec->FindField(QStringLiteral("KeyPlp"))->GetAsInteger(), 2);
  // The row already there has type 1, so the 2 is a default of the new row and not taken from the
  // current one.
  EXPECT_EQ(grid->DataRec->FindField(QStringLiteral("OSN_PLAT"))->GetAsInteger(), 2);
  EXPECT_EQ(grid->DataRec->FindField(QStringLiteral("DateDoc"))->GetAsDateTime().Value(), TDateTime::Today().Value());
  form->BtnCancelClick();
}

TEST_F(PlpFormTest, BasisWithoutTypeColumn) {
  // The column is dropped before the window is opened, so that both the list and the window of the
  // row are built without it.
  Admin->Exec(QStringLiteral("ALTER TABLE PlpOsnovanie DROP COLUMN OSN_PLAT;"
                             "INSERT INTO PlpOsnovanie (KeyPlp, VidDoc, NumDoc, DateDoc) VALUES (2, 'Договор', 'Э-17', '2026-01-15')"));
  auto bare = Open(2, actChange);
  QStringList columns;
  bare->GridOsnov->GetColumns(columns);
  // Columns are described as text, with a semicolon after the caption. Looking for the caption
  // together with the semicolon avoids a hit on a longer caption that begins with the same word.
  EXPECT_FALSE(columns.join(QLatin1Char('\n')).contains(U("Тип;")));
  EXPECT_EQ(bare->GridOsnov->GetRecordCount(), 1);
  TPlpOsnovRec rec(CurrentDatabaseName());
  // The window of a row needs a record read by key. The key was given by the database, and there
  // is one row, so the smallest key is the right one.
  rec.FieldByName(QStringLiteral("ID"))->SetAsInteger(Admin->Scalar(QStringLiteral("SELECT MIN(ID) FROM PlpOsnovanie")).toInt());
  ASSERT_TRUE(rec.Read());
  std::unique_ptr<TFormPlpOsnov> window(TChildFormAvto::CreateForRecord<TFormPlpOsnov>(nullptr, actChange, &rec));
  window->show();
  QApplication::processEvents();
  EXPECT_FALSE(window->EOsnPlat->isVisible());
  EXPECT_FALSE(window->LOsnPlat->isVisible());
  window->BtnCancelClick();
  bare->BtnCancelClick();
}

TEST_F(PlpFormTest, Pictures) {
  Admin->Exec(QStringLiteral("INSERT INTO PlpOsnovanie (KeyPlp, VidDoc, NumDoc, DateDoc, Predmet, OSN_PLAT) VALUES"
                             " (1, 'Договор', 'Э-17', '2026-01-15', 'Электроэнергия', 1), (1, 'Счет', 'С-5', '2026-10-31', 'Счет', 2)"));
  auto form = Open(1, actChange);
  EXPECT_TRUE(form->pText->Minimized());
  EXPECT_EQ(form->pText->height(), TJPanel::MinSize);
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_plp_form_page1.png")));
  // A point near the corner is enough to open the collapsed panel. Its state is then remembered,
  // which the end of the test relies on.
  QTest::mouseClick(form->pText, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
  QApplication::processEvents();
  EXPECT_FALSE(form->pText->Minimized());
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_plp_form_page1_open.png")));
  form->Pages->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(form->GridOsnov->GetRecordCount(), 2);
  TDataSet* ds = form->GridOsnov->GetDataSet();
  ds->First();
  // The first row was stored with type 1, and the list shows the words for it instead of the
  // number.
  EXPECT_EQ(ds->FieldByName(QStringLiteral("OSN_PLAT"))->DisplayText(), U("основание платежа"));
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/paydoc_plp_form_page2.png")));
  form->BtnCancelClick();
  // The first window is destroyed before the next is made, so the next one can learn of the open
  // panel only from what was remembered and not from a window still alive.
  form.reset();
  // The open panel is remembered for the next window.
  auto again = Open(1, actView);
  EXPECT_FALSE(again->pText->Minimized());
  again->BtnCancelClick();
}

// The edit window's "Печать" holds the two requests; a new order is saved before its request
// prints, and one whose save is refused prints nothing.
TEST_F(PlpFormTest, RequestFromTheEditWindowSavesFirst) {
  // An earlier template would stand beside the one stored below, so the rows of the arm go first.
  // The list of codes is left with 223 alone, the code the order gets later in the test.
  Admin->Exec(U("DELETE FROM XLReportHdr WHERE Arm = 'VErod'; DELETE FROM BuhCOSGU;"
                "INSERT INTO BuhCOSGU (Shifr, Name) VALUES ('223', 'Коммунальные услуги');"));
  StoreTemplate(QStringLiteral("VErod"), U("Заявка на кассовый расход"), PayRequestDemoTemplate(TPayRequestKind::Cash));
  auto rec = NewWaterOrder();
  std::unique_ptr<TFormPlp> form = ShowNew(rec.get());
  ASSERT_TRUE(form->BtnPrint);
  EXPECT_EQ(form->BtnPrint->text(), U("Печать"));
  QStringList items;
  for (QAction* a : form->nPrints->actions()) items << a->text();
  EXPECT_EQ(items, QStringList({U("Заявка на кассовый расход"), U("Заявка на возврат")}));
  QAction* print = KindItem(form->nPrints->actions()[0], 1);
  ASSERT_TRUE(print);
  TPrintedBooks printed;
  amb::test::ScriptedPrompter prompter;
  // Without its COSGU the order is not saved; the refusal reaches the user as the application
  // shows any error of a menu command.
  prompter.Answer(IDOK);
  // The item is triggered straight from the test, with no application around it to catch an error.
  // An exception is therefore caught here and handed to the application's own handler, which shows
  // it through the prompter.
  try {
    print->trigger();
  } catch (...) {
    TAmbApplication::HandleException(std::current_exception());
  }
  EXPECT_EQ(prompter.Texts(), QStringList{U("Обязательный ввод!\r\nКОСГУ")});
  EXPECT_TRUE(printed.Files.isEmpty());
  // The aggregate returns one row even when no order has number 77, and its null becomes a hyphen.
  // One query thus tells an order that is not stored, or has no code, from one stored with 223.
  const QString saved = QStringLiteral("SELECT COALESCE(NULLIF(max(COSGU), ''), '-') FROM plp WHERE NumDoc = 77");
  EXPECT_EQ(Admin->Scalar(saved), QStringLiteral("-"));
  prompter.Clear();
  rec->FieldByName(QStringLiteral("COSGU"))->SetAsString(QStringLiteral("223"));
  // The record was changed directly, so the editor is brought in line with it before the save that
  // the print sets off.
  form->ECOSGU->ShowFieldValue();
  print->trigger();
  EXPECT_EQ(prompter.Texts(), QStringList());
  EXPECT_EQ(Admin->Scalar(saved), QStringLiteral("223"));
  ASSERT_EQ(printed.Files.size(), 1);
  EXPECT_TRUE(prtest::SheetRows(printed.Files.first()).contains(U("ЗАЯВКА НА КАССОВЫЙ РАСХОД № 77")));
  // Stored for its print, the order is asked about when the window is left.
  prompter.Answer(IDYES);
  form->BtnCancelClick();
  EXPECT_EQ(prompter.Texts(), QStringList{U("Сохранить?")});
  EXPECT_EQ(Admin->Scalar(saved), QStringLiteral("223"));
}

}  // namespace

// The purchase and sales book window on the real test cluster, driven through its actions: the
// roads by invoices and by payments, the period columns, the totals, the caption, a deleted row
// and the tables that go with the window.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "GridBilBook.h"
#include "GuiTest.h"
#include "QueryWindow.h"
#include "ReferenceCaches.h"
#include "StatementFixture.h"
#include "XLReportPoints.h"
#include "XLRun.h"
#include "Firm.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Outgoing 31 (March, bill of February, 18%, paid by П-6), 32 (March, tax-free, a buyer with a
// one-letter KPP), 33 (April, bill of March, 20%); incoming 41 (February, 10%) paid half in
// March and half in April.
const char* kFixture =
    "TRUNCATE bill, listblc, listtax, pay, listpay, AmbBillFix;"
    "DELETE FROM Firm WHERE code IN (11, 12);"
    "INSERT INTO Firm (code, shifr, name, del, Inn, KPP) VALUES (11, 'К11', 'ООО \"Вектор\"', 0, '7701000011', '770101001'),"
    " (12, 'К12', 'ООО \"Орбита\"', 0, '7701000012', '1');"
    "INSERT INTO bill (keybill, FlgDir, Reg, NumReg, DateReg, NumTrb, DateTrb, SumPrc, SprPay, CodePay, SprRec, CodeRec) VALUES"
    " (31, 0, 7, '1', '2024-03-05', '15', '2024-02-20', 118, 1, 11, 1, 90),"
    " (32, 0, 7, '2', '2024-03-10', '16', '2024-03-01', 40, 1, 12, 1, 90),"
    " (33, 0, 7, '3', '2024-04-02', '17', '2024-03-25', 120, 1, 11, 1, 90),"
    " (41, 1, 7, '7', '2024-02-15', '8', '2024-02-15', 110, 1, 90, 1, 11);"
    "DELETE FROM reference WHERE code IN (381, 382);"
    "INSERT INTO reference (code, type, shifr, name) VALUES (381, 'счета', 'ОХР', 'Охрана'), (382, 'счета', 'УСЛ', 'Услуги');"
    "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumBase, SumTax) VALUES (311, 31, 381, 100, 18), (331, 33, 381, 100, 20),"
    " (411, 41, 382, 100, 10);"
    "UPDATE bill SET CodeType=382;"
    "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall) VALUES"
    " (1, 31, 311, '%', 18, 18), (2, 33, 331, '%', 20, 20), (3, 41, 411, '%', 10, 10);"
    "INSERT INTO pay (keypay, KeyGroup, FlgSts, NumRec) VALUES (61, 61, 0, 'П-5'), (62, 62, 0, 'П-6');"
    "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES"
    " (51, 41, 61, '2024-03-03', 55), (52, 31, 62, '2024-03-06', 118), (53, 41, 61, '2024-04-04', 55);";

// Gives the first day of a month. The tests pass it as both ends of the period: Month(2024, 3)
// twice still takes in the invoices of 5 and 10 March, so an end date stands for its whole month.
TDateTime Month(int Y, int M) { return TDateTime::FromDate(QDate(Y, M, 1)); }

// Each test gets fresh rows from kFixture, opens the book with Open and compares what the window
// shows, as text from Rows and Totals, with hand figures. Extra rows go in through Admin, and
// settings on Bil are made before Open, because the window gathers its data while opening.
class GridBilBookTest : public ::testing::Test {
protected:
  // The order matters: OpenRows sets up Admin and loads the rows, and the arm is then opened on
  // the database it returned.
  void SetUp() override {
    // The references cached by an earlier test belong to its database, which is gone.
    TAmbDatabase* db = stmt::OpenRows(Admin, QString::fromUtf8(kFixture));
    Bil = stmt::OpenInvoiceArm(Arm, db);
    // The budget hook is global, so it is kept here and put back in TearDown; otherwise the
    // replacement would leak into later tests.
    SavedBudgets = BilBudgetsInUse;
    BilBudgetsInUse = [] { return false; };
  }
  // Takes things down in the reverse order of their use: the window goes while its arm and
  // database still exist, then the arm, then the cached references and section state, and the
  // current database last.
  void TearDown() override {
    Grid.reset();
    BilBudgetsInUse = SavedBudgets;
    Arm.reset();
    amb::test::ResetReferenceCaches();
    ResetBilSectionState();
    FreeCurrentDatabase();
  }
  // Direction, road and period are set before ShowPlain and Reopen, so the first fill already uses
  // them. A second call in one test builds the new window before the assignment destroys the old
  // one, so a pointer returned earlier must not be used after it.
  TGridBilBook* Open(int Direction, bool ByShipment, TDateTime From, TDateTime To) {
    Grid = std::make_unique<TGridBilBook>();
    Grid->SetDirection(Direction);
    Grid->ByShipmentFlag = ByShipment;
    Grid->FltBegPer->SetValue(From.Value());
    Grid->FltEndPer->SetValue(To.Value());
    Grid->ShowPlain();
    Grid->Reopen();
    QApplication::processEvents();
    return Grid.get();
  }
  // "key:field field ..." of every row, in the window's order.
  std::string Rows(const QStringList& Fields) {
    // Reading moves the window's cursor through to the end, so a test that needs a current row
    // must locate it afterwards. An empty field still leaves its separator: two empty fields in a
    // row show as three spaces. No fields give bare keys such as "32:", and no rows give an empty
    // string.
    QStringList out;
    TDataSet* ds = Grid->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList row;
      for (const QString& f : Fields) row << ds->FieldByName(f)->AsString().trimmed();
      out << ds->FieldByName(QStringLiteral("KeyField"))->AsString() + QLatin1Char(':') + row.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral("; ")).toStdString();
  }
  // Joins the labels in the order of LTotals. A total without a value may be a single space or an
  // empty text, and the expected strings tell the two apart.
  std::string Totals() {
    QStringList t;
    for (QLabel* l : Grid->LTotals) t << l->text();
    return t.join(QLatin1Char('|')).toStdString();
  }
  bool SessionHas(const QString& Table) { return stmt::SessionHasTable(Table); }
  // The filter button, its window confirmed.
  void ConfirmFilter() {
    // The handler is set before the button is pressed, because a modal window holds the caller
    // until it closes. Closing a window that has no BtnOk keeps the test from hanging.
    amb::test::onModal([](QWidget* Window) {
      auto* ok = Window->findChild<QAbstractButton*>(QStringLiteral("BtnOk"));
      if (ok) ok->click();
      else Window->close();
    });
    Press(actFilter);
  }
  // ASSERT_TRUE leaves only this method: a missing or disabled action marks the test failed, yet
  // the caller carries on after Press.
  void Press(int Action) {
    auto* a = qobject_cast<QAction*>(Grid->FindActionControl(Action));
    ASSERT_TRUE(a && a->isEnabled()) << Action;
    a->trigger();
    QApplication::processEvents();
  }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  // Not owned; set by OpenInvoiceArm in SetUp and used only while Arm lives.
  TBilCustomSection* Bil = nullptr;
  std::function<bool()> SavedBudgets;
  std::unique_ptr<TGridBilBook> Grid;
};

// Totals by hand: 118 + 40 = 158 in all, 100 and 18 from invoice 31 as base and tax, and 40
// tax-free from invoice 32. The KPP '1' of invoice 32's buyer is expected as blank.
TEST_F(GridBilBookTest, SalesBookByInvoicesWithTotalsAndCaption) {
  // Invoice 32 is kept at a workplace of advances: its operation code is '02'.
  Admin->Exec(QStringLiteral("UPDATE bill SET Place='АВ' WHERE keybill=32"));
  Bil->SetFltPlaceBillAvans(QStringLiteral("АВ"));
  Open(0, true, Month(2024, 3), Month(2024, 3));
  EXPECT_EQ(Rows({QStringLiteral("NumReg"), QStringLiteral("Inn"), QStringLiteral("KPP"), QStringLiteral("NumPay"),
                  QStringLiteral("SumAll"), QStringLiteral("SumAll18"), QStringLiteral("SumFree"), QStringLiteral("CodVidOper")}),
            "31:1 7701000011 770101001 П-6 118 100 0 01; 32:2 7701000012   40 0 40 02");
  EXPECT_EQ(Grid->windowTitle().toStdString(), ("Книга продаж за Март 2024г."));
  EXPECT_EQ(Totals(), "158,00р|100,00р|18,00р| | || | |40,00р");
  amb::test::grabPng(Grid.get(), amb::test::screensFolder() + QStringLiteral("/GridBilBook.png"));

  // A longer period is worded from the start month to the end month.
  Grid->FltEndPer->SetValue(Month(2024, 4).Value());
  ConfirmFilter();
  EXPECT_EQ(Grid->windowTitle().toStdString(), ("Книга продаж за период с марта 2024г. по Апрель 2024г."));
}

TEST_F(GridBilBookTest, SalesBookNamesEachKindOfCorrespondentAndTakesTheLatestAllocation) {
  // 34 goes to an individual, 35 to a legal entity the reference lacks. 32's latest allocation
  // is the greater key of its last day; 34's only allocation has no date, so no latest one.
  Admin->Exec(QStringLiteral(
      "DELETE FROM Flat WHERE keycnt=21; INSERT INTO Flat (keycnt, family, Name, FIO) VALUES (21, 'Петров', 'Пётр', 'Петров Пётр');"
      "INSERT INTO bill (keybill, FlgDir, Reg, NumReg, DateReg, SumPrc, SprPay, CodePay, CodeType) VALUES"
      " (34, 0, 7, '4', '2024-03-20', 5, 2, 21, 382), (35, 0, 7, '5', '2024-03-21', 6, 1, 999, 382);"
      "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES"
      " (54, 32, 61, '2024-03-12', 10), (55, 32, 62, '2024-03-12', 10), (56, 32, 61, '2024-03-11', 5), (57, 34, 61, NULL, 5);"));
  // Invoice 32 has 10 + 10 + 5 = 25 of its 40 allocated, hence the partial mark. Its keys 54 and
  // 55 share 12 March, so 55 wins and brings П-6. Invoice 31 is paid in full, 118 of 118, and has
  // no mark.
  Open(0, true, Month(2024, 3), Month(2024, 3));
  EXPECT_EQ(Rows({QStringLiteral("Name"), QStringLiteral("NumPay"), QStringLiteral("DatePay"), QStringLiteral("FPart")}),
            "31:ООО \"Вектор\" П-6 06.03.2024 ; 32:ООО \"Орбита\" П-6 12.03.2024 Частич.; 34:Петров Пётр   ; 35:   ");
}

TEST_F(GridBilBookTest, PeriodColumnFollowsTheRoad) {
  struct Case {
    const char* Why;
    int Direction;
    bool ByShipment;
    int BookBuyByBill;
    const char* Rows;
  };
  // The keys show which road was taken: 31 to 33 are invoices, 51 to 53 allocations. Under
  // BookBuyByBill 2 invoice 31 drops out, as its DateTrb is 20 February, and 33 comes in with 25
  // March though registered in April. The last case is empty because invoice 41 is dated 15
  // February.
  const Case cases[] = {
      {"sales book by invoices on Bil.DateReg", 0, true, 0, "31:1; 32:2"},
      {"BookBuyByBill 2 filters on Bil.DateTrb", 0, true, 2, "32:2; 33:3"},
      {"sales book by realisation goes by payments on Lsp.DatePay", 0, false, 0, "52:1"},
      {"purchase book with BookBuyByBill 0 goes by payments on Lsp.DatePay", 1, true, 0, "51:7"},
      {"purchase book with BookBuyByBill 1 goes by invoices", 1, true, 1, ""},
  };
  for (const Case& c : cases) {
    // Set before Open, since it decides the road and the date column the window filters on.
    Bil->BookBuyByBill = c.BookBuyByBill;
    Open(c.Direction, c.ByShipment, Month(2024, 3), Month(2024, 3));
    EXPECT_EQ(Rows({QStringLiteral("NumReg")}), c.Rows) << c.Why;
  }
  // Half of the incoming invoice is paid in March: half of every column.
  EXPECT_EQ(Grid->windowTitle().toStdString(), ("Книга покупок за Март 2024г."));
  // The last case left 1 here, which gives an empty March book; 0 brings back the road by
  // payments. Allocation 51 covers 55 of 110, so the base of 100 shows as 50 and the tax of 10 as
  // 5.
  Bil->BookBuyByBill = 0;
  Open(1, true, Month(2024, 3), Month(2024, 3));
  EXPECT_EQ(Rows({QStringLiteral("NN"), QStringLiteral("SumAll"), QStringLiteral("SumAll10"), QStringLiteral("NDS10"), QStringLiteral("FPart")}),
            "51:7 55 50 5 Частич.");
}

// The two allocations of invoice 32 have thousandths on purpose: 25.004 + 15.004 = 40.008 shows as
// 40,01, while rounding each one first would give 40,00. The grand total likewise is 118 + 40.008,
// shown as 158,01.
TEST_F(GridBilBookTest, ReportByInvoiceTypes) {
  struct Case {
    int Direction;
    bool ByShipment;
    const char* Rows;
  };
  // By invoices: the lines by their type, an invoice without lines by its own type with its
  // payments; by payments: each line's share of the paid part.
  const Case cases[] = {
      {0, true, "ОХР|Охрана|100,00р|18,00р|118,00р; УСЛ|Услуги|40,01р||40,01р; |Итого|140,01р|18,00р|158,01р"},
      {1, true, "УСЛ|Услуги|50,00р|5,00р|55,00р; |Итого|50,00р|5,00р|55,00р"},
  };
  // The invoice without lines paid in two allocations.
  Admin->Exec(QStringLiteral("INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (54, 32, 61, '2024-03-11', 25.004),"
                             " (55, 32, 61, '2024-03-12', 15.004)"));
  for (const Case& c : cases) {
    Open(c.Direction, c.ByShipment, Month(2024, 3), Month(2024, 3));
    QString title, rows;
    // Capturing the locals by reference holds because the report is modal: the handler runs and
    // closes it before trigger returns. If the window has no item view, rows stays empty and the
    // comparison fails.
    amb::test::onModal([&](QWidget* Window) {
      title = Window->windowTitle();
      if (auto* view = Window->findChild<QAbstractItemView*>()) {
        QStringList out;
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
          QStringList cells;
          for (int col = 0; col < m->columnCount(); ++col) cells << m->index(r, col).data().toString().trimmed();
          out << cells.join(QLatin1Char('|'));
        }
        rows = out.join(QStringLiteral("; "));
      }
      Window->close();
    });
    // Comes after the handler is in place, for the same reason as in ConfirmFilter.
    Grid->BtnByType->trigger();
    QApplication::processEvents();
    EXPECT_EQ(title.toStdString(), "Отчет по типам счетов за Март 2024г.");
    EXPECT_EQ(rows.toStdString(), c.Rows);
  }
}

TEST_F(GridBilBookTest, ReportPointTakesCaptionOrganisationAndChiefAccountant) {
  // The point is registered before the window opens, so that the window's report control can be
  // found among the point's controls afterwards.
  XLReportPoints()->RegisterPoint(QStringLiteral("BilBookPoint"), U("Отчеты в книге покупок-продаж"), false,
                                  {U("Шапка"), QStringLiteral("firma"), U("Подпись")},
                                  {TXLPointParamItem::pkValue, TXLPointParamItem::pkValue, TXLPointParamItem::pkValue});
  Arm->ChiefAccName = U("Петрова Анна Сергеевна");
  SetCurrentFirmCode(11);
  Open(0, true, Month(2024, 3), Month(2024, 3));
  // Set before Execute, so that the test can go on working with the open window.
  Grid->NonModal = true;
  Grid->Execute();
  QApplication::processEvents();
  TXLPointControlItem* item = XLReportPoints()->FindPoint(QStringLiteral("BilBookPoint"))->Controls.FindControl(Grid->nXLReport);
  ASSERT_TRUE(item && item->OnParams);
  TXLPointParamData params;
  // The parameters are added in the order in which Param(0) to Param(2) are read below; OnParams
  // fills in their values.
  for (const char* name : {"Шапка", "firma", "Подпись"}) params.AddParam(U(name), TXLPointParamItem::pkValue);
  item->OnParams(item, params);
  EXPECT_EQ(params.Param(0)->Value.ToString().toStdString(), "СВОДНАЯ КНИГА ПРОДАЖ ЗА МАРТ 2024Г.");
  EXPECT_EQ(params.Param(1)->Value.ToString().toStdString(), "ООО \"Вектор\"");
  EXPECT_EQ(params.Param(2)->Value.ToString().toStdString(), "/ Петрова А. С. /");
  // The firm code and the report points are global and TearDown does not touch them, so they are
  // reset here.
  SetCurrentFirmCode(0);
  FreeXLReportPoints();
}

// Deleting takes the row out of the window's working table only; the invoice stays in bill. Reopen
// reads that same table again, while confirming the filter, even with unchanged values, builds it
// anew and brings the row back.
TEST_F(GridBilBookTest, DeletedRowReturnsAfterTheFilterChanges) {
  Open(0, true, Month(2024, 3), Month(2024, 3));
  // The delete action works on the current row, so the cursor must stand on invoice 31 first.
  ASSERT_TRUE(Grid->GetDataSet()->Locate(QStringLiteral("KeyField"), Variant(31), {}));
  Press(actDelete);
  EXPECT_EQ(Rows({}), "32:");
  // 158 - 118 = 40, and the 18% columns go blank, as invoice 31 was their only source.
  EXPECT_EQ(Totals(), "40,00р| | | | || | |40,00р") << "the totals leave the deleted row out";
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COUNT(*) FROM bill WHERE keybill=31")), QStringLiteral("1"));
  Grid->Reopen();
  EXPECT_EQ(Rows({}), "32:") << "a refresh keeps the working table";

  ConfirmFilter();
  EXPECT_EQ(Rows({}), "31:; 32:");
  EXPECT_EQ(Totals(), "158,00р|100,00р|18,00р| | || | |40,00р");

  // The window's table goes when it closes.
  const QString book = Grid->BookTable();
  // Checked while the window is open, so that its absence after close proves the table was
  // dropped.
  EXPECT_TRUE(SessionHas(book));
  Grid->close();
  EXPECT_FALSE(SessionHas(book));
}

TEST_F(GridBilBookTest, SalesBookListsADaysInvoicesByTheirNumbersTextAndThoseWithoutNumbersLast) {
  // Numbers of one day: shorter ones first as they are right-aligned, letters by the language's
  // order, an invoice without a number after the numbered ones of its day.
  Admin->Exec(QStringLiteral("INSERT INTO bill (keybill, FlgDir, Reg, NumReg, DateReg, SumPrc, SprPay, CodePay, CodeType) VALUES"
                             " (34, 0, 7, '10', '2024-03-05', 1, 1, 11, 382), (35, 0, 7, NULL, '2024-03-05', 1, 1, 11, 382),"
                             " (36, 0, 7, '9', '2024-03-05', 1, 1, 11, 382), (37, 0, 7, U&'\\0411-1', '2024-03-05', 1, 1, 11, 382),"
                             " (38, 0, 7, U&'\\0430-1', '2024-03-05', 1, 1, 11, 382), (39, 0, 7, NULL, '2024-03-10', 1, 1, 11, 382)"));
  // The server works out the order, because the place of letters depends on the database's
  // collation. Padding puts '9' before '10', and joining blanks to a NULL number gives NULL, which
  // NULLS LAST moves to the end of its day.
  const QString expected = Admin->Scalar(QStringLiteral(
      "SELECT string_agg(keybill || ':', '; ' ORDER BY DateReg, RIGHT('          '||RTRIM(NumReg),10) NULLS LAST) FROM bill"
      " WHERE FlgDir=0 AND DateReg>='2024-03-01' AND DateReg<'2024-04-01'"));
  Open(0, true, Month(2024, 3), Month(2024, 3));
  EXPECT_EQ(Rows({}), expected.toStdString());
  // Fixes the start of the order by hand, five keys of four characters with four spaces between
  // them. By bare character codes 37 would come before 38, so this pair shows that the language's
  // order is used.
  EXPECT_EQ(expected.left(24), QStringLiteral("31:; 36:; 34:; 38:; 37:;")) << "the order the book is expected in";
}

}  // namespace

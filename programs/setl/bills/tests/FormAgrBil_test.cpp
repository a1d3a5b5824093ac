// The contract bill window and its contents page, driven as a clerk drives them, on the real
// test cluster.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "BilCorSection.h"
#include "BilCustomSection.h"
#include "BilRecords.h"
#include "BillsWorkstation.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FeeRef.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FormAgrBil.h"
#include "FormGridFineBill.h"
#include "GridAgrBilList.h"
#include "GridFineLst.h"
#include "GuiTest.h"
#include "MonthYearEdit.h"
#include "Nomenclature.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "Tax.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Opens the contract bill window on seeded bills, works its controls and compares the outcome with
// fixed values. SetUp reseeds the tables and makes the database and workstation current, tests
// adjust rows by SQL through Admin, and Open then reads bill 60 into Rec and shows Form on it. Row
// changes must therefore come before Open, since the window works on the record already read.
// Results are taken from Rec, from the page grids or, after a save, from the table itself. PrintTo
// makes failed QString comparisons readable.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Rec and Form belong to the fixture, so the helpers Int and Contents work on whichever bill was
// opened last.
class FormAgrBilTest : public ::testing::Test {
protected:
  // The truncation and fixed keys give every test the same bill 60, so tests may update it freely.
  // The database has to be current before the workstation is built, because the ledger and the
  // correspondents' section are set on it.
  void SetUp() override {
    ResetBuhState();
    ResetBilSectionState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Bill 60 of contract 5: section 71 of 1000 shared by objects 1 (600) and 2 (400) with a tax
    // of 200; section 72 of object 1 alone (500) with a tax of 100.
    Admin->Exec(U("TRUNCATE bill, listblc, listnom, listtax, listfee, listpay, pay, AgrObj, AgrHdr, Tax, Nomenclature;"
                  "DELETE FROM reference WHERE code IN (3, 41); INSERT INTO reference (code, type, shifr, name) VALUES"
                  " (3, 'счета', 'СФ', 'Услуги'), (41, 'счета', 'ОХР', 'Охрана');"
                  "INSERT INTO AgrHdr (AgrKey, AgrNum, BegDate, CorSpr, CorCode, DstSpr, DstCode) VALUES (5, 'Д-5', '2024-01-10', 1, 12, 0, 0);"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, Name) VALUES (1, 5, 'Склад'), (2, 5, 'Магазин');"
                  "INSERT INTO Tax (KeyTax, Shifr, Name, Operation, Argument) VALUES (1, 'НДС', 'НДС 20%', '%', 20);"
                  "INSERT INTO Nomenclature (keyNom, Shifr, Name) VALUES (1, 'ОХ', 'Охрана объекта');"
                  "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, PMonth, PYear, SprPay, CodePay, SprRec, CodeRec,"
                  " SumPrc, SumPay, SumStr, Place, CodeType, keycnt, Fine, DateFine, FlgFine) VALUES"
                  " (60, 0, '5', '2024-03-15', 3, 2024, 1, 12, 1, 11, 1800, 0, 0, 'guard', 3, 5, 0.1, '2024-04-01', 0);"
                  "INSERT INTO listblc (keyblc, KeyBill, CodeType, Name, SumBase, SumAll) VALUES (71, 60, 41, 'Блок', 1000, 1200), (72, 60, 41, 'Блок', 500, 600);"
                  "INSERT INTO listnom (keylsn, KeyBill, keyBlc, ObjCode, CodeNom, Quantity, Cost, SumAll) VALUES"
                  " (1, 60, 71, 1, 1, 1, 600, 600), (2, 60, 71, 2, 1, 1, 400, 400), (3, 60, 72, 1, 1, 1, 500, 500);"
                  "INSERT INTO listtax (keylst, KeyBill, keyBlc, CodeTax, Operation, Argument, SumAll) VALUES"
                  " (1, 60, 71, 1, '%', 20, 200), (2, 60, 72, 1, '%', 20, 100);"));
    TAmbDatabase* db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    auto* cor = MakeLedgerBillsArm(Arm, db);
    cor->SetFirmCode(900);
    cor->SetFlatCode(901);
    // A static switch shared by all bill windows in the process, which is why TearDown puts it
    // back to true.
    TFormBill::WithEntries = false;
  }
  // The order matters: Form was given a bare pointer to Rec and goes first, then the record, the
  // workstation, and the current database last. The agreement hook must be cleared because it
  // captures a local of the test by reference.
  void TearDown() override {
    Form.reset();
    Rec.reset();
    SelectAgreementHook = nullptr;
    TFormBill::WithEntries = true;
    ResetBillLineRefs();
    Arm.reset();
    ResetBuhState();
    ResetBilSectionState();
    FreeCurrentDatabase();
  }
  // The old window is destroyed before Rec is replaced, as it still points to the old record. The
  // returned pointer stays owned by Form and is valid until the next Open or Form.reset().
  TFormAgrBil* Open(int Mode = actChange) {
    Form.reset();
    Rec = std::make_unique<TBilRec>();
    EXPECT_TRUE(Rec->ReadByKey(Variant(60)));
    Form = std::make_unique<TFormAgrBil>();
    Form->SetModeAndRecord(Mode, Rec.get());
    Form->ShowPlain();
    QApplication::processEvents();
    return Form.get();
  }
  // Reads the record in memory, so it shows what the window has filled in before anything is
  // saved.
  int Int(const char* Name) { return Rec->FieldByName(QLatin1String(Name))->GetAsInteger(); }
  // Turns to the contents page before asking for its form. The result is null if that page holds
  // no TGridAgrBilList, so callers check it first.
  TGridAgrBilList* Contents() {
    Form->Pages->setCurrentIndex(TFormBill::PgNom);
    QApplication::processEvents();
    return qobject_cast<TGridAgrBilList*>(Form->GetPageForm(TFormBill::PgNom));
  }
  // "kind:name=sum" per row, in the list's order.
  static QString Rows(TGridAgrBilList* L) {
    QStringList out;
    TDataSet* ds = L->GetDataSet();
    // Walks the grid's own data set and leaves it at the end, not on the row that was current.
    for (ds->First(); !ds->Eof(); ds->Next())
      out << ds->FieldByName(QStringLiteral("CodeForm"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("Name"))->AsString() +
                 QLatin1Char('=') + ds->FieldByName(QStringLiteral("SumBase"))->AsString();
    return out.join(QStringLiteral("; "));
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TBilRec> Rec;
  std::unique_ptr<TFormAgrBil> Form;
};

// The flag is 1 when there is a rate, a date and a part of the sum not yet reversed. Of 300, a
// reversal of 299 still gives 1, while 300 gives 0; a default TDateTime stands for no date.
TEST(PenaltyFlag, RateDateAndUnreversedPart) {
  TDateTime date;
  ASSERT_TRUE(TDateTime::TryEncodeDate(2024, 4, 1, date));
  struct Case {
    double Fine;
    bool Dated;
    int SumStr;
    int Expected;
  } cases[] = {{0.1, true, 0, 1}, {0.1, true, 300, 0}, {0, true, 0, 0}, {0.1, false, 0, 0}, {0.1, true, 299, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(PenaltyFlag(c.Fine, c.Dated ? date : TDateTime(), Currency::FromInt(c.SumStr), Currency::FromInt(300)), c.Expected)
        << c.Fine << ' ' << c.Dated << ' ' << c.SumStr;
}

// The penalty page depends on Place, compared without regard to case. Bill 60 keeps its rate of
// 0.1 in all four cases, yet the page shows for "FINE" and "fine" alone.
TEST_F(FormAgrBilTest, TitlePagesAndPenaltyPage) {
  struct Case {
    const char* Place;
    bool Fine;
  } cases[] = {{"guard", false}, {"FINE", true}, {"fine", true}, {"errguard", false}};
  for (const Case& c : cases) {
    // Needs no WHERE, as bill 60 is the single row SetUp stores.
    Admin->Exec(QStringLiteral("UPDATE bill SET Place='%1'").arg(QLatin1String(c.Place)));
    TFormAgrBil* f = Open();
    EXPECT_EQ(f->Pages->isTabVisible(TFormAgrBil::PgFine), c.Fine) << c.Place;
    EXPECT_EQ(f->Pages->currentIndex(), int(TFormBill::PgNom)) << c.Place;
    EXPECT_TRUE(f->windowTitle().startsWith(U("Требование"))) << f->windowTitle().toStdString();
    // "СФ" is the shifr of reference 3, the bill's CodeType.
    EXPECT_EQ(f->LNumTrb->text(), U("№ СФ"));
  }
}

// The flag is set on every save: a storno that reverses the whole bill takes it off.
TEST_F(FormAgrBilTest, PenaltyFlagOnSave) {
  struct Case {
    int SumStr;
    const char* Expected;
  } cases[] = {{0, "1"}, {1800, "0"}};
  for (const Case& c : cases) {
    // FlgFine starts as NULL, so a 0 or 1 found afterwards was written by the save. The bill's sum
    // is 1800, hence SumStr of 1800 reverses it whole.
    Admin->Exec(QStringLiteral("UPDATE bill SET FlgFine=NULL, SumStr=") + QString::number(c.SumStr));
    TFormAgrBil* f = Open();
    f->BtnOk->click();
    QApplication::processEvents();
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT FlgFine FROM bill WHERE keybill=60")), QLatin1String(c.Expected)) << c.SumStr;
  }
}

// In a new (copied) bill the period follows the registration date unless set by hand.
TEST_F(FormAgrBilTest, PeriodFollowsTheRegistrationDate) {
  // The stored date is 15.03.2024. Month 3 agrees with it and moves on to 4 with the new date;
  // month 5 differs, counts as set by hand and stays.
  struct Case {
    int Month;
    int Expected;
  } cases[] = {{3, 4}, {5, 5}};
  for (const Case& c : cases) {
    Admin->Exec(QStringLiteral("UPDATE bill SET PMonth=") + QString::number(c.Month));
    TFormAgrBil* f = Open(actCopy);
    f->EDateReg->setText(QStringLiteral("02.04.2024"));
    // setText changes the text in the editor; posting carries it to the record's field, where the
    // period is then checked.
    f->EDateReg->PostToField();
    EXPECT_EQ(Int("PMonth"), c.Expected) << c.Month;
    // The list index equals the month number, so index 0 is an entry before January.
    EXPECT_EQ(f->EMY->MonthEdit->currentIndex(), c.Expected) << c.Month;
    // The copy is dropped unsaved, so the next case again starts from a single bill dated in
    // March.
    amb::test::leaveWithoutSaving([f] { f->BtnCancel->click(); });
    QApplication::processEvents();
  }
  // The same rule without the window. PeriodFollowsDate changes month and year in place: with an
  // old date in March, 3 becomes 4, but 5 is kept.
  struct Rule {
    const char* Old;
    const char* New;
    int Month;
    int Expected;
  } rules[] = {{"", "02.04.2024", 0, 4}, {"15.03.2024", "02.04.2024", 3, 4}, {"15.03.2024", "02.04.2024", 5, 5}, {"15.03.2024", "", 3, 3}};
  for (const Rule& r : rules) {
    int month = r.Month, year = 2024;
    PeriodFollowsDate(TDateTime::FromDate(QDate::fromString(QLatin1String(r.Old), QStringLiteral("dd.MM.yyyy"))),
                      TDateTime::FromDate(QDate::fromString(QLatin1String(r.New), QStringLiteral("dd.MM.yyyy"))), month, year);
    EXPECT_EQ(month, r.Expected) << r.Old << " -> " << r.New;
  }
}

// A section's tax is split in proportion to the objects' sums: the 200 of section 71 goes 600:400,
// giving 120 and 80, while the 100 of section 72 falls wholly on object 1. An object's heading
// adds up its lines without tax, 600 + 500 = 1100.
TEST_F(FormAgrBilTest, ContentsByObjectsShareTheSectionTax) {
  TFormAgrBil* f = Open();
  TGridAgrBilList* list = Contents();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ContentMode(), TGridAgrBilList::ByObjects);
  EXPECT_TRUE(list->BtnObj->isVisible() || list->BtnObj->isChecked());
  EXPECT_EQ(Rows(list), U("0:Склад=1100; 1:Охрана объекта=600; 3:НДС 20%=120; 1:Охрана объекта=500; 3:НДС 20%=100; "
                          "0:Магазин=400; 1:Охрана объекта=400; 3:НДС 20%=80"));
  amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/FormAgrBil-contents.png"));
  list->BtnBlc->trigger();
  QApplication::processEvents();
  EXPECT_EQ(list->ContentMode(), TGridAgrBilList::ByBlocks);
  // By sections the tax stays undivided. The heading is the name of reference 41, the section's
  // CodeType, and not the "Блок" stored in listblc.
  EXPECT_EQ(Rows(list), U("0:Охрана=1000; 1:Охрана объекта=600; 1:Охрана объекта=400; 3:НДС 20%=200; "
                          "0:Охрана=500; 1:Охрана объекта=500; 3:НДС 20%=100"));
}

TEST_F(FormAgrBilTest, BillWithoutContractShowsSectionsOnly) {
  Admin->Exec(QStringLiteral("UPDATE bill SET keycnt=0"));
  Open();
  TGridAgrBilList* list = Contents();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ContentMode(), TGridAgrBilList::ByBlocks);
  // isVisibleTo asks whether the bar itself is hidden within the list, whatever the state of the
  // windows above.
  EXPECT_FALSE(list->ButtonBar->isVisibleTo(list));
  EXPECT_FALSE(list->BtnObj->isVisible());
  // A list that belongs to no bill window has no bill to query, and opening it raises an error
  // instead of showing an empty list.
  TGridAgrBilList orphan;
  EXPECT_THROW(orphan.SetQueryActive(true), EAmbError);
}

// The contract choice fills the contract and, for a bill without payer, the payer and the
// consignee (the contract's own consignee when it has one).
TEST_F(FormAgrBilTest, ContractChoice) {
  Admin->Exec(QStringLiteral("UPDATE bill SET keycnt=0, NumDem=NULL, CodePay=0, SprPay=0;"
                             "INSERT INTO AgrHdr (AgrKey, AgrNum, BegDate, CorSpr, CorCode, DstSpr, DstCode) VALUES (6, 'Д-6', '2024-02-01', 1, 13, 1, 14)"));
  // Expected reads keycnt, CodePay, SprDst, CodeDst. Contract 5 has no consignee, so its payer 12
  // serves as one; contract 6 names its own, 14. Choice 0 is a cancelled selection and leaves
  // everything at zero.
  struct Case {
    int Choice;
    const char* Expected;
  } cases[] = {{0, "0 0 0 0"}, {5, "5 12 1 12"}, {6, "6 13 1 14"}};
  for (const Case& c : cases) {
    // Stands in for the selection window: the key goes out through the reference and the result
    // tells whether a contract was chosen.
    SelectAgreementHook = [&](int& Key, const QString&, int, int) {
      Key = c.Choice;
      return c.Choice != 0;
    };
    TFormAgrBil* f = Open();
    EXPECT_EQ(f->eNumDemCheck(true), c.Choice != 0);
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4").arg(Int("keycnt")).arg(Int("CodePay")).arg(Int("SprDst")).arg(Int("CodeDst")),
              QLatin1String(c.Expected));
  }
}

// A penalty bill: its accrual lines on "Расшифровка" with the month names in lower case, and the
// breakdown window's bills, payments and history following the current bill.
TEST_F(FormAgrBilTest, PenaltyLinesAndBreakdown) {
  // Bill 61 has two accrual lines because 100 was paid on 10 April: 9 days on 500 give 4.5, then
  // 21 days on 400 give 8.4, at 0.1 percent a day. Bill 60 has one line, 30 days on 1800, which is
  // 54.
  Admin->Exec(U("TRUNCATE listfine; DELETE FROM Firm WHERE code=12; INSERT INTO Firm (code, name) VALUES (12, 'ООО Склад');"
                "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SprPay, CodePay, SumPrc, SumStr, SumPay, Place, CodeType, keycnt, datebegin, dateend)"
                " VALUES (90, 0, 'П-1', '2024-05-01', 1, 12, 12.5, 0, 0, 'fine', 3, 5, '2024-04-01', '2024-04-30'),"
                " (61, 0, '6', '2024-02-15', 1, 12, 500, 0, 100, 'guard', 3, 5, NULL, NULL);"
                "INSERT INTO listpay (keylsp, keybill, keypay, datepay, sumpay) VALUES (1, 61, 1, '2024-04-10', 100);"
                "INSERT INTO listfine (keyfine, keybill, pmonth, pyear, datereg, datebegin, dateend, fine, datefine, numday, sumbase, sumcalc) VALUES"
                " (90, 60, 3, 2024, '2024-05-01', '2024-04-01', '2024-04-30', 0.1, '2024-04-01', 30, 1800, 54),"
                " (90, 61, 4, 2024, '2024-05-02', '2024-04-01', '2024-04-30', 0.1, '2024-04-01', 9, 500, 4.5),"
                " (90, 61, 4, 2024, '2024-05-03', '2024-04-10', '2024-04-30', 0.1, '2024-04-10', 21, 400, 8.4)"));
  // Done by hand because Open reads bill 60, and this test needs the penalty bill 90.
  Rec = std::make_unique<TBilRec>();
  ASSERT_TRUE(Rec->ReadByKey(Variant(90)));
  Form = std::make_unique<TFormAgrBil>();
  Form->SetModeAndRecord(actChange, Rec.get());
  Form->ShowPlain();
  QApplication::processEvents();
  ASSERT_TRUE(Form->Pages->isTabVisible(TFormAgrBil::PgFine));
  QTabBar* tabs = Form->Pages->tabBar();
  // A click on the tab takes the clerk's path through the tab bar, unlike the setCurrentIndex call
  // in Contents.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TFormAgrBil::PgFine).center());
  QApplication::processEvents();
  ASSERT_EQ(Form->Pages->currentIndex(), int(TFormAgrBil::PgFine));
  auto* lines = qobject_cast<TGridFineLst*>(Form->GetPageForm(TFormAgrBil::PgFine));
  ASSERT_NE(lines, nullptr);
  QStringList months;
  TDataSet* ds = lines->GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    months << ds->FieldByName(QStringLiteral("monname"))->AsString() + QLatin1Char(' ') + ds->FieldByName(QStringLiteral("numreg"))->AsString().trimmed();
  // The month is the line's pmonth and the number is that of the overdue bill, not of penalty bill
  // 90.
  EXPECT_EQ(months.join(QStringLiteral(", ")), U("март 5, апрель 6, апрель 6"));

  TFormGridFineBill breakdown;
  breakdown.OpenFor(90);
  EXPECT_EQ(breakdown.eNumReg->text(), U("П-1"));
  EXPECT_EQ(breakdown.eName->text(), U("ООО Склад"));
  EXPECT_EQ(breakdown.DBdatebeg->text(), QStringLiteral("01.04.24"));
  // Three accrual lines but two bills, as bill 61 appears once. It also comes first, despite its
  // larger key.
  EXPECT_EQ(breakdown.qBill()->RecordCount(), 2);
  EXPECT_EQ(breakdown.qBill()->FieldByName(QStringLiteral("keybill"))->AsInteger(), 61);
  EXPECT_EQ(breakdown.qListPay()->RecordCount(), 1);
  EXPECT_EQ(breakdown.QListFine()->RecordCount(), 2);
  // Moving to bill 60 must refill both dependent sets: it has no payment and a single line.
  breakdown.qBill()->Next();
  EXPECT_EQ(breakdown.qListPay()->RecordCount(), 0);
  EXPECT_EQ(breakdown.QListFine()->RecordCount(), 1);
  EXPECT_EQ(breakdown.QListFine()->FieldByName(QStringLiteral("sumcalc"))->DisplayText(), QStringLiteral("54,00"));
}

}  // namespace

namespace {

// "Печать → Счет-Фактура" of a bill not stored as shown asks first; "Нет" writes nothing and
// prints nothing.
TEST_F(FormAgrBilTest, PrintingAnUnstoredBillAsksFirst) {
  // Count and numbers in one string, "1/5" at the start, so both an added bill and a changed
  // number would show.
  const auto stored = [&] { return Admin->Scalar(U("SELECT count(*)||'/'||string_agg(NumReg, ',' ORDER BY keybill) FROM bill")); };
  const QString before = stored();
  // Two ways to differ from the table: a copy has no row of its own yet, and a changed bill
  // carries the typed number 77 where 5 is stored.
  for (const int mode : {int(actCopy), int(actChange)}) {
    SCOPED_TRACE(mode == actCopy ? "a copy" : "a typed number");
    TFormAgrBil* f = Open(mode);
    if (mode == actChange) {
      f->ENumReg->setText(U("77"));
      f->ENumReg->PostToField();
    }
    QMenu* menu = f->MenuPrint->findChild<QMenu*>(QStringLiteral("nPrnSchFac"));
    ASSERT_NE(menu, nullptr);
    QAction* print = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().contains(U("Печать"))) print = a;
    ASSERT_NE(print, nullptr);
    amb::test::ScriptedPrompter prompter;
    // The answer is queued before the action runs, because the question is asked during trigger().
    prompter.AnswerNo();
    print->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Для печати счет будет сохранен. Продолжить?")});
    EXPECT_EQ(stored(), before);
    // The window is closed as cancelled and destroyed while prompter still exists, not later by
    // the next Open.
    f->SetModalResult(mrCancel);
    Form.reset();
  }
}

}  // namespace

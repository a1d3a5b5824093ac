// The cash reports of till on the real test cluster: the cashier's report and its opening, the
// daily window, the cash balances and the turnover and saldo-turnover statements.
#include "AmbDBGridView.h"
#include "AmbPreviewBox.h"
#include "AmbQuery.h"
#include "FakePrinterBackend.h"
#include "LibMainHooks.h"
#include "PdfWords.h"
#include "PrKassRepForm.h"
// Both fixtures print QStrings for the test output; the accounting one is kept.
#define PrintTo PrintToUnused
#include "PrintTestSupport.h"
#undef PrintTo
#include "PrnGridStruct.h"
#include "SystemPrinter.h"
#include "PreviewForm.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "BuhRepParams.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldRec.h"
#include "FltSelect.h"
#include "FltNumeric.h"
#include "BuhSection.h"
#include "GridKODay.h"
#include "GridKasBook.h"
#include "GridKasOb.h"
#include "GridKasOst.h"
#include "GridKasSOCBC.h"
#include "GridKasSo.h"
#include "GuiTest.h"
#include "KasFlt.h"
#include "KasRecords.h"
#include "KasSection.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include "TableRec.h"
#include "EntryPagesFixture.h"
#include "TestQueries.h"
#include "WindowActions.h"

#include <chrono>
#include <thread>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLabel>

using entrytest::U;

namespace {

class TillReportsTest : public entrytest::SettingsStoreTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SettingsStoreTest::SetUp());
    Admin->Exec(U("TRUNCATE KASSORDER, KassCBC, KassOst;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, SrcFin) VALUES ('P1','201.04','04','Касса',0,1),"
                  " ('P1','208','208','Подотчетные',0,1), ('P1','208.1','1','Подотчетные 1',0,1), ('P1','208.2','2','Подотчетные 2',0,1)"
                  " ON CONFLICT DO NOTHING;"));
    Kas = static_cast<TKasSection*>(Arm->AddSection(KasSectionClass(TKasVariant::Till), QStringLiteral("KASSA")));
    Kas->SetDatabase(Db);
    ASSERT_TRUE(Kas->Open());
    Kas->Settings()->FieldByName(QStringLiteral("KOAccounts"))->SetAsString(QStringLiteral("201.04"));
    Kas->Settings()->FieldByName(QStringLiteral("FltPlaceKord"))->SetAsString(QString());
    SetCurrentBudCode(0);
    SetCurrentPlace(QStringLiteral("P1"));
    ResetKasFlt();
  }
  void TearDown() override {
    Book.reset();
    ResetKasFlt();
    SetCurrentBudCode(0);
    SettingsStoreTest::TearDown();
  }
  // An order of March: code, direction, posting day (0: not posted), sum, source, state.
  void Order(int Code, int Dir, int Day, const char* Sum, int SrcFin = 1, int Stat = 0, int DocDay = -1, const char* Korr = nullptr) {
    const QString reg = Day == 0 ? QStringLiteral("NULL") : QLatin1Char('\'') + Iso(3, Day) + QLatin1Char('\'');
    const QString doc = QLatin1Char('\'') + Iso(3, DocDay < 0 ? (Day == 0 ? 1 : Day) : DocDay) + QLatin1Char('\'');
    Admin->Exec(QStringLiteral("INSERT INTO KASSORDER (Code,FlgDir,Stat,FondStat,NumDoc,DateDoc,DateReg,SumDoc,BudCode,SrcFin,RegCode,SprKor,CodeKor,"
                               "KorrName,KorrRep,Place) VALUES (%1,%2,%3,0,%1,%4,%5,%6,1,%7,7,0,0,'%8','','P1')")
                    .arg(Code)
                    .arg(Dir)
                    .arg(Stat)
                    .arg(doc, reg, QLatin1String(Sum))
                    .arg(SrcFin)
                    .arg(Korr ? U(Korr) : QStringLiteral("Корр %1").arg(Code)));
  }
  void Entry(int Code, const char* Deb, const char* Cre, const char* Sum, const char* Comm = "") {
    Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Plan_Id,DateReg,DateDoc,NumDoc,Deb,Cre,SumPrv,Comm,Table_Id,Doc_Id,HTable_Id,HDoc_Id)"
                               " SELECT 'P1',DateReg,DateDoc,NumDoc::text,'%1','%2',%3,'%4','korder',Code,'korder',Code FROM KASSORDER WHERE Code=%5")
                    .arg(QLatin1String(Deb), QLatin1String(Cre), QLatin1String(Sum), U(Comm))
                    .arg(Code));
  }
  void Balance(int Day, const char* Sum, int SrcFin = 1, const char* Cbc = "") {
    Admin->Exec(QStringLiteral("INSERT INTO KassOst (Place,DateReg,SumOst,BudCode,SrcFin,RegCode,CBC,COSGU,FondStat) VALUES ('P1','%1',%2,1,%3,7,'%4','',0)")
                    .arg(Iso(3, Day), QLatin1String(Sum))
                    .arg(SrcFin)
                    .arg(QLatin1String(Cbc)));
  }
  TGridKasBook* OpenBook(int From, int To) {
    Book = std::make_unique<TGridKasBook>();
    Book->DateBeg = D(3, From);
    Book->DateEnd = D(3, To);
    Book->ShowPlain();
    Book->Reopen();
    QApplication::processEvents();
    return Book.get();
  }
  static QString Rows(TDataSet* Ds, const QStringList& Fields) {
    QStringList out;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) {
      QStringList row;
      for (const QString& f : Fields) {
        TField* x = Ds->FieldByName(f);
        // Amounts as stored, so that a zero and a missing amount stay apart.
        const bool money = f.startsWith(QLatin1String("Pri")) || f.startsWith(QLatin1String("Ras"));
        row << (money ? (x->IsNull() ? QStringLiteral("-") : x->AsCurrency().ToString(2)) : x->DisplayText().trimmed());
      }
      out << row.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral("; "));
  }
  // A label's amount with its group separators as plain blanks.
  static QString Plain(const QLabel* L) { return L->text().replace(QChar(0xA0), QLatin1Char(' ')); }
  TKasSection* Kas = nullptr;
  std::unique_ptr<TGridKasBook> Book;
};

// The opening comes from the latest balance on or before the first day and the orders posted
// from that balance's day up to the period; without a balance from every earlier order.
TEST_F(TillReportsTest, CashierReportOpening) {
  struct Case {
    const char* Name;
    int BalanceDay;  // 0: none
    const char* BegBud;
    const char* BegNo;
    const char* PriBud;
  };
  const Case cases[] = {
      {"no balance: all earlier orders", 0, "70,00", "50,00", "10,00"},
      {"balance on the first day: that balance", 5, "1 000,00", "0,00", "10,00"},
      {"balance before: it and the orders since", 2, "970,00", "50,00", "10,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(U("TRUNCATE KASSORDER, KassOst; DELETE FROM BUHPROV;"));
    Order(1, 0, 1, "100");
    Order(2, 1, 2, "30");
    Order(3, 0, 3, "50", 2);
    Order(4, 0, 5, "10");
    Order(5, 0, 0, "999", 1, 1);  // preliminary, never posted
    if (c.BalanceDay != 0) Balance(c.BalanceDay, "1000");
    TGridKasBook* b = OpenBook(5, 5);
    EXPECT_EQ(Plain(b->PTotals->LBegBud), U(c.BegBud));
    EXPECT_EQ(Plain(b->PTotals->LBegNo), U(c.BegNo));
    EXPECT_EQ(Plain(b->PTotals->LPriBud), U(c.PriBud));
    EXPECT_EQ(b->Totals.InCount, 1);
  }
}

// Each entry and each earlier order is rounded before it is summed, and the balances of one key
// are summed before they are rounded.
TEST_F(TillReportsTest, CashierReportRounding) {
  Balance(1, "0.005", 1, "C1");
  Balance(1, "0.005", 1, "C2");
  Order(1, 0, 2, "0.005");
  Order(2, 0, 2, "0.005");
  Order(3, 0, 3, "0.01");
  Entry(3, "201.04", "208.1", "0.005");
  Entry(3, "201.04", "208.1", "0.005");
  TGridKasBook* b = OpenBook(3, 3);
  EXPECT_EQ(Plain(b->PTotals->LBegBud), U("0,03"));
  EXPECT_EQ(Plain(b->PTotals->LPriBud), U("0,02"));
  EXPECT_EQ(Plain(b->PTotals->LEndBud), U("0,05"));
}

// One row per entry, number and correspondent on the first only, one count per order; budget
// orders fill the "(бюд)" pair, the others the plain pair; the correspondent account is the
// credit of a receipt and the debit of an expense.
TEST_F(TillReportsTest, CashierReportRows) {
  Order(1, 0, 4, "300");
  Entry(1, "201.04", "208.1", "100");
  Entry(1, "201.04", "208.1", "120");
  Entry(1, "201.04", "208.2", "80");
  Order(2, 1, 4, "40", 2);
  Entry(2, "208", "201.04", "40");
  Order(3, 0, 4, "15", 3);  // no entries: its own sum
  TGridKasBook* b = OpenBook(4, 4);
  EXPECT_EQ(Rows(b->GetDataSet(), {QStringLiteral("NumDoc"), QStringLiteral("KorrName"), QStringLiteral("PriBud"), QStringLiteral("RasBud"),
                                   QStringLiteral("PriNo"), QStringLiteral("RasNo"), QStringLiteral("KorrSch")}),
            U("1 Корр 1 100.00 - - - 208.1;   120.00 - - - 208.1;   80.00 - - - 208.2; "
              "3 Корр 3 0.00 0.00 15.00 - ; 2 Корр 2 0.00 0.00 - 40.00 208"));
  EXPECT_EQ(b->Totals.InCount, 2);
  EXPECT_EQ(b->Totals.OutCount, 1);
  EXPECT_EQ(Plain(b->PTotals->LPriBud), U("300,00"));
  EXPECT_EQ(Plain(b->PTotals->LPriNo), U("15,00"));
  EXPECT_EQ(Plain(b->PTotals->LRasNo), U("40,00"));
  EXPECT_EQ(Plain(b->PTotals->LEndAll), U("275,00"));
  EXPECT_TRUE(b->windowTitle().startsWith(U("Отчет кассира "))) << b->windowTitle().toStdString();
  b->resize(1100, 520);
  EXPECT_TRUE(amb::test::grabPng(b, amb::test::screensFolder() + QStringLiteral("/GridKasBook.png")));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname='tmp_kassrep' AND relpersistence='t'")), QStringLiteral("0"));
}

// Saving a balance replaces the other balances of its day and key, a missing budget matching a
// missing one; a balance of another code stays; the index refuses a duplicate from elsewhere.
TEST_F(TillReportsTest, BalanceOnePerKey) {
  struct Case {
    const char* Name;
    const char* Bud;
    const char* Cbc;
    int Left;
  };
  const Case cases[] = {
      {"same key", "1", "", 1},
      {"no budget on both", "NULL", "", 1},
      {"another code", "1", "X1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Admin->Exec(U("TRUNCATE KassOst;"));
    // Saved before by another workstation.
    Admin->Exec(QStringLiteral("INSERT INTO KassOst (Place,DateReg,SumOst,BudCode,SrcFin,RegCode,CBC,COSGU) VALUES ('P1','%1',5,%2,1,7,'%3',NULL)")
                    .arg(Iso(3, 1), QLatin1String(c.Bud), QLatin1String(c.Cbc)));
    TKasOstRec rec(Db->DatabaseName);
    rec.ClearValues();
    SetFieldOf(rec, QStringLiteral("Place"), Variant(QStringLiteral("P1")));
    SetFieldOf(rec, QStringLiteral("DateReg"), Variant(D(3, 1)));
    SetFieldOf(rec, QStringLiteral("SumOst"), Variant(Currency::FromInt(7)));
    if (QLatin1String(c.Bud) != QLatin1String("NULL")) SetFieldOf(rec, QStringLiteral("BudCode"), Variant(1));
    else rec.FieldByName(QStringLiteral("BudCode"))->Clear();
    SetFieldOf(rec, QStringLiteral("SrcFin"), Variant(1));
    SetFieldOf(rec, QStringLiteral("RegCode"), Variant(7));
    ASSERT_TRUE(rec.Insert());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KassOst")), QString::number(c.Left));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KassOst WHERE SumOst=7")), QStringLiteral("1"));
    // Changed later, it still replaces rather than duplicates.
    SetFieldOf(rec, QStringLiteral("SumOst"), Variant(Currency::FromInt(8)));
    ASSERT_TRUE(rec.Update());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM KassOst")), QString::number(c.Left));
  }
  EXPECT_ANY_THROW(Admin->Exec(QStringLiteral("INSERT INTO KassOst (Place,DateReg,SumOst,BudCode,SrcFin,RegCode,CBC) VALUES ('P1','%1',1,1,1,7,'X1')")
                                   .arg(Iso(3, 1))));
}

// Two workstations saving one day and key at once: the later save waits for the earlier one's
// commit and replaces its balance, rather than failing on the key or leaving both.
TEST_F(TillReportsTest, BalanceSavedAtOnce) {
  Admin->Exec(QStringLiteral("BEGIN"));
  Admin->Exec(QStringLiteral("SELECT AmbSerialize('kassost')"));
  Admin->Exec(QStringLiteral("INSERT INTO KassOst (Place,DateReg,SumOst,BudCode,SrcFin,RegCode,CBC,COSGU,FondStat) VALUES ('P1','%1',5,1,1,7,'','',0)")
                  .arg(Iso(3, 1)));
  std::thread other([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Admin->Exec(QStringLiteral("COMMIT"));
  });
  TKasOstRec rec(Db->DatabaseName);
  rec.ClearValues();
  SetFieldOf(rec, QStringLiteral("Place"), Variant(QStringLiteral("P1")));
  SetFieldOf(rec, QStringLiteral("DateReg"), Variant(D(3, 1)));
  SetFieldOf(rec, QStringLiteral("SumOst"), Variant(Currency::FromInt(7)));
  SetFieldOf(rec, QStringLiteral("BudCode"), Variant(1));
  SetFieldOf(rec, QStringLiteral("SrcFin"), Variant(1));
  SetFieldOf(rec, QStringLiteral("RegCode"), Variant(7));
  const bool saved = rec.Insert();
  other.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(SumOst::int::text,',') FROM KassOst")), QStringLiteral("7"));
}

// The balance's date is typed as in every other date field: the digits alone fill its mask.
TEST_F(TillReportsTest, BalanceDateTypedAsDigits) {
  TKasOstRec rec(Db->DatabaseName);
  rec.ClearValues();
  TFormKasOst form;
  form.SetModeAndRecord(actAdd, &rec);
  form.show();
  QApplication::processEvents();
  form.EDateReg->setFocus();
  form.EDateReg->selectAll();
  QTest::keyClicks(form.EDateReg, QStringLiteral("28122026"));
  QTest::keyClick(form.EDateReg, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(form.EDateReg->GetDate(), TDateTime::EncodeDate(2026, 12, 28)) << form.EDateReg->text().toStdString();
  form.SetRecord(nullptr);
}

// A new balance proposes the table's latest date whatever its place, else 1 January.
TEST_F(TillReportsTest, BalanceProposedDate) {
  TGridKasOst list;
  EXPECT_EQ(list.NewBalanceDate(), TDateTime::EncodeDate(QDate::currentDate().year(), 1, 1));
  Balance(9, "1");
  Admin->Exec(QStringLiteral("INSERT INTO KassOst (Place,DateReg,SumOst) VALUES ('P9','%1',1)").arg(Iso(3, 12)));
  EXPECT_EQ(list.NewBalanceDate(), D(3, 12));
  // A listed balance is read for a change.
  amb::test::ScriptedPrompter prompter;
  int action = actChange;
  list.ShowPlain();
  list.Reopen();
  list.CheckAction(action, Variant(Scalar(QStringLiteral("SELECT MIN(Id) FROM KassOst")).toInt()));
  EXPECT_EQ(action, actChange) << prompter.Texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace

namespace {

// The daily window: the day's list by document date, the opening by posting date; with no box
// ticked every source; the default source of a new order by the boxes.
TEST_F(TillReportsTest, DailyWindow) {
  Balance(1, "100");
  Order(1, 0, 3, "10", 1, 0, 4);   // document on the day, posted the day before
  Order(2, 0, 0, "20", 1, 1, 4);   // preliminary of the day
  Order(3, 1, 4, "5", 2, 0, 4);
  Order(4, 0, 2, "1", 1, 0, 2);
  struct Case {
    const char* Name;
    int Mode;
    int Day;
    bool B, P, C;
    int In, Out;
    const char* BegBud;
    const char* PriBud;
  };
  const Case cases[] = {
      {"all states, no box", -1, 4, false, false, false, 2, 1, "111,00", "30,00"},
      {"posted, budget only", 0, 4, true, false, false, 1, 0, "111,00", "10,00"},
      {"next day: the preliminary is not in the opening", -1, 5, false, false, false, 0, 0, "111,00", "0,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGridKODay w;
    w.SetStateMode(c.Mode);
    w.EDateDoc->SetDate(D(3, c.Day));
    w.ESrcFin1->setChecked(c.B);
    w.ESrcFin2->setChecked(c.P);
    w.ESrcFin3->setChecked(c.C);
    w.ShowPlain();
    w.Reopen();
    QApplication::processEvents();
    EXPECT_EQ(w.Totals.InCount, c.In);
    EXPECT_EQ(w.Totals.OutCount, c.Out);
    EXPECT_EQ(Plain(w.PTotals->LBegBud), U(c.BegBud));
    EXPECT_EQ(Plain(w.PTotals->LPriBud), U(c.PriBud));
    if (c.Mode == -1 && c.Day == 4) {
      w.resize(1100, 520);
      EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/GridKODay.png")));
    }
  }
  struct Src {
    bool B, P, C;
    int Expected;
  };
  TGridKODay w;
  for (const Src& s : {Src{true, false, false, 1}, Src{true, true, false, 0}, Src{false, true, true, 2}, Src{false, false, true, 3},
                       Src{false, false, false, 0}}) {
    w.ESrcFin1->setChecked(s.B);
    w.ESrcFin2->setChecked(s.P);
    w.ESrcFin3->setChecked(s.C);
    EXPECT_EQ(w.GetDefaultSrcFin(), s.Expected) << s.B << s.P << s.C;
  }
}

// "Отчет кассира" of the day takes the day, the window's state and its ticked sources.
TEST_F(TillReportsTest, DailyWindowOpensReport) {
  TGridKODay w;
  w.SetStateMode(-1);
  w.EDateDoc->SetDate(D(3, 4));
  w.ESrcFin2->setChecked(true);
  TDateTime beg, end;
  TGridKODay::RunReportHook = [&](TGridKasBook* r) {
    beg = r->DateBeg;
    end = r->DateEnd;
  };
  w.NKassRep->trigger();
  TGridKODay::RunReportHook = nullptr;
  EXPECT_EQ(beg, D(3, 4));
  EXPECT_EQ(end, D(3, 4));
  EXPECT_EQ(KasFltStat, -1);
  EXPECT_EQ(CurSrcFinSet(), QList<int>{2});
}

}  // namespace

namespace {

// The saldo-turnover statement by correspondents: earlier orders only give equal balances, later
// ones no line, all-zero lines go, a negative opening shows on the credit side, sub-accounts
// share a column; the cash accounts are codes, so their "_" matches only itself.
TEST_F(TillReportsTest, SaldoTurnoverByCorrespondents) {
  Order(1, 0, 5, "100", 1, 0, -1, "Корр A");
  Entry(1, "201.04", "208.1", "100");
  Order(2, 1, 6, "30", 1, 0, -1, "Корр A");
  Entry(2, "208", "201.04", "30");
  Order(3, 0, 25, "9", 1, 0, -1, "Корр B");
  Entry(3, "201.04", "208.1", "9");
  Order(4, 1, 5, "50", 1, 0, -1, "Корр C");
  Entry(4, "208", "201.04", "50");
  Order(5, 0, 12, "25", 1, 0, -1, "Корр C");
  Entry(5, "201.04", "208.1", "10");
  Entry(5, "201.04", "208.2", "15");
  Order(6, 0, 12, "7", 2, 0, -1, "Корр D");
  Entry(6, "201.24", "401.10", "7");
  struct Case {
    const char* Accounts;
    const char* Rows;
    const char* Titles;
  };
  const Case cases[] = {
      {"201.04", "Корр A:70/70/0/0/0/70 f1=-; Корр C:-50/0/50/25/0/-25 f1=25; ИТОГО:20/70/50/25/0/45 f1=25", "Кр.208"},
      // The star takes the sub-accounts: the cash account of the other source joins in.
      {"201*", "Корр A:70/70/0/0/0/70 f1=- f2=-; Корр C:-50/0/50/25/0/-25 f1=25 f2=-; Корр D:0/0/0/7/0/7 f1=- f2=7; "
               "ИТОГО:20/70/50/32/0/52 f1=25 f2=7", "Кр.208,Кр.401"},
      {"20_*", "ИТОГО:0/0/0/0/0/0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Accounts);
    Kas->Settings()->FieldByName(QStringLiteral("KOAccounts"))->SetAsString(QLatin1String(c.Accounts));
    TGridKasSo w;
    w.DateBeg = D(3, 10);
    w.DateEnd = D(3, 20);
    w.ShowPlain();
    w.Reopen();
    QApplication::processEvents();
    TDataSet* ds = w.GetDataSet();
    QStringList rows, titles;
    for (int i = 0; i < ds->FieldCount(); ++i)
      if (ds->Fields(i)->FieldName().startsWith(QLatin1Char('f'))) titles << ds->Fields(i)->DisplayLabel();
    const auto n = [](TField* F) { return F->IsNull() ? QStringLiteral("-") : QString::number(F->AsCurrency().ToDouble()); };
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList v;
      for (const char* f : {"begsum", "debbeg", "crebeg", "sumdeb", "sumcre", "endsum"}) v << n(ds->FieldByName(QLatin1String(f)));
      QString row = ds->FieldByName(QStringLiteral("korrname"))->AsString().trimmed() + QLatin1Char(':') + v.join(QLatin1Char('/'));
      for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->FieldName().startsWith(QLatin1Char('f'))) row += QLatin1Char(' ') + ds->Fields(i)->FieldName() + QLatin1Char('=') + n(ds->Fields(i));
      rows << row;
    }
    EXPECT_EQ(rows.join(QStringLiteral("; ")), U(c.Rows));
    EXPECT_EQ(titles.join(QLatin1Char(',')), U(c.Titles));
    // The correspondents' column leaves the amounts on the screen.
    IAmbDBGrid* grid = w.GetGridIntf();
    for (int i = 0; i < grid->GetColumnCount(); ++i) {
      QString caption;
      grid->GetColumnCaption(i, caption);
      if (caption == U("Корреспонденты")) {
        EXPECT_LE(grid->GetColumnWidth(i), 400);
      }
    }
  }
}

}  // namespace

namespace {

// The turnover statement: entry lines, a total per account pair named after the correspondent
// account when "Дебет" is the base account, else "ВСЕГО"; "Операция" limits entries and totals.
TEST_F(TillReportsTest, TurnoverStatement) {
  BuhState().CurBaseAcc = QStringLiteral("201.04");
  Order(1, 0, 4, "300");
  Admin->Exec(QStringLiteral("UPDATE KASSORDER SET KorrRep='Петров' WHERE Code=1"));
  Entry(1, "201.04", "208.1", "100", "аванс");
  Entry(1, "201.04", "208.1", "120", "возврат");
  Entry(1, "201.04", "208.2", "80", "аванс");
  Order(2, 1, 4, "40");
  Entry(2, "208", "201.04", "40", "выдача");
  struct Case {
    const char* Name;
    bool Debit;
    const char* Operation;
    const char* Rows;
  };
  const Case cases[] = {
      {"no account filter", false, nullptr,
       "1 Корр 1 Петров 201.04 208.1 100; 1 Корр 1 Петров 201.04 208.1 120; 1 Корр 1 Петров 201.04 208.2 80; 1 Корр 2 208 201.04 40; "
       "2 ВСЕГО 201.04 208.1 220; 2 ВСЕГО 201.04 208.2 80; 2 ВСЕГО 208 201.04 40; 3 ИТОГО   340"},
      {"debit is the base account", true, nullptr,
       "1 Корр 1 Петров 201.04 208.1 100; 1 Корр 1 Петров 201.04 208.1 120; 1 Корр 1 Петров 201.04 208.2 80; "
       "2 Подотчетные 1 201.04 208.1 220; 2 Подотчетные 2 201.04 208.2 80; 3 ИТОГО   300"},
      {"operation", false, "аванс",
       "1 Корр 1 Петров 201.04 208.1 100; 1 Корр 1 Петров 201.04 208.2 80; 2 ВСЕГО 201.04 208.1 100; 2 ВСЕГО 201.04 208.2 80; 3 ИТОГО   180"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TGridKasOb w;
    w.FltDateReg->SetIsOn(false);
    if (c.Debit) {
      static_cast<TFltSelect*>(w.FltDeb)->SetValueByShifr(QStringLiteral("201.04"));
      w.FltDeb->SetIsOn(true);
    }
    if (c.Operation) {
      w.FltPrvComm->SetValueText(0, U(c.Operation));
      w.FltPrvComm->SetIsOn(true);
    }
    w.ShowPlain();
    w.Reopen();
    QApplication::processEvents();
    const QStringList rows = amb::test::DataSetRows(w.GetDataSet(), [](TDataSet* ds) {
      QStringList v;
      for (const char* f : {"no", "namekorr", "deb", "cre"}) v << ds->FieldByName(QLatin1String(f))->AsString().trimmed();
      v << QString::number(ds->FieldByName(QStringLiteral("sumprv"))->AsCurrency().ToDouble());
      return v.join(QLatin1Char(' '));
    });
    EXPECT_EQ(rows.join(QStringLiteral("; ")), U(c.Rows));
  }
}

}  // namespace

namespace {

// The statement by code's lines, each "NN[ day]:" then per code "code in/out/balance" and
// "all in/out/balance", a missing amount as "-".
QString CodeRows(TGridKasSOCBC& W) {
  TDataSet* ds = W.GetDataSet();
  const auto n = [ds](const QString& F) {
    TField* x = ds->FieldByName(F);
    return x->IsNull() ? QStringLiteral("-") : QString::number(x->AsCurrency().ToDouble());
  };
  const auto three = [&](const QString& I, const QString& O, const QString& S) { return n(I) + QLatin1Char('/') + n(O) + QLatin1Char('/') + n(S); };
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QString r = ds->FieldByName(QStringLiteral("NN"))->AsString();
    if (r == QLatin1String("1")) r += QLatin1Char(' ') + ds->FieldByName(QStringLiteral("DateDoc"))->DisplayText().left(5);
    r += QLatin1Char(':');
    for (int i = 0; i < W.Codes.size(); ++i)
      r += W.Codes[i] + QLatin1Char(' ') + three(QStringLiteral("I_%1").arg(i), QStringLiteral("O_%1").arg(i), QStringLiteral("S_%1").arg(i)) + QLatin1Char(' ');
    r += QStringLiteral("all ") + three(QStringLiteral("InAllSum"), QStringLiteral("OuAllSum"), QStringLiteral("AllSum"));
    rows << r;
  }
  return rows.join(QStringLiteral("; "));
}

class KasSOCBCTest : public TillReportsTest {
protected:
  void TearDown() override {
    TGridKasSOCBC::ServerCodeLimit = 530;
    TillReportsTest::TearDown();
  }
  void Line(int Code, const QString& Cbc, const char* Sum) {
    Admin->Exec(QStringLiteral("INSERT INTO KassCBC (KOCode,CBC,COSGU,SumAll,RegCode) VALUES (%1,'%2','',%3,7)").arg(Code).arg(Cbc, QLatin1String(Sum)));
  }
  // K1 only before the period; K2 netting to 0 on the 12th, 5 on the 13th.
  void Fixture() {
    Order(1, 0, 2, "50");
    Line(1, QStringLiteral("K1"), "50");
    Order(2, 0, 12, "30");
    Line(2, QStringLiteral("K2"), "30");
    Order(3, 0, 12, "-30");
    Line(3, QStringLiteral("K2"), "-30");
    Order(4, 0, 13, "5");
    Line(4, QStringLiteral("K2"), "5");
  }
  void Open(TGridKasSOCBC& W, int FromDay = 10, int ToDay = 20) {
    static_cast<TFltNumeric*>(W.FltBeg)->SetValue(D(3, FromDay).Value());
    static_cast<TFltNumeric*>(W.FltEnd)->SetValue(D(3, ToDay).Value());
    W.ShowPlain();
    W.Reopen();
    QApplication::processEvents();
  }
};

// A code netting to 0 in a day shows nothing that day; a code with only an opening keeps its
// columns; without a balance every earlier line counts; a period without lines has an empty
// total line. Spread on the client (past the server's columns) the lines are the same.
TEST_F(KasSOCBCTest, SaldoTurnoverByCode) {
  Fixture();
  struct Case {
    const char* Name;
    int BalanceDay;
    const char* Rows;
    int FromDay = 10, ToDay = 20;
    QStringList Codes{QStringLiteral("K1"), QStringLiteral("K2")};
  };
  const Case cases[] = {
      {"no balance: every earlier line", 0,
       "0:K1 50/-/50 K2 -/-/0 all 50/-/50; 1 13.03:K1 -/-/0 K2 5/-/5 all 5/-/5; 2:K1 -/-/0 K2 5/-/5 all 5/-/5; "
       "3:K1 50/-/50 K2 5/-/5 all 55/-/55"},
      {"no lines in the period", 0,
       "0:K1 50/-/50 K2 5/-/5 all 55/-/55; 2:K1 -/-/- K2 -/-/- all -/-/-; 3:K1 50/-/50 K2 5/-/5 all 55/-/55", 14},
      {"no lines before or in the period", 0, "2:all -/-/-; 3:all -/-/-", 1, 1, {}},
      {"a balance: it and the lines since", 5,
       "0:K1 100/-/100 K2 -/-/0 all 100/-/100; 1 13.03:K1 -/-/0 K2 5/-/5 all 5/-/5; 2:K1 -/-/0 K2 5/-/5 all 5/-/5; "
       "3:K1 100/-/100 K2 5/-/5 all 105/-/105"},
  };
  for (const Case& c : cases) {
    if (c.BalanceDay != 0) Balance(c.BalanceDay, "100", 1, "K1");
    for (const int limit : {530, 0}) {
      SCOPED_TRACE(std::string(c.Name) + (limit == 0 ? " (client)" : " (server)"));
      TGridKasSOCBC::ServerCodeLimit = limit;
      TGridKasSOCBC w;
      Open(w, c.FromDay, c.ToDay);
      // No code is past any limit.
      EXPECT_EQ(w.PivotedOnClient(), limit == 0 && !c.Codes.isEmpty());
      EXPECT_EQ(w.Codes, c.Codes);
      EXPECT_EQ(CodeRows(w), U(c.Rows));
      if (c.BalanceDay != 0 && limit == 0) {
        w.resize(1000, 300);
        EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/GridKasSOCBC.png")));
      }
    }
  }
}

// Without codes in the balances the opening line carries only the total, and the closing line
// is that total and the period's balance.
TEST_F(KasSOCBCTest, BalancesWithoutCodes) {
  Fixture();
  Admin->Exec(U("ALTER TABLE KassOst DROP COLUMN CBC, DROP COLUMN COSGU;"));
  // The structure the connection keeps of the table is the one before the change.
  TTableRecList* recs = TableRecListOf(Db);
  while (TTableRec* keeper = recs->Find(QStringLiteral("KassOst"))) {
    ASSERT_TRUE(keeper->IsKeeper);
    recs->Remove(keeper);
    delete keeper;
  }
  ASSERT_TRUE(Kas->Open());
  ASSERT_FALSE(Kas->KassOstHasCbc());
  struct Case {
    const char* Name;
    int BalanceDay;
    const char* Rows;
  };
  const Case cases[] = {
      {"no balance", 0, "0:K2 -/-/- all -/-/50; 1 13.03:K2 5/-/5 all 5/-/5; 2:K2 5/-/5 all 5/-/5; 3:K2 -/-/- all -/-/55"},
      {"a balance", 5, "0:K2 -/-/- all -/-/100; 1 13.03:K2 5/-/5 all 5/-/5; 2:K2 5/-/5 all 5/-/5; 3:K2 -/-/- all -/-/105"},
  };
  for (const Case& c : cases) {
    if (c.BalanceDay != 0)
      Admin->Exec(QStringLiteral("INSERT INTO KassOst (Place,DateReg,SumOst,BudCode,SrcFin,RegCode,FondStat) VALUES ('P1','%1',100,1,1,7,0)").arg(Iso(3, c.BalanceDay)));
    for (const int limit : {530, 0}) {
      SCOPED_TRACE(std::string(c.Name) + (limit == 0 ? " (client)" : " (server)"));
      TGridKasSOCBC::ServerCodeLimit = limit;
      TGridKasSOCBC w;
      Open(w);
      EXPECT_EQ(w.Codes, QStringList{QStringLiteral("K2")});
      EXPECT_EQ(CodeRows(w), U(c.Rows));
    }
  }
}

// As many codes as the server's table has columns for stay on the server; one more and the
// lines are spread on the client, each code with its header group; fewer again, and the same
// window goes back to the server.
TEST_F(KasSOCBCTest, PastTheServersColumns) {
  Order(1, 0, 12, "600");
  for (const int codes : {530, 531}) {
    SCOPED_TRACE(codes);
    Admin->Exec(QStringLiteral("TRUNCATE KassCBC; INSERT INTO KassCBC (KOCode,CBC,COSGU,SumAll,RegCode)"
                               " SELECT 1,'C'||lpad(g::text,4,'0'),'',1,7 FROM generate_series(1,%1) g")
                    .arg(codes));
    TGridKasSOCBC w;
    Open(w);
    ASSERT_EQ(w.Codes.size(), codes);
    EXPECT_EQ(w.PivotedOnClient(), codes > 530);
    TDataSet* ds = w.GetDataSet();
    EXPECT_EQ(ds->FieldCount(), 2 + 3 * codes + 3);
    EXPECT_EQ(w.Grid->HeaderSections().Count(), 1 + codes + 1 + 1) << "the date, a group per code, Всего and Итого";
    ds->Last();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NN"))->AsInteger(), 3);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("I_%1").arg(codes - 1))->AsCurrency().ToString(2), QStringLiteral("1.00"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("AllSum"))->AsCurrency().ToString(2), QString::number(codes) + QStringLiteral(".00"));
    if (codes > 530) {
      Admin->Exec(QStringLiteral("DELETE FROM KassCBC WHERE CBC>'C0002'"));
      w.Reopen();
      EXPECT_FALSE(w.PivotedOnClient());
      EXPECT_EQ(CodeRows(w), QStringLiteral("1 12.03:C0001 1/-/1 C0002 1/-/1 all 2/-/2; 2:C0001 1/-/1 C0002 1/-/1 all 2/-/2; 3:C0001 1/-/1 C0002 1/-/1 all 2/-/2"));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname IN ('tmp_cbc','tmp_endcbc') AND relpersistence='t'")), QStringLiteral("0"));
  }
}

}  // namespace

namespace {

// The loose sheet and the cashier's report: sheets numbered from "Лист", a blank first number
// for an empty one, the report numbered anew after the sheet, the counts in words.
class KasBookPrintTest : public TillReportsTest {
protected:
  void SetUp() override {
    TillReportsTest::SetUp();
    InstallLibMainHooks();
    InstallPrintHooks();
    SystemPrinter().SelectPrinter(0);
    FPrevious = ReplacePreviewPrinter(Box.Printer());
    // Enough orders without entries for two pages.
    Admin->Exec(QStringLiteral("INSERT INTO KASSORDER (Code,FlgDir,Stat,NumDoc,DateDoc,DateReg,SumDoc,BudCode,SrcFin,RegCode,KorrName,Place)"
                               " SELECT g, g % 2, 0, g, '%1', '%1', 10, 1, 1, 7, 'Корр ' || g, 'P1' FROM generate_series(1, 70) g")
                    .arg(Iso(3, 4)));
  }
  void TearDown() override {
    amb::test::ForgetPrintHooks();
    ReplacePreviewPrinter(FPrevious);
    TillReportsTest::TearDown();
  }
  // The texts of each printed page, after the dialog is answered with the two boxes.
  QStringList Print(const QString& Sheet, bool List, bool Report, const QString& Pdf = QString()) {
    TGridKasBook* b = OpenBook(4, 4);
    b->EPageNo->setText(Sheet);
    amb::test::onModal([=](QWidget* W) {
      auto* d = qobject_cast<TPrintDopParam*>(W);
      ASSERT_NE(d, nullptr);
      d->EPrintList->setChecked(List);
      d->EPrintRep->setChecked(Report);
      d->BtnOk->click();
    });
    Box.Printer()->PdfFileName = Pdf;
    b->Print(2);
    Box.Printer()->PdfFileName.clear();
    QStringList pages;
    for (int i = 0; i < Box.Printer()->PageCount(); ++i) pages << prtest::Texts(prtest::Walk(Box.Printer()->GetPagePicture(i))).join(QLatin1Char('|'));
    return pages;
  }
  amb::test::ScriptedPrompter Prompter;
  TFakePrinterBackend Office{{prtest::Printer("Office")}};
  TAmbPreviewBox Box;
  TPrinterPreview* FPrevious = nullptr;
};

// The page numbers of one printed document, "" for a page without one, and whether its last
// page's sheet line ends in Last.
void ExpectNumbers(const QStringList& Pages, const QStringList& Numbers, const char* Last) {
  ASSERT_EQ(Pages.size(), Numbers.size());
  const auto has = [](const QString& Page, const QString& Text) { return Page.split(QLatin1Char('|')).contains(Text); };
  for (int i = 0; i < Pages.size(); ++i) {
    if (!Numbers[i].isEmpty()) {
      EXPECT_TRUE(has(Pages[i], Numbers[i])) << i << " " << Pages[i].left(300).toStdString();
    }
    if (i + 1 < Pages.size()) {
      EXPECT_EQ(has(Pages[i], U("Остаток на начало дня")), i == 0) << i;
    }
  }
  EXPECT_TRUE(Pages.last().contains(U("Количество листов кассовой книги за ")));
  EXPECT_TRUE(Pages.last().contains(U(Last))) << Pages.last().right(200).toStdString();
}

TEST_F(KasBookPrintTest, SheetNumbers) {
  struct Case {
    const char* Name;
    const char* Sheet;
    bool List, Report;
    QStringList Numbers;  // the page number on each page, "" for none
    const char* Last;
  };
  const Case cases[] = {
      {"sheet 5", "5", false, true, {"5", "6"}, " - 7"},
      {"no sheet", "", false, true, {"", "1"}, " - 2"},
      // The preview keeps the last document: the report after the sheet, numbered anew.
      {"both: the report anew", "5", true, true, {"", "1"}, " - 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectNumbers(Print(U(c.Sheet), c.List, c.Report), c.Numbers, c.Last);
  }
}

// Printed, both kinds are two jobs: the sheet numbered from "Лист", the report from 0.
TEST_F(KasBookPrintTest, BothKindsPrinted) {
  TGridKasBook* b = OpenBook(4, 4);
  b->EPageNo->setText(QStringLiteral("5"));
  amb::test::onModal([](QWidget* W) {
    auto* d = qobject_cast<TPrintDopParam*>(W);
    ASSERT_NE(d, nullptr);
    d->EPrintList->setChecked(true);
    d->EPrintRep->setChecked(true);
    d->BtnOk->click();
  });
  b->Print(1);
  ASSERT_EQ(Office.Jobs.size(), 2);
  const auto texts = [this](int Job) {
    QStringList pages;
    for (const QPicture& p : Office.Jobs[Job].Pages) pages << prtest::Texts(prtest::Walk(p)).join(QLatin1Char('|'));
    return pages;
  };
  {
    SCOPED_TRACE("the sheet");
    const QStringList sheet = texts(0);
    ExpectNumbers(sheet, {QStringLiteral("5"), QStringLiteral("6")}, " - 7");
    EXPECT_TRUE(sheet.first().contains(U("Вкладной лист кассовой книги")));
  }
  {
    SCOPED_TRACE("the report");
    const QStringList report = texts(1);
    ExpectNumbers(report, {QString(), QStringLiteral("1")}, " - 2");
    EXPECT_TRUE(report.first().contains(U("Отчет кассира")));
  }
}

// The configuration's top margin is 1000 also when 0 is stored; another stored value stays.
TEST_F(KasBookPrintTest, ConfigurationTopMargin) {
  TRepCfgKasBook* cfg = KasBookConfig();
  ASSERT_NE(cfg, nullptr);
  EXPECT_TRUE(cfg->CopiesByPrinter);
  EXPECT_FALSE(cfg->OrientationEnabled);
  for (const auto& [stored, read] : {std::pair{0, 1000}, std::pair{500, 500}}) {
    cfg->TMargin = stored;
    cfg->Save();
    cfg->TMargin = -1;
    cfg->Load();
    EXPECT_EQ(cfg->TMargin, read) << stored;
  }
}

TEST_F(KasBookPrintTest, CashierReportInPdf) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("kasbook.pdf"));
  Print(QString(), false, true, pdf);
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString t = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  for (const char* s : {"Отчет кассира", "Касса за", "Форма 0504514", "Итого за день", "Тридцать пять", "Корр 1"})
    EXPECT_TRUE(t.contains(U(s))) << s;

  // The headings stand whole within their columns, every figure under its heading, the rows'
  // sums in the form of the totals.
  const QList<prtest::TPdfPageWords> pages = prtest::PdfPageWords(pdf);
  ASSERT_FALSE(pages.isEmpty());
  const auto first = [&](const char* Text) -> QRectF {
    for (const prtest::TPdfWord& w : pages.first())
      if (w.Text == U(Text)) return w.Box;
    ADD_FAILURE() << Text;
    return {};
  };
  const struct {
    const char* Word;
    const char* Next;  // the heading of the next column
  } headings[] = {{"мента", "От"}, {"выдано", "Номер"}, {"счета", "Приход"}};
  for (const auto& h : headings)
    EXPECT_LT(first(h.Word).right(), first(h.Next).left()) << h.Word;
  EXPECT_NEAR(first("10,00").right(), first("Приход").right(), 3) << "a receipt under «Приход»";
  EXPECT_NEAR(first("0,00").right(), first("Приход").right(), 3) << "the opening under «Приход»";
  const QStringList words = prtest::WordTexts(pages.first());
  EXPECT_GE(words.count(QStringLiteral("10,00")), 30);
  EXPECT_EQ(words.filter(QStringLiteral("00р")).size(), 0);
}

}  // namespace

namespace {

// Off the head centre the filter always restricts to the own centre; "Применить" makes the
// dialog's values the program's, and the period returns to the window.
TEST_F(TillReportsTest, FilterForcesOwnCentre) {
  KasFltWithReg = false;
  KasFltRegCode = 0;
  TGridKasBook b;
  TFormFltKasBook* seen = nullptr;
  amb::test::onModal([&](QWidget* W) {
    seen = qobject_cast<TFormFltKasBook*>(W);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->EWithReg->isChecked());
    EXPECT_FALSE(seen->EWithReg->isEnabled());
    EXPECT_FALSE(seen->ERegCode->isEnabled());
    seen->EDateBeg->SetDate(D(3, 2));
    seen->EDateEnd->SetDate(D(3, 9));
    seen->ESrcFin2->setChecked(true);
    seen->EStatAny->setChecked(true);
    seen->BtnOk->click();
  });
  ASSERT_TRUE(b.EditFilter());
  EXPECT_TRUE(KasFltWithReg);
  EXPECT_EQ(KasFltRegCode, 7);
  EXPECT_EQ(KasFltStat, -1);
  EXPECT_EQ(CurSrcFinSet(), QList<int>{2});
  EXPECT_EQ(BuhRepSrcFin(), QList<int>{2}) << "the main book reads the same set";
  EXPECT_EQ(b.DateBeg, D(3, 2));
  EXPECT_EQ(b.DateEnd, D(3, 9));
  EXPECT_EQ(KasOrdCondition(QStringLiteral("k"), true),
            QStringLiteral(" AND k.SrcFin=2 AND (k.FondStat IS NULL OR k.FondStat=0) AND COALESCE(k.RegCode,0)=7"));
}

}  // namespace

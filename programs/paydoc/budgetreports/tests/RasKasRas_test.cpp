// The cash expense decodings on the real test cluster: a treasury and a bank account with
// expenses, restorations and the financing that is no restoration; the rows against tables
// worked out by hand.
#include "AmbDatabase.h"
#include "AmbSchema.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridRasKasRas.h"
#include "GridRasKasRasByDoc.h"
#include "FltFlags.h"
#include "FormFltRasKasRas.h"
#include "WindowActions.h"
#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include "AmbFldLookup.h"
#include "FltNumeric.h"
#include "DateUtils.h"
#include "GuiTest.h"
#include "LimReport.h"
#include "LimTestFixture.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The expected texts hold Cyrillic, and fromUtf8 keeps them whole, where QLatin1String or
// QLatin1Char would read each byte as a letter of its own.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

// Its own Rows and the one inherited from LimTestFixture take different windows; the name declared
// here hides the inherited one, so inside these tests Rows means the decoding's rows.
class RasKasRasTest : public LimTestFixture {
protected:
  // The order matters: Connect clears the caches and opens Admin, the tables are filled through
  // Admin, and OpenWorkstation comes last, so that whatever it reads is already in place.
  void SetUp() override {
    Connect();
    // The settings row for P1 is where the tests' accounts come from: 304.05 for the treasury,
    // 201.11 for the bank, and 304.04 as the other side of financing. Change an account here and
    // the entries below and the expected accounts in FilterAndScreen must change with it.
    Admin->Exec(U("TRUNCATE BUHPROV, BuhSetAnIspBud, BANKDORDER;"
                  "DELETE FROM AmbReg; INSERT INTO AmbReg (Id, Shifr, Name, IsClose) VALUES (100,'100','Головной',0), (7,'007','Седьмой',0);"
                  "INSERT INTO BuhSetAnIspBud (Plan_Id, Acc304_05, Acc304_04, Acc201_01) VALUES ('P1','304.05','304.04','201.11');"));
    // Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, sum, date, credit centre, chart.
    Admin->Exec(QStringLiteral(
        "INSERT INTO BUHPROV (Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
        " SELECT Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg::timestamp, 100, CreReg, Plan_Id FROM (VALUES"
        " ('401.20',NULL,NULL,'304.05','A','211',100,'2024-01-10',100,'P1'),"
        " ('304.05','A','211','401.20',NULL,NULL,10,'2024-02-10',100,'P1'),"    // a restoration before the period
        " ('304.05','A','211','304.04',NULL,NULL,500,'2024-02-11',100,'P1'),"   // financing, no restoration
        " ('401.20',NULL,NULL,'304.05.1','A','211',50,'2024-03-02',100,'P1'),"  // a sub-account
        " ('401.20',NULL,NULL,'304.05','A','211',20,'2024-03-02',7,'P1'),"
        " ('401.20',NULL,NULL,'304.05','B','226',30,'2024-03-05',100,'P1'),"
        " ('401.20',NULL,NULL,'304.05',NULL,NULL,7,'2024-03-05',100,'P1'),"    // no code
        " ('304.05','C','225','401.20',NULL,NULL,5,'2024-03-05',100,'P1'),"     // a restoration without expense
        " ('401.20',NULL,NULL,'304.05','A','211',999,'2024-03-05',100,'P2'),"  // another chart
        " ('401.20',NULL,NULL,'201.11','A','211',15,'2024-02-03',100,'P1'),"   // the bank account
        " ('401.20',NULL,NULL,'201.11','A','211',40,'2024-03-03',100,'P1')"
        ") v(Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, CreReg, Plan_Id)"));
    // The section is put on chart P1, which is why the 999 entered under P2 must not turn up in
    // any expected row.
    OpenWorkstation();
  }

  // Each row as "date|centre|label=value ...|total", empty cells left out.
  static QStringList Rows(TGridRasKasRas& W) {
    QStringList rows;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QStringList cells;
      for (int i = 0; i < W.Codes.size(); ++i) {
        // Column I_i belongs to Codes[i], counted from 0; the label printed is the code itself, or
        // a blank for entries without a code, which gives texts such as " =7".
        TField* f = ds->FieldByName(QStringLiteral("I_") + QString::number(i));
        if (!f->IsNull()) cells << f->DisplayLabel() + QLatin1Char('=') + QString::number(f->AsCurrency().ToDouble(), 'f', 0);
      }
      TField* all = ds->FieldByName(QStringLiteral("I_AllSum"));
      // A null total prints as "-" and a real zero as "0". The cases tell them apart: the opening
      // balance on 1 January is "0", while the total of a period without entries is "-". Sums are
      // printed without decimals, so fractions would not show in a comparison.
      rows << ds->FieldByName(QStringLiteral("DateReg"))->DisplayText() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("Reg"))->DisplayText() +
                  QLatin1Char('|') + cells.join(QLatin1Char(' ')) + QLatin1Char('|') +
                  (all->IsNull() ? QStringLiteral("-") : QString::number(all->AsCurrency().ToDouble(), 'f', 0));
    }
    return rows;
  }

  // RasKasRasState() is shared by all windows, so every switch is set on each call and nothing
  // carries over from the case before. Account is a field of the window that Reopen does not get
  // from the filter here, so it is chosen to match Kazn. The rows are copied into strings before
  // the window goes.
  static QStringList Build(TDateTime From, TDateTime To, bool Kazn, bool ByDay, bool ByCou) {
    TRasKasRasState& s = RasKasRasState();
    s.DateMin = From;
    s.DateMax = To;
    s.IsKazn = Kazn;
    s.ByDay = ByDay;
    s.ByCou = ByCou;
    TGridRasKasRas w;
    w.CouNo = 0;
    w.Account = Kazn ? RptAcc304_05() : RptAcc201_01();
    w.Reopen();
    return Rows(w);
  }
};

// A plain TEST without the fixture: the function works on the text alone and needs neither tables
// nor a workstation.
TEST(PlanYearAccount, DerivesThePlanningYearsAccount) {
  struct Case {
    const char* Account;
    int N;
    const char* Result;
  };
  // The first digit after the dot gives way to N and the rest stays: 501.15 with N = 2 becomes
  // 501.25, with N = 3 it becomes 501.35, and the tail of 501.15.1 is kept in 501.25.1.
  const Case cases[] = {{"501.15", 2, "501.25"}, {"501.15", 3, "501.35"}, {"501.12", 2, "501.22"}, {"501.15.1", 2, "501.25.1"},
                        {"501.25", 2, ""},       {"50.15", 2, ""},        {"Пустой", 2, ""},       {"", 2, ""},
                        {"501.25.1", 2, ""}};
  for (const Case& c : cases) EXPECT_EQ(PlanYearAccount(U(c.Account), c.N), U(c.Result)) << c.Account << " " << c.N;
}

// The opening balance less the restorations before the period, a sub-account, a code-less
// column " ", a restoration under a code without expense, and each switch.
TEST_F(RasKasRasTest, RowsByTheSwitches) {
  struct Case {
    const char* Name;
    TDateTime From, To;
    bool Kazn, ByDay, ByCou;
    QStringList Rows;
  };
  // By day for March: the opening balance is 100 - 10 = 90, with the 500 of financing left out; 2
  // March has 50 + 20 = 70; 5 March has 7 + 30 - 5 = 32. The total is 102 and the closing balance
  // 90 + 102 = 192. By centre, 7 has its 20 and 100 has 7 + 50 + 30 - 5 = 82. DebReg is 100 in
  // every entry, so a row for centre 7 can only come from CreReg. The bank account gives 15 + 40 =
  // 55.
  const Case cases[] = {
      {"by day",
       D(2024, 3, 1), D(2024, 3, 31), true, true, false,
       {U("Нач.сальдо|||90"), U("02.03.2024||A211=70|70"), U("05.03.2024|| =7 B226=30 C225=-5|32"),
        U("ИТОГО|| =7 A211=70 B226=30 C225=-5|102"), U("Кон.сальдо|||192")}},
      {"neither switch",
       D(2024, 3, 1), D(2024, 3, 31), true, false, false,
       {U("Нач.сальдо|||90"), U("|| =7 A211=70 B226=30 C225=-5|102"), U("ИТОГО|| =7 A211=70 B226=30 C225=-5|102"), U("Кон.сальдо|||192")}},
      {"by centre of the credit side",
       D(2024, 3, 1), D(2024, 3, 31), true, false, true,
       {U("Нач.сальдо|||90"), QStringLiteral("|") + CouName(7) + QStringLiteral("|A211=20|20"),
        QStringLiteral("|") + CouName(100) + U("| =7 A211=50 B226=30 C225=-5|82"),
        U("ИТОГО|| =7 A211=70 B226=30 C225=-5|102"), U("Кон.сальдо|||192")}},
      {"bank account, no restorations",
       D(2024, 3, 1), D(2024, 3, 31), false, true, false,
       {U("Нач.сальдо|||15"), U("03.03.2024||A211=40|40"), U("ИТОГО||A211=40|40"), U("Кон.сальдо|||55")}},
      {"from 1 January",
       D(2024, 1, 1), D(2024, 1, 31), true, true, false,
       {U("Нач.сальдо|||0"), U("10.01.2024||A211=100|100"), U("ИТОГО||A211=100|100"), U("Кон.сальдо|||100")}},
      {"no entries", D(2024, 6, 1), D(2024, 6, 30), true, true, false, {U("Нач.сальдо|||192"), U("ИТОГО|||-"), U("Кон.сальдо|||192")}},
  };
  // The whole report is compared as one text, so a missing, extra or misplaced row fails too. The
  // case's name in the message tells which switches were on.
  for (const Case& c : cases)
    EXPECT_EQ(Build(c.From, c.To, c.Kazn, c.ByDay, c.ByCou).join(QLatin1Char('\n')).toStdString(),
              c.Rows.join(QLatin1Char('\n')).toStdString())
        << c.Name;
}

// More codes than a server table has columns still build, each in its own column.
TEST_F(RasKasRasTest, ManyCodes) {
  // PostgreSQL allows at most 1600 columns in a table, so 1700 codes cannot be laid out as one
  // server table. Each code is 20 digits of CBC followed by 211, and each has an entry of 1.
  Admin->Exec(QStringLiteral("INSERT INTO BUHPROV (Deb, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
                             " SELECT '401.20', '304.05', lpad(g::text, 20, '0'), '211', 1, '2024-04-02', 100, 100, 'P1'"
                             " FROM generate_series(1, 1700) g"));
  RasKasRasState() = TRasKasRasState{D(2024, 4, 1), D(2024, 4, 30), true, true, false};
  TGridRasKasRas w;
  w.CouNo = 0;
  w.Reopen();
  // An ASSERT, because the checks below use the first code and column I_1699 and make no sense
  // with fewer codes.
  ASSERT_EQ(w.Codes.size(), 1700);
  EXPECT_EQ(w.Codes.first(), QStringLiteral("00000000000000000001211"));
  TDataSet* ds = w.GetDataSet();
  // The four fields beside the codes are those the tests read by name: NN, DateReg, Reg and
  // I_AllSum.
  EXPECT_EQ(ds->FieldCount(), 1700 + 4);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("I_1699"))->DisplayLabel(), QStringLiteral("00000000000000001700211"));
  // A code's column holds the whole code: codes alike in their first digits read apart.
  EXPECT_GT(ds->FieldByName(QStringLiteral("I_1699"))->DisplayWidth(), QStringLiteral("00000000000000001700211").size());
  // The last row is the closing balance: 192 left by SetUp's entries up to March, plus 1700 codes
  // of 1 each.
  ds->Last();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("I_AllSum"))->AsCurrency().ToDouble(), 192 + 1700);
}

// The columns stand in the order the server sorts the codes, whatever their letters: case,
// Cyrillic with "ё", digits and signs.
TEST_F(RasKasRasTest, CodesInTheServersOrder) {
  Admin->Exec(U("INSERT INTO BUHPROV (Deb, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DebReg, CreReg, Plan_Id)"
                " SELECT '401.20', '304.05', c, '211', 1, '2024-04-02', 100, 100, 'P1' FROM unnest(ARRAY"
                "['b','B','a','A','ё','е','Ж','я','Я','10','9','-1','1-','z','Z','1 2','12','ab','Ab','aB']) c"));
  RasKasRasState() = TRasKasRasState{D(2024, 4, 1), D(2024, 4, 30), true, true, false};
  TGridRasKasRas w;
  w.CouNo = 0;
  w.Reopen();
  // The expected order is asked of the server rather than written down, so the test holds under
  // whatever collation the database has. It sorts CBC and COSGU joined, as the report's codes are,
  // and the date keeps SetUp's entries out.
  const QString server = Admin->Scalar(QStringLiteral("SELECT string_agg(c, '|' ORDER BY c) FROM (SELECT DISTINCT CreCBC||CreCOSGU c"
                                                      " FROM BUHPROV WHERE DateReg='2024-04-02') t"));
  EXPECT_EQ(w.Codes.join(QLatin1Char('|')).toStdString(), server.toStdString());
  TDataSet* ds = w.GetDataSet();
  // Codes in the right order are not enough: column I_i must also carry the label of Codes[i], or
  // sums would stand under another code.
  for (int i = 0; i < w.Codes.size(); ++i)
    EXPECT_EQ(ds->FieldByName(QStringLiteral("I_") + QString::number(i))->DisplayLabel(), w.Codes[i]);
}

// The filter: OK stores the switches and sets the account from the treasury switch; cancel
// changes nothing. Then the window as a clerk sees it.
TEST_F(RasKasRasTest, FilterAndScreen) {
  RasKasRasState() = TRasKasRasState{D(2024, 3, 1), D(2024, 3, 31), true, true, false};
  TGridRasKasRas w;
  // The handler must be set before EditFilter, which does not return until its form is closed.
  // Both answers clear the same two boxes, so only the button pressed can make the difference.
  const auto answer = [](bool Ok) {
    amb::test::onModal([Ok](QWidget* W) {
      auto* f = qobject_cast<TFormFltRasKasRas*>(W);
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->EReg->isEnabled());
      f->EIsKazn->setChecked(false);
      f->EByDay->setChecked(false);
      if (Ok) f->BtnOk->click();
      else f->BtnCancel->click();
    });
  };
  answer(false);
  EXPECT_FALSE(w.EditFilter());
  EXPECT_TRUE(RasKasRasState().IsKazn);
  EXPECT_EQ(w.Account, QStringLiteral("304.05"));
  answer(true);
  EXPECT_TRUE(w.EditFilter());
  EXPECT_FALSE(RasKasRasState().IsKazn);
  EXPECT_FALSE(RasKasRasState().ByDay);
  // The bank account from SetUp's settings row, since the treasury switch was cleared.
  EXPECT_EQ(w.Account, QStringLiteral("201.11"));
  // Nothing in this test has set CouNo so far; 100 is the centre OpenWorkstation gave the section.
  EXPECT_EQ(w.CouNo, 100);

  // The accepted filter left the switches off and Account at 201.11, so the shared state and the
  // window's own fields are both put back before the picture is taken.
  RasKasRasState() = TRasKasRasState{D(2024, 3, 1), D(2024, 3, 31), true, true, false};
  w.Account = RptAcc304_05();
  w.CouNo = 0;
  w.resize(900, 260);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  EXPECT_EQ(w.windowTitle(), U("Расшифровка кассового расхода ") + PeriodText(false, D(2024, 3, 1), D(2024, 3, 31)));
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/ras_kas_ras.png"));
}

// The documents under each code: a bank statement's entries show its comment, others their own;
// one document with two comments gives two rows; no number nor date leaves four blanks; the
// comment is cut to 250 characters; only the treasury switch's value counts.
TEST_F(RasKasRasTest, ByDocuments) {
  const QString longComm = QString(255, QLatin1Char('x'));
  // SetUp's entries are dropped so that the sums come from these six alone. The entries marked
  // BORDER and border both belong to statement 41, whatever the case of the letters; the one
  // marked bill has the same Doc_Id but another table, so it keeps its own comment.
  Admin->Exec(QStringLiteral("TRUNCATE BUHPROV; INSERT INTO BANKDORDER (code, Comm) VALUES (41, 'Выписка');"
                             "INSERT INTO BUHPROV (Deb, Cre, CreCBC, CreCOSGU, SumPrv, DateReg, DateDoc, NumDoc, Comm, Table_Id, Doc_Id,"
                             " DebReg, CreReg, Plan_Id) VALUES"
                             " ('401.20','304.05','A','211',10,'2024-03-02','2024-03-01','12','своя','BORDER',41,100,100,'P1'),"
                             " ('401.20','304.05','A','211',5,'2024-03-02','2024-03-01','12','своя','border',41,100,100,'P1'),"
                             " ('401.20','304.05','A','211',7,'2024-03-03','2024-03-01','13','другая','bill',41,100,100,'P1'),"
                             " ('401.20','304.05.1','B','226',3,'2024-03-04',NULL,NULL,'") +
              longComm + QStringLiteral("',NULL,NULL,100,100,'P1'),"
                             " ('401.20','201.11','A','211',40,'2024-03-04','2024-03-04','9','банк',NULL,NULL,100,100,'P1'),"
                             " ('401.20','304.05','A','211',99,'2024-04-04','2024-04-04','8','позже',NULL,NULL,100,100,'P1')"));
  struct Case {
    bool Kazn;
    bool On;
    QStringList Rows;
  };
  const QString cut = QString(250, QLatin1Char('x'));
  // The two entries of document 12 merge into 10 + 5 = 15 under the statement's comment; with 7
  // for document 13, A-211 has 22, and B-226 brings the total to 25. The April entry of 99 is
  // outside the period. The second case turns the filter off with its value false and still gets
  // the bank account's 40.
  const Case cases[] = {
      {true, true,
       {U("A-211|22|"), U("    № 12 от 01.03.2024|15|Выписка"), U("    № 13 от 01.03.2024|7|другая"), U("B-226|3|"),
        U("    |3|") + cut, U("ВСЕГО:|25|")}},
      {false, false, {U("A-211|40|"), U("    № 9 от 04.03.2024|40|банк"), U("ВСЕГО:|40|")}},
  };
  for (const Case& c : cases) {
    // A new window for each case, so no filter setting passes from one to the next.
    TGridRasKasRasByDoc w;
    w.FltDateReg->SetValueText(1, QStringLiteral("01.03.2024"));
    w.FltDateReg->SetValueText(2, QStringLiteral("31.03.2024"));
    w.FltIsKazn->Value = c.Kazn;
    w.FltIsKazn->SetIsOn(c.On);
    w.Reopen();
    QStringList rows;
    TDataSet* ds = w.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("CBC"))->DisplayText() + QLatin1Char('|') +
                  QString::number(ds->FieldByName(QStringLiteral("SumPrv"))->AsCurrency().ToDouble(), 'f', 0) + QLatin1Char('|') +
                  ds->FieldByName(QStringLiteral("Comm"))->AsString();
    EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(), c.Rows.join(QLatin1Char('\n')).toStdString()) << c.Kazn;
  }
}

}  // namespace

namespace {

// Over the demo data, opened as the clerk opens them (a filter asked is confirmed as offered), the
// cash-expense decoding of this month and the limit execution report of this year show the
// treasury account's financing and cash expense by code.
TEST(BudgetReportsDemo, ReportsShowTheTreasuryAccountOfTheDemoData) {
  // Without the fixture the test does its own preparation in the same order: caches cleared, data
  // loaded, then the database and the workstation opened.
  ResetBuhState();
  ResetBuhRefs();
  ResetCouCaches();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(AmbSchema::DemoScript(QStringLiteral("398_paydoc_cash_expense.sql")));
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  TCustomArm arm;
  arm.SetAsCurrent();
  static_cast<TCouSection*>(arm.AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 20;
  static_cast<TBuhSection*>(arm.AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")))->SetDatabase(db);
  SetCurrentPlanId(U("ПЛАН"));
  const QDate today = QDate::currentDate();
  const QDate month(today.year(), today.month(), 1);
  const auto date = [](QDate Day) { return TDateTime::EncodeDate(Day.year(), Day.month(), Day.day()); };
  // The last day of the month is found as the day before the first of the next, which is right for
  // any length: 1 February 2024 goes to 1 March and back to 29 February.
  RasKasRasState() = TRasKasRasState{date(month), date(month.addMonths(1).addDays(-1)), true, true, false};
  LimExecState() = TLimReportState{date(QDate(today.year(), 1, 1)), date(today), true, 0};
  const auto confirm = [] {
    amb::test::onModal([](QWidget* W) {
      auto* f = qobject_cast<TChildFormAvto*>(W);
      ASSERT_NE(f, nullptr) << W->metaObject()->className();
      f->BtnOk->click();
    });
  };
  // Rows whose code is blank are skipped, so only the rows by code are compared. Two decimals are
  // printed because the demo sums have fractions.
  const auto sums = [](TDataSet* Ds, const char* Code, const QStringList& Fields) {
    QStringList rows;
    for (Ds->First(); !Ds->Eof(); Ds->Next()) {
      if (Ds->FieldByName(QLatin1String(Code))->AsString().trimmed().isEmpty()) continue;
      QStringList cells{Ds->FieldByName(QLatin1String(Code))->AsString().trimmed()};
      for (const QString& f : Fields) cells << QString::number(Ds->FieldByName(f)->AsCurrency().ToDouble(), 'f', 2);
      rows << cells.join(QLatin1Char(' '));
    }
    return rows;
  };

  {
    TGridRasKasRas w;
    // With NonModal set, Execute returns while the window stays open, and the test can look at its
    // rows. The confirmation is prepared first because the filter comes up inside Execute.
    w.NonModal = true;
    confirm();
    w.Execute();
    QApplication::processEvents();
    ASSERT_TRUE(w.GetDataSet() && w.GetDataSet()->Active());
    EXPECT_EQ(w.Codes, (QStringList{QStringLiteral("00201040000000000244221"), QStringLiteral("00201040000000000244223")}));
    TDataSet* ds = w.GetDataSet();
    ASSERT_TRUE(ds->Locate(QStringLiteral("NN"), Variant(2), 0));
    // 61070.35 is the cash expense of both codes, 12350.00 + 48720.35, the same two sums the limit
    // report below shows under Rashod.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("I_AllSum"))->AsCurrency().ToDouble(), 61070.35);
    amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/ras_kas_ras_demo.png"));
    w.close();
  }
  {
    // The demo chart leaves some accounts of the report unset: the clerk is told which.
    amb::test::ScriptedPrompter prompter;
    // The answer must be queued before Execute, which brings up the message. No confirm() is
    // prepared in this block, so nothing would press OK on a filter form here.
    prompter.Answer(IDOK);
    TGridLimExec w;
    w.NonModal = true;
    w.Execute();
    QApplication::processEvents();
    ASSERT_TRUE(w.GetDataSet() && w.GetDataSet()->Active());
    // Exactly one message is expected, and the ASSERT also guards the first() below from an empty
    // list.
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts().first().startsWith(U("В настройке счетов для отчетов не заданы счета «Полученные лимиты бюджетных обязательств»")))
        << prompter.Texts().first().toStdString();
    // OstFin is what was received less the expense: 40000.00 - 12350.00 = 27650.00 and 90000.00 -
    // 48720.35 = 41279.65. Both rows show the same code because only CBC is printed, without
    // COSGU.
    EXPECT_EQ(sums(w.GetDataSet(), "CBC", {QStringLiteral("Polucheno"), QStringLiteral("Rashod"), QStringLiteral("OstFin")}),
              (QStringList{QStringLiteral("00201040000000000244 40000.00 12350.00 27650.00"),
                           QStringLiteral("00201040000000000244 90000.00 48720.35 41279.65")}));
    amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/lim_exec_demo.png"));
    w.close();
  }
  // The current database and the caches filled from the demo data are dropped by hand, so that a
  // later test in the same process does not start with them.
  FreeCurrentDatabase();
  ResetBuhRefs();
  ResetBuhState();
}

}  // namespace

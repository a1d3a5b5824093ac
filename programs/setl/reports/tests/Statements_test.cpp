// The statements of guard kinds on the real test cluster: each contract version counted for the
// days it was in force in the month, flats whole above 15 days and half otherwise, terminated
// contracts left out and suspended ones with their lines counted always.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltLook.h"
#include "FltString.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"
#include "BilPlace.h"
#include "TestDatabase.h"
#include "TestQueries.h"
#include "VHour.h"
#include "VHourAgr.h"
#include "VedFlatLst.h"
#include "VedHand.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Declared outside the anonymous namespace so that GoogleTest's argument-dependent lookup finds it
// for QString, for instance when a list of prompter texts differs.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Tests write source rows through Admin, let a form supply its SQL or build its result, and read
// that back through the current database. SetUp does not load the place list; the tests on bills
// do so themselves after writing their rows.
class StatementsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    Arm.reset();
    FreeCurrentDatabase();
  }
  // Uses a query of its own, yet still sees the tables left by Run: a temporary table belongs to
  // the database session and not to the query object that created it. Reading through Admin would
  // not find them.
  static std::vector<std::string> Rows(const QString& Sql) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SetParamCheck(false);
    return amb::test::QueryRows(&q, Sql);
  }
  // Executes a form's statements in list order, one per call, closing the query before each so
  // that no earlier result set is still open.
  static void Run(const QStringList& Sql) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SetParamCheck(false);
    for (const QString& s : Sql) {
      q.Close();
      RunQueryLines(&q, false, {s});
    }
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
};

// January 2026: contract 901 has a version in force on the 1st and one signed on the 10th; the
// flat contract 902 the same; 903 was terminated in December; 904 is suspended all month.
TEST_F(StatementsTest, ContractVersionsCountTheirDays) {
  // The second versions of 901 and 902 are signed on 10.01 but carry an OldDate in December; the
  // days expected below split at the signing date. Contract 904 has two lines that differ in
  // ClcAlways, so that a suspended contract shows both outcomes.
  Admin->Exec(U("TRUNCATE AgrHdr, AgrHst, AgrObj, AgrObjSch, AgrObjLst;"
                "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat) VALUES"
                " (901, 1, '901', 1, 11, 16), (902, 2, '902', 2, 1, 16), (903, 1, '903', 1, 11, 48), (904, 1, '904', 1, 11, 32);"
                "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, OldDate, SqnStat) VALUES"
                " (1, 901, '2025-12-01', NULL, 16), (2, 901, '2026-01-10', '2025-12-20', 16),"
                " (3, 902, '2025-11-01', NULL, 16), (4, 902, '2026-01-10', '2025-12-25', 16),"
                " (5, 903, '2025-12-15', NULL, 48), (6, 904, '2025-12-01', NULL, 32);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name) VALUES (9011, 901, 1, 'Склад'), (9021, 902, 2, 'Кв. 5'),"
                " (9031, 903, 1, 'Киоск'), (9041, 904, 1, 'Офис');"
                "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, DayMdl) VALUES (901, 9011, 1, 31), (901, 9011, 2, 31),"
                " (902, 9021, 3, 31), (902, 9021, 4, 31), (903, 9031, 5, 31), (904, 9041, 6, 31);"
                "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, TimeQnt, TimeTrf, TimeSum, PlnQnt, PlnTrf, ClcAtSum, ClcAlways) VALUES"
                " (1, 1, 901, 9011, 5, 0, 310, 10, 3100, 0, 0, 0, 0), (1, 2, 901, 9011, 5, 0, 310, 10, 3100, 0, 0, 0, 0),"
                " (2, 3, 902, 9021, 6, 0, 0, 0, 0, 1, 620, 0, 0), (2, 4, 902, 9021, 6, 0, 0, 0, 0, 1, 620, 0, 0),"
                " (3, 5, 903, 9031, 5, 0, 310, 10, 3100, 0, 0, 0, 0),"
                " (4, 6, 904, 9041, 5, 0, 31, 10, 310, 0, 0, 0, 1), (5, 6, 904, 9041, 7, 0, 62, 10, 620, 0, 0, 0, 0)"));
  TVHourAgr w;
  w.SetPeriod(2026, 1);
  Run(w.ReportSql());
  // For 901 the first version covers 1 to 9 January, 9 days, and the second 10 to 31, 22 days; at
  // 310 / 31 = 10 hours and 3100 / 31 = 100 a day this gives 90 and 900, then 220 and 2200. For
  // flat 902 the same 9 days count as half a month, 15,5 days and 620 / 2 = 310, and 22 days as a
  // whole one. Of 904 only the line with ClcAlways 1 remains.
  EXPECT_EQ(Rows(QStringLiteral("SELECT agrcode,hstcode,plncode,numdays::numeric(10,1),timqnt::numeric(10,1),plns::numeric(10,1),"
                                "tims::numeric(10,1) FROM tmp_tmplst ORDER BY agrcode,hstcode,plncode")),
            (std::vector<std::string>{"901|1|5|9|90|0|900", "901|2|5|22|220|0|2200", "902|3|6|15,5|0|310|0", "902|4|6|31|0|620|0",
                                      "904|6|5|31|31|0|310"}));
  EXPECT_TRUE(w.ReportTitle().startsWith(U("Ведомость по видам охраны за период с 01.01.2026 по 31.01.2026.")));

  // The object's name filters the contracts through the object link inside the contract link.
  auto* name = w.flt->findChild<TFltString*>(QStringLiteral("FltObjName"));
  ASSERT_NE(name, nullptr);
  // The lower-case fragment has to find 'Кв. 5', so the match ignores case and takes part of a
  // name.
  name->Value = U("кв");
  name->SetIsOn(true);
  // The name field lies inside the contract link, so both are switched on for the condition to
  // reach the SQL.
  w.Filter.Contract->SetIsOn(true);
  Run(w.ReportSql());
  // The second run in the same session replaces the rows of the first, or 901 and 904 would still
  // be here. DISTINCT folds the two versions of 902 into one row.
  EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT agrcode FROM tmp_tmplst")), std::vector<std::string>{"902"});
}

// "кол-ву часов" keeps the lines of the hourly code of the contract settings only; the sums of
// both kinds keep every line.
TEST_F(StatementsTest, BillLinesByGuardKind) {
  // Bill 1 has 300 in lines of 200 and 100, with 60 of tax and 150 paid, to be shared out between
  // them. Bill 2 differs in place and bill 3 in month, and neither may appear.
  Admin->Exec(U("DELETE FROM AgrMainPars; INSERT INTO AgrMainPars (TimeCode, PlnCode) VALUES (100, 200);"
                "TRUNCATE listnom, listblc, listtax; DELETE FROM bill;"
                "INSERT INTO bill (keybill, FlgDir, Place, KeyCnt, PMonth, PYear, SumPrc, SumPay) VALUES (1, 0, 'guard', 901, 1, 2026, 300, 150),"
                " (2, 0, 'fine', 901, 1, 2026, 50, 0), (3, 0, 'guard', 901, 3, 2026, 70, 0);"
                "INSERT INTO listblc (keyBlc, KeyBill, CodeType) VALUES (1, 1, 5), (2, 2, 5), (3, 3, 5);"
                "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, Quantity, Cost, SumAll) VALUES"
                " (1, 1, 1, 100, 10, 20, 200), (2, 1, 1, 200, 1, 100, 100), (3, 2, 2, 100, 1, 50, 50), (4, 3, 3, 100, 1, 70, 70);"
                "INSERT INTO listtax (keylst, keybill, keyblc, sumall) VALUES (1, 1, 1, 60);"));
  PlaceList().Load();
  struct TCase {
    int By;
    std::vector<std::string> Rows;
  };
  // Tax and payment are divided in proportion to the line's sum: 200 of 300 takes 40 of the tax
  // and 100 of the payment, 100 of 300 takes 20 and 50. Choice 0 leaves the second line out but
  // does not move its share to the first, which still has 40 and 100.
  for (const TCase& c : {TCase{0, {"100|200|40|100"}}, TCase{2, {"100|200|40|100", "200|100|20|50"}}}) {
    TVHour w;
    // The dates fall inside months while bills carry only PMonth and PYear: a start on 15 January
    // still takes the January bill, and an end on 3 February leaves March out.
    w.DateBeg->setDate(QDate(2026, 1, 15));
    w.DateEnd->setDate(QDate(2026, 2, 3));
    w.RbBy[c.By]->setChecked(true);
    Run(w.ReportSql());
    // The result is matched back to its CodeNom by the sum alone. This works because the two lines
    // of bill 1 have different sums; equal ones would make the subquery return two rows and fail.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT CodeNom FROM listnom n WHERE n.sumall=t.lsum AND n.keybill=1),lsum::int,TaxSum::int,lpay::int"
                                  " FROM tmp_tmplst t ORDER BY 1")),
              c.Rows)
        << c.By;
  }
  TVHour w;
  w.DateBeg->setDate(QDate(2026, 2, 1));
  w.DateEnd->setDate(QDate(2026, 1, 31));
  // The scripted prompter has to exist before ValidateRecord, which asks through it; its IDOK
  // answers the message, and the recorded texts prove that exactly one was shown.
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(w.ValidateRecord());
  EXPECT_EQ(prompter.Texts(), QStringList{U("Конечная дата должна быть больше начальной.")});
}

// A payer whose bills of the period were all generated is not listed; one with a bill entered
// by hand shows it beside its generated guard kinds.
TEST_F(StatementsTest, BillsEnteredByHand) {
  // FlgVar is 1 on the generated bills and 0 on the one entered by hand, which has no rows in
  // listblc or listnom. Firm 11 has only a generated bill; firm 12 has one of both sorts.
  Admin->Exec(U("TRUNCATE listnom, listblc; DELETE FROM bill;"
                "DELETE FROM Firm WHERE code IN (11, 12); INSERT INTO Firm (code, shifr, name) VALUES (11, 'К11', 'Вектор'), (12, 'К12', 'Гранит');"
                "DELETE FROM reference WHERE code=5; INSERT INTO reference (code, type, shifr, name) VALUES (5, 'виды', 'ПО', 'Пультовая');"
                "INSERT INTO bill (keybill, FlgDir, Place, SprPay, CodePay, FlgVar, PMonth, PYear, SumPrc) VALUES"
                " (1, 0, 'guard', 1, 11, 1, 1, 2026, 100), (2, 0, 'guard', 1, 12, 1, 1, 2026, 200), (3, 0, 'guard', 1, 12, 0, 1, 2026, 30);"
                "INSERT INTO listblc (keyBlc, KeyBill, CodeType) VALUES (1, 1, 5), (2, 2, 5);"
                "INSERT INTO listnom (keylsn, KeyBill, keyBlc, Quantity, SumAll) VALUES (1, 1, 1, 1, 100), (2, 2, 2, 1, 200);"));
  PlaceList().Load();
  TVedHand w;
  w.DateBeg->setDate(QDate(2026, 1, 1));
  w.DateEnd->setDate(QDate(2026, 1, 31));
  ASSERT_TRUE(w.Build());
  std::vector<std::string> rows;
  TAmbQuery* q = w.Result();
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back((q->FieldByName(QStringLiteral("athand"))->AsString() + QLatin1Char('|') + q->FieldByName(QStringLiteral("corname"))->AsString() +
                    QLatin1Char('|') + q->FieldByName(QStringLiteral("nomname"))->AsString() + QLatin1Char('|') +
                    q->FieldByName(QStringLiteral("lsum"))->AsString())
                       .toStdString());
  // The 200 takes its name from reference 5 through the bill's CodeType, while the 30, having no
  // kind, gets a fixed caption. The asterisk stands on the first of the two rows.
  EXPECT_EQ(rows, (std::vector<std::string>{"*|Гранит|Пультовая|200", "|Гранит|Внесено вручную|30"}));
}

// With no state ticked the list holds the flats of every contract state; by default the
// terminated ones stay out.
TEST_F(StatementsTest, FlatContractsByState) {
  // Contract 1 also holds an object of Kind 1, which must not add a second row for number 10.
  Admin->Exec(U("TRUNCATE AgrHdr, AgrObj;"
                "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, CurStat) VALUES (1, 2, '10', 2, 1, 16), (2, 2, '9', 2, 1, 48);"
                "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, LstSum) VALUES (1, 1, 2, 'Кв. 1', 300), (2, 2, 2, 'Кв. 2', 400), (3, 1, 1, 'Гараж', 5)"));
  struct TCase {
    bool Ticked;
    std::vector<std::string> Numbers;
  };
  // Ticked means that the form's default ticks are left as they are. The numbers 9 and 10 come in
  // numeric order; compared as text, 10 would be first.
  for (const TCase& c : {TCase{true, {"10"}}, TCase{false, {"9", "10"}}}) {
    TVedFlatLst w;
    if (!c.Ticked)
      for (QCheckBox* b : w.CbState) b->setChecked(false);
    w.Build();
    std::vector<std::string> numbers;
    TAmbQuery* q = w.Result();
    for (q->First(); !q->Eof(); q->Next()) numbers.push_back(q->FieldByName(QStringLiteral("agrnum"))->AsString().toStdString());
    EXPECT_EQ(numbers, c.Numbers) << c.Ticked;
  }
}

}  // namespace

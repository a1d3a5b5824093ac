// Notices between accounting centres: numbering, line sums, deletion and the notice made from a
// document, on the real test cluster.
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FldEdit.h"
#include "FormNoticeAdd.h"
#include "GuiTest.h"
#include "Notice.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Checks the notice functions beneath the windows: line arithmetic on plain values, then
// numbering, deletion, creation from a document and linking on a reseeded database. The fixture
// passes Query to the functions under test and reads the outcome through Admin, a separate
// connection that sees only committed rows. Creating a notice from a bill opens a short modal
// dialog, so AnswerDialog has to be called before CreateNoticeFromDocument. The last operation,
// the last source of finance and the current budget are global and carry over from one notice to
// the next, which the bill test relies on and then undoes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

// Sums of a line: quantity, cost, base, rate, VAT, total.
struct LineCase {
  const char* Name;
  // Amounts are kept as text and parsed as decimals, since a value such as 0.05 has no exact
  // binary form and would blur the rounding cases.
  const char* Qty;
  const char* Cost;
  const char* Base;
  const char* Rate;
  const char* Vat;
  const char* Total;
  // Which figure was typed last, as the case names tell: 3 the base, 4 the rate, 5 the VAT, 6 the
  // total. The other figures are derived from it.
  int Mode;
  const char* Expected;  // cost base vat total
};

// Joins the four derived sums into one string, so a failure shows the whole line at once; quantity
// and rate are inputs and are left out.
QString LineText(const TNoticeLineSums& L) {
  return L.Cost.ToString(2) + QLatin1Char(' ') + L.SumBase.ToString(2) + QLatin1Char(' ') + L.SumNDS.ToString(2) + QLatin1Char(' ') +
         L.SumAll.ToString(2);
}

// A typed total is split backwards: 118 at 18 gives 118 / 1.18 = 100 and VAT 18, while with rate 0
// the VAT of 5 stands and the base is 105 - 5. A typed VAT of 7 also stands, although 20 per cent
// of 100 would be 20.
TEST(NoticeLine, SumsFollowWhatWasTyped) {
  // A cost that is already there outweighs a typed base: 2 x 50 = 100 replaces 80. Without one,
  // cost is base over quantity, 90 / 3 = 30, but it stays 0 at quantity 0, which cannot divide,
  // and at 0.01. VAT of 0.05 at 10 per cent is 0.005 and rounds up to 0.01.
  const LineCase cases[] = {
      {"base typed, no cost", "2", "0", "100", "20", "0", "0", 3, "50.00 100.00 20.00 120.00"},
      {"base retyped while cost stands", "2", "50", "80", "20", "20", "120", 3, "50.00 100.00 20.00 120.00"},
      {"total at 18", "1", "0", "0", "18", "0", "118", 6, "100.00 100.00 18.00 118.00"},
      {"total without rate keeps VAT", "1", "0", "0", "0", "5", "105", 6, "100.00 100.00 5.00 105.00"},
      {"rate changed", "1", "0", "100", "10", "20", "120", 4, "100.00 100.00 10.00 110.00"},
      {"VAT typed", "1", "0", "100", "20", "7", "0", 5, "100.00 100.00 7.00 107.00"},
      {"no rate: base plus VAT", "3", "0", "90", "0", "9", "0", 3, "30.00 90.00 9.00 99.00"},
      {"half a kopeck away from zero", "1", "0", "0.05", "10", "0", "0", 3, "0.05 0.05 0.01 0.06"},
      {"quantity 0.01: no cost", "0.01", "0", "100", "20", "0", "0", 3, "0.00 100.00 20.00 120.00"},
      {"quantity 0: no cost", "0", "0", "100", "0", "0", "0", 3, "0.00 100.00 0.00 100.00"},
  };
  for (const LineCase& c : cases) {
    TNoticeLineSums l;
    l.Qty = Quantity::Parse(QLatin1String(c.Qty));
    l.Cost = Currency::Parse(QLatin1String(c.Cost));
    l.SumBase = Currency::Parse(QLatin1String(c.Base));
    l.PrcNDS = Currency::Parse(QLatin1String(c.Rate));
    l.SumNDS = Currency::Parse(QLatin1String(c.Vat));
    l.SumAll = Currency::Parse(QLatin1String(c.Total));
    // Works in place: l goes in with the figures as typed and comes out recalculated.
    NoticeLineRecalc(l, c.Mode);
    EXPECT_EQ(LineText(l), QLatin1String(c.Expected)) << c.Name;
  }
}

class NoticeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // A chart with one operation 101 > 201; the books closed at 31.12.2023.
    Admin->Exec(QStringLiteral(
        "TRUNCATE AmbNotice, AmbNoticeLst, AmbNoticeDst, BUHPROV, buhplan, buhost, buhhoper, buhdoper, bill, listnom, listfee,"
        " Fee, stordoc, storlsn, Nomenclature;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, TypeSub) VALUES ('P1','101','101',0), ('P1','201','201',0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose) VALUES ('P1','201','2023-12-31');"
        "INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (1,'P1','1','Передача');"
        "INSERT INTO buhdoper (code, hcode, Deb, Cre, Sign, Value, Comm) VALUES (1, 1, '101', '201', '', 0, 'n');"
        "INSERT INTO AmbReg (Id, Name) VALUES (7, 'Seven'), (8, 'Eight') ON CONFLICT DO NOTHING;"));
    Db = amb::test::OpenCurrentOnTest();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    auto* cou = static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    // Centre 7 becomes the sender, SrcReg, of the notices created in these tests.
    cou->CouNo = 7;
    SetCurrentPlanId(QStringLiteral("P1"));
    // A global switch, so TearDown sets it back to false and tests that run later are not
    // affected.
    RaiseRecordErrors = true;
    // Cleared so that the value 1 seen after the bill's notice can only come from that call.
    LastNoticeOperation = 0;
    // Made after the database is opened, because it takes the current database's name; TearDown
    // releases it before the database goes.
    Query = std::make_unique<TAmbQuery>();
    Query->SetDatabaseName(CurrentDatabaseName());
  }
  void TearDown() override {
    RaiseRecordErrors = false;
    Query.reset();
    Arm.reset();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  // The casts fix the number of decimals whatever the columns keep, and COALESCE turns the NULL of
  // an empty table into an empty string. Lines are not filtered by notice, so call this while only
  // one notice has lines.
  QString Lines() {
    return Scalar(QStringLiteral("SELECT COALESCE(string_agg(Descr||' '||Quantity::numeric(19,3)||' '||Cost::numeric(19,2)||' '||"
                                 "SumBase::numeric(19,2)||' '||SumAll::numeric(19,2), '; ' ORDER BY Id), '') FROM AmbNoticeLst"));
  }
  // Answers the short dialog with operation 1, Sum and recipient 8.
  void AnswerDialog(const char* Sum, bool Ok = true) {
    // The handler runs later, after this function has returned, so both arguments are captured by
    // value. Sum is still only a pointer and has to outlive the dialog, as a string literal does.
    amb::test::onModal([Sum, Ok](QWidget* Window) {
      auto* form = qobject_cast<TFormNoticeAdd*>(Window);
      ASSERT_NE(form, nullptr);
      // Key 1 is the operation seeded in buhhoper, whose single row in buhdoper posts 101 > 201.
      form->EOperation->SetKeyValue(Variant(1));
      form->ESumAll->setText(QLatin1String(Sum));
      form->EDstReg->setText(QStringLiteral("8"));
      if (Ok)
        form->BtnOk->click();
      else
        form->BtnCancel->click();
    });
  }
  // Makes a bill of 1000 out of 1 x 300, 4 x 100 and a fee of 300, so that a notice of 500 is
  // exactly half. The date is a parameter because it decides whether posting succeeds: 2024-03-10
  // is open, 2023-06-10 is closed.
  int NewBill(const char* DateReg) {
    const int bill = Scalar(QStringLiteral("INSERT INTO bill (SumPrc, DateReg, NumTrb, DateTrb, BudCode, Place) VALUES "
                                           "(1000, '%1', 'T-5', '2024-03-01', 3, 'P') RETURNING keybill")
                                .arg(QLatin1String(DateReg)))
                         .toInt();
    // The second line has its own text, "Тонер черный", which must win over the nomenclature's
    // "Тонер"; "Бумага" is found only in the nomenclature and has to be fetched from there.
    Admin->Exec(QStringLiteral("INSERT INTO Nomenclature (keyNom, name) VALUES (1, 'Бумага'), (2, 'Тонер') ON CONFLICT DO NOTHING;"
                               "INSERT INTO Fee (keyFee, name) VALUES (1, 'Доставка') ON CONFLICT DO NOTHING;"
                               "INSERT INTO listnom (keylsn, KeyBill, CodeNom, Descr, Quantity, Cost, SumAll) VALUES"
                               " (1, %1, 1, '', 1, 300, 300), (2, %1, 2, 'Тонер черный', 4, 100, 400);"
                               "INSERT INTO listfee (keylsf, keybill, codefee, sumall) VALUES (1, %1, 1, 300);")
                    .arg(bill));
    return bill;
  }
  // The caller owns the record and keeps it alive during the creation. EXPECT is used because
  // ASSERT cannot stand in a function that returns a value, so a record comes back even when the
  // read fails.
  std::unique_ptr<TTableRec> ReadSource(const char* Table, const char* Key, int Id) {
    auto rec = CreateTableRec(CurrentDatabaseName(), QLatin1String(Table), QLatin1String(Key), QString());
    EXPECT_TRUE(rec->ReadByKey(Variant(Id)));
    return rec;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TAmbQuery> Query;
  TAmbDatabase* Db = nullptr;
};

// Numbers run per calendar year, by the notice of the highest key.
TEST_F(NoticeTest, NumbersRunPerYear) {
  // In 2024 the notice of key 3 decides, so the next number is 5 + 1 = 6 and not 8 after the
  // larger "7". The first day of 2025 already counts in the new year, giving 4, and 2026 has no
  // notices and starts at 1.
  Admin->Exec(QStringLiteral("INSERT INTO AmbNotice (ID, NumReg, DateReg) VALUES (1, '7', '2024-12-31'), (2, '3', '2025-01-01'),"
                             " (3, '5', '2024-06-01')"));
  struct Case {
    TDateTime Date;
    const char* Expected;
  } cases[] = {{D(2024, 12, 31), "6"}, {D(2025, 1, 1), "4"}, {D(2026, 2, 1), "1"}};
  TNoticeRec rec;
  for (const Case& c : cases) {
    // One record serves all the cases, so the previous date and number are wiped first. It is not
    // saved here, so one case does not shift the numbers of the next.
    rec.ClearValues();
    rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(c.Date);
    NoticeSetNextNumber(rec);
    EXPECT_EQ(rec.FieldByName(QStringLiteral("NumReg"))->GetAsString(), QLatin1String(c.Expected)) << c.Date.Year();
  }
}

// A delete takes the notice's entries of both sides, its lines and its links; another notice keeps
// its own.
TEST_F(NoticeTest, DeleteTakesEntriesLinesAndLinks) {
  // The stordoc entry shares Doc_Id 1 with the deleted notice and must survive, so entries have to
  // be matched by table and id together.
  Admin->Exec(QStringLiteral(
      "INSERT INTO AmbNotice (ID, NumReg) VALUES (1, '1'), (2, '2');"
      "INSERT INTO AmbNoticeLst (Id, HdrCode, Descr) VALUES (1, 1, 'a'), (2, 2, 'b');"
      "INSERT INTO AmbNoticeDst (Id, HdrCode, Doc_Id, Table_Id) VALUES (1, 1, 5, 'stordoc'), (2, 2, 5, 'stordoc');"
      "INSERT INTO BUHPROV (Table_Id, Doc_Id) VALUES ('notice', 1), ('dstnotice', 1), ('notice', 2), ('stordoc', 1);"));
  // Asked before and after the delete, so the final false is known to come from the delete and not
  // from a check that finds nothing.
  EXPECT_TRUE(NoticeHasEntries(Query.get(), 1));
  TNoticeRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(1)));
  ASSERT_TRUE(rec.Delete());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(Table_Id||':'||Doc_Id, ',' ORDER BY Table_Id) FROM BUHPROV")),
            QStringLiteral("notice:2,stordoc:1"));
  // Concatenation with NULL gives NULL, so if a table lost the rows of notice 2 as well, the
  // result could not equal "2/2/2".
  EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT string_agg(ID::text, ',') FROM AmbNotice)||'/'||(SELECT string_agg(HdrCode::text, ',') "
                                  "FROM AmbNoticeLst)||'/'||(SELECT string_agg(HdrCode::text, ',') FROM AmbNoticeDst)")),
            QStringLiteral("2/2/2"));
  EXPECT_FALSE(NoticeHasEntries(Query.get(), 1));
}

// Half of a bill: the line of quantity 1 keeps it at half the cost, the other halves its quantity,
// the fee halves; the operation's entries give the notice its sum.
TEST_F(NoticeTest, BillNoticeTakesItsShareAndIsPosted) {
  amb::test::ScriptedPrompter prompter;
  const int bill = NewBill("2024-03-10");
  auto source = ReadSource("bill", "keybill", bill);
  TNoticeRec notice;
  AnswerDialog("500");
  ASSERT_TRUE(CreateNoticeFromDocument(Query.get(), notice, source.get())) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  const int id = notice.FieldByName(QStringLiteral("ID"))->GetAsInteger();
  // The chosen operation is remembered; this matters below, where the stock document's notice must
  // not be posted by it.
  EXPECT_EQ(LastNoticeOperation, 1);
  // The share is 500 / 1000 = 0.5. A quantity of 1 stays whole and its cost drops from 300 to 150;
  // 4 pieces become 2 at an unchanged 100; the fee goes from 300 to 150. Together 150 + 200 + 150
  // = 500.
  EXPECT_EQ(Lines(), QStringLiteral("Бумага 1.000 150.00 150.00 150.00; Тонер черный 2.000 100.00 200.00 200.00; "
                                    "Доставка 1.000 150.00 150.00 150.00"));
  // The registration date is the bill's, MY is the first day of its month, and the number is 1 as
  // the first of 2024. NumBil and DateBil come from the bill's NumTrb and DateTrb.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Table_Id||' '||Doc_Id||' '||NumReg||' '||DateReg::date||' '||MY::date||' '||NumBil||' '||"
                                  "DateBil::date||' '||BudCode||' '||SrcReg||' '||DstReg||' '||SumAll::numeric(19,2)||' '||"
                                  "(UserID IS NOT NULL) FROM AmbNotice WHERE ID=") +
                   QString::number(id)),
            QStringLiteral("bill %1 1 2024-03-10 2024-03-01 T-5 2024-03-01 3 7 8 500.00 true").arg(bill));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(HTable_Id||':'||HDoc_Id||' '||Deb||'>'||Cre||'='||SumPrv::numeric(19,2), ',') "
                                  "FROM BUHPROV")),
            QStringLiteral("notice:%1 101>201=500.00").arg(id));

  // A stock document's notice made afterwards is not posted by the bill's operation; its sum is
  // that of the document's entries.
  const int doc = Scalar(QStringLiteral("INSERT INTO stordoc (NumReg, DateReg, BudCode) VALUES ('15', '2024-03-12', 3) RETURNING KeyDoc")).toInt();
  // The line says 30 but the entries add up to 30 + 4.5, so the 34.50 expected below can only have
  // come from the entries.
  Admin->Exec(QStringLiteral("INSERT INTO storlsn (DocCode, NomDst, Cnt, CostDst, SumDst) VALUES (%1, 1, 3, 10, 30);"
                             "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Table_Id, Doc_Id, SumPrv) VALUES ('stordoc', %1, 'storlsn', 1, 30),"
                             " ('stordoc', %1, 'storlsn', 1, 4.5)")
                  .arg(doc));
  auto stock = ReadSource("stordoc", "KeyDoc", doc);
  TNoticeRec second;
  ASSERT_TRUE(CreateNoticeFromDocument(Query.get(), second, stock.get()));
  const int id2 = second.FieldByName(QStringLiteral("ID"))->GetAsInteger();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Table_Id||' '||NumReg||' '||SumAll::numeric(19,2) FROM AmbNotice WHERE ID=") + QString::number(id2)),
            QStringLiteral("stordoc 2 34.50"));
  // Still the bill's single entry: the second notice added none of its own.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE HTable_Id='notice'")), QStringLiteral("1"));

  // By hand: the chosen budget, the last source of finance, today's year's next number, no entries.
  SetCurrentBudCode(4);
  // Set to a value neither earlier notice was given, so finding 2 in the new notice proves it was
  // taken from here.
  LastNoticeSrcFin = 2;
  TNoticeRec third;
  // A null source asks for a notice by hand, tied to no document.
  ASSERT_TRUE(CreateNoticeFromDocument(Query.get(), third, nullptr));
  // NULLIF and COALESCE accept either NULL or an empty Table_Id as "no document". The date is
  // compared with the server's CURRENT_DATE, so client and server have to agree on the day.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COALESCE(NULLIF(Table_Id,''),'-')||' '||BudCode||' '||SrcFin||' '||SrcReg||' '||(DateReg::date=CURRENT_DATE) "
                                  "FROM AmbNotice WHERE ID=") + QString::number(third.FieldByName(QStringLiteral("ID"))->GetAsInteger())),
            QStringLiteral("- 4 2 7 true"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE HTable_Id='notice'")), QStringLiteral("1"));
  // Both values are global and outlive the test, so they are put back by hand.
  SetCurrentBudCode(0);
  LastNoticeSrcFin = 0;
}

// A posting refused (its date lies in the closed period) leaves no notice, line or entry; so does
// a cancelled dialog.
TEST_F(NoticeTest, FailedPostingLeavesNothing) {
  amb::test::ScriptedPrompter prompter;
  const int bill = NewBill("2023-06-10");
  auto source = ReadSource("bill", "keybill", bill);
  // Both rounds use the same bill, and the second count of 0 also depends on the first round
  // having left nothing behind.
  for (const bool ok : {true, false}) {
    TNoticeRec notice;
    // Only the posting raises a message to be answered; a cancelled dialog ends quietly.
    if (ok) prompter.Answer(IDOK);
    AnswerDialog("500", ok);
    EXPECT_FALSE(CreateNoticeFromDocument(Query.get(), notice, source.get())) << ok;
    // The bill's own lines live in listnom and listfee, so these three tables start empty and
    // anything counted was left by the failed creation.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT (SELECT count(*) FROM AmbNotice)+(SELECT count(*) FROM AmbNoticeLst)+"
                                    "(SELECT count(*) FROM BUHPROV)")),
              QStringLiteral("0"))
        << ok;
  }
  // One text for two rounds: the refusal speaks once and the cancel adds nothing.
  EXPECT_EQ(prompter.Texts().join(QLatin1Char('|')), QStringLiteral("Дата регистрации меньше даты\nпоследнего закрытого периода проводок"));
}

// Attaching a document again replaces its earlier link to the same notice.
TEST_F(NoticeTest, AttachReplacesTheEarlierLink) {
  Admin->Exec(QStringLiteral("INSERT INTO AmbNotice (ID) VALUES (1), (2);"
                             "INSERT INTO AmbNoticeDst (Id, HdrCode, Doc_Id, Table_Id) VALUES (1, 1, 5, 'stordoc'), (2, 2, 5, 'stordoc')"));
  // Document 5 is already linked to notice 1 and must appear once, while the same document's link
  // to notice 2 is untouched. Document 6 in the next call is new and joins it. The id is passed as
  // "StorDoc" and stored as "stordoc".
  AttachDocumentToNotice(Query.get(), 1, 5, QStringLiteral("StorDoc"));
  AttachDocumentToNotice(Query.get(), 1, 6, QStringLiteral("StorDoc"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(HdrCode||':'||Doc_Id||':'||Table_Id, ',' ORDER BY HdrCode, Doc_Id) FROM AmbNoticeDst")),
            QStringLiteral("1:5:stordoc,1:6:stordoc,2:5:stordoc"));
}

}  // namespace

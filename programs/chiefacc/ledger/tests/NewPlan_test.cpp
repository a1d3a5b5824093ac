// The move to a new chart of accounts: its checks, what lands in the new chart from a small
// ledger with templates, entries around the start, documents, asset and stock records, and that
// a broken move leaves nothing while posting waits on it.
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridMessage.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "NewPlan.h"
#include "ScriptedPrompter.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using ledgertest::U;

namespace {

// Seeds a small chart P1 with linked rows in the ledger, asset and stock tables, then lets each
// test change one shared set of options for a move to P9. Tests of the checks ask for the refusal
// text without moving anything. The others run the move and read the tables back as sorted
// strings. The two tests of a broken move step in through a log hook called with the move's own
// query, so the hook must be cleared after each test.
class NewPlanTest : public ledgertest::LedgerTest {
protected:
  // Every %1 in the script becomes the test year Y. The rows come in contrasting pairs: journal 99
  // belongs to chart P2 while 3 belongs to P1, asset document 20 is dated the month before the
  // start and 21 in its month, stock document 60 precedes the start and 61 falls on it. Card 40
  // holds 5, the sum of the 3 and 2 those two stock documents bring in. Changing one number means
  // changing its partner and the expectations built on it.
  void SetUp() override {
    LedgerTest::SetUp();
    Admin->Exec(U(
        "TRUNCATE BuhPlanHst, BuhPlanCfg, buhoperref, BuhPrvRule, MFCard, MFCardLst, MFLoss, MfMoveDoc, MFMove, MFIniFile,"
        " storcard, stordoc, storlsn, storcarddef;"
        "DELETE FROM BUHZHO; INSERT INTO BUHZHO (Id, Plan_Id, Shifr, Name) VALUES (3,'P1','3','Касса'), (99,'P2','9','Чужой');"
        "INSERT INTO BuhPlanCfg (Plan_Id, Kind) VALUES ('P1', 2011);"
        "INSERT INTO BuhCOSGUByPlan (Plan_Id, Path, COSGU, Deb, Cre) VALUES ('P1','302','211','1','0');"
        "INSERT INTO BuhPrvRule (Plan_Id, Deb, Cre, Name) VALUES ('P1','201','401.10','Выручка');"
        "INSERT INTO buhhoper (code, Plan_Id, shifr, name) VALUES (50,'P1','T1','Шаблон');"
        "INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, ZhoCode, Comm) VALUES (50,'P1','201','401.10',3,'свой'),"
        " (50,'P1','201','302',99,'чужой');"
        "INSERT INTO buhoperref (Code, Plan_Id, Ref_Id, Table_Id) VALUES (50,'P1',7,'storcard');"
        "INSERT INTO MFCard (i_key, Plan_Id, Place, Name, Account) VALUES (10,'P1','W1','Станок','101.2');"
        "INSERT INTO MFCardLst (OfcCode, NN) VALUES (10, 1);"
        "INSERT INTO MFLoss (OfcCode, CalcMY) VALUES (10,'%1-01-01'), (10,'%1-02-01'), (10,'%1-03-01');"
        "INSERT INTO MfMoveDoc (i_key, Plan_Id, DocDate, DocNum) VALUES (20,'P1','%1-02-20','Ф'), (21,'P1','%1-03-10','М');"
        "INSERT INTO MFMove (i_key, DocCode, OfcCode) VALUES (30, 21, 10);"
        "INSERT INTO BUHPROV (Plan_Id, DateReg, Deb, Cre, SumPrv, Table_Id, Doc_Id, HTable_Id, HDoc_Id, BudCode)"
        " VALUES ('P1','%1-03-10','101.2','302',0,'mfmove',30,'mfmove',30,5);"
        "INSERT INTO MFIniFile (Section, Name, Value) VALUES ('Рабочее место7 W1\\P1','Расчетный период','01.03.%1'),"
        " ('Рабочее место7 W1','Другое','x');"
        "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (1,'fixed',1);"
        "INSERT INTO storcard (KeyCard, DefCode, Plan_Id, Account, CntPac, Cnt, CurSum, Cost) VALUES"
        " (40, 1, 'P1', '101.1', 5, 5, 50, 10), (41, 1, 'P1', '101.1', 0, 0, 0, 10);"
        "INSERT INTO stordoc (KeyDoc, Plan_Id, DateReg, MainOper) VALUES (60,'P1','%1-03-10',50), (61,'P1','%1-03-15',50);"
        "INSERT INTO storlsn (DocCode, CardSrc, CardDst, CPacSrc, CntSrc, SumSrc, CntPac, Cnt, SumDst, Oper) VALUES"
        " (60, 0, 40, 0, 0, 0, 3, 3, 30, 50), (61, 0, 40, 0, 0, 0, 2, 2, 20, 50);")
                    .arg(Y));
    CloseBefore(1, 1);
    // One document and entry on the last day before the start and one on the start itself pin the
    // boundary: the 100 must become an opening balance, the 40 must move as an entry.
    const int before = AddDoc("U-1", 3, 14, "100");
    const int start = AddDoc("U-2", 3, 15, "40");
    AddEntry(before, "201", "401.10", "100", 3, 14);
    AddEntry(start, "201", "401.10", "40", 3, 15);
    Options.OldPlan = QStringLiteral("P1");
    Options.NewPlan = QStringLiteral("P9");
    Options.Start = D(3, 15);
    Options.Kind = 2011;
  }
  void TearDown() override {
    // The hook is global and may hold references to a test's local variables, so it is dropped
    // here even when the test stopped at a failed assertion.
    NewPlanHooks::LogLine = nullptr;
    LedgerTest::TearDown();
  }
  // Asks only for the verdict and changes nothing; an empty string means the move may go ahead.
  QString Refusal(const TNewPlanOptions& O) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    return NewPlanRefusal(q.get(), O);
  }
  // Sql must give one text column, which t(r) names r. The rows are sorted as text and joined by
  // spaces, so expectations do not depend on the order the server returns them, but must
  // themselves be written in sorted order.
  QString Rows(const QString& Sql) { return Scalar(QStringLiteral("SELECT string_agg(r, ' ' ORDER BY r) FROM (") + Sql + QStringLiteral(") t(r)")); }
  TNewPlanOptions Options;
};

// P5 has both an account and a template, P6 only an asset card and P7 only a stock card, so each
// name can trip its own check. P5 is refused for the chart while the chart is to be copied; with
// that switched off an existing chart is required, and the same P5 gets as far as the templates
// check.
TEST_F(NewPlanTest, ChecksRefuseInTheirOrder) {
  Admin->Exec(QStringLiteral("INSERT INTO buhplan (Plan_Id, Path) VALUES ('P5','201');"
                             "INSERT INTO buhhoper (Plan_Id, shifr) VALUES ('P5','T');"
                             "INSERT INTO MFCard (Plan_Id, Place) VALUES ('P6','W1'); INSERT INTO storcard (Plan_Id) VALUES ('P7');"));
  struct Case {
    const char* Name;
    std::function<void(TNewPlanOptions&)> Change;
    // The exact refusal expected; empty where the move is allowed.
    const char* Message;
  };
  const std::vector<Case> cases{
      {"nothing on", [](TNewPlanOptions& o) { o.Plan = o.Hbo = o.Prov = o.Os = o.Stor = o.Doc = false; }, "Включите что-нибудь"},
      {"same chart in another case", [](TNewPlanOptions& o) { o.NewPlan = QStringLiteral("p1"); }, "На текущий план не меняем"},
      {"chart exists", [](TNewPlanOptions& o) { o.NewPlan = QStringLiteral("P5"); }, "План счетов P5 уже есть!"},
      {"chart missing without copy", [](TNewPlanOptions& o) { o.Plan = false; }, "Плана счетов P9 - нет!"},
      {"templates there", [](TNewPlanOptions& o) { o.NewPlan = QStringLiteral("P5"), o.Plan = false; }, "Шаблоны проводок уже есть!"},
      {"asset cards there", [](TNewPlanOptions& o) { o.NewPlan = QStringLiteral("P6"); }, "Карточки ОС уже перенесены!"},
      {"stock cards there", [](TNewPlanOptions& o) { o.NewPlan = QStringLiteral("P7"); }, "Карточки stor уже перенесены!"},
      {"all well", [](TNewPlanOptions&) {}, ""},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so switches turned off by one do not reach the next.
    TNewPlanOptions o = Options;
    c.Change(o);
    EXPECT_EQ(Refusal(o), U(c.Message)) << c.Name;
  }
}

TEST_F(NewPlanTest, AWorkplaceWithoutLastMonthsDepreciationBlocksTheMove) {
  // W1 has February; W0 and W2 stopped in January, W0 first in place order.
  Admin->Exec(QStringLiteral("INSERT INTO MFCard (i_key, Plan_Id, Place) VALUES (11,'P1','W2'), (12,'P1','W0'), (13,'P2','V');"
                             "INSERT INTO MFLoss (OfcCode, CalcMY) VALUES (11,'%1-01-01'), (12,'%1-01-01'), (13,'%1-01-01')")
                  .arg(Y));
  // The start is 15 March, so the month that must be charged is February. Only the first lagging
  // place is named, and once W0 is filled in the message passes to W2.
  EXPECT_EQ(Refusal(Options), U("Не начислена амортизация ОС за 01.02.%1\nпо раб.месту W0").arg(Y));
  Admin->Exec(QStringLiteral("INSERT INTO MFLoss (OfcCode, CalcMY) VALUES (12,'%1-02-01')").arg(Y));
  EXPECT_EQ(Refusal(Options), U("Не начислена амортизация ОС за 01.02.%1\nпо раб.месту W2").arg(Y));
  // W2 still lacks February, so the empty answer shows that the check applies only when assets are
  // being moved.
  Options.Os = false;
  EXPECT_EQ(Refusal(Options), QString());
}

TEST_F(NewPlanTest, TheDialogKeepsItselfOpenOnARefusal) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TFormNewPlan* form = NewPlanForm();
  form->Setup(QStringLiteral("P1"));
  bool moved = true;
  // ShowModal blocks until the dialog closes, so the clerk's steps have to be registered before it
  // is called.
  amb::test::onModal([&](QWidget*) {
    EXPECT_EQ(form->EKind->currentText(), U("ЕПСБУ 2011"));
    EXPECT_EQ(form->EKind->count(), 2);
    // The dialog keeps the last values of the program run: the clerk types over them.
    form->ENewPlan->selectAll();
    // P1 is the chart the dialog was set up with, which makes OK run into the refusal the prompter
    // is ready to answer.
    amb::test::typeText(form->ENewPlan, QStringLiteral("P1"));
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/FormNewPlan.png"));
    // The refusal leaves the dialog running, so Cancel is what ends ShowModal, with a result other
    // than mrOk.
    QTest::mouseClick(form->BtnCancel, Qt::LeftButton);
  });
  moved = form->ShowModal() == mrOk;
  EXPECT_FALSE(moved);
  EXPECT_EQ(prompter.Texts(), QStringList{U("На текущий план не меняем")});
}

// Runs the move once with all the sections on and checks them in turn. Keys given to the copies
// are read from the database first, then used to check that the rows depending on them were
// pointed at the new keys.
TEST_F(NewPlanTest, TheNewChartTakesTheBalancesTablesAndTheRecordsFromTheStart) {
  RunNewChartMove(Options);
  const auto rows = [&](const char* Sql) { return Rows(QString::fromUtf8(Sql)); };
  EXPECT_EQ(rows("SELECT Path FROM buhplan WHERE Plan_Id='P9'"), rows("SELECT Path FROM buhplan WHERE Plan_Id='P1'"));
  // The balance of the entry before the start per account, budget, CBC and centre; no COSGU.
  EXPECT_EQ(rows("SELECT Path||':'||COALESCE(CBC,'')||':'||Reg||':'||BudCode||':'||DebBeg::numeric(9,2)||'/'||CreBeg::numeric(9,2)||':'||COALESCE(COSGU,'-')"
                 " FROM buhost WHERE Plan_Id='P9' AND Path<>'_'"),
            U("201:CBC1:7:5:100.00/0.00:- 401.10:CBC1:7:5:0.00/100.00:-"));
  // The row with path "_" carries the closing date of the new chart and is no account, which is
  // why the balance query above leaves it out.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhost WHERE Plan_Id='P9' AND Path='_' AND DateClose='%1-03-15'").arg(Y)), QStringLiteral("1"));
  EXPECT_EQ(rows("SELECT Plan_Id||':'||Del FROM BuhPlanHst"), QStringLiteral("P9:1"));
  EXPECT_EQ(rows("SELECT Plan_Id||':'||Kind FROM BuhPlanCfg"), QStringLiteral("P1:2011 P9:2011"));
  EXPECT_EQ(rows("SELECT Path||COSGU FROM BuhCOSGUByPlan WHERE Plan_Id='P9'"), QStringLiteral("302211"));
  EXPECT_EQ(rows("SELECT Deb||Cre FROM BuhPrvRule WHERE Plan_Id='P9'"), QStringLiteral("201401.10"));
  const QString zho = Scalar(QStringLiteral("SELECT Id FROM BUHZHO WHERE Plan_Id='P9' AND Shifr='3'"));
  const QString hbo = Scalar(QStringLiteral("SELECT code FROM buhhoper WHERE Plan_Id='P9' AND SrcCode=50"));
  // Both keys are spliced into later SQL and expected strings; an empty one would give a broken
  // query instead of a clear failure, so the test stops here.
  ASSERT_FALSE(zho.isEmpty());
  ASSERT_FALSE(hbo.isEmpty());
  // A line whose journal has no twin in the new chart keeps its journal.
  EXPECT_EQ(Rows(QStringLiteral("SELECT Comm||':'||ZhoCode FROM buhdoper WHERE Plan_Id='P9' AND hcode=") + hbo), U("свой:%1 чужой:99").arg(zho));
  // The reference keeps its table but must name the copied template, not 50.
  EXPECT_EQ(Rows(QStringLiteral("SELECT Code||Table_Id FROM buhoperref WHERE Plan_Id='P9'")), hbo + QStringLiteral("storcard"));
  // The entry dated the start moves with its journal; the day before stays.
  EXPECT_EQ(rows("SELECT to_char(DateReg,'MM-DD')||':'||Plan_Id||':'||ZhoCode FROM BUHPROV WHERE Table_Id='unidoc'"),
            QStringLiteral("03-14:P1:3 03-15:P9:") + zho);
  EXPECT_EQ(rows("SELECT NumDoc||':'||Plan_Id FROM BUHUNIDOC"), QStringLiteral("U-1:P1 U-2:P9"));

  // Every copied card has a key of its own, and its rows point at it.
  const QString card = Scalar(QStringLiteral("SELECT OfcKey FROM MFCard WHERE Plan_Id='P9' AND SrcCode=10"));
  EXPECT_EQ(card, Scalar(QStringLiteral("SELECT i_key FROM MFCard WHERE Plan_Id='P9'")));
  EXPECT_NE(card, QStringLiteral("10"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT 'lst'||NN FROM MFCardLst WHERE OfcCode=") + card), QStringLiteral("lst1"));
  // Of January, February and March only the month of the start goes with the card; the earlier
  // months stay with the old one.
  EXPECT_EQ(Rows(QStringLiteral("SELECT to_char(CalcMY,'MM') FROM MFLoss WHERE OfcCode=") + card), QStringLiteral("03"));
  // Assets move by months: the document of the 10th is copied, February's is not.
  EXPECT_EQ(rows("SELECT DocNum||':'||SrcCode FROM MfMoveDoc WHERE Plan_Id='P9'"), U("М:21"));
  const QString doc = Scalar(QStringLiteral("SELECT i_key FROM MfMoveDoc WHERE Plan_Id='P9'"));
  const QString move = Scalar(QStringLiteral("SELECT i_key FROM MFMove WHERE SrcCode=30"));
  // Both links of the copied move are checked, since a copy still naming document 21 or card 10
  // would tie the new chart to the old records.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCode||':'||OfcCode FROM MFMove WHERE i_key=") + move), doc + QLatin1Char(':') + card);
  // There is no filter by chart, so a single pair in the answer also shows that the entry of move
  // 30 was redirected and not duplicated.
  EXPECT_EQ(rows("SELECT Doc_Id||':'||HDoc_Id FROM BUHPROV WHERE Table_Id='mfmove'"), move + QLatin1Char(':') + move);
  // The new chart's period section is the one the assets program reads for it.
  EXPECT_EQ(rows("SELECT Section||'='||Value FROM MFIniFile WHERE Section LIKE '%P9'"), U("Рабочее место7 W1\\P9=01.03.%1").arg(Y));

  // Stock moves from the start: the line of the 15th goes to the new card, the 10th stays.
  const QString stock = Scalar(QStringLiteral("SELECT KeyCard FROM storcard WHERE Plan_Id='P9' AND SrcCode=40"));
  ASSERT_FALSE(stock.isEmpty());
  EXPECT_EQ(rows("SELECT KeyDoc||':'||Plan_Id FROM stordoc"), QStringLiteral("60:P1 61:P9"));
  EXPECT_EQ(rows("SELECT DocCode||':'||CardDst FROM storlsn"), QStringLiteral("60:40 61:") + stock);
  // The template key in a moved stock document follows the template's copy, while the document
  // left behind keeps 50.
  EXPECT_EQ(rows("SELECT KeyDoc||':'||MainOper FROM stordoc"), QStringLiteral("60:50 61:") + hbo);
  // The old card keeps the receipt before the start; the new one opens with it at the start.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Cnt::numeric(9,0) FROM storcard WHERE KeyCard=40")), QStringLiteral("3"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RestCnt::numeric(9,0)||':'||to_char(RestDate,'MM-DD')||':'||Cnt::numeric(9,0) FROM storcard WHERE KeyCard=") +
                   stock),
            QStringLiteral("3:03-15:5"));
  // The empty card is not carried over.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM storcard WHERE Plan_Id='P9'")), QStringLiteral("1"));
}

// Only the chart section stays on. The entry of 100 before the start would normally give opening
// balances, so finding the marker alone shows that they were held back.
TEST_F(NewPlanTest, ZeroBalancesGiveOnlyTheMarkerAndTheHistory) {
  Options.ZeroOst = true;
  Options.Hbo = Options.Prov = Options.Doc = Options.Os = Options.Stor = false;
  RunNewChartMove(Options);
  EXPECT_EQ(Rows(QStringLiteral("SELECT Path||':'||to_char(DateClose,'MM-DD') FROM buhost WHERE Plan_Id='P9'")), QStringLiteral("_:03-15"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BuhPlanHst WHERE Plan_Id='P9'")), QStringLiteral("1"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Plan_Id='P9'")), QStringLiteral("0"));
}

TEST_F(NewPlanTest, PostingWaitsForTheMoveAndAKilledMoveLeavesNoTrace) {
  QString posting;
  // Runs inside the move, at a point where its transaction is still open. It first tries to take
  // the lock posting needs from another connection, then ends the move's own server session.
  NewPlanHooks::LogLine = [&](TAmbQuery* Query, const QString& Line) {
    if (Line != QStringLiteral("  Пересчет остатков stor")) return;
    amb::pg::PgConnection second(amb::test::TestDatabase::Instance().ConnInfo());
    // The move waits for this hook to return, so an unlimited wait for its lock would hang the
    // test for good. The timeout turns the wait into an error, and SET LOCAL needs the BEGIN to
    // take effect.
    second.Exec(QStringLiteral("BEGIN; SET LOCAL lock_timeout='200ms'"));
    try {
      second.Exec(QStringLiteral("SELECT AmbSerializeShared('buhplan', lower('P1'))"));
      posting = QStringLiteral("posted");
    } catch (const std::exception&) {
      posting = QStringLiteral("waited");
    }
    Query->Close();
    // The process id must come from the move's own query, as any other connection would report a
    // different session. Admin, being separate, survives to end it and to read the tables
    // afterwards.
    RunQueryLines(Query, true, {QStringLiteral("SELECT pg_backend_pid()")});
    const QString pid = Query->Fields(0)->AsString();
    Query->Close();
    Admin->Exec(QStringLiteral("SELECT pg_terminate_backend(") + pid + QLatin1Char(')'));
  };
  amb::test::ScriptedPrompter prompter;
  // Agreeing to reconnect must not let the move carry on: its transaction went with the session,
  // so the call still has to throw.
  prompter.AnswerYes();
  EXPECT_ANY_THROW(RunNewChartMove(Options));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Соединимся снова?")});
  EXPECT_EQ(posting, QStringLiteral("waited"));
  for (const char* table : {"buhplan", "buhost", "BUHZHO", "buhhoper", "buhdoper", "BuhPlanCfg", "BuhPlanHst", "BUHPROV", "BUHUNIDOC", "MFCard",
                            "MfMoveDoc", "storcard", "stordoc"})
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table) + QStringLiteral(" WHERE Plan_Id='P9'")), QStringLiteral("0"))
        << table;
  // This table is checked apart from the loop because the chart is the tail of its section name,
  // not a Plan_Id column.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM MFIniFile WHERE Section LIKE '%P9'")), QStringLiteral("0"));
}

TEST_F(NewPlanTest, ABreakInTheLogRollsTheWholeMoveBack) {
  NewPlanHooks::LogLine = [](TAmbQuery*, const QString& Line) {
    // Sets the break flag of the log window partway through the move, when the chart has its copy
    // and stock is being worked on; the window may not exist, hence the null test.
    if (Line == QStringLiteral("  Шаблоны проводок stor") && GridMessage) GridMessage->Broken = true;
  };
  QString message;
  try {
    RunNewChartMove(Options);
  } catch (const EAmbError& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, U("Процесс прерван"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM buhplan WHERE Plan_Id='P9'")), QStringLiteral("0"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM BUHPROV WHERE Plan_Id='P9'")), QStringLiteral("0"));
  // The quantities are back to the seeded 5 and 0, and no copied card is listed, so the stock
  // changes were undone along with the ledger's.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT string_agg(KeyCard||':'||Cnt::numeric(9,0), ' ' ORDER BY KeyCard) FROM storcard")),
            QStringLiteral("40:5 41:0"));
}

}  // namespace

// The account reports on the real test cluster: a small chart (an active account with two
// sub-accounts, a passive one, an active-passive one three levels deep, an account whose
// turnovers cancel out, an unused one), a closing, and entries before, on, inside and after the
// period's bounds. Every figure is checked against a query written apart from the reports.
#include "FakePrinterBackend.h"
#include "AccReportUtils.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "FormPlacement.h"
#include "LibMainHooks.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "Budget.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FormFltBase.h"
#include "GridDayOb.h"
#include "AmbFldRefLookup.h"
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include "GridObor.h"
#include "GridOborAcc.h"
#include "GridProvAcc.h"
#include "GridProvDblClick.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "ReportTestFixture.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <set>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }
TDateTime D(int Y, int M, int Day) { return TDateTime::EncodeDate(Y, M, Day); }

// The turnover sheet's filter most cases take: account 101 over February 2025, every centre.
void FebruaryOf101(TGridOborAcc& W) {
  W.CouNo = 0;
  W.Account = QStringLiteral("101");
  W.DateBeg = D(2025, 2, 1);
  W.DateEnd = D(2025, 2, 28);
}

// The statement of operations of 101 for February 2025, as its menu item opens it.
void OpenFebruaryStatementOf101(TGridProvAcc& W) {
  W.CouNo = 0;
  W.Account = QStringLiteral("101");
  W.DateBeg = D(2025, 2, 1);
  W.DateEnd = D(2025, 2, 28);
  W.Reopen();
}

using TRows = std::map<std::string, std::string>;

class AccReportsTest : public ReportTestFixture {
protected:
  void SetUp() override {
    Connect();
    Admin->Exec(U(
        "TRUNCATE buhplan, buhost, BUHPROV;"
        "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo) VALUES"
        " ('P1','101','101','Активный',1,0,0), ('P1','101.1','1','Первый',0,0,0), ('P1','101.2','2','Второй',0,0,0),"
        " ('P1','201','201','Пассивный',0,1,0), ('P1','401','401','Результат',1,2,0), ('P1','401.10','10','Текущий',1,2,0),"
        " ('P1','401.10.172','172','Доходы',0,2,0), ('P1','401.10.173','173','Расходы',0,2,0),"
        " ('P1','501','501','Встречный',0,0,0), ('P1','601','601','Пустой',0,0,0), ('P2','101.1','1','Чужой план',0,0,0);"
        "INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, DebBeg, CreBeg) VALUES"
        " ('P1','101.1','2025-01-01',1,20,1000,0), ('P1','201','2025-01-01',1,20,0,500), ('P1','401.10.172','2025-01-01',1,20,50,0),"
        " ('P1','101.2','2025-01-01',1,20,5,0);"
        // Key, debit, credit, sum, date, debit and credit centre, CBC and COSGU of both sides.
        "INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DebReg, CreReg, DebCBC, DebCOSGU, CreCBC, CreCOSGU, NumDoc, Comm) VALUES"
        " (1,'P1','101.1','201',300,'2025-02-01',20,20,'K1','211','K9','',  '1','на первый день'),"
        " (2,'P1','101.2','101.1',40,'2025-02-10',7,20,'K2','226',NULL,NULL,'2','между субсчетами'),"
        " (3,'P1','401.10.172','101.1',25.005,'2025-02-10',20,20,'K1','211','K1','211','3','доход'),"
        " (4,'P1','401.10.173','101.2',15,'2025-02-28',20,7,'K1','212','K2','226','4','на последний день'),"
        " (5,'P1','501','201',100,'2025-02-15',20,20,'K1','211','','','5','туда'),"
        " (6,'P1','201','501',100,'2025-02-16',20,20,'','','K1','211','6','обратно'),"
        " (7,'P1','101.1','201',7,'2025-01-20',20,20,'K1','211','','','7','до периода'),"
        " (8,'P1','101.1','201',9,'2025-03-01',20,20,'K1','211','','','8','после периода'),"
        " (9,'P2','101.1','201',99999,'2025-02-10',20,20,'K1','211','','','9','чужой план'),"
        " (10,'P1','101.1','401.10.173',2.5,'2025-02-10',20,20,NULL,NULL,'K1','212','10','возврат');"
        // Every entry belongs to a budget.
        "UPDATE BUHPROV SET BudCode=1;"));
    OpenWorkstation();
    BuhRepDateBeg() = D(2025, 2, 1);
    BuhRepDateEnd() = D(2025, 2, 28);
  }

  // Rows of a query as "c1|c2|…" keys (money with two decimals, null as "-").
  QStringList Oracle(const QString& Sql) {
    TAmbQuery q;
    q.SetDatabaseName(Db->DatabaseName);
    RunQueryLines(&q, true, {Sql});
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList cells;
      for (int i = 0; i < q.FieldCount(); ++i) cells << (q.Fields(i)->IsNull() ? QStringLiteral("-") : q.Fields(i)->AsString());
      out << cells.join(QLatin1Char('|'));
    }
    q.Close();
    return out;
  }
  static QString Cell(TField* F) {
    if (F->IsNull()) return QStringLiteral("-");
    if (F->DataType() == ftBCD || F->DataType() == ftFMTBcd || F->DataType() == ftCurrency || F->DataType() == ftFloat)
      return QString::number(F->AsCurrency().Round(2, TRoundMode::HalfAway).ToDouble(), 'f', 2);
    return F->AsString().trimmed();
  }
  static QStringList Rows(TDataSet* Ds, const QStringList& Fields) { return ReportTestFixture::Rows(Ds, Fields, Cell); }

  // The leaf accounts' opening net balance, turnovers and closing net balance of February,
  // from the closing of 1 January and the entries alone.
  static QString LeafCte() {
    return QStringLiteral(
        "WITH e AS (SELECT Deb, Cre, round(SumPrv,2) s, DateReg FROM BUHPROV WHERE Plan_Id='P1'),"
        " leaf AS (SELECT a.Path, a.TypeBalance,"
        "  COALESCE((SELECT SUM(DebBeg-CreBeg) FROM buhost o WHERE o.Plan_Id='P1' AND o.Path=a.Path AND o.DateClose='2025-01-01'),0)"
        "  + COALESCE((SELECT SUM(s) FROM e WHERE Deb=a.Path AND DateReg>='2025-01-01' AND DateReg<'2025-02-01'),0)"
        "  - COALESCE((SELECT SUM(s) FROM e WHERE Cre=a.Path AND DateReg>='2025-01-01' AND DateReg<'2025-02-01'),0) AS beg,"
        "  COALESCE((SELECT SUM(s) FROM e WHERE Deb=a.Path AND DateReg BETWEEN '2025-02-01' AND '2025-02-28'),0) AS dob,"
        "  COALESCE((SELECT SUM(s) FROM e WHERE Cre=a.Path AND DateReg BETWEEN '2025-02-01' AND '2025-02-28'),0) AS cob"
        "  FROM buhplan a WHERE a.Plan_Id='P1' AND a.TypeSub=0),"
        // Each account of the chart over its leaves, its net balances put on its side.
        " acc AS (SELECT p.Path, p.Shifr, p.TypeBalance tb, SUM(l.beg) beg, SUM(l.dob) dob, SUM(l.cob) cob, SUM(l.beg+l.dob-l.cob) fin"
        "  FROM buhplan p JOIN leaf l ON l.Path=p.Path OR l.Path LIKE p.Path||'.%' WHERE p.Plan_Id='P1' GROUP BY p.Path, p.Shifr, p.TypeBalance),"
        " side AS (SELECT Path, Shifr,"
        "  CASE WHEN tb=1 OR (tb=2 AND beg<0) THEN 0 ELSE beg END db, CASE WHEN tb=1 OR (tb=2 AND beg<0) THEN -beg ELSE 0 END cb, dob, cob,"
        "  CASE WHEN tb=1 OR (tb=2 AND fin<0) THEN 0 ELSE fin END de, CASE WHEN tb=1 OR (tb=2 AND fin<0) THEN -fin ELSE 0 END ce FROM acc) ");
  }
  static QString M(const char* Col) { return QStringLiteral("to_char(") + QLatin1String(Col) + QStringLiteral(",'FM999999990.00')"); }
};

const QStringList kOborCols = QStringLiteral("Path name DbBeg CrBeg DbObor CrObor DbEnd CrEnd").split(QLatin1Char(' '));

// The summary sheet's account steps against the oracle: the top-level accounts with the totals
// row (the unused account dropped, the cancelling one kept), one account with its direct
// sub-accounts and no totals, every descendant, and a list of sub-accounts whose totals are empty.
TEST_F(AccReportsTest, SummarySheetSteps) {
  const QString sel = LeafCte() + QStringLiteral("SELECT Path||'|'||") + M("db") + "||'|'||" + M("cb") + "||'|'||" + M("dob") + "||'|'||" +
                      M("cob") + "||'|'||" + M("de") + "||'|'||" + M("ce") + QStringLiteral(" FROM side WHERE ");
  const QString nonZero = QStringLiteral(" AND (db<>0 OR cb<>0 OR dob<>0 OR cob<>0 OR de<>0 OR ce<>0) ORDER BY Path");
  const QString top = sel + QStringLiteral("Path=Shifr COLLATE \"C\"") + nonZero;
  const QString totals = LeafCte() + QStringLiteral("SELECT '|'||") + M("SUM(db)") + "||'|'||" + M("SUM(cb)") + "||'|'||" + M("SUM(dob)") + "||'|'||" +
                         M("SUM(cob)") + "||'|'||" + M("SUM(de)") + "||'|'||" + M("SUM(ce)") + QStringLiteral(" FROM side WHERE Path=Shifr COLLATE \"C\"");
  struct Case {
    const char* Name;
    QString Account, List;
    bool WithAll;
    QString Oracle;
    bool Totals;
  } cases[] = {
      {"top level", {}, {}, false, top, true},
      {"account and direct subs", QStringLiteral("401"), {}, false, sel + QStringLiteral("(Path='401' OR Path='401.10')") + nonZero, false},
      {"every descendant", QStringLiteral("401"), {}, true, sel + QStringLiteral("(Path='401' OR Path LIKE '401.%')") + nonZero, false},
      {"list of sub-accounts", {}, QStringLiteral("101.1,'101.2'"), false, sel + QStringLiteral("Path IN ('101.1','101.2')") + nonZero, true},
  };
  BuhRepOptions().OborByCosgu = false;
  BuhRepOptions().OborByCbc = false;
  for (const Case& c : cases) {
    TGridObor w;
    w.CouNo = 0;
    w.Account = c.Account;
    w.AccountList = c.List;
    w.WithAll = c.WithAll;
    w.Reopen();
    QStringList expected = Oracle(c.Oracle);
    QStringList got = Rows(w.GetDataSet(), {QStringLiteral("Path"), QStringLiteral("DbBeg"), QStringLiteral("CrBeg"), QStringLiteral("DbObor"),
                                            QStringLiteral("CrObor"), QStringLiteral("DbEnd"), QStringLiteral("CrEnd")});
    if (c.Totals) {
      const QString t = c.List.isEmpty() ? Oracle(totals).value(0) : QStringLiteral("|-|-|-|-|-|-");
      expected << t;
    }
    // A side the calculator found no amount for stays null.
    for (QString& r : got)
      if (!r.startsWith(QLatin1Char('|'))) r.replace(QStringLiteral("|-"), QStringLiteral("|0.00"));
    EXPECT_EQ(got, expected) << c.Name;
    EXPECT_TRUE(NoWorkTables(TGridObor::WorkTables())) << c.Name;
  }
  // The totals row's name, the marks of the account kinds, the cancelling account kept.
  TGridObor w;
  w.CouNo = 0;
  w.Reopen();
  const QStringList marks = Rows(w.GetDataSet(), {QStringLiteral("Path"), QStringLiteral("strbal"), QStringLiteral("strsub"), QStringLiteral("name")});
  EXPECT_EQ(marks, (QStringList{U("101|А|*|Активный"), U("201|П||Пассивный"), U("401|А/П|*|Результат"), U("501|А||Встречный"),
                                U("|-|-|ИТОГО :")}));
}

// An account whose parent the chart lacks is a top-level row of its own and counts in the total,
// so the sheet balances; an entry on an account missing from the chart makes the sheet say why
// it does not.
TEST_F(AccReportsTest, SummarySheetOrphansAndImbalance) {
  Admin->Exec(U("INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo) VALUES ('P1','302.11','11','Без родителя',0,1,0);"
                "INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DebReg, CreReg, BudCode) VALUES (41,'P1','101.1','302.11',40,'2025-02-12',20,20,1)"));
  BuhRepOptions().OborByCosgu = false;
  BuhRepOptions().OborByCbc = false;
  amb::test::ScriptedPrompter prompter;
  const auto sheet = [](QStringList& Paths, QString& Total) {
    TGridObor w;
    w.CouNo = 0;
    w.Reopen();
    TDataSet* ds = w.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const QString path = ds->FieldByName(QStringLiteral("Path"))->AsString().trimmed();
      if (!path.isEmpty()) Paths << path;
      else Total = ds->FieldByName(QStringLiteral("DbObor"))->AsCurrency().ToString(2) + QLatin1Char('|') +
                   ds->FieldByName(QStringLiteral("CrObor"))->AsCurrency().ToString(2);
    }
  };
  QStringList paths;
  QString total;
  sheet(paths, total);
  EXPECT_TRUE(paths.contains(QStringLiteral("302.11"))) << paths.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(total.section(QLatin1Char('|'), 0, 0), total.section(QLatin1Char('|'), 1, 1));
  EXPECT_TRUE(prompter.Texts().isEmpty());

  Admin->Exec(U("INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DebReg, CreReg, BudCode) VALUES (42,'P1','101.1','999.9',5,'2025-02-12',20,20,1)"));
  prompter.Answer(IDOK);
  paths.clear();
  sheet(paths, total);
  ASSERT_EQ(prompter.Texts().size(), 1);
  EXPECT_TRUE(prompter.Texts()[0].startsWith(U("Ведомость не сходится: оборот по дебету "))) << prompter.Texts()[0].toStdString();
  EXPECT_TRUE(prompter.Texts()[0].contains(U("В проводках есть счета, которых нет в плане счетов: 999.9"))) << prompter.Texts()[0].toStdString();
}

// By COSGU every account row gets its turnovers by the CBC and COSGU of its own side, parents
// over all their sub-accounts; null codes fall in with empty ones.
TEST_F(AccReportsTest, SummarySheetCosguRows) {
  BuhRepOptions().OborByCosgu = true;
  BuhRepOptions().OborByCbc = false;
  TGridObor w;
  w.CouNo = 0;
  w.Account = QStringLiteral("101");
  w.Reopen();
  QStringList got;
  TDataSet* ds = w.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("IsCOSGU"))->AsInteger() == 1)
      got << Cell(ds->FieldByName(QStringLiteral("Path"))) + QLatin1Char('|') + Cell(ds->FieldByName(QStringLiteral("CBC"))) + QLatin1Char('|') +
                 Cell(ds->FieldByName(QStringLiteral("COSGU"))) + QLatin1Char('|') + Cell(ds->FieldByName(QStringLiteral("DbObor"))) + QLatin1Char('|') +
                 Cell(ds->FieldByName(QStringLiteral("CrObor")));
  const QStringList expected = Oracle(QStringLiteral(
      "WITH s AS (SELECT Deb acc, COALESCE(DebCBC,'') cbc, COALESCE(DebCOSGU,'') cosgu, round(SumPrv,2) d, 0 c FROM BUHPROV"
      "  WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-02-01' AND '2025-02-28'"
      " UNION ALL SELECT Cre, COALESCE(CreCBC,''), COALESCE(CreCOSGU,''), 0, round(SumPrv,2) FROM BUHPROV"
      "  WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-02-01' AND '2025-02-28')"
      " SELECT p.Path||'|'||cbc||'|'||cosgu||'|'||"
      "  to_char(SUM(d),'FM999999990.00')||'|'||to_char(SUM(c),'FM999999990.00')"
      " FROM (VALUES ('101'),('101.1'),('101.2')) p(Path) JOIN s ON s.acc=p.Path OR s.acc LIKE p.Path||'.%'"
      " GROUP BY p.Path, cbc, cosgu ORDER BY p.Path, cbc, cosgu"));
  EXPECT_EQ(got, expected);
}

// By ЦОУ and by CBC and COSGU: the account row, then per ЦОУ its row and its CBC rows; the
// breakdown rows show no account and an indented name, a ЦОУ without a number "0 - ЦОУ не
// определен". The picture of docs/screens is taken here.
TEST_F(AccReportsTest, SummarySheetBreakdownDisplay) {
  Admin->Exec(QStringLiteral("UPDATE BUHPROV SET DebReg=0 WHERE KeyProv=5"));
  BuhRepOptions().OborByCosgu = true;
  BuhRepOptions().OborByCbc = true;
  TGridObor w;
  w.CouNo = 0;
  w.ByReg = true;
  w.resize(1100, 560);
  w.show();
  w.Reopen();
  QApplication::processEvents();
  TDataSet* ds = w.GetDataSet();
  QStringList names;
  bool emptyPaths = true;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const bool detail = ds->FieldByName(QStringLiteral("IsCBC"))->AsInteger() != 0 || ds->FieldByName(QStringLiteral("IsReg"))->AsInteger() != 0;
    if (detail && !ds->FieldByName(QStringLiteral("Path"))->DisplayText().isEmpty()) emptyPaths = false;
    if (ds->FieldByName(QStringLiteral("Path"))->AsString().trimmed() == QLatin1String("501")) names << ds->FieldByName(QStringLiteral("name"))->DisplayText();
  }
  EXPECT_TRUE(emptyPaths);
  ASSERT_GE(names.size(), 3);
  EXPECT_EQ(names.first(), U("Встречный"));
  EXPECT_TRUE(names.contains(U("  0 - ЦОУ не определен"))) << names.join(QLatin1Char('/')).toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("      K1-211")) || names.contains(QStringLiteral("    K1"))) << names.join(QLatin1Char('/')).toStdString();
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chiefacc_obor.png")));
}

// The turnover sheet: the saldo rows from the oracle's balances; the correspondents, cut to
// account.sub-account without analytics (401.10.172 and 401.10.173 in one row 401.10) and kept
// whole with; an entry between two sub-accounts on both sides.
TEST_F(AccReportsTest, TurnoverSheetRows) {
  const QString side = QStringLiteral(
      "SELECT %1 korr, round(SumPrv,2) d, 0 c FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-02-01' AND '2025-02-28' AND (Deb='101' OR Deb LIKE '101.%')"
      " UNION ALL SELECT %2, 0, round(SumPrv,2) FROM BUHPROV WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-02-01' AND '2025-02-28' AND (Cre='101' OR Cre LIKE '101.%')");
  const QString cut = QStringLiteral("CASE WHEN %1 LIKE '%.%.%' THEN split_part(%1,'.',1)||'.'||split_part(%1,'.',2) ELSE %1 END");
  const QString saldo = LeafCte() + QStringLiteral("SELECT '0|-|'||") + M("db") + "||'|'||" + M("cb") + QStringLiteral(" FROM side WHERE Path='101'");
  const QString turn = LeafCte() + QStringLiteral("SELECT '2|-|'||") + M("dob") + "||'|'||" + M("cob") + QStringLiteral(" FROM side WHERE Path='101'");
  const QString fin = LeafCte() + QStringLiteral("SELECT '3|-|'||") + M("de") + "||'|'||" + M("ce") + QStringLiteral(" FROM side WHERE Path='101'");
  for (const bool analytics : {false, true}) {
    const QString s = analytics ? side.arg(QStringLiteral("Cre"), QStringLiteral("Deb"))
                                : side.arg(cut.arg(QStringLiteral("Cre")), cut.arg(QStringLiteral("Deb")));
    QStringList expected = Oracle(saldo);
    expected << Oracle(QStringLiteral("SELECT '1|'||korr||'|'||CASE WHEN SUM(d)=0 THEN '-' ELSE to_char(SUM(d),'FM999999990.00') END||'|'||"
                                      "CASE WHEN SUM(c)=0 THEN '-' ELSE to_char(SUM(c),'FM999999990.00') END FROM (") +
                       s + QStringLiteral(") x GROUP BY korr ORDER BY korr COLLATE \"C\""));
    expected << Oracle(turn) << Oracle(fin);
    TGridOborAcc w;
    FebruaryOf101(w);
    w.Analytics = analytics;
    w.Reopen();
    EXPECT_EQ(Rows(w.GetDataSet(), {QStringLiteral("no"), QStringLiteral("korr"), QStringLiteral("debsum"), QStringLiteral("cresum")}), expected)
        << "analytics " << analytics;
    // The saldo rows carry their captions, a correspondent its account's name.
    QStringList named{QStringLiteral("0|-|САЛЬДО НА НАЧАЛО ПЕРИОДА:")};
    named << Oracle(QStringLiteral("SELECT '1|'||korr||'|'||COALESCE((SELECT Name FROM buhplan WHERE Plan_Id='P1' AND Path=korr),'-') FROM (") + s +
                    QStringLiteral(") x GROUP BY korr ORDER BY korr COLLATE \"C\""))
          << QStringLiteral("2|-|ОБОРОТ ПО СЧЕТУ:") << QStringLiteral("3|-|САЛЬДО НА КОНЕЦ ПЕРИОДА:");
    EXPECT_EQ(Rows(w.GetDataSet(), {QStringLiteral("no"), QStringLiteral("korr"), QStringLiteral("comm")}), named) << "analytics " << analytics;
    EXPECT_TRUE(NoWorkTables(TGridOborAcc::WorkTables()));
    // A group of that one account shows the same sheet.
    Admin->Exec(QStringLiteral("INSERT INTO BuhAccGrp (Plan_Id, Grp, Acc) VALUES ('P1','G9','101')"));
    TGridOborAcc g;
    g.CouNo = 0;
    g.GroupsAvailable = true;
    g.Group = QStringLiteral("G9");
    g.DateBeg = w.DateBeg;
    g.DateEnd = w.DateEnd;
    g.Analytics = analytics;
    g.Reopen();
    EXPECT_EQ(Rows(g.GetDataSet(), {QStringLiteral("no"), QStringLiteral("korr"), QStringLiteral("debsum"), QStringLiteral("cresum")}), expected)
        << "group, analytics " << analytics;
    Admin->Exec(QStringLiteral("DELETE FROM BuhAccGrp WHERE Grp='G9'"));
  }
}

// By centres and codes, the account's sheet (both sides read in one pass) and a group of that
// one account (a statement a side) give the same rows, each centre and code on its own side.
TEST_F(AccReportsTest, TurnoverSheetByCentresAndCodesMatchesItsGroup) {
  Admin->Exec(QStringLiteral("INSERT INTO BuhAccGrp (Plan_Id, Grp, Acc) VALUES ('P1','G9','101')"));
  BuhRepOptions().OborAccByCbc = true;
  const QStringList fields{QStringLiteral("no"),    QStringLiteral("korr"), QStringLiteral("IsAcc"),  QStringLiteral("IsReg"), QStringLiteral("Reg"),
                           QStringLiteral("CBC"),   QStringLiteral("CosGU"), QStringLiteral("debsum"), QStringLiteral("cresum")};
  for (const bool byReg : {false, true}) {
    QStringList sheets[2];
    for (const bool group : {false, true}) {
      TGridOborAcc w;
      w.CouNo = 0;
      w.ByReg = byReg;
      w.GroupsAvailable = group;
      if (group) w.Group = QStringLiteral("G9");
      else w.Account = QStringLiteral("101");
      w.DateBeg = D(2025, 2, 1);
      w.DateEnd = D(2025, 2, 28);
      w.Reopen();
      sheets[group] = Rows(w.GetDataSet(), fields);
    }
    EXPECT_EQ(sheets[0], sheets[1]) << "centres " << byReg;
    // The rows under the correspondents are there to compare.
    EXPECT_GT(sheets[0].filter(QRegularExpression(QStringLiteral("^1\\|[^|]*\\|0\\|"))).size(), 0) << "centres " << byReg;
  }
  Admin->Exec(QStringLiteral("DELETE FROM BuhAccGrp WHERE Grp='G9'"));
}

// The statement of operations: one line per entry and side (the entry between the two
// sub-accounts twice), both bounds of the period included, between the saldo rows.
TEST_F(AccReportsTest, StatementOfOperationsRows) {
  QStringList expected = Oracle(LeafCte() + QStringLiteral("SELECT '0|-|-|'||") + M("db") + "||'|'||" + M("cb") + QStringLiteral(" FROM side WHERE Path='101'"));
  expected << Oracle(QStringLiteral(
      "SELECT '1|'||KeyProv||'|'||b||'|'||d||'|'||c FROM ("
      " SELECT KeyProv, DateReg, NumDoc, Deb b, to_char(SumPrv,'FM999999990.00') d, '-' c, 0 o FROM BUHPROV"
      "  WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-02-01' AND '2025-02-28' AND (Deb='101' OR Deb LIKE '101.%')"
      " UNION ALL SELECT KeyProv, DateReg, NumDoc, Cre, '-', to_char(SumPrv,'FM999999990.00'), 1 FROM BUHPROV"
      "  WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-02-01' AND '2025-02-28' AND (Cre='101' OR Cre LIKE '101.%')) x"
      " ORDER BY DateReg, NumDoc, KeyProv, o"));
  expected << Oracle(LeafCte() + QStringLiteral("SELECT '2|-|-|'||") + M("dob") + "||'|'||" + M("cob") + QStringLiteral(" FROM side WHERE Path='101'"));
  expected << Oracle(LeafCte() + QStringLiteral("SELECT '3|-|-|'||") + M("de") + "||'|'||" + M("ce") + QStringLiteral(" FROM side WHERE Path='101'"));
  TGridProvAcc w;
  OpenFebruaryStatementOf101(w);
  QStringList got;
  TDataSet* ds = w.GetDataSet();
  int row = 0;
  const int count = w.GetRecordCount();
  for (ds->First(); !ds->Eof(); ds->Next(), ++row) {
    const int no = row == 0 ? 0 : row == count - 2 ? 2 : row == count - 1 ? 3 : 1;
    got << QString::number(no) + QLatin1Char('|') + Cell(ds->FieldByName(QStringLiteral("keyprov"))) + QLatin1Char('|') +
               Cell(ds->FieldByName(QStringLiteral("Base"))) + QLatin1Char('|') + Cell(ds->FieldByName(QStringLiteral("DebSum"))) + QLatin1Char('|') +
               Cell(ds->FieldByName(QStringLiteral("CreSum")));
  }
  // The two lines of one entry come in either order.
  ASSERT_FALSE(got.isEmpty());
  EXPECT_TRUE(got.first().startsWith(QStringLiteral("0|")) && got.last().startsWith(QStringLiteral("3|")));
  got.sort();
  expected.sort();
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(NoWorkTables(TGridProvAcc::WorkTables()));
}

// The daily sheet of an active and of a passive account: a row per day with entries, the
// correspondent columns (cut to account.sub-account), the running balance; the passive account
// flips its balances, not its turnovers; closing = opening + the days' debit - credit.
TEST_F(AccReportsTest, DailySheetRows) {
  for (const char* acc : {"101", "201"}) {
    BuhRepAcc() = QLatin1String(acc);
    const QString a = QLatin1String(acc);
    const bool passive = a == QLatin1String("201");
    TGridDayOb w;
    w.CouNo = 0;
    w.Reopen();
    // Day cells as "date|title|value".
    std::set<std::string> got;
    TDataSet* ds = w.GetDataSet();
    QStringList rests;
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int no = ds->FieldByName(QStringLiteral("no"))->AsInteger();
      rests << QString::number(no) + QLatin1Char('|') + Cell(ds->FieldByName(QStringLiteral("SumRest")));
      if (no != 1) continue;
      const QString day = ds->FieldByName(QStringLiteral("DateReg"))->DisplayText();
      for (const TGridDayOb::TCorr& c : w.Correspondents())
        if (!ds->FieldByName(c.Field)->IsNull())
          got.insert((day + QLatin1Char('|') + (c.IsCre ? QStringLiteral("D ") : QStringLiteral("C ")) + c.Korr + QLatin1Char('|') +
                      Cell(ds->FieldByName(c.Field)))
                         .toStdString());
    }
    const QString cut = QStringLiteral("CASE WHEN %1 LIKE '%.%.%' THEN split_part(%1,'.',1)||'.'||split_part(%1,'.',2) ELSE %1 END");
    const QString where = QStringLiteral("Plan_Id='P1' AND DateReg BETWEEN '2025-02-01' AND '2025-02-28' AND (%1='") + a + QStringLiteral("' OR %1 LIKE '") + a +
                          QStringLiteral(".%')");
    std::set<std::string> expected;
    for (const QString& r : Oracle(QStringLiteral("SELECT to_char(DateReg,'DD.MM.YYYY')||'|'||t||'|'||to_char(SUM(s),'FM999999990.00') FROM ("
                                                  " SELECT DateReg, 'D '||") + cut.arg(QStringLiteral("Cre")) +
                                   QStringLiteral(" t, round(SumPrv,2) s FROM BUHPROV WHERE ") + where.arg(QStringLiteral("Deb")) +
                                   QStringLiteral(" UNION ALL SELECT DateReg, 'C '||") + cut.arg(QStringLiteral("Deb")) +
                                   QStringLiteral(", round(SumPrv,2) FROM BUHPROV WHERE ") + where.arg(QStringLiteral("Cre")) +
                                   QStringLiteral(") x GROUP BY DateReg, t")))
      expected.insert(r.toStdString());
    EXPECT_EQ(got, expected) << acc;
    // The running balances: opening, after each day, the period's change and the closing.
    const QString sign = passive ? QStringLiteral("-") : QString();
    QStringList rest = Oracle(LeafCte() + QStringLiteral("SELECT '0|'||to_char(") + sign +
                              QStringLiteral("(SELECT beg FROM acc WHERE Path='") + a + QStringLiteral("'),'FM999999990.00')"));
    rest << Oracle(LeafCte() + QStringLiteral(
                                   ", days AS (SELECT DateReg, SUM(CASE WHEN Deb='%1' OR Deb LIKE '%1.%' THEN round(SumPrv,2) ELSE 0 END)"
                                   " - SUM(CASE WHEN Cre='%1' OR Cre LIKE '%1.%' THEN round(SumPrv,2) ELSE 0 END) ch FROM BUHPROV"
                                   " WHERE Plan_Id='P1' AND DateReg BETWEEN '2025-02-01' AND '2025-02-28'"
                                   " AND (Deb='%1' OR Deb LIKE '%1.%' OR Cre='%1' OR Cre LIKE '%1.%') GROUP BY DateReg)"
                                   " SELECT '1|'||to_char(%2((SELECT beg FROM acc WHERE Path='%1') + SUM(ch) OVER (ORDER BY DateReg)),'FM999999990.00') FROM days"
                                   " ORDER BY DateReg")
                                   .arg(a, sign));
    rest << Oracle(LeafCte() + QStringLiteral("SELECT '2|'||to_char(%2(dob-cob),'FM999999990.00') FROM acc WHERE Path='%1'").arg(a, sign));
    rest << Oracle(LeafCte() + QStringLiteral("SELECT '3|'||to_char(%2fin,'FM999999990.00') FROM acc WHERE Path='%1'").arg(a, sign));
    EXPECT_EQ(rests, rest) << acc;
    EXPECT_TRUE(NoWorkTables(TGridDayOb::WorkTables()));
  }
}

// An account hidden in reports takes out the statement's lines it is on, and its sums from the
// daily sheet's column of the sub-account it is cut to, by its own path: its sibling stays.
TEST_F(AccReportsTest, HiddenCorrespondents) {
  Admin->Exec(U("UPDATE buhplan SET RptDel=1 WHERE Plan_Id='P1' AND Path='401.10.173'"));
  TGridProvAcc w;
  OpenFebruaryStatementOf101(w);
  QStringList keys;
  TDataSet* ds = w.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (!ds->FieldByName(QStringLiteral("keyprov"))->IsNull()) keys << ds->FieldByName(QStringLiteral("keyprov"))->AsString();
  keys.sort();
  EXPECT_EQ(keys, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")}));

  BuhRepAcc() = QStringLiteral("101");
  TGridDayOb d;
  d.CouNo = 0;
  d.Reopen();
  QStringList corr;
  QString field;
  for (const TGridDayOb::TCorr& c : d.Correspondents()) {
    corr << (c.IsCre ? QStringLiteral("D ") : QStringLiteral("C ")) + c.Korr;
    if (!c.IsCre && c.Korr == QLatin1String("401.10")) field = c.Field;
  }
  EXPECT_EQ(corr, (QStringList{QStringLiteral("D 101.1"), QStringLiteral("D 201"), QStringLiteral("C 101.2"), QStringLiteral("C 401.10")}));
  ASSERT_FALSE(field.isEmpty());
  QStringList days;
  ds = d.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (!ds->FieldByName(field)->IsNull())
      days << ds->FieldByName(QStringLiteral("no"))->AsString() + QLatin1Char('|') + Cell(ds->FieldByName(field));
  EXPECT_EQ(days, (QStringList{QStringLiteral("1|25.01"), QStringLiteral("2|25.01")}));
  EXPECT_TRUE(NoWorkTables(TGridDayOb::WorkTables()));

  // A source of finance keeps only the correspondents of that source, tested by their own paths.
  Admin->Exec(U("UPDATE buhplan SET SrcFin=2 WHERE Plan_Id='P1' AND Path IN ('201','401.10.172','401.10.173')"));
  BuhRepSrcFin() = {2};
  TGridDayOb s;
  s.CouNo = 0;
  s.Reopen();
  corr.clear();
  for (const TGridDayOb::TCorr& c : s.Correspondents()) corr << (c.IsCre ? QStringLiteral("D ") : QStringLiteral("C ")) + c.Korr;
  EXPECT_EQ(corr, (QStringList{QStringLiteral("D 201"), QStringLiteral("C 401.10")}));
  // Each cell's entries list holds what the cell summed, tested on the same correspondent's source.
  QStringList lists;
  AccReportDrillHook = [&](TGridProvDblClick* Drill) { lists << DrillTotal(Drill); };
  QStringList cells;
  ds = s.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    for (const TGridDayOb::TCorr& c : s.Correspondents())
      if (ds->FieldByName(QStringLiteral("no"))->AsInteger() == 1 && !ds->FieldByName(c.Field)->IsNull()) {
        cells << ds->FieldByName(c.Field)->AsCurrency().ToString(2);
        s.Grid->SetSelectedField(ds->FieldByName(c.Field));
        s.GridDblClick();
      }
  ASSERT_FALSE(cells.isEmpty());
  EXPECT_EQ(lists, cells);
  AccReportDrillHook = nullptr;
}

// Each drill-down opens exactly the entries behind the clicked amount; a saldo row or a column
// without amounts opens nothing.
TEST_F(AccReportsTest, DrillDowns) {
  QStringList seen;
  AccReportDrillHook = [&](TGridProvDblClick* Drill) { seen << DrillKeys(Drill).join(QLatin1Char(',')); };
  const auto click = [&](TGridCustomDataSet& W, TAmbDBGrid* Grid, const std::function<bool(TDataSet*)>& Row, const char* Field) {
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof() && !Row(ds); ds->Next()) {
    }
    if (ds->Eof()) return false;
    Grid->SetSelectedField(ds->FieldByName(QLatin1String(Field)));
    W.GridDblClick();
    return true;
  };
  {
    TGridOborAcc w;
    FebruaryOf101(w);
    w.show();
    w.Reopen();
    const auto korr = [](const char* K) {
      return [K](TDataSet* Ds) { return Ds->FieldByName(QStringLiteral("korr"))->AsString().trimmed() == QLatin1String(K); };
    };
    const auto saldo = [](TDataSet* Ds) { return Ds->FieldByName(QStringLiteral("no"))->AsInteger() == 0; };
    ASSERT_TRUE(click(w, w.Grid, korr("401.10"), "cresum"));
    ASSERT_TRUE(click(w, w.Grid, korr("401.10"), "debsum"));
    ASSERT_TRUE(click(w, w.Grid, korr("201"), "debsum"));
    ASSERT_TRUE(click(w, w.Grid, korr("101.1"), "debsum"));
    ASSERT_TRUE(click(w, w.Grid, saldo, "debsum"));
    ASSERT_TRUE(click(w, w.Grid, korr("201"), "korr"));
  }
  EXPECT_EQ(seen, (QStringList{QStringLiteral("3,4"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2")}));
  seen.clear();
  {
    BuhRepAcc() = QStringLiteral("101");
    TGridDayOb w;
    w.CouNo = 0;
    w.show();
    w.Reopen();
    const auto day = [](int Day) {
      return [Day](TDataSet* Ds) {
        return Ds->FieldByName(QStringLiteral("no"))->AsInteger() == 1 && Ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime().Day() == Day;
      };
    };
    const auto field = [&](bool IsCre, const char* Korr) {
      for (const TGridDayOb::TCorr& c : w.Correspondents())
        if (c.IsCre == IsCre && c.Korr == QLatin1String(Korr)) return c.Field.toLatin1();
      return QByteArray();
    };
    const QByteArray c401 = field(false, "401.10"), d401 = field(true, "401.10"), d201 = field(true, "201");
    ASSERT_FALSE(c401.isEmpty() || d401.isEmpty() || d201.isEmpty());
    ASSERT_TRUE(click(w, w.Grid, day(10), c401.constData()));
    ASSERT_TRUE(click(w, w.Grid, day(28), c401.constData()));
    ASSERT_TRUE(click(w, w.Grid, day(10), d401.constData()));
    ASSERT_TRUE(click(w, w.Grid, day(1), d201.constData()));
    ASSERT_TRUE(click(w, w.Grid, day(1), "SumDeb"));
    ASSERT_TRUE(click(w, w.Grid, [](TDataSet* Ds) { return Ds->FieldByName(QStringLiteral("no"))->AsInteger() == 2; }, d201.constData()));
  }
  EXPECT_EQ(seen, (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("10"), QStringLiteral("1")}));
}

// The two turnover rows of an entry in the fixture's CBC breakdown of the turnover sheet drill
// to that CBC and COSGU only, the empty CBC to the entries without one.
TEST_F(AccReportsTest, TurnoverSheetCbcDrillDown) {
  BuhRepOptions().OborAccByCbc = true;
  QStringList seen;
  AccReportDrillHook = [&](TGridProvDblClick* Drill) { seen << DrillKeys(Drill).join(QLatin1Char(',')); };
  TGridOborAcc w;
  FebruaryOf101(w);
  w.show();
  w.Reopen();
  TDataSet* ds = w.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("korr"))->AsString().trimmed() == QLatin1String("401.10") && ds->FieldByName(QStringLiteral("IsAcc"))->AsInteger() == 0) {
      w.Grid->SetSelectedField(ds->FieldByName(QStringLiteral("cresum")));
      w.GridDblClick();
    }
  // 401.10 debited by the entries 3 (K1 211) and 4 (K1 212).
  EXPECT_EQ(seen, (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
}

// "Печать кредита" of the daily sheet: its title, the credit half with "Остаток", no debit
// column; "Печать дебета" has no "Остаток".
TEST_F(AccReportsTest, DailySheetHalfPrints) {
  // The print hooks go with this case.
  struct TForgetPrintHooks {
    ~TForgetPrintHooks() { amb::test::ForgetPrintHooks(); }
  } forgetPrintHooks;
  BuhRepAcc() = QStringLiteral("101");
  QStringList texts[2];
  {
    ReportPdfPrinter pdf;
    ASSERT_TRUE(pdf.Ready);
    TGridDayOb w;
    w.CouNo = 0;
    w.resize(1100, 400);
    w.show();
    w.Reopen();
    QApplication::processEvents();
    EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chiefacc_day_obor.png")));
    for (const bool credit : {false, true})
      texts[credit ? 1 : 0] = pdf.Text(credit ? QStringLiteral("credit.pdf") : QStringLiteral("debit.pdf"), [&] {
                                  (credit ? w.nPrintCre : w.nPrintDeb)->trigger();
                                }).split(QLatin1Char('\n'));
    // The other half is back on the screen.
    int shown = 0;
    for (int i = 0; i < w.Grid->Columns().Count(); ++i) shown += w.Grid->Columns()[i]->Visible() ? 1 : 0;
    EXPECT_EQ(shown, w.Grid->Columns().Count());
  }
  const QString credit = texts[1].join(QLatin1Char('\n'));
  const QString debit = texts[0].join(QLatin1Char('\n'));
  EXPECT_TRUE(credit.contains(U("Сальдо-оборотная ведомость"))) << credit.toStdString();
  EXPECT_TRUE(credit.contains(U("по счету 101 "))) << credit.toStdString();
  EXPECT_TRUE(credit.contains(U("С К-та сч.101 в Д-т счетов:"))) << credit.toStdString();
  EXPECT_TRUE(credit.contains(U("Остаток")));
  EXPECT_TRUE(credit.contains(U("Итого с К-та")));
  EXPECT_FALSE(credit.contains(U("Итого в Д-т")));
  EXPECT_TRUE(credit.contains(U("Кон.сальдо")));
  EXPECT_TRUE(debit.contains(U("В Д-т сч.101 с К-та счетов:"))) << debit.toStdString();
  EXPECT_TRUE(debit.contains(U("Итого в Д-т")));
  EXPECT_FALSE(debit.contains(U("Остаток")));
}

// The menu instance of the turnover sheet asks its filter first: "Отказ" leaves it unopened and
// the shared parameters as they were; "Применить" opens it for the chosen account and period
// and writes them back.
TEST_F(AccReportsTest, FilterFirstAndSharedParameters) {
  BuhRepAcc() = QStringLiteral("201");
  TGridOborAccMain w;
  w.CouNo = 0;
  w.NonModal = true;
  amb::test::onModal([](QWidget* Window) {
    auto* f = qobject_cast<TFormFltDayOborAcc*>(Window);
    ASSERT_NE(f, nullptr);
    f->BtnCancel->click();
  });
  EXPECT_EQ(w.Execute(), 0);
  EXPECT_FALSE(w.IsDataSetActive());
  EXPECT_EQ(BuhRepAcc(), QStringLiteral("201"));
  amb::test::onModal([](QWidget* Window) {
    auto* f = qobject_cast<TFormFltDayOborAcc*>(Window);
    ASSERT_NE(f, nullptr);
    f->EAcc->SetKeyValue(Variant(QStringLiteral("101")));
    f->SetDateBeg(D(2025, 2, 1));
    f->BtnOk->click();
  });
  w.Execute();
  QApplication::processEvents();
  EXPECT_TRUE(w.IsDataSetActive());
  EXPECT_GT(w.GetRecordCount(), 3);
  EXPECT_EQ(BuhRepAcc(), QStringLiteral("101"));
  EXPECT_EQ(BuhRepDateBeg(), D(2025, 2, 1));
  EXPECT_TRUE(WindowCaptionLines(&w).startsWith(U("Оборотная ведомость по счету 101\n"))) << WindowCaptionLines(&w).toStdString();
  w.close();
}

// "Отчеты" of the summary sheet opens the plain reports for the account of the current row with
// the sheet's period and ЦОУ; on the totals row nothing opens. The by-CBC option follows the
// sources of finance each time the sheet is executed.
TEST_F(AccReportsTest, SummarySheetReportsOfTheRow) {
  amb::test::ScriptedPrompter prompter;
  QStringList opened;
  OborOpenReportHook = [&](TFormDataSet* W) {
    if (auto* p = qobject_cast<TGridProvAcc*>(W)) opened << QStringLiteral("ProvAcc ") + p->Account + QLatin1Char(' ') + QString::number(p->DateEnd.Day());
    else if (auto* o = qobject_cast<TGridOborAcc*>(W))
      opened << QStringLiteral("OborAcc ") + o->Account + QLatin1Char(' ') + QString::number(o->Analytics) + QLatin1Char(' ') +
                    QString::number(o->GroupsAvailable);
  };
  TGridObor w;
  w.CouNo = 0;
  w.Reopen();
  TDataSet* ds = w.GetDataSet();
  for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("Path"))->AsString().trimmed() != QLatin1String("401"); ds->Next()) {
  }
  ASSERT_FALSE(ds->Eof());
  for (QAction* a : {w.nProvAcc, w.nAccObor0, w.nAccObor1}) a->trigger();
  ds->Last();
  w.nProvAcc->trigger();
  EXPECT_EQ(opened, (QStringList{QStringLiteral("ProvAcc 401 28"), QStringLiteral("OborAcc 401 0 0"), QStringLiteral("OborAcc 401 1 0")}));
  EXPECT_TRUE(prompter.Texts().isEmpty());
  OborOpenReportHook = [](TFormDataSet* W) { W->Execute(); };

  for (const auto& [src, byCbc] : {std::pair{QList<int>{2}, false}, std::pair{QList<int>{}, true}, std::pair{QList<int>{1, 2}, true}}) {
    BuhRepSrcFin() = src;
    BuhRepOptions().OborByCbc = !byCbc;
    TGridObor s;
    amb::test::onModal([](QWidget* Window) { qobject_cast<TFormFltBuhObor*>(Window)->BtnCancel->click(); });
    s.Execute();
    EXPECT_EQ(BuhRepOptions().OborByCbc, byCbc) << src.size();
  }
}

// A build that fails midway (here a group while the groups table is away) raises the query's
// error and leaves no temporary table behind.
TEST_F(AccReportsTest, FailedBuildDropsItsTables) {
  Admin->Exec(QStringLiteral("ALTER TABLE BuhAccGrp RENAME TO BuhAccGrpAway"));
  struct TBack {
    amb::pg::PgConnection* A;
    ~TBack() { A->Exec(QStringLiteral("ALTER TABLE BuhAccGrpAway RENAME TO BuhAccGrp")); }
  } back{Admin.get()};
  const auto failing = [](TFormDataSet& W) {
    EXPECT_ANY_THROW(W.Reopen());
    EXPECT_FALSE(W.IsDataSetActive());
  };
  const auto failingInGroup = [&](auto& W) {
    W.GroupsAvailable = true;
    W.Group = QStringLiteral("G1");
    failing(W);
  };
  {
    TGridOborAcc w;
    failingInGroup(w);
  }
  {
    TGridProvAcc w;
    failingInGroup(w);
  }
  {
    TGridObor w;
    failingInGroup(w);
  }
  {
    TGridDayOb w;
    w.GroupsAvailable = true;
    BuhRepGroup() = QStringLiteral("G1");
    failing(w);
  }
  for (const QStringList& t : {TGridOborAcc::WorkTables(), TGridProvAcc::WorkTables(), TGridObor::WorkTables(), TGridDayOb::WorkTables()})
    EXPECT_TRUE(NoWorkTables(t)) << t.join(QLatin1Char(',')).toStdString();
}

// The daily sheet by CBC: each day's rows by the CBC and COSGU of the account's side, without a
// running balance; a drill-down from one opens that day's entries of that code only.
TEST_F(AccReportsTest, DailySheetCbcRows) {
  BuhRepAcc() = QStringLiteral("101");
  BuhRepOptions().DayObByCbc = true;
  QStringList seen;
  AccReportDrillHook = [&](TGridProvDblClick* Drill) { seen << DrillKeys(Drill).join(QLatin1Char(',')); };
  TGridDayOb w;
  w.CouNo = 0;
  w.show();
  w.Reopen();
  QStringList got;
  TDataSet* ds = w.GetDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("IsCBC"))->AsInteger() == 1)
      got << ds->FieldByName(QStringLiteral("DateReg"))->DisplayText() + QLatin1Char('|') + ds->FieldByName(QStringLiteral("CBC"))->DisplayText() +
                 QLatin1Char('|') + Cell(ds->FieldByName(QStringLiteral("SumDeb"))) + QLatin1Char('|') + Cell(ds->FieldByName(QStringLiteral("SumCre"))) +
                 QLatin1Char('|') + Cell(ds->FieldByName(QStringLiteral("SumRest")));
  const QStringList expected = Oracle(QStringLiteral(
      "SELECT to_char(DateReg,'DD.MM.YYYY')||'|  '||cbc||'|'||to_char(SUM(d),'FM999999990.00')||'|'||to_char(SUM(c),'FM999999990.00')||'|-' FROM ("
      " SELECT DateReg, COALESCE(DebCBC,'')||COALESCE(DebCOSGU,'') cbc, round(SumPrv,2) d, 0 c FROM BUHPROV WHERE Plan_Id='P1'"
      "  AND DateReg BETWEEN '2025-02-01' AND '2025-02-28' AND Deb LIKE '101.%'"
      " UNION ALL SELECT DateReg, COALESCE(CreCBC,'')||COALESCE(CreCOSGU,''), 0, round(SumPrv,2) FROM BUHPROV WHERE Plan_Id='P1'"
      "  AND DateReg BETWEEN '2025-02-01' AND '2025-02-28' AND Cre LIKE '101.%') x GROUP BY DateReg, cbc ORDER BY DateReg, cbc"));
  EXPECT_EQ(got, expected);
  // 10 February, credit to 401.10 under K1 211: the entry 3 alone; debit from 401.10 without a
  // code: the entry 10, whose CBC is null, as the row counted it.
  const auto click = [&](const char* Cbc, bool IsCre) {
    for (ds->First(); !ds->Eof(); ds->Next())
      if (ds->FieldByName(QStringLiteral("IsCBC"))->AsInteger() == 1 && ds->FieldByName(QStringLiteral("DateReg"))->AsDateTime().Day() == 10 &&
          ds->FieldByName(QStringLiteral("CBC"))->AsString().trimmed() == QLatin1String(Cbc))
        for (const TGridDayOb::TCorr& c : w.Correspondents())
          if (c.IsCre == IsCre && c.Korr == QLatin1String("401.10")) {
            w.Grid->SetSelectedField(ds->FieldByName(c.Field));
            w.GridDblClick();
            return;
          }
  };
  click("K1", false);
  click("", true);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("3"), QStringLiteral("10")}));
}

// The sheet's saldo, turnover and correspondent rows read one budget rule: an entry without a
// budget never counts, so the correspondents add up to the turnover with one budget or all, and
// a correspondent's entries list holds what its cell summed; the daily sheet reads it too.
TEST_F(AccReportsTest, TurnoverSheetBudgets) {
  Admin->Exec(U("INSERT INTO BUHPROV (KeyProv, Plan_Id, Deb, Cre, SumPrv, DateReg, DebReg, CreReg, BudCode) VALUES"
                " (11,'P1','101.1','601',60,'2025-02-12',20,20,NULL), (12,'P1','101.1','601',8,'2025-02-12',20,20,2)"));
  QStringList seen;
  AccReportDrillHook = [&](TGridProvDblClick* Drill) { seen << DrillTotal(Drill); };
  const QString none = QStringLiteral("-");
  for (const int bud : {0, 2}) {
    SetCurrentBudCode(bud);
    TGridOborAcc w;
    FebruaryOf101(w);
    w.Reopen();
    double corr = 0, turn = 0;
    TDataSet* ds = w.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
      const int no = ds->FieldByName(QStringLiteral("no"))->AsInteger();
      TField* deb = ds->FieldByName(QStringLiteral("debsum"));
      if (no == 1 && ds->FieldByName(QStringLiteral("IsAcc"))->AsInteger() == 1 && !deb->IsNull()) corr += deb->AsFloat();
      if (no == 2) turn = deb->AsFloat();
      if (ds->FieldByName(QStringLiteral("korr"))->AsString().trimmed() == QLatin1String("601")) {
        EXPECT_EQ(deb->AsCurrency().ToString(2), QStringLiteral("8.00")) << bud;
        seen.clear();
        w.Grid->SetSelectedField(deb);
        w.GridDblClick();
        EXPECT_EQ(seen, QStringList{QStringLiteral("8.00")}) << bud;
      }
    }
    EXPECT_DOUBLE_EQ(corr, turn) << bud;

    // The daily sheet reads the same rule: the day's cell of 601 and its list hold the 8.
    BuhRepAcc() = QStringLiteral("101");
    TGridDayOb d;
    d.CouNo = 0;
    d.Reopen();
    QString field;
    for (const TGridDayOb::TCorr& c : d.Correspondents())
      if (c.Korr == QLatin1String("601")) field = c.Field;
    ASSERT_FALSE(field.isEmpty()) << bud;
    TDataSet* days = d.GetDataSet();
    int cells = 0;
    for (days->First(); !days->Eof(); days->Next())
      if (days->FieldByName(QStringLiteral("no"))->AsInteger() == 1 && !days->FieldByName(field)->IsNull()) {
        ++cells;
        EXPECT_EQ(days->FieldByName(field)->AsCurrency().ToString(2), QStringLiteral("8.00")) << bud;
        seen.clear();
        d.Grid->SetSelectedField(days->FieldByName(field));
        d.GridDblClick();
        EXPECT_EQ(seen, QStringList{QStringLiteral("8.00")}) << bud;
      }
    EXPECT_EQ(cells, 1) << bud;
  }
  AccReportDrillHook = nullptr;
  SetCurrentBudCode(0);
}

}  // namespace

/*
 * Adds up the book's entries per debit and credit account in two temporary tables and shows the
 * result as a read-only list. Setup comes first, as it supplies the joins and the condition; each
 * opening then runs BuildSums, lets the base read the finished lines and drops the tables.
 * Temporary tables are visible only to the session that made them, so the helper queries and the
 * list's own query have to work over the same connection.
 */
#include "PrvAll_.h"

#include "AmbQuery.h"
#include "BuhGetText.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "GridProv.h"
#include "GridTemplate.h"
#include "WindowActions.h"

#include <QtWidgets/QToolBar>

namespace {

// This table holds one summed row per pair of debit and credit accounts; the one after it holds
// the lines the list shows.
const QString kSum = QStringLiteral("tmp_PrvSum");
const QString kEnd = QStringLiteral("tmp_PrvSumEnd");

std::unique_ptr<TAmbQuery> BuhQuery() { return std::unique_ptr<TAmbQuery>(NewBuhQuery()); }

// The sum of one side over the entries whose account is the line's path (or, by account, lies
// under it).
QString SideSum(const QString& Column, const QString& Side, bool ByAccount) {
  // For SumDeb and Deb without ByAccount this gives SumDeb=(SELECT SUM(p.SumPrv) FROM tmp_PrvSum p
  // WHERE p.Deb=tmp_PrvSumEnd.Path), where the last name is the row being updated. An account with
  // no entries on that side gets NULL, not 0.
  const QString field = QStringLiteral("p.") + Side;
  const QString cond = ByAccount ? AccOrSubAccCondSqlExpr(field, kEnd + QStringLiteral(".Path")) : field + QLatin1Char('=') + kEnd + QStringLiteral(".Path");
  return Column + QStringLiteral("=(SELECT SUM(p.SumPrv) FROM ") + kSum + QStringLiteral(" p WHERE ") + cond + QLatin1Char(')');
}

}  // namespace

TPrvAll_::TPrvAll_(QWidget* Parent) : TGridTools(Parent) {
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetStoreColumns(true);
  // The list starts without any action and is given only the right to view, since its rows are
  // computed and have nothing behind them to edit.
  SetActions(TActionSet());
  SetRights(MakeActionSet({actView}));
  CollectActions();
  resize(640, 480);
}

TPrvAll_::~TPrvAll_() = default;

void TPrvAll_::Setup(TGridProv* Book, bool ByAccount, const QString& Caption) {
  FByAccount = ByAccount;
  // The texts are copied, so a later change of the book's filter does not reach this list until
  // Setup is called again.
  FFrom = Book->FromLines(false, false);
  FWhere = Book->WhereClause();
  setWindowTitle(Caption);
  // The two sums keep their column layouts apart.
  SetSubType(ByAccount ? QStringLiteral("Acc") : QStringLiteral("Sub"));
}

void TPrvAll_::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Счет;Path;15") << QStringLiteral("Название счета;NAME;30") << QStringLiteral("Дебет;SumDeb;15")
       << QStringLiteral("Кредит;SumCre;15");
}

void TPrvAll_::BuildQuery() {
  TGridTools::BuildQuery();
  // The base's statement is replaced as a whole. Ordering by no puts the total, numbered 10, after
  // the account lines numbered 1 or 2; a line without an account comes first in its group.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM ") + kEnd,
                         QStringLiteral("ORDER BY no,Path NULLS FIRST")});
}

void TPrvAll_::BuildSums() {
  // The "C" collation compares paths by their bytes, so their order does not depend on the
  // server's locale.
  const QString path = QStringLiteral("VARCHAR(") + QString::number(AccPathSize()) + QStringLiteral(") COLLATE \"C\" NULL");
  auto q = BuhQuery();
  // The tables are dropped first because DropTables swallows its errors: a leftover in the same
  // session would make the CREATE fail.
  RunQueryLines(q.get(), false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + kSum + QLatin1Char(',') + kEnd + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + kSum + QStringLiteral("(no SMALLINT NULL,Deb ") + path + QStringLiteral(",Cre ") + path +
                     QStringLiteral(",SumPrv NUMERIC(19,4) NULL);"),
                 QStringLiteral("CREATE TEMP TABLE ") + kEnd + QStringLiteral("(no SMALLINT NULL,Pos INT NULL,Path ") + path +
                     QStringLiteral(",name VARCHAR(60) NULL,SumDeb NUMERIC(19,4) NULL,SumCre NUMERIC(19,4) NULL);")});
  QStringList insert{QStringLiteral("INSERT INTO ") + kSum + QStringLiteral("(no,Deb,Cre,SumPrv) SELECT"),
                     QStringLiteral("0,Prv.Deb,Prv.Cre,SUM(Prv.SumPrv)")};
  // Entries of the same pair fold into one row: 100 and 50 from the same debit to the same credit
  // become 150, so the later sums run over fewer rows.
  insert << FFrom << FWhere << QStringLiteral("GROUP BY Prv.Deb,Prv.Cre");
  RunQueryLines(q.get(), false, insert);
  // Every path met on either side, once.
  RunQueryLines(q.get(), false,
                {QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,Path)"),
                 QStringLiteral("SELECT DISTINCT 1,p.Path FROM (SELECT Deb AS Path FROM ") + kSum + QStringLiteral(" UNION SELECT Cre FROM ") + kSum +
                     QStringLiteral(") p")});
  // Cutting works on the lines in place and can leave several equal paths, one for each analytic
  // account under a sub-account. They are copied once each under no=2 and the originals deleted,
  // as repeated lines would each receive the full sum and inflate the total.
  if (FByAccount) {
    CutPathToSubAccSql(q.get(), kEnd, QStringLiteral("no=1"), QStringLiteral("Path"), QStringLiteral("Pos"));
    RunQueryLines(q.get(), false,
                  {QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,Path) SELECT DISTINCT 2,Path FROM ") + kEnd + QStringLiteral(" WHERE no=1;"),
                   QStringLiteral("DELETE FROM ") + kEnd + QStringLiteral(" WHERE no=1;")});
  }
  // The order matters. Both sides are filled before the total line exists, so its text is never
  // searched for as an account. The total then adds the lines other than itself: one entry of 100
  // from A to B gives A a debit of 100, B a credit of 100 and the total 100 on both sides. Names
  // are cut to 60 characters because PostgreSQL refuses a longer value for VARCHAR(60).
  RunQueryLines(q.get(), false,
                {QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" SET"), SideSum(QStringLiteral("SumDeb"), QStringLiteral("Deb"), FByAccount) + QLatin1Char(','),
                 SideSum(QStringLiteral("SumCre"), QStringLiteral("Cre"), FByAccount) + QLatin1Char(';'),
                 QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral("(no,Path) VALUES(10,'ИТОГО');"),
                 QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" SET SumDeb=(SELECT SUM(SumDeb) FROM ") + kEnd +
                     QStringLiteral(" WHERE no<>10),SumCre=(SELECT SUM(SumCre) FROM ") + kEnd + QStringLiteral(" WHERE no<>10) WHERE no=10;"),
                 QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" e SET name=left(a.name,60) FROM buhplan a"),
                 QStringLiteral("WHERE e.Path=a.Path AND ") + PlanIdCondSql(QStringLiteral("a.plan_id")) + QStringLiteral(" AND e.no<>10")});
}

void TPrvAll_::DropTables() {
  try {
    auto q = BuhQuery();
    // An exception leaving this method would also replace the original error when SetQueryActive
    // calls it from its handler.
    RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + kSum + QLatin1Char(',') + kEnd});
  } catch (...) {
    // Dropping runs on every way out; its own failure changes nothing for the user.
  }
}

void TPrvAll_::SetQueryActive(bool Active) {
  if (!Active) {
    TGridTools::SetQueryActive(false);
    return;
  }
  // The list keeps its rows once read: the tables go at once, whatever happened.
  try {
    // The tables must be complete before the base opens the list, because its query reads from
    // them.
    BuildSums();
    TGridTools::SetQueryActive(true);
  } catch (...) {
    DropTables();
    throw;
  }
  DropTables();
}

void TPrvAll_::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The formatter is kept in a member so that it outlives this call and can serve the fields while
  // rows are drawn; each new setup replaces the previous one.
  FPathText = std::make_unique<TAccGetText>();
  FPathText->FieldNames = QStringLiteral("Path");
  FPathText->SetQuery(DataSet);
}

/*
 * Moves an account of the current chart to another number, merges it into an existing one, folds
 * or copies its sub-accounts, and rewrites the columns that name it. TransferAccount,
 * FoldSubAccounts and the other outer operations run their work through InChartTransaction, which
 * locks the chart, and check their conditions under that lock. The inner steps, such as
 * MoveAccount, MoveBalances and RenameAccount, open no transaction and leave that to their caller.
 * All steps of an operation share one TAmbQuery, so results are copied out before the next step
 * runs.
 */
#include "BuhAccTransfer.h"
#include "StorCardRoutines.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QSet>
#include <memory>

// The transfer merges the stock cards it made identical.
std::function<void(TAmbQuery* Query, const QString& PlanCond)> MergeDuplicateCardsHook = [](TAmbQuery* Query, const QString& PlanCond) {
  MergeDuplicateCards(Query, PlanCond, QString());
};

namespace {

QString Q(const QString& S) { return QuoteSqlStr(S); }
QString Chart(const QString& Field) { return PlanIdCondSql(Field); }

// One table whose columns name accounts. Columns missing from the database are skipped.
struct TAccTable {
  const char* Table;
  QStringList Columns;
  // When false, no chart condition is added to the update of this table.
  bool ByChart;
  // The chart is that of a joined document ("Doc"), joined on JoinCond.
  const char* JoinTable = nullptr;
  // The condition uses the aliases ReplaceAccountPrefixSql gives: Dst for the table being
  // rewritten and Doc for the joined one.
  const char* JoinCond = nullptr;
};

// The spelling is irregular (Acc501_03 beside Acc_501_12) and has to match the database apart from
// case. A name that is not found counts as a missing column and is skipped without an error, so a
// slip here would leave old account numbers behind unnoticed.
const QStringList kAnIspBudColumns = {
    QStringLiteral("Acc201_01"),   QStringLiteral("Acc201_34"),   QStringLiteral("Acc304_04"),   QStringLiteral("Acc304_04_3"),
    QStringLiteral("Acc304_04_7"), QStringLiteral("Acc304_05"),   QStringLiteral("Acc304_05_1"), QStringLiteral("Acc304_05_2"),
    QStringLiteral("Acc304_06"),   QStringLiteral("Acc501_03"),   QStringLiteral("Acc_501_12"),  QStringLiteral("Acc_503_12"),
    QStringLiteral("Acc501_05"),   QStringLiteral("Acc502_01"),   QStringLiteral("Acc502_12"),   QStringLiteral("Acc401"),
    QStringLiteral("Acc40101"),    QStringLiteral("Acc503_03"),   QStringLiteral("Acc503_05"),   QStringLiteral("Acc210_2"),
    QStringLiteral("Acc_999"),     QStringLiteral("Acc_501_14"),  QStringLiteral("Acc_503_14"),  QStringLiteral("Acc304_04_5"),
    QStringLiteral("Acc502_17"),   QStringLiteral("Acc106"),      QStringLiteral("SpisAcc_999"), QStringLiteral("Acc_304_izv"),
    QStringLiteral("Acc304_062"),  QStringLiteral("AccZabDt"),    QStringLiteral("AccZabDtR"),   QStringLiteral("AccZabKt")};

// The order of the rewrite. The CBC link lists sit between the COSGU permissions and the
// settings; the stock tables are taken only when the card table exists.
const std::vector<TAccTable>& AccTables() {
  // StorLsn has to stay after StorCard and StorDoc, because ReplaceAccountEverywhere merges
  // duplicate cards right after it, when the cards, documents and lines already name the new
  // account. StorLsn, MfMove and MfLoss take their chart from the joined table.
  static const std::vector<TAccTable> tables = {
      {"BUHPROV", {QStringLiteral("deb"), QStringLiteral("Cre")}, true},
      {"buhhoper", {QStringLiteral("BaseAcc")}, true},
      {"buhdoper", {QStringLiteral("deb"), QStringLiteral("Cre")}, true},
      {"buhoperref", {QStringLiteral("Account")}, true},
      {"BuhOperDoc", {QStringLiteral("deb"), QStringLiteral("Cre")}, true},
      {"BuhShz", {QStringLiteral("Account")}, false},
      {"BuhCOSGUByPlan", {QStringLiteral("Path")}, true},
      {"BuhSetCbcAcc", {QStringLiteral("Acc")}, true},
      {"BuhSetAnIspBud", kAnIspBudColumns, true},
      {"BuhPrvRule", {QStringLiteral("deb"), QStringLiteral("Cre")}, true},
      {"StorCard", {QStringLiteral("Account")}, true},
      {"StorDoc", {QStringLiteral("AccSrc"), QStringLiteral("AccDst")}, true},
      {"StorDocDef", {QStringLiteral("DefAccS"), QStringLiteral("DefAccD")}, false},
      {"StorLsn", {QStringLiteral("AccSrc"), QStringLiteral("AccDst")}, true, "StorDoc", "Doc.KeyDoc=Dst.DocCode"},
      {"ZpCfgProv", {QStringLiteral("Deb"), QStringLiteral("Cre")}, false},
      {"MFCard", {QStringLiteral("Account"), QStringLiteral("AccLoss")}, true},
      {"MfMove", {QStringLiteral("DbAccount"), QStringLiteral("KrAccount"), QStringLiteral("DbAccLoss"), QStringLiteral("KrAccLoss")}, true,
       "MfMoveDoc", "Doc.i_key=Dst.DocCode"},
      {"MfLoss", {QStringLiteral("Account"), QStringLiteral("AccLoss")}, true, "MFCard", "Doc.OfcKey=Dst.OfcCode"},
  };
  return tables;
}

// Lower-cased "table.column" of every account table's columns in the database, one look.
QSet<QString> ExistingAccColumns(TAmbQuery* Query) {
  QStringList names;
  for (const TAccTable& t : AccTables()) names << Q(QString::fromLatin1(t.Table).toLower());
  // buhost is not in AccTables but has optional columns the balance steps ask about. The other
  // three are the join tables, whose Plan_Id must be known before a join is built on it.
  for (const char* extra : {"stordoc", "mfmovedoc", "mfcard", "buhost"}) names << Q(QString::fromLatin1(extra));
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT lower(table_name)||'.'||lower(column_name) FROM information_schema.columns"),
                 QStringLiteral("WHERE table_schema=current_schema() AND lower(table_name) IN (") + names.join(QLatin1Char(',')) +
                     QLatin1Char(')')});
  QSet<QString> found;
  for (Query->First(); !Query->Eof(); Query->Next()) found.insert(Query->Fields(0)->AsString());
  Query->Close();
  return found;
}

// Both parts are lowered because ExistingAccColumns stores its names in lower case.
bool Has(const QSet<QString>& Columns, const QString& Table, const QString& Column) {
  return Columns.contains(Table.toLower() + QLatin1Char('.') + Column.toLower());
}

void Exec(TAmbQuery* Query, const QStringList& Lines) {
  // The query may still be open from an earlier read, as every step works on the same one.
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

QString ParentPart(const QString& Path) {
  // "201.11.0" gives "201.11". A path without a dot gives an empty string, which callers take as a
  // top-level account with no parent to check.
  const int dot = Path.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : Path.left(dot);
}

// Without a dot lastIndexOf gives -1, so the part starts at 0 and the whole path is returned. A
// path ending in a dot gives an empty part.
QString LastPart(const QString& Path) { return Path.mid(Path.lastIndexOf(QLatin1Char('.')) + 1); }

// Length of the longest path below Acc (0 without sub-accounts).
int LongestSubPath(TAmbQuery* Query, const QString& Acc) {
  // The result is the length of the whole path, not of the part below Acc: for "201" with a
  // sub-account "201.11.0" it is 8. The dot in the pattern keeps "2011" out, and the escaping
  // keeps a wildcard character in the number literal. MAX over no rows gives one null, which
  // becomes 0.
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT MAX(length(rtrim(Path))) FROM buhplan"), QStringLiteral("WHERE ") + Chart(QStringLiteral("Plan_Id")),
                 QStringLiteral("AND ") + SqlLikeCond(QStringLiteral("Path"), SqlLikeEscape(Acc + QLatin1Char('.'), TLikeMode::Literal) +
                                                                                  QLatin1Char('%'))});
  const int longest = Query->IsEmpty() || Query->Fields(0)->IsNull() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return longest;
}

void Rollback(TAmbQuery* Query) {
  // This runs while another error is being passed on, so a failure of the rollback itself is
  // swallowed and does not replace the error that caused it.
  try {
    Exec(Query, {QStringLiteral("ROLLBACK")});
  } catch (...) {
  }
}

// Runs Work in a transaction that first takes the chart exclusively; any failure rolls the
// whole of it back and passes on.
template <class F>
auto InChartTransaction(TAmbQuery* Query, F&& Work) {
  // Calls must not be nested: PostgreSQL has no inner transaction for a second BEGIN, and the
  // inner COMMIT would end the outer work and release its lock early.
  Exec(Query, {QStringLiteral("BEGIN;"), ChartLockSql(true) + QLatin1Char(';')});
  try {
    // Work that returns nothing is committed unless it throws. Work with a result also decides by
    // it: a false result rolls back and is returned without an exception, as DeleteUnusedAccount
    // uses it.
    if constexpr (std::is_void_v<decltype(Work())>) {
      Work();
      Exec(Query, {QStringLiteral("COMMIT")});
    } else {
      auto result = Work();
      Exec(Query, {result ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")});
      return result;
    }
  } catch (...) {
    Rollback(Query);
    throw;
  }
}

// The refusals that depend on the chart (steps that must hold again under the lock).
QString TransferChartRefusal(TAmbQuery* Query, const QString& NewAcc, const QString& OldAcc) {
  bool subs = false;
  if (!AccountExists(Query, OldAcc, subs)) return QStringLiteral("Нет счета: ") + OldAcc;
  // Only a longer number can push a sub-account past the limit, so a shorter or equal one needs no
  // check.
  if (subs && NewAcc.size() > OldAcc.size()) {
    const int longest = LongestSubPath(Query, OldAcc);
    const int size = AccPathSize();
    // Each path below grows by the difference of the two numbers. Moving "201" to "304.05" with a
    // longest path "201.11.0" gives 6 + 8 - 3 = 11 characters. Were the limit 10, the message
    // would allow a new number of 3 + 10 - 8 = 5 characters.
    if (NewAcc.size() + longest - OldAcc.size() > size)
      return QStringLiteral("Длина счета не может превышать ") + QString::number(OldAcc.size() + size - longest) + QStringLiteral(" символов!");
  }
  // A new top-level number has no parent and passes; any other needs its parent in the chart
  // already, as MoveAccount does not create missing levels.
  const QString parent = ParentPart(NewAcc);
  if (!parent.isEmpty() && !AccountExists(Query, parent)) return QStringLiteral("Нет счета: ") + parent;
  return {};
}

// The comma lists of CBC links: split into a work table, moved there, joined back sorted.
void ReplaceInCbcLists(TAmbQuery* Query, const QString& NewAcc, const QString& OldAcc, bool Exact) {
  const QString work = QStringLiteral("tmp_BuhSetCbcAcc");
  // A temporary table lives as long as the session, so one left from an earlier call would make
  // the CREATE fail.
  Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + work + QLatin1Char(';'),
               QStringLiteral("CREATE TEMP TABLE ") + work +
                   QStringLiteral("(Nn INT GENERATED BY DEFAULT AS IDENTITY NOT NULL, ID INT NULL, Acc TEXT COLLATE \"C\" NULL);")});
  try {
    QStringList lines = {
        QStringLiteral("INSERT INTO ") + work + QStringLiteral("(ID,Acc)"),
        QStringLiteral("SELECT s.Id, trim(i.Item) FROM BuhSetCbcAcc s,"),
        QStringLiteral(" unnest(string_to_array(s.Acc, ',')) WITH ORDINALITY AS i(Item, N)"),
        QStringLiteral("WHERE ") + Chart(QStringLiteral("s.Plan_Id")) + QStringLiteral(" AND trim(i.Item)<>''"),
        QStringLiteral("ORDER BY s.Id, i.N;")};
    // No chart condition is needed here, since the work table was filled from the current chart
    // alone.
    ReplaceAccountPrefixSql(lines, work, QStringLiteral("Acc"), NewAcc, OldAcc, Exact, QString());
    // Nn settles the order of equal items. The last condition spares lists that come out
    // unchanged, but a list that was unsorted or had blanks around its items is rewritten even if
    // it does not name the account. A list with no items but blanks has no row in the work table
    // and stays as it is.
    lines << QStringLiteral(";")
          << QStringLiteral("UPDATE BuhSetCbcAcc Dst SET Acc=Src.Lst")
          << QStringLiteral("FROM (SELECT ID, string_agg(Acc, ',' ORDER BY Acc, Nn) AS Lst FROM ") + work + QStringLiteral(" GROUP BY ID) Src")
          << QStringLiteral("WHERE Dst.Id=Src.ID AND Dst.Acc IS DISTINCT FROM Src.Lst;");
    Exec(Query, lines);
  } catch (...) {
    DropTableQuiet(Query, work);
    throw;
  }
  Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + work});
}

// These are the columns FoldSubAccounts groups by, so balances of different closing dates, budgets
// or registers are not added together. CBC and COSGU join the key only where the database has
// them, as naming a missing column would fail the statement.
QString BalanceKeyColumns(bool Cbc, bool Cosgu) {
  return QStringLiteral("DateClose,BudCode,") + (Cbc ? QStringLiteral("CBC,") : QString()) + (Cosgu ? QStringLiteral("COSGU,") : QString()) +
         QStringLiteral("Reg");
}

}  // namespace

// Appends one UPDATE without a closing semicolon, so a caller that adds another statement has to
// append it first. With Exact, the account and everything below it become NewAcc itself: 201 and
// 201.11 both turn into 304. Without it the tail is kept, and 201.11 turns into 304.11.
void ReplaceAccountPrefixSql(QStringList& Lines, const QString& Table, const QString& Field, const QString& NewAcc,
                             const QString& OldAcc, bool Exact, const QString& Where, const QString& JoinTable,
                             const QString& JoinCond) {
  const QString dst = QStringLiteral("Dst.") + Field;
  // The assigned column stands without the Dst alias because PostgreSQL does not accept one on the
  // left side of SET.
  Lines << QStringLiteral("UPDATE ") + Table + QStringLiteral(" Dst SET")
        << Field + QLatin1Char('=') + (Exact ? Q(NewAcc) : ReplacePathPrefixExpr(dst, NewAcc, OldAcc));
  if (!JoinTable.isEmpty()) Lines << QStringLiteral("FROM ") + JoinTable + QStringLiteral(" Doc");
  Lines << QStringLiteral("WHERE ") + AccOrSubAccCondSql(dst, OldAcc);
  // Rows that already name the new account need no write (a fold renames an account to itself).
  if (Exact) Lines << QStringLiteral("AND ") + dst + QStringLiteral("<>") + Q(NewAcc);
  if (!JoinCond.isEmpty()) Lines << QStringLiteral("AND ") + JoinCond;
  if (!Where.isEmpty()) Lines << QStringLiteral("AND ") + Where;
}

// The tables are visited in the order of AccTables and the columns are looked up once for the
// whole pass. It writes over many tables with no transaction of its own, so a failure halfway is
// undone only if the caller has opened one.
void ReplaceAccountEverywhere(TAmbQuery* Query, const QString& NewAcc, const QString& OldAcc, bool Exact) {
  const QSet<QString> columns = ExistingAccColumns(Query);
  const bool stock = Has(columns, QStringLiteral("StorCard"), QStringLiteral("Account"));
  for (const TAccTable& t : AccTables()) {
    const QString table = QString::fromLatin1(t.Table);
    // The prefix test covers StorCard, StorDoc, StorDocDef and StorLsn together, so without the
    // card table none of them is touched.
    if (table.startsWith(QLatin1String("Stor")) && !stock) continue;
    if (table == QLatin1String("BuhSetCbcAcc")) {
      if (Has(columns, table, QStringLiteral("Acc"))) ReplaceInCbcLists(Query, NewAcc, OldAcc, Exact);
      continue;
    }
    const QString joinTable = t.JoinTable ? QString::fromLatin1(t.JoinTable) : QString();
    // A joined document table that is missing leaves its lines alone.
    if (!joinTable.isEmpty() && !Has(columns, joinTable, QStringLiteral("Plan_Id"))) continue;
    // A joined table supplies the chart through Doc; otherwise the row's own Plan_Id is used.
    const QString where = !t.ByChart ? QString() : Chart(joinTable.isEmpty() ? QStringLiteral("Dst.Plan_Id") : QStringLiteral("Doc.Plan_Id"));
    // Each column gets its own UPDATE with its own condition, since in one row the debit side may
    // name the account while the credit side names another.
    for (const QString& column : t.Columns) {
      if (!Has(columns, table, column)) continue;
      QStringList lines;
      ReplaceAccountPrefixSql(lines, table, column, NewAcc, OldAcc, Exact, where, joinTable,
                              t.JoinCond ? QString::fromLatin1(t.JoinCond) : QString());
      Exec(Query, lines);
    }
    // The rewrite can leave two cards that differed only by account identical. They are merged
    // here, once the stock lines have been rewritten too; an empty hook leaves them as they are.
    if (table == QLatin1String("StorLsn") && MergeDuplicateCardsHook) MergeDuplicateCardsHook(Query, Chart(QStringLiteral("Card.Plan_Id")));
  }
}

// An entry or card on a sub-account counts as use of the account as well.
bool AccountUsedAnywhere(TAmbQuery* Query, const QString& Acc) {
  struct TUse {
    const char* Table;
    const char* Column;
  };
  const TUse uses[] = {{"BUHPROV", "Deb"}, {"BUHPROV", "Cre"}, {"StorCard", "Account"}, {"MFCard", "Account"}};
  QSet<QString> columns;
  bool probed = false;
  for (const TUse& u : uses) {
    const QString table = QString::fromLatin1(u.Table);
    if (table != QLatin1String("BUHPROV")) {
      // The entries are asked first and without this lookup, so an account that has entries is
      // answered without reading the column catalogue. After that one lookup serves the remaining
      // tables.
      if (!probed) columns = ExistingAccColumns(Query), probed = true;
      if (!Has(columns, table, QString::fromLatin1(u.Column))) continue;
    }
    if (SelectsAnyRow(Query, {QStringLiteral("SELECT 1 FROM ") + table, QStringLiteral("WHERE ") + Chart(QStringLiteral("Plan_Id")),
                          QStringLiteral("AND ") + AccOrSubAccCondSql(QString::fromLatin1(u.Column), Acc)}))
      return true;
  }
  return false;
}

void DeleteAccountRows(TAmbQuery* Query, const QStringList& Accounts) {
  QStringList conds;
  for (const QString& a : Accounts)
    if (!a.trimmed().isEmpty()) conds << AccOrSubAccCondSql(QStringLiteral("Path"), a.trimmed());
  // With no condition left the statement would contain "AND ()", which the server rejects, so a
  // list of blank numbers deletes nothing.
  if (conds.isEmpty()) return;
  const QString cond = QStringLiteral("WHERE ") + Chart(QStringLiteral("Plan_Id")) + QStringLiteral(" AND (") + conds.join(QStringLiteral(" OR ")) +
                       QStringLiteral(");");
  // The condition text carries its own closing semicolon and can therefore end both statements of
  // the batch.
  Exec(Query, {QStringLiteral("DELETE FROM buhplan"), cond, QStringLiteral("DELETE FROM buhost"), cond});
}

bool AccountExists(TAmbQuery* Query, const QString& Path, bool& HasSubs) {
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT TypeSub FROM buhplan"), QStringLiteral("WHERE Path=") + Q(Path),
                              QStringLiteral("AND ") + Chart(QStringLiteral("Plan_Id"))});
  const bool found = !Query->IsEmpty();
  // HasSubs comes from the TypeSub flag of the account's own row, not from a search for rows below
  // it, so it can be true for an account with no sub-accounts yet. For a missing account it is
  // false.
  HasSubs = found && Query->Fields(0)->AsInteger() != 0;
  Query->Close();
  return found;
}

bool AccountExists(TAmbQuery* Query, const QString& Path) {
  bool subs = false;
  return AccountExists(Query, Path, subs);
}

// Acc must have no sub-accounts yet, which the callers check first: the exact rewrite at the end
// would send the entries of existing ones to the new sub-account too.
void AddSubAccount(TAmbQuery* Query, const QString& Acc, const QString& Sub) {
  const QString path = Acc + QLatin1Char('.') + Sub;
  const int size = AccPathSize();
  // The length is checked before the first write, so a path that is too long changes nothing.
  if (path.size() > size) throw EBuhException(QStringLiteral("Длина счета ") + path + QStringLiteral(" больше ") + QString::number(size));
  const QSet<QString> columns = ExistingAccColumns(Query);
  QString balance = QStringLiteral("Plan_Id,DateClose,BudCode,Reg,DebBeg,CreBeg");
  for (const char* c : {"CBC", "COSGU", "debobor", "creobor"})
    if (Has(columns, QStringLiteral("buhost"), QString::fromLatin1(c))) balance += QLatin1Char(',') + QString::fromLatin1(c);
  const QString own = QStringLiteral("WHERE Path=") + Q(Acc) + QStringLiteral(" AND ") + Chart(QStringLiteral("Plan_Id"));
  // The new row takes its name and attributes from the parent, and the parent's balance rows are
  // copied to the new path with their dates and keys.
  Exec(Query, {QStringLiteral("UPDATE buhplan SET TypeSub=1"), own + QLatin1Char(';'),
               QStringLiteral("INSERT INTO buhplan(Plan_Id,Name,TypeBalance,SrcFin,Path,Shifr,TypeSub,TypeSaldo)"),
               QStringLiteral("SELECT Plan_Id,Name,TypeBalance,SrcFin,") + Q(path) + QLatin1Char(',') + Q(Sub) + QStringLiteral(",0,0 FROM buhplan"),
               own + QLatin1Char(';'), QStringLiteral("INSERT INTO buhost(Path,") + balance + QLatin1Char(')'),
               QStringLiteral("SELECT ") + Q(path) + QLatin1Char(',') + balance + QStringLiteral(" FROM buhost"), own + QLatin1Char(';')});
  // What was posted to the parent now belongs to the sub-account: after adding "0" to 201.11, an
  // entry on 201.11 names 201.11.0.
  ReplaceAccountEverywhere(Query, path, Acc, true);
}

void RenameAccount(TAmbQuery* Query, const QString& NewAcc, const QString& NewName, const QString& OldAcc) {
  // The account's own row is changed first because its Shifr, and its name if a new one is given,
  // change along with the path. An empty NewName keeps the old name.
  QStringList lines = {QStringLiteral("UPDATE buhplan SET"), QStringLiteral("Path=") + Q(NewAcc) + QStringLiteral(",Shifr=") + Q(LastPart(NewAcc)) +
                                                                 (NewName.isEmpty() ? QString() : QStringLiteral(",Name=") + Q(NewName)),
                       QStringLiteral("WHERE ") + Chart(QStringLiteral("plan_id")), QStringLiteral("AND path=") + Q(OldAcc) + QLatin1Char(';')};
  // The account's own row already has the new path and no longer matches, so this reaches just the
  // rows below. They keep their Shifr: when 201 becomes 304, 201.11 becomes 304.11 and its Shifr
  // stays 11.
  ReplaceAccountPrefixSql(lines, QStringLiteral("buhplan"), QStringLiteral("path"), NewAcc, OldAcc, false, Chart(QStringLiteral("Dst.Plan_Id")));
  lines << QStringLiteral(";");
  ReplaceAccountPrefixSql(lines, QStringLiteral("buhost"), QStringLiteral("path"), NewAcc, OldAcc, false, Chart(QStringLiteral("Dst.Plan_Id")));
  Exec(Query, lines);
  ReplaceAccountEverywhere(Query, NewAcc, OldAcc, false);
}

// Adds the balances of OldAcc and its sub-accounts to those of NewAcc and removes the old rows.
// NewAcc must not lie below OldAcc, since the closing DELETE takes everything under OldAcc and
// would remove the merged rows as well.
void MoveBalances(TAmbQuery* Query, const QString& NewAcc, const QString& OldAcc) {
  const QSet<QString> columns = ExistingAccColumns(Query);
  const bool cbc = Has(columns, QStringLiteral("buhost"), QStringLiteral("CBC"));
  const bool cosgu = Has(columns, QStringLiteral("buhost"), QStringLiteral("COSGU"));
  const QString work = QStringLiteral("tmp_OstRemove");
  // Balances by CBC and by COSGU stay apart; a missing code matches an empty one.
  QString match = QStringLiteral("Dst.Path=Src.Path AND Dst.BudCode IS NOT DISTINCT FROM Src.BudCode AND COALESCE(Dst.Reg,0)=Src.Reg"
                                 " AND Dst.DateClose IS NOT DISTINCT FROM Src.DateClose");
  QString keys = QStringLiteral("Path,BudCode,Reg,DateClose");
  // The expressions stand in the same order as the names in keys, because the INSERT pairs them by
  // position. The loop below extends match, keys, sel and cols together for the same reason.
  QString sel = ReplacePathPrefixExpr(QStringLiteral("Path"), NewAcc, OldAcc) + QStringLiteral(",BudCode,COALESCE(Reg,0),DateClose");
  QString cols = QStringLiteral("Path TEXT COLLATE \"C\",BudCode INT,Reg INT,DateClose TIMESTAMP(0)");
  for (const auto& [on, name] : {std::pair{cbc, QStringLiteral("CBC")}, std::pair{cosgu, QStringLiteral("COSGU")}}) {
    if (!on) continue;
    match += QStringLiteral(" AND COALESCE(Dst.") + name + QStringLiteral(",'')=Src.") + name;
    keys += QLatin1Char(',') + name;
    sel += QStringLiteral(",COALESCE(") + name + QStringLiteral(",'')");
    cols += QLatin1Char(',') + name + QStringLiteral(" TEXT");
  }
  Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + work + QLatin1Char(';'),
               QStringLiteral("CREATE TEMP TABLE ") + work + QLatin1Char('(') + cols + QStringLiteral(",DebBeg NUMERIC(19,4),CreBeg NUMERIC(19,4));")});
  try {
    const QString dstChart = Chart(QStringLiteral("Dst.Plan_Id"));
    // The old rows are summed by key first, because UPDATE ... FROM applies only one of several
    // matching source rows. The UPDATE must come before the INSERT, or rows just inserted would
    // match and be counted twice. An old debit of 100 and a target debit of 50 with the same key
    // give 150; an old row without a match is inserted as it is. The old rows are deleted last, as
    // the sums were read from them.
    Exec(Query, {QStringLiteral("INSERT INTO ") + work + QLatin1Char('(') + keys + QStringLiteral(",DebBeg,CreBeg)"),
                 QStringLiteral("SELECT ") + sel + QStringLiteral(",SUM(DebBeg),SUM(CreBeg) FROM buhost"),
                 QStringLiteral("WHERE ") + Chart(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") + AccOrSubAccCondSql(QStringLiteral("Path"), OldAcc),
                 QStringLiteral("GROUP BY ") + sel + QLatin1Char(';'),
                 QStringLiteral("UPDATE buhost Dst SET"),
                 QStringLiteral("DebBeg=COALESCE(Dst.DebBeg,0)+COALESCE(Src.DebBeg,0),CreBeg=COALESCE(Dst.CreBeg,0)+COALESCE(Src.CreBeg,0)"),
                 QStringLiteral("FROM ") + work + QStringLiteral(" Src WHERE ") + dstChart + QStringLiteral(" AND ") + match + QLatin1Char(';'),
                 QStringLiteral("INSERT INTO buhost(Plan_Id,") + keys + QStringLiteral(",DebBeg,CreBeg)"),
                 QStringLiteral("SELECT ") + Q(CurrentPlanId()) + QStringLiteral(",Src.") + QString(keys).replace(QLatin1Char(','), QStringLiteral(",Src.")) +
                     QStringLiteral(",Src.DebBeg,Src.CreBeg FROM ") + work + QStringLiteral(" Src"),
                 QStringLiteral("LEFT OUTER JOIN buhost Dst ON ") + dstChart + QStringLiteral(" AND ") + match,
                 QStringLiteral("WHERE Dst.Path IS NULL;"),
                 QStringLiteral("DELETE FROM buhost WHERE ") + Chart(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") +
                     AccOrSubAccCondSql(QStringLiteral("Path"), OldAcc) + QLatin1Char(';')});
  } catch (...) {
    DropTableQuiet(Query, work);
    throw;
  }
  Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + work});
}

void MoveSubAccounts(TAmbQuery* Query, const QString& NewAcc, const QString& OldAcc) {
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT Path,Shifr FROM buhplan"), QStringLiteral("WHERE ") + Chart(QStringLiteral("Plan_Id")),
                 QStringLiteral("AND ") + AccOrSubAccCondSql(QStringLiteral("Path"), OldAcc),
                 QStringLiteral("AND Path=") + Q(OldAcc + QLatin1Char('.')) + QStringLiteral("||Shifr"), QStringLiteral("ORDER BY Path")});
  // The list is read to its end before the first move, because MoveAccount runs its own statements
  // on the same query.
  QList<QPair<QString, QString>> subs;
  for (Query->First(); !Query->Eof(); Query->Next()) subs.append({Query->Fields(0)->AsString(), Query->Fields(1)->AsString()});
  Query->Close();
  for (const auto& [path, shifr] : subs) MoveAccount(Query, NewAcc + QLatin1Char('.') + shifr, QString(), path);
  DeleteAccountWithSubs(Query, OldAcc);
}

// Removes rows of the chart only. Balances in buhost stay, so a caller can still merge them
// afterwards, as MoveAccount does after MoveSubAccounts.
void DeleteAccountWithSubs(TAmbQuery* Query, const QString& Acc) {
  Exec(Query, {QStringLiteral("DELETE FROM buhplan WHERE ") + Chart(QStringLiteral("Plan_Id")),
               QStringLiteral("AND ") + AccOrSubAccCondSql(QStringLiteral("Path"), Acc)});
}

// Renames the account when the new number is free and merges it when it is taken. In a merge the
// cases depend on which of the two accounts has sub-accounts, so that what is moved ends on an
// account without any. NewName is used by the plain rename alone.
void MoveAccount(TAmbQuery* Query, const QString& NewAcc, const QString& NewName, const QString& OldAcc) {
  bool oldSubs = false, newSubs = false;
  if (!AccountExists(Query, OldAcc, oldSubs)) throw EBuhException(QStringLiteral("Нет счета ") + OldAcc);
  if (AccountExists(Query, NewAcc, newSubs)) {
    if (oldSubs) {
      // A target without sub-accounts first gets "0", which takes over its entries. Moving 201
      // with its 201.11 into a plain 302 leaves 302.0 with the old contents of 302, and 302.11
      // beside it.
      if (!newSubs) AddSubAccount(Query, NewAcc, QStringLiteral("0"));
      MoveSubAccounts(Query, NewAcc, OldAcc);
      // The parent's own balance rows are left once its sub-accounts went: they join the target's.
      MoveBalances(Query, NewAcc, OldAcc);
      // The sub-accounts' references were rewritten while each was moved; this catches the places
      // that named the parent itself.
      ReplaceAccountEverywhere(Query, NewAcc, OldAcc, false);
    } else if (newSubs) {
      // An account without sub-accounts goes into the target's "0": 201 into 302 becomes 302.0.
      // The call decides anew there, renaming if 302.0 is free, merging if it exists, and going
      // down to 302.0.0 if it has sub-accounts of its own.
      MoveAccount(Query, NewAcc + QStringLiteral(".0"), QString(), OldAcc);
    } else {
      // Neither has sub-accounts, so balances are added, the old chart row goes and all references
      // follow; the target keeps its own name and attributes.
      MoveBalances(Query, NewAcc, OldAcc);
      DeleteAccountWithSubs(Query, OldAcc);
      ReplaceAccountEverywhere(Query, NewAcc, OldAcc, false);
    }
    return;
  }
  const QString parent = ParentPart(NewAcc);
  if (!parent.isEmpty()) {
    bool parentSubs = false;
    if (!AccountExists(Query, parent, parentSubs)) throw EBuhException(QStringLiteral("Нет счета ") + parent);
    if (!parentSubs) {
      // A parent that had no sub-accounts may have entries of its own, and they move to its new
      // "0" before another sub-account appears beside it. The second call then finds the parent
      // divided. If NewAcc is that very "0", it now exists and the call merges into it.
      AddSubAccount(Query, parent, QStringLiteral("0"));
      MoveAccount(Query, NewAcc, QString(), OldAcc);
      return;
    }
  }
  RenameAccount(Query, NewAcc, NewName, OldAcc);
}

void AddSubAccountInTransaction(TAmbQuery* Query, const QString& Acc, const QString& Sub) {
  InChartTransaction(Query, [&] {
    bool subs = false;
    if (!AccountExists(Query, Acc, subs)) throw EBuhException(QStringLiteral("Нет счета ") + Acc);
    // The flag alone does not refuse: an account marked as divided but with nothing below it may
    // still receive its first sub-account.
    if (subs && HasSubAccounts(Query, Acc)) throw EBuhException(QStringLiteral("Счет:") + Acc + QStringLiteral(" уже с субсчетами"));
    AddSubAccount(Query, Acc, Sub);
  });
}

// Returns true once the transfer is committed. A refusal found before the transaction, or a "no"
// from the user, is answered with false; a failure inside the transaction is thrown, after the
// rollback.
bool TransferAccount(const QString& NewAcc, const QString& NewName, const QString& OldAcc, bool AskMerge,
                     const std::function<void(TAmbQuery* Query)>& Also) {
  if (NewAcc.isEmpty()) {
    ShowMessage(QStringLiteral("Нет номера нового счета"));
    return false;
  }
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // Numbers differing only in case count as the same. A given name is still written here, as a
  // single statement outside the transaction, and the answer is false because no account was
  // moved.
  if (NewAcc.compare(OldAcc, Qt::CaseInsensitive) == 0) {
    if (!NewName.isEmpty())
      Exec(q.get(), {QStringLiteral("UPDATE buhplan SET Name=") + Q(NewName), QStringLiteral("WHERE ") + Chart(QStringLiteral("plan_id")),
                     QStringLiteral("AND path=") + Q(OldAcc)});
    ShowMessage(QStringLiteral("Одинаковые номера счетов"));
    return false;
  }
  // The added dot keeps 2010 from being taken for a sub-account of 201. Merging into an own
  // sub-account would delete the target together with the old account.
  if (NewAcc.startsWith(OldAcc + QLatin1Char('.'), Qt::CaseInsensitive)) {
    ShowMessage(QStringLiteral("Нельзя перевести счет в свой субсчет"));
    return false;
  }
  // Catches a number ending in a dot, such as "201.", which would give an account with an empty
  // Shifr.
  if (LastPart(NewAcc).trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Неправильный счет: ") + NewAcc);
    return false;
  }
  const QString refusal = TransferChartRefusal(q.get(), NewAcc, OldAcc);
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return false;
  }
  // The question comes before the transaction, so the chart is not locked for others while the
  // dialog waits. With AskMerge false an existing target is merged into without asking.
  if (AskMerge && AccountExists(q.get(), NewAcc) &&
      !AskYesNo(QStringLiteral("Счет ") + NewAcc + QStringLiteral(" уже есть! Перевести в него?"), QString(), true))
    return false;
  InChartTransaction(q.get(), [&] {
    // Another workstation may have changed the chart since the checks above.
    const QString late = TransferChartRefusal(q.get(), NewAcc, OldAcc);
    if (!late.isEmpty()) throw EBuhException(late);
    MoveAccount(q.get(), NewAcc, NewName, OldAcc);
    // The caller's additional work shares the transaction: if it throws, the transfer is undone
    // with it.
    if (Also) Also(q.get());
  });
  return true;
}

// Turns a divided account back into a plain one: its sub-accounts disappear, and their balances
// and references pass to the account itself.
void FoldSubAccounts(TAmbQuery* Query, const QString& Acc) {
  InChartTransaction(Query, [&] {
    bool subs = false;
    if (!AccountExists(Query, Acc, subs) || !subs) throw EBuhException(QStringLiteral("Счет:") + Acc + QStringLiteral(" уже без субсчетов"));
    const QSet<QString> columns = ExistingAccColumns(Query);
    const QString keys = BalanceKeyColumns(Has(columns, QStringLiteral("buhost"), QStringLiteral("CBC")),
                                           Has(columns, QStringLiteral("buhost"), QStringLiteral("COSGU")));
    const QString chart = Chart(QStringLiteral("Plan_Id"));
    const QString below = QStringLiteral(" AND ") +
                          SqlLikeCond(QStringLiteral("Path"), SqlLikeEscape(Acc + QLatin1Char('.'), TLikeMode::Literal) + QLatin1Char('%'));
    // The account's own balance rows are replaced by the sums from below, not added to them: 100
    // on 201.11 and 50 on 201.12 with the same key give 150 on 201. The sums must be stored before
    // the lower rows are deleted, and the account's old rows must be gone before, so that they do
    // not stand beside the new ones.
    Exec(Query, {QStringLiteral("DELETE FROM buhost WHERE ") + chart + QStringLiteral(" AND Path=") + Q(Acc) + QLatin1Char(';'),
                 QStringLiteral("INSERT INTO buhost(Plan_Id,Path,") + keys + QStringLiteral(",DebBeg,CreBeg)"),
                 QStringLiteral("SELECT ") + Q(CurrentPlanId()) + QLatin1Char(',') + Q(Acc) + QLatin1Char(',') + keys +
                     QStringLiteral(",SUM(DebBeg),SUM(CreBeg) FROM buhost"),
                 QStringLiteral("WHERE ") + chart + below, QStringLiteral("GROUP BY ") + keys + QLatin1Char(';'),
                 QStringLiteral("UPDATE buhplan SET TypeSub=0 WHERE ") + chart + QStringLiteral(" AND Path=") + Q(Acc) + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM buhost WHERE ") + chart + below + QLatin1Char(';'),
                 QStringLiteral("DELETE FROM buhplan WHERE ") + chart + below + QLatin1Char(';')});
    // With the same number on both sides and Exact set, each reference to 201.11 or 201.12 becomes
    // 201, and those already naming 201 are not written.
    ReplaceAccountEverywhere(Query, Acc, Acc, true);
  });
}

bool DeleteUnusedAccount(TAmbQuery* Query, const QString& Acc) {
  // Posting waits on the chart lock, so no entry can name the account between the check and
  // the delete.
  return InChartTransaction(Query, [&] {
    // A false result makes InChartTransaction roll back, which also releases the chart lock.
    if (AccountUsedAnywhere(Query, Acc)) return false;
    // Sub-accounts and their balances go with the account; the check above has covered their use
    // too.
    DeleteAccountRows(Query, {Acc});
    return true;
  });
}

// Returns an empty string when copying is allowed. Field tells which number a refusal is about, 0
// for the source and 1 for the target. It stays 1 when nothing is refused, so it means something
// only together with a text.
QString CopySubAccountsRefusal(TAmbQuery* Query, const QString& Src, const QString& Dst, int& Field) {
  Field = 0;
  bool srcSubs = false, dstSubs = false;
  if (!AccountExists(Query, Src, srcSubs)) return QStringLiteral("Не могу считать старый счет");
  if (!HasSubAccounts(Query, Src)) return QStringLiteral("У старого счета нет субсчетов");
  Field = 1;
  if (Dst.trimmed().isEmpty()) return QStringLiteral("Введите номер счета");
  if (Dst.compare(Src, Qt::CaseInsensitive) == 0) return QStringLiteral("Одинаковые счета");
  if (!AccountExists(Query, Dst, dstSubs)) return QStringLiteral("Не могу считать новый счет");
  // The target must be marked as divided and yet have nothing below it, so the copied paths cannot
  // meet existing ones.
  if (!dstSubs) return QStringLiteral("У нового счета не может быть субсчетов");
  if (HasSubAccounts(Query, Dst)) return QStringLiteral("У нового счета уже есть субсчета");
  if (Dst.size() > Src.size()) {
    const int longest = LongestSubPath(Query, Src);
    const int size = AccPathSize();
    // The same sum as for a transfer: copying "201" with a longest path "201.11.05" under "304.05"
    // needs 6 + 9 - 3 = 12 characters.
    if (Dst.size() + longest - Src.size() > size)
      return QStringLiteral("Длина счета не может превышать ") + QString::number(Src.size() + size - longest) + QStringLiteral(" символов!");
  }
  return {};
}

void CopySubAccounts(TAmbQuery* Query, const QString& Src, const QString& Dst) {
  InChartTransaction(Query, [&] {
    int field = 0;
    // The conditions are checked again under the lock, even if the caller has asked before; a
    // refusal here is thrown and rolls the transaction back.
    const QString refusal = CopySubAccountsRefusal(Query, Src, Dst, field);
    if (!refusal.isEmpty()) throw EBuhException(refusal);
    const QSet<QString> columns = ExistingAccColumns(Query);
    QString extra;
    for (const char* c : {"Del", "RptDel"})
      if (Has(columns, QStringLiteral("buhplan"), QString::fromLatin1(c))) extra += QLatin1Char(',') + QString::fromLatin1(c);
    // All levels below Src are copied with the prefix exchanged, so 201.11 gives 304.11 with the
    // same Shifr. The target's row d is joined for its SrcFin alone, which replaces that of the
    // copies unless it is null or 0. Only chart rows are made; no balances or entries are copied.
    Exec(Query,
         {QStringLiteral("INSERT INTO buhplan(Plan_Id,Path,Shifr,Name,TypeSub,TypeBalance,TypeSaldo,SrcFin") + extra + QLatin1Char(')'),
          QStringLiteral("SELECT s.Plan_Id,") + ReplacePathPrefixExpr(QStringLiteral("s.Path"), Dst, Src) +
              QStringLiteral(",s.Shifr,s.Name,s.TypeSub,s.TypeBalance,s.TypeSaldo,"
                             "CASE WHEN COALESCE(d.SrcFin,0)<>0 THEN d.SrcFin ELSE s.SrcFin END") +
              QString(extra).replace(QLatin1Char(','), QStringLiteral(",s.")),
          QStringLiteral("FROM buhplan s, buhplan d"),
          QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("s.Plan_Id")) + QStringLiteral(" AND ") +
              SqlLikeCond(QStringLiteral("s.Path"), SqlLikeEscape(Src + QLatin1Char('.'), TLikeMode::Literal) + QLatin1Char('%')),
          QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("d.Plan_Id")) + QStringLiteral(" AND d.Path=") + Q(Dst)});
  });
}

int NextSubAccountNumber(TAmbQuery* Query, const QString& Parent) {
  QString where = Chart(QStringLiteral("Plan_Id"));
  // With a parent, the search takes in every level below it, so for 201 the Shifr of 201.11.05 is
  // looked at as well as that of 201.11. Without one, it covers the whole chart.
  if (!Parent.isEmpty())
    where += QStringLiteral(" AND ") + SqlLikeCond(QStringLiteral("Path"), SqlLikeEscape(Parent + QLatin1Char('.'), TLikeMode::Literal) + QLatin1Char('%'));
  return static_cast<int>(SelectNextNumber(Query, QStringLiteral("buhplan"), QStringLiteral("Shifr"), QString(), where, true, true));
}

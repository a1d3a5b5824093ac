/*
 * Builds SQL text over the accounts of a chart and runs the short queries that the account screens
 * ask. The condition builders return fragments that callers join with AND. The question functions
 * put such fragments into statements on buhplan, buhost or BUHPROV, mostly limited to
 * CurrentPlanId(), and send them with RunQueryLines. A query passed in is closed before use and
 * left closed, so a caller loses any result it still had open there. The path helpers at the end
 * work on plain strings, and the saldo functions on amounts, without the database.
 */
#include "BuhSql.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <memory>

namespace {

QString Q(const QString& S) { return QuoteSqlStr(S); }

// The first Count characters from the 1-based Pos.
QString Part(const QString& S, int Pos, int Count) { return S.mid(Pos - 1, Count); }

}  // namespace

// Lines go inside SELECT EXISTS( ... ), so they must form one SELECT without a closing semicolon.
// The server can stop at the first matching row, and the answer is read before Close drops the
// result.
bool SelectsAnyRow(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, true, QStringList{QStringLiteral("SELECT EXISTS(")} << Lines << QStringLiteral(")"));
  const bool found = !Query->IsEmpty() && Query->Fields(0)->AsBoolean();
  Query->Close();
  return found;
}

// Modes other than 0 and 1 give empty text, meaning no restriction, so a caller must test for that
// before putting AND in front.
QString FlagCondSql(int Mode, const QString& Field) {
  if (Mode == 0) return QStringLiteral("COALESCE(") + Field + QStringLiteral(",0) = 0");
  if (Mode == 1) return QStringLiteral("COALESCE(") + Field + QStringLiteral(",0) <> 0");
  return {};
}

QString PlanIdCondSql(const QString& Field) { return Field + QLatin1Char('=') + Q(CurrentPlanId()); }

// For account 101 this accepts 101 and 101.11 but not 1011, because '1' sorts after '/'. The outer
// brackets keep the OR together when the caller adds further AND terms.
QString AccOrSubAccCondSql(const QString& Field, const QString& Account) {
  // Paths under X lie between X + "." and X + "/" ('/' follows '.') in byte order, whatever
  // the column's own collation; on a byte-ordered column the index serves the range.
  return QLatin1Char('(') + Field + QLatin1Char('=') + Q(Account) + QStringLiteral(" OR (") + Field + QStringLiteral(">=") +
         Q(Account + QLatin1Char('.')) + QStringLiteral(" COLLATE \"C\" AND ") + Field + QLatin1Char('<') + Q(Account + QLatin1Char('/')) +
         QStringLiteral(" COLLATE \"C\"))");
}

// Expr is inserted three times as it stands, so it should be a plain column or a bracketed
// expression. COLLATE binds to the literal before || is applied, and the explicit collation then
// carries over to the whole comparison.
QString AccOrSubAccCondSqlExpr(const QString& Field, const QString& Expr) {
  // Paths under X lie between X + "." and X + "/" ('/' follows '.') in byte order.
  return QLatin1Char('(') + Field + QLatin1Char('=') + Expr + QStringLiteral(" OR (") + Field + QStringLiteral(" >= ") + Expr +
         QStringLiteral("||'.' COLLATE \"C\" AND ") + Field + QStringLiteral(" < ") + Expr + QStringLiteral("||'/' COLLATE \"C\"))");
}

QString AccOrSubAccPatIndexCond(const QString& Prefix, const QString& Field, const QString& Account) {
  return Prefix + QLatin1Char(' ') + AccOrSubAccCondSql(Field, Account);
}

void AddAccOrSubAccPatIndexExpr(QStringList& Lines, const QString& Prefix, const QString& Field, const QString& Expr) {
  Lines << Prefix + QLatin1Char(' ') + AccOrSubAccCondSqlExpr(Field, Expr);
}

// The allowed codes are looked up by account and sub-account, so 101.11.2 uses the rows stored for
// 101.11. Empty text means no restriction.
QString AllowedCosguCondSql(const QString& CodeColumn, const QString& PlanId, const QString& Account) {
  if (Account.isEmpty()) return {};
  return CodeColumn + QStringLiteral(" IN (SELECT DISTINCT TTT.COSGU FROM BuhCOSGUByPlan TTT WHERE TTT.Path=") +
         Q(AccSubAccOfPath(Account)) + QStringLiteral(" AND TTT.Plan_Id=") + Q(PlanId) + QLatin1Char(')');
}

// A row goes only when all six amounts are zero or null; one nonzero turnover keeps it even if
// both balances are zero. KeyValue is inserted as given, so the caller supplies it as a finished
// SQL literal. The statement has no closing semicolon, and with Clear false it is appended to
// whatever Lines already holds.
void DeleteZeroRowsSql(QStringList& Lines, bool Clear, const QString& Table, const QString& DbBegCol, const QString& CrBegCol,
                       const QString& DbOborCol, const QString& CrOborCol, const QString& DbEndCol, const QString& CrEndCol,
                       const QString& KeyField, const QString& KeyValue) {
  if (Clear) Lines.clear();
  auto zero = [](const QString& a, const QString& b) {
    return QStringLiteral("COALESCE(") + a + QStringLiteral(",0)=0 AND COALESCE(") + b + QStringLiteral(",0)=0");
  };
  Lines << QStringLiteral("DELETE FROM ") + Table << QStringLiteral("WHERE ") + zero(DbBegCol, CrBegCol)
        << QStringLiteral("AND ") + zero(DbOborCol, CrOborCol) << QStringLiteral("AND ") + zero(DbEndCol, CrEndCol);
  if (!KeyField.isEmpty()) Lines << QStringLiteral("AND ") + KeyField + QLatin1Char('=') + KeyValue;
}

// Appends up to two independent UPDATE statements, each closed by a semicolon. Each is left out
// when either of its two column names is empty.
void AccountMarksSql(QStringList& Lines, const QString& Table, const QString& TypeSubCol, const QString& TypeBalanceCol,
                     const QString& SubMarkCol, const QString& BalanceTextCol) {
  if (!TypeSubCol.isEmpty() && !SubMarkCol.isEmpty())
    Lines << QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET")
          << SubMarkCol + QStringLiteral("= CASE ") + TypeSubCol + QStringLiteral(" WHEN 1 THEN '*' ELSE '' END;");
  if (!TypeBalanceCol.isEmpty() && !BalanceTextCol.isEmpty()) {
    Lines << QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET") << BalanceTextCol + QStringLiteral("= CASE ") + TypeBalanceCol;
    // The position in the array is the balance type it stands for: 0 gives " А ", 3 gives "ЗАБ".
    // The texts are padded to three characters, so the order and the spaces both matter. Null or
    // another number falls to ELSE and gives an empty text.
    const char* texts[] = {" А ", " П ", "А/П", "ЗАБ"};
    for (int n = 0; n < 4; ++n)
      Lines << QStringLiteral("WHEN ") + QString::number(n) + QStringLiteral(" THEN ") + Q(QString::fromUtf8(texts[n]));
    Lines << QStringLiteral("ELSE '' END;");
  }
}

void CutPathToSubAccSql(TAmbQuery* Query, const QString& Table, const QString& Where, const QString& PathField,
                        const QString& PosField) {
  Query->Close();
  RunQueryLines(Query, false, CutPathToSubAccLines(Table, Where, PathField, PosField));
}

// Three statements that must run in this order, since each reads the PosField left by the one
// before. For 101.11.2 the first stores 4, the first dot; the second finds a dot at 3 in "11.2"
// and stores 4+3=7; the third keeps 7-1=6 characters, 101.11. The test for a nonzero PosField in
// the first statement also takes in rows with a leftover value, which the second then sets to 0 if
// the path has no second dot.
QStringList CutPathToSubAccLines(const QString& Table, const QString& Where, const QString& PathField, const QString& PosField) {
  // Where is joined without brackets, so a condition containing OR must bring its own.
  const QString more = Where.isEmpty() ? QString() : QStringLiteral(" AND ") + Where;
  const QString upd = QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET ");
  return {upd + PosField + QStringLiteral("=strpos(") + PathField + QStringLiteral(",'.')"),
          QStringLiteral("WHERE (") + PathField + QStringLiteral(" LIKE '%.%.%' OR COALESCE(") + PosField + QStringLiteral(",0)<>0)") + more +
              QLatin1Char(';'),
          // The second dot: its position after the first one, 0 when there is none.
          upd + PosField + QStringLiteral("=CASE WHEN strpos(substr(") + PathField + QLatin1Char(',') + PosField +
              QStringLiteral("+1),'.')=0 THEN 0 ELSE ") + PosField + QStringLiteral("+strpos(substr(") + PathField + QLatin1Char(',') + PosField +
              QStringLiteral("+1),'.') END"),
          QStringLiteral("WHERE ") + PosField + QStringLiteral("<>0") + more + QLatin1Char(';'),
          upd + PathField + QStringLiteral("=substr(") + PathField + QStringLiteral(",1,") + PosField + QStringLiteral("-1)"),
          QStringLiteral("WHERE ") + PosField + QStringLiteral("<>0") + more + QLatin1Char(';')};
}

// Keeps what follows OldAcc and puts NewAcc before it: with OldAcc 101.11 the tail starts at
// character 7, so 101.11.2 keeps ".2". The old prefix is not checked here, only its length is
// used, so the statement must select just OldAcc and the paths under it.
QString ReplacePathPrefixExpr(const QString& Field, const QString& NewAcc, const QString& OldAcc) {
  return Q(NewAcc) + QStringLiteral("||substr(") + Field + QLatin1Char(',') + QString::number(OldAcc.size() + 1) + QLatin1Char(',') +
         QString::number(AccPathSize()) + QLatin1Char(')');
}

// Asks about the debit and the credit column in separate statements, so each is a range on one
// column; the second is not sent when the first finds an entry.
bool AccountHasEntries(TAmbQuery* Query, const QString& Account) {
  for (const char* side : {"Deb", "Cre"})
    if (SelectsAnyRow(Query, {QStringLiteral("SELECT 1 FROM BUHPROV"), QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")),
                          QStringLiteral("AND ") + AccOrSubAccCondSql(QString::fromLatin1(side), Account)}))
      return true;
  return false;
}

// The account with key Code is left out, so an account may keep its own path when it is saved
// again.
bool PathTakenByOtherAccount(TAmbQuery* Query, const QString& Path, int Code) {
  return SelectsAnyRow(Query, {QStringLiteral("SELECT 1 FROM buhplan"), QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")),
                           QStringLiteral("AND Path=") + Q(Path), QStringLiteral("AND code<>") + SqlIntStr(Code)});
}

// The dot is added before the wildcard, so for 101 neither 101 itself nor 1011 counts as a
// sub-account. The path is escaped to be matched literally.
bool HasSubAccounts(TAmbQuery* Query, const QString& Path) {
  return SelectsAnyRow(Query, {QStringLiteral("SELECT 1 FROM buhplan"), QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")),
                           QStringLiteral("AND ") + SqlLikeCond(QStringLiteral("Path"), SqlLikeEscape(Path + QLatin1Char('.'), TLikeMode::Literal) +
                                                                                            QLatin1Char('%'), true)});
}

// The flag is read from the two-level account above the path: 101.11.2 asks the row of 101.11. A
// path with fewer than two levels gives false without a query.
bool AccountByCosgu(TAmbQuery* Query, const QString& Path) {
  const QString two = PathTwoLevels(Path);
  if (two.isEmpty()) return false;
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT"), QStringLiteral("ByCosgu"), QStringLiteral("FROM buhplan"),
                              QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")), QStringLiteral("AND Path=") + Q(two),
                              QStringLiteral("LIMIT 1")});
  const bool result = !Query->IsEmpty() && Query->Fields(0)->AsInteger() != 0;
  Query->Close();
  return result;
}

// Runs on a query of its own, so it can be called while the caller is still reading another
// result.
QString AccountNameOf(const QString& Path) {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT Name FROM buhplan"), QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")),
                                QStringLiteral("AND Path=") + SqlStrLiteral(Path)});
  const QString name = q->IsEmpty() ? QString() : q->Fields(0)->AsString().trimmed();
  q->Close();
  return name;
}

// Works in two steps: the path gives the Code, then the record is read by that key. The Code is
// copied out before the query is closed, and the record is cleared before either outcome fills it.
bool ReadAccountByPath(TTableRec& PlanRec, const QString& Path) {
  TAmbQuery* q = PlanRec.Query();
  q->Close();
  RunQueryLines(q, true, {QStringLiteral("SELECT Code FROM ") + PlanRec.RecName(),
                          QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")), QStringLiteral("AND Path=") + Q(Path),
                          QStringLiteral("LIMIT 1")});
  const bool found = !q->IsEmpty();
  const int code = found ? q->Fields(0)->AsInteger() : 0;
  q->Close();
  PlanRec.ClearValues();
  if (found) return PlanRec.ReadByKey(Variant(code));
  // For an unknown path the record is prefilled, with Shifr taking the last segment (101.11.2
  // gives 2). The modified mark is reset last, so that this prefill does not count as an edit.
  PlanRec.FieldByName(QStringLiteral("Path"))->SetAsString(Path);
  PlanRec.FieldByName(QStringLiteral("Shifr"))->SetAsString(Path.section(QLatin1Char('.'), -1));
  PlanRec.SaveKeyValues();
  PlanRec.SetModified(false);
  return false;
}

void DefaultCosguForAccount(TAmbQuery* Query, const QString& PlanId, const QString& Account, QString& DebCOSGU, QString& CreCOSGU) {
  DebCOSGU.clear();
  CreCOSGU.clear();
  if (Account.isEmpty()) return;
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT"), QStringLiteral("COSGU,Deb,Cre"), QStringLiteral("FROM BuhCOSGUByPlan"),
                              QStringLiteral("WHERE Path=") + Q(AccSubAccOfPath(Account)), QStringLiteral("AND Plan_Id=") + Q(PlanId),
                              QStringLiteral("AND (Deb='*' OR Cre='*')"), QStringLiteral("ORDER BY Id")});
  // One row may be marked for both sides, and the loop does not stop at a match, so the marked row
  // with the highest Id wins for each side. A side without a mark stays empty.
  for (Query->First(); !Query->Eof(); Query->Next()) {
    if (Query->Fields(1)->AsString() == QLatin1String("*")) DebCOSGU = Query->Fields(0)->AsString();
    if (Query->Fields(2)->AsString() == QLatin1String("*")) CreCOSGU = Query->Fields(0)->AsString();
  }
  Query->Close();
}

TDateTime LastCloseDate(TAmbQuery* Query) {
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT MAX(DateClose)"), QStringLiteral("FROM buhost"),
                              QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id"))});
  // MAX over no rows still returns one row holding null, so the null test is what detects a chart
  // without closings.
  const TDateTime d = Query->IsEmpty() || Query->Fields(0)->IsNull() ? TDateTime() : Query->Fields(0)->AsDateTime();
  Query->Close();
  return d;
}

bool ChartHasBalancesAt(TAmbQuery* Query, TDateTime Date) {
  if (Date == TDateTime()) return false;
  return SelectsAnyRow(Query, {QStringLiteral("SELECT Plan_Id FROM buhost"), QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")),
                           QStringLiteral("AND DateClose=") + SqlDateLiteral(Date)});
}

// Gives 101.11 for 101.11.2, and empty text for 101, "101." or ".11", where one of the first two
// segments is missing.
QString PathTwoLevels(const QString& Path) {
  const QStringList parts = Path.split(QLatin1Char('.'));
  if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty()) return {};
  return parts[0] + QLatin1Char('.') + parts[1];
}

// Unlike PathTwoLevels this never returns empty text: a one-level path 101 becomes "101." with the
// dot kept.
QString AccSubAccOfPath(const QString& Path) { return Path.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.') + Path.section(QLatin1Char('.'), 1, 1); }

int PathLevelCount(const QString& Path) { return Path.count(QLatin1Char('.')) + 1; }

// Example: an empty CBC, path 101.11.2 and COSGU 310 give 2.101.11-310. An empty third segment
// leaves the path as it is, and empty parts are skipped so that no stray hyphen appears.
QString FullAccountText(const QString& CBC, const QString& Path, const QString& COSGU) {
  QString acc = Path;
  QStringList parts = Path.split(QLatin1Char('.'));
  if (parts.size() >= 3 && !parts[2].isEmpty()) {
    const QString third = parts.takeAt(2);
    parts.prepend(third);
    acc = parts.join(QLatin1Char('.'));
  }
  QStringList all;
  for (const QString& p : {CBC, acc, COSGU})
    if (!p.isEmpty()) all << p;
  return all.join(QLatin1Char('-'));
}

// The four cuts cover characters 1-3, 4-7, 8-17 and 18-20 without gaps, 20 in all. A shorter code
// gives shorter or empty parts, not an error.
QString CbcPPP(const QString& CBC) { return Part(CBC, 1, 3); }
QString CbcFKR(const QString& CBC) { return Part(CBC, 4, 4); }
QString CbcKCSR(const QString& CBC) { return Part(CBC, 8, 10); }
QString CbcKVR(const QString& CBC) { return Part(CBC, 18, 3); }

QString ChartKindName(int Year) { return Year == 2011 ? QStringLiteral("ЕПСБУ 2011") : QString(); }

// Nets both sides into one. With Deb 30 and Cre 50, type 0 gives Deb -20, type 1 gives Cre 20, and
// another type picks the side by sign, here Cre 20. So types 0 and 1 may hold a negative amount,
// the others do not. The net is computed first because both arguments are overwritten.
void NetSaldo(Currency& Deb, Currency& Cre, int TypeBalance) {
  const Currency net = Deb - Cre;
  const Currency zero;
  if (TypeBalance == 0 || (TypeBalance != 1 && net > zero)) {
    Deb = net;
    Cre = zero;
  } else {
    Deb = zero;
    Cre = -net;
  }
}

void NetRecordSaldo(TFldsRec& Rec, int TypeBalance) {
  TFldRec* deb = Rec.FieldByName(QStringLiteral("DebBeg"));
  TFldRec* cre = Rec.FieldByName(QStringLiteral("CreBeg"));
  Currency d = deb->GetAsCurrency(), c = cre->GetAsCurrency();
  NetSaldo(d, c, TypeBalance);
  deb->SetAsCurrency(d);
  cre->SetAsCurrency(c);
}

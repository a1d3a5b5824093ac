/*
 * Builds, stores and reads back e-payment registries and turns a received one into payments,
 * mostly by set-based SQL on one query object that the caller passes in. An outgoing registry gets
 * its header first, then its lines through the temporary table tmp_setl_ost; a received file goes
 * in as arrays. GeneratePayments later reads the stored lines and writes rows of pay under a
 * packet number kept in the header. Since the helpers close the query before reusing it, values
 * needed later are copied out of a result first. Writers run inside InTransaction, so header and
 * lines stand or fall together.
 */
#include "SetlRegistry.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SetlSection.h"
#include "SqlUtils.h"

namespace {

// Serialises packet numbering among all workstations generating payments.
constexpr int kPacketLock = 230124;
// Payments written by one INSERT: 2500 rows go as 1000, 1000 and 500.
constexpr int kInsertBatch = 1000;
// Lines of a received registry written by one statement.
constexpr size_t kArrayBatch = 20000;

// An array literal of Type over Items, text elements quoted: the server parses one constant a
// column rather than a row of constants a line.
QString ArrayLiteral(const QStringList& Items, bool Quoted, const QString& Type) {
  // Unquoted items go in as they are, so they must already be plain number literals. Text is
  // quoted because the server would read a bare NULL as a null and reject an empty item. No items
  // give '{}'.
  QString body = QStringLiteral("{");
  for (qsizetype i = 0; i < Items.size(); ++i) {
    if (i) body += QLatin1Char(',');
    if (!Quoted) {
      body += Items[i];
      continue;
    }
    QString item = Items[i];
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would be doubled too and the quote would end the item early. The name a"b
    // becomes "a\"b". SqlStrLiteral then escapes the whole array once more, for the SQL literal
    // around it.
    item.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    body += QLatin1Char('"') + item + QLatin1Char('"');
  }
  body += QLatin1Char('}');
  return SqlStrLiteral(body) + QStringLiteral("::") + Type + QStringLiteral("[]");
}

void Exec(TAmbQuery* Q, const QString& Sql) { ExecRegistrySql(Q, Sql); }

void Open(TAmbQuery* Q, const QString& Sql) { OpenRegistrySql(Q, Sql); }

// The first column of the first row, or 0 when there is no row. It also serves INSERT ...
// RETURNING, which has to be opened rather than executed to give its key back.
int IntOf(TAmbQuery* Q, const QString& Sql) {
  Open(Q, Sql);
  const int n = Q->Eof() ? 0 : Q->Fields(0)->AsInteger();
  Q->Close();
  return n;
}

// One transaction (the caller's when one is open): anything thrown rolls back and goes on to
// the caller; whatever Body answers is kept.
template <class F>
auto InTransaction(TAmbQuery* Q, F Body) {
  // The body's answer is carried out through r, so its type must be default-constructible; r
  // starts value-initialized, which is 0 for a key.
  decltype(Body()) r{};
  RunInTransaction(Q, [&] { r = Body(); });
  return r;
}

// The operator is part of the result, so callers write just the column before it: one place gives
// = 'flat', two give IN ('flat','errflat'). The list must not be empty, as IN () is a syntax
// error; RegistryPlaces returns at least one place.
QString PlaceCond(const QStringList& Places) {
  QStringList q;
  for (const QString& p : Places) q << SqlStrLiteral(p);
  return q.size() == 1 ? QStringLiteral("= ") + q[0] : QStringLiteral("IN (") + q.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Both ends belong to the range, as BETWEEN includes them.
QString RangeCond(const QString& Expr, const std::pair<Currency, Currency>& R) {
  return QStringLiteral("%1 BETWEEN %2 AND %3").arg(Expr, SqlCurrExactLiteral(R.first), SqlCurrExactLiteral(R.second));
}

// The payer's net balance of the places: bills minus payments, each rounded to 2 decimals.
QString BalanceSql(const QString& PlaceCondition, const QString& DateCond) {
  // Bills of 100.00 and 50.00 with a payment of 120.00 give 30.00, so a positive sum is what the
  // payer still owes. UNION ALL matters: a plain UNION would merge two equal bills into one.
  // DateCond goes into both halves, and a payer with neither bills nor payments gets no row, which
  // the users of this query must allow for.
  return QStringLiteral(
             "SELECT CodePay, Place, SUM(s) AS SumPrc FROM ("
             " SELECT CodePay, Place, ROUND(COALESCE(SumPrc,0),2) AS s FROM Bill"
             "  WHERE COALESCE(FlgDir,0)=0 AND SprPay=2 AND Place %1%2"
             " UNION ALL"
             " SELECT CodePay, Place, -ROUND(COALESCE(SumPrc,0),2) FROM pay"
             "  WHERE COALESCE(FlgDir,0)=0 AND SprPay=2 AND Place %1%2) q GROUP BY CodePay, Place")
      .arg(PlaceCondition, DateCond);
}

}  // namespace

void ExecRegistrySql(TAmbQuery* Q, const QString& Sql) {
  Q->Close();
  Q->SQL().SetText(Sql);
  Q->ExecSQL();
  Q->Close();
}

void OpenRegistrySql(TAmbQuery* Q, const QString& Sql) {
  Q->Close();
  Q->SQL().SetText(Sql);
  Q->Open();
}

QString RegistryHdrTable(bool Contract) { return Contract ? QStringLiteral("AgrElPayHdr") : QStringLiteral("AgrBnkHdr"); }
QString RegistryLineTable(bool Contract) { return Contract ? QStringLiteral("AgrElPayLst") : QStringLiteral("AgrBnk"); }

// A received registry of another payment system gets the bare caption, and an unknown direction an
// empty one.
QString RegistryKindText(int FlgDir, int SysKind) {
  switch (FlgDir) {
    case kRegReceived:
      return QStringLiteral("Принятый реестр") + (SysKind == 0   ? QStringLiteral(" системы \"Город\"")
                                                  : SysKind == 1 ? QStringLiteral(" Сбербанка")
                                                                 : QString());
    case kRegSent: return QStringLiteral("Переданный реестр");
    case kRegTerminated: return QStringLiteral("Реестр расторгнутых");
    default: return QString();
  }
}

QString PaymentSystemText(int SysKind) {
  return SysKind == 0 ? QStringLiteral("Система \"Город\"") : SysKind == 1 ? QStringLiteral("Сбербанк") : QString();
}

// Without a Place column there is nothing to split by, so that test comes first. PaymentType
// narrows sent registries alone; 0 there, or another direction, gives both places.
// FillOutgoingLines relies on the first element being the main place.
QStringList RegistryPlaces(const TRegistryParams& P) {
  if (!P.HasPlace) return {QStringLiteral("flat")};
  if (P.FlgDir == kRegSent && P.PaymentType == 1) return {QStringLiteral("flat")};
  if (P.FlgDir == kRegSent && P.PaymentType == 2) return {QStringLiteral("errflat")};
  return {QStringLiteral("flat"), QStringLiteral("errflat")};
}

int CreateRegistry(TAmbQuery* Query, const TRegistryParams& P) {
  return InTransaction(Query, [&] {
    // A sent registry is dated by the day its balances are taken for, the others by today; a zero
    // date falls back to today, as the header needs one. PayPacket '-1' marks a registry that has
    // no packet yet, which GeneratePayments tests for.
    const TDateTime date = P.FlgDir == kRegSent ? P.Date : TDateTime::Today();
    const int key = IntOf(Query, QStringLiteral("INSERT INTO %5 (FlgDir, DateReg, Type, Service, PayPacket)"
                                                " VALUES (%1, %2, %3, %4, '-1') RETURNING i_key")
                                     .arg(P.FlgDir)
                                     .arg(SqlDateLiteral(date.IsZero() ? TDateTime::Today() : date))
                                     .arg(P.FlgDir == kRegTerminated ? P.TypeDel : P.Type)
                                     .arg(P.Service)
                                     .arg(RegistryHdrTable(P.Contract)));
    // A received registry made here stays a bare header. For the others an error while filling the
    // lines takes the header back with it, as both are in this transaction.
    if (P.FlgDir != kRegReceived) FillOutgoingLines(Query, key, P);
    return key;
  });
}

// Table must have AghCode, Address and the town, street, building and flat columns, as the
// temporary table of FillOutgoingLines does. DISTINCT ON with the ORDER BY picks the object with
// the lowest ObjKey of each contract.
void FillContractAddress(TAmbQuery* Q, const QString& Table) {
  // The address of the contract's first object in one pass: town, street and building, then
  // the flat when there is one. A flat needs no technical object for it.
  Exec(Q, QStringLiteral("UPDATE %1 o SET TwnCode = e.TwnCode, StrCode = e.StrCode, BldNum = e.BldNum,"
                         " AprNum = e.AprNum, TwnName = e.TwnName, StrName = e.StrName"
                         " FROM (SELECT DISTINCT ON (a.AgrCode) a.AgrCode, a.TwnCode, a.StrCode, a.BldNum, a.AprNum,"
                         " t.name AS TwnName, s.name AS StrName FROM AgrObj a"
                         " LEFT JOIN reference t ON t.code = a.TwnCode LEFT JOIN reference s ON s.code = a.StrCode"
                         " ORDER BY a.AgrCode, a.ObjKey) e WHERE e.AgrCode = o.AghCode").arg(Table));
  // Gives "Town,Street,5,12", or "Town,Street,5" when there is no flat. The COALESCE calls are
  // needed because joining a NULL makes the whole text NULL. The cut to 70 fits the VARCHAR(70)
  // column, where longer text would raise an error.
  Exec(Q, QStringLiteral("UPDATE %1 SET Address = left(COALESCE(TwnName,'') || ',' || COALESCE(StrName,'')"
                         " || ',' || COALESCE(BldNum,'') || CASE WHEN COALESCE(AprNum,'') <> '' THEN ',' || AprNum ELSE '' END, 70)"
                         " WHERE COALESCE(Address,'') = ''").arg(Table));
}

void FillOutgoingLines(TAmbQuery* Q, int Key, const TRegistryParams& P) {
  const QStringList places = RegistryPlaces(P);
  // The limit is "before the next day", so rows of the last day that carry a time still count: a
  // Date of 31 January gives DateReg < 1 February. A zero Date sets no limit.
  const QString dateCond =
      P.Date.IsZero() ? QString() : QStringLiteral(" AND DateReg < %1").arg(SqlDateLiteral(P.Date.AddDays(1)));
  // A temporary table outlives the statement that made it, so one left over in this session would
  // make the CREATE fail.
  Exec(Q, QStringLiteral("DROP TABLE IF EXISTS tmp_setl_ost"));
  Exec(Q, QStringLiteral("CREATE TEMP TABLE tmp_setl_ost (ID INTEGER GENERATED BY DEFAULT AS IDENTITY, PayCode INTEGER,"
                         " CurStat INTEGER, SumRest NUMERIC(19,4), Address VARCHAR(70), AghCode INTEGER, TwnCode INTEGER,"
                         " StrCode INTEGER, TwnName VARCHAR(100), StrName VARCHAR(100), BldNum VARCHAR(15),"
                         " AprNum VARCHAR(15), Place VARCHAR(8), CurDate TIMESTAMP(0), SgnDate TIMESTAMP(0), Phonesms VARCHAR(30))"));
  try {
    if (P.FlgDir == kRegSent) {
      // One row per payer: the first state of the order 16, 32, 48, others wins, with its
      // latest contract.
      QString agrCond;
      if (P.AgrDate) agrCond = QStringLiteral(" AND ") + SqlDateRangeCond(QStringLiteral("SgnDate"), P.AgrDate->first, P.AgrDate->second);
      // The contract is the greatest AgrKey within the winning state, not among all the payer's
      // contracts: with contract 7 in state 16 and contract 10 in state 48, the row gets state 16
      // and contract 7. The contract date range filters before this choice, so it can change which
      // state wins.
      Exec(Q, QStringLiteral("INSERT INTO tmp_setl_ost (PayCode, CurStat, AghCode, Place)"
                             " SELECT CorCode, CurStat, AghCode, %1 FROM ("
                             "  SELECT CorCode, CurStat, MAX(AgrKey) AS AghCode, row_number() OVER (PARTITION BY CorCode"
                             "   ORDER BY CASE CurStat WHEN 16 THEN 1 WHEN 32 THEN 2 WHEN 48 THEN 3 ELSE 4 END) AS rn"
                             "  FROM AgrHdr WHERE CorSpr=2 AND CorCode<>0%2 GROUP BY CorCode, CurStat) s WHERE rn=1")
                  .arg(SqlStrLiteral(places[0]), agrCond));
      // Further places start as copies of the main place's rows, with the same state and contract.
      // This has to precede the balance update, which matches on payer and place together.
      for (int i = 1; i < places.size(); ++i)
        Exec(Q, QStringLiteral("INSERT INTO tmp_setl_ost (PayCode, CurStat, AghCode, Place)"
                               " SELECT PayCode, CurStat, AghCode, %1 FROM tmp_setl_ost WHERE Place = %2")
                    .arg(SqlStrLiteral(places[i]), SqlStrLiteral(places[0])));
      // The server has no statistics of a fresh temporary table; without them it joins row by row.
      Exec(Q, QStringLiteral("ANALYZE tmp_setl_ost"));
      // Payers without bills or payments aren't matched and keep a NULL SumRest, hence the
      // COALESCE in the filters below.
      Exec(Q, QStringLiteral("UPDATE tmp_setl_ost o SET SumRest = b.SumPrc FROM (%1) b"
                             " WHERE b.CodePay = o.PayCode AND b.Place = o.Place")
                  .arg(BalanceSql(PlaceCond(places), dateCond)));
      // A zero row of a further place goes whatever the state. Otherwise ZeroSum below could keep
      // two zero rows for one payer.
      if (places.size() > 1)
        Exec(Q, QStringLiteral("DELETE FROM tmp_setl_ost WHERE Place <> %1 AND COALESCE(SumRest,0) = 0").arg(SqlStrLiteral(places[0])));
      // The KeepRest range replaces the zero test: with 0 to 100, a balance of 50 is dropped while
      // 150 and -20 stay.
      QString drop = P.KeepRest ? RangeCond(QStringLiteral("COALESCE(SumRest,0)"), *P.KeepRest)
                                : QStringLiteral("COALESCE(SumRest,0) = 0");
      // ZeroSum narrows the deletion to state 48 or no state, so a payer in state 16 with a zero
      // balance stays in the registry.
      if (P.ZeroSum) drop += QStringLiteral(" AND COALESCE(CurStat,0) IN (48,0)");
      Exec(Q, QStringLiteral("DELETE FROM tmp_setl_ost WHERE ") + drop);
    } else {
      const QString curCond =
          P.Date.IsZero() ? QString() : QStringLiteral(" AND CurDate < %1").arg(SqlDateLiteral(P.Date.AddDays(1)));
      // One row per payer, with the latest date among the contracts in state 48 up to the end of
      // the chosen day.
      Exec(Q, QStringLiteral("INSERT INTO tmp_setl_ost (PayCode, CurDate, Place) SELECT CorCode, MAX(CurDate), 'flat'"
                             " FROM AgrHdr WHERE CorSpr=2 AND CorCode<>0 AND CurStat=48%1 GROUP BY CorCode")
                  .arg(curCond));
      // Takes the greatest AgrKey among the contracts of that date. IS NOT DISTINCT FROM also
      // matches a NULL date to a NULL date, where = would find no contract.
      Exec(Q, QStringLiteral("UPDATE tmp_setl_ost o SET AghCode = (SELECT MAX(AgrKey) FROM AgrHdr h WHERE h.CorSpr=2"
                             " AND h.CorCode=o.PayCode AND h.CurStat=48 AND h.CurDate IS NOT DISTINCT FROM o.CurDate)"));
      Exec(Q, QStringLiteral("UPDATE tmp_setl_ost o SET SgnDate = h.SgnDate FROM AgrHdr h WHERE h.AgrKey = o.AghCode"));
      // A payer who still has a contract in state 16 or 32 isn't wholly terminated and leaves the
      // list.
      Exec(Q, QStringLiteral("DELETE FROM tmp_setl_ost o WHERE EXISTS (SELECT 1 FROM AgrHdr h WHERE h.CorSpr=2"
                             " AND h.CorCode=o.PayCode AND h.CurStat IN (16,32))"));
      // Terminated payers get the full balance of the main place with no date limit. One place
      // means at most one balance row per payer, and the outer COALESCE turns a missing one into
      // 0.
      Exec(Q, QStringLiteral("UPDATE tmp_setl_ost o SET SumRest = COALESCE((SELECT SUM(SumPrc) FROM (%1) b"
                             " WHERE b.CodePay = o.PayCode), 0)")
                  .arg(BalanceSql(QStringLiteral("= 'flat'"), QString())));
    }
    Exec(Q, QStringLiteral("DELETE FROM tmp_setl_ost WHERE COALESCE(PayCode,0) = 0"));
    Exec(Q, QStringLiteral("ANALYZE tmp_setl_ost"));
    FillContractAddress(Q, QStringLiteral("tmp_setl_ost"));
    const QString db = Q->DatabaseName();
    // The phone is the first non-empty one by contract key, or an empty text when the payer has
    // none.
    if (P.Contract)
      Exec(Q, QStringLiteral("UPDATE tmp_setl_ost o SET Phonesms = COALESCE((SELECT h.Phonesms FROM AgrHdr h WHERE h.CorSpr=2"
                             " AND h.CorCode=o.PayCode AND COALESCE(h.Phonesms,'')<>'' ORDER BY h.AgrKey LIMIT 1), '')"));
    // A contract registry keeps the contract's address; the other ones prefer the individual's own.
    else if (ColumnExists(db, QStringLiteral("Flat"), QStringLiteral("Address")) &&
             ColumnExists(db, QStringLiteral("Flat"), QStringLiteral("FlgCity")))
      Exec(Q, QStringLiteral("UPDATE tmp_setl_ost o SET Address = left(f.Address, 70) FROM Flat f WHERE f.KeyCnt = o.PayCode"
                             " AND COALESCE(f.FlgCity,0) <> 0 AND COALESCE(f.Address,'') <> ''"));
    // These statements run after the zero and KeepRest filters, so those compare the bare balance,
    // while the Rest filter below is applied after them.
    const QStringList gross =
        OutgoingCommissionSql(QStringLiteral("tmp_setl_ost"), QStringLiteral("SumRest"), P.OuPrcFGUP, P.OuPrcTown);
    for (const QString& s : gross) Exec(Q, s);
    QString restCond;
    // Rest filters while the lines are copied, and for terminated registries alone; both ends of
    // the range are included.
    if (P.FlgDir == kRegTerminated && P.Rest) restCond = QStringLiteral(" WHERE ") + RangeCond(QStringLiteral("COALESCE(o.SumRest,0)"), *P.Rest);
    // The payer's name from the common reference of individuals, written with the line.
    Exec(Q, QStringLiteral("INSERT INTO %5 (HdrCode, PayCode, RestSum, Address, PayName%1)"
                           " SELECT %2, o.PayCode, o.SumRest, o.Address, left(r.name, 70)%3 FROM tmp_setl_ost o"
                           " LEFT JOIN AllRef r ON r.codespr = 2 AND r.code = o.PayCode%4 ORDER BY o.ID")
                .arg(QString(P.HasPlace ? QStringLiteral(", Place") : QString()) + (P.Contract ? QStringLiteral(", Phonesms") : QString()),
                     SqlIntLiteral(Key),
                     QString(P.HasPlace ? QStringLiteral(", o.Place") : QString()) + (P.Contract ? QStringLiteral(", o.Phonesms") : QString()),
                     restCond, RegistryLineTable(P.Contract)));
  } catch (...) {
    // Inside a failed transaction the drop waits for the rollback, which discards the table anyway.
    try {
      Exec(Q, QStringLiteral("DROP TABLE IF EXISTS tmp_setl_ost"));
    } catch (...) {
    }
    // The first error goes on to the caller, so the transaction rolls back; a failure of the drop
    // above is swallowed so that it can't take its place.
    throw;
  }
  Exec(Q, QStringLiteral("DROP TABLE IF EXISTS tmp_setl_ost"));
}

// Gives one entry per payer whatever number of lines the registry holds for him. Without the split
// the places are added up in Sum0 and Sum1 keeps its default: lines of 100 for flat and 20 for
// errflat give 120, with the split 100 and 20.
TOutgoingRegistry ReadOutgoingRegistry(TAmbQuery* Q, int Key, bool Analitic, bool HasPlace, bool Contract) {
  TOutgoingRegistry r;
  Open(Q, QStringLiteral("SELECT FlgDir, COALESCE(Type,0) AS Type, COALESCE(Service,0) AS Service%2 FROM %3 WHERE i_key = %1")
              .arg(Key)
              .arg(Contract ? QStringLiteral(", COALESCE(CouCode,0) AS CouCode") : QString(), RegistryHdrTable(Contract)));
  if (Q->Eof()) throw EAmbError(QStringLiteral("Реестр %1 не найден").arg(Key));
  r.Type = Q->FieldByName(QStringLiteral("Type"))->AsInteger();
  r.Service = Q->FieldByName(QStringLiteral("Service"))->AsInteger();
  if (Contract) r.CouCode = Q->FieldByName(QStringLiteral("CouCode"))->AsInteger();
  Q->Close();
  // The split needs the Place column, so asking for Analitic without it falls back to one sum.
  const bool split = Analitic && HasPlace;
  const QString s0 = split ? QStringLiteral("SUM(CASE WHEN Place = 'flat' THEN ROUND(COALESCE(RestSum,0),2) ELSE 0 END)")
                           : QStringLiteral("SUM(ROUND(COALESCE(RestSum,0),2))");
  const QString s1 = split ? QStringLiteral("SUM(CASE WHEN Place = 'errflat' THEN ROUND(COALESCE(RestSum,0),2) ELSE 0 END)")
                           : QStringLiteral("NULL::numeric");
  // Grouping is by PayCode alone, so name and address need an aggregate; MAX also skips a NULL in
  // one of the lines. PayCode as second sort key keeps the order of namesakes stable.
  Open(Q, QStringLiteral("SELECT PayCode, MAX(PayName) AS PayName, MAX(Address) AS Address, %1 AS RestSum0, %2 AS RestSum1"
                         " FROM %4 WHERE HdrCode = %3 GROUP BY PayCode ORDER BY MAX(PayName), PayCode")
              .arg(s0, s1)
              .arg(Key)
              .arg(RegistryLineTable(Contract)));
  for (; !Q->Eof(); Q->Next()) {
    TOutgoingPayer p;
    p.PayCode = Q->FieldByName(QStringLiteral("PayCode"))->AsInteger();
    p.PayName = Q->FieldByName(QStringLiteral("PayName"))->AsString();
    p.Address = Q->FieldByName(QStringLiteral("Address"))->AsString();
    p.Sum0 = Q->FieldByName(QStringLiteral("RestSum0"))->AsCurrency();
    if (split) p.Sum1 = Q->FieldByName(QStringLiteral("RestSum1"))->AsCurrency();
    r.Payers.push_back(p);
  }
  Q->Close();
  // The total is summed from the lines with the same rounding to 2 decimals as the payers' sums.
  // COALESCE makes it 0 for a registry without lines.
  Open(Q, QStringLiteral("SELECT COALESCE(SUM(ROUND(RestSum,2)),0) FROM %2 WHERE HdrCode = %1").arg(Key).arg(RegistryLineTable(Contract)));
  r.Total = Q->Fields(0)->AsCurrency();
  Q->Close();
  return r;
}

int StoreIncomingRegistry(TAmbQuery* Q, const TIncomingRegistry& R, int Type, int Service, bool HasReeNum, bool HasPlace,
                          bool Contract) {
  // Returns before the transaction opens, so a file without lines leaves no header behind.
  if (!R.HasLines) return 0;
  return InTransaction(Q, [&] {
    const TDateTime date = R.DateReg.IsZero() ? TDateTime::Today() : R.DateReg;
    // ReeNum is cut to 10 characters. It is filled in by the last arg call, which replaces its
    // markers in one pass, so a % mark in the number isn't taken for another marker.
    const int key = IntOf(Q, QStringLiteral("INSERT INTO %6 (FlgDir, DateReg, Type, Service, PayPacket%1)"
                                            " VALUES (1, %2, %3, %4, '-1'%5) RETURNING i_key")
                                 .arg(HasReeNum ? QStringLiteral(", ReeNum") : QString(), SqlDateLiteral(date))
                                 .arg(Type)
                                 .arg(Service)
                                 .arg(HasReeNum ? QStringLiteral(", ") + SqlStrLiteral(R.ReeNum.left(10)) : QString(),
                                      RegistryHdrTable(Contract)));
    // The lines' columns as arrays, unnested in their order, so the keys follow the file.
    for (size_t from = 0; from < R.Rows.size(); from += kArrayBatch) {
      // Each batch starts with fresh lists: 45000 rows go as 20000, 20000 and 5000. A row must add
      // one item to every list in use, because unnest pads a shorter array with NULLs and would
      // shift the values between payers.
      QStringList codes, names, addresses, sums, comms, places;
      for (size_t i = from; i < std::min(R.Rows.size(), from + kArrayBatch); ++i) {
        const TIncomingRow& row = R.Rows[i];
        codes << SqlIntLiteral(row.PayCode);
        names << row.PayName;
        addresses << row.Address;
        sums << SqlCurrExactLiteral(row.RestSum);
        comms << row.Comm;
        if (HasPlace) places << row.Place;
      }
      // Joined, not formatted: a payer's name may hold a % mark.
      const QString text = QStringLiteral("text");
      // The order of the arrays must match the names in u(c, n, a, s, m, p, o) below. Codes and
      // sums go unquoted, as they are already number literals.
      QString columns = ArrayLiteral(codes, false, QStringLiteral("int")) + QLatin1Char(',') + ArrayLiteral(names, true, text) +
                        QLatin1Char(',') + ArrayLiteral(addresses, true, text) + QLatin1Char(',') +
                        ArrayLiteral(sums, false, QStringLiteral("numeric")) + QLatin1Char(',') + ArrayLiteral(comms, true, text);
      if (HasPlace) columns += QLatin1Char(',') + ArrayLiteral(places, true, text);
      Exec(Q, QStringLiteral("INSERT INTO ") + RegistryLineTable(Contract) + QStringLiteral(" (HdrCode, PayCode, PayName, Address, RestSum, Comm") +
                  (HasPlace ? QStringLiteral(", Place") : QString()) + QStringLiteral(") SELECT ") + SqlIntLiteral(key) +
                  QStringLiteral(", u.c, u.n, u.a, u.s, u.m") + (HasPlace ? QStringLiteral(", u.p") : QString()) + QStringLiteral(" FROM unnest(") +
                  columns + QStringLiteral(") WITH ORDINALITY u(c, n, a, s, m") + (HasPlace ? QStringLiteral(", p") : QString()) +
                  QStringLiteral(", o) ORDER BY u.o"));
    }
    return key;
  });
}

TImportResult ImportRegistryFiles(TAmbQuery* Q, const QStringList& Files, const TIncomingOptions& O, int Type, int Service,
                                  bool HasReeNum, bool HasPlace, bool Contract) {
  TImportResult r;
  for (const QString& file : Files) {
    TIncomingOptions o = O;
    // Analitic is dropped when the table has no Place column, since a split by place couldn't be
    // stored.
    o.Analitic = O.Analitic && HasPlace;
    const TIncomingRegistry reg = ReadIncomingRegistry(file, o);
    // A file without lines answers 0 and adds no key.
    if (const int key = StoreIncomingRegistry(Q, reg, Type, Service, HasReeNum, HasPlace, Contract)) r.Keys.push_back(key);
    // Checked after storing, so the faulty file's registry is kept and reported along with the
    // flag. With an error in the second of three files, Keys may hold the first two and the third
    // isn't read.
    if (reg.ErrorLines > 0) {
      r.ReadErrors = true;
      break;
    }
  }
  return r;
}

bool PacketHasPayments(TAmbQuery* Q, const QString& Packet) {
  // Packets are numbered across centres: the server looks at every centre's payments.
  return IntOf(Q, QStringLiteral("SELECT AmbPacketTaken(%1)::int").arg(SqlStrLiteral(Packet))) > 0;
}

// Text that isn't a number reads as 0 and so falls back to the registry's key. With PayPacket "-1"
// and key 57 the packet is 57; if 57 is taken and the greatest number is 840, it becomes 841.
int NextPacketNumber(TAmbQuery* Q, int Key, const QString& PayPacket) {
  int n = PayPacket.trimmed().toInt();
  if (n == 0 || n == -1) n = Key;
  if (PacketHasPayments(Q, QString::number(n)))
    n = IntOf(Q, QStringLiteral("SELECT COALESCE(AmbTopPacketNumber(), 0) + 1"));
  return n;
}

// Both reasons can appear together, each on its own line after a carriage return.
QString TGenerateResult::ErrorsText() const {
  if (!MissingCode && !ZeroSum) return QString();
  QString s = QStringLiteral("Были ошибки:");
  if (MissingCode) s += QStringLiteral("\rне определен код плательщика");
  if (ZeroSum) s += QStringLiteral("\rнулевая сумма");
  return s;
}

TGenerateResult GeneratePayments(TAmbQuery* Q, int Key, const TGenerateParams& P) {
  return InTransaction(Q, [&] {
    TGenerateResult r;
    // Taken before the header is read: two workstations that had both looked for a free number
    // first could choose the same one.
    Exec(Q, QStringLiteral("SELECT AmbSerialize('%1')").arg(kPacketLock));
    // FOR UPDATE holds the header row until the transaction ends, so its PayPacket can't change
    // between this read and the update below.
    Open(Q, QStringLiteral("SELECT PayPacket, DateReg FROM AgrBnkHdr WHERE i_key = %1 FOR UPDATE").arg(Key));
    if (Q->Eof()) throw EAmbError(QStringLiteral("Реестр %1 не найден").arg(Key));
    const QString stored = Q->FieldByName(QStringLiteral("PayPacket"))->AsString();
    const TDateTime dateReg = Q->FieldByName(QStringLiteral("DateReg"))->AsDateTime();
    Q->Close();
    // A real packet that already has payments means this registry was paid: the result goes back
    // with Done false and nothing is written. A stored packet without payments passes on and may
    // be used again.
    if (stored.trimmed() != QStringLiteral("-1") && stored.trimmed() != QStringLiteral("0") && PacketHasPayments(Q, stored))
      return r;
    r.Packet = NextPacketNumber(Q, Key, stored);
    if (QString::number(r.Packet) != stored.trimmed())
      Exec(Q, QStringLiteral("UPDATE AgrBnkHdr SET PayPacket = %1 WHERE i_key = %2").arg(SqlStrLiteral(QString::number(r.Packet))).arg(Key));
    // Where AgrBnk has no Place column, the payments are put on flat.
    const bool hasPlace = ColumnExists(Q->DatabaseName(), QStringLiteral("AgrBnk"), QStringLiteral("Place"));
    // The left join keeps lines whose payer isn't found in Flat; they get no NumCnt.
    Open(Q, QStringLiteral("SELECT b.PayCode, b.RestSum, %1 AS Place, f.NumCnt FROM AgrBnk b LEFT JOIN Flat f ON f.KeyCnt = b.PayCode"
                           " WHERE b.HdrCode = %2 ORDER BY b.PayName, b.i_key")
                .arg(hasPlace ? QStringLiteral("COALESCE(b.Place,'flat')") : QStringLiteral("'flat'::varchar"))
                .arg(Key));
    // The part shared by the payments, in the order of the first 13 columns of the INSERT below,
    // so the two must change together. DateReg is the payment date and DateRec the registry's
    // date; the legal entity fills both CodeSrc and CodeRec. A zero BudCode is written as NULL.
    const QString fixed =
        QStringLiteral("0, %1, %2, %3, %4, %4, 1, 1, 2, 2, %5, 'Электронный платеж', %6")
            .arg(SqlStrLiteral(QString::number(r.Packet)), SqlDateLiteral(P.PayDate),
                 dateReg.IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(dateReg), SqlIntLiteral(P.LegalCode),
                 SqlIntLiteral(P.PayType), P.BudCode ? SqlIntLiteral(P.BudCode) : QStringLiteral("NULL"));
    // The rows are gathered as text first because the inserts use the same query, and running one
    // would close the result being read.
    QStringList values;
    for (; !Q->Eof(); Q->Next()) {
      const int code = Q->FieldByName(QStringLiteral("PayCode"))->AsInteger();
      const Currency sum = Q->FieldByName(QStringLiteral("RestSum"))->AsCurrency();
      // Tested before the sum, so a line lacking both reports the missing code alone.
      if (code == 0) {
        r.MissingCode = true;
        continue;
      }
      if (sum == Currency()) {
        r.ZeroSum = true;
        continue;
      }
      const QString numCnt = Q->FieldByName(QStringLiteral("NumCnt"))->AsString();
      // The payment gets the net amount after commission, while the zero test above looks at the
      // line's own sum.
      const Currency net = IncomingCommission(sum, P.InPrcTown, P.InPrcFGUP).Net;
      values << QStringLiteral("(%1,%2,%3,%4,%5,%5)")
                    .arg(fixed, SqlStrLiteral(Q->FieldByName(QStringLiteral("Place"))->AsString()), SqlIntLiteral(code),
                         SqlCurrExactLiteral(net), numCnt.isEmpty() ? QStringLiteral("NULL") : SqlStrLiteral(numCnt));
    }
    Q->Close();
    // No rows means no INSERT at all, rather than one with an empty VALUES list.
    for (qsizetype from = 0; from < values.size(); from += kInsertBatch) {
      Exec(Q, QStringLiteral("INSERT INTO pay (FlgDir, Packet, DateReg, DateRec, CodeSrc, CodeRec, SprSrc, SprRec, SprPay,"
                             " SprDst, CodeType, Comm, BudCode, Place, CodePay, SumPrc, NumRec, NumReg) VALUES ") +
                  values.mid(from, kInsertBatch).join(QLatin1Char(',')));
    }
    r.Payments = static_cast<int>(values.size());
    // Has to follow the inserts, as keypay isn't among their columns and is known once the rows
    // exist. Each new payment becomes its own group; the NULL test leaves rows already grouped
    // alone.
    Exec(Q, QStringLiteral("UPDATE pay SET KeyGroup = keypay, CodeDst = CodePay WHERE Packet = %1 AND KeyGroup IS NULL")
                .arg(SqlStrLiteral(QString::number(r.Packet))));
    // Also set when every line was skipped: Done with zero Payments differs from the early return
    // for a registry already paid.
    r.Done = true;
    return r;
  });
}

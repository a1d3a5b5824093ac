/*
 * Links entries to the documents behind them, by a table of document kinds. Filling names looks up
 * the kind, lets NameOf choose a name expression with its joins, and sends one UPDATE that ties
 * the report rows to the document table. The existence test uses the same table of kinds but skips
 * those not marked for it. In the built SQL, Src is the document and Dst the row being filled, and
 * the expressions rely on these aliases.
 */
#include "DocCounterparty.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "Employee.h"
#include "Firm.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QRegularExpression>

namespace {

// One document kind: the name stored with entries, the table that holds the documents and that
// table's key column.
struct TDocKind {
  const char* Kind;
  const char* Table;
  const char* Key;
  bool Exists;  // takes part in the existence test
};

// Both notice kinds read AmbNotice and are marked false, so DocumentExists treats them like
// unknown kinds. A new kind also needs a branch in NameOf, or it falls to the last one, which
// expects a DstReg column.
const TDocKind kKinds[] = {
    {"korder", "KASSORDER", "Code", true},   {"border", "BANKDORDER", "Code", true}, {"rspdoc", "RSPDOC", "Code", true},
    {"StorDoc", "StorDoc", "KeyDoc", true},  {"Bill", "Bill", "KeyBill", true},      {"Pay", "Pay", "KeyPay", true},
    {"MfMove", "MfMove", "i_key", true},     {"MfShzHdr", "MfShzHdr", "i_Key", true}, {"Notice", "AmbNotice", "Id", false},
    {"DstNotice", "AmbNotice", "Id", false},
};

// The result points into the constant array, so it stays valid and must not be freed; null means
// the kind is unknown or, for the existence test, not marked for it.
const TDocKind* FindKind(const QString& Kind, bool ForExistence) {
  for (const TDocKind& k : kKinds)
    if (Kind.compare(QLatin1String(k.Kind), Qt::CaseInsensitive) == 0 && (k.Exists || !ForExistence)) return &k;
  return nullptr;
}

// Table and column names are inserted as bare text, where quoting as a value is no help, so a name
// with a space, quote or dot inside throws instead of reaching the statement.
QString Ident(const QString& Name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(Name).hasMatch()) throw EBuhException(QStringLiteral("Неверное имя в запросе: ") + Name);
  return Name;
}

// An employee's name under Alias through the employee reference, joined on KeyExpr.
QString EmployeeJoin(const QString& Alias, const QString& KeyExpr) {
  if (TEmpRefClass* ref = EmployeeRef()) return ref->GetJoin(Alias, KeyExpr);
  return SqlLeftJoin(QStringLiteral("Employee ") + Alias, Alias + QStringLiteral(".keyemp=") + KeyExpr);
}
// Goes together with EmployeeJoin under the same alias: both choose between the reference and the
// plain Employee table by the same test, so the name fits the table that was joined.
QString EmployeeName(const QString& Alias) {
  if (TEmpRefClass* ref = EmployeeRef()) return ref->QualifiedName(Alias);
  return SqlPersonNameExpr(Alias + QLatin1Char('.'));
}

// Brings in the aliases Pay and Rec, which the name expressions of the StorDoc, Bill and Pay kinds
// use.
const QString kPayRecJoins = SqlLeftJoinAllRef(QStringLiteral("Pay"), QStringLiteral("Src.SprPay"), QStringLiteral("Src.CodePay")) +
                             QLatin1Char(' ') +
                             SqlLeftJoinAllRef(QStringLiteral("Rec"), QStringLiteral("Src.SprRec"), QStringLiteral("Src.CodeRec"));

// The name expression of a kind and the joins it needs.
void NameOf(const TDocKind& K, QString& Expr, QStringList& Joins) {
  const QString kind = QString::fromLatin1(K.Kind).toLower();
  if (kind == QLatin1String("korder")) {
    Expr = QStringLiteral("Src.KorrName");
  } else if (kind == QLatin1String("border")) {
    Expr = QStringLiteral("Ref.Name");
    Joins << SqlLeftJoinAllRef(QStringLiteral("Ref"), QStringLiteral("Src.KorrType"), QStringLiteral("Src.KorrCode"));
  } else if (kind == QLatin1String("rspdoc")) {
    Expr = EmployeeName(QStringLiteral("Ref"));
    Joins << EmployeeJoin(QStringLiteral("Ref"), QStringLiteral("Src.CodeEmp"));
  } else if (kind == QLatin1String("stordoc")) {
    const QString dst = EmployeeName(QStringLiteral("RspDst"));
    const QString src = EmployeeName(QStringLiteral("RspSrc"));
    const QString firm = SqlIntLiteral(CurrentFirmCode());
    // The first WHEN that holds wins, so the order is the priority: the document's own receiver
    // when RspDoc is 1, then the rules of its definition ddd, then the payer and recipient, then
    // the employees. Code 0 and the current firm are passed over: with firm 7, a document paid by
    // 7 moves on to the recipient. Without a definition row the ddd columns are null and those
    // branches do not hold.
    Expr = QStringLiteral("CASE WHEN Src.RspDoc=1 AND COALESCE(Src.RspDst,0)<>0 THEN ") + dst +
           QStringLiteral(" WHEN ddd.cdefsrc>0 AND ddd.Name LIKE 'СЧЕТ-ФАКТУРА%' THEN Pay.Name") +
           QStringLiteral(" WHEN ddd.cdefdst>0 AND ddd.Name LIKE 'СЧЕТ-ФАКТУРА%' THEN ") + dst +
           QStringLiteral(" WHEN COALESCE(ddd.rspdst,0)=0 AND ddd.rspSrc>0 THEN ") + src +
           QStringLiteral(" WHEN COALESCE(ddd.rspdst,0)>0 THEN ") + dst +
           QStringLiteral(" WHEN COALESCE(Src.SprPay,0)=1 AND NOT COALESCE(Src.CodePay,0) IN (0,") + firm + QStringLiteral(") THEN Pay.Name") +
           QStringLiteral(" WHEN COALESCE(Src.SprRec,0)=1 AND NOT COALESCE(Src.CodeRec,0) IN (0,") + firm + QStringLiteral(") THEN Rec.Name") +
           QStringLiteral(" WHEN COALESCE(Src.RspDst,0)<>0 THEN ") + dst + QStringLiteral(" ELSE ") + src + QStringLiteral(" END");
    Joins << QStringLiteral("LEFT OUTER JOIN StorDocDef ddd ON ddd.KeyDoc=Src.DefCode") << kPayRecJoins
          << EmployeeJoin(QStringLiteral("RspDst"), QStringLiteral("Src.RspDst")) << EmployeeJoin(QStringLiteral("RspSrc"), QStringLiteral("Src.RspSrc"));
  } else if (kind == QLatin1String("bill") || kind == QLatin1String("pay")) {
    // Only direction 0 shows the payer; any other value, null included, shows the recipient.
    Expr = QStringLiteral("CASE Src.FlgDir WHEN 0 THEN Pay.Name ELSE Rec.Name END");
    Joins << kPayRecJoins;
  } else if (kind == QLatin1String("mfmove")) {
    Expr = QStringLiteral("CASE mf.FlgDir WHEN 1 THEN ") + EmployeeName(QStringLiteral("Mol")) + QStringLiteral(" WHEN 3 THEN db.Name ELSE '' END");
    // The mf join has to come first, because the db join takes its keys from it.
    Joins << QStringLiteral("LEFT OUTER JOIN MfMoveDoc mf ON mf.i_Key=Src.DocCode")
          << QStringLiteral("LEFT OUTER JOIN AllRef db ON db.CodeSpr=mf.DbOrgSpr AND db.Code=mf.DbOrgCode")
          << EmployeeJoin(QStringLiteral("Mol"), QStringLiteral("Src.KrEmpCode"));
  } else if (kind == QLatin1String("mfshzhdr")) {
    Expr = QStringLiteral("Src.Comm");
  } else {
    // The remaining kinds are the notices. FillDocCounterpartyNames recognises this case by the
    // "Cou." at the start of the expression, so the alias must not change in one place only.
    Expr = QStringLiteral("Cou.Name");
    Joins << SqlLeftJoin(QStringLiteral("tmp_Cou Cou"), QStringLiteral("Cou.Id=Src.DstReg"));
  }
}

}  // namespace

void FillDocCounterpartyNames(TAmbQuery* Query, const QString& DocKind, const QString& Table, const QString& KindField,
                              const QString& KeyField, const QString& NameField) {
  // An unknown kind, or one whose table is absent, leaves the rows untouched without an error.
  const TDocKind* k = FindKind(DocKind.trimmed(), false);
  if (!k) return;
  const QString table = QString::fromLatin1(k->Table);
  if (!TableExists(table, Query->DatabaseName())) return;
  QString expr;
  QStringList joins;
  NameOf(*k, expr, joins);
  if (expr.startsWith(QLatin1String("Cou."))) {
    // The centres' table lives on the connection.
    if (TAmbDatabase* db = FindAmbDatabase(Query->DatabaseName())) EnsureCouTable(db);
  }
  Query->Close();
  // The joins refer to Src and never to Dst, since PostgreSQL does not let a join condition in
  // FROM use the updated table; Dst is tied in WHERE instead. Rows whose document is not found
  // keep the name they had. The kind is lowered on both sides to match ignoring case.
  RunQueryLines(Query, false,
                QStringList{QStringLiteral("UPDATE ") + Ident(Table) + QStringLiteral(" Dst SET ") + Ident(NameField) + QLatin1Char('=') + expr,
                            QStringLiteral("FROM ") + table + QStringLiteral(" Src")}
                    << joins
                    << QStringLiteral("WHERE lower(Dst.") + Ident(KindField) + QStringLiteral(")=") + QuoteSqlStr(DocKind.trimmed().toLower()) +
                           QStringLiteral(" AND Dst.") + Ident(KeyField) + QStringLiteral("=Src.") + QString::fromLatin1(k->Key));
}

bool DocumentExists(TAmbQuery* Query, const QString& DocKind, int DocId) {
  const QString kind = DocKind.trimmed();
  if (kind.isEmpty()) return false;
  const TDocKind* k = FindKind(kind, true);
  // What cannot be looked up counts as existing, so that a caller does not take such a document
  // for a deleted one. Only a known kind with its table present can give false here.
  if (!k || !TableExists(QString::fromLatin1(k->Table), Query->DatabaseName())) return true;
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT 1 FROM ") + QString::fromLatin1(k->Table),
                              QStringLiteral("WHERE ") + QString::fromLatin1(k->Key) + QLatin1Char('=') + SqlIntLiteral(DocId),
                              QStringLiteral("LIMIT 1")});
  const bool found = !Query->IsEmpty();
  Query->Close();
  return found;
}

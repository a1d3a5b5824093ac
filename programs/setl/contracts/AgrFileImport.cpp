/*
 * Creates a contract in the database from a parsed file and the reference codes matched to it.
 * Everything runs in one lambda given to RunAgrTransaction, on a single query object that each
 * step closes after use. The order matters: the header insert returns the key that later rows
 * carry, the object insert returns the key for the terms and lines, and the parameter defaults
 * must exist before the file's values are laid over them. The type's template decides how much is
 * copied, and its absence only sets a warning.
 */
#include "AgrFileImport.h"

#include "AgrTransaction.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

#include <algorithm>

namespace {

// A name absent from the map reads as an empty string, so callers need not check whether the file
// carried the line.
QString Str(const TAgrFileData& F, const char* Name) { return SqlStrLiteral(F.Values.value(QLatin1String(Name)).trimmed()); }

// Absent or non-numeric text gives 0.
int IntOf(const TAgrFileData& F, const char* Name) { return F.Values.value(QLatin1String(Name)).trimmed().toInt(); }

// Zero or less means that no reference was matched; NULL is stored then, so no row refers to a
// code 0.
QString CodeOrNull(int Code) { return Code > 0 ? SqlIntLiteral(Code) : QStringLiteral("NULL"); }

// The columns Source and Target share, in Source's order, less Excluded.
QString SharedColumns(TAmbQuery* Q, const QString& Source, const QString& Target, const QStringList& Excluded) {
  // The catalogue holds unquoted names in lower case, so names are lowered before comparing. The
  // result is used both as the insert list and as the select list, which keeps source and target
  // columns in step whatever columns the two tables have.
  QStringList ex;
  for (const QString& e : Excluded) ex << SqlStrLiteral(e.toLower());
  RunQueryLines(Q, true,
                {QStringLiteral("SELECT string_agg(a.column_name, ',' ORDER BY a.ordinal_position) FROM information_schema.columns a"
                                " JOIN information_schema.columns b ON b.table_schema=a.table_schema AND b.table_name=") +
                     SqlStrLiteral(Target.toLower()) + QStringLiteral(" AND b.column_name=a.column_name WHERE a.table_name=") +
                     SqlStrLiteral(Source.toLower()) + QStringLiteral(" AND a.table_schema=current_schema()") +
                     (ex.isEmpty() ? QString() : QStringLiteral(" AND a.column_name NOT IN (") + ex.join(QLatin1Char(',')) + QLatin1Char(')'))});
  // string_agg returns one row even when nothing matches, with NULL in it; that becomes an empty
  // string, and callers then leave out the separating comma.
  const QString cols = Q->Fields(0)->IsNull() ? QString() : Q->Fields(0)->AsString();
  Q->Close();
  return cols;
}

// Also runs the inserts that end in RETURNING, handing back the new key. No row and NULL both give
// 0, which the caller takes as "none".
int ScalarIntOf(TAmbQuery* Q, const QString& Sql) {
  RunQueryLines(Q, true, {Sql});
  const int v = Q->IsEmpty() || Q->Fields(0)->IsNull() ? 0 : Q->Fields(0)->AsInteger();
  Q->Close();
  return v;
}

}  // namespace

int ImportAgreementData(TAmbQuery* Query, const TAgrFileData& File, const TAgrImportCodes& Codes, QString& Warning) {
  TAmbQuery* q = Query;
  int key = 0;
  Warning.clear();
  // An empty or invalid start date gives none.
  TDateTime begDate;
  // An unreadable date does not stop the import; the contract is created with a NULL start date.
  try {
    const QString text = File.Values.value(QStringLiteral("BegDate")).trimmed();
    if (!text.isEmpty()) begDate = StrToDateDmy(text);
  } catch (const std::exception&) {
    begDate = TDateTime();
  }
  const QString beg = begDate.IsZero() ? QStringLiteral("NULL") : SqlDateLiteral(begDate);
  const QString type = SqlIntLiteral(Codes.TypeCode);
  RunAgrTransaction(q, [&] {
    // The same owner code fills both CorCode and DstCode. RETURNING gives the key at once, and the
    // later inserts depend on it.
    key = ScalarIntOf(q, QStringLiteral("INSERT INTO AgrHdr (Kind, CurStat, HstCode, CorSpr, CorCode, DstSpr, DstCode, RecCode, AgrNum, BegDate,"
                                        " TypeCode, Only1Obj) VALUES (2, 0, 0, 2, ") +
                               CodeOrNull(Codes.CorCode) + QStringLiteral(", 2, ") + CodeOrNull(Codes.CorCode) + QStringLiteral(", ") +
                               CodeOrNull(Codes.RecCode) + QStringLiteral(", ") + Str(File, "AgrNum") + QStringLiteral(", ") + beg +
                               QStringLiteral(", ") + type + QStringLiteral(", ") + SqlIntLiteral(IntOf(File, "Only1Obj")) +
                               QStringLiteral(") RETURNING AgrKey"));
    const QString k = SqlIntLiteral(key);
    // If the type has several templates, the one with the lowest ObjKey is used. A result of 0
    // means none, and the steps below branch on it.
    const int tpl = ScalarIntOf(q, QStringLiteral("SELECT ObjKey FROM AgrObjSh WHERE AgrCode=") + type + QStringLiteral(" ORDER BY ObjKey LIMIT 1"));
    if (tpl == 0) {
      RunQueryLines(q, true, {QStringLiteral("SELECT COALESCE(Name,'') FROM AgrType WHERE KeyAgrType=") + type});
      Warning = QStringLiteral("Нет шаблона для договоров") + (q->IsEmpty() ? QString() : q->Fields(0)->AsString().trimmed());
      q->Close();
    }
    const QString t = SqlIntLiteral(tpl);
    // A template without a sum column gives 0 for it.
    QStringList sumList;
    // The value is a subquery placed inside the object insert. With template 7 it reads
    // COALESCE((SELECT LstSum FROM AgrObjSh WHERE ObjKey=7),0), so a NULL sum is also stored as 0.
    // Without a template the column check is skipped.
    for (const char* c : {"LstSum", "TimeSum", "PlnSum"})
      sumList << (tpl && ColumnExists(q->DatabaseName(), QStringLiteral("AgrObjSh"), QLatin1String(c))
                      ? QStringLiteral("COALESCE((SELECT %1 FROM AgrObjSh WHERE ObjKey=%2),0)").arg(QLatin1String(c)).arg(tpl)
                      : QStringLiteral("0"));
    const QString sums = sumList.join(QStringLiteral(", "));
    if (tpl)
      RunQueryLines(q, false,
                    {QStringLiteral("UPDATE AgrHdr h SET TaxRate=s.TaxRate, TaxSum=s.TaxSum FROM AgrObjSh s WHERE s.ObjKey=") + t +
                     QStringLiteral(" AND h.AgrKey=") + k});
    q->Close();
    // The same flag adds both the column and its value below; changing one without the other would
    // misalign the insert.
    const bool hasBeg = ColumnExists(q->DatabaseName(), QStringLiteral("AgrObj"), QStringLiteral("BegDate"));
    const int obj = ScalarIntOf(
        q, QStringLiteral("INSERT INTO AgrObj (AgrCode, Kind, TwnCode, RgnCode, StrCode, BldNum, FlrNum, AprNum, EntNum, LstSum, TimeSum, PlnSum") +
               (hasBeg ? QStringLiteral(", BegDate") : QString()) + QStringLiteral(") VALUES (") + k + QStringLiteral(", 2, ") +
               CodeOrNull(Codes.TwnCode) + QStringLiteral(", ") + CodeOrNull(Codes.RgnCode) + QStringLiteral(", ") + CodeOrNull(Codes.StrCode) +
               QStringLiteral(", ") + Str(File, "BldNum") + QStringLiteral(", ") + Str(File, "FlrNum") + QStringLiteral(", ") +
               Str(File, "AprNum") + QStringLiteral(", ") + Str(File, "EntNum") + QStringLiteral(", ") + sums +
               (hasBeg ? QStringLiteral(", ") + beg : QString()) + QStringLiteral(") RETURNING ObjKey"));
    const QString o = SqlIntLiteral(obj);
    QStringList sql;
    for (const TAgrFileTrust& p : File.Trust)
      sql << QStringLiteral("INSERT INTO AgrTrust (AgrCode, Name, TrsKind, Address, HomePhone, WorkPhone, Comm) VALUES (") + k +
                 QStringLiteral(", ") + SqlStrLiteral(p.Name) + QStringLiteral(", ") + SqlIntLiteral(p.TrsKind) + QStringLiteral(", ") +
                 SqlStrLiteral(p.Address) + QStringLiteral(", ") + SqlStrLiteral(p.HomePhone) + QStringLiteral(", ") +
                 SqlStrLiteral(p.WorkPhone) + QStringLiteral(", ") + SqlStrLiteral(p.Comm) + QStringLiteral(");");
    // Every parameter of the type is created first with its default value. The updates after it
    // only change existing rows, so a file parameter the type does not have matches nothing and
    // adds nothing.
    sql << QStringLiteral("INSERT INTO AgrParValue (AgrCode, ParName, ParComm, ParValue, Agr_ID) SELECT ") + k +
               QStringLiteral(", Name, Comm, DefValue, 0 FROM AgrParm WHERE AgrTypeCode=") + type + QStringLiteral(" ORDER BY KeyPar;");
    for (size_t i = 0; i < std::min<size_t>(File.Params.size(), 100); ++i) {
      const TAgrFileParam& p = File.Params[i];
      // The first parameter without a name ends the list; those after it are not applied.
      if (p.Name.isEmpty()) break;
      // A parameter is matched by name and comment together, which separates parameters that share
      // a name. A NULL comment in the table matches an empty one from the file.
      sql << QStringLiteral("UPDATE AgrParValue SET ParValue=") + SqlStrLiteral(p.Value) + QStringLiteral(" WHERE AgrCode=") + k +
                 QStringLiteral(" AND COALESCE(Agr_ID,0)=0 AND ParName=") + SqlStrLiteral(p.Name) + QStringLiteral(" AND COALESCE(ParComm,'')=") +
                 SqlStrLiteral(p.Comm) + QLatin1Char(';');
    }
    RunQueryLines(q, false, sql);
    q->Close();
    // These nine columns pair by position with the nine values in ownValues, so both strings must
    // be changed together.
    const QString own = QStringLiteral("AgrCode, ObjCode, HstCode, Oper, SqnStat, HasDog, NeedM, Comm, Phone");
    const QString ownValues = k + QStringLiteral(", ") + o + QStringLiteral(", 0, 1, 0, ") + SqlIntLiteral(IntOf(File, "HasDog")) +
                              QStringLiteral(", ") + SqlIntLiteral(IntOf(File, "NeedM")) + QStringLiteral(", ") + Str(File, "Comm") +
                              QStringLiteral(", ") + Str(File, "Phone");
    if (tpl) {
      // The columns already in own are excluded because PostgreSQL rejects a column named twice in
      // an insert. ObjKey is excluded so that the new row does not take over the template's key.
      const QString cols = SharedColumns(q, QStringLiteral("AgrObjSh"), QStringLiteral("AgrObjSch"),
                                         {QStringLiteral("ObjKey"), QStringLiteral("AgrCode"), QStringLiteral("ObjCode"), QStringLiteral("HstCode"),
                                          QStringLiteral("Oper"), QStringLiteral("SqnStat"), QStringLiteral("HasDog"), QStringLiteral("NeedM"),
                                          QStringLiteral("Comm"), QStringLiteral("Phone"), QStringLiteral("Kind"), QStringLiteral("TaxSum"),
                                          QStringLiteral("TaxRate"), QStringLiteral("MOtv")});
      const QString lst = SharedColumns(q, QStringLiteral("AgrObjLstSh"), QStringLiteral("AgrObjLst"),
                                        {QStringLiteral("LstKey"), QStringLiteral("AgrCode"), QStringLiteral("ObjCode"), QStringLiteral("HstCode")});
      // The first statement puts the contract's own constants beside the columns of the one
      // template row. The second copies all list lines of the type, found by AgrCode and not by
      // the template's key, in LstKey order.
      RunQueryLines(q, false,
                    {QStringLiteral("INSERT INTO AgrObjSch (") + own + (cols.isEmpty() ? QString() : QLatin1Char(',') + cols) +
                         QStringLiteral(") SELECT ") + ownValues + (cols.isEmpty() ? QString() : QLatin1Char(',') + cols) +
                         QStringLiteral(" FROM AgrObjSh WHERE ObjKey=") + t + QLatin1Char(';'),
                     QStringLiteral("INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode") + (lst.isEmpty() ? QString() : QLatin1Char(',') + lst) +
                         QStringLiteral(") SELECT ") + k + QStringLiteral(", ") + o + QStringLiteral(", 0") +
                         (lst.isEmpty() ? QString() : QLatin1Char(',') + lst) + QStringLiteral(" FROM AgrObjLstSh WHERE AgrCode=") + type +
                         QStringLiteral(" ORDER BY LstKey;")});
    } else {
      // Without a template the terms row holds only the contract's own values, and no list lines
      // are created.
      RunQueryLines(q, false, {QStringLiteral("INSERT INTO AgrObjSch (") + own + QStringLiteral(") VALUES (") + ownValues + QLatin1Char(')')});
    }
    q->Close();
  });
  return key;
}

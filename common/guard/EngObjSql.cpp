/*
 * Supplies the technical lists with matching pieces of SQL and grid column texts, and runs a few
 * look-ups of objects and contracts. The pieces work in sets: a declaration, a column list and a
 * select list name the same columns in the same order, so a change to one has to be carried
 * through its set. Select texts that use Str need StreetJoin in the same query.
 * CollectObjectAgreements fills temporary tables that ObjectAgreementsJoin then reads and
 * DropObjectAgreementsSql removes.
 */
#include "EngObjSql.h"

#include "AgrRef.h"
#include "AgrStates.h"
#include "AmbDatabase.h"
#include "AmbForm.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldRec.h"
#include "Flat.h"
#include "GridCustomDataSet.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "Workplace.h"

#include <algorithm>

namespace {

// "o" becomes "o." and an empty prefix stays empty, so one text serves queries with and without an
// alias.
QString Pfx(const QString& Prefix) { return Prefix.isEmpty() ? QString() : Prefix + QLatin1Char('.'); }

// The width of a reference's name column; Fallback when the reference or its column is missing.
int NameWidth(TCustomRef* Ref, int Fallback) {
  const TFldRec* f = Ref ? Ref->FieldByRole(RefRoleName) : nullptr;
  // The cast gives null for a null field as well as for one that is not a string, so the next line
  // covers both with the fallback.
  const auto* text = dynamic_cast<const TFldString*>(f);
  return text && text->Size() > 0 ? text->Size() : Fallback;
}

int StreetWidth() { return NameWidth(StreetRef(), 100); }

// Tests the field itself, then its children depth first, ignoring case; the first match wins.
TFltField* FindByName(TFltField* Field, const QString& Name) {
  if (Field->objectName().compare(Name, Qt::CaseInsensitive) == 0) return Field;
  for (int i = 0; i < Field->GetChildCount(); ++i)
    if (TFltField* f = FindByName(Field->GetChild(i), Name)) return f;
  return nullptr;
}

// A null Filter ends the loop at once and gives null.
TFltField* FindByName(TDBFlt* Filter, const QString& Name) {
  for (int i = 0; Filter && i < Filter->GetFieldCount(); ++i)
    if (TFltField* f = FindByName(Filter->GetField(i), Name)) return f;
  return nullptr;
}

QString Varchar(const QString& Name, int Width) {
  return Name + QStringLiteral(" VARCHAR(") + QString::number(Width) + QStringLiteral(") NULL");
}

// Joins the parts as "Объект;TcoName;30". Nothing is escaped, so neither title nor field may
// contain a semicolon.
QString Column(const char* Title, const QString& Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + Field + QLatin1Char(';') + QString::number(Width);
}

}  // namespace

// ---- address ----

QString AddressColumnsDecl() {
  return Varchar(QStringLiteral("StrName"), StreetWidth()) + QStringLiteral(",BldNum VARCHAR(15) NULL,AprNum VARCHAR(15) NULL");
}

QString AddressColumnList() { return QStringLiteral("StrName,BldNum,AprNum"); }

// The street comes from the joined Str whatever the prefix is; just building and flat belong to
// the prefixed table.
QString AddressSelectList(const QString& Prefix) {
  const QString p = Pfx(Prefix);
  return QStringLiteral("Str.Name,") + p + QStringLiteral("BldNum,") + p + QStringLiteral("AprNum");
}

// For a source that already has the street's name in StrName, so no join to the reference is
// needed.
QString AddressPrefixedList(const QString& Prefix) {
  const QString p = Pfx(Prefix);
  return p + QStringLiteral("StrName,") + p + QStringLiteral("BldNum,") + p + QStringLiteral("AprNum");
}

// The SET list of an UPDATE. The street is fetched by a subquery, so the statement needs no
// StreetJoin; an unknown street code sets StrName to NULL.
QString AddressUpdateList(const QString& Prefix) {
  const QString p = Pfx(Prefix);
  return QStringLiteral("StrName=(SELECT Str.Name FROM Reference Str WHERE Str.Code=") + p +
         QStringLiteral("StrCode),BldNum=") + p + QStringLiteral("BldNum,AprNum=") + p + QStringLiteral("AprNum");
}

// The outer join keeps rows without a street. The alias Str is relied on by AddressSelectList and
// AddressValueSql.
QString StreetJoin(const QString& CodeColumn) {
  return QStringLiteral("LEFT OUTER JOIN Reference Str ON Str.Code=") + CodeColumn;
}

// 32 covers a space, a building of 15, a dash and a flat of 15, the widths used in
// AddressColumnsDecl. A street width of 100 gives 132; from 223 on the limit of 255 applies.
QString AddressColumnDecl() { return Varchar(QStringLiteral("Address"), std::min(StreetWidth() + 32, 255)); }

// Gives "Садовая 5-12", or "Садовая 5" without a flat. Each part goes through COALESCE because one
// NULL in a || chain would make the whole address NULL. FormatAddress builds the same form in C++,
// so the two should change together.
QString AddressValueSql(const QString& Prefix) {
  const QString p = Pfx(Prefix);
  return QStringLiteral("COALESCE(Str.Name,'')||' '||COALESCE(") + p + QStringLiteral("BldNum,'')||CASE WHEN COALESCE(") +
         p + QStringLiteral("AprNum,'')<>'' THEN '-'||") + p + QStringLiteral("AprNum ELSE '' END");
}

QString FormatAddress(const QString& Street, const QString& Building, const QString& Flat) {
  QString text = Street + QLatin1Char(' ') + Building;
  if (!Flat.isEmpty()) text += QLatin1Char('-') + Flat;
  return text;
}

// ---- owner and names ----

QString OwnerNameColumnDecl() {
  // The column takes names of firms and of flats, so it is as wide as the wider of the two and at
  // least 80; a missing reference counts as 0 and cannot narrow it.
  const int width = std::max(std::max(80, NameWidth(FirmRef(), 0)), NameWidth(FlatRef(), 0));
  return Varchar(QStringLiteral("TcoOwnName"), width);
}

QString ObjectNameColumnDecl() { return QStringLiteral("TcoName VARCHAR(60) NULL"); }

QString AgrNumColumnDecl() { return QStringLiteral("AgrNum VARCHAR(30) NULL"); }

QString PcnNameColumnDecl() { return Varchar(QStringLiteral("PcnName"), NameWidth(PcnRef(), 100)); }

QString PrtNameColumnDecl() { return Varchar(QStringLiteral("PrtName"), NameWidth(SiteRef(), 100)); }

// Kind chooses the reference and has the same number as its CodeSpr. Other kinds give an empty
// string, while an owner code that is not found gives NULL.
QString OwnerNameExpr(const QString& Prefix) {
  const QString p = Pfx(Prefix);
  return QStringLiteral("(CASE ") + p + QStringLiteral("Kind WHEN 2 THEN (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=2 AND r.Code=") +
         p + QStringLiteral("OwnCode) WHEN 1 THEN (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=1 AND r.Code=") + p +
         QStringLiteral("OwnCode) ELSE '' END)");
}

void AppendObjectSelect(QStringList& Strings, bool Clear, const QString& Prefix, const QString& First,
                        const QString& OwnerAlias, const QString& Street, const QString& Building, const QString& Flat) {
  // Empty arguments are skipped. No commas are put between the pieces, so the arguments have to
  // bring those the SELECT needs.
  if (Clear) Strings.clear();
  if (!First.isEmpty()) Strings << First;
  if (!OwnerAlias.isEmpty()) Strings << OwnerNameExpr(Prefix) + QLatin1Char(' ') + OwnerAlias;
  for (const QString& s : {Street, Building, Flat})
    if (!s.isEmpty()) Strings << s;
}

// The outputs are emptied first, so when the object is not found they are empty and the result is
// false.
bool ObjectTitle(TAmbQuery* Query, int ObjCode, QString& Name, QString& Address, QString& Owner) {
  Name.clear();
  Address.clear();
  Owner.clear();
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT o.Kind,o.Name,") + OwnerNameExpr(QStringLiteral("o")) +
                     QStringLiteral(" OwnName,btrim(COALESCE(Str.Name,'')) StrName,btrim(COALESCE(o.BldNum,'')) BldNum,"
                                    "btrim(COALESCE(o.AprNum,'')) AprNum"),
                 QStringLiteral("FROM EngObj o"), StreetJoin(QStringLiteral("o.StrCode")),
                 QStringLiteral("WHERE o.ObjKey=") + SqlIntLiteral(ObjCode)});
  const bool found = !Query->IsEmpty();
  if (found) {
    const int kind = Query->FieldByName(QStringLiteral("Kind"))->AsInteger();
    // A stored name is shown for kind 1 alone; the rest get the fixed word.
    Name = kind == 1 ? Query->FieldByName(QStringLiteral("Name"))->AsString() : QStringLiteral("Квартира");
    Owner = Query->FieldByName(QStringLiteral("OwnName"))->AsString();
    // Empty parts go with their separator.
    QStringList parts;
    for (const char* f : {"StrName", "BldNum"}) {
      const QString v = Query->FieldByName(QLatin1String(f))->AsString();
      if (!v.isEmpty()) parts << v;
    }
    // Street "Садовая", building "5" and flat "12" give "Садовая 5-12"; without a street it is
    // "5-12", and a flat alone is "12" with no dash before it.
    Address = parts.join(QLatin1Char(' '));
    const QString flat = Query->FieldByName(QStringLiteral("AprNum"))->AsString();
    if (!flat.isEmpty()) Address += (Address.isEmpty() ? QString() : QStringLiteral("-")) + flat;
  }
  Query->Close();
  return found;
}

// The open row (no EndDate) with the latest BegDate wins, and the greater PrsKey breaks a tie.
// NULLS LAST is needed because a descending sort otherwise puts undated rows on top. 0 when nobody
// is assigned.
int CurrentAssignee(TAmbQuery* Query, int ObjCode, int Group) {
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT EmpCode FROM EngObjPrs WHERE ObjCode=") + SqlIntLiteral(ObjCode) +
                 QStringLiteral(" AND GrpCode=") + SqlIntLiteral(Group) +
                 QStringLiteral(" AND EndDate IS NULL ORDER BY BegDate DESC NULLS LAST, PrsKey DESC LIMIT 1")});
  const int code = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return code;
}

// ---- contract links ----

void LinkObjectToAgreementObject(QStringList& Strings, bool Clear, int Op, int ObjCode, int AgrObjCode) {
  if (Clear) Strings.clear();
  // Op 1 adds the link and 3 removes it; other values append nothing. Links to the whole object
  // have EngCluCode 0, and the delete also takes those where it is NULL but leaves links of single
  // clusters alone.
  if (Op == 1)
    Strings << QStringLiteral("INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (") +
                   SqlIntLiteral(ObjCode) + QStringLiteral(",0,") + SqlIntLiteral(AgrObjCode) + QStringLiteral(");");
  else if (Op == 3)
    Strings << QStringLiteral("DELETE FROM EngObjCluMns WHERE EngObjCode=") + SqlIntLiteral(ObjCode) +
                   QStringLiteral(" AND COALESCE(EngCluCode,0)=0 AND AgrObjLstCode=") + SqlIntLiteral(AgrObjCode) +
                   QLatin1Char(';');
}

bool KeepObjectsOfAgreementFilter(QStringList& Strings, bool Clear, const QString& Table, TDBFlt* Filter,
                                  const QString& KeyField) {
  if (Clear) Strings.clear();
  // A filter that is missing, switched off or without a condition leaves Table untouched and gives
  // false, so the result tells whether statements were appended.
  TFltField* field = FindByName(Filter, QStringLiteral("FltAgrNum"));
  if (!field || !field->GetIsOn()) return false;
  const QString cond = field->GetSql();
  if (cond.isEmpty()) return false;
  // AgrObj and AgrHdr are joined without aliases because the filter's condition is pasted in as it
  // stands and can use only the names this FROM offers. In the delete COALESCE turns a missing key
  // into 0: NULL NOT IN a non-empty list is not true, and such a row would stay.
  Strings << QStringLiteral("DROP TABLE IF EXISTS tmp_EngAgr;")
          << QStringLiteral("CREATE TEMP TABLE tmp_EngAgr AS SELECT DISTINCT m.EngObjCode ObjCode FROM EngObjCluMns m")
          << QStringLiteral("JOIN AgrObj ON AgrObj.ObjKey=m.AgrObjLstCode JOIN AgrHdr ON AgrHdr.AgrKey=AgrObj.AgrCode")
          << QStringLiteral("WHERE COALESCE(m.EngCluCode,0)=0 AND (") + cond + QStringLiteral(");")
          << QStringLiteral("DELETE FROM ") + Table + QStringLiteral(" WHERE COALESCE(") + KeyField +
                 QStringLiteral(",0) NOT IN (SELECT ObjCode FROM tmp_EngAgr);")
          << QStringLiteral("DROP TABLE tmp_EngAgr;");
  return true;
}

// Works in two steps so that the result has one row per object and ObjectAgreementsJoin cannot
// multiply a list's rows. DISTINCT in the first step merges several objects of one contract. An
// object with contracts 3 "A-1" and 9 "B-2" ends with AghCode 9 and AgrNum "A-1,B-2".
void CollectObjectAgreements(QStringList& Strings, bool Clear, const QString& Table, const QString& KeyField) {
  if (Clear) Strings.clear();
  // Leftovers of an earlier run are dropped first, or the CREATE statements would fail. NULLIF
  // drops empty numbers from the list, so they leave no stray commas, and left() cuts the text to
  // the column's 255.
  Strings << DropObjectAgreementsSql()
          << QStringLiteral("CREATE TEMP TABLE tmp_TcoAghSrc (TcoCode INTEGER NULL, AghCode INTEGER NULL, AgrNum VARCHAR(30) NULL);")
          << QStringLiteral("CREATE TEMP TABLE tmp_TcoAghDst (TcoCode INTEGER NULL, AghCode INTEGER NULL, AgrNum VARCHAR(255) NULL);")
          << QStringLiteral("INSERT INTO tmp_TcoAghSrc (TcoCode, AghCode, AgrNum)")
          << QStringLiteral("SELECT DISTINCT t.") + KeyField + QStringLiteral(", AgrHdr.AgrKey, AgrHdr.AgrNum FROM ") + Table +
                 QStringLiteral(" t")
          << QStringLiteral("JOIN EngObjCluMns m ON m.EngObjCode=t.") + KeyField + QStringLiteral(" AND COALESCE(m.EngCluCode,0)=0")
          << QStringLiteral("JOIN AgrObj ON AgrObj.ObjKey=m.AgrObjLstCode JOIN AgrHdr ON AgrHdr.AgrKey=AgrObj.AgrCode;")
          << QStringLiteral("INSERT INTO tmp_TcoAghDst (TcoCode, AghCode, AgrNum)")
          << QStringLiteral("SELECT TcoCode, MAX(AghCode), left(COALESCE(string_agg(NULLIF(AgrNum,''), ',' ORDER BY AghCode),''),255)")
          << QStringLiteral("FROM tmp_TcoAghSrc GROUP BY TcoCode;");
}

// Objects without contracts stay in the result, with NULL in the columns of Agh.
QString ObjectAgreementsJoin(const QString& KeyColumn) {
  return QStringLiteral("LEFT OUTER JOIN tmp_TcoAghDst Agh ON Agh.TcoCode=") + KeyColumn;
}

QString DropObjectAgreementsSql() { return QStringLiteral("DROP TABLE IF EXISTS tmp_TcoAghSrc, tmp_TcoAghDst;"); }

// ByNumber decides which argument is the input: AgrNum with Kind, ignoring case and outer blanks,
// or else AgrKey alone. On failure AgrNum and AgrKey keep what the caller passed and CorName is
// empty.
bool FindAgreementByNumber(TAmbQuery* Query, bool ByNumber, int Kind, QString& AgrNum, int& AgrKey, QString& CorName) {
  CorName.clear();
  const QString where = ByNumber ? QStringLiteral("upper(h.AgrNum)=upper(") + SqlStrLiteral(AgrNum.trimmed()) +
                                       QStringLiteral(") AND h.Kind=") + SqlIntLiteral(Kind)
                                 : QStringLiteral("h.AgrKey=") + SqlIntLiteral(AgrKey);
  Query->Close();
  // The counterparty: the common references by CorSpr, else the applicant.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT h.AgrKey,h.AgrNum,CASE WHEN COALESCE(h.CorSpr,0)<>0"),
                 QStringLiteral(" THEN (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=h.CorSpr AND r.Code=h.CorCode)"),
                 QStringLiteral(" ELSE (SELECT a.Name FROM AgrAPP a WHERE a.AppKey=h.AppCode) END CorName,"),
                 QStringLiteral("CASE WHEN COALESCE(h.CorSpr,0)<>0"),
                 QStringLiteral(" THEN EXISTS (SELECT 1 FROM AllRef r WHERE r.CodeSpr=h.CorSpr AND r.Code=h.CorCode)"),
                 QStringLiteral(" ELSE EXISTS (SELECT 1 FROM AgrAPP a WHERE a.AppKey=h.AppCode) END CorFound"),
                 QStringLiteral("FROM AgrHdr h WHERE ") + where + QStringLiteral(" LIMIT 2")});
  // LIMIT 2 is enough to tell one match from several: a number that fits two contracts is refused
  // rather than resolved by chance.
  const bool one = Query->RecordCount() == 1;
  // The counterparty must exist too. It is tested through CorFound and not the name, because a
  // NULL name could also belong to a counterparty that is there.
  const bool ok = one && Query->FieldByName(QStringLiteral("CorFound"))->AsBoolean();
  if (ok) {
    AgrKey = Query->FieldByName(QStringLiteral("AgrKey"))->AsInteger();
    AgrNum = Query->FieldByName(QStringLiteral("AgrNum"))->AsString();
    CorName = Query->FieldByName(QStringLiteral("CorName"))->AsString();
  }
  Query->Close();
  return ok;
}

// Of several schemes the one with the lowest SchKey is read. HstCode 0 also finds rows where it is
// NULL. The query runs on the record's own database, so the key found belongs to the table that
// ReadByKey then reads.
bool FindObjectScheme(int ObjCode, int HstCode, TTableRec* SchRec) {
  if (!SchRec) return false;
  TAmbQuery q;
  q.SetDatabaseName(SchRec->DatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT SchKey FROM AgrObjSch WHERE ObjCode=") + SqlIntLiteral(ObjCode) +
                 QStringLiteral(" AND COALESCE(HstCode,0)=") + SqlIntLiteral(HstCode) + QStringLiteral(" ORDER BY SchKey LIMIT 1")});
  if (q.IsEmpty()) return false;
  const int key = q.Fields(0)->AsInteger();
  q.Close();
  return SchRec->ReadByKey(Variant(key));
}

// ---- columns ----

QString TechColumn(TTechColumn Column, const QString& Field) {
  // The parameter Column hides the helper of the same name, hence the :: in front of each call.
  switch (Column) {
    case TTechColumn::Object: return ::Column("Объект", Field, 30);
    case TTechColumn::Owner: return ::Column("Собственник", Field, 20);
    case TTechColumn::Key: return ::Column("Ключ", Field, 5);
    case TTechColumn::CallSign: return ::Column("Позывной", Field, 10);
    case TTechColumn::Frontier: return ::Column("Рубеж", Field, 15);
    case TTechColumn::FrontierNum: return ::Column("№ рубежа", Field, 9);
    case TTechColumn::State: return ::Column("Состояние", Field, 10);
    case TTechColumn::AgrState: return ::Column("Сост.дог.", Field, 10);
    case TTechColumn::ObjState: return ::Column("Сост.об.", Field, 10);
    case TTechColumn::Phone: return ::Column("Телефон", Field, 10);
    case TTechColumn::Street: return ::Column("Улица", Field, 20);
    case TTechColumn::Town: return ::Column("Город", Field, 10);
    case TTechColumn::Region: return ::Column("Район", Field, 10);
    case TTechColumn::AgrType: return ::Column("Тип договора", Field, 15);
  }
  // Reached only by a value outside the listed ones, which gives an empty text.
  return {};
}

QString AgrNumColumn(const QString& Field, int Width) { return ::Column("№ договора", Field, Width); }

QString ObjectColumn(const QString& Field, int Width) { return ::Column("Объект", Field, Width); }

// The street's field varies between lists, but building and flat have to be called BldNum and
// AprNum in the data set.
void AddAddressColumns(QStringList& Columns, const QString& StreetField) {
  Columns << TechColumn(TTechColumn::Street, StreetField) << QStringLiteral("Дом;BldNum;4") << QStringLiteral("Кв.;AprNum;4");
}

void AddObjectAddressColumns(QStringList& Columns, bool Clear, const QString& ObjName, const QString& AprNum,
                             const QString& BldNum, const QString& StrName, const QString& OwnName) {
  // An empty field name leaves its column out. The order on screen is fixed here and does not
  // follow the order of the parameters.
  if (Clear) Columns.clear();
  if (!ObjName.isEmpty()) Columns << ::Column("Объект", ObjName, 30);
  if (!OwnName.isEmpty()) Columns << ::Column("Собственник", OwnName, 30);
  if (!StrName.isEmpty()) Columns << ::Column("Улица", StrName, 20);
  if (!BldNum.isEmpty()) Columns << ::Column("Дом", BldNum, 3);
  if (!AprNum.isEmpty()) Columns << ::Column("Кв.", AprNum, 3);
}

void AddAgreementColumns(QStringList& Columns) {
  Columns << QStringLiteral("Договор;AgrNum;30") << QStringLiteral("От;AgrDate;8") << QStringLiteral("Состояние;AgrStatName;8")
          << QStringLiteral("Собственник;AgrCorName;15");
}

QString AgreementColumnsDecl() {
  return QStringLiteral("AgrCorSpr INTEGER NULL,AgrCorCode INTEGER NULL,AgrCorName VARCHAR(70) NULL,AgrNum VARCHAR(30) NULL,"
                        "AgrDate TIMESTAMP(0) NULL,AgrStatCode INTEGER NULL,AgrStatName VARCHAR(8) NULL,AgrAppCode INTEGER NULL");
}

// Six of the eight columns declared above; AgrCorName and AgrStatName are left out because
// AppendAgreementNamesUpdate fills them once the rows are in.
QString AgreementSelectList() { return QStringLiteral("AgrNum,AgrDate,AgrAppCode,AgrCorSpr,AgrCorCode,AgrStatCode"); }

// The contract's own columns in the order of the list without a prefix, so that SgnDate lands in
// AgrDate and CurStat in AgrStatCode. Reordering one list alone would mix up values without an SQL
// error where the types agree.
QString AgreementSelectList(const QString& Prefix) {
  const QString p = Pfx(Prefix);
  return p + QStringLiteral("AgrNum,") + p + QStringLiteral("SgnDate,") + p + QStringLiteral("AppCode,") + p +
         QStringLiteral("CorSpr,") + p + QStringLiteral("CorCode,") + p + QStringLiteral("CurStat");
}

// Runs after the insert, since it works from the codes stored in Table. CorSpr 0 or NULL means the
// counterparty is the applicant, otherwise it is looked up in the reference CorSpr names. The cuts
// to 70 and 8 match the declared widths; a longer value would make the update fail.
void AppendAgreementNamesUpdate(QStringList& Strings, const QString& Table) {
  Strings << QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET AgrCorName=left(CASE WHEN COALESCE(AgrCorSpr,0)=0")
          << QStringLiteral(" THEN (SELECT a.Name FROM AgrAPP a WHERE a.AppKey=AgrAppCode)")
          << QStringLiteral(" ELSE (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=AgrCorSpr AND r.Code=AgrCorCode) END,70),")
          << QStringLiteral("AgrStatName=left(") + AgrStateCaseSql(QStringLiteral("AgrStatCode")) + QStringLiteral(",8);");
}

// Gives the same eight columns in one SELECT, with no update afterwards. The tests of AgrKey serve
// outer joins: a row without a contract gets NULL for state and counterparty instead of texts
// derived from missing codes. LIMIT 1 keeps a doubled reference code from breaking the scalar
// subquery.
QString AgreementColumnsSelect(const QString& Prefix) {
  const QString p = Pfx(Prefix);
  return p + QStringLiteral("AgrNum AS AgrNum,") + p + QStringLiteral("SgnDate AS AgrDate,") + p + QStringLiteral("AppCode AS AgrAppCode,") + p +
         QStringLiteral("CorSpr AS AgrCorSpr,") + p + QStringLiteral("CorCode AS AgrCorCode,") + p + QStringLiteral("CurStat AS AgrStatCode,") +
         QStringLiteral("CASE WHEN ") + p + QStringLiteral("AgrKey IS NOT NULL THEN left(") + AgrStateCaseSql(p + QStringLiteral("CurStat")) +
         QStringLiteral(",8) END AS AgrStatName,") + QStringLiteral("left(CASE WHEN ") + p +
         QStringLiteral("AgrKey IS NULL THEN NULL WHEN COALESCE(") + p + QStringLiteral("CorSpr,0)=0") +
         QStringLiteral(" THEN (SELECT a.Name FROM AgrAPP a WHERE a.AppKey=") + p + QStringLiteral("AppCode)") +
         QStringLiteral(" ELSE (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=") + p + QStringLiteral("CorSpr AND r.Code=") + p +
         QStringLiteral("CorCode LIMIT 1) END,70) AS AgrCorName");
}

QString KindName(int Kind) {
  switch (Kind) {
    case 1: return QStringLiteral("Объект");
    case 2: return QStringLiteral("Квартира");
    default: return {};
  }
}

// Makes a list's stored settings depend on the window and on the kind: inside a form of class
// TFmObjects, kind 2 gives the sub type "FmObjects2". A list outside such a form gets the number
// alone.
void SetListSubType(TGridCustomDataSet* List, int Kind) {
  if (!List) return;
  QString owner;
  for (QWidget* w = List->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<TAmbForm*>(w)) {
      owner = QString::fromLatin1(w->metaObject()->className()).mid(1);
      break;
    }
  // The sub type is set before the rebuild at the end, so the columns are rebuilt under the new
  // one.
  List->SetSubType(owner + QString::number(Kind));
  List->Order->AutoSave = true;
  List->SetStoreColumns(true);
  List->RebuildColumns();
}

// Alias is required here, since an empty one would leave a bare dot before the column names.
// Missing parts count as empty, and TRIM removes the blanks they leave at the ends.
QString EmployeeNameExpr(const QString& Alias) {
  const QString a = Alias + QLatin1Char('.');
  return QStringLiteral("TRIM(COALESCE(%1family,'')||' '||COALESCE(%1Name,'')||' '||COALESCE(%1Patronymic,''))").arg(a);
}

namespace {

// The contracts of an object's whole-object links with their text, each contract object once.
QString ContractTextsFrom(const QString& ObjColumn) {
  // ObjColumn may be a literal or a column of an enclosing query. Inside, m, ao and h are taken,
  // so an outer table with one of these aliases would be hidden and cannot be referred to.
  return QStringLiteral(" FROM EngObjCluMns m JOIN AgrObj ao ON ao.ObjKey=m.AgrObjLstCode JOIN AgrHdr h ON h.AgrKey=ao.AgrCode"
                        " WHERE m.EngObjCode=%1 AND COALESCE(m.EngCluCode,0)=0")
      .arg(ObjColumn);
}

// Gives for example "12/3 от 05.04.21". A contract not signed yet shows CurDate instead, and with
// neither date the text ends after "от ".
const QString kContractText =
    QStringLiteral("COALESCE(TRIM(h.AgrNum),'')||' от '||COALESCE(to_char(COALESCE(h.SgnDate,h.CurDate),'DD.MM.YY'),'')");

}  // namespace

// Sorted like FirstContractTextSql, so the first text here is the one that lists show for the same
// object.
QStringList ObjectContractTexts(TAmbQuery* Query, int ObjCode) {
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT ") + kContractText + ContractTextsFrom(SqlIntLiteral(ObjCode)) +
                 QStringLiteral(" ORDER BY h.AgrKey, ao.ObjKey")});
  QStringList texts;
  for (Query->First(); !Query->Eof(); Query->Next()) texts << Query->Fields(0)->AsString();
  Query->Close();
  return texts;
}

// A scalar subquery for a select list, in parentheses and cut to one row; an object without
// contracts gives NULL.
QString FirstContractTextSql(const QString& ObjColumn) {
  return QStringLiteral("(SELECT ") + kContractText + ContractTextsFrom(ObjColumn) +
         QStringLiteral(" ORDER BY h.AgrKey, ao.ObjKey LIMIT 1)");
}

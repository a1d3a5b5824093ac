/*
 * Lists top-level flats with their contracts in two stages linked by temporary tables.
 * PrepareQuery has the batch of FillStatements run first: it gathers one row per flat and
 * completes it by updates, some of which need values set by earlier ones. The select composed by
 * BuildQuery then joins those rows to the contracts and numbers the result in the chosen sort
 * order. A column added for display therefore has to be declared and filled in the batch, selected
 * in BuildQuery and listed in GetColumns under the same name.
 */
#include "GridFlatJournal.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "EngObjSql.h"
#include "EngStates.h"
#include "QueryUtils.h"
#include "SetOrder.h"
#include "SqlUtils.h"
#include "WindowActions.h"

namespace {

const QString kTmp = QStringLiteral("tmp_engobj");
// Totals of devices and detectors per flat, an intermediate step: FillStatements folds them into
// the NomOps and IzvOps texts of tmp_engobj.
const QString kNomOps = QStringLiteral("tmp_NomOps");

QString U8(const char* s) { return QString::fromUtf8(s); }

// Makes a "title;field;width" column description, for example "№ договора;AgrNum;11". The title is
// decoded as UTF-8 because it holds Cyrillic; the field name is plain ASCII.
QString Col(const char* Title, const char* Field, int Width) {
  return U8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// Builds a correlated subquery, so the outer statement must give its table the alias o.
// RefName("PrtName", "PrtCode") looks up reference by o.PrtCode; a code of 0 or NULL yields a NULL
// name instead of dropping the flat.
QString RefName(const char* Alias, const char* Column) {
  return QStringLiteral("(SELECT r.name FROM reference r WHERE r.code=o.") + QLatin1String(Column) + QStringLiteral(" AND o.") +
         QLatin1String(Column) + QStringLiteral("<>0) ") + QLatin1String(Alias);
}

}  // namespace

TGridFlatJournal::TGridFlatJournal(QWidget* Parent) : TGridWorkTable(Parent) {
  setObjectName(QStringLiteral("GridFlatJournal"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A PostgreSQL temporary table is visible only in the session that created it, so the query that
  // fills the tables has to use the same database as the one that reads them.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  // The row number is the key because a flat repeats for its contract objects, and its ObjKey is
  // left NULL on the repeated rows.
  KeyFields = QStringLiteral("ID");
  DesignCaption = QStringLiteral("Журнал учета охраняемых квартир и других МХЛИГ");
  setWindowTitle(DesignCaption);
  SetStoreColumns(true);
  CollectActions();
  SetActions(MakeActionSet({actSort, actRefresh}));
  Order->AutoSave = true;
}

TGridFlatJournal::~TGridFlatJournal() = default;

void TGridFlatJournal::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ договора", "AgrNum", 11) << TechColumn(TTechColumn::Owner, QStringLiteral("OwnName"));
  AddAddressColumns(List, QStringLiteral("StrName"));
  List << Col("Телефон/Радиоканал", "Phone", 15) << Col("ОС/КТС", "TypeName", 20) << Col("Год приемки в эксплуатацию", "SgnDate", 15)
       << Col("Кап.ремонт (частичная замена)", "RepairDate", 15) << Col("Регламент", "SrvDate", 15) << Col("ОУ,ПКП", "NomOps", 25)
       << Col("Извещатели/Кол-во", "IzvOps", 25);
}

void TGridFlatJournal::GetDefaultSortFields(QStringList& List) {
  // The journal's rows are numbered in the sort order before the select; the choices name the
  // columns of that numbering.
  List.clear();
  // Tco, Agh, ao and Typ are aliases inside the first subquery of BuildQuery. Renaming one there
  // without changing it here breaks sorting by that column.
  List << QStringLiteral("Собственник;Tco.OwnName") << QStringLiteral("Улица;Tco.StrName") << QStringLiteral("№ договора;Agh.AgrNum")
       << QStringLiteral("Телефон/Радиоканал;ao.Phone") << QStringLiteral("ОС/КТС;Typ.Name")
       << QStringLiteral("Год приемки в эксплуатацию;ao.SgnDate");
}

// Returns the statements in the order they must run. The current equipment step (HstKey) has to be
// known before the devices are totalled, and the totals before they are joined into text.
QStringList TGridFlatJournal::FillStatements() {
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QStringLiteral(", ") + kNomOps + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (ObjKey INT, Kind SMALLINT, Path VARCHAR(80), TcoName VARCHAR(60), OwnName VARCHAR(60)") +
          QStringLiteral(", StatCode INT, StatName VARCHAR(20), FlrNum VARCHAR(15), EntNum VARCHAR(15), BegDate TIMESTAMP(0),"
                         " strroom CHAR(1), PrtName VARCHAR(40), TwnName VARCHAR(40), RgnName VARCHAR(40), OwnCode INT, HstKey INT,"
                         " HstDate TIMESTAMP(0), Wgh NUMERIC(28,3), RepairDate TIMESTAMP(0), MountDate TIMESTAMP(0), SrvDate TIMESTAMP(0),"
                         " NomOps VARCHAR(1024), IzvOps VARCHAR(1024), ") +
          AddressColumnsDecl() + QStringLiteral(");"),
      // Top-level flats only: a flat nested under another object is guarded as a part of it.
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (ObjKey, Kind, Path, strroom, TcoName, StrName, BldNum, AprNum, PrtName, FlrNum, EntNum, BegDate, TwnName, RgnName,"
                         " OwnCode, RepairDate, MountDate) SELECT o.ObjKey, o.Kind, o.Path, CASE WHEN o.flgroom=2 THEN 'П' ELSE '' END,"
                         " LEFT(o.Name,60), Str.name, o.BldNum, o.AprNum, ") +
          RefName("PrtName", "PrtCode") + QStringLiteral(", o.FlrNum, o.EntNum, o.BegDate, ") + RefName("TwnName", "TwnCode") +
          QStringLiteral(", ") + RefName("RgnName", "RgnCode") +
          QStringLiteral(", o.OwnCode, o.RepairDate, o.MountDate FROM EngObj o ") + StreetJoin(QStringLiteral("o.StrCode")) +
          QStringLiteral(" WHERE o.Kind=2 AND COALESCE(TRIM(o.Path),'')='';")};
  QStringList more;
  // Fills StatCode and StatName for today's date. BuildQuery keeps only codes 16 and 32, so a flat
  // whose StatCode stayed NULL would not be listed.
  SetCurrentObjectState(more, true, kTmp, TDateTime::Today(), QStringLiteral("ObjKey"), QStringLiteral("StatCode"), QStringLiteral("StatName"));
  sql << more;
  // DISTINCT ON takes one step per flat: the latest HstDate, undated steps last, and the larger
  // HstKey on a tie, so keys 7 and 9 of the same day give 9. Grouping by OpsType=1 keeps detectors
  // apart from devices even under one name, and MIN(OpsType) then still tells the two groups
  // apart. Two detector lines of 2 and 3 pieces named "X" become "X/5" in IzvOps, while NomOps
  // lists names without quantities. Both texts are cut to 1024 characters to fit their columns.
  sql << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET OwnName=LEFT(") + OwnerNameExpr(QStringLiteral("t")) +
             QStringLiteral(",60), SrvDate=(SELECT MAX(s.SrvDate) FROM EngObjSrv s WHERE s.ObjCode=t.ObjKey);")
      << QStringLiteral("UPDATE ") + kTmp +
             QStringLiteral(" t SET HstKey=h.HstKey, HstDate=h.HstDate, Wgh=h.Wgh FROM (SELECT DISTINCT ON (ObjCode) ObjCode, HstKey, HstDate, Wgh"
                            " FROM EngObjHst WHERE GrpCode=HstKey ORDER BY ObjCode, HstDate DESC NULLS LAST, HstKey DESC) h WHERE h.ObjCode=t.ObjKey;")
      << QStringLiteral("CREATE TEMP TABLE ") + kNomOps + QStringLiteral(" (TcoCode INT, Name VARCHAR(100), Qnt INT, OpsType INT);")
      << QStringLiteral("INSERT INTO ") + kNomOps +
             QStringLiteral(" (TcoCode, Name, Qnt, OpsType) SELECT t.ObjKey, LEFT(n.name,100), ROUND(SUM(COALESCE(a.Qnt,0))), MIN(p.OpsType) FROM ") +
             kTmp +
             QStringLiteral(" t JOIN EngObjApr a ON a.ObjCode=t.ObjKey AND a.HstCode=t.HstKey JOIN nomops p ON p.nomcode=a.NomCode"
                            " JOIN Nomenclature n ON n.keyNom=a.NomCode WHERE p.OpsType IN (1,2,3,4)"
                            " GROUP BY t.ObjKey, LEFT(n.name,100), p.OpsType=1;")
      << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" t SET NomOps=(SELECT LEFT(string_agg(DISTINCT x.Name, ', ' ORDER BY x.Name),1024) FROM ") +
             kNomOps + QStringLiteral(" x WHERE x.TcoCode=t.ObjKey AND x.OpsType<>1), IzvOps=(SELECT LEFT(string_agg(x.Name || '/' || x.Qnt, ', '"
                                      " ORDER BY x.Name),1024) FROM ") +
             kNomOps + QStringLiteral(" x WHERE x.TcoCode=t.ObjKey AND x.OpsType=1);");
  CollectObjectAgreements(more, true, kTmp, QStringLiteral("ObjKey"));
  sql << more;
  return sql;
}

void TGridFlatJournal::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  order = order.trimmed();
  // The order goes inside ROW_NUMBER() OVER (ORDER BY ...), which already has the keyword, so the
  // leading 8 characters "ORDER BY" are cut off.
  if (order.startsWith(QStringLiteral("ORDER BY"), Qt::CaseInsensitive)) order = order.mid(8).trimmed();
  if (order.isEmpty()) order = QStringLiteral("RTRIM(Tco.Path) || LPAD(Tco.ObjKey::text, 8)");
  // One row per contract object of each contract of a flat, each joined to its own contract
  // object; the flat's data stands on its first row only.
  const QString flat = QStringLiteral("CASE WHEN r.ID=r.MinID THEN Tco.%1 END AS %1");
  QStringList cols;
  for (const char* c : {"Path", "strroom", "TcoName", "PrtName", "StrName", "BldNum", "AprNum", "FlrNum", "EntNum", "BegDate", "TwnName",
                        "RgnName", "Kind", "ObjKey", "OwnName", "StatCode", "StatName", "Wgh", "RepairDate", "MountDate", "SrvDate",
                        "NomOps", "IzvOps"})
    cols << flat.arg(QLatin1String(c));
  // A contract object's telephone stands on its terms rows of the contract's current step.
  const QString ao = QStringLiteral(
      "(SELECT o.ObjKey, o.AgrCode, o.SgnDate, (SELECT LEFT(s.Phone,30) FROM AgrObjSch s JOIN AgrHdr h ON h.AgrKey=s.AgrCode"
      " AND s.HstCode=COALESCE(h.HstCode,0) WHERE s.ObjCode=o.ObjKey AND COALESCE(s.Phone,'')<>'' ORDER BY s.SchKey LIMIT 1) AS Phone"
      " FROM AgrObj o) ao");
  // The first subquery numbers the rows, the second finds the first number of each flat, and the
  // outer select joins the tables again by the stored keys to fetch what is shown. AghCode and the
  // contract object's key end the sort so that rows of one flat with equal sort values get a
  // settled order. The outer joins keep a flat without contracts as a single row with empty
  // contract columns.
  qSelect->SQL().Assign(
      {QStringLiteral("WITH j AS (SELECT Tco.ObjKey AS TcoCode, Src.AghCode, ao.ObjKey AS AoKey, ROW_NUMBER() OVER (ORDER BY ") + order +
           QStringLiteral(", Src.AghCode, ao.ObjKey) AS ID FROM ") + kTmp +
           QStringLiteral(" Tco LEFT OUTER JOIN (SELECT TcoCode, AghCode FROM tmp_TcoAghSrc) Src ON Src.TcoCode=Tco.ObjKey"
                          " LEFT OUTER JOIN AgrHdr Agh ON Agh.AgrKey=Src.AghCode LEFT OUTER JOIN ") + ao +
           QStringLiteral(" ON ao.AgrCode=Src.AghCode LEFT OUTER JOIN AgrType Typ ON Typ.KeyAgrType=Agh.TypeCode WHERE Tco.StatCode IN (16,32)),"),
       QStringLiteral("r AS (SELECT j.*, MIN(j.ID) OVER (PARTITION BY j.TcoCode) AS MinID FROM j)"),
       QStringLiteral("SELECT r.ID, r.TcoCode, ") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(", ao.SgnDate, ao.Phone, Typ.Name AS TypeName, Agh.AgrNum FROM r JOIN ") + kTmp +
           QStringLiteral(" Tco ON Tco.ObjKey=r.TcoCode LEFT OUTER JOIN ") + ao +
           QStringLiteral(" ON ao.ObjKey=r.AoKey LEFT OUTER JOIN AgrHdr Agh ON Agh.AgrKey=r.AghCode"
                          " LEFT OUTER JOIN AgrType Typ ON Typ.KeyAgrType=Agh.TypeCode ORDER BY r.ID")});
}

void TGridFlatJournal::PrepareQuery() {
  // Every work table of the journal goes after the opening, whatever its end.
  RunDroppingTable(QTmp.get(), QStringLiteral("tmp_TcoAghSrc"), [this] {
    RunDroppingTable(QTmp.get(), QStringLiteral("tmp_TcoAghDst"), [this] {
      RunDroppingTable(QTmp.get(), kNomOps, [this] {
        // The main table is named to BuildAndOpen itself, while the other three have a wrapper
        // each. A further work table created in FillStatements needs a wrapper here as well.
        BuildAndOpen(kTmp, [this] { return FillStatements(); });
      });
    });
  });
}

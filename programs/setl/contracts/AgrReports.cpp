/*
 * Builds three contract reports: flat owners' privileges, differences between pending and signed
 * lists, and operations on objects. A shared base runs each report's FillStatements to create and
 * fill a temp table, then opens the grid on the SELECT that the report's BuildQuery writes over
 * that table. Filter fields set up in the constructors shape the fill, so the SQL aliases they
 * name must exist in those statements. AfterBuild runs last and lets a report put the chosen date
 * or kind of change into its title. The reports are opened by name through openers registered at
 * program start.
 */
#include "AgrReports.h"

#include "AgrFilters.h"
#include "AgrSums.h"
#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "SetlOpeners.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

namespace {

// Gives one column as title;field;width, so Col("№", "AgrNum", 10) yields "№;AgrNum;10". Titles
// are read as UTF-8 because they are Cyrillic, while field names have to stay plain Latin.
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// The columns the two lists of a contract are compared on; the quantities as the work tables of
// the comparison hold them (two decimals).
const char* const kLineColumns =
    "l.ObjCode, l.MnsCode, l.SqnStat & 15 AS Stat, CAST(l.TimeQnt AS NUMERIC(28,2)) AS TimeQnt, l.TimeFlg, l.TimeTrf, l.ClcAtSum,"
    " l.ClcAlways, CAST(l.PlnQnt AS NUMERIC(28,2)) AS PlnQnt, l.PlnTrf, l.LstSum, l.TimeSum, l.PlnSum, COALESCE(l.SectGrd,'') AS SectGrd";
// The same expressions in the same order as kLineColumns, but without aliases, because a window's
// ORDER BY cannot use the names of output columns. A column added to one belongs in the other and
// in the list of differences in TGridDiffWO::FillStatements, or it would go uncompared.
const char* const kLineOrder =
    "l.ObjCode, l.MnsCode, l.SqnStat & 15, CAST(l.TimeQnt AS NUMERIC(28,2)), l.TimeFlg, l.TimeTrf, l.ClcAtSum, l.ClcAlways,"
    " CAST(l.PlnQnt AS NUMERIC(28,2)), l.PlnTrf, l.LstSum, l.TimeSum, l.PlnSum, COALESCE(l.SectGrd,'')";

QString NumDiff(const char* F) {
  return QStringLiteral("abs(COALESCE(c.%1,0)-COALESCE(w.%1,0))>0.01").arg(QLatin1String(F));
}

}  // namespace

// ---- base ----

TAgrReportGrid::TAgrReportGrid(QWidget* Parent, const QString& TmpTable)
    : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()), FTmp(TmpTable) {
  // Both queries name the same database because a temp table is visible only in the session that
  // created it: QTmp fills it and qSelect reads it.
  qSelect->SetDatabaseName(CurrentDatabaseName());
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  SetStoreColumns(true);
  SetAutoSave(true);
  // Viewing is what a report is for; its only commands are the filter and the sort.
  SetRights(MakeActionSet({actView, actFilter, actSort}));
  SetActions(MakeActionSet({actFilter, actSort}));
  // The report constructors cast Flt to TDBFlt and add their fields to it straight after this
  // constructor, so the filter has to be in place by now.
  EnsureDBFlt(this);
}

TAgrReportGrid::~TAgrReportGrid() = default;

// Reads DesignCaption, so a report sets its caption before calling this.
void TAgrReportGrid::SetFilterTitle() { static_cast<TDBFlt*>(Flt)->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')'); }

// The fill comes first because the SELECT opened afterwards reads the table it creates.
// SetQueryActive(true) inside the callback passes through the override below, so FTmpBuild must
// answer there that no further build is needed, or the two methods would call each other without
// end.
void TAgrReportGrid::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), FTmp, [this] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
  // Runs after the build, so a title set here describes the filter values the rows were picked
  // with.
  AfterBuild();
}

// Opening may need the temp table built first, and FTmpBuild decides that from the request and the
// present state of the dataset. PrepareQuery opens the query itself, hence the return; other calls
// go straight to the base.
void TAgrReportGrid::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

// ---- privileges of flat owners ----

TgVedPrvlg::TgVedPrvlg(QWidget* Parent) : TAgrReportGrid(Parent, QStringLiteral("tmp_FlatPrvlg")) {
  setObjectName(QStringLiteral("gVedPrvlg"));
  DesignCaption = QStringLiteral("Список договоров с льготами по оплате");
  setWindowTitle(DesignCaption);
  DefaultOrder = QStringLiteral("CorName");
  SetFilterTitle();
  auto* flt = static_cast<TDBFlt*>(Flt);
  // The position after the last field of the group, or of the top level without one, so fields
  // appear in the order they are added.
  const auto atEnd = [flt](TFltField* Group = nullptr) { return FltFieldCount(flt, Group); };
  FltSgnDate = static_cast<TFltDateSimple*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QStringLiteral("s.SgnDate"),
                                                           QString(), QStringLiteral("По состоянию на"), QStringLiteral("FltSgnDate"), atEnd()));
  // The date picks each object's history row; it is no condition of its own.
  FltSgnDate->ToSQL = false;
  // The report starts as of today, with the date switched on.
  FltSgnDate->SetMinValue(TDateTime::Today().Value());
  FltSgnDate->SetIsOn(true);
  AddAgrStateFilter(flt, nullptr, atEnd(), QStringLiteral("s.SqnStat"))->SetItemChecked(0, false);
  auto* obj = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QStringLiteral("ah.agrkey"), QString(),
                                                    QStringLiteral("код по объекту"), QStringLiteral("FltKeyAgr"), atEnd()));
  // The name, region and street fields below are nested under this one and name columns of AgrObj,
  // whose agrcode leads back to ah.agrkey.
  obj->RelTab = QStringLiteral("AgrObj");
  obj->RelFld = QStringLiteral("agrcode");
  obj->SelectInJoin = false;
  obj->Visible = true;
  AddFltString(flt, obj, atEnd(obj), QStringLiteral("FltObjName"), QStringLiteral("Объект"), QString(), QStringLiteral("name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  AddRgnFilter(flt, obj, atEnd(obj), QStringLiteral("rgncode"));
  AddStrFilter(flt, obj, atEnd(obj), QStringLiteral("strcode"));
  AddPrvFilter(flt, nullptr, atEnd(), QStringLiteral("ap.PrvCode"));
  CollectActions();
}

// The field names have to match the columns that BuildQuery selects.
void TgVedPrvlg::GetColumns(QStringList& List) {
  List.clear();
  List << Col("ФИО", "CorName", 25) << Col("№", "AgrNum", 10) << Col("Дата", "BegDate", 10) << Col("Адрес", "Addr", 25)
       << Col("Сумма оценки", "ObjCost", 12) << Col("Сумма оплаты", "LstSum", 12) << Col("Название", "PrvName", 15) << Col("%", "Prc", 6);
}

// Three statements that depend on their order: create the table, insert one row per pair of
// privilege and object of a contract, then look up the names. Two privileges on a contract with
// two objects give four rows.
QStringList TgVedPrvlg::FillStatements() {
  QString where;
  GetWhereClause(where);
  // A date that is switched off or zero sets no limit, and the latest signed row of each object is
  // taken.
  const bool dated = FltSgnDate->GetIsOn() && FltSgnDate->MinValue() != 0;
  const QString asOf = dated ? QStringLiteral(" AND s2.SgnDate<=") + SqlDateLiteral(TDateTime(FltSgnDate->MinValue())) : QString();
  // Kind 2 is the contract kind that TGridDiffWO shows as "физ.лицо"; the condition is added
  // whatever the clerk filters by.
  AppendAndCond(where, QStringLiteral("ah.Kind=2"));
  // With rows signed on 10 January and 5 March, a date of 1 February picks January and no date
  // picks March. An object with no signed row in range drops out through the inner join. Addr
  // first holds only the building number; the UPDATE reads that old value and puts the street
  // before it and the flat after it, so 12 and 5 become "street, 12-5". An empty flat number adds
  // no dash.
  return {QStringLiteral("CREATE TEMP TABLE ") + FTmp +
              QStringLiteral(" (CorName VARCHAR(200), AgrNum VARCHAR(30), BegDate TIMESTAMP(0), Addr VARCHAR(255), PrvName VARCHAR(100),"
                             " Prc DOUBLE PRECISION, ObjCost NUMERIC(19,4), LstSum NUMERIC(19,4), CorCode INT, CorSpr INT, PrvCode INT,"
                             " StrCode INT, AprNum VARCHAR(15));"),
          // Each object's history row current at the date: the signed one dated last up to it.
          QStringLiteral("INSERT INTO ") + FTmp +
              QStringLiteral(" (AgrNum, BegDate, Addr, ObjCost, LstSum, CorCode, CorSpr, PrvCode, StrCode, AprNum)"
                             " SELECT ah.AgrNum, ah.BegDate, COALESCE(o.BldNum,''), s.ObjCost, s.LstSum, ah.CorCode, COALESCE(ah.CorSpr,0),"
                             " ap.PrvCode, o.StrCode, o.AprNum"
                             " FROM AgrPrvlg ap JOIN AgrHdr ah ON ah.AgrKey=ap.AgrCode JOIN AgrObj o ON o.AgrCode=ah.AgrKey"
                             " JOIN AgrObjSch s ON s.SchKey=(SELECT s2.SchKey FROM AgrObjSch s2 WHERE s2.ObjCode=o.ObjKey"
                             " AND COALESCE(s2.HstCode,0)<>0") +
              asOf + QStringLiteral(" ORDER BY s2.SgnDate DESC NULLS LAST, s2.SchKey DESC LIMIT 1) ") + where + QLatin1Char(';'),
          QStringLiteral("UPDATE ") + FTmp +
              QStringLiteral(" t SET CorName=(SELECT f.FIO FROM Flat f WHERE f.KeyCnt=t.CorCode),"
                             " Addr=COALESCE((SELECT rtrim(r.Name) FROM Reference r WHERE r.Code=t.StrCode),'')||', '||t.Addr||"
                             "CASE WHEN t.AprNum IS NULL OR t.AprNum='' THEN '' ELSE '-'||t.AprNum END,"
                             " PrvName=(SELECT p.Name FROM Privilege p WHERE p.KeyPriv=t.PrvCode),"
                             " Prc=(SELECT p.Prc FROM Privilege p WHERE p.KeyPriv=t.PrvCode);")};
}

// The inherited build runs first and its SQL is then replaced. Names are already resolved in the
// temp table, so sorting by CorName needs no joins.
void TgVedPrvlg::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT CorName, AgrNum, BegDate, Addr, PrvName, Prc, ObjCost, LstSum FROM ") + FTmp, order});
}

void TgVedPrvlg::AfterBuild() {
  // Zero stands for no date, as in FillStatements, and leaves the date out of the title.
  const TDateTime d(FltSgnDate->GetIsOn() ? FltSgnDate->MinValue() : 0);
  setWindowTitle(QStringLiteral("Список договоров по охране квартир с льготами по оплате  по состоянию на ") +
                 (d.Value() != 0 ? DateToStrDmy(d) : QString()) + QStringLiteral("г."));
}

// ---- differences between pending edits and the signed list ----

TGridDiffWO::TGridDiffWO(QWidget* Parent) : TAgrReportGrid(Parent, QStringLiteral("tmp_diffwo")) {
  setObjectName(QStringLiteral("GridDiffWO"));
  DesignCaption = QStringLiteral("Справка о расхождениях раб.стол/подписанный перечень");
  setWindowTitle(DesignCaption);
  KeyFields = QStringLiteral("agrkey");
  // Uses the aliases d and a of the SELECT in BuildQuery, so renaming them there breaks the
  // default sort.
  DefaultOrder = QStringLiteral("d.kind,a.agrnum,a.begdate");
  SetFilterTitle();
  auto* flt = static_cast<TDBFlt*>(Flt);
  // The filter fields are qualified with a, the alias of AgrHdr in the INSERT of FillStatements.
  AddAgrOwnerFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("a.CorCode"), QStringLiteral("a.kind"));
  AddAghTypeFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("a.TypeCode"));
  AddAgrStateFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("a.CurStat"))->SetItemChecked(0, false);
  CollectActions();
}

void TGridDiffWO::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ договора", "agrnum", 15) << Col("Дог.от", "begdate", 10) << Col("Тек.сумма", "cursum", 12)
       << Col("Тек.сумма с НДС", "CurAllSum", 12) << Col("Сумма по р.столу", "wrksum", 12)
       << Col("Сумма по р.столу с НДС", "WrkAllSum", 12) << Col("Собственник", "name", 25) << Col("Вид", "kindname", 8)
       << Col("Тип различия", "diffname", 20);
}

void TGridDiffWO::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // Keeps contracts that have a signed history row. A contract is dropped only when both bits of
  // 48 are set: states 16 and 32 stay, 48 goes.
  AppendAndCond(Text, QStringLiteral("COALESCE(a.hstcode,0)<>0 AND (a.curstat & 48)<>48"));
}

// Collects every contract that passes the filter, marks how its two lists differ and deletes the
// unmarked ones. Signed lines are those under the contract's hstcode, pending ones those under
// HstCode 0, which is why Wrkhstcode is inserted as 0.
QStringList TGridDiffWO::FillStatements() {
  QString where;
  GetWhereClause(where);
  const QString cols = QLatin1String(kLineColumns);
  // The three-argument arg() below fills %1 to %3 at once and leaves %4 open; the later side.arg()
  // calls put in the history column, giving the signed and the pending half from one text.
  const QString order = QLatin1String(kLineOrder);
  // Both lists of every contract numbered alike over all compared columns: a list only
  // reordered pairs each line with its twin.
  const QString side = QStringLiteral("SELECT l.AgrCode, row_number() OVER (PARTITION BY l.AgrCode ORDER BY %1) AS n, %2"
                                      " FROM AgrObjLst l JOIN %3 d ON d.agrcode=l.AgrCode AND l.HstCode=d.%4")
                           .arg(order, cols, FTmp);
  // Lines pair by contract and number, so a missing partner shows as NULL after the full join:
  // with three signed lines and two pending, number 3 has no w row and the contract differs.
  QStringList differs{QStringLiteral("c.n IS NULL"), QStringLiteral("w.n IS NULL")};
  // IS DISTINCT FROM treats two NULLs as equal and NULL against a value as different, where a
  // plain <> would give NULL and miss the change.
  for (const char* f : {"ObjCode", "MnsCode", "Stat", "TimeFlg", "ClcAtSum", "ClcAlways", "SectGrd"})
    differs << QStringLiteral("c.%1 IS DISTINCT FROM w.%1").arg(QLatin1String(f));
  // Quantities and money go through NumDiff, so rounding noise does not count as a change.
  for (const char* f : {"TimeQnt", "TimeTrf", "PlnQnt", "PlnTrf", "LstSum", "TimeSum", "PlnSum"}) differs << NumDiff(f);
  // The INSERT stores each total as sum plus tax with NULL as zero, so 1000 and 200 give 1200.
  // ANALYZE follows because PostgreSQL does not gather statistics on temp tables by itself, and
  // the comparison joins this table twice. The last statement sets DiffCode 1 where any compared
  // column differs.
  QStringList sql{
      QStringLiteral("CREATE TEMP TABLE ") + FTmp +
          QStringLiteral(" (agrcode INT, hstcode INT, Wrkhstcode INT, kind SMALLINT, corspr SMALLINT, corcode INT, CurSum NUMERIC(19,4),"
                         " CurHdrSum NUMERIC(19,4), CurHdrTaxSum NUMERIC(19,4), CurTaxRate DOUBLE PRECISION, CurTaxSum NUMERIC(19,4),"
                         " CurAllSum NUMERIC(19,4), WrkSum NUMERIC(19,4), WrkHdrSum NUMERIC(19,4), WrkHdrTaxSum NUMERIC(19,4),"
                         " WrkTaxRate DOUBLE PRECISION, WrkTaxSum NUMERIC(19,4), WrkAllSum NUMERIC(19,4), DiffCode SMALLINT);"),
      // Both sides' sums and VAT in the same pass: the work table is written once.
      QStringLiteral("INSERT INTO ") + FTmp +
          QStringLiteral(" (agrcode, hstcode, Wrkhstcode, kind, corspr, corcode, CurSum, CurHdrSum, CurHdrTaxSum, CurTaxRate, CurTaxSum,"
                         " CurAllSum, WrkSum, WrkHdrSum, WrkHdrTaxSum, WrkTaxRate, WrkTaxSum, WrkAllSum)"
                         " SELECT a.agrkey, a.hstcode, 0, a.kind, a.corspr, a.corcode, a.LstSum, cs.HdrSum, cs.HdrTaxSum, cs.TaxRate, cs.TaxSum,"
                         " COALESCE(cs.TaxSum,0)+COALESCE(a.LstSum,0), a.ObjSum, ws.HdrSum, ws.HdrTaxSum, ws.TaxRate, ws.TaxSum,"
                         " COALESCE(ws.TaxSum,0)+COALESCE(a.ObjSum,0) FROM AgrHdr a") +
          StepTaxJoinsSql(QStringLiteral("a"), QStringLiteral("a.hstcode"), QStringLiteral("a.LstSum"), QStringLiteral("cs")) +
          StepTaxJoinsSql(QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("a.ObjSum"), QStringLiteral("ws")) + QLatin1Char(' ') +
          where + QLatin1Char(';'),
      QStringLiteral("ANALYZE ") + FTmp + QLatin1Char(';'),
      QStringLiteral("WITH cur AS (") + side.arg(QStringLiteral("hstcode")) + QStringLiteral("), wrk AS (") +
          side.arg(QStringLiteral("Wrkhstcode")) +
          QStringLiteral(") UPDATE ") + FTmp +
          QStringLiteral(" SET DiffCode=1 WHERE agrcode IN (SELECT COALESCE(c.AgrCode,w.AgrCode) FROM cur c"
                         " FULL OUTER JOIN wrk w ON w.AgrCode=c.AgrCode AND w.n=c.n WHERE ") +
          differs.join(QStringLiteral(" OR ")) + QStringLiteral(");")};
  // Code 2 goes only to contracts without code 1, so a difference in the lines outranks one in the
  // totals. Here a gap of exactly 0.01 does count, unlike in NumDiff.
  sql << QStringLiteral("UPDATE ") + FTmp +
             QStringLiteral(" SET DiffCode=2 WHERE DiffCode IS NULL AND (abs(COALESCE(CurSum,0)-COALESCE(WrkSum,0))>=0.01"
                            " OR abs(COALESCE(CurAllSum,0)-COALESCE(WrkAllSum,0))>=0.01);");
  // Has to come after both marking steps, since a NULL DiffCode means no difference only by then.
  sql << QStringLiteral("DELETE FROM ") + FTmp + QStringLiteral(" WHERE DiffCode IS NULL;");
  return sql;
}

void TGridDiffWO::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // LIMIT 1 in the lateral lookup keeps one row per contract even if several names match, and the
  // left join on true keeps a contract whose owner has no name.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT a.agrkey, a.agrnum, a.begdate, CASE d.kind WHEN 1 THEN 'юр.лицо' WHEN 2 THEN 'физ.лицо' END AS kindname,"
                      " c.name, d.wrksum, d.WrkAllSum, d.cursum, d.CurAllSum,"
                      " CASE d.DiffCode WHEN 1 THEN 'список объектов(видов охр.)' WHEN 2 THEN 'сумма перечня' END AS diffname, d.DiffCode"),
       QStringLiteral("FROM ") + FTmp + QStringLiteral(" d JOIN AgrHdr a ON a.agrkey=d.agrcode"),
       QStringLiteral("LEFT OUTER JOIN LATERAL (SELECT r.name FROM allref r WHERE r.codespr=d.corspr AND r.code=d.corcode LIMIT 1) c ON true"),
       order});
}

// ---- operations on objects ----

TVedChgObj::TVedChgObj(QWidget* Parent) : TAgrReportGrid(Parent, QStringLiteral("tmp_tmpsch")) {
  setObjectName(QStringLiteral("VedChgObj"));
  DesignCaption = QStringLiteral("Операции над объектами");
  setWindowTitle(DesignCaption);
  KeyFields = QStringLiteral("agrcode");
  DefaultOrder = QStringLiteral("sgndate");
  SetFilterTitle();
  auto* flt = static_cast<TDBFlt*>(Flt);
  const auto atEnd = [flt]() { return FltFieldCount(flt, nullptr); };
  FltKind = AddAgrKindFilter(flt, nullptr, atEnd(), QStringLiteral("o.kind"));
  // FillStatements adds this condition itself, as it does for the period and the kind of change
  // below.
  FltKind->ToSQL = false;
  FltDate = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("s.sgndate"), QString(),
                                                  QStringLiteral("Период"), QStringLiteral("FltDate"), atEnd()));
  // The date column depends on the kind of change, so FillStatements sets the field name before
  // asking for the SQL.
  FltDate->ToSQL = false;
  // On, up to today: every operation made so far until the clerk narrows it.
  FltDate->SetMaxValue(TDateTime::Today().Value());
  FltDate->SetValueOn(2, true);
  FltOper = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QStringLiteral("oper"), QString(),
                                                         QStringLiteral("Тип изменения"), QStringLiteral("FltOper"), atEnd()));
  // The value selects a branch of FillStatements and is not a condition on a column.
  FltOper->ToSQL = false;
  FltOper->SQLType = vtpInteger;
  // The numbers 0 to 3 are what ChangeKind returns, what the switch in FillStatements tests and
  // the index into the names in AfterBuild; keep the three in step.
  FltOper->SetStrings({QStringLiteral("Принятие=0"), QStringLiteral("Снятие=1"), QStringLiteral("Приостановка=2"),
                       QStringLiteral("Возобновление=3")});
  FltOper->Value = Variant(std::int64_t(0));
  FltOper->SetIsOn(true);
  // Cause and comment are read from h, so each branch of FillStatements has to join AgrHst under
  // that alias.
  AddAgrCauseFilter(flt, nullptr, atEnd(), QStringLiteral("h.CauCode"));
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("h.comm"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  CollectActions();
}

// Anything outside 0..3, or a filter that is off, becomes 0, so a value of 5 reports acceptances.
// AfterBuild relies on this range for its array index.
int TVedChgObj::ChangeKind() const {
  const int t = FltOper->GetIsOn() ? FltOper->Value.ToInt() : 0;
  return t >= 0 && t <= 3 ? t : 0;
}

bool TVedChgObj::EditFilter() {
  const bool ok = TAgrReportGrid::EditFilter();
  // A report always has a kind of change.
  if (ok) FltOper->SetIsOn(true);
  return ok;
}

void TVedChgObj::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ договора", "agrnum", 15) << Col("Дата", "sgndate", 10) << Col("Дог.от", "begdate", 10) << Col("Тек.сумма", "olstsum", 12)
       << Col("Тек.с НДС", "OAllSum", 12) << Col("Пр.сумма", "slstsum", 12) << Col("Пр.с НДС", "SAllSum", 12)
       << Col("Собственник", "corname", 20) << Col("Наименование", "objname", 20) << Col("Адрес", "addr", 25)
       << Col("Изм.договора", "opname", 12) << Col("Причина", "cauname", 15);
}

// The kind of change chooses the tables, the condition and the date column; the rest of the
// statements are common. Each branch must supply the aliases o, a, h and s, because the INSERT
// reads from all four.
QStringList TVedChgObj::FillStatements() {
  const int t = ChangeKind();
  QString from, cond, date;
  // Also true when just one of the two states is NULL.
  const QString changed = QStringLiteral("s.OldStat IS DISTINCT FROM s.SqnStat");
  switch (t) {
    case 1:
      // The date comes from the contract's history, since the left join may find no row of the
      // object's own history.
      date = QStringLiteral("h.sgndate");
      from = QStringLiteral(" FROM AgrObj o JOIN AgrHdr a ON a.AgrKey=o.AgrCode JOIN AgrHst h ON h.AgrCode=o.AgrCode AND h.SgnDate>=o.SgnDate"
                            " LEFT OUTER JOIN AgrObjSch s ON s.ObjCode=o.ObjKey AND s.HstCode=h.HstKey");
      // Covers history entries with oper 3 or 4, named "Расторгнут" and "Нов.перечень" below. The
      // object counts as removed if its row has both bits of 48, if it has no row under that
      // entry, or if its state has just changed to one with both bits of 12.
      cond = QStringLiteral("h.oper IN (3,4) AND ((o.CurStat & 48)=48 OR (o.CurStat & 12)=12) AND ((s.SqnStat & 48)=48 OR s.SchKey IS NULL"
                            " OR (") + changed + QStringLiteral(" AND (s.SqnStat & 12)=12))");
      break;
    case 2:
    case 3:
      date = QStringLiteral("s.sgndate");
      from = QStringLiteral(" FROM AgrObjSch s JOIN AgrObj o ON o.ObjKey=s.ObjCode JOIN AgrHdr a ON a.AgrKey=o.AgrCode"
                            " JOIN AgrHst h ON h.HstKey=s.HstCode");
      // By example, state 8 is a suspension, and so is 36, since 36 & 240 = 32. State 56 is not,
      // as 56 & 240 = 48. States 4 and 20 are resumptions, while 36 is kept out of them by its bit
      // 32. Rows with Oper 1 are left to the acceptance branch, and unchanged states are skipped.
      cond = (t == 2 ? QStringLiteral("(((s.SqnStat & 12)=8 AND (s.SqnStat & 240)<>48) OR (s.SqnStat & 240)=32)")
                     : QStringLiteral("((s.SqnStat & 12)=4 AND (s.SqnStat & 32)=0)")) +
             QStringLiteral(" AND COALESCE(s.HstCode,0)<>0 AND COALESCE(s.Oper,0)<>1 AND ") + changed;
      break;
    default:
      date = QStringLiteral("s.sgndate");
      from = QStringLiteral(" FROM AgrObj o JOIN AgrObjSch s ON s.ObjCode=o.ObjKey JOIN AgrHdr a ON a.AgrKey=o.AgrCode"
                            " JOIN AgrHst h ON h.HstKey=s.HstCode");
      // Acceptance is kind 0 in the filter but Oper 1 in AgrObjSch, and h.oper has a numbering of
      // its own; the three codes must not be mixed.
      cond = QStringLiteral("COALESCE(s.HstCode,0)<>0 AND s.Oper=1");
      break;
  }
  if (FltKind->GetIsOn()) AppendAndCond(cond, FltKind->BuildSql());
  if (FltDate->GetIsOn()) {
    // Must precede BuildSql, which would otherwise use the s.sgndate given in the constructor even
    // for removals.
    FltDate->FieldName = date;
    if (const QString c = FltDate->BuildSql(); !c.isEmpty()) AppendAndCond(cond, c);
  }
  QString own;
  // Brings in the remaining filter fields, cause and comment, whose ToSQL was left alone.
  TGridTools::GetWhere(own);
  if (!own.trimmed().isEmpty()) AppendAndCond(cond, own);
  // Tells which list lines count towards a sum. State 2 counts only with ClcAlways set, state 3
  // never, states 0 and 1 in both cases.
  const QString counted = QStringLiteral("((COALESCE(l.ClcAlways,0)=0 AND (l.SqnStat & 2)=0) OR (COALESCE(l.ClcAlways,0)<>0 AND (l.SqnStat & 3)<>3))");
  // DISTINCT folds identical rows from the joins. The first UPDATE resolves names, cuts the
  // address to the 255 characters of its column and takes SHstCode from the object's OldHstCode.
  // The second fills slstsum from the counted lines only where it is zero or NULL, as for a
  // removed object without a history row, and falls back to 0 if no line matches.
  QStringList sql{
      QStringLiteral("CREATE TEMP TABLE ") + FTmp +
          QStringLiteral(" (agrcode INT, kind INT, PrmFlg SMALLINT, objcode INT, curstat INT, oper SMALLINT, sgndate TIMESTAMP(0),"
                         " corspr SMALLINT, corcode INT, objname VARCHAR(255), twncode INT, rgncode INT, strcode INT, BldNum VARCHAR(15),"
                         " FlrNum VARCHAR(15), AprNum VARCHAR(15), AgrNum VARCHAR(30), BegDate TIMESTAMP(0), slstsum NUMERIC(19,4),"
                         " SHdrSum NUMERIC(19,4), SHdrTaxSum NUMERIC(19,4), STaxRate DOUBLE PRECISION, STaxSum NUMERIC(19,4),"
                         " SAllSum NUMERIC(19,4), olstsum NUMERIC(19,4), OHdrSum NUMERIC(19,4), OHdrTaxSum NUMERIC(19,4),"
                         " OTaxRate DOUBLE PRECISION, OTaxSum NUMERIC(19,4), OAllSum NUMERIC(19,4), corname VARCHAR(200), addr VARCHAR(255),"
                         " hoper SMALLINT, opname VARCHAR(15), caucode INT, hstcode INT, SHstCode INT, cauname VARCHAR(100));"),
      QStringLiteral("INSERT INTO ") + FTmp +
          QStringLiteral(" (agrcode, kind, PrmFlg, objcode, curstat, objname, twncode, rgncode, strcode, BldNum, FlrNum, AprNum, olstsum,"
                         " oper, slstsum, corspr, corcode, AgrNum, BegDate, hoper, caucode, hstcode, sgndate)"
                         " SELECT DISTINCT o.AgrCode, o.Kind, o.PrmFlg, o.ObjKey, o.CurStat, o.Name, o.TwnCode, o.RgnCode, o.StrCode,"
                         " o.BldNum, o.FlrNum, o.AprNum, o.LstSum, s.Oper, s.LstSum, a.CorSpr, a.CorCode, a.AgrNum, a.BegDate, h.oper,"
                         " h.CauCode, h.HstKey, ") +
          date + from + QStringLiteral(" WHERE ") + cond + QLatin1Char(';'),
      QStringLiteral("UPDATE ") + FTmp +
          QStringLiteral(" t SET corname=(SELECT r.name FROM allref r WHERE r.codespr=t.corspr AND r.code=t.corcode LIMIT 1),"
                         " addr=left(COALESCE((SELECT n.name FROM reference n WHERE n.code=t.twncode),'')||' '||"
                         "COALESCE((SELECT n.name FROM reference n WHERE n.code=t.strcode),'')||' '||COALESCE(t.BldNum,'')||' '||"
                         "COALESCE(t.AprNum,''),255),"
                         " opname=CASE t.hoper WHEN 0 THEN 'Вз.под охр.' WHEN 1 THEN 'Возобновлен' WHEN 2 THEN 'Приостановл.'"
                         " WHEN 3 THEN 'Расторгнут' WHEN 4 THEN 'Нов.перечень' END,"
                         " cauname=(SELECT c.name FROM reference c WHERE c.code=t.caucode),"
                         " SHstCode=(SELECT s.OldHstCode FROM AgrObjSch s WHERE s.ObjCode=t.objcode AND s.HstCode=t.hstcode LIMIT 1);"),
      QStringLiteral("UPDATE ") + FTmp + QStringLiteral(" t SET slstsum=COALESCE((SELECT SUM(l.LstSum) FROM AgrObjLst l WHERE l.ObjCode=t.objcode"
                                                        " AND l.HstCode=t.hstcode AND ") +
          counted + QStringLiteral("),0) WHERE COALESCE(t.slstsum,0)=0;")};
  // Appended after the fill of slstsum, because the tax is worked out from that sum. This side
  // uses the earlier history code SHstCode, the olstsum side below the row's own hstcode.
  AddTaxUpdateSql(sql, false, FTmp, QStringLiteral("agrcode"), QStringLiteral("SHstCode"), QStringLiteral("SHdrSum"),
                  QStringLiteral("SHdrTaxSum"), QStringLiteral("slstsum"), QStringLiteral("STaxRate"), QStringLiteral("STaxSum"),
                  QStringLiteral("SAllSum"), false);
  AddTaxUpdateSql(sql, false, FTmp, QStringLiteral("agrcode"), QStringLiteral("hstcode"), QStringLiteral("OHdrSum"),
                  QStringLiteral("OHdrTaxSum"), QStringLiteral("olstsum"), QStringLiteral("OTaxRate"), QStringLiteral("OTaxSum"),
                  QStringLiteral("OAllSum"), false);
  return sql;
}

void TVedChgObj::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // Takes the whole temp table, so the fields named in GetColumns must be its columns.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + FTmp, order});
}

void TVedChgObj::AfterBuild() {
  // Same order as the choices of FltOper; ChangeKind keeps the index within the four names.
  static const char* const names[4] = {"Принятие", "Снятие", "Приостановка", "Возобновление"};
  setWindowTitle(QStringLiteral("Операции над объектами (") + QString::fromUtf8(names[ChangeKind()]) + QLatin1Char(')'));
}

namespace {

// The window is created without a parent and no pointer to it is kept, so FreeOnClose leaves its
// release to the window. Both flags are set before Execute shows it.
template <class T>
void OpenReport() {
  auto* list = new T();
  list->NonModal = true;
  list->FreeOnClose = true;
  list->Execute();
}

// The constant exists for its initialiser, which registers the openers during static
// initialisation, so RegisterSetlOpener has to work that early. The openers ignore the parent and
// number they are given.
const bool kReportOpenersRegistered = [] {
  RegisterSetlOpener(QStringLiteral("nFlatPrvlg"), [](QWidget*, int) { OpenReport<TgVedPrvlg>(); });
  RegisterSetlOpener(QStringLiteral("nDiffWO"), [](QWidget*, int) { OpenReport<TGridDiffWO>(); });
  RegisterSetlOpener(QStringLiteral("nVedObj"), [](QWidget*, int) { OpenReport<TVedChgObj>(); });
  return true;
}();

}  // namespace

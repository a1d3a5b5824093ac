/*
 * Lists alarm triggers in a filtered grid and fills two workbooks from EngSrb. EngTriggerRowsSql
 * is the shared core: the grid, the first workbook's master rows and its detail rows each wrap
 * that select in their own SQL. RunRepSrabotki copies the grid's condition, object kind and period
 * into a TRepSrabotki before Execute, which prepares the sources and hands over to the base class.
 * TRepSrabOnPeriod stands apart from the grid: it owns its filter, asks for two periods and counts
 * both in one query.
 */
#include "GridRepEngSrbAll.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbIniFile.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "EngObjSql.h"
#include "EngSrb.h"
#include "EngXLReports.h"
#include "Firm.h"
#include "Flat.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "PrForm.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "XLReport.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

// Cyrillic text has to pass through here: QLatin1String, used for the ASCII names, would read each
// UTF-8 byte as a character of its own.
QString U(const char* S) { return QString::fromUtf8(S); }

// Joins the parts with semicolons, so Col("Ключ", "Tmp.Clue", 5) gives "Ключ;Tmp.Clue;5"; a title
// must not hold a semicolon itself.
QString Col(const char* Title, const char* Field, int Width) {
  return U(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// One text serves as the window caption, the name given to CreateMenuItem and the report's Comm,
// so an edit here changes all three.
const QString kListReport = U("Сработки по объектам и квартирам");
const QString kPeriodsReport = U("Анализ причин сработок по периодам");

// A bound that is switched off is passed as 0, so a date left in a disabled bound does not reach
// the text.
QString PeriodOf(TFltDate* F) {
  return PeriodText(false, TDateTime(F->MinOn() ? F->MinValue() : 0), TDateTime(F->MaxOn() ? F->MaxValue() : 0));
}

}  // namespace

// Condition lands in the WHERE of this select, so it may use the aliases Srb, obj and own but no
// output name such as ObjName. The text has no final ORDER BY or semicolon because callers put it
// in parentheses as a subquery. The outer joins keep a trigger whose object or owner is not found,
// and LIMIT 1 stops a repeated owner code from doubling a trigger.
QString EngTriggerRowsSql(const QString& Condition, int Kind) {
  QString cond = Condition;
  // Both %1 marks take the kind: 2 gives Srb.Kind=2 AND obj.Kind=2. The test on obj also drops
  // triggers that have no object, which kind 0 leaves in.
  if (Kind == 1 || Kind == 2) AppendAndCond(cond, QStringLiteral("Srb.Kind=%1 AND obj.Kind=%1").arg(Kind));
  return QStringLiteral("SELECT Srb.SrbKey, Srb.Kind, Srb.SrbDate, Srb.Clue, Srb.ObjCode,"
                        " LEFT(CASE WHEN Srb.Kind=1 THEN obj.Name ELSE own.name END,60) AS ObjName, obj.OwnCode,"
                        " LEFT(own.name,60) AS OwnName, obj.StrCode, obj.BldNum, obj.AprNum, Srb.CauCode, Srb.CauComm, obj.WhoSrvCode, obj.MHIG"
                        " FROM EngSrb Srb LEFT OUTER JOIN EngObj obj ON obj.ObjKey=Srb.ObjCode"
                        " LEFT OUTER JOIN LATERAL (SELECT r.name FROM AllRef r WHERE r.CodeSpr=Srb.Kind AND r.Code=obj.OwnCode LIMIT 1) own"
                        " ON TRUE") +
         (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond);
}

// ==== TGridRepEngSrbAll ====

TGridRepEngSrbAll::TGridRepEngSrbAll(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRepEngSrbAll"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("SrbKey");
  DesignCaption = kListReport;
  setWindowTitle(DesignCaption);
  DefaultOrder = QStringLiteral("Tmp.SrbDate,Tmp.Clue");

  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = U("Фильтр");
  // Gives the next position at the top level or inside the field In, so the filter shows the
  // fields in the order they are created here.
  const auto end = [flt](TFltField* In = nullptr) { return FltFieldCount(flt, In); };
  const auto make = [&](const char* Class, TFltField* In, const QString& Field, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, In, Field, QString(), U(Title), QLatin1String(Name), end(In));
  };
  const auto select = [&](TFltField* In, const char* Name, const char* Title, const char* Field, int Ref) {
    return AddFltSelect(flt, In, end(In), QLatin1String(Name), U(Title), QString(), QLatin1String(Field), Ref, false);
  };
  FltOwner = select(nullptr, "FltOwner", "Собственник", "obj.OwnCode", 1);
  FltOwner->SetRefChoiceLines({U("Объекты;1"), U("Квартиры;2")});
  // An owner code means nothing without its list, since AllRef is read by CodeSpr and Code
  // together; obj.Kind says which list the code of a row belongs to.
  FltOwner->FldSprNum = QStringLiteral("obj.Kind");
  FltDate = static_cast<TFltDate*>(make("TFltDate", nullptr, QStringLiteral("Srb.SrbDate"), "Дата", "FltDate"));
  FltDate->WithTime = true;
  const QDate today = QDate::currentDate();
  // The lower bound is the first day of the current month: opened on 17 May, the filter proposes
  // triggers from 1 May on. The bound has an effect once it is switched on by the next call.
  FltDate->SetMinValue(TDateTime::EncodeDate(today.year(), today.month(), 1).Value());
  FltDate->SetValueOn(1, true);
  FltTime = static_cast<TFltTime*>(make("TFltTime", nullptr, QStringLiteral("Srb.SrbDate"), "Время", "FltTime"));
  FltKeys = static_cast<TFltLook*>(make("TFltLook", nullptr, QString(), "Ключи", "FltKeys"));
  // Nested in FltKeys, so its position is counted among that field's children and not at the top
  // level.
  FltClue = static_cast<TFltInteger*>(make("TFltInteger", FltKeys, QStringLiteral("Srb.Clue"), "Ключ", "FltClue"));
  // Name, zone and measure restrict the displayed rows only, never the workbook.
  FltObjName = AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), U("Наименование обьекта"), QString(), QStringLiteral("Tmp.ObjName"),
                            FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltObjName->ToSQL = false;
  FltCauCode = select(nullptr, "FltCauCode", "Причина срабатывания", "srb.CauCode", kTriggerCauseRef);
  // Zn, like Rsm below, is not an alias of EngTriggerRowsSql, so this condition would break the
  // inner select. ToSQL off keeps it out of TriggerWhere, and BuildQuery puts it into the outer
  // query instead.
  FltZone = select(nullptr, "FltZone", "Зона срабатывания", "Zn.DscCode", kTriggerZoneRef);
  FltZone->ToSQL = false;
  FltMeasure = select(nullptr, "FltMeasure", "Принятые меры", "Rsm.DscCode", kMeasureTakenRef);
  FltMeasure->ToSQL = false;
  FltDraft = static_cast<TFltBoolean*>(make("TFltBoolean", nullptr, QStringLiteral("Srb.FlgDraft"), "Черновик - Да, Чистовик - Нет", "FltDraft"));
  FltWhoSrv = select(nullptr, "FltWhoSrv", "Кто обслуживает", "obj.WhoSrvCode", kWhoSrvRef);

  NRepSrabotki = RepCfgList().CreateMenuItem(this, kListReport, [this](QObject* Sender) {
    // The item clicked carries the report kind; a sender of another type is ignored.
    if (auto* item = dynamic_cast<TRepMenuItem*>(Sender)) RunCommand([this, item] { RunRepSrabotki(this, item->Kind); });
  }, {1, 2, 6, 7});
  NRepSrabotki->setObjectName(QStringLiteral("NRepSrabotki"));
  // Puts the report first in the print menu. On an empty menu value(0) gives null, and
  // insertAction then appends.
  if (nPrints) nPrints->insertAction(nPrints->actions().value(0), NRepSrabotki);

  CollectActions();
  SetActions(MakeActionSet({actFilter, actSort}));
  AskFilter = true;
  SetListSubType(this, 0);
}

TGridRepEngSrbAll::~TGridRepEngSrbAll() = default;

// Reduces the owner choice to the kind EngTriggerRowsSql understands. With the field off the
// result is 0 and no kind condition is added; list number 2 or kFlatRef gives 2, and whatever else
// is chosen counts as objects, 1.
int TGridRepEngSrbAll::Kind() const {
  if (!FltOwner->GetIsOn()) return 0;
  const int n = FltOwner->SprNum();
  return n == 2 || n == kFlatRef ? 2 : 1;
}

// The cast is unchecked and relies on the TDBFlt that the constructor creates through EnsureDBFlt.
// Fields with ToSQL off do not take part, which is why the workbook can reuse this text unchanged.
QString TGridRepEngSrbAll::TriggerWhere() { return static_cast<TDBFlt*>(Flt)->GetSqlWhere(); }

// Names with Tmp. are columns of EngTriggerRowsSql. That select yields just codes for the street,
// the servicing firm and the cause, so StrName, WhoSrvName, CauShifr and CauName have to come from
// the query wrapped around it.
void TGridRepEngSrbAll::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Дата/Время", "Tmp.SrbDate", 14) << Col("Ключ", "Tmp.Clue", 5) << Col("Наименование обьекта", "Tmp.ObjName", 20)
       << Col("Наименование собственника", "Tmp.OwnName", 30) << Col("Тип обьекта", "Tmp.Kind", 6) << Col("Адрес", "StrName", 20)
       << Col("Кто обслуживает", "WhoSrvName", 20) << Col("Шифр причины", "CauShifr", 9) << Col("Причина", "CauName", 20)
       << Col("Комментарий к причине", "Tmp.CauComm", 25);
}

// Replaces the SQL text with a select of two levels: the filter and the kind restrict the triggers
// inside, while the name, zone and measure conditions go to the outer level. An active name filter
// therefore works on the computed ObjName, which for a flat is the owner's name.
void TGridRepEngSrbAll::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QStringList where;
  // The casts give the list one element type. Each condition gets its own parentheses so that an
  // OR inside it cannot spill over into its neighbours when they are combined.
  for (TFltField* f : {static_cast<TFltField*>(FltObjName), static_cast<TFltField*>(FltZone), static_cast<TFltField*>(FltMeasure)})
    if (f->GetIsOn())
      if (const QString c = f->GetSql(); !c.isEmpty()) where << QLatin1Char('(') + c + QLatin1Char(')');
  // The flag is true when the zone or the measure is filtered, the two cases whose conditions use
  // the aliases Zn and Rsm.
  qSelect->SQL().Assign(EngTriggerListSql(EngTriggerRowsSql(TriggerWhere(), Kind()), FltZone->GetIsOn() || FltMeasure->GetIsOn(), where, order));
}

void TGridRepEngSrbAll::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  SetupEngTriggerFields(DataSet);
}

// ==== TRepSrabotki ====

TRepSrabotki::TRepSrabotki(QObject* Owner)
    : TXLObjectSimple(Owner), FLst(std::make_unique<TAmbQuery>()), FDtl(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("eng");
  Comm = kListReport;
  SetReportName(QStringLiteral("RepSrabotki"));
}

// Defined here because the header only declares TAmbQuery, and unique_ptr needs the full type to
// delete it.
TRepSrabotki::~TRepSrabotki() = default;

// Needs Where, Kind and the two dates set beforehand. NULLIF turns cause 0 into NULL, which COUNT
// skips: three triggers of one key with causes 12, 0 and 12 give CntSrb 2, and a key whose
// triggers lack causes stays with 0. The contract is the one with the lowest AgrKey among links to
// the object as a whole (EngCluCode 0 or NULL), so several contracts do not multiply a row.
void TRepSrabotki::Prepare() {
  FLst->Close();
  FLst->SetDatabaseName(CurrentDatabaseName());
  FDtl->SetDatabaseName(FLst->DatabaseName());
  // One row per object and key; a trigger without a cause is listed but not counted.
  RunQueryLines(FLst.get(), true,
                {QStringLiteral("SELECT t.ObjCode, t.Clue, t.Kind, t.ObjName, t.OwnName, CASE t.Kind WHEN 1 THEN ") + SqlStrLiteral(U("Объект")) +
                     QStringLiteral(" WHEN 2 THEN ") + SqlStrLiteral(U("Квартира")) +
                     QStringLiteral(" ELSE '' END AS Tip, str.name AS StrName, t.BldNum, t.AprNum, who.name AS WhoSrvName, t.CntSrb,"
                                    " a.AgrNum AS TmpNumAgr"),
                 QStringLiteral("FROM (SELECT ObjCode, Clue, Kind, ObjName, OwnName, StrCode, BldNum, AprNum, WhoSrvCode,"
                                " COUNT(NULLIF(CauCode,0))::int AS CntSrb FROM (") +
                     EngTriggerRowsSql(Where, Kind) + QStringLiteral(") x GROUP BY ObjCode, Clue, Kind, ObjName, OwnName, StrCode, BldNum, AprNum, WhoSrvCode) t"),
                 QStringLiteral("LEFT OUTER JOIN reference str ON str.code=t.StrCode LEFT OUTER JOIN Firm who ON who.code=t.WhoSrvCode"),
                 QStringLiteral("LEFT OUTER JOIN LATERAL (SELECT h.AgrNum FROM EngObjCluMns l JOIN AgrObj o ON o.ObjKey=l.AgrObjLstCode"
                                " JOIN AgrHdr h ON h.AgrKey=o.AgrCode WHERE l.EngObjCode=t.ObjCode AND COALESCE(l.EngCluCode,0)=0"
                                " ORDER BY h.AgrKey LIMIT 1) a ON TRUE"),
                 QStringLiteral("ORDER BY t.ObjName, t.ObjCode, t.Clue")});
  // Parameters and sources are cleared first, so preparing the same report twice does not add
  // "Lst" and "Dtl" a second time.
  TXLReport* r = Report();
  r->ClearParams();
  r->DataSources.clear();
  r->SetParam(QStringLiteral("Period"), Variant(PeriodText(false, DateFrom, DateTo)));
  r->AddSource(FLst.get(), QStringLiteral("Lst"), QStringLiteral("Range_Lst"));
  TXLDataSource dtl;
  dtl.DataSet = FDtl.get();
  dtl.Alias = QStringLiteral("Dtl");
  dtl.RangeName = QStringLiteral("Range_Dtl");
  dtl.MasterSourceAlias = QStringLiteral("Lst");
  // FDtl is not opened in Prepare; this handler opens it anew for the object of the current master
  // row. It captures this, so the report object must live until the fill ends.
  dtl.OnMasterRow = [this](TXLDataSource&, TDataSet& Master) { OpenDetail(Master.FieldByName(QStringLiteral("ObjCode"))->AsInteger()); };
  r->DataSources.push_back(dtl);
}

// Uses the same Where and Kind as the master query, so the detail holds no trigger the master left
// out. Code 0 selects the triggers that have no object, because COALESCE maps NULL to 0. SrbKey
// settles the order of triggers with the same date.
void TRepSrabotki::OpenDetail(int ObjCode) {
  FDtl->Close();
  // Linked by the object alone: every key's row lists all the object's triggers.
  RunQueryLines(FDtl.get(), true,
                {QStringLiteral("SELECT x.ObjCode AS SrbObjCode, x.SrbDate AS SrbSrbDate, x.CauCode AS SrbCauCode, x.CauComm AS SrbCauComm,"
                                " cau.shifr AS CauShifr, cau.name AS CauName FROM (") +
                     EngTriggerRowsSql(Where, Kind) + QStringLiteral(") x LEFT OUTER JOIN reference cau ON cau.code=x.CauCode"),
                 QStringLiteral("WHERE COALESCE(x.ObjCode,0)=") + SqlIntLiteral(ObjCode) + QStringLiteral(" ORDER BY x.SrbDate, x.SrbKey")});
}

// The sources have to be in place before the base class fills the workbook.
void TRepSrabotki::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// Two kinds meet here: the parameter is the menu action (1 prints), while rep.Kind is the object
// kind (0, 1 or 2) taken from the list. Mixing them would filter the triggers by the action
// chosen.
void RunRepSrabotki(TGridRepEngSrbAll* List, int Kind) {
  TRepSrabotki rep;
  if (!EngXLReportReady(rep, Kind)) return;
  rep.Where = List->TriggerWhere();
  rep.Kind = List->Kind();
  TFltDate* d = List->FltDate;
  // The dates feed just the "Period" text, as the rows are already limited by Where. A bound
  // counts when both the field and the bound are on; otherwise 0 stands for an open side.
  rep.DateFrom = TDateTime(d->GetIsOn() && d->MinOn() ? d->MinValue() : 0);
  rep.DateTo = TDateTime(d->GetIsOn() && d->MaxOn() ? d->MaxValue() : 0);
  rep.Execute(Kind == 1, rep.DialogPrint);
  List->Reopen();
}

// ==== TRepSrabOnPeriod ====

TRepSrabOnPeriod::TRepSrabOnPeriod(QObject* Owner)
    : TXLObjectSimple(Owner), FFlt(std::make_unique<TDBFlt>()), FLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("eng");
  Comm = kPeriodsReport;
  SetReportName(QStringLiteral("RepSrabOnPeriod"));
  FFlt->Title = U("Анализ причин сработок");
  TDBFlt* flt = FFlt.get();
  const auto period = [flt](const char* Title, const char* Name) {
    auto* f = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("srb.SrbDate"), QString(), U(Title),
                                                    QLatin1String(Name), FltFieldCount(flt, nullptr)));
    f->WithTime = true;
    return f;
  };
  FltRegDate1 = period("Первый период", "FltRegDate1");
  FltRegDate2 = period("Второй период", "FltRegDate2");
  // The last accepted bounds, or this month and the one before it.
  TAmbIniFile* ini = ShellSettingsStore();
  const QDate today = QDate::currentDate();
  const QDate month(today.year(), today.month(), 1);
  // Going back from the first of the month is exact in January too, where it gives 1 December of
  // the year before. On 17 March 2024 the defaults are 1 to 29 February for the first period and 1
  // to 31 March for the second.
  const QDate prev = month.addMonths(-1);
  // Without a settings store the default is used as it is.
  const auto read = [ini](const char* Key, const QDate& Default) {
    const TDateTime d = TDateTime::FromDate(Default);
    return ini ? ini->ReadDate(QStringLiteral("FilterRep"), QLatin1String(Key), d) : d;
  };
  FltRegDate1->SetMinValue(read("Min1", prev).Value());
  FltRegDate1->SetMaxValue(read("Max1", prev.addDays(prev.daysInMonth() - 1)).Value());
  FltRegDate2->SetMinValue(read("Min2", month).Value());
  FltRegDate2->SetMaxValue(read("Max2", month.addDays(month.daysInMonth() - 1)).Value());
  // Both bounds start switched on whatever was saved, since the store keeps the dates and not the
  // switches. ToSQL is off because Prepare takes the condition of each period separately; joined
  // by AND they would leave just the overlap.
  for (TFltDate* f : {FltRegDate1, FltRegDate2}) {
    f->SetValueOn(1, true);
    f->SetValueOn(2, true);
    f->ToSQL = false;
  }
}

TRepSrabOnPeriod::~TRepSrabOnPeriod() = default;

// A cancelled form returns before anything is written, so the saved bounds stay those of the last
// accepted run.
bool TRepSrabOnPeriod::AskFilter() {
  if (!TFltForm::Execute(FFlt.get())) return false;
  if (TAmbIniFile* ini = ShellSettingsStore()) {
    ini->WriteDate(QStringLiteral("FilterRep"), QStringLiteral("Min1"), TDateTime(FltRegDate1->MinValue()));
    ini->WriteDate(QStringLiteral("FilterRep"), QStringLiteral("Max1"), TDateTime(FltRegDate1->MaxValue()));
    ini->WriteDate(QStringLiteral("FilterRep"), QStringLiteral("Min2"), TDateTime(FltRegDate2->MinValue()));
    ini->WriteDate(QStringLiteral("FilterRep"), QStringLiteral("Max2"), TDateTime(FltRegDate2->MaxValue()));
  }
  return true;
}

// Counts both periods in one pass with FILTER. Periods may overlap: with 1 to 29 February and 15
// February to 31 March, a trigger of 20 February adds one to CntSrb1 and one to CntSrb2. The WHERE
// leaves out causes with no trigger in either period; a cause met in one period shows 0 for the
// other.
void TRepSrabOnPeriod::Prepare() {
  // A period without a condition becomes TRUE, which keeps FILTER and WHERE valid and makes that
  // period count the triggers of all dates.
  const auto cond = [](TFltDate* F) {
    const QString c = F->GetIsOn() ? F->GetSql() : QString();
    return c.isEmpty() ? QStringLiteral("TRUE") : c;
  };
  const QString p1 = cond(FltRegDate1), p2 = cond(FltRegDate2);
  FLst->Close();
  FLst->SetDatabaseName(CurrentDatabaseName());
  // A trigger without a cause counts under one row of no cause, in the periods it lies in.
  RunQueryLines(FLst.get(), true,
                {QStringLiteral("SELECT COALESCE(srb.CauCode,0) AS CauCode, LEFT(COALESCE(MAX(cau.name),''),50) AS CauName,"
                                " COUNT(*) FILTER (WHERE ") + p1 + QStringLiteral(")::int AS CntSrb1, COUNT(*) FILTER (WHERE ") + p2 +
                     QStringLiteral(")::int AS CntSrb2"),
                 QStringLiteral("FROM EngSrb srb LEFT OUTER JOIN reference cau ON cau.code=srb.CauCode"),
                 QStringLiteral("WHERE (") + p1 + QStringLiteral(") OR (") + p2 + QStringLiteral(")"),
                 QStringLiteral("GROUP BY COALESCE(srb.CauCode,0) ORDER BY 1")});
  TXLReport* r = Report();
  r->ClearParams();
  r->DataSources.clear();
  r->SetParam(QStringLiteral("Period1"), Variant(PeriodOf(FltRegDate1)));
  r->SetParam(QStringLiteral("Period2"), Variant(PeriodOf(FltRegDate2)));
  r->AddSource(FLst.get(), QStringLiteral("Lst"), QStringLiteral("Range_Lst"));
}

void TRepSrabOnPeriod::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// The user is asked for the periods after the readiness check, so a kind that ends there never
// shows the filter.
void RunRepSrabOnPeriod(int Kind) {
  TRepSrabOnPeriod rep;
  if (!EngXLReportReady(rep, Kind)) return;
  if (!rep.AskFilter()) return;
  rep.Execute(Kind == 1, rep.DialogPrint);
}

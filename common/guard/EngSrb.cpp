/*
 * Lists alarm triggers, edits them and completes their missing data from the object they belong
 * to. A key number, a call sign and a date lead to an object, and the object gives site, fitter,
 * agreement and guard kind. The window does this for one record in several calls, CompleteTriggers
 * for marked rows in one statement; both take the facts only into empty columns and share the SQL
 * fragments for validity, state and facts. The grid builds its query from the filter and its Set
 * calls. The window passes search hints to the object choice through one static set of candidates.
 */
#include "EngSrb.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateTimeEdit.h"
#include "EngFormControls.h"
#include "EngObjSql.h"
#include "EngRecords.h"
#include "EngRights.h"
#include "EngTransaction.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Flat.h"
#include "FltFlags.h"
#include "IAmbDBGrid.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngObj.h"
#include "MarkedRows.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace EngSrbHooks {
// Set from outside to supply the agreement choice: true with AgrKey filled when one was chosen.
// While it is empty the default chooser of the window gives false, and the agreement button
// changes nothing.
std::function<bool(int Kind, int OwnCode, int& AgrKey)> SelectAgreement;
}  // namespace EngSrbHooks

namespace {

// Builds one column line as title;field;width, for example Ключ;Tmp.Clue;5. The title is read as
// UTF-8 because it holds Cyrillic letters.
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// The state of key Clu at time T: CluStat of its latest row not after T.
QString KeyStateAt(const QString& Clu, const QString& T) {
  // HstKey breaks ties: of two rows with the same HstDate the one with the higher key wins.
  // Without a row up to T the result is NULL, so a test such as =16 fails and the key is left out.
  return QStringLiteral("(SELECT h.CluStat FROM EngHst h WHERE h.CluCode=%1 AND h.HstDate<=%2"
                        " ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1)")
      .arg(Clu, T);
}

// The latest own state of object Obj, 0 without one.
QString ObjectStateNow(const QString& Obj) {
  // Rows with a CluCode belong to one key of the object and are skipped. Unlike KeyStateAt this
  // takes no time, so even an old trigger is tested against the object's latest state.
  return QStringLiteral("COALESCE((SELECT h.ObjStat FROM EngHst h WHERE h.ObjCode=%1 AND COALESCE(h.CluCode,0)=0"
                        " ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1),0)")
      .arg(Obj);
}

// Keys valid at T: begun by then and not yet ended (an empty end is open).
QString KeyValidAt(const QString& Alias, const QString& T) {
  // The end is exclusive: a key that ends at 10:00 no longer counts at 10:00, while one that
  // begins at 10:00 does. Two periods that meet therefore don't both match.
  return QStringLiteral("%1.BegDate<=%2 AND (%1.EndDate IS NULL OR %1.EndDate>%2)").arg(Alias, T);
}

// The laterals of what object Obj gives a trigger at T: f.Fitter, a.AgrKey, g.MnsCode.
QString FactLaterals(const QString& Obj, const QString& T) {
  // Each lateral is an aggregate without GROUP BY and gives exactly one row, so the cross joins
  // neither drop nor repeat the object. A value is given only when it is the single candidate: two
  // open fitter rows give Fitter 0 rather than one of the two. Agreements count only with CurStat
  // 16 and when linked to the object itself, not to one of its keys. The third lateral reads
  // a.AgrKey, so it must stay after the second.
  return QStringLiteral(
             " CROSS JOIN LATERAL (SELECT CASE WHEN count(*)=1 THEN max(p.EmpCode) ELSE 0 END AS Fitter FROM EngObjPrs p"
             " WHERE p.ObjCode=%1 AND p.GrpCode=1 AND p.BegDate<=%2 AND (p.EndDate IS NULL OR p.EndDate>%2)) f"
             " CROSS JOIN LATERAL (SELECT CASE WHEN count(DISTINCT h.AgrKey)=1 THEN max(h.AgrKey) ELSE 0 END AS AgrKey"
             " FROM EngObjCluMns m JOIN AgrObj ao ON ao.ObjKey=m.AgrObjLstCode JOIN AgrHdr h ON h.AgrKey=ao.AgrCode"
             " WHERE m.EngObjCode=%1 AND COALESCE(m.EngCluCode,0)=0 AND h.CurStat=16) a"
             " CROSS JOIN LATERAL (SELECT CASE WHEN count(DISTINCT l.MnsCode)=1 THEN max(l.MnsCode) ELSE 0 END AS MnsCode"
             " FROM AgrObjLst l JOIN AgrHdr h ON h.AgrKey=l.AgrCode WHERE l.AgrCode=a.AgrKey AND h.HstCode<>0"
             " AND l.HstCode=h.HstCode) g")
      .arg(Obj, T);
}

int IntField(TAmbQuery& Q, const char* Name) { return Q.FieldByName(QLatin1String(Name))->AsInteger(); }

// A code of 0 counts as not filled in, which is the test for whether a column may be completed.
bool IsEmptyInt(TFldsRec* Rec, const char* Name) { return FieldIntOf(Rec, QLatin1String(Name)) == 0; }

void SetInt(TFldsRec* Rec, const char* Name, int Value) { SetFieldOf(Rec, QLatin1String(Name), Variant(std::int64_t(Value))); }

// A null record, a field the record lacks and a null value all give the zero date, which the
// lookup functions below take as no date.
TDateTime DateOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsDateTime() : TDateTime();
}

}  // namespace

// ---- the object of a trigger ----

QString TriggerKeyLookupSql(int Clue, int PswCode, TDateTime When) {
  const QString t = SqlDateTimeLiteral(When);
  // The two states are taken at different times: the key's at When, the object's at its latest
  // row. PswCode goes through COALESCE, so a call with 0 finds the keys that have no call sign. A
  // missing Kind reads as 1.
  return QStringLiteral("SELECT c.CluKey, c.ObjCode, COALESCE(o.OwnCode,0) AS OwnCode, COALESCE(o.Kind,1) AS Kind"
                        " FROM EngObjClu c JOIN EngObj o ON o.ObjKey=c.ObjCode"
                        " WHERE c.Clue=%1 AND COALESCE(c.PswCode,0)=%2 AND %3 AND %4=16 AND %5=16 ORDER BY c.CluKey")
      .arg(SqlIntLiteral(Clue), SqlIntLiteral(PswCode), KeyValidAt(QStringLiteral("c"), t), KeyStateAt(QStringLiteral("c.CluKey"), t),
           ObjectStateNow(QStringLiteral("c.ObjCode")));
}

std::vector<TTriggerKey> FindTriggerKeys(TAmbQuery* Query, int Clue, int PswCode, TDateTime When) {
  std::vector<TTriggerKey> keys;
  // Validity can't be tested without a date, so the result is empty, as when no key fits.
  if (When.IsZero()) return keys;
  Query->Close();
  RunQueryLines(Query, true, {TriggerKeyLookupSql(Clue, PswCode, When)});
  for (Query->First(); !Query->Eof(); Query->Next())
    keys.push_back({IntField(*Query, "CluKey"), IntField(*Query, "ObjCode"), IntField(*Query, "OwnCode"), IntField(*Query, "Kind")});
  Query->Close();
  return keys;
}

// Found stays false for key 0 and for an object the table lacks; ApplyTriggerObjectFacts then
// leaves the record alone.
TTriggerObjectFacts ReadTriggerObjectFacts(TAmbQuery* Query, int ObjCode, TDateTime When) {
  TTriggerObjectFacts facts;
  if (ObjCode == 0) return facts;
  // Without a trigger date the facts are those of the database server's present time.
  const QString t = When.IsZero() ? QStringLiteral("LOCALTIMESTAMP(0)") : SqlDateTimeLiteral(When);
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT COALESCE(o.Kind,1) AS Kind, COALESCE(o.OwnCode,0) AS OwnCode, COALESCE(o.PrtCode,0) AS PrtCode,"
                                " COALESCE(f.Fitter,0) AS Fitter, COALESCE(a.AgrKey,0) AS AgrKey, COALESCE(g.MnsCode,0) AS MnsCode"
                                " FROM EngObj o") +
                 FactLaterals(QStringLiteral("o.ObjKey"), t) + QStringLiteral(" WHERE o.ObjKey=") + SqlIntLiteral(ObjCode)});
  if (!Query->IsEmpty()) {
    facts.Found = true;
    facts.Kind = IntField(*Query, "Kind");
    facts.OwnCode = IntField(*Query, "OwnCode");
    facts.PrtCode = IntField(*Query, "PrtCode");
    facts.Fitter = IntField(*Query, "Fitter");
    facts.AgrCode = IntField(*Query, "AgrKey");
    facts.MnsCode = IntField(*Query, "MnsCode");
  }
  Query->Close();
  return facts;
}

// Gives the guard kind of an agreement when the lines of its current HstCode share a single one:
// lines with 5 and 5 give 5, lines with 5 and 7 give 0. This is the rule of the last lateral in
// FactLaterals, for an agreement that didn't come from the object's facts.
int SingleGuardKindOf(TAmbQuery* Query, int AgrCode) {
  if (AgrCode == 0) return 0;
  Query->Close();
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT CASE WHEN count(DISTINCT l.MnsCode)=1 THEN max(l.MnsCode) ELSE 0 END FROM AgrObjLst l"
                                " JOIN AgrHdr h ON h.AgrKey=l.AgrCode WHERE l.AgrCode=") +
                 SqlIntLiteral(AgrCode) + QStringLiteral(" AND h.HstCode<>0 AND l.HstCode=h.HstCode")});
  const int code = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return code;
}

// Fills only columns that are still 0, so values the user entered stay. Kind and OwnCode of the
// facts are not written here; the callers deal with the kind.
void ApplyTriggerObjectFacts(TFldsRec* Rec, const TTriggerObjectFacts& Facts) {
  if (!Rec || !Facts.Found) return;
  if (IsEmptyInt(Rec, "SbdCode") && Facts.PrtCode) SetInt(Rec, "SbdCode", Facts.PrtCode);
  if (Facts.Fitter) {
    if (IsEmptyInt(Rec, "MntCode")) SetInt(Rec, "MntCode", Facts.Fitter);
    if (IsEmptyInt(Rec, "DmnCode")) SetInt(Rec, "DmnCode", Facts.Fitter);
  }
  if (IsEmptyInt(Rec, "AgrCode") && Facts.AgrCode) SetInt(Rec, "AgrCode", Facts.AgrCode);
  // The agreement must be settled first. The guard kind in the facts belongs to Facts.AgrCode, so
  // it is taken only if the record now holds that agreement: with 12 in the record and 15 in the
  // facts, MnsCode stays empty.
  if (IsEmptyInt(Rec, "MnsCode") && Facts.MnsCode && FieldIntOf(Rec, QStringLiteral("AgrCode")) == Facts.AgrCode)
    SetInt(Rec, "MnsCode", Facts.MnsCode);
}

// Does for many triggers what the window does for one, but also fills an empty ObjCode and Kind.
// In an UPDATE the right-hand sides read the row as it was before, so an empty s.AgrCode in the
// MnsCode case means that fx.AgrKey is being written by the same statement and the guard kind fits
// it.
TTriggerCompletion CompleteTriggers(TAmbQuery* Query, const std::vector<int>& SrbKeys) {
  TTriggerCompletion r;
  // With no keys no statement is built, since an empty IN list would not parse.
  if (SrbKeys.empty()) return r;
  QStringList keys;
  for (int k : SrbKeys) keys << SqlIntLiteral(k);
  // Triggers with a call sign and a date; those matched by exactly one key on guard then whose
  // object is on guard now; then every empty column of them written in the same statement.
  const QString t = QStringLiteral("t.SrbDate");
  // The named parts run as a funnel: t takes the rows with data, k pairs them with keys, one keeps
  // triggers with a single pairing, fx reads the facts and u updates. A trigger with two fitting
  // keys is left out even if both belong to one object, because the rows are counted, not the
  // objects. Counts of 8, 5 and 3 mean that 8 had the data, 5 had one key, and 2 of those 5 had no
  // empty column to write.
  const QString sql =
      QStringLiteral("WITH t AS (SELECT SrbKey, COALESCE(Clue,0) AS Clue, PswCode, SrbDate FROM EngSrb WHERE SrbKey IN (%1)"
                     " AND COALESCE(PswCode,0)<>0 AND SrbDate IS NOT NULL),"
                     " k AS (SELECT t.SrbKey, t.SrbDate, c.ObjCode FROM t JOIN EngObjClu c ON c.Clue=t.Clue AND c.PswCode=t.PswCode"
                     " AND %2 WHERE %3=16 AND %4=16),"
                     " one AS (SELECT SrbKey, max(SrbDate) AS SrbDate, max(ObjCode) AS ObjCode FROM k GROUP BY SrbKey HAVING count(*)=1),"
                     " fx AS (SELECT one.SrbKey, one.ObjCode, COALESCE(o.Kind,1) AS Kind, COALESCE(o.PrtCode,0) AS PrtCode,"
                     " COALESCE(f.Fitter,0) AS Fitter, COALESCE(a.AgrKey,0) AS AgrKey, COALESCE(g.MnsCode,0) AS MnsCode"
                     " FROM one JOIN EngObj o ON o.ObjKey=one.ObjCode %5),"
                     " u AS (UPDATE EngSrb s SET"
                     " ObjCode=CASE WHEN COALESCE(s.ObjCode,0)=0 THEN fx.ObjCode ELSE s.ObjCode END,"
                     " Kind=CASE WHEN COALESCE(s.Kind,0)=0 THEN fx.Kind ELSE s.Kind END,"
                     " SbdCode=CASE WHEN COALESCE(s.SbdCode,0)=0 THEN fx.PrtCode ELSE s.SbdCode END,"
                     " MntCode=CASE WHEN COALESCE(s.MntCode,0)=0 THEN fx.Fitter ELSE s.MntCode END,"
                     " DmnCode=CASE WHEN COALESCE(s.DmnCode,0)=0 THEN fx.Fitter ELSE s.DmnCode END,"
                     " AgrCode=CASE WHEN COALESCE(s.AgrCode,0)=0 THEN fx.AgrKey ELSE s.AgrCode END,"
                     " MnsCode=CASE WHEN COALESCE(s.MnsCode,0)=0 AND (COALESCE(s.AgrCode,0)=0 OR s.AgrCode=fx.AgrKey)"
                     " THEN fx.MnsCode ELSE s.MnsCode END"
                     " FROM fx WHERE s.SrbKey=fx.SrbKey AND (COALESCE(s.ObjCode,0)=0 OR COALESCE(s.Kind,0)=0 OR COALESCE(s.SbdCode,0)=0"
                     " OR COALESCE(s.MntCode,0)=0 OR COALESCE(s.DmnCode,0)=0 OR COALESCE(s.AgrCode,0)=0 OR COALESCE(s.MnsCode,0)=0)"
                     " RETURNING s.SrbKey)"
                     " SELECT (SELECT count(*) FROM t), (SELECT count(*) FROM one), (SELECT count(*) FROM u)")
          .arg(keys.join(QLatin1Char(',')), KeyValidAt(QStringLiteral("c"), t), KeyStateAt(QStringLiteral("c.CluKey"), t),
               ObjectStateNow(QStringLiteral("c.ObjCode")), FactLaterals(QStringLiteral("one.ObjCode"), QStringLiteral("one.SrbDate")));
  // The counts are stored while the transaction is still open, so they mean something only when Ok
  // is true; the caller has to test Ok first.
  r.Ok = RunEngTransaction(Query, [&]() -> bool {
    Query->Close();
    RunQueryLines(Query, true, {sql});
    r.Complete = Query->Fields(0)->AsInteger();
    r.Linked = Query->Fields(1)->AsInteger();
    r.Written = Query->Fields(2)->AsInteger();
    Query->Close();
    return true;
  });
  return r;
}

// ---- the list ----

TFltEngSrb::TFltEngSrb(QObject* Owner) : TFltSelect(Owner) {}

// Opens a new trigger list of the same kind, limited to viewing, choosing and filtering. The
// chosen row's key becomes the code and its cause comment the text shown. Cancel or a key of 0
// leaves the filter field as it was.
void TFltEngSrb::FillDropDown(int Index, const QPoint& Position, const QString& Text) {
  (void)Index;
  (void)Position;
  (void)Text;
  auto grid = std::make_unique<TGridEngSrb>();
  grid->SetKind(Kind);
  grid->AskFilter = true;
  grid->SetActions(MakeActionSet({actView, actSelect, actFilter}));
  Variant key;
  if (!grid->ExecuteSelect(key) || key.ToInt() == 0) return;
  QString comment;
  if (TDataSet* ds = grid->GetDataSet(); ds && ds->Active() && !ds->IsEmpty()) comment = ds->FieldByName(QStringLiteral("CauComm"))->AsString();
  SetCodeAndText(key, comment.trimmed());
  SetIsOn(true);
}

// The order of the steps matters. The database name comes before CreateFilterFields, which asks
// that database for the export table, and the filter fields come before SetKind, which writes to
// several of them.
TGridEngSrb::TGridEngSrb(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridEngSrb"));
  DesignCaption = QStringLiteral("Сработки");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("SrbKey");
  TableName = QStringLiteral("EngSrb");
  EditFormClass = TFormClass::Of<TFormEngSrb>();
  SetStoreColumns(true);
  // Tmp is the name EngTriggerListSql gives to the inner query, so the order and the column lines
  // refer to it rather than to the tables.
  DefaultOrder = QStringLiteral("Tmp.SrbDate,Tmp.Clue,Tmp.PswName");
  nUtil = AddMenu("nUtil", QStringLiteral("Утилиты"), 0);
  nComplete = AddMenuItem(nUtil, "nComplete", QStringLiteral("Дополнить"), 0);
  connect(nComplete, &QAction::triggered, this, [this] { RunCommand([this] { CompleteClick(); }); });
  CreateFilterFields();
  CollectActions();
  SetActions(MakeActionSet({actView}));
  SetKind(0);
}

TGridEngSrb::~TGridEngSrb() = default;

// FHasExport caches the answer: below 0 means not asked yet, then 0 or 1. The columns, the filter
// and the SQL all ask, but the database is queried once for each grid.
bool TGridEngSrb::HasExportTable() {
  if (FHasExport < 0) FHasExport = TableExists(QStringLiteral("AgrExpRec"), qSelect->DatabaseName()) ? 1 : 0;
  return FHasExport == 1;
}

// The table prefix of a field tells where its condition belongs. Names under Srb and obj exist in
// the inner query and go there through GetSqlWhere. Fields on Tmp, Zn and Rsm have ToSQL off,
// because those names exist only in the outer query, where BuildQuery adds them. A new field must
// follow the same split.
void TGridEngSrb::CreateFilterFields() {
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр Сработок");
  // The number of fields already under Parent is the index of the next one, so fields are appended
  // in the order they are made here.
  const auto end = [flt](TFltField* Parent = nullptr) { return FltFieldCount(flt, Parent); };
  const auto make = [&](const char* Class, TFltField* Parent, const QString& Field, const QString& Prefix, const char* Title,
                        const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, Parent, Field, Prefix, QString::fromUtf8(Title), QLatin1String(Name), end(Parent));
  };
  const auto select = [&](TFltField* Parent, const char* Name, const char* Title, const char* Field, int Ref) {
    return AddFltSelect(flt, Parent, end(Parent), QLatin1String(Name), QString::fromUtf8(Title), QString(), QLatin1String(Field), Ref, false);
  };
  FltOwner = select(nullptr, "FltOwner", "Собственник", "obj.OwnCode", 1);
  FltDate = static_cast<TFltDate*>(make("TFltDate", nullptr, QStringLiteral("Srb.SrbDate"), QString(), "Дата", "FltDate"));
  FltDate->WithTime = true;
  FltTime = static_cast<TFltTime*>(make("TFltTime", nullptr, QStringLiteral("Srb.SrbDate"), QString(), "Время", "FltTime"));
  FltKeys = static_cast<TFltLook*>(make("TFltLook", nullptr, QString(), QString(), "Ключи", "FltKeys"));
  FltClue = static_cast<TFltInteger*>(make("TFltInteger", FltKeys, QStringLiteral("Srb.Clue"), QString(), "Ключ", "FltClue"));
  FltPswCode = select(FltKeys, "FltPswCode", "Позывной", "Srb.PswCode", kCallSignRef);
  // "Объект" is chosen in an objects list.
  FltObject = new TFltEngObjParent(flt);
  FltObject->setObjectName(QStringLiteral("FltObject"));
  FltObject->FieldName = QStringLiteral("Srb.ObjCode");
  FltObject->SetTitle(QStringLiteral("Объект"));
  FltObject->ToSQL = true;
  FltObject->SetFilter(flt);
  FltObject->SetIndex(end());
  FltObjName = AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Наименование обьекта"), QString(),
                            QStringLiteral("obj.Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltAgrNum = AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("№ Договора"), QString(),
                           QStringLiteral("Tmp.AgrNum"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltAgrNum->ToSQL = false;
  FltMnsCode = select(nullptr, "FltMnsCode", "Виды охраны", "srb.MnsCode", 118);
  FltSrbCode = new TFltEngSrb(flt);
  FltSrbCode->setObjectName(QStringLiteral("FltSrbCode"));
  FltSrbCode->FieldName = QStringLiteral("Srb.SrbCode");
  FltSrbCode->SetTitle(QStringLiteral("Сработки"));
  FltSrbCode->SetFilter(flt);
  FltSrbCode->SetIndex(end());
  FltSrbCode->UsrReadOnly = true;
  FltSbdCode = select(nullptr, "FltSbdCode", "Участок", "Srb.SbdCode", kSiteRef);
  FltFitters = static_cast<TFltLook*>(make("TFltLook", nullptr, QString(), QString(), "Монтеры", "FltFitters"));
  FltDmnCode = select(FltFitters, "FltDmnCode", "Дежурный монтер", "Srb.DmnCode", 3);
  FltMntCode = select(FltFitters, "FltMntCode", "Монтер на обьекте", "Srb.MntCode", 3);
  FltCauCode = select(nullptr, "FltCauCode", "Причина срабатывания", "srb.CauCode", kTriggerCauseRef);
  FltLmpCode = select(nullptr, "FltLmpCode", "Состояние лампы", "srb.LmpCode", kLampStateRef);
  // Zones and measures are rows of EngSrbLst, not columns of the trigger, so these two fields need
  // the joins that EngTriggerListSql adds on request.
  FltZone = select(nullptr, "FltZone", "Зона срабатывания", "Zn.DscCode", kTriggerZoneRef);
  FltZone->ToSQL = false;
  FltMeasure = select(nullptr, "FltMeasure", "Принятые меры", "Rsm.DscCode", kMeasureTakenRef);
  FltMeasure->ToSQL = false;
  FltDraft = static_cast<TFltBoolean*>(make("TFltBoolean", nullptr, QStringLiteral("Srb.FlgDraft"), QString(),
                                            "Черновик - Да, Чистовик - Нет", "FltDraft"));
  FltWhoSrv = select(nullptr, "FltWhoSrv", "Кто обслуживает", "obj.WhoSrvCode", kWhoSrvRef);
  FltMHIG = static_cast<TFltBoolean*>(make("TFltBoolean", nullptr, QStringLiteral("obj.MHIG"), QString(), "МХИГ", "FltMHIG"));
  // The field is made only where the export table exists. ListSql therefore checks HasExportTable
  // before it touches FltExported.
  if (HasExportTable()) {
    FltExported = static_cast<TFltBoolean*>(make("TFltBoolean", nullptr, QString(), QString(), "Экспортировано", "FltExported"));
    FltExported->ToSQL = false;
  }
}

// The limit is applied in ListSql and not through a filter field. The number filter becomes
// read-only with it, because AgrNum is then selected as NULL and any number typed there would find
// nothing.
void TGridEngSrb::SetAgreement(int AgrKey) {
  FAgrKey = AgrKey;
  FltAgrNum->UsrReadOnly = AgrKey != 0;
}

// Fixes the list to one object through the filter field, which also makes GetColumns leave out the
// object's columns. The filter by object name is switched off and locked, so it can't contradict
// the fixed object. Zero sets no limit.
void TGridEngSrb::SetObject(int ObjKey) {
  FObjKey = ObjKey;
  if (ObjKey == 0) return;
  FltObject->SetCodeAndText(Variant(std::int64_t(ObjKey)), QString());
  FltObject->SetIsOn(true);
  FltObjName->SetIsOn(false);
  FltObjName->UsrReadOnly = true;
}

void TGridEngSrb::SetClue(int Clue) {
  FClue = Clue;
  if (Clue == 0) return;
  // Minimum and maximum get the same number, so the range holds exactly this key.
  FltClue->SetMinValue(Clue);
  FltClue->SetMaxValue(Clue);
  FltClue->SetValueOn(0, true);
  FltKeys->UsrReadOnly = true;
}

// Locks the whole FltKeys group, as SetClue does, so fixing the call sign also closes the key
// number to the user.
void TGridEngSrb::SetPswCode(int PswCode) {
  FPswCode = PswCode;
  if (PswCode == 0) return;
  FltPswCode->SetCodeAndText(Variant(std::int64_t(PswCode)), QString());
  FltPswCode->SetIsOn(true);
  FltKeys->UsrReadOnly = true;
}

// 1 means objects, 2 flats, and any other value both. It also hands the kind to the object and
// trigger filter fields, so that the lists they open match this one.
void TGridEngSrb::SetKind(int Kind) {
  FKind = Kind;
  FltObject->Kind = Kind;
  FltSrbCode->Kind = Kind;
  if (Kind == 1 || Kind == 2) {
    FltOwner->SetRefNumbers({});
    FltOwner->SetSprNum(Kind == 2 ? kFlatRef : kFirmRef);
  } else {
    // With both kinds shown the user first picks the reference, whose numbers 1 and 2 equal the
    // kinds. obj.Kind is named as its column because an owner code has a meaning only together
    // with its kind.
    FltOwner->SetRefChoiceLines({QStringLiteral("Объекты;1"), QStringLiteral("Квартиры;2")});
    FltOwner->FldSprNum = QStringLiteral("obj.Kind");
  }
  UpdateCaption();
}

void TGridEngSrb::UpdateCaption() {
  DesignCaption = FKind == 1   ? QStringLiteral("Сработки по объектам")
                  : FKind == 2 ? QStringLiteral("Сработки по квартирам")
                               : QStringLiteral("Сработки по объектам и квартирам");
  setWindowTitle(DesignCaption);
  static_cast<TDBFlt*>(Flt)->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
}

TFldsRec* TGridEngSrb::CreateRecord() { return new TEngSrbRec(qSelect->DatabaseName()); }

// The columns depend on what is fixed: a key number removes the key and call sign, an active
// object filter the object's columns, and an agreement its number and guard kind. The Set calls
// must therefore come before the list is shown.
void TGridEngSrb::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Тип", "Tmp.Kind", 6) << Col("Дата/Время", "Tmp.SrbDate", 14);
  if (FClue == 0) List << Col("Ключ", "Tmp.Clue", 5) << Col("Позывной", "Tmp.PswName", 20);
  if (!FltObject->GetIsOn())
    List << Col("Обьект", "Tmp.ObjName", 20) << Col("Собственник", "Tmp.OwnName", 30) << Col("Адрес", "StrName", 20)
         << Col("Кто обслуживает", "WhoSrvName", 20);
  if (FAgrKey == 0) List << Col("№Договора", "Tmp.AgrNum", 30) << Col("Вид охраны", "Tmp.MnsName", 10);
  List << Col("Сост.лампы", "Tmp.LmpName", 20) << Col("Шифр сработки", "CauShifr", 9) << Col("Причина", "CauName", 20)
       << Col("Комментарий к причине", "Tmp.CauComm", 25) << Col("Дежурный монтер", "Tmp.DmnName", 30)
       << Col("Монтер на обьекте", "Tmp.MntName", 30) << Col("Участок", "Tmp.SbdName", 20) << Col("Черновик", "Tmp.DraftName", 5);
  if (HasExportTable()) List << Col("Экспорт", "Tmp.ExpDate", 10);
}

// Builds the inner query with one row for a trigger. The joins are outer, so a trigger with an
// unset or unknown code still appears. The owner lateral stops at one row and the export part is
// grouped by Id, which keeps either from repeating a trigger.
QString TGridEngSrb::ListSql() {
  QString cond;
  if (Flt) cond = static_cast<TDBFlt*>(Flt)->GetSqlWhere();
  if (FAgrKey) AppendAndCond(cond, QStringLiteral("Srb.AgrCode=") + SqlIntLiteral(FAgrKey));
  // The kind is asked of both the trigger and its object. A trigger without an object has a NULL
  // obj.Kind and so drops out as soon as a kind is fixed.
  if (FKind) AppendAndCond(cond, QStringLiteral("srb.Kind=%1 AND obj.Kind=%1").arg(FKind));
  // Without the table ExpDate is still selected, as a typed NULL, so the result has the same
  // columns in both cases.
  const bool exp = HasExportTable();
  if (exp && FltExported && FltExported->GetIsOn()) {
    // Inversion turns the answer round: a value of true with the field inverted gives false and so
    // the condition IS NULL.
    const bool exported = FltExported->Value != FltExported->GetInverted();
    AppendAndCond(cond, QStringLiteral("e.ExpDate IS ") + (exported ? QStringLiteral("NOT NULL") : QStringLiteral("NULL")));
  }
  // The expression is asked for once with a placeholder as the table alias; arg then puts in mnt
  // for the fitter on site and dmn for the one on duty.
  const QString emp = EmployeeNameExpr(QStringLiteral("%1"));
  // The rows of the trigger table with every name they show, read in one statement.
  return QStringLiteral("SELECT Srb.SrbKey, Srb.Kind, Srb.SrbDate, Srb.PswCode, LEFT(psw.name,60) AS PswName, Srb.Clue, Srb.AgrCode,") +
         (FAgrKey == 0 ? QStringLiteral(" h.AgrNum,") : QStringLiteral(" CAST(NULL AS VARCHAR(30)) AS AgrNum,")) +
         QStringLiteral(" Srb.ObjCode, LEFT(obj.Name,60) AS ObjName, obj.OwnCode, LEFT(own.name,60) AS OwnName, obj.StrCode, obj.BldNum,"
                        " obj.AprNum, Srb.SbdCode, LEFT(sbd.name,60) AS SbdName, Srb.MntCode, LEFT(") +
         emp.arg(QStringLiteral("mnt")) + QStringLiteral(",60) AS MntName, Srb.DmnCode, LEFT(") + emp.arg(QStringLiteral("dmn")) +
         QStringLiteral(",60) AS DmnName, Srb.LmpCode, LEFT(lmp.name,60) AS LmpName, Srb.MnsCode, LEFT(mns.name,60) AS MnsName, Srb.CauCode,"
                        " Srb.CauComm, Srb.SrcComm, Srb.MeaComm, Srb.FlgDraft, obj.MHIG, obj.WhoSrvCode,") +
         (exp ? QStringLiteral(" e.ExpDate,") : QStringLiteral(" CAST(NULL AS TIMESTAMP(0)) AS ExpDate,")) +
         QStringLiteral(" CASE WHEN COALESCE(Srb.FlgDraft,0)<>0 THEN '*' ELSE '' END AS DraftName"
                        " FROM EngSrb Srb LEFT OUTER JOIN EngObj obj ON obj.ObjKey=Srb.ObjCode"
                        " LEFT OUTER JOIN reference psw ON psw.code=Srb.PswCode LEFT OUTER JOIN reference lmp ON lmp.code=Srb.LmpCode"
                        " LEFT OUTER JOIN reference sbd ON sbd.code=Srb.SbdCode LEFT OUTER JOIN reference mns ON mns.code=Srb.MnsCode"
                        " LEFT OUTER JOIN Employee mnt ON mnt.keyemp=Srb.MntCode LEFT OUTER JOIN Employee dmn ON dmn.keyemp=Srb.DmnCode"
                        " LEFT OUTER JOIN AgrHdr h ON h.AgrKey=Srb.AgrCode"
                        " LEFT OUTER JOIN LATERAL (SELECT r.name FROM AllRef r WHERE r.CodeSpr=Srb.Kind AND r.Code=obj.OwnCode LIMIT 1) own"
                        " ON TRUE") +
         (exp ? QStringLiteral(" LEFT OUTER JOIN (SELECT x.Id, max(x.ExpDate) AS ExpDate FROM AgrExpRec x WHERE x.Kind=2 GROUP BY x.Id) e"
                               " ON e.Id=Srb.SrbKey")
              : QString()) +
         (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond);
}

// Wraps Rows as Tmp and adds cause, servicing firm and address. DISTINCT is needed for the zone
// joins: a trigger with two zones and three measures would appear six times, but as none of the
// joined columns is selected the six rows become one. Because of DISTINCT, Order may use only
// selected columns. Building 5 and flat 12 end the address as 5-12; without a flat the dash is
// left out.
QStringList EngTriggerListSql(const QString& Rows, bool ZoneJoins, const QStringList& Where, const QString& Order) {
  QStringList sql{QStringLiteral("SELECT DISTINCT Tmp.*, cau.shifr AS CauShifr, cau.name AS CauName, who.name AS WhoSrvName,") +
                      QStringLiteral(" TRIM(COALESCE(str.name,'')||' '||COALESCE(Tmp.BldNum,'')||CASE WHEN COALESCE(TRIM(Tmp.AprNum),'')<>''"
                                     " THEN '-'||TRIM(Tmp.AprNum) ELSE '' END) AS StrName FROM (") +
                      Rows + QStringLiteral(") Tmp"),
                  QStringLiteral("LEFT OUTER JOIN reference cau ON cau.code=Tmp.CauCode"),
                  QStringLiteral("LEFT OUTER JOIN Firm who ON who.code=Tmp.WhoSrvCode"),
                  QStringLiteral("LEFT OUTER JOIN reference str ON str.code=Tmp.StrCode")};
  if (ZoneJoins)
    sql << QStringLiteral("LEFT OUTER JOIN EngSrbLst Rsm ON Rsm.SrbCode=Tmp.SrbKey AND Rsm.Kind=2")
        << QStringLiteral("LEFT OUTER JOIN EngSrbLst Zn ON Zn.SrbCode=Tmp.SrbKey AND Zn.Kind=1");
  if (!Where.isEmpty()) sql << QStringLiteral("WHERE ") + Where.join(QStringLiteral(" AND "));
  sql << Order;
  return sql;
}

void SetupEngTriggerFields(TDataSet* DataSet) {
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("SrbDate"))) f->SetDisplayFormat(QStringLiteral("dd.mm.yyyy hh:mm"));
  if (TField* f = DataSet->FindField(QStringLiteral("Kind"))) {
    // The text is made when a cell is shown and reads MHIG from the same row, so the lambda keeps
    // the DataSet pointer and must not outlive it. A flat with a non-zero MHIG shows that mark
    // instead of the name of its kind.
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      const int kind = F.AsInteger();
      TField* mhig = DataSet->FindField(QStringLiteral("MHIG"));
      Text = kind == 2 && mhig && mhig->AsInteger() != 0 ? QStringLiteral("МХИГ") : KindName(kind);
    };
  }
}

void TGridEngSrb::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // These three conditions use names of the outer query and are joined to its WHERE. Each is put
  // in parentheses, so an OR inside one can't spread over the others.
  QStringList where;
  for (TFltField* f : {static_cast<TFltField*>(FltAgrNum), static_cast<TFltField*>(FltZone), static_cast<TFltField*>(FltMeasure)})
    if (f && f->GetIsOn())
      if (const QString c = f->GetSql(); !c.isEmpty()) where << QLatin1Char('(') + c + QLatin1Char(')');
  qSelect->SQL().Assign(EngTriggerListSql(ListSql(), FltZone->GetIsOn() || FltMeasure->GetIsOn(), where, order));
}

void TGridEngSrb::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  SetupEngTriggerFields(DataSet);
}

void TGridEngSrb::ReadRecordForAction(int& Action, const Variant& Key) {
  TGridTools::ReadRecordForAction(Action, Key);
  // Action is passed to the base call by reference, so it is tested only afterwards.
  if (Action != actAdd || !DataRec) return;
  // A new trigger starts from what the filter holds.
  int kind = FKind;
  // An owner filter set to reference 1 or 2 says more about the wanted kind than the list does, so
  // it takes precedence over FKind.
  if (FltOwner->GetIsOn() && (FltOwner->SprNum() == 1 || FltOwner->SprNum() == 2)) kind = FltOwner->SprNum();
  SetInt(DataRec, "Kind", kind == 2 ? 2 : 1);
  if (FltDraft->GetIsOn() && FltDraft->Value) SetInt(DataRec, "FlgDraft", 1);
  if (FltObject->GetIsOn()) SetInt(DataRec, "ObjCode", FltObject->ObjKey());
  if (FAgrKey) SetInt(DataRec, "AgrCode", FAgrKey);
  TDateTime when;
  // Of a range the lower bound is taken, and the upper one only when the lower is off. The time
  // and the key number below follow the same rule.
  if (FltDate->GetValueOn(1)) when = TDateTime(FltDate->MinValue());
  else if (FltDate->GetValueOn(2)) when = TDateTime(FltDate->MaxValue());
  if (!when.IsZero()) {
    // The date filter can carry a time, so the value is cut to the whole day before the time
    // filter adds its part: 45000.75 becomes 45000, and a time of 0.5 makes it noon, 45000.5.
    // Without a time filter the trigger starts at midnight.
    when = TDateTime(std::floor(when.Value()));
    if (FltTime->GetValueOn(1)) when = TDateTime(when.Value() + FltTime->MinValue());
    else if (FltTime->GetValueOn(2)) when = TDateTime(when.Value() + FltTime->MaxValue());
    DataRec->FieldByName(QStringLiteral("SrbDate"))->SetAsDateTime(when);
  }
  if (FltClue->GetValueOn(1)) SetInt(DataRec, "Clue", int(FltClue->MinValue()));
  else if (FltClue->GetValueOn(2)) SetInt(DataRec, "Clue", int(FltClue->MaxValue()));
  if (FltPswCode->GetIsOn()) SetInt(DataRec, "PswCode", FltPswCode->SelectedCode.ToInt());
}

void TGridEngSrb::CompleteClick() {
  const std::vector<int> keys = MarkedRowInts(GetDataSet(), GetGridIntf(), QStringLiteral("SrbKey"));
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const TTriggerCompletion r = CompleteTriggers(&q, keys);
  // A failed run ends here without a further message. An empty selection is let through to the
  // checks of the counts below.
  if (!r.Ok && !keys.empty()) return;
  if (r.Complete == 0) {
    ShowMessage(QStringLiteral("Нет заданий с полными данными!"));
    return;
  }
  if (r.Linked == 0) {
    ShowMessage(QStringLiteral("Нет однозначных связей!"));
    return;
  }
  ShowMessage(QStringLiteral("Дополнение завершено."));
  // The list is read again so that the completed columns show. Written is not tested, so this also
  // happens when the linked rows had nothing empty.
  ReopenAtCurrentRow();
}

TGridEngSrbAll::TGridEngSrbAll(QWidget* Parent) : TGridEngSrb(Parent) {
  setObjectName(QStringLiteral("GridEngSrbAll"));
  FltDate->SetValueOn(1, true);
  FltSrbCode->UsrReadOnly = true;
  AskFilter = true;
  SetKind(0);
  // Adding, changing and deleting come with the false-alarm level above viewing.
  TActionSet s = MakeActionSet({actView, actFilter, actSort});
  // Above 1 means level 2 or more. The level is read while the grid is being built, so rights
  // loaded later don't change a list that is already open.
  if (EngRightsInstance()->FalseAlarmsAbove(1)) {
    s.set(size_t(actAdd));
    s.set(size_t(actChange));
    s.set(size_t(actDelete));
  }
  SetActions(s);
}

// Opens a view-only list narrowed by whatever is given; zero for an argument leaves that limit
// off. The Set calls come before Execute because the columns, the filter and the SQL follow from
// them.
void ShowAlarmTriggers(int ObjCode, int Clue, int Kind, int AgrCode, int PswCode, QWidget* Parent) {
  auto grid = std::make_unique<TGridEngSrb>(Parent);
  grid->SetAgreement(AgrCode);
  grid->SetObject(ObjCode);
  grid->SetClue(Clue);
  grid->SetPswCode(PswCode);
  grid->SetKind(Kind);
  grid->AskFilter = true;
  grid->SetActions(MakeActionSet({actView}));
  grid->Execute();
}

// ---- zones and measures ----

std::function<bool(int RefNumber, int& Code)> TGridEngSrbLst::ChooseLine;

TGridEngSrbLst::TGridEngSrbLst(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridEngSrbLst"));
  DesignCaption = QStringLiteral("Свойства");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("EngSrbLst");
  KeyFields = QStringLiteral("SrlKey");
  SetMasterField(QStringLiteral("SrbKey"));
  SetStoreColumns(true);
  CollectActions();
}

// Without a master record the key is 0, and AddLine then refuses to insert, so no line is stored
// without its trigger.
int TGridEngSrbLst::SrbKey() { return MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("SrbKey")) : 0; }

// Any value but 2 counts as 1, the zones. The subtype is set first, so that the columns are
// rebuilt under it.
void TGridEngSrbLst::SetKind(int Kind) {
  FKind = Kind == 2 ? 2 : 1;
  SetSubType(QString::number(FKind));
  RebuildColumns();
}

// Keeps only add and delete out of the requested set. A line holds nothing but a code, so it is
// replaced by deleting and adding, not changed.
void TGridEngSrbLst::SetActions(const TActionSet& Set) {
  TActionSet s;
  for (int a : {actAdd, actDelete})
    if (InActionSet(a, Set)) s.set(size_t(a));
  TGridToolBar::SetActions(s);
}

void TGridEngSrbLst::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Наименование", "name", 30);
}

void TGridEngSrbLst::BuildQuery() {
  TGridToolBar::BuildQuery();
  // One table holds both lists, and l.Kind separates them. The outer join keeps a line whose code
  // has no reference entry, and SrlKey gives lines with equal names a fixed order.
  qSelect->SQL().Assign({QStringLiteral("SELECT l.SrlKey, l.SrbCode, l.Kind, l.DscCode, r.Name FROM EngSrbLst l"
                                        " LEFT OUTER JOIN reference r ON r.code=l.DscCode WHERE l.Kind=") +
                             SqlIntLiteral(FKind) + QStringLiteral(" AND l.SrbCode=") + SqlIntLiteral(SrbKey()),
                         QStringLiteral("ORDER BY r.Name, l.SrlKey")});
}

TFldsRec* TGridEngSrbLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TEngSrbLstRec(qSelect->DatabaseName());
}

bool TGridEngSrbLst::AddLine(int Code) {
  if (Code == 0 || SrbKey() == 0) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // A line the trigger already has is not added again.
  RunQueryLines(&q, true,
                {QStringLiteral("INSERT INTO EngSrbLst (SrbCode, Kind, DscCode) SELECT %1, %2, %3 WHERE NOT EXISTS"
                                " (SELECT 1 FROM EngSrbLst WHERE SrbCode=%1 AND Kind=%2 AND DscCode=%3) RETURNING SrlKey")
                     .arg(SqlIntLiteral(SrbKey()), SqlIntLiteral(FKind), SqlIntLiteral(Code))});
  // RETURNING gives no row when NOT EXISTS stopped the insert. A key of 0 therefore means the line
  // was already there, and the list is not read again.
  const int key = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  if (key == 0) return false;
  // The new key is named before Reopen, which loads the row it belongs to.
  LocateKey(Variant(std::int64_t(key)));
  Reopen();
  return true;
}

// Add and delete are handled completely here: the result is true even after a cancelled choice or
// with no row to delete, so these two actions don't go on to the base class.
bool TGridEngSrbLst::ExecuteAction(int Action) {
  const bool hasRow = qSelect->Active() && !qSelect->IsEmpty();
  if (Action == actAdd) {
    // The chooser is a static member shared by all these lists. The default, a selection in the
    // reference, is put in on first use; a chooser set earlier is kept and used instead.
    if (!ChooseLine) {
      ChooseLine = [](int Number, int& Code) {
        TCustomRef* ref = FindRefByNumber(Number);
        Variant k;
        if (!ref || !ref->SelectCode(k)) return false;
        Code = k.ToInt();
        return true;
      };
    }
    int code = 0;
    if (ChooseLine(FKind == 2 ? kMeasureTakenRef : kTriggerZoneRef, code)) AddLine(code);
    return true;
  }
  if (Action == actDelete) {
    if (!hasRow) return true;
    if (!AskYesNo(QStringLiteral("Удалить ") + qSelect->FieldByName(QStringLiteral("Name"))->AsString().trimmed() + QStringLiteral(" ?"),
                  windowTitle(), true))
      return true;
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunQueryLines(&q, false, {QStringLiteral("DELETE FROM EngSrbLst WHERE SrlKey=") + SqlIntLiteral(qSelect->FieldByName(QStringLiteral("SrlKey"))->AsInteger())});
    Reopen();
    return true;
  }
  return TGridToolBar::ExecuteAction(Action);
}

// ---- the window ----

TFormEngSrb::TCandidates& TFormEngSrb::Candidates() {
  // One set of hints for the whole program. The window's constructor clears it, so the hints
  // belong to the window opened last.
  static TCandidates c;
  return c;
}

// These three choosers are static and can be replaced before use; an empty one gets its default at
// the first click. Kind is passed by reference because the chosen object may be of another kind
// than the one asked for.
std::function<bool(int& Kind, int& Key, const TFormEngSrb::TCandidates& C)> TFormEngSrb::ChooseObject;
std::function<bool(int Kind, int& Key, const TFormEngSrb::TCandidates& C)> TFormEngSrb::ChooseAgreement;
std::function<bool(int RefNumber, QString& Name)> TFormEngSrb::ChooseComment;

namespace {

QLabel* Label(QWidget* Parent, const char* Text) { return new QLabel(QString::fromUtf8(Text), Parent); }

// The lookup with its name display in one widget.
QWidget* WithName(QWidget* Parent, TAmbFldRefLookup*& E, const char* Name, const char* Field, int Ref) {
  auto* w = new QWidget(Parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  E = NewFldRefLookup(w, QLatin1String(Name), QLatin1String(Field), 70, 160);
  E->SetSysNo(Ref);
  l->addWidget(E);
  // The name display is looked up by the lookup's own name with Name added, for example
  // EPswCodeName. If there is none, the lookup stands alone.
  if (auto* n = w->findChild<QWidget*>(QLatin1String(Name) + QStringLiteral("Name"))) l->addWidget(n, 1);
  return w;
}

QPushButton* Button(QWidget* Parent, const char* Name, const char* Text = "...") {
  auto* b = new QPushButton(QString::fromUtf8(Text), Parent);
  b->setObjectName(QLatin1String(Name));
  b->setMaximumWidth(30);
  return b;
}

// The default object choice: the object list of the kind, prefiltered by the candidates.
bool DefaultChooseObject(int& Kind, int& Key, const TFormEngSrb::TCandidates& C) {
  auto grid = std::make_unique<TGridEngObj>();
  if (Kind == 1 || Kind == 2) grid->SetAgreementKind(Kind);
  grid->FltCollapsed->SetIsOn(false);
  // The hints narrow the list but don't bind the user. Key and call sign are set only after
  // LookupKey found several fitting keys, so the list opens on those objects; the owner comes from
  // the object the record held.
  if (C.Clue) {
    grid->FltClue->SetMinValue(C.Clue);
    grid->FltClue->SetMaxValue(C.Clue);
    grid->FltClue->SetValueOn(0, true);
  }
  if (C.PswCode) {
    grid->FltPswCode->SetCodeAndText(Variant(std::int64_t(C.PswCode)), C.PswText);
    grid->FltPswCode->SetIsOn(true);
  }
  if (C.OwnCode) {
    grid->FltOwnCode->SetCodeAndText(Variant(std::int64_t(C.OwnCode)), C.OwnName);
    grid->FltOwnCode->SetIsOn(true);
  }
  grid->AskFilter = true;
  grid->SetActions(MakeActionSet({actView, actSelect, actFilter}));
  Variant k;
  if (!grid->ExecuteSelect(k) || k.ToInt() == 0) return false;
  Key = k.ToInt();
  TEngObjRec rec(CurrentDatabaseName());
  // The kind is read back from the object that was picked, and the button handler then moves the
  // combo to it. If the object can't be read, Kind keeps the value passed in.
  if (rec.ReadByKey(Variant(std::int64_t(Key)))) Kind = FieldIntOf(rec, QStringLiteral("Kind"));
  return true;
}

}  // namespace

// Builds the main panel row by row, with row moving on after each line, and the two pages below
// it. Most edits are tied to a record field by name. The draft box, the kind combo and the object
// and agreement texts are not: SetRecord, ShowObject and ShowAgreement fill them, and
// CheckBeforeSave writes the first two back.
TFormEngSrb::TFormEngSrb(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormEngSrb"));
  DesignCaption = QStringLiteral("Сработка");
  setWindowTitle(DesignCaption);
  Candidates() = TCandidates();

  pMain = new QWidget(this);
  pMain->setObjectName(QStringLiteral("pMain"));
  auto* g = new QGridLayout(pMain);
  g->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  ESrbDate = new TDateTimeEdit(pMain);
  ESrbDate->setObjectName(QStringLiteral("ESrbDate"));
  ESrbDate->SetFldRecName(QStringLiteral("SrbDate"));
  ESrbDate->setMinimumWidth(200);
  EFlgDraft = new QCheckBox(QStringLiteral("Черновик"), pMain);
  EFlgDraft->setObjectName(QStringLiteral("EFlgDraft"));
  auto* top = new QHBoxLayout;
  top->addWidget(Label(pMain, "Дата и время сработки"));
  top->addWidget(ESrbDate);
  top->addWidget(EFlgDraft);
  top->addStretch(1);
  g->addLayout(top, row++, 0, 1, 4);

  EAgr = new QLineEdit(pMain);
  EAgr->setObjectName(QStringLiteral("EAgr"));
  EAgr->setReadOnly(true);
  BtnAgr = Button(pMain, "BtnAgr");
  g->addWidget(Label(pMain, "Договор"), row, 0);
  g->addWidget(EAgr, row, 1, 1, 2);
  g->addWidget(BtnAgr, row++, 3);
  EObj = new QLineEdit(pMain);
  EObj->setObjectName(QStringLiteral("EObj"));
  EObj->setReadOnly(true);
  BtnObj = Button(pMain, "BtnObj");
  cbKind = new QComboBox(pMain);
  cbKind->setObjectName(QStringLiteral("cbKind"));
  cbKind->addItems({QStringLiteral("Объекты"), QStringLiteral("Квартиры")});
  g->addWidget(Label(pMain, "Обьект"), row, 0);
  auto* obj = new QHBoxLayout;
  obj->addWidget(EObj, 1);
  obj->addWidget(BtnObj);
  obj->addWidget(Label(pMain, "Тип"));
  obj->addWidget(cbKind);
  g->addLayout(obj, row++, 1, 1, 3);
  ECauComm = EngFieldEdit(pMain, "ECauComm", "CauComm");
  BtnCauComm = Button(pMain, "BtnCauComm");
  g->addWidget(Label(pMain, "Комментарий к причине"), row, 0);
  g->addWidget(ECauComm, row, 1, 1, 2);
  g->addWidget(BtnCauComm, row++, 3);
  ESrcComm = EngFieldEdit(pMain, "ESrcComm", "SrcComm");
  BtnSrcComm = Button(pMain, "BtnSrcComm");
  g->addWidget(Label(pMain, "Источник сигнала"), row, 0);
  g->addWidget(ESrcComm, row, 1, 1, 2);
  g->addWidget(BtnSrcComm, row++, 3);

  pCluePsw = new QWidget(pMain);
  pCluePsw->setObjectName(QStringLiteral("pCluePsw"));
  auto* cp = new QHBoxLayout(pCluePsw);
  cp->setContentsMargins(0, 0, 0, 0);
  EClue = EngFieldEdit(pCluePsw, "EClue", "Clue");
  EClue->setMaximumWidth(80);
  cp->addWidget(Label(pCluePsw, "Ключ"));
  cp->addWidget(EClue);
  cp->addWidget(Label(pCluePsw, "Позывной"));
  cp->addWidget(WithName(pCluePsw, EPswCode, "EPswCode", "PswCode", kCallSignRef), 1);
  g->addWidget(pCluePsw, row++, 0, 1, 4);
  const auto ref = [&](const char* Caption, TAmbFldRefLookup*& E, const char* Name, const char* Field, int Number) {
    g->addWidget(Label(pMain, Caption), row, 0);
    g->addWidget(WithName(pMain, E, Name, Field, Number), row++, 1, 1, 3);
  };
  ref("Участок", ESbdCode, "ESbdCode", "SbdCode", kSiteRef);
  ref("Монтер  на обьекте", EMntCode, "EMntCode", "MntCode", 3);
  ref("Состояние лампы", ELmpCode, "ELmpCode", "LmpCode", kLampStateRef);
  ref("Причина", ECauCode, "ECauCode", "CauCode", kTriggerCauseRef);
  ref("Вид охраны", EMnsCode, "EMnsCode", "MnsCode", 118);
  ref("Дежурный монтер", EDmnCode, "EDmnCode", "DmnCode", 3);
  g->setColumnStretch(1, 1);
  AddControl(pMain);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // The order of the pages counts: OpenPageForm takes index 1 as the measures and index 0 as the
  // zones.
  Pages->AddPage(QStringLiteral("Зоны срабатывания"), QStringLiteral("PageZones"));
  Pages->AddPage(QStringLiteral("Принятые меры"), QStringLiteral("PageMeasures"));
  AddControl(Pages, 1);
  SetPageControl(Pages);

  // Qt emits activated only when the user picks an item, not on setCurrentIndex. The code can thus
  // move the combo without KindChanged clearing the record.
  connect(cbKind, qOverload<int>(&QComboBox::activated), this, [this](int Index) { KindChanged(Index); });
  connect(BtnObj, &QPushButton::clicked, this, [this] {
    // Combo index 0 is kind 1 and index 1 is kind 2, hence the +1 and -1 around the combo.
    int kind = cbKind->currentIndex() + 1, key = 0;
    if (!ChooseObject) ChooseObject = DefaultChooseObject;
    if (!ChooseObject(kind, key, Candidates()) || key == 0) return;
    // A kind that follows from the chosen object is written directly. KindChanged would zero the
    // agreement, site and fitters; here they stay, and ObjectChosen fills only what is empty.
    // FKindShown moves along so that later comparisons hold.
    if (kind != cbKind->currentIndex() + 1) {
      FKindShown = kind;
      cbKind->setCurrentIndex(kind - 1);
      SetInt(Record, "Kind", kind);
    }
    SetInt(Record, "ObjCode", key);
    ObjectChosen(key);
  });
  connect(BtnAgr, &QPushButton::clicked, this, [this] {
    int key = 0;
    // The default passes the remembered owner to the hook, so that the choice can start from that
    // owner's agreements.
    if (!ChooseAgreement)
      ChooseAgreement = [](int Kind, int& Key, const TCandidates& C) {
        return EngSrbHooks::SelectAgreement && EngSrbHooks::SelectAgreement(Kind, C.OwnCode, Key);
      };
    if (!ChooseAgreement(cbKind->currentIndex() + 1, key, Candidates()) || key == 0) return;
    SetInt(Record, "AgrCode", key);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // An entered guard kind is kept. An empty one is filled only if the agreement has a single
    // kind, as SingleGuardKindOf gives 0 otherwise.
    if (IsEmptyInt(Record, "MnsCode"))
      if (const int mns = SingleGuardKindOf(&q, key)) SetInt(Record, "MnsCode", mns);
    // SetInt changes only the record; binding again brings the new values and the agreement text
    // into the controls.
    BindControls();
  });
  connect(BtnCauComm, &QPushButton::clicked, this, [this] { AppendComment(kTriggerCauseRef, ECauComm, "CauComm"); });
  connect(BtnSrcComm, &QPushButton::clicked, this, [this] { AppendComment(kSignalSourceRef, ESrcComm, "SrcComm"); });
  // The fitter on site also becomes the one on duty while none is entered. The record and the one
  // affected lookup are set directly, without binding the whole window again.
  EMntCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (Record && IsEmptyInt(Record, "DmnCode") && !IsEmptyInt(Record, "MntCode")) {
      SetInt(Record, "DmnCode", FieldIntOf(Record, QStringLiteral("MntCode")));
      EDmnCode->SetKeyValue(Variant(std::int64_t(FieldIntOf(Record, QStringLiteral("MntCode")))));
    }
  };
  // One handler serves both edits. It may run without a real change, which ClueChanged detects by
  // comparing with the pair last looked up.
  const auto clue = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ClueChanged(); };
  // A changed key or call sign looks the object up again.
  EPswCode->OnUpdateRecord = clue;
  EClue->OnUpdateRecord = clue;
  resize(640, 560);
}

TFormEngSrb::~TFormEngSrb() = default;

void TFormEngSrb::AppendComment(int RefNumber, TFldEdit* Edit, const char* Field) {
  if (!Record) return;
  if (!ChooseComment)
    ChooseComment = [](int Number, QString& Name) {
      TCustomRef* ref = FindRefByNumber(Number);
      Variant k;
      if (!ref || !ref->SelectValue(k, Name, true, true)) return false;
      return true;
    };
  QString name;
  if (!ChooseComment(RefNumber, name)) return;
  // Text still being typed goes into the record first; otherwise the name would be added to the
  // old text, and BindControls would replace what was typed.
  Edit->PostToField();
  // The joined text is cut at 200 characters: with 195 there already, a space and the first four
  // letters of the name still fit.
  SetFieldOf(Record, QLatin1String(Field), Variant((FieldTextOf(Record, QLatin1String(Field)) + QLatin1Char(' ') + name).left(200)));
  BindControls();
}

void TFormEngSrb::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  // The three Shown values hold what the window last acted on. KindChanged and ClueChanged compare
  // with them to tell a real change from a repeated event, so they must be set whenever a record
  // is loaded.
  FKindShown = FieldIntOf(Rec, QStringLiteral("Kind")) == 2 ? 2 : 1;
  FClueShown = FieldIntOf(Rec, QStringLiteral("Clue"));
  FPswShown = FieldIntOf(Rec, QStringLiteral("PswCode"));
  cbKind->setCurrentIndex(FKindShown - 1);
  EFlgDraft->setChecked(FieldIntOf(Rec, QStringLiteral("FlgDraft")) != 0);
  // Only a new trigger that already has date, key and call sign, for example from the list's
  // filter, is looked up at once. If one of them is missing, the owner of the present object is
  // kept as a hint. A complete existing trigger keeps the object it was saved with.
  if (DateOf(Rec, "SrbDate").IsZero() || FClueShown == 0 || FPswShown == 0) RememberOwner();
  else if (Mode == actAdd) LookupKey();
  // Only the main panel is switched off for deleting and viewing; the pages lie outside it.
  pMain->setEnabled(Mode != actDelete && Mode != actView);
}

// The object and agreement edits have no field of their own, so their texts are made anew after
// each binding.
void TFormEngSrb::BindControls() {
  TChildFormAvto::BindControls();
  ShowObject();
  ShowAgreement();
}

// The record holds only the key, so the name is read from the database each time. Without an
// object, or with a key the table lacks, the edit is cleared.
void TFormEngSrb::ShowObject() {
  const int key = Record ? FieldIntOf(Record, QStringLiteral("ObjCode")) : 0;
  QString name;
  if (key) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT name FROM EngObj WHERE ObjKey=") + SqlIntLiteral(key)});
    if (!q.IsEmpty()) name = q.Fields(0)->AsString();
    q.Close();
  }
  EObj->setText(name);
}

void TFormEngSrb::ShowAgreement() {
  int key = Record ? FieldIntOf(Record, QStringLiteral("AgrCode")) : 0;
  QString text;
  if (key) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    QString num, owner;
    // A found agreement shows its number, its owner and the key in parentheses. One that isn't
    // found still shows its bare key, so the user sees that something is set.
    if (FindAgreementByNumber(&q, false, cbKind->currentIndex() + 1, num, key, owner))
      text = num.trimmed() + QStringLiteral("  ") + owner.trimmed() + QStringLiteral(" (") + QString::number(key) + QLatin1Char(')');
    else text = QString::number(key);
  }
  EAgr->setText(text);
}

void TFormEngSrb::RememberOwner() {
  TCandidates& c = Candidates();
  // The owner is cleared first, so that a record without an object, or with one not found, keeps
  // no owner of an earlier object. The key and call sign hints are left alone; they belong to
  // LookupKey.
  c.OwnCode = 0;
  c.OwnName.clear();
  const int obj = Record ? FieldIntOf(Record, QStringLiteral("ObjCode")) : 0;
  if (!obj) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // AllRef holds entries of several references, so the owner is matched by kind and code together.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT o.OwnCode, r.name FROM EngObj o LEFT OUTER JOIN AllRef r ON r.CodeSpr=o.Kind AND r.Code=o.OwnCode"
                                " WHERE o.ObjKey=") +
                 SqlIntLiteral(obj)});
  if (!q.IsEmpty()) {
    c.OwnCode = q.Fields(0)->AsInteger();
    c.OwnName = q.Fields(1)->AsString();
  }
  q.Close();
}

void TFormEngSrb::ClueChanged() {
  if (!Record) return;
  const int clue = FieldIntOf(Record, QStringLiteral("Clue"));
  const int psw = FieldIntOf(Record, QStringLiteral("PswCode"));
  // LookupKey stores the pair it used, so the same key and call sign are not looked up twice and
  // don't overwrite an object chosen by hand since then.
  if (clue == FClueShown && psw == FPswShown) return;
  LookupKey();
}

// Gives true only when exactly one key fits, and then takes over its object. With none or several
// the record is left as it is; several also leave the key, the call sign and its name as hints, so
// the object button opens a list narrowed to them.
bool TFormEngSrb::LookupKey() {
  if (!Record) return false;
  FClueShown = FieldIntOf(Record, QStringLiteral("Clue"));
  FPswShown = FieldIntOf(Record, QStringLiteral("PswCode"));
  TCandidates& c = Candidates();
  // All hints are dropped, the owner included. A single match brings the owner back through
  // ObjectChosen.
  c = TCandidates();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const std::vector<TTriggerKey> keys = FindTriggerKeys(&q, FClueShown, FPswShown, DateOf(Record, "SrbDate"));
  if (keys.size() > 1) {
    c.Clue = FClueShown;
    c.PswCode = FPswShown;
    RunQueryLines(&q, true, {QStringLiteral("SELECT name FROM reference WHERE code=") + SqlIntLiteral(FPswShown)});
    c.PswText = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
    q.Close();
    return false;
  }
  if (keys.size() != 1) return false;
  const TTriggerKey& k = keys.front();
  // setCurrentIndex doesn't trigger the handler, so KindChanged is called by hand. It has to come
  // before ObjCode is written, because it zeroes ObjCode along with the other codes of the old
  // kind.
  if (k.Kind != FKindShown) {
    cbKind->setCurrentIndex(k.Kind == 2 ? 1 : 0);
    KindChanged(cbKind->currentIndex());
  }
  SetInt(Record, "ObjCode", k.ObjCode);
  ObjectChosen(k.ObjCode);
  return true;
}

// Expects ObjCode to be in the record already, as RememberOwner reads it from there and not from
// the argument. Facts are taken at the trigger's date, or at the present time without one. The
// binding comes last, so the controls show all the filled columns at once.
void TFormEngSrb::ObjectChosen(int ObjCode) {
  RememberOwner();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const TTriggerObjectFacts facts = ReadTriggerObjectFacts(&q, ObjCode, DateOf(Record, "SrbDate"));
  ApplyTriggerObjectFacts(Record, facts);
  // A contract chosen before gives its own guard kind.
  if (IsEmptyInt(Record, "MnsCode") && !IsEmptyInt(Record, "AgrCode"))
    if (const int mns = SingleGuardKindOf(&q, FieldIntOf(Record, QStringLiteral("AgrCode")))) SetInt(Record, "MnsCode", mns);
  BindControls();
}

void TFormEngSrb::KindChanged(int Index) {
  const int kind = Index + 1;
  // Picking the item already shown does nothing, so the codes below aren't wiped by mistake.
  if (!Record || kind == FKindShown) return;
  FKindShown = kind;
  SetInt(Record, "Kind", kind);
  // These codes were entered for an object of the other kind and are dropped together. Date, key
  // number, call sign and comments stay.
  for (const char* f : {"ObjCode", "AgrCode", "SbdCode", "MnsCode", "MntCode", "DmnCode"}) SetInt(Record, f, 0);
  Candidates().OwnCode = 0;
  Candidates().OwnName.clear();
  BindControls();
}

// Both pages use the same list class; OpenPageForm tells them apart by kind.
TFormClass TFormEngSrb::GetPageFormClass(int Index) {
  (void)Index;
  return TFormClass::Of<TGridEngSrbLst>();
}

void TFormEngSrb::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  // The kind is set before the base class opens the page, so that the first query already reads
  // the right lines.
  if (auto* lst = qobject_cast<TGridEngSrbLst*>(Form)) lst->SetKind(Index == 1 ? 2 : 1);
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
  // The actions are set after the base call, so they replace any set it gave the list.
  if (auto* lst = qobject_cast<TGridEngSrbLst*>(Form)) lst->SetActions(MakeActionSet({actAdd, actDelete}));
}

// Copies the two unbound controls, the draft box and the kind combo, into the record just before
// saving. A failed base check returns first and leaves both fields untouched.
bool TFormEngSrb::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (!Record) return true;
  SetInt(Record, "FlgDraft", EFlgDraft->isChecked() ? 1 : 0);
  SetInt(Record, "Kind", cbKind->currentIndex() + 1);
  return true;
}

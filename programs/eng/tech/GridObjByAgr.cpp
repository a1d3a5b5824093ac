/*
 * Finds the places where the technical side's state at a chosen date disagrees with the
 * contract's, and lists them. A refresh sends the concrete list's Batches() one by one through
 * FRun; they leave a temporary list table, which the base grid then opens with ListSql() through
 * qSelect. FBuilt tells PrepareQuery that this table is ready, and FChainRunning turns away a
 * second build while one is under way. The filter acts inside the batches, not in the list query,
 * so a changed filter needs a new build. Within a chain the order matters: states are settled
 * first, agreeing rows deleted next, repeated rows blanked after that and names looked up last.
 */
#include "GridObjByAgr.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "EngRecords.h"
#include "EngRights.h"
#include "Firm.h"
#include "Flat.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormEngObj.h"
#include "GaugeMessageForm.h"
#include "GridEngObj.h"
#include "GridEngoClu.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>

namespace {

// The source literals are UTF-8, so the Cyrillic texts pass through here; QLatin1String would
// garble them.
QString U(const char* S) { return QString::fromUtf8(S); }

// The titles join their words by '_' as column names would; a clerk reads them as words.
QString Col(const char* Title, const char* Field, int Width) {
  // Builds one column description as title, field and width joined by semicolons: "ДО_Дата",
  // "aDate", 10 becomes "ДО Дата;aDate;10". A title must therefore contain no semicolon of its
  // own.
  return U(Title).replace(QLatin1Char('_'), QLatin1Char(' ')) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// Raises a flag for its lifetime.
struct TBusyScope {
  // The flag is set without looking at its old value, so a caller tests it before creating the
  // scope.
  explicit TBusyScope(bool& Flag) : F(Flag) { F = true; }
  // Runs on an exception too, so a failed build can't leave the list locked against later ones. It
  // writes false instead of restoring the old value, hence scopes over one flag must not be
  // nested.
  ~TBusyScope() { F = false; }
  // A reference, so the flag has to outlive the scope; here it is a member of the grid.
  bool& F;
};

// Cuts a two-bit code from 0 to 3 out of the packed number. For 24 (binary 011000) a shift of 2
// gives 2 and a shift of 4 gives 1.
QString Code(const QString& Packed, int Shift) { return QStringLiteral("((%1>>%2)&3)").arg(Packed).arg(Shift); }

}  // namespace

// Codes are multiplied by 16 to land on the scale 0, 16, 32, 48 that the technical states are
// compared on. Packed 24 has b=2 and c=1, so b wins and gives 32; packed 36 has b=1 and c=2, so
// 36&240 also gives 32. A NULL input stays NULL, and the batches turn it into 0 where a contract
// object exists.
QString ObjectSqnStatExpr(const QString& Packed) {
  const QString b = Code(Packed, 2), c = Code(Packed, 4);
  return QStringLiteral("(CASE WHEN %1>%2 THEN %1*16 ELSE %3&240 END)").arg(b, c, Packed);
}

// Extends the same scale to three codes by comparing pairs. Packed 27 has a=3, b=2, c=1 and gives
// 48; packed 25 has a=1, b=2, c=1 and gives 32; packed 38 has a=2, b=1, c=2, where a beats b but
// not c, so 38&240 gives 32.
QString KeySqnStatExpr(const QString& Packed) {
  const QString a = Code(Packed, 0), b = Code(Packed, 2), c = Code(Packed, 4);
  return QStringLiteral("(CASE WHEN %1>%2 THEN CASE WHEN %1>%3 THEN %1*16 ELSE %4&240 END"
                        " ELSE CASE WHEN %2>%3 THEN %2*16 ELSE %4&240 END END)")
      .arg(a, b, c, Packed);
}

// The state texts over a state column; Other stands for any other code and none.
QString StateTextExpr(const QString& State, const QString& Other) {
  // A NULL state equals no WHEN value and falls to ELSE, which is how a missing state gets the
  // Other text without a test of its own.
  return QStringLiteral("(CASE ") + State + QStringLiteral(" WHEN 0 THEN ") + SqlStrLiteral(U("Предварит.")) + QStringLiteral(" WHEN 16 THEN ") +
         SqlStrLiteral(U("На охр.")) + QStringLiteral(" WHEN 32 THEN ") + SqlStrLiteral(U("Приостан.")) + QStringLiteral(" WHEN 48 THEN ") +
         SqlStrLiteral(U("Снят")) + QStringLiteral(" ELSE ") + SqlStrLiteral(Other) + QStringLiteral(" END)");
}

// An empty Other leaves the cell blank on repeated rows, whose state the batches set to NULL.
QString EngStateTextExpr(const QString& State) { return StateTextExpr(State, QString()); }

// On the contract side NULL means that no contract object or guard kind was found in force, and
// that is itself a disagreement worth showing.
QString AgrStateTextExpr(const QString& State) { return StateTextExpr(State, U("Отсутствует")); }

// ==== TGridByAgrBase ====

TGridByAgrBase::TGridByAgrBase(QWidget* Parent) : TGridTools(Parent), FRun(std::make_unique<TAmbQuery>()) {
  // FRun builds temporary tables and qSelect reads them. PostgreSQL shows a temporary table only
  // to the session that made it, so both queries have to work on the same database connection.
  qSelect->SetDatabaseName(CurrentDatabaseName());
  FRun->SetDatabaseName(qSelect->DatabaseName());
  // "Изменить" follows the right of the current row's kind.
  DataSource->OnDataChange = [this](TDataSource&, TField*) { RefreshActionControls(); };
}

// Defined here, where TAmbQuery is a complete type; the header only declares it, and unique_ptr
// can't delete an incomplete type.
TGridByAgrBase::~TGridByAgrBase() = default;

// Creates the state date field, set to today and switched on. Its prefix is t; a list that takes
// the date from another alias changes the prefix afterwards.
void TGridByAgrBase::MakeDateField(const char* Field) {
  auto* flt = static_cast<TDBFlt*>(Flt);
  FltDate = static_cast<TFltDateSimple*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QLatin1String(Field), QStringLiteral("t"),
                                                        U("По состоянию на"), QStringLiteral("FltDate"), FltFieldCount(flt, nullptr)));
  FltDate->SetValue(TDateTime::Today().Value());
  FltDate->SetIsOn(true);
  // Its own condition: the start lies before the date.
  FltDate->ToSQL = false;
  // Switching the date off is undone at once, because the batches can't do without a date. The
  // nested SetIsOn call passes true, so the test of On keeps the handler from calling itself
  // again.
  flt->OnSetIsOn = [this](QObject*, TFltField* Changed, bool On) {
    if (Changed == FltDate && !On) FltDate->SetIsOn(true);
  };
}

// An empty date reads as 0 and stands for today. Otherwise the time of day is cut off: a value of
// 45000.75 becomes 45000, the start of that day.
TDateTime TGridByAgrBase::StateDate() const {
  const double v = FltDate->Value();
  return v == 0 ? TDateTime::Today() : TDateTime(double(qint64(v)));
}

// The start of the chosen day. Compared with "<", it leaves out whatever begins on that day
// itself.
QString TGridByAgrBase::DateLit() const { return SqlDateLiteral(StateDate()); }
// The upper bound for histories and contract terms. Compared with "<", it takes in the whole
// chosen day, so a change entered at 18:30 on that day still counts, and one at midnight of the
// next doesn't.
QString TGridByAgrBase::NextDayLit() const { return SqlDayAfterLiteral(StateDate()); }

// As the objects' and flats' own lists: a row of a kind the clerk only views opens for viewing.
bool TGridByAgrBase::CurrentChangeable() {
  // With no open dataset or no rows there is nothing to change, and the answer is false before a
  // field is touched.
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  // Repeated rows of an object or key have their Kind blanked by the batches, so they fail the
  // null test below and open for viewing.
  const TField* kind = ds->FindField(QStringLiteral("Kind"));
  return kind && !kind->IsNull() && EngRightsInstance()->ObjectsAbove(kind->AsInteger(), 1);
}

void TGridByAgrBase::GetCommandEnabled(QObject* Control, bool& Enabled) {
  // The base decides first; the check below can only take the permission away, never grant it.
  TGridTools::GetCommandEnabled(Control, Enabled);
  // The test for a null Control matters: if the grid had no control for the change action, two
  // null pointers would compare equal.
  if (Enabled && Control && Control == FindActionControl(actChange)) Enabled = CurrentChangeable();
}

// The action is passed by reference, so the base and the code after it see the viewing action from
// here on.
void TGridByAgrBase::CheckAction(int& Action, const Variant& Key) {
  // The same when the change comes from a key or a double click.
  if (Action == actChange && !CurrentChangeable()) Action = actView;
  TGridTools::CheckAction(Action, Key);
}

// Joins the clerk's conditions with the one on the object's start. A missing start date is read as
// 1899-12-30 and so passes for a later state date; without COALESCE the comparison would give NULL
// and the object would drop out. The result serves the object list; the key list builds its own
// condition on alias c.
QString TGridByAgrBase::FilterWhere() {
  QString cond = static_cast<TDBFlt*>(Flt)->GetSqlWhere();
  AppendAndCond(cond, QStringLiteral("COALESCE(t.BegDate,TIMESTAMP '1899-12-30')<") + DateLit());
  return cond;
}

// Cleanup that swallows its own errors. It is called inside a catch block before a rethrow, where
// a new exception would hide the original one. IF EXISTS is needed because a chain may stop before
// it has made its later tables, or after it has dropped the earlier ones.
void TGridByAgrBase::DropQuiet(const QStringList& Tables) {
  try {
    FRun->Close();
    RunQueryLines(FRun.get(), false, {QStringLiteral("DROP TABLE IF EXISTS ") + Tables.join(QLatin1Char(','))});
  } catch (...) {
  }
}

// The entry for PrepareQuery, which doesn't hold the flag. Reopen raises the flag itself and calls
// RunBatches directly, since going through here would be refused by its own flag.
bool TGridByAgrBase::RunChain() {
  if (FChainRunning) return false;
  TBusyScope busy(FChainRunning);
  return RunBatches();
}

bool TGridByAgrBase::RunBatches() {
  // The texts of the whole chain are made before the first step, so a filter changed while events
  // are let through can't mix two dates or conditions in one build.
  const QStringList batches = Batches();
  StartGauge(5);
  bool ok = true;
  for (const QString& b : batches) {
    // The query is closed before its text is replaced. One entry of the list is one gauge step,
    // though it may hold several statements parted by semicolons.
    FRun->Close();
    FRun->SQL().Assign({b});
    // The first step that is cancelled or fails ends the chain, as later batches read tables that
    // earlier ones fill.
    if (!GaugeRunStep(FRun.get())) {
      ok = false;
      break;
    }
  }
  StopGauge();
  // After success the tables stay, because the list query still has to read the last of them;
  // after a failure the half-built ones are removed here.
  if (!ok) DropQuiet(WorkTables());
  return ok;
}

void TGridByAgrBase::Reopen() {
  // Cancelled, failed or already running: the list keeps what it showed.
  if (FChainRunning) return;
  // The scope lasts to the end of the method, so it also covers the opening of the list and the
  // dropping of its table, not just the batches.
  TBusyScope busy(FChainRunning);
  // Returning before the base is called is what leaves the old rows on the screen.
  if (!RunBatches()) return;
  // Set before the base reopens the list, so that PrepareQuery goes straight to the base instead
  // of starting a second chain.
  FBuilt = true;
  try {
    TGridTools::Reopen();
  } catch (...) {
    // The flag must be lowered before the exception leaves. Otherwise the next opening would take
    // the dropped table for a ready one.
    FBuilt = false;
    DropQuiet(WorkTables());
    throw;
  }
  // The table serves a single opening; the next refresh builds a new one with the date and filter
  // then in force.
  FBuilt = false;
  DropQuiet(WorkTables());
}

void TGridByAgrBase::PrepareQuery() {
  // Opened other than through Reopen: the list table is built first (and dropped by the next build).
  if (!FBuilt) {
    // There is no table to select from when the chain was cancelled, failed or was refused as
    // already running, so the opening is broken off with an exception.
    if (!RunChain()) throw EAbort();
    // Holds only while the base prepares the query, and is lowered on both ways out, so the next
    // opening builds anew.
    FBuilt = true;
    try {
      TGridTools::PrepareQuery();
    } catch (...) {
      FBuilt = false;
      throw;
    }
    FBuilt = false;
    return;
  }
  TGridTools::PrepareQuery();
}

void TGridByAgrBase::BuildQuery() {
  TGridTools::BuildQuery();
  // Replaces the whole text the base has put together. The filter's conditions must not be added
  // to it, since the list table has no aliases t or c.
  qSelect->SQL().Assign({ListSql()});
}

// The title follows the filter as applied: with the owner condition off both kinds are named, and
// with it on the chosen owner reference decides between flats and objects.
void TGridByAgrBase::AfterReopen() {
  TGridTools::AfterReopen();
  QString words = U("Объекты и квартиры ");
  if (FltOwner && FltOwner->GetIsOn()) words = FltOwner->SprNum() == kFlatRef ? U("Квартиры ") : U("Объекты ");
  setWindowTitle(CaptionHead() + words + U("на ") + StateDate().ToDate().toString(QStringLiteral("dd.MM.yyyy")) + U(" г."));
}

// ==== TGridObjByAgr ====

TGridObjByAgr::TGridObjByAgr(QWidget* Parent) : TGridByAgrBase(Parent) {
  setObjectName(QStringLiteral("GridObjByAgr"));
  DesignCaption = U("Сверка по состоянию с дог. объектами.");
  setWindowTitle(DesignCaption);
  // The table and key belong to the record behind a row, not to the list query; ListSql returns
  // tObjCode under the name ObjKey so that the two meet.
  TableName = QStringLiteral("EngObj");
  KeyFields = QStringLiteral("ObjKey");
  EditFormClass = TFormClass::Of<TFormEngObj>();
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = U("Фильтр (") + DesignCaption + QLatin1Char(')');
  // Counts the fields already present under the given parent, so a field created with it goes to
  // the end. It has to be called anew for each field.
  const auto end = [flt](TFltField* In = nullptr) { return FltFieldCount(flt, In); };
  const QString t = QStringLiteral("t");
  MakeDateField("BegDate");
  AddFltString(flt, nullptr, end(), QStringLiteral("FltName"), U("Наименование"), t, QStringLiteral("Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltOwner = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltOwner"), U("Собственник..."), QString(), QStringLiteral("t.OwnCode"), kFirmRef, false);
  // An owner code has a meaning only together with its reference, whose number stands in t.kind.
  // The batches look the name up by the same pair, CodeSpr and Code in AllRef.
  FltOwner->FldSprNum = QStringLiteral("t.kind");
  // A second condition on the same column: this one restricts the start date as the clerk wishes,
  // while the state date only demands that the object has begun.
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("BegDate"), t, U("Нач.обсл."), QStringLiteral("FltBegDate"), end());
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPcnCode"), U("ПЦН"), QString(), QStringLiteral("t.PcnCode"), kPcnRef, false);
  // The hook may be unset, and then the filter simply has no address fields.
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), t);
  // Ties an object to its properties through EngObjPrp, where objcode matches t.ObjKey. The
  // property selection created below is nested in this field, so its PrpCode belongs to that table
  // and not to EngObj.
  auto* prp = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), U("Код по свойствам"),
                                                    QStringLiteral("FltPrp"), end()));
  prp->Visible = true;
  prp->FieldName = QStringLiteral("ObjKey");
  prp->SetPrefix(t);
  prp->RelTab = QStringLiteral("EngObjPrp");
  prp->RelFld = QStringLiteral("objcode");
  prp->SelectInJoin = false;
  AddFltSelect(flt, prp, end(prp), QStringLiteral("FltPrpCode"), U("Свойства объекта"), QString(), QStringLiteral("PrpCode"), kDeptPropertyRef, false);
  CollectActions();
  // Rows are the result of a comparison, so the list offers changing, viewing and filtering but no
  // adding or deleting.
  SetActions(MakeActionSet({actChange, actView, actFilter}));
  SetStoreColumns(true);
  AskFilter = true;
}

TFldsRec* TGridObjByAgr::CreateRecord() { return new TEngObjRec(qSelect->DatabaseName()); }

bool TGridObjByAgr::SetupEditForm(int Action, TAmbForm* Form) {
  // The base goes first, and its refusal ends the set-up before the form is touched.
  if (!TGridByAgrBase::SetupEditForm(Action, Form)) return false;
  // Kind is taken from the record being edited, because the list row's Kind can be blank on a
  // repeated row. Kind 2 is a flat, other values are captioned as an object.
  if (auto* f = qobject_cast<TFormEngObj*>(Form)) f->DesignCaption = FieldIntOf(DataRec, QStringLiteral("Kind")) == 2 ? U("Квартира") : U("Объект");
  return true;
}

QString TGridObjByAgr::CaptionHead() const { return U("Сверка по состоянию с дог. объектами. "); }

// Must name each table that Batches creates, or a failed chain would leave one behind. Those the
// chain drops on its way are listed too, as it may stop before reaching the drop.
QStringList TGridObjByAgr::WorkTables() const {
  return {QStringLiteral("tmp_q1"), QStringLiteral("tmp_All"), QStringLiteral("tmp_Min"), QStringLiteral("tmp_AllObj")};
}

// Pairs objects with their contract objects in tmp_All, one row per pair, or one with an empty
// contract side. EngObjCluMns rows without a key code supply the pairs. The technical state comes
// from the latest EngHst row that concerns no key, the higher HstKey winning on equal dates;
// without history it is 0. The contract state comes from the latest AgrObjSch row in the same way.
// A contract object that begins after the date is first removed from its pair, so its terms are
// not looked at.
QStringList TGridObjByAgr::Batches() {
  const QString next = NextDayLit(), date = DateLit();
  // Applied when tmp_All is filled, so the later batches work only on objects that passed the
  // filter.
  const QString where = FilterWhere();
  // Serves twice: as the column list of the INSERT, whose order must match the SELECT beside it,
  // and as the list of columns to blank on repeated rows. A column added here needs its value at
  // the same place in that SELECT.
  const QString objCols = QStringLiteral("tName,tKind,tOwnCode,tStrCode,tPrtCode,tBldNum,tFlrNum,tAprNum,tEntNum,tBegDate,tPcnCode");
  QStringList cleared;
  // Turns the names into assignments such as "tName=NULL" for one UPDATE.
  for (const QString& c : objCols.split(QLatin1Char(','))) cleared << c + QStringLiteral("=NULL");
  // A pair is deleted as agreeing at 0 and 0, at 48 and 48, and at 32 unless the contract says 16.
  // An object at 16 goes with its whole set of rows once one contract object is at 16, so
  // contracts at 48 and 16 together raise no complaint. NULL on the contract side isn't equal to 0
  // or 48, so such rows stay and are shown as absent. That is why aStat is defaulted to 0 only
  // where a contract object exists.
  return {
      QStringLiteral("DROP TABLE IF EXISTS tmp_q1,tmp_All,tmp_Min,tmp_AllObj;"
                     "CREATE TEMP TABLE tmp_q1 AS SELECT EngObjCode AS tCode, AgrObjLstCode AS aCode FROM EngObjCluMns"
                     " WHERE COALESCE(EngCluCode,0)=0;"
                     "CREATE INDEX ON tmp_q1 (tCode)"),
      QStringLiteral("CREATE TEMP TABLE tmp_All (tObjCode INT, aObjCode INT, tStat INT, aStat INT, agDate TIMESTAMP(0), agKey INT);"
                     "INSERT INTO tmp_All (tObjCode, aObjCode) SELECT t.ObjKey, q.aCode FROM EngObj t LEFT OUTER JOIN tmp_q1 q ON q.tCode=t.ObjKey") +
          (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
          QStringLiteral(";CREATE INDEX ON tmp_All (tObjCode); CREATE INDEX ON tmp_All (aObjCode); CREATE INDEX ON tmp_All (agKey, agDate)"),
      QStringLiteral("DROP TABLE tmp_q1"),
      // The object's own state: its latest history row up to the end of the date.
      QStringLiteral("UPDATE tmp_All a SET agDate=h.HstDate, agKey=h.HstKey, tStat=h.ObjStat FROM (SELECT o.tObjCode, x.HstDate, x.HstKey, x.ObjStat"
                     " FROM (SELECT DISTINCT tObjCode FROM tmp_All) o CROSS JOIN LATERAL (SELECT HstDate, HstKey, ObjStat FROM EngHst"
                     " WHERE ObjCode=o.tObjCode AND COALESCE(CluCode,0)=0 AND HstDate<") +
          next + QStringLiteral(" ORDER BY HstDate DESC, HstKey DESC LIMIT 1) x) h WHERE h.tObjCode=a.tObjCode;"
                                "UPDATE tmp_All SET tStat=0 WHERE tStat IS NULL"),
      QStringLiteral("UPDATE tmp_All a SET aObjCode=NULL FROM AgrObj o WHERE o.ObjKey=a.aObjCode AND o.BegDate>=") + next,
      // The contract side's date replaces the object's: a contract object without terms has none.
      QStringLiteral("UPDATE tmp_All SET agDate=NULL, agKey=NULL;"
                     "UPDATE tmp_All a SET agDate=s.SgnDate, agKey=s.SchKey, aStat=") + ObjectSqnStatExpr(QStringLiteral("s.SqnStat")) +
          QStringLiteral(" FROM (SELECT o.aObjCode, x.SgnDate, x.SchKey, x.SqnStat FROM (SELECT DISTINCT aObjCode FROM tmp_All WHERE aObjCode IS NOT NULL) o"
                         " CROSS JOIN LATERAL (SELECT SgnDate, SchKey, SqnStat FROM AgrObjSch WHERE ObjCode=o.aObjCode AND SgnDate<") +
          next + QStringLiteral(" ORDER BY SgnDate DESC, SchKey DESC LIMIT 1) x) s WHERE s.aObjCode=a.aObjCode;"
                                "UPDATE tmp_All SET aStat=0 WHERE aObjCode IS NOT NULL AND aStat IS NULL"),
      // The sides agree: nothing to list.
      QStringLiteral("DELETE FROM tmp_All WHERE (tStat=0 AND aStat=0) OR (tStat=32 AND COALESCE(aStat,-1)<>16) OR (tStat=48 AND aStat=48);"
                     "DELETE FROM tmp_All a WHERE a.tStat=16 AND EXISTS (SELECT 1 FROM tmp_All b WHERE b.tObjCode=a.tObjCode AND b.aStat=16)"),
      QStringLiteral("CREATE TEMP TABLE tmp_Min AS SELECT tObjCode, MIN(aObjCode) AS aObjCode FROM tmp_All GROUP BY tObjCode HAVING COUNT(*)>1"),
      QStringLiteral("CREATE TEMP TABLE tmp_AllObj (tObjCode INT, tName VARCHAR(60), tKind SMALLINT, tOwnCode INT, tStrCode INT, tPrtCode INT,"
                     " tBldNum VARCHAR(15), tFlrNum VARCHAR(15), tAprNum VARCHAR(15), tEntNum VARCHAR(15), tBegDate TIMESTAMP(0), tPcnCode INT,"
                     " tOwnName VARCHAR(90), tStrName VARCHAR(90), tPrtName VARCHAR(90), tPcnName VARCHAR(90), tStat INT,"
                     " aObjCode INT, aName VARCHAR(60), aStrCode INT, aBldNum VARCHAR(15), aFlrNum VARCHAR(15), aAprNum VARCHAR(15),"
                     " aEntNum VARCHAR(15), aPhone VARCHAR(30), aBegDate TIMESTAMP(0), hAgrNum VARCHAR(30), hBegDate TIMESTAMP(0),"
                     " aOwnName VARCHAR(90), aStrName VARCHAR(90), aDate TIMESTAMP(0), aStat INT);"
                     "INSERT INTO tmp_AllObj (tObjCode,") +
          objCols + QStringLiteral(",tStat,aDate,aStat,aObjCode) SELECT a.tObjCode, LEFT(t.Name,60), t.Kind, t.OwnCode, t.StrCode, t.PrtCode,"
                                   " t.BldNum, t.FlrNum, t.AprNum, t.EntNum, t.BegDate, t.PcnCode, a.tStat, a.agDate, a.aStat, a.aObjCode"
                                   " FROM tmp_All a JOIN EngObj t ON t.ObjKey=a.tObjCode"),
      // An object's own data on the row of its smallest contract object only.
      QStringLiteral("UPDATE tmp_AllObj o SET ") + cleared.join(QLatin1Char(',')) +
          QStringLiteral(",tStat=NULL FROM tmp_Min m WHERE m.tObjCode=o.tObjCode AND o.aObjCode IS DISTINCT FROM m.aObjCode"),
      QStringLiteral("DROP TABLE tmp_All, tmp_Min"),
      QStringLiteral("UPDATE tmp_AllObj o SET tOwnName=LEFT((SELECT r.Name FROM AllRef r WHERE r.CodeSpr=o.tKind AND r.Code=o.tOwnCode LIMIT 1),90),"
                     " tStrName=LEFT((SELECT s.name FROM reference s WHERE s.code=o.tStrCode),90),"
                     " tPrtName=LEFT((SELECT s.name FROM reference s WHERE s.code=o.tPrtCode),90),"
                     " tPcnName=LEFT((SELECT s.name FROM reference s WHERE s.code=o.tPcnCode),90)"),
      QStringLiteral("UPDATE tmp_AllObj o SET aName=LEFT(COALESCE(ao.Name,ao.ObjName),60), aStrCode=ao.StrCode, aBldNum=ao.BldNum, aFlrNum=ao.FlrNum,"
                     " aAprNum=ao.AprNum, aEntNum=ao.EntNum, aBegDate=ao.BegDate, hAgrNum=LEFT(h.AgrNum,30), hBegDate=h.BegDate,"
                     " aOwnName=LEFT((SELECT r.Name FROM AllRef r WHERE r.CodeSpr=h.CorSpr AND r.Code=h.CorCode LIMIT 1),90),"
                     " aStrName=LEFT((SELECT s.name FROM reference s WHERE s.code=ao.StrCode),90),"
                     // The telephone of the terms in force at the date.
                     " aPhone=LEFT((SELECT x.Phone FROM AgrObjSch x WHERE x.ObjCode=ao.ObjKey AND x.SgnDate<") +
          next + QStringLiteral(" ORDER BY x.SgnDate DESC, x.SchKey DESC LIMIT 1),30)"
                                " FROM AgrObj ao LEFT OUTER JOIN AgrHdr h ON h.AgrKey=ao.AgrCode WHERE ao.ObjKey=o.aObjCode"),
  };
}

QString TGridObjByAgr::ListSql() const {
  // The order puts the filled row of an object before its blanked repeats: their tName is NULL and
  // NULLS LAST moves them down. If object 7 has contract objects 20 and 31, the row of 20 carries
  // the object's data and the row of 31 only its code and the contract side.
  return QStringLiteral("SELECT tObjCode AS ObjKey, tName, ") + EngStateTextExpr(QStringLiteral("tStat")) + QStringLiteral(" AS StatStr, tBegDate, tOwnName,"
                        " aDate, ") + AgrStateTextExpr(QStringLiteral("aStat")) +
         QStringLiteral(" AS aStatStr, aOwnName, tStrName, tBldNum, tFlrNum, tAprNum, tEntNum, tPrtName, tPcnName, aObjCode, hAgrNum, hBegDate,"
                        " aName, aStrName, aBldNum, aFlrNum, aAprNum, aEntNum, aPhone, tKind AS Kind, tStat, aStat FROM tmp_AllObj"
                        " ORDER BY tObjCode, tName DESC NULLS LAST, aObjCode");
}

void TGridObjByAgr::GetColumns(QStringList& List) {
  // The list is started afresh, so columns already in it are dropped. Field names below must match
  // the names that ListSql returns.
  List.clear();
  List << Col("Код", "ObjKey", 10) << Col("Название", "tName", 20) << Col("Состояние", "StatStr", 10) << Col("Начат", "tBegDate", 10)
       << Col("Собственник", "tOwnName", 20) << Col("ДО_Дата", "aDate", 10) << Col("ДО_Состояние", "aStatStr", 10)
       << Col("ДО_Собственник", "aOwnName", 20) << Col("Улица", "tStrName", 10) << Col("Дом", "tBldNum", 4) << Col("Этаж", "tFlrNum", 5)
       << Col("Комната", "tAprNum", 9) << Col("Подъезд", "tEntNum", 8) << Col("Участок", "tPrtName", 8) << Col("ПЦН", "tPcnName", 10)
       << Col("ДО_код", "aObjCode", 10) << Col("№_договора", "hAgrNum", 30) << Col("Дата_договора", "hBegDate", 10)
       << Col("ДО_название", "aName", 20) << Col("ДО_Улица", "aStrName", 10) << Col("ДО_Дом", "aBldNum", 6) << Col("ДО_Этаж", "aFlrNum", 6)
       << Col("ДО_Комната", "aAprNum", 10) << Col("ДО_Подъезд", "aEntNum", 10) << Col("ДО_Телефон", "aPhone", 10);
}

// ==== TGridCluByAgr ====

TGridCluByAgr::TGridCluByAgr(QWidget* Parent) : TGridByAgrBase(Parent) {
  setObjectName(QStringLiteral("GridCluByAgr"));
  DesignCaption = U("Сверка по состоянию с видами охраны.");
  setWindowTitle(DesignCaption);
  // Here a row stands for a key, so changing it opens the key's own record and form; ListSql
  // returns cCluCode as CluKey for this.
  TableName = QStringLiteral("EngObjClu");
  KeyFields = QStringLiteral("CluKey");
  EditFormClass = TFormClass::Of<TFormEngoClu>();
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = U("Фильтр (") + DesignCaption + QLatin1Char(')');
  const auto end = [flt](TFltField* In = nullptr) { return FltFieldCount(flt, In); };
  const QString t = QStringLiteral("t"), c = QStringLiteral("c");
  MakeDateField("BegDate");
  // The state date concerns the start of the key, not of its object, so the prefix t given by
  // MakeDateField is replaced.
  FltDate->SetPrefix(c);
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Clue"), c, U("Диапазон ключей"), QStringLiteral("FltClue"), end());
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltPswCode"), U("Позывной"), QString(), QStringLiteral("c.PswCode"), kCallSignRef, false);
  AddFltString(flt, nullptr, end(), QStringLiteral("FltName"), U("Наименование объекта"), t, QStringLiteral("name"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltOwner = AddFltSelect(flt, nullptr, end(), QStringLiteral("FltOwner"), U("Собственник..."), QString(), QStringLiteral("t.OwnCode"), kFirmRef, false);
  // The owner belongs to the key's object, hence alias t; the batch that applies the filter joins
  // EngObj for such conditions.
  FltOwner->FldSprNum = QStringLiteral("t.kind");
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(flt, end(), t);
  // Restricts the key's own start date, apart from the state date above.
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("BegDate"), c, U("Установка"), QStringLiteral("FltBegDate"), end());
  CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("TieCode"), c, U("Радиосвязь"), QStringLiteral("FltTieCode"), end());
  CollectActions();
  SetActions(MakeActionSet({actChange, actView, actFilter}));
  SetStoreColumns(true);
  AskFilter = true;
}

TFldsRec* TGridCluByAgr::CreateRecord() { return new TEngObjCluRec(qSelect->DatabaseName()); }

QString TGridCluByAgr::CaptionHead() const { return U("Сверка по состоянию с видами охраны. "); }

// Three of the names are shared with the object list. The first batch of either chain drops
// leftovers under its own names before creating them.
QStringList TGridCluByAgr::WorkTables() const {
  return {QStringLiteral("tmp_q1"), QStringLiteral("tmp_All"), QStringLiteral("tmp_Min"), QStringLiteral("tmp_AllClu")};
}

// Pairs keys with guard kinds, taking the EngObjCluMns rows that do have a key code. A guard kind
// leads to its contract object through its AgrObjLst row with the highest HstCode. Its state needs
// two steps: the latest AgrObjSch row up to the date among the histories in which AgrObjLstCng
// changed this kind, then the change with the highest CngKey for that history. If no change is
// found the state is 0.
QStringList TGridCluByAgr::Batches() {
  const QString next = NextDayLit();
  QString where = static_cast<TDBFlt*>(Flt)->GetSqlWhere();
  // Replaces FilterWhere, which tests the object's start. The condition makes the text non-empty
  // in every case, so the batch can write WHERE without a check.
  AppendAndCond(where, QStringLiteral("COALESCE(c.BegDate,TIMESTAMP '1899-12-30')<") + DateLit());
  // As in the object list, the order must match the SELECT of the INSERT. Blanking cObjCode
  // matters most: the object's name, address, owner and Kind are looked up by it later, so they
  // stay empty on repeated rows as well.
  const QString keyCols = QStringLiteral("cObjCode,cFrnCode,cTieCode,cPswCode,cClue,cPhone,cComm,cBegDate");
  QStringList cleared;
  for (const QString& k : keyCols.split(QLatin1Char(','))) cleared << k + QStringLiteral("=NULL");
  // In tmp_All sKey first holds the key's history number and then the contract's. It is cleared in
  // between for rows with a guard kind; a leftover could otherwise match an unrelated NewHstCode
  // and bring in a wrong state. Blanking comes before the lookups: for a key with guard kinds 12
  // and 40, the row of 12 keeps the key's data and the row of 40 finds no object to look up. LEFT
  // cuts texts to the declared width, because PostgreSQL refuses to store longer ones.
  return {
      QStringLiteral("DROP TABLE IF EXISTS tmp_q1,tmp_All,tmp_Min,tmp_AllClu;"
                     "CREATE TEMP TABLE tmp_q1 AS SELECT EngCluCode AS tCode, AgrObjLstCode AS aCode FROM EngObjCluMns WHERE EngCluCode>0;"
                     "CREATE INDEX ON tmp_q1 (tCode)"),
      QStringLiteral("CREATE TEMP TABLE tmp_All (tCode INT, aCode INT, aoCode INT, aoDate TIMESTAMP(0), tStat INT, aStat INT, sDate TIMESTAMP(0), sKey INT);"
                     "INSERT INTO tmp_All (tCode, aCode) SELECT c.CluKey, q.aCode FROM EngObjClu c LEFT OUTER JOIN EngObj t ON t.ObjKey=c.ObjCode"
                     " LEFT OUTER JOIN tmp_q1 q ON q.tCode=c.CluKey WHERE ") +
          where + QStringLiteral(";CREATE INDEX ON tmp_All (tCode); CREATE INDEX ON tmp_All (aCode); CREATE INDEX ON tmp_All (sKey, sDate)"),
      QStringLiteral("DROP TABLE tmp_q1"),
      QStringLiteral("UPDATE tmp_All a SET sDate=h.HstDate, sKey=h.HstKey, tStat=h.CluStat FROM (SELECT o.tCode, x.HstDate, x.HstKey, x.CluStat"
                     " FROM (SELECT DISTINCT tCode FROM tmp_All) o CROSS JOIN LATERAL (SELECT HstDate, HstKey, CluStat FROM EngHst"
                     " WHERE CluCode=o.tCode AND HstDate<") +
          next + QStringLiteral(" ORDER BY HstDate DESC, HstKey DESC LIMIT 1) x) h WHERE h.tCode=a.tCode;"
                                "UPDATE tmp_All SET tStat=0 WHERE tStat IS NULL"),
      // The guard kind's contract object; one beginning after the date counts as absent.
      QStringLiteral("UPDATE tmp_All a SET aoCode=g.ObjCode, aoDate=g.BegDate FROM (SELECT DISTINCT ON (l.LstKey) l.LstKey, l.ObjCode, o.BegDate"
                     " FROM AgrObjLst l LEFT OUTER JOIN AgrObj o ON o.ObjKey=l.ObjCode ORDER BY l.LstKey, l.HstCode DESC) g WHERE g.LstKey=a.aCode;"
                     "UPDATE tmp_All SET aCode=NULL, aoCode=NULL, aoDate=NULL WHERE aoDate>=") +
          next,
      QStringLiteral("UPDATE tmp_All a SET sDate=NULL, sKey=NULL WHERE aCode IS NOT NULL;"
                     "UPDATE tmp_All a SET sDate=x.SgnDate, sKey=x.HstCode FROM (SELECT o.aCode, s.SgnDate, s.HstCode"
                     " FROM (SELECT DISTINCT aCode, aoCode FROM tmp_All WHERE aCode IS NOT NULL) o CROSS JOIN LATERAL (SELECT SgnDate, HstCode"
                     " FROM AgrObjSch WHERE ObjCode=o.aoCode AND SgnDate<") +
          next + QStringLiteral(" AND HstCode IN (SELECT NewHstCode FROM AgrObjLstCng WHERE LstCode=o.aCode)"
                                " ORDER BY SgnDate DESC, HstCode DESC LIMIT 1) s) x WHERE x.aCode=a.aCode;"
                                "UPDATE tmp_All a SET aStat=") +
          KeySqnStatExpr(QStringLiteral("g.NewSqnStat")) +
          QStringLiteral(" FROM (SELECT DISTINCT ON (LstCode, NewHstCode) LstCode, NewHstCode, NewSqnStat FROM AgrObjLstCng"
                         " ORDER BY LstCode, NewHstCode, CngKey DESC) g WHERE g.LstCode=a.aCode AND g.NewHstCode=a.sKey;"
                         "UPDATE tmp_All SET aStat=0, sDate=NULL WHERE aCode IS NOT NULL AND aStat IS NULL"),
      QStringLiteral("DELETE FROM tmp_All WHERE (tStat=0 AND aStat=0) OR (tStat=32 AND COALESCE(aStat,-1)<>16) OR (tStat=48 AND aStat=48);"
                     "DELETE FROM tmp_All a WHERE a.tStat=16 AND EXISTS (SELECT 1 FROM tmp_All b WHERE b.tCode=a.tCode AND b.aStat=16)"),
      QStringLiteral("CREATE TEMP TABLE tmp_Min AS SELECT tCode, MIN(aCode) AS aCode FROM tmp_All GROUP BY tCode HAVING COUNT(*)>1"),
      QStringLiteral("CREATE TEMP TABLE tmp_AllClu (cCluCode INT, cObjCode INT, cFrnCode INT, cTieCode INT, cPswCode INT, cClue INT,"
                     " cPhone VARCHAR(30), cComm VARCHAR(90), cBegDate TIMESTAMP(0), cStat INT, cPswName VARCHAR(90), fNumber INT,"
                     " fName VARCHAR(30), fBegDate TIMESTAMP(0), lLstCode INT, lAgrCode INT, lSectGrd VARCHAR(60), lComm VARCHAR(60),"
                     " lMnsName VARCHAR(90), lDate TIMESTAMP(0), lStat INT, hAgrNum VARCHAR(30), hBegDate TIMESTAMP(0), hOwnName VARCHAR(90),"
                     " tName VARCHAR(60), tKind SMALLINT, tOwnCode INT, tStrCode INT, tBldNum VARCHAR(15), tFlrNum VARCHAR(15),"
                     " tAprNum VARCHAR(15), tEntNum VARCHAR(15), tBegDate TIMESTAMP(0), tOwnName VARCHAR(90), tStrName VARCHAR(90));"
                     "INSERT INTO tmp_AllClu (cCluCode,") +
          keyCols + QStringLiteral(",cStat,lStat,lLstCode,lDate) SELECT c.CluKey, c.ObjCode, c.FrnCode, c.TieCode, c.PswCode, c.Clue, LEFT(c.Phone,30),"
                                   " LEFT(c.Comm,90), c.BegDate, a.tStat, a.aStat, a.aCode, a.aoDate FROM tmp_All a JOIN EngObjClu c ON c.CluKey=a.tCode"),
      // A key's own data on the row of its smallest guard kind only.
      QStringLiteral("UPDATE tmp_AllClu k SET ") + cleared.join(QLatin1Char(',')) +
          QStringLiteral(",cStat=NULL FROM tmp_Min m WHERE m.tCode=k.cCluCode AND k.lLstCode IS DISTINCT FROM m.aCode"),
      QStringLiteral("DROP TABLE tmp_All, tmp_Min"),
      QStringLiteral("UPDATE tmp_AllClu k SET lAgrCode=g.AgrCode, lComm=LEFT(g.Comm,60), lSectGrd=LEFT(g.SectGrd,60),"
                     " lMnsName=LEFT((SELECT r.name FROM reference r WHERE r.code=g.MnsCode),90)"
                     " FROM (SELECT DISTINCT ON (LstKey) LstKey, AgrCode, Comm, SectGrd, MnsCode FROM AgrObjLst ORDER BY LstKey, HstCode DESC) g"
                     " WHERE g.LstKey=k.lLstCode;"
                     "UPDATE tmp_AllClu k SET fNumber=f.Number, fName=LEFT(f.Name,30), fBegDate=f.BegDate FROM EngObjFrn f WHERE f.FrnKey=k.cFrnCode;"
                     "UPDATE tmp_AllClu k SET tName=LEFT(t.Name,60), tKind=t.Kind, tOwnCode=t.OwnCode, tStrCode=t.StrCode, tBldNum=t.BldNum,"
                     " tFlrNum=t.FlrNum, tAprNum=t.AprNum, tEntNum=t.EntNum, tBegDate=t.BegDate FROM EngObj t WHERE t.ObjKey=k.cObjCode;"
                     "UPDATE tmp_AllClu k SET tOwnName=LEFT((SELECT r.Name FROM AllRef r WHERE r.CodeSpr=k.tKind AND r.Code=k.tOwnCode LIMIT 1),90),"
                     " tStrName=LEFT((SELECT s.name FROM reference s WHERE s.code=k.tStrCode),90),"
                     " cPswName=LEFT((SELECT s.name FROM reference s WHERE s.code=k.cPswCode),90);"
                     "UPDATE tmp_AllClu k SET hAgrNum=LEFT(h.AgrNum,30), hBegDate=h.BegDate,"
                     " hOwnName=LEFT((SELECT r.Name FROM AllRef r WHERE r.CodeSpr=h.CorSpr AND r.Code=h.CorCode LIMIT 1),90)"
                     " FROM AgrHdr h WHERE h.AgrKey=k.lAgrCode"),
  };
}

QString TGridCluByAgr::ListSql() const {
  // StatStr is empty on repeated rows, whose cStat was blanked, while lStatStr is filled on each
  // row because every guard kind has its own state. Sorting by cClue with NULLS LAST keeps the
  // filled row of a key on top.
  return QStringLiteral("SELECT cCluCode AS CluKey, cClue, cPswName, ") + EngStateTextExpr(QStringLiteral("cStat")) +
         QStringLiteral(" AS StatStr, cBegDate, tOwnName, lDate, ") + AgrStateTextExpr(QStringLiteral("lStat")) +
         QStringLiteral(" AS lStatStr, fName, fNumber, fBegDate, tName, tStrName, tBldNum, tFlrNum, tAprNum, tEntNum, cPhone, cComm, lLstCode,"
                        " lMnsName, lSectGrd, hAgrNum, hBegDate, hOwnName, lComm, cStat, lStat, tKind AS Kind FROM tmp_AllClu"
                        " ORDER BY cCluCode, cClue DESC NULLS LAST, lLstCode");
}

void TGridCluByAgr::GetColumns(QStringList& List) {
  List.clear();
  // cStat, lStat and Kind are selected but get no column; Kind is there for the check of the
  // clerk's right to change the row.
  List << Col("Код", "CluKey", 10) << Col("Ключ", "cClue", 10) << Col("Позывной", "cPswName", 10) << Col("Состояние", "StatStr", 10)
       << Col("Начало", "cBegDate", 10) << Col("Собственник", "tOwnName", 20) << Col("ВО_Дата", "lDate", 10) << Col("ВО_Состояние", "lStatStr", 10)
       << Col("Рубеж", "fName", 10) << Col("№", "fNumber", 10) << Col("Начат", "fBegDate", 10) << Col("Объект", "tName", 20)
       << Col("Улица", "tStrName", 10) << Col("Дом", "tBldNum", 10) << Col("Этаж", "tFlrNum", 10) << Col("Комната", "tAprNum", 10)
       << Col("Подъезд", "tEntNum", 10) << Col("Телефон", "cPhone", 10) << Col("Комментарий", "cComm", 20) << Col("ВО_код", "lLstCode", 10)
       << Col("ВО_тип", "lMnsName", 10) << Col("ВО_сектор охраны", "lSectGrd", 10) << Col("№_договора", "hAgrNum", 30)
       << Col("Дата_договора", "hBegDate", 10) << Col("Договор_собственник", "hOwnName", 20) << Col("ВО_комментарий", "lComm", 20);
}

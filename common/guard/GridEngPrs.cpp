/*
 * Lists the assignments of employees to guarded objects (EngObjPrs), either for one object or
 * across many, and writes appointments, changes and endings. ObjKey selects the mode: 0 is the
 * standalone list with its filter, anything else is the list of that object. Opening the list runs
 * FillStatements to fill a temporary table, and BuildQuery reads the rows back from it. For a
 * single row the edit window stores the record itself; for several rows it only collects values,
 * and AppointPersonnel or ChangePersonnel then writes them in one transaction. Throughout, actCopy
 * means ending an assignment.
 */
#include "GridEngPrs.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "EngFormControls.h"
#include "EngObjSql.h"
#include "EngRecords.h"
#include "EngTransaction.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Flat.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngObj.h"
#include "IAmbDBGrid.h"
#include "MarkedRows.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QActionGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace EngPrsHooks {
// Called after each inserted row, while the transaction of AppointPersonnel is still open.
std::function<void()> AppointStepHook;
}  // namespace EngPrsHooks

namespace {

// FillStatements creates and fills this table and BuildQuery selects from it, so both take the
// name from here.
const QString kTmp = QStringLiteral("tmp_prs");

// Builds a column description: title "Дом", field BldNum and width 4 give "Дом;BldNum;4".
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// A null record, a missing field, a null value and a zero date all count as no date.
bool HasDate(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() && !f->GetAsDateTime().IsZero();
}

// Trimmed, so a field holding only blanks counts as empty wherever the text is tested.
QString Text(TFldsRec* Rec, const char* Name) { return FieldTextOf(Rec, QLatin1String(Name)).trimmed(); }

// Keys 3 and 8 give "3,8". An empty list would give an empty IN (), which is why ChangePersonnel
// returns before using it.
QString KeyList(const std::vector<int>& Keys) {
  QStringList list;
  for (int k : Keys) list << SqlIntLiteral(k);
  return list.join(QLatin1Char(','));
}

}  // namespace

// ---- the writes ----

int AppointPersonnel(TAmbQuery* Query, TFldsRec* Values, const std::vector<int>& ObjKeys) {
  // 0 tells the caller that nothing was appointed.
  if (!Values || ObjKeys.empty()) return 0;
  int last = 0;
  const bool done = RunEngTransaction(Query, [&]() -> bool {
    for (int obj : ObjKeys) {
      Query->Close();
      // All values go into one arg() call, which fills the placeholders in a single pass; with
      // chained calls a comment containing "%1" would itself be substituted. RETURNING makes the
      // insert yield a row, so it is run as a query whose first field is the new key. The texts
      // are cut to 30 and 90 characters, the lengths the temporary table also uses.
      RunQueryLines(Query, true,
                    {QStringLiteral("INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate, BegOrder, EndDate, EndOrder, Comm)"
                                    " VALUES (%1, %2, %3, %4, %5, %6, %7, %8) RETURNING PrsKey")
                         .arg(SqlIntLiteral(FieldIntOf(Values, QStringLiteral("GrpCode"))),
                              SqlIntLiteral(FieldIntOf(Values, QStringLiteral("EmpCode"))), SqlIntLiteral(obj),
                              SqlDateLiteral(HasDate(Values, "BegDate") ? Values->FieldByName(QStringLiteral("BegDate"))->GetAsDateTime() : TDateTime()),
                              SqlStrLiteral(Text(Values, "BegOrder").left(30)),
                              SqlDateLiteral(HasDate(Values, "EndDate") ? Values->FieldByName(QStringLiteral("EndDate"))->GetAsDateTime() : TDateTime()),
                              SqlStrLiteral(Text(Values, "EndOrder").left(30)), SqlStrLiteral(Text(Values, "Comm").left(90)))});
      last = Query->Fields(0)->AsInteger();
      Query->Close();
      if (EngPrsHooks::AppointStepHook) EngPrsHooks::AppointStepHook();
    }
    return true;
  });
  // The key is set inside the loop before the outcome is known, so it counts only when the
  // transaction succeeded. Two objects that receive keys 101 and 102 give 102; a failed run gives
  // 0.
  return done ? last : 0;
}

// GrpCode is left out of the test because MassAction presets it, and counting it would make every
// empty form look filled in.
bool PersonnelValuesGiven(TFldsRec* Values) {
  return FieldIntOf(Values, QStringLiteral("EmpCode")) != 0 || !Text(Values, "Comm").isEmpty() || !Text(Values, "BegOrder").isEmpty() ||
         !Text(Values, "EndOrder").isEmpty() || HasDate(Values, "BegDate") || HasDate(Values, "EndDate");
}

// Returns the number of rows written. Values is read for every action except actDelete, so it may
// not be null for the others.
int ChangePersonnel(TAmbQuery* Query, int Action, TFldsRec* Values, const std::vector<int>& PrsKeys) {
  if (PrsKeys.empty()) return 0;
  QString sql;
  const QString where = QStringLiteral(" WHERE PrsKey IN (") + KeyList(PrsKeys) + QLatin1Char(')');
  // Reads the field without checking it, so it is called only after HasDate has confirmed a date.
  const auto date = [&](const char* Name) { return SqlDateLiteral(Values->FieldByName(QLatin1String(Name))->GetAsDateTime()); };
  if (Action == actDelete) {
    sql = QStringLiteral("DELETE FROM EngObjPrs") + where;
  } else if (Action == actCopy) {
    // Ending writes both end fields even when they are blank: an empty order becomes an empty text
    // and a missing date becomes NULL.
    QStringList set{QStringLiteral("EndOrder=") + SqlStrLiteral(Text(Values, "EndOrder").left(30)),
                    QStringLiteral("EndDate=") + (HasDate(Values, "EndDate") ? date("EndDate") : QStringLiteral("NULL"))};
    // An empty comment keeps the one each row already has.
    if (!Text(Values, "Comm").isEmpty()) set << QStringLiteral("Comm=") + SqlStrLiteral(Text(Values, "Comm").left(90));
    // Only the assignments still open are ended.
    sql = QStringLiteral("UPDATE EngObjPrs SET ") + set.join(QLatin1Char(',')) + where + QStringLiteral(" AND EndDate IS NULL");
  } else {
    // Only the values given go into SET, so a blank field leaves the rows as they are and cannot
    // clear a column. With just employee 12 filled in, the statement is "UPDATE EngObjPrs SET
    // EmpCode=12 WHERE PrsKey IN (...)".
    QStringList set;
    if (const int emp = FieldIntOf(Values, QStringLiteral("EmpCode"))) set << QStringLiteral("EmpCode=") + SqlIntLiteral(emp);
    for (const char* d : {"BegDate", "EndDate"})
      if (HasDate(Values, d)) set << QLatin1String(d) + QLatin1Char('=') + date(d);
    for (auto [name, size] : {std::pair{"BegOrder", 30}, std::pair{"EndOrder", 30}, std::pair{"Comm", 90}})
      if (!Text(Values, name).isEmpty()) set << QLatin1String(name) + QLatin1Char('=') + SqlStrLiteral(Text(Values, name).left(size));
    // With no values SET would be empty and the statement invalid.
    if (set.isEmpty()) return 0;
    sql = QStringLiteral("UPDATE EngObjPrs SET ") + set.join(QLatin1Char(',')) + where;
  }
  int written = 0;
  RunEngTransaction(Query, [&]() -> bool {
    Query->Close();
    // Wrapping the write in WITH and counting its returned keys gives the rows really touched, not
    // the keys passed in. Ending three assignments of which one has already ended gives 2.
    RunQueryLines(Query, true, {QStringLiteral("WITH w AS (") + sql + QStringLiteral(" RETURNING PrsKey) SELECT count(*) FROM w")});
    written = Query->Fields(0)->AsInteger();
    Query->Close();
    return true;
  });
  return written;
}

// ---- the list ----

std::function<bool(int Kind, std::vector<int>& ObjKeys)> TGridEngPrs::ChooseObjects;
// When set, it takes the place of the edit window in every list of this class; see EditPersonnel.
std::function<bool(int Mode, TFldsRec* Rec, bool Store)> TGridEngPrs::EditRecord;

TGridEngPrs::TGridEngPrs(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridEngPrs"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // A temporary table is visible only in the session that created it, so the filling query must
  // use the same database name as the reading one.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  KeyFields = QStringLiteral("PrsKey");
  TableName = QStringLiteral("EngObjPrs");
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("ObjName,EmpName");
  BtnZoomIn = AddButton("BtnZoomIn", QStringLiteral("Раскрыть"), QStringLiteral("Раскрыть"), 0);
  BtnZoomOut = AddButton("BtnZoomOut", QStringLiteral("Свернуть"), QStringLiteral("Свернуть"), 0);
  // The group is exclusive, so exactly one of the two buttons is checked. The mode changes both
  // the columns and the rows, hence the rebuild and the reopen. The handler hangs on triggered,
  // which setChecked does not emit, so the preset below does not start it.
  auto* zoom = new QActionGroup(this);
  for (QAction* a : {BtnZoomIn, BtnZoomOut}) {
    a->setCheckable(true);
    zoom->addAction(a);
    connect(a, &QAction::triggered, this, [this] {
      RebuildColumns();
      if (IsDataSetActive()) ReopenAtCurrentRow();
    });
  }
  BtnZoomOut->setChecked(true);

  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  // The number of fields already in the filter or group, which puts each new field after the
  // existing ones.
  const auto end = [flt](TFltField* In = nullptr) { return FltFieldCount(flt, In); };
  const auto select = [&](TFltField* In, const char* Name, const char* Title, const char* Field, int Ref) {
    return AddFltSelect(flt, In, end(In), QLatin1String(Name), QString::fromUtf8(Title), QString(), QLatin1String(Field), Ref, false);
  };
  FltBegDate = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("begdate"), QStringLiteral("prs"),
                                                     QStringLiteral("Назначение"), QStringLiteral("FltBegDate"), end()));
  FltEndDate = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("enddate"), QStringLiteral("prs"),
                                                     QStringLiteral("Снятие"), QStringLiteral("FltEndDate"), end()));
  // An open assignment counts as ending on 1 January 2050.
  FltEndDate->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    // An empty condition means there is nothing to rewrite, and the field's own handling stands.
    QString cond = F->BuildSql();
    if (cond.isEmpty()) return;
    // Comparing a NULL date is never true, so open assignments would drop out. With the
    // substitute, "enddate >= 1 March 2024" also finds the open ones.
    cond.replace(QStringLiteral("prs.enddate"), QStringLiteral("COALESCE(prs.enddate, '01/01/2050')"), Qt::CaseInsensitive);
    // NOT goes round the whole rewritten condition, which then takes the place of the field's own.
    Value = F->GetInverted() ? QStringLiteral("NOT (") + cond + QLatin1Char(')') : cond;
    Replace = rsReplace;
  };
  FltEmpCode = select(nullptr, "FltEmpCode", "Персонал", "Prs.EmpCode", 3);
  FltAgrNum = AddFltString(flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("№ договора"), QStringLiteral("AgrHdr"),
                           QStringLiteral("AgrNum"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  // The insert in FillStatements does not join AgrHdr, so this field may not enter its WHERE; the
  // filter is passed to KeepObjectsOfAgreementFilter instead.
  FltAgrNum->ToSQL = false;
  FltOwner = select(nullptr, "FltOwner", "Собственник...", "obj.OwnCode", kFirmRef);
  FltObjName = AddFltString(flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Наименование объекта"), QString(),
                            QStringLiteral("obj.Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltPcnCode = select(nullptr, "FltPcnCode", "ПЦН", "obj.PcnCode", kPcnRef);
  FltPrtCode = select(nullptr, "FltPrtCode", "Участок", "obj.PrtCode", kSiteRef);
  // The alias must be the one FillStatements gives EngObj, as it must for the "obj." fields above.
  if (EngObjHooks::AddAddressFilter) FltAddress = EngObjHooks::AddAddressFilter(flt, end(), QStringLiteral("obj"));
  FltKeys = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), QStringLiteral("Ключи"),
                                                  QStringLiteral("FltKeys"), end()));
  // The group has no column of its own. Its fields work on the alias Clu, which FillStatements
  // joins only while the group is on.
  FltKeys->ToSQL = false;
  CreateFltField(QStringLiteral("TFltInteger"), flt, FltKeys, QStringLiteral("Clue"), QStringLiteral("Clu"), QStringLiteral("Ключ"),
                 QStringLiteral("FltClue"), 0);
  select(FltKeys, "FltPswCode", "Позывной", "Clu.PswCode", kCallSignRef);
  CollectActions();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  // Action 8 of this list ends an assignment.
  BtnCopy->setText(QStringLiteral("Снять"));
  BtnCopy->setToolTip(QStringLiteral("Снять"));
  // Comes last because it sets the title of FltEmpCode and, through UpdateCaption, that of the
  // filter, so both must exist by now.
  SetPersonnelGroup(this, 0);
}

TGridEngPrs::~TGridEngPrs() = default;

// Any value but 2 becomes 1, the objects. The owner filter has to follow, since owners of flats
// and of objects come from different references.
void TGridEngPrs::SetKind(int Value) {
  Kind = Value == 2 ? 2 : 1;
  FltOwner->SetSprNum(Kind == 2 ? kFlatRef : kFirmRef);
  UpdateCaption();
}

bool TGridEngPrs::Expanded() const { return BtnZoomIn->isChecked(); }

// Group 1 in a standalone list of flats gives "Монтеры по квартирам". In the list of one object
// the second part is left out and the trailing blank is trimmed, leaving "Монтеры".
void TGridEngPrs::UpdateCaption() {
  QString text = Group == 1 ? QStringLiteral("Монтеры ") : Group == 2 ? QStringLiteral("Инженеры ") : QString();
  if (ObjKey == 0) text += Kind == 2 ? QStringLiteral("по квартирам") : QStringLiteral("по объектам");
  DesignCaption = text.trimmed();
  setWindowTitle(DesignCaption);
  static_cast<TDBFlt*>(Flt)->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
}

// Changes the group and the titles only. Rows already shown stay until the list is next built,
// when FillStatements applies the new group.
void SetPersonnelGroup(TGridEngPrs* Grid, int Group) {
  Grid->Group = Group;
  Grid->FltEmpCode->SetTitle(Group == 1 ? QStringLiteral("Монтер") : Group == 2 ? QStringLiteral("Инженер") : QStringLiteral("Персонал"));
  Grid->UpdateCaption();
}

void TGridEngPrs::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  if (Rec && Rec->FindField(QStringLiteral("ObjKey"))) {
    ObjKey = FieldIntOf(Rec, QStringLiteral("ObjKey"));
    // A record without a key yet gets -1, because 0 would turn this into the standalone list and
    // show the assignments of other objects.
    if (ObjKey == 0) ObjKey = -1;
    Kind = FieldIntOf(Rec, QStringLiteral("Kind")) == 2 ? 2 : 1;
  }
}

TFldsRec* TGridEngPrs::CreateRecord() { return new TEngObjPrsRec(qSelect->DatabaseName()); }

void TGridEngPrs::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Ф.И.О.", "EmpName", 20);
  // The object columns make sense only across objects, and AgrNum is in the query only in that
  // mode.
  if (ObjKey == 0)
    List << Col("№ договора", "AgrNum", 11) << Col("Объект", "ObjName", 30) << Col("Собственник", "OwnName", 30) << Col("Улица", "StrName", 20)
         << Col("Дом", "BldNum", 4) << Col("Кв.", "AprNum", 4) << Col("Участок", "PrtName", 10);
  List << Col("Назнач.", "BegDate", 10) << Col("Приказ", "BegOrder", 10);
  // While collapsed the list holds only rows without an end date, so these columns would be blank.
  if (Expanded()) List << Col("Снятие", "EndDate", 10) << Col("Приказ", "EndOrder", 10);
  List << Col("Комментарий", "Comm", 20);
}

QStringList TGridEngPrs::FillStatements() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  // The list of one object ignores the filter altogether; its only base condition is the object
  // key. The standalone list adds the kind to whatever the filter gives.
  QString cond = ObjKey != 0 ? QString() : flt->GetSqlWhere();
  if (ObjKey != 0) AppendAndCond(cond, QStringLiteral("prs.ObjCode=") + SqlIntLiteral(ObjKey));
  else AppendAndCond(cond, QStringLiteral("obj.Kind=") + SqlIntLiteral(Kind));
  if (!Expanded()) AppendAndCond(cond, QStringLiteral("prs.EndDate IS NULL"));
  if (Group) AppendAndCond(cond, QStringLiteral("prs.GrpCode=") + SqlIntLiteral(Group));
  // The keys table is joined only when the filter needs it, as the join multiplies rows.
  const bool keys = ObjKey == 0 && FltKeys->GetIsOn();
  // DISTINCT undoes that multiplication: an object with three matching keys would otherwise show
  // each assignment three times. Names are cut with LEFT to the declared column lengths so that a
  // long one cannot make the insert fail. The column order in the INSERT must match the SELECT.
  QStringList sql{
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (PrsKey INT, GrpCode INT, EmpCode INT, ObjCode INT, BegDate TIMESTAMP(0), BegOrder VARCHAR(30),"
                         " EndDate TIMESTAMP(0), EndOrder VARCHAR(30), Comm VARCHAR(90), EmpName VARCHAR(70), PrtName VARCHAR(40),"
                         " ObjName VARCHAR(60), OwnName VARCHAR(60), ") +
          AddressColumnsDecl() + QStringLiteral(");"),
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (PrsKey, GrpCode, EmpCode, ObjCode, BegDate, BegOrder, EndDate, EndOrder, Comm, EmpName, PrtName, ObjName, OwnName,"
                         " StrName, BldNum, AprNum) SELECT DISTINCT prs.PrsKey, prs.GrpCode, prs.EmpCode, prs.ObjCode, prs.BegDate, prs.BegOrder,"
                         " prs.EndDate, prs.EndOrder, prs.Comm, LEFT(") +
          EmployeeNameExpr(QStringLiteral("emp")) +
          QStringLiteral(",70), LEFT(prt.name,40), LEFT(obj.Name,60), LEFT(") + OwnerNameExpr(QStringLiteral("obj")) +
          QStringLiteral(",60), str.name, obj.BldNum, obj.AprNum FROM EngObjPrs prs LEFT OUTER JOIN Employee emp ON emp.keyemp=prs.EmpCode"
                         " LEFT OUTER JOIN EngObj obj ON obj.ObjKey=prs.ObjCode LEFT OUTER JOIN reference str ON str.code=obj.StrCode"
                         " LEFT OUTER JOIN reference prt ON prt.code=obj.PrtCode") +
          (keys ? QStringLiteral(" LEFT OUTER JOIN EngObjClu Clu ON Clu.ObjCode=prs.ObjCode") : QString()) +
          (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + QLatin1Char(';')};
  // Only the standalone list filters by agreement and shows its number, and BuildQuery joins the
  // agreements under the same condition; the two tests have to stay alike.
  if (ObjKey == 0) {
    QStringList more;
    if (KeepObjectsOfAgreementFilter(more, true, kTmp, flt, QStringLiteral("ObjCode"))) sql << more;
    CollectObjectAgreements(more, true, kTmp, QStringLiteral("ObjCode"));
    sql << more;
  }
  return sql;
}

void TGridEngPrs::BuildQuery() {
  TGridTools::BuildQuery();
  // One object's assignments run by start date, with the key settling equal dates. The standalone
  // list uses the order the user has chosen.
  QString order;
  if (ObjKey == 0) GetOrderByClause(order);
  else order = QStringLiteral("ORDER BY Tmp.BegDate, Tmp.PrsKey");
  if (ObjKey == 0)
    qSelect->SQL().Assign({QStringLiteral("SELECT Tmp.*, Agh.AgrNum FROM ") + kTmp + QStringLiteral(" Tmp ") +
                               ObjectAgreementsJoin(QStringLiteral("Tmp.ObjCode")),
                           order});
  else qSelect->SQL().Assign({QStringLiteral("SELECT Tmp.* FROM ") + kTmp + QStringLiteral(" Tmp"), order});
}

// The table must be filled before the base class prepares the query that reads it. The closing
// SetQueryActive(true) comes from inside the build and has to reach the base class there; if it
// were sent through the build again, the two methods would call each other without end.
void TGridEngPrs::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    QTmp->Close();
    RunQueryLines(QTmp.get(), false, FillStatements());
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

void TGridEngPrs::SetQueryActive(bool Active) {
  // An opening from outside is diverted to PrepareQuery, so the rows are collected afresh first;
  // other calls go straight to the base class.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

std::vector<int> TGridEngPrs::MarkedKeys() {
  return MarkedRowInts(GetDataSet(), GetGridIntf(), QStringLiteral("PrsKey"));
}

namespace {
// The edit window over the list it was asked from (a hook kept for the next list would own its
// window by a list that is gone).
bool EditPersonnel(TGridEngPrs* List, int Mode, TFldsRec* Rec, bool Store) {
  // The list is passed on as the window's parent only to the standard window; a replacement gets
  // just the mode, the record and the store flag.
  return TGridEngPrs::EditRecord ? TGridEngPrs::EditRecord(Mode, Rec, Store) : EditPersonnelRecord(Mode, Rec, Store, List);
}
}  // namespace

// True means the action was handled, which includes a cancelled window or an empty selection.
bool TGridEngPrs::ExecuteAction(int Action) {
  switch (Action) {
    case actAdd:
      // Without a fixed object the user has to choose the objects first.
      if (ObjKey == 0) return StandaloneAppointment();
      return SingleRowAction(Action);
    case actView:
      return SingleRowAction(Action);
    case actChange:
    case actDelete:
    case actCopy: {
      const std::vector<int> keys = MarkedKeys();
      if (keys.empty()) return true;
      // Mass changes exist only in the standalone list and from two rows up. Three marked rows
      // there go to MassAction; in the list of one object the same three lead to the single-row
      // window.
      if (ObjKey != 0 || keys.size() < 2) return SingleRowAction(Action);
      return MassAction(Action, keys);
    }
    default:
      return TGridTools::ExecuteAction(Action);
  }
}

bool TGridEngPrs::SingleRowAction(int Action) {
  TEngObjPrsRec rec(qSelect->DatabaseName());
  if (Action == actAdd) {
    rec.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(ObjKey);
    // A list without a group appoints into group 1.
    rec.FieldByName(QStringLiteral("GrpCode"))->SetAsInteger(Group ? Group : 1);
    rec.FieldByName(QStringLiteral("BegDate"))->SetAsDateTime(TDateTime::Today());
  } else {
    // Works on the row the cursor is on.
    if (!qSelect->Active() || qSelect->IsEmpty()) return true;
    // Read afresh from the table, not taken from the list, so the window shows current values; a
    // row deleted meanwhile ends the action quietly.
    if (!rec.ReadByKey(Variant(std::int64_t(qSelect->FieldByName(QStringLiteral("PrsKey"))->AsInteger())))) return true;
    // Ending proposes today, but an end date already entered is kept.
    if (Action == actCopy && !HasDate(&rec, "EndDate")) rec.FieldByName(QStringLiteral("EndDate"))->SetAsDateTime(TDateTime::Today());
  }
  if (!EditPersonnel(this, Action, &rec, true)) return true;
  // After an add this is the key of the new row; after a delete there is no row left to return to.
  if (Action != actDelete) LocateKey(Variant(std::int64_t(FieldIntOf(rec, QStringLiteral("PrsKey")))));
  Reopen();
  return true;
}

bool TGridEngPrs::StandaloneAppointment() {
  if (!ChooseObjects) {
    ChooseObjects = [this](int ObjKind, std::vector<int>& Keys) {
      auto grid = std::make_unique<TGridEngObj>(this);
      grid->SetAgreementKind(ObjKind);
      grid->FltCollapsed->SetIsOn(false);
      grid->SetActions(MakeActionSet({actView, actSelect, actFilter}));
      Variant k;
      if (!grid->ExecuteSelect(k) || k.ToInt() == 0) return false;
      Keys = grid->MarkedKeys();
      if (Keys.empty()) Keys.push_back(k.ToInt());
      return true;
    };
  }
  std::vector<int> objects;
  if (!ChooseObjects(Kind, objects) || objects.empty()) return true;
  TEngObjPrsRec rec(qSelect->DatabaseName());
  rec.FieldByName(QStringLiteral("GrpCode"))->SetAsInteger(Group ? Group : 1);
  rec.FieldByName(QStringLiteral("BegDate"))->SetAsDateTime(TDateTime::Today());
  // Gives the edit window an object to work with. AppointPersonnel takes the objects from the list
  // of keys and does not read this field.
  rec.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(objects.front());
  // Store is false, so OK only leaves the values in rec and no row is written yet.
  if (!EditPersonnel(this, actAdd, &rec, false)) return true;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const int last = AppointPersonnel(&q, &rec, objects);
  if (last == 0) return true;
  LocateKey(Variant(std::int64_t(last)));
  Reopen();
  return true;
}

bool TGridEngPrs::MassAction(int Action, const std::vector<int>& Keys) {
  TEngObjPrsRec rec(qSelect->DatabaseName());
  // Deleting needs no values, so it goes straight to the question.
  if (Action != actDelete) {
    // Used for the window's caption only; ChangePersonnel does not write the group.
    rec.FieldByName(QStringLiteral("GrpCode"))->SetAsInteger(Group ? Group : 1);
    if (!EditPersonnel(this, Action, &rec, false)) return true;
    // Ending is not checked, because it writes the end fields in any case.
    if (Action == actChange && !PersonnelValuesGiven(&rec)) {
      ShowMessage(QStringLiteral("Ничего не меняется!"));
      return true;
    }
  }
  if (!AskYesNo((Action == actDelete ? QStringLiteral("Удалить ") : QStringLiteral("Изменить ")) + QString::number(Keys.size()) +
                    QStringLiteral(" записей?"),
                QString(), false))
    return true;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // When no row was written the list is left as it stands, without a reopen.
  if (ChangePersonnel(&q, Action, &rec, Keys) == 0) return true;
  if (Action != actDelete) LocateKey(Variant(std::int64_t(Keys.back())));
  Reopen();
  return true;
}

// ---- the window ----

namespace {

}  // namespace

TFormEngPrs::TFormEngPrs(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormEngPrs"));
  DesignCaption = QStringLiteral("Персонал");
  setWindowTitle(DesignCaption);
  // The record is written on OK only: no row stored before, none locked.
  QWidget* w = nullptr;
  QGridLayout* g = EngOkOnlyGrid(this, w);
  auto* emp = new QWidget(w);
  auto* el = new QHBoxLayout(emp);
  el->setContentsMargins(0, 0, 0, 0);
  EEmpCode = NewFldRefLookup(emp, QStringLiteral("EEmpCode"), QStringLiteral("EmpCode"), 70, 220);
  EEmpCode->SetSysNo(3);
  el->addWidget(EEmpCode);
  // The lookup's name display is found by its object name and placed beside the code; if there is
  // none, the code stands alone.
  if (auto* n = emp->findChild<QWidget*>(QStringLiteral("EEmpCodeName"))) el->addWidget(n, 1);
  g->addWidget(new QLabel(QStringLiteral("Персонал"), w), 0, 0);
  g->addWidget(emp, 0, 1, 1, 3);
  EBegOrder = EngFieldEdit(w, "EBegOrder", "BegOrder");
  EBegDate = EngDateEdit(w, "EBegDate", "BegDate");
  g->addWidget(new QLabel(QStringLiteral("Приказ о назначении"), w), 1, 0);
  g->addWidget(EBegOrder, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("От"), w), 1, 2);
  g->addWidget(EBegDate, 1, 3);
  EEndOrder = EngFieldEdit(w, "EEndOrder", "EndOrder");
  EEndDate = EngDateEdit(w, "EEndDate", "EndDate");
  g->addWidget(new QLabel(QStringLiteral("Приказ о снятии"), w), 2, 0);
  g->addWidget(EEndOrder, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("От"), w), 2, 2);
  g->addWidget(EEndDate, 2, 3);
  EComm = EngFieldEdit(w, "EComm", "comm");
  g->addWidget(new QLabel(QStringLiteral("Комментарий"), w), 3, 0);
  g->addWidget(EComm, 3, 1, 1, 3);
  g->setColumnStretch(1, 1);
  AddControl(w);
}

// Sets which fields are required and which are open, from Mode, Store and Removal, so all three
// must be set before the record. A stored appointment requires the employee and the start order
// and date, with the end fields closed. A stored ending requires the end order and date and closes
// the rest. With Store off nothing is required, since for a mass change a blank means "leave as
// is".
void TFormEngPrs::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  WritesRecord = Store;
  const bool edit = Mode == actChange && !Removal;
  EEmpCode->Required = Store;
  for (TAmbEditCustom* e : {static_cast<TAmbEditCustom*>(EBegOrder), static_cast<TAmbEditCustom*>(EBegDate)})
    e->Required = Store && !edit && !Removal;
  for (TAmbEditCustom* e : {static_cast<TAmbEditCustom*>(EEndOrder), static_cast<TAmbEditCustom*>(EEndDate)}) {
    e->Required = Store && Removal;
    e->setEnabled(Mode != actAdd);
  }
  for (QWidget* e : {static_cast<QWidget*>(EEmpCode), static_cast<QWidget*>(EBegOrder), static_cast<QWidget*>(EBegDate)})
    e->setEnabled(!Removal && Mode != actView && Mode != actDelete);
}

void TFormEngPrs::GetCaptionText(QString& Text) {
  // The record may be null, as it is when EditPersonnelRecord detaches it; the group then counts
  // as 0.
  const int group = Record ? FieldIntOf(Record, QStringLiteral("GrpCode")) : 0;
  const QString ending = group == 1 ? QStringLiteral(" монтера") : group == 2 ? QStringLiteral(" ИТР") : QString();
  if (Mode == actAdd) Text = QStringLiteral("Назначение ") + ending;
  else if (Removal) Text = QStringLiteral("Снятие ") + ending;
  else Text = group == 1 ? QStringLiteral("Монтер") : group == 2 ? QStringLiteral("ИТР") : DesignCaption;
}

bool EditPersonnelRecord(int Mode, TFldsRec* Rec, bool Store, QWidget* Parent) {
  TFormEngPrs form(Parent);
  form.Store = Store;
  // Store and Removal go in before SetModeAndRecord, because SetRecord reads them. Ending runs as
  // actChange, so the existing row is updated, and Removal alone tells it from an ordinary change.
  form.Removal = Mode == actCopy;
  form.SetModeAndRecord(Mode == actCopy ? actChange : Mode, Rec);
  const bool ok = form.ShowModal() == mrOk;
  // The record belongs to the caller and outlives the window, so it is detached before the form is
  // destroyed.
  form.SetRecord(nullptr);
  return ok;
}

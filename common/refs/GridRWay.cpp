/*
 * Provides the list and edit windows for countries, railways, railway departments and stations.
 * The lists extend the base columns and select fields, and those showing names from other tables
 * rely on the aliases Cnt, RW and RWD being the same in the joins, the select list and the sort
 * order. Departments have two lists: a general one, and one that is a page of the railway's
 * window, takes its key from that master window and may have to store it first. Edit windows bind
 * their lookups in SetRef to references from their own FOwnRefs and unbind them in the destructor.
 */
#include "GridRWay.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FldEdit.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridBank.h"
#include "Railway.h"
#include "RefFormRows.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>

namespace {

constexpr TFltStrOptions kExact = FltOpt(fsoUpCase) | FltOpt(fsoAstAsLike);
// Differs from kExact only by fsoSubLStr. Countries filter with kExact, railways and stations with
// this set.
constexpr TFltStrOptions kPrefix = FltOpt(fsoUpCase) | FltOpt(fsoSubLStr) | FltOpt(fsoAstAsLike);

// Returns null when the table has no Code column, so the caller's filter pointer can stay null.
// The field count used as the place puts the filter at the end.
TFltField* AddCodeFilter(TGridSpr* Grid, TFltStrOptions Options) {
  if (!RefHasColumn(Grid->Ref(), QStringLiteral("Code"))) return nullptr;
  TDBFlt* flt = Grid->DBFlt();
  return AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltRefCode"), QStringLiteral("Код"),
                      Grid->Ref()->Alias(), QStringLiteral("Code"), Options);
}

// Number is the reference the choice is made from, for example kRWayRef for a railway column. Like
// AddCodeFilter it adds at the end and returns null for a missing column.
TFltSelect* AddRefChoice(TGridSpr* Grid, const QString& Name, const QString& Title, const QString& Column, int Number) {
  if (!RefHasColumn(Grid->Ref(), Column)) return nullptr;
  TDBFlt* flt = Grid->DBFlt();
  return AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), Name, Title, Grid->Ref()->Alias(), Column, Number, true);
}

}  // namespace

// ---- countries ----

TGridCountry::TGridCountry(QWidget* Parent) : TGridSpr(Parent) {}

void TGridCountry::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  AddRefColumn(List, QStringLiteral("Code"), 4, true, QStringLiteral("Код"));
}

QString TGridCountry::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("Code"));
  return list;
}

void TGridCountry::EnsureFilterFields() {
  // Read before the base call, since the base can add fields and the count would no longer tell a
  // first call from a repeated one. The other lists here do the same.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  // Country codes compare whole: "12" is not "123".
  if (fresh) FltRefCode = AddCodeFilter(this, kExact);
}

TFormCountry::TFormCountry(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Страна");
  EFlName = AddRefFormEdit(this, QStringLiteral("Полное наименование"), QStringLiteral("EFlName"), QStringLiteral("FlName"));
  ECode = AddRefFormEdit(this, QStringLiteral("Цифровой код"), QStringLiteral("ECode"), QStringLiteral("Code"));
  // Without this the eventFilter below would not see the name edit gain and lose focus.
  eName->installEventFilter(this);
}

// On entry the name is remembered, and on leaving FollowFullName gets the current full name, the
// remembered name and the new one. With "Чад" in both edits, changing the name to "Республика Чад"
// changes the full name as well; a full name that already differed is kept. Names are compared
// trimmed, and nothing is changed outside edit mode.
bool TFormCountry::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == eName) {
    if (Event->type() == QEvent::FocusIn) {
      FEnteredName = eName->text().trimmed();
    } else if (Event->type() == QEvent::FocusOut && IsEditMode(Mode)) {
      const QString name = eName->text().trimmed();
      const QString full = FollowFullName(EFlName->text(), FEnteredName, name);
      if (full != EFlName->text()) {
        EFlName->setText(full);
        // The text was set by code, so it is posted explicitly to reach the record's field.
        EFlName->PostToField();
      }
      // The new name becomes the base for the next comparison, should focus leave again without a
      // fresh entry. The base filter still gets the event in every case.
      FEnteredName = name;
    }
  }
  return TFormRef::eventFilter(Watched, Event);
}

// ---- railways ----

TGridRWay::TGridRWay(QWidget* Parent) : TGridSpr(Parent) {}

void TGridRWay::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  AddRefColumn(List, QStringLiteral("Code"), 10, true, QStringLiteral("Код"));
}

QString TGridRWay::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("Code"));
  return list;
}

void TGridRWay::EnsureFilterFields() {
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (fresh) FltRefCode = AddCodeFilter(this, kPrefix);
}

TGridRWDep_::TGridRWDep_(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Отделения"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  DefaultOrder = QStringLiteral("Name");
}

TGridRWDep_::~TGridRWDep_() = default;

// Asks the master window each time instead of keeping the key, so a railway stored a moment ago is
// seen at once. A null or empty key gives 0, which stands for a railway not stored yet.
int TGridRWDep_::RailwayKey() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
}

// The base runs first and its SQL text is then replaced whole. For railway 7 the condition reads
// RWCode=7 AND COALESCE(Del,0)=0, so rows with a NULL Del are listed along with those holding 0.
// The columns and sort fields below must be among ID, Shifr and Name.
void TGridRWDep_::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("ID,Shifr,Name"), QStringLiteral("FROM RefRWDep"),
                         QStringLiteral("WHERE RWCode=") + SqlIntLiteral(RailwayKey()) +
                             QStringLiteral(" AND COALESCE(Del,0)=0"),
                         order});
}

void TGridRWDep_::GetColumns(QStringList& List) {
  List << QStringLiteral("Шифр;Shifr;8") << QStringLiteral("Наименование;Name;30");
}

void TGridRWDep_::GetDefaultSortFields(QStringList& List) {
  TGridTools::GetDefaultSortFields(List);
  // A line the base has already put in the list is not repeated.
  for (const QString& line : {QStringLiteral("Наименование;Name"), QStringLiteral("Шифр;Shifr")})
    if (!List.contains(line)) List << line;
}

// release() gives up ownership, so the caller must take care of the returned record. Null when
// there is no department reference.
TFldsRec* TGridRWDep_::CreateRecord() {
  TRefRWDep* ref = RWDepRef();
  return ref ? ref->CreateRecord().release() : nullptr;
}

TFormClass TGridRWDep_::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormRWDep>();
}

// For a new department the steps depend on their order: the railway is stored if its key is 0,
// then the key is asked for again and written to RWCode, and the window gets its reference last.
// When the railway can't be stored the method returns false and the department gets no key.
bool TGridRWDep_::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridTools::SetupEditForm(Action, Form);
  auto* edit = qobject_cast<TFormRWDep*>(Form);
  if (!edit) return result;
  if (Action == actAdd) {
    // A railway not stored yet is stored first: its department needs its key.
    if (RailwayKey() == 0 && !SaveMaster()) return false;
    // RailwayKey is called again here because SaveMaster may just have given the railway its key.
    if (TFldRec* rw = DataRec ? DataRec->FindField(QStringLiteral("RWCode")) : nullptr) rw->SetAsInteger(RailwayKey());
  }
  edit->SetRef(RWDepRef());
  return result;
}

// The departments page has index 0, and that number ties together AutoOpenPages, GetPageFormClass
// and Departments; adding a page before it means changing all three.
TFormRWay::TFormRWay(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Железная дорога");
  ECode = AddRefFormEdit(this, QStringLiteral("Код"), QStringLiteral("ECode"), QStringLiteral("Code"));
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  PageDeps = Pages->AddPage(QStringLiteral("Отделения"), QStringLiteral("PageDeps"));
  AddControl(Pages, 1);
  AutoOpenPages << 0;
  resize(520, 420);
}

// Any other index gives an empty class, meaning no form for that page.
TFormClass TFormRWay::GetPageFormClass(int Index) {
  return Index == 0 ? TFormClass::Of<TGridRWDep_>() : TFormClass();
}

// Null if the page holds no form or one of another class, so test the result.
TGridRWDep_* TFormRWay::Departments() { return qobject_cast<TGridRWDep_*>(GetPageForm(0)); }

// ---- departments ----

TGridRWDep::TGridRWDep(QWidget* Parent) : TGridSpr(Parent) {}

void TGridRWDep::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  // RWName is the alias given in GetSelectFields, and its source RW comes from AddJoins; renaming
  // one means renaming the others.
  List << QStringLiteral("Ж/д;RWName;30");
}

QString TGridRWDep::GetSelectFields() { return TGridSpr::GetSelectFields() + QStringLiteral(",RW.Name RWName"); }

void TGridRWDep::AddJoins(QStringList& Sql) {
  // An outer join keeps departments whose railway is missing; their railway name is then NULL.
  Sql << QStringLiteral("LEFT OUTER JOIN RefRWay RW ON ") + Ref()->GetAliasPrefix() + QStringLiteral("RWCode=RW.Id");
}

// The railway name is offered only when the base really added sort fields, which shows as a
// changed list size. If the base leaves the list alone, so does this method.
void TGridRWDep::SetDefaultOrder(QStringList& List) {
  const int before = int(List.size());
  TGridSpr::SetDefaultOrder(List);
  if (List.size() != before) List << QStringLiteral("Ж/д;RW.Name");
}

void TGridRWDep::EnsureFilterFields() {
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (fresh) FltRWCode = AddRefChoice(this, QStringLiteral("FltRWCode"), QStringLiteral("Ж/д"), QStringLiteral("RWCode"), kRWayRef);
}

TFormRWDep::TFormRWDep(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Отделение ж/д");
  ERWCode = AddRefFormLookup(this, QStringLiteral("Ж/д"), QStringLiteral("ERWCode"), QStringLiteral("RWCode"));
}

// The lookup outlives FOwnRefs, which is destroyed before the base class deletes the child
// widgets, so it must let go of its reference here.
TFormRWDep::~TFormRWDep() { ERWCode->SetRef(nullptr); }

void TFormRWDep::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  if (Ref) BindRefFormLookup(ERWCode, FOwnRefs.Ref(kRWayRef));
}

// ---- stations ----

TGridRWS::TGridRWS(QWidget* Parent) : TGridSpr(Parent) {}

void TGridRWS::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  AddRefColumn(List, QStringLiteral("SType"), 10, true, QStringLiteral("Тип станции"));
  AddRefColumn(List, QStringLiteral("Code"), 10, true, QStringLiteral("Код"));
  // These three come from joined tables, so they are added without the column check that
  // AddRefColumn gets for SType and Code.
  List << QStringLiteral("Страна;CntName;20") << QStringLiteral("Ж/д;RWName;20") << QStringLiteral("Отделение ж/д;RWDName;20");
}

QString TGridRWS::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  AddSelectField(list, QStringLiteral("SType"));
  AddSelectField(list, QStringLiteral("Code"));
  return list + QStringLiteral(",Cnt.Name CntName,RW.Name RWName,RWD.Name RWDName");
}

// Three outer joins on Id: a station with no country, railway or department stays in the list with
// NULL names.
void TGridRWS::AddJoins(QStringList& Sql) {
  const QString a = Ref()->GetAliasPrefix();
  Sql << QStringLiteral("LEFT OUTER JOIN RefCountry Cnt ON ") + a + QStringLiteral("CountryCode=Cnt.Id")
      << QStringLiteral("LEFT OUTER JOIN RefRWay RW ON ") + a + QStringLiteral("RWCode=RW.Id")
      << QStringLiteral("LEFT OUTER JOIN RefRWDep RWD ON ") + a + QStringLiteral("RWDepCode=RWD.Id");
}

// Same size test as in TGridRWDep. The sort fields name the joined tables directly and so need the
// aliases from AddJoins.
void TGridRWS::SetDefaultOrder(QStringList& List) {
  const int before = int(List.size());
  TGridSpr::SetDefaultOrder(List);
  if (List.size() != before)
    List << QStringLiteral("Страна;Cnt.Name") << QStringLiteral("Ж/д;RW.Name") << QStringLiteral("Отделение ж/д;RWD.Name");
}

void TGridRWS::EnsureFilterFields() {
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (!fresh) return;
  // Each filter goes to the end, so the order of these calls is the order on screen: code,
  // country, railway, department. A pointer stays null where the column is missing.
  FltRefCode = AddCodeFilter(this, kPrefix);
  FltCountryCode = AddRefChoice(this, QStringLiteral("FltCountryCode"), QStringLiteral("Страна"),
                                QStringLiteral("CountryCode"), kCountryRef);
  FltRWCode = AddRefChoice(this, QStringLiteral("FltRWCode"), QStringLiteral("Ж/д"), QStringLiteral("RWCode"), kRWayRef);
  FltRWDepCode = AddRefChoice(this, QStringLiteral("FltRWDepCode"), QStringLiteral("Отделение ж/д"),
                              QStringLiteral("RWDepCode"), kRWDepRef);
}

TFormRWS::TFormRWS(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Станция");
  ESType = AddRefFormEdit(this, QStringLiteral("Тип станции"), QStringLiteral("ESType"), QStringLiteral("SType"));
  ECode = AddRefFormEdit(this, QStringLiteral("Код станции"), QStringLiteral("ECode"), QStringLiteral("Code"));
  ERWCode = AddRefFormLookup(this, QStringLiteral("Ж/д"), QStringLiteral("ERWCode"), QStringLiteral("RWCode"));
  ERWDepCode = AddRefFormLookup(this, QStringLiteral("Отделение ж/д"), QStringLiteral("ERWDepCode"),
                                QStringLiteral("RWDepCode"));
  ECountryCode = AddRefFormLookup(this, QStringLiteral("Страна"), QStringLiteral("ECountryCode"),
                                  QStringLiteral("CountryCode"));
  // Fires when the department lookup writes to the record, so the railway is filled from the value
  // already stored there.
  ERWDepCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ERWDepCodeUpdateRecord(); };
}

// A lookup added to this window has to be added to this list as well, or it would keep a reference
// from FOwnRefs after that list is destroyed.
TFormRWS::~TFormRWS() {
  for (TAmbFldRefLookup* l : {ERWCode, ERWDepCode, ECountryCode}) l->SetRef(nullptr);
}

void TFormRWS::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  if (!Ref) return;
  BindRefFormLookup(ERWCode, FOwnRefs.Ref(kRWayRef));
  BindRefFormLookup(ERWDepCode, FOwnRefs.Ref(kRWDepRef));
  BindRefFormLookup(ECountryCode, FOwnRefs.Ref(kCountryRef));
}

// Choosing department 15 that belongs to railway 3 puts 3 into RWCode. A cleared department, NULL
// or 0, changes nothing, so the railway chosen earlier stays.
void TFormRWS::ERWDepCodeUpdateRecord() {
  TFldsRec* rec = GetRecord();
  const TFldRec* dep = rec ? rec->FindField(QStringLiteral("RWDepCode")) : nullptr;
  TFldRec* rw = rec ? rec->FindField(QStringLiteral("RWCode")) : nullptr;
  if (!dep || !rw || dep->IsNull() || dep->GetAsInteger() == 0) return;
  // A department of no railway leaves the station's railway as it was.
  const int railway = RailwayOfDepartment(dep->GetAsInteger());
  if (railway == 0) return;
  rw->SetAsInteger(railway);
  // The record is already set; this brings the railway lookup on screen in line with it.
  ERWCode->SetKeyValue(Variant(railway));
}

/*
 * Lists objects and flats as a tree in a grid, with the filter, edit commands, chooser and card
 * that belong to it. To open the list, PrepareQuery runs the SQL from BuildStatements, which fills
 * the temporary table tmp_engobj and thins it by the filter, then adds agreements and telephones;
 * BuildQuery writes the final SELECT over that table. EditFilter copies the chosen parent into
 * ParentKey and ParentPath, which then decide both the rows shown and where a new record is
 * placed. A Path is a chain of 8-character ancestor keys; depth, subtree search and tree order
 * rest on that width.
 */
#include "GridEngObj.h"

#include "AgrDisting.h"
#include "AgrRef.h"
#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "EngObjSql.h"
#include "EngRecords.h"
#include "EngResign.h"
#include "EngRights.h"
#include "EngStates.h"
#include "EngTransaction.h"
#include "Employee.h"
#include "Firm.h"
#include "Flat.h"
#include "FldRec.h"
#include "FltConditions.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormEngObj.h"
#include "IAmbDBGrid.h"
#include "AmbUtils.h"
#include "MarkedRows.h"
#include "NomOps.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <memory>

namespace EngObjHooks {
// The hooks start out empty, and calling an empty std::function throws, so a caller has to test
// the hook before using it. This one is read while the filter fields are being made, so it must be
// installed before the first list window is constructed.
std::function<TFltField*(TDBFlt* Flt, int Position, const QString& Alias)> AddAddressFilter;
std::function<void()> CopyStepHook;
// Tested when TGridEngObjAll is constructed, where it decides whether the export command exists at
// all. ExportMarkedClick calls it without a further test, so it must stay installed while such a
// window is open. A false result leaves the marks and the list as they are.
std::function<bool(QWidget* List, const std::vector<int>& Keys)> ExportMarked;
}  // namespace EngObjHooks

namespace {

// The SQL in BuildStatements, PrepareQuery and BuildQuery spells this name out as text, so a
// change here has to be made there too.
const QString kTable = QStringLiteral("tmp_engobj");
const QString kEngSection = QStringLiteral("eng");
const QString kWhoSrvKey = QStringLiteral("WhoSrvCode");
// A path holds at most ten keys of 8 characters: a parent whose path is longer than this has
// no room for its own key below it.
constexpr int kMaxParentPath = 72;

// The last choice of "Кто обслуживает" in this run; -1 before the first.
int& LastWhoSrvChoice() {
  // A function-local static is shared by all list windows of the process; the reference lets
  // WhoSrvClick update it in place.
  static int v = -1;
  return v;
}

// The unchecked cast holds because the TGridEngObj constructor replaces any filter that is not a
// TDBFlt before the first use.
TDBFlt* FltOf(TCustomDBFlt* Flt) { return static_cast<TDBFlt*>(Flt); }

// The position of a new field is the number of fields already under the same parent, so the order
// of creation in EnsureFilterFields is the order of the fields in the filter.
int Next(TDBFlt* Flt, TFltField* Parent = nullptr) { return FltFieldCount(Flt, Parent); }

// Creates a field by its class name and appends it under Parent, or at the top level when Parent
// is null. The callers static_cast the result, so the class name in the string must match the type
// they cast to.
TFltField* Make(const char* Class, TDBFlt* Flt, TFltField* Parent, const QString& Field, const QString& Prefix,
                const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, Parent, Field, Prefix, QString::fromUtf8(Title), QLatin1String(Name),
                        Next(Flt, Parent));
}

TFltBoolean* MakeBool(TDBFlt* Flt, TFltField* Parent, const QString& Field, const QString& Prefix, const char* Title,
                      const char* Name, bool Value) {
  auto* f = static_cast<TFltBoolean*>(Make("TFltBoolean", Flt, Parent, Field, Prefix, Title, Name));
  f->Value = Value;
  return f;
}

// A selection table is offered when the reference is known and supports it; a number that
// FindRefByNumber does not find still gives a field, but without that table.
TFltSelect* MakeRef(TDBFlt* Flt, TFltField* Parent, const QString& Prefix, const QString& Field, const char* Title,
                    const char* Name, int Number) {
  const TCustomRef* ref = FindRefByNumber(Number);
  return AddFltSelect(Flt, Parent, Next(Flt, Parent), QLatin1String(Name), QString::fromUtf8(Title), Prefix, Field, Number,
                      ref && ref->SelectionTableSupport);
}

TFltLook* MakeGroup(TDBFlt* Flt, const char* Title, const char* Name) {
  auto* g = static_cast<TFltLook*>(Make("TFltLook", Flt, nullptr, QString(), QString(), Title, Name));
  g->Visible = true;
  return g;
}

// True when the field is switched on and answers yes. A field that is on with the answer no and a
// field that is off both give false, so where no is a condition of its own the code tests FltIsOn
// and Value separately.
bool IsSet(const TFltBoolean* F) { return F && F->GetIsOn() && F->Value; }

QString DateBound(TDateTime D) { return SqlDateLiteral(D); }

// Gives the stored path of an object. A missing row and a null Path both come back as an empty
// string, the same as for an object at the top of the tree.
QString ObjPath(int Key) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(Path,'') FROM EngObj WHERE ObjKey=") + SqlIntLiteral(Key)});
  const QString p = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  q.Close();
  return p;
}

// The initializer runs during static initialization and puts the class into the registry, so that
// a field of this type can also be created from its class name. The constant itself carries no
// information.
const bool GRegistered = [] {
  FltClassRegistry().emplace(QStringLiteral("TFltEngObjParent"),
                             [](QObject* Owner) -> TFltField* { return new TFltEngObjParent(Owner); });
  return true;
}();

}  // namespace

// ---- TFltEngObjParent ----

TFltEngObjParent::TFltEngObjParent(QObject* Owner) : TFltSelect(Owner) { ToSQL = false; }

// Opens the object chooser with the typed text as its name filter. The chooser works on local
// copies, so a kind it changes does not reach the field's own Kind. On success the key becomes the
// value, the name its text, and the field is switched on.
void TFltEngObjParent::FillDropDown(int Index, const QPoint& Position, const QString& Text) {
  (void)Index;
  (void)Position;
  int kind = Kind;
  int key = 0;
  QString name = Text;
  // A refused choice leaves the field as it was.
  if (!SelectObject(kind, key, name, nullptr, nullptr, false)) return;
  SetValueWithText(Variant(std::int64_t(key)), name.trimmed());
  SetIsOn(true);
}

// Zero means no parent: a field that is off hides its stored choice, so switching it off is enough
// to return the list to the whole tree.
int TFltEngObjParent::ObjKey() const { return GetIsOn() ? SelectedCode.ToInt() : 0; }

// ---- TGridEngObj ----

TGridEngObj::TGridEngObj(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridEngObj"));
  setWindowTitle(QStringLiteral("Объекты"));
  // The filter must be a TDBFlt for FltOf to be valid. The new one is put into Flt before the old
  // one is deleted, so the member never points to a destroyed object.
  if (!qobject_cast<TDBFlt*>(Flt)) {
    TCustomDBFlt* old = Flt;
    Flt = new TDBFlt(this);
    Flt->setObjectName(QStringLiteral("Flt"));
    delete old;
  }
  FltOf(Flt)->Title = QStringLiteral("Фильтр Объектов");
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The SQL contains PostgreSQL casts such as ::text, whose colons must not be read as the start
  // of named parameters.
  qSelect->SetParamCheck(false);
  TableName = QStringLiteral("EngObj");
  KeyFields = QStringLiteral("ObjKey");
  EditFormClass = TFormClass::Of<TFormEngObj>();
  nUtil = AddMenu("nUtil", QStringLiteral("Утилиты"), 0);
  nWhoSrv = AddMenuItem(nUtil, "nWhoSrv", QStringLiteral("Кто обслуживает"), 0);
  nWhoSrv->setToolTip(QStringLiteral("Проставление \"Кто обслуживает\" по отмеченным"));
  nWhoSrv->setStatusTip(nWhoSrv->toolTip());
  // Re-signs rows of the list: offered only when it has some.
  nResign = AddMenuItem(nUtil, "nResign", QStringLiteral("Переподписать (УУ по справочнику)..."), 2000);
  connect(nWhoSrv, &QAction::triggered, this, [this] { RunCommand([this] { WhoSrvClick(); }); });
  connect(nResign, &QAction::triggered, this, [this] { RunCommand([this] { ResignClick(); }); });
  EnsureAgrGridStyle().Attach(Grid);
  // The fields have to exist by the end of this constructor: SetupMainList in the derived windows
  // and SelectObject use them directly, without null checks.
  EnsureFilterFields();
  resize(900, 480);
}

TGridEngObj::~TGridEngObj() = default;

// Builds the filter once per window; FFiltersMade turns a repeated call into a no-op, which would
// otherwise add each field a second time. Fields with ToSQL switched off are not left to the
// general WHERE text: BuildStatements, PrepareQuery or BuildQuery reads them and writes their
// conditions by hand.
void TGridEngObj::EnsureFilterFields() {
  if (FFiltersMade) return;
  FFiltersMade = true;
  TDBFlt* flt = FltOf(Flt);
  const QString tco = QStringLiteral("Tco");
  FltKind = MakeBool(flt, nullptr, QStringLiteral("Kind"), tco, "Объекты-Да,Квартиры-Нет", "FltTcoKind", true);
  FltKind->ToSQL = false;
  // Keeps the owner reference and the parent chooser in step with the kind. The null checks matter
  // because both fields are created further down, after the hook is in place. With the kind
  // switched off the owner falls back to the firm reference, and the chooser gets 0, which leaves
  // it open to both kinds.
  FltKind->ChangeHook = [this](QObject*) {
    if (FltOwnCode) FltOwnCode->ChangeSprNum(KindOfFilter() == 2 ? kFlatRef : kFirmRef);
    if (FltParent) FltParent->Kind = KindOfFilter();
  };
  FltRoom = static_cast<TFltBits*>(Make("TFltBits", flt, nullptr, QStringLiteral("flgroom"), tco, "Вид объекта", "FltFlgRoom"));
  const QStringList rooms{QStringLiteral("Объект;1"), QStringLiteral("Помещение;2")};
  FltRoom->SetChoiceList(&rooms);
  FltStateDate = static_cast<TFltDateSimple*>(Make("TFltDateSimple", flt, nullptr, QString(), QString(), "Состояние на", "FltStateDate"));
  FltStateDate->ToSQL = false;
  FltState = static_cast<TFltBits*>(Make("TFltBits", flt, nullptr, QStringLiteral("StatCode"), tco, "Состояние", "FltState"));
  QStringList states;
  // The state codes are multiples of 16, so the loop offers 0, 16, 32 and 48, each as "name;code".
  for (int s = 0; s < 4; ++s) states << EngStateIndexName(s * 16) + QLatin1Char(';') + QString::number(s * 16);
  FltState->SetChoiceList(&states);
  // The state is not a column of EngObj; it is worked out from EngHst while the work table is
  // filled. The condition is therefore applied in BuildQuery, where the alias Tco stands for
  // tmp_engobj and StatCode exists.
  FltState->ToSQL = false;
  FltBegDate = static_cast<TFltDate*>(Make("TFltDate", flt, nullptr, QStringLiteral("begdate"), tco, "Нач.обсл.", "FltBegDate"));
  FltCollapsed = MakeBool(flt, nullptr, QString(), QString(), "Свернутая", "FltCollapsed", true);
  FltCollapsed->ToSQL = false;
  FltOwnCode = MakeRef(flt, nullptr, tco, QStringLiteral("OwnCode"), "Собственник", "FltOwnCode", kFirmRef);
  FltAgrNum = AddFltString(flt, nullptr, Next(flt), QStringLiteral("FltAgrNum"), QStringLiteral("№ договора"),
                           QStringLiteral("AgrHdr"), QStringLiteral("AgrNum"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  FltAgrNum->ToSQL = false;
  // Built by hand instead of through Make, so its name, title, filter and index are set one by
  // one. Its choice reaches the SQL through EditFilter, as ParentKey and ParentPath.
  auto* parent = new TFltEngObjParent(flt);
  parent->setObjectName(QStringLiteral("FltParent"));
  parent->SetTitle(QStringLiteral("Объект"));
  parent->SetFilter(flt);
  parent->SetIndex(Next(flt));
  FltParent = parent;
  FltPcnCode = MakeRef(flt, nullptr, tco, QStringLiteral("PcnCode"), "ПЦН", "FltPcnCode", kPcnRef);
  FltPrtCode = MakeRef(flt, nullptr, tco, QStringLiteral("PrtCode"), "Участок...", "FltPrtCode", kSiteRef);
  if (EngObjHooks::AddAddressFilter) FltAddress = EngObjHooks::AddAddressFilter(flt, Next(flt), tco);
  FltFit = MakeGroup(flt, "Монтеры", "FltFit");
  FltFit->ToSQL = false;
  FltFitHave = MakeBool(flt, FltFit, QString(), QString(), "В наличии", "FltFitHave", true);
  // The prefix p is the alias of EngObjPrs in the fitters and engineers step of BuildStatements,
  // which inserts this field's SQL as it stands; the two must change together.
  FltFitCode = MakeRef(flt, FltFit, QStringLiteral("p"), QStringLiteral("EmpCode"), "Монтер", "FltFitCode", kEmployeeRef);
  FltEng = MakeGroup(flt, "Инженеры", "FltEng");
  FltEng->ToSQL = false;
  FltEngHave = MakeBool(flt, FltEng, QString(), QString(), "В наличии", "FltEngHave", true);
  FltEngCode = MakeRef(flt, FltEng, QStringLiteral("p"), QStringLiteral("EmpCode"), "Инженер", "FltEngCode", kEmployeeRef);
  // Unlike the fitters group, this one does not switch ToSQL off: RelTab and RelFld name the
  // related table and its link to ObjKey, and the condition comes in with the general WHERE text.
  // The device group below is set up the same way.
  FltPrp = MakeGroup(flt, "Код по свойствам", "FltPrp");
  FltPrp->FieldName = QStringLiteral("ObjKey");
  FltPrp->SetPrefix(tco);
  FltPrp->RelTab = QStringLiteral("EngObjPrp");
  FltPrp->RelFld = QStringLiteral("objcode");
  FltPrp->SelectInJoin = false;
  MakeRef(flt, FltPrp, QString(), QStringLiteral("PrpCode"), "Свойства объекта", "FltPrpCode", kDeptPropertyRef);
  FltDescr = MakeGroup(flt, "Описание", "FltDescr");
  for (auto [field, title, name] : {std::tuple{"Porsh", "Пути подъезда групп задержания", "FltPorsh"},
                                    std::tuple{"Penetrate", "Места вероятного проникновения", "FltPenetrate"},
                                    std::tuple{"Comm", "Комментарий", "FltComm"}})
    AddFltString(flt, FltDescr, Next(flt, FltDescr), QLatin1String(name), QString::fromUtf8(title), tco, QLatin1String(field),
                 FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  FltApr = MakeGroup(flt, "Наличие приборов", "FltApr");
  FltApr->FieldName = QStringLiteral("ObjKey");
  FltApr->SetPrefix(tco);
  FltApr->RelTab = QStringLiteral("EngObjApr");
  FltApr->RelFld = QStringLiteral("ObjCode");
  FltApr->SelectInJoin = false;
  MakeRef(flt, FltApr, QString(), QStringLiteral("NomCode"), "Приборы", "FltAprCode", kDeviceNomRef);
  Make("TFltDate", flt, FltApr, QStringLiteral("BegDate"), QString(), "Установка", "FltAprDate");
  FltMountDate = static_cast<TFltDate*>(Make("TFltDate", flt, nullptr, QStringLiteral("MountDate"), tco, "Дата монтажа", "FltMountDate"));
  FltRepairDate = static_cast<TFltDate*>(
      Make("TFltDate", flt, nullptr, QStringLiteral("RepairDate"), tco, "Последний капитальный ремонт", "FltRepairDate"));
  FltWhoSrvCode = MakeRef(flt, nullptr, tco, QStringLiteral("WhoSrvCode"), "Кто обслуживает", "FltWhoSrvCode", kWhoSrvRef);
  FltMHIG = MakeBool(flt, nullptr, QStringLiteral("MHIG"), tco, "МХИГ", "FltMHIG", true);
  FltObjKey = static_cast<TFltInteger*>(Make("TFltInteger", flt, nullptr, QStringLiteral("ObjKey"), tco, "Код", "FltObjKey"));
  // The raw key is a filter field for developers; other users neither see it nor can make it
  // visible.
  FltObjKey->Visible = DeveloperMode();
  FltObjKey->SetUsrVisible(DeveloperMode());
  // Without the export table FltExpDate stays unset, so code that touches it has to check for null
  // or test HasExportTable first.
  if (HasExportTable()) {
    FltExpDate = MakeBool(flt, nullptr, QString(), QString(), "Экспортировано", "FltExpDate", true);
    FltExpDate->ToSQL = false;
  }
  // Answer yes keeps objects that have no EngObjApr row with a nonzero HstCode, answer no keeps
  // those that have one. Rows with HstCode 0 do not count as equipment here.
  FltEmpty = MakeBool(flt, nullptr, QString(), QString(), "Приборы пустые", "FltEmpty", true);
  FltEmpty->ToSQL = false;
  FltKeys = MakeGroup(flt, "Ключи", "FltKeys");
  FltKeys->ToSQL = false;
  // The children of this group use the alias Src and those of the next one the alias n.
  // BuildStatements gives EngObjClu and EngObjPnt the same aliases in its subqueries.
  FltClue = static_cast<TFltInteger*>(Make("TFltInteger", flt, FltKeys, QStringLiteral("Clue"), QStringLiteral("Src"), "Ключ", "FltClue"));
  FltPswCode = MakeRef(flt, FltKeys, QStringLiteral("Src"), QStringLiteral("PswCode"), "Позывной", "FltPswCode", kCallSignRef);
  FltPnt = MakeGroup(flt, "Контр.точки", "FltPnt");
  FltPnt->ToSQL = false;
  FltPntCode = MakeRef(flt, FltPnt, QStringLiteral("n"), QStringLiteral("PntCode"), "Контр.точка", "FltPntCode", kControlPointRef);
  FltPntBlc = MakeBool(flt, FltPnt, QStringLiteral("FlgBlc"), QStringLiteral("n"), "Заблокировано", "FltPntBlc", true);
  // The name of the chooser, on Tco.Name.
  FltTcoName = AddFltString(flt, nullptr, Next(flt), QStringLiteral("FltTcoName"), QStringLiteral("Объект"), tco,
                            QStringLiteral("Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // These fields start switched off, so a new window is restricted by none of them until the user
  // or a setup method turns one on. The null test is needed for FltExpDate, which may not have
  // been created.
  for (TFltField* f : std::initializer_list<TFltField*>{FltKind, FltRoom, FltStateDate, FltState, FltBegDate, FltCollapsed,
                                                        FltOwnCode, FltAgrNum, FltParent, FltFit, FltEng, FltExpDate, FltEmpty,
                                                        FltKeys, FltPnt, FltTcoName})
    if (f) f->SetIsOn(false);
}

// Fixes the list to one kind: 2 means flats, and any other value is taken as 1, objects. The owner
// reference and the chooser's kind are set explicitly, so they agree with the kind whether or not
// the change hook runs. The filter fields must already exist.
void TGridEngObj::SetAgreementKind(int Value) {
  Kind = Value == 2 ? 2 : 1;
  FltKind->Value = Kind == 1;
  FltKind->SetIsOn(true);
  FltOwnCode->ChangeSprNum(Kind == 2 ? kFlatRef : kFirmRef);
  FltParent->Kind = Kind;
  FltOf(Flt)->Title = QStringLiteral("Фильтр") + (Kind == 1 ? QStringLiteral(" на объекты") : QStringLiteral(" на квартиры"));
}

// Translates the yes/no field into the codes stored in EngObj.Kind: 1 for objects, 2 for flats. 0
// means the field is off, so both kinds are listed.
int TGridEngObj::KindOfFilter() const {
  if (!FltKind || !FltKind->GetIsOn()) return 0;
  return FltKind->Value ? 1 : 2;
}

// The Path that direct children of the current parent carry: the parent's own path followed by its
// key. It is empty at the top level. It serves both to select rows in BuildStatements and to place
// a new record in ReadRecordForAction.
QString TGridEngObj::ChildPath() const { return ParentKey ? EngObjChildPath(ParentPath, ParentKey) : QString(); }

bool TGridEngObj::HasExportTable() {
  // FHasExport is negative until the first call, then holds the answer for the life of the window.
  // The columns, the work table and the SELECT all depend on the same answer, and the cache keeps
  // them consistent.
  if (FHasExport < 0) FHasExport = TableExists(QStringLiteral("AgrExpRec"), qSelect->DatabaseName()) ? 1 : 0;
  return FHasExport == 1;
}

TFldsRec* TGridEngObj::CreateRecord() { return new TEngObjRec(qSelect->DatabaseName()); }

// An entry reads "title;field;width". The set depends on the kind in the filter, which is why
// EditFilter asks for the columns to be rebuilt. A field named here must be returned by the SELECT
// in BuildQuery.
void TGridEngObj::GetColumns(QStringList& List) {
  List.clear();
  const int kind = KindOfFilter();
  if (kind == 1) List << QStringLiteral(" ;Tco.strroom;1");
  if (kind == 2) List << QStringLiteral("МХИГ;Tco.MHIG;6");
  List << QStringLiteral("Статус объекта;Tco.StatName;8") << QStringLiteral("№ договора;Agh.AgrNum;11")
       << QStringLiteral("Объект;TcoName;30") << QStringLiteral("Собственник;OwnName;30");
  AddAddressColumns(List, QStringLiteral("StrName"));
  List << QStringLiteral("Кто обслуживает;WhoSrvName;20") << QStringLiteral("УУ;Tco.Wgh;7")
       << QStringLiteral("Нач.обсл.;Tco.BegDate;10") << QStringLiteral("Участок;Tco.PrtName;10")
       << QStringLiteral("Этаж;Tco.FlrNum;8") << QStringLiteral("Подъезд;Tco.EntNum;8") << QStringLiteral("Город;Tco.TwnName;10")
       << QStringLiteral("Район;Tco.RgnName;10") << QStringLiteral("Дата монтажа;Tco.MountDate;10")
       << QStringLiteral("Кап.ремонт;Tco.RepairDate;10");
  if (kind == 2) List << QStringLiteral("Телефоны;Tco.Phone;15");
  if (HasExportTable()) List << QStringLiteral("Экспорт;Tco.ExpDate;10");
}

// Returns the SQL as text lines and leaves running it to PrepareQuery. A statement may span
// several lines and ends at its semicolon, so a lost semicolon would join two statements. The
// order is fixed: create the work table, fill it, then delete the rows that fail the remaining
// filters.
QStringList TGridEngObj::BuildStatements() {
  const bool exporting = HasExportTable();
  // A zero date stands for no date given. The list then shows the latest state and the people
  // whose assignment is still open; with a date, starts of service, states, people and keys are
  // judged as of that day.
  const TDateTime date = FltIsOn(FltStateDate) ? TDateTime(FltStateDate->MinValue()) : TDateTime();
  const bool atDate = date.Value() != 0;
  QStringList s;
  // 1. The work table.
  s << QStringLiteral("DROP TABLE IF EXISTS tmp_engobj;")
    << QStringLiteral("CREATE TEMP TABLE tmp_engobj (ObjKey INTEGER NULL, Kind SMALLINT NULL,") +
           (exporting ? QStringLiteral(" ExpDate TIMESTAMP(0) NULL,") : QString()) +
           QStringLiteral(" FlgRoom SMALLINT NULL, Path VARCHAR(80) COLLATE \"C\" NULL, TcoName VARCHAR(60) NULL, ") +
           AddressColumnsDecl() +
           QStringLiteral(", OwnName VARCHAR(60) NULL, StatCode INTEGER NULL, StatName VARCHAR(10) NULL, FlrNum VARCHAR(15) NULL,"
                          " EntNum VARCHAR(15) NULL, BegDate TIMESTAMP(0) NULL, strroom VARCHAR(1) NULL, PrtName VARCHAR(40) NULL,"
                          " TwnName VARCHAR(40) NULL, RgnName VARCHAR(40) NULL, OwnCode INTEGER NULL, HstKey INTEGER NULL,"
                          " HstDate TIMESTAMP(0) NULL, Wgh NUMERIC(28,3) NULL, RepairDate TIMESTAMP(0) NULL,"
                          " MountDate TIMESTAMP(0) NULL, Phone VARCHAR(30) NULL, MHIG SMALLINT NULL, WhoSrvCode INTEGER NULL);");
  // 2. The conditions.
  QStringList conds;
  // When AgrKey is set, the list is limited to objects linked to that agreement's objects through
  // rows of EngObjCluMns with no EngCluCode.
  if (AgrKey)
    conds << QStringLiteral("Tco.ObjKey IN (SELECT m.EngObjCode FROM EngObjCluMns m JOIN AgrObj o ON o.ObjKey=m.AgrObjLstCode"
                            " WHERE COALESCE(m.EngCluCode,0)=0 AND o.AgrCode=") +
                 SqlIntLiteral(AgrKey) + QLatin1Char(')');
  QString own;
  Flt->GetSqlWhere(own);
  // The brackets keep an OR inside the filter's own text from escaping the AND that joins the
  // conditions.
  if (!own.trimmed().isEmpty()) conds << QLatin1Char('(') + own + QLatin1Char(')');
  if (const int kind = KindOfFilter()) conds << QStringLiteral("Tco.Kind=") + SqlIntLiteral(kind);
  const QString child = ChildPath();
  // Collapsed shows one level and expanded a whole subtree. With top-level parent 12, the child
  // path is "12" padded to 8 characters: collapsed takes objects whose Path equals it, expanded
  // also takes deeper ones whose Path begins with it. The parent itself is in neither result.
  // Expanded without a parent adds no condition.
  if (IsSet(FltCollapsed))
    conds << (ParentKey ? QStringLiteral("Tco.Path=") + SqlStrLiteral(child) : QStringLiteral("COALESCE(Tco.Path,'')=''"));
  else if (ParentKey)
    conds << SqlLikeCond(QStringLiteral("Tco.Path"), SqlLikeEscape(child, TLikeMode::Literal) + QLatin1Char('%'));
  if (atDate) conds << QStringLiteral("COALESCE(Tco.BegDate,TIMESTAMP '1900-01-01')<=") + DateBound(date);
  // 3. The objects with their reference names (the name indented by its depth below the parent),
  // states, owners, export marks and the units of the latest signing, in one pass: a statement a
  // column wrote every row of the work table again, and the history was read once for each.
  const int baseLevel = int(child.size()) / 8;
  const QString stateDate = atDate ? QStringLiteral(" AND h.HstDate<=") + SqlDateLiteral(date) : QString();
  // The SELECT list must follow this column list in order and number, including ExpDate, which
  // both have or both lack. The left() calls cut names to the column widths, as a longer value
  // would make the insert fail. The outer and lateral joins keep objects without history; their
  // state becomes 0. Phone is filled later, in PrepareQuery.
  s << QStringLiteral("INSERT INTO tmp_engobj (ObjKey, Kind, FlgRoom, Path, TcoName, StrName, BldNum, AprNum, FlrNum, EntNum,"
                      " BegDate, strroom, PrtName, TwnName, RgnName, OwnCode, RepairDate, MountDate, MHIG, WhoSrvCode,") +
           (exporting ? QStringLiteral(" ExpDate,") : QString()) + QStringLiteral(" StatCode, StatName, OwnName, HstKey, HstDate, Wgh)")
    << QStringLiteral("SELECT Tco.ObjKey, Tco.Kind, Tco.FlgRoom, COALESCE(Tco.Path,''),")
    << QStringLiteral(" left(repeat(' ', GREATEST(length(COALESCE(Tco.Path,''))/8-%1,0)) || COALESCE(Tco.Name,''),60),").arg(baseLevel)
    << QStringLiteral(" Str.Name, Tco.BldNum, Tco.AprNum, Tco.FlrNum, Tco.EntNum, Tco.BegDate,")
    << QStringLiteral(" CASE WHEN Tco.FlgRoom=2 THEN 'П' ELSE '' END, left(Prt.Name,40), left(Twn.Name,40), left(Rgn.Name,40),")
    << QStringLiteral(" Tco.OwnCode, Tco.RepairDate, Tco.MountDate, Tco.MHIG, Tco.WhoSrvCode,") +
           (exporting ? QStringLiteral(" Exp.ExpDate,") : QString())
    << QStringLiteral(" COALESCE(St.ObjStat,0), ") + ObjectStateShortNameSql(QStringLiteral("COALESCE(St.ObjStat,0)")) +
           QStringLiteral(",")
    << QStringLiteral(" CASE WHEN Tco.Kind IN (1,2) THEN left(Own.Name,60) ELSE '' END, U.HstKey, U.HstDate, U.Wgh")
    << QStringLiteral("FROM EngObj Tco") << StreetJoin(QStringLiteral("Tco.StrCode"))
    << QStringLiteral("LEFT OUTER JOIN reference Prt ON Prt.code=Tco.PrtCode")
    << QStringLiteral("LEFT OUTER JOIN reference Twn ON Twn.code=Tco.TwnCode")
    << QStringLiteral("LEFT OUTER JOIN reference Rgn ON Rgn.code=Tco.RgnCode")
    << QStringLiteral("LEFT OUTER JOIN AllRef Own ON Tco.Kind IN (1,2) AND Own.CodeSpr=Tco.Kind AND Own.Code=Tco.OwnCode")
    << QStringLiteral("LEFT JOIN LATERAL (SELECT h.ObjStat FROM EngHst h WHERE h.ObjCode=Tco.ObjKey AND COALESCE(h.CluCode,0)=0") +
           stateDate + QStringLiteral(" ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1) St ON TRUE")
    << QStringLiteral("LEFT JOIN LATERAL (SELECT x.HstKey, x.HstDate, x.Wgh FROM EngObjHst x WHERE x.ObjCode=Tco.ObjKey AND"
                      " x.GrpCode=x.HstKey ORDER BY x.HstDate DESC NULLS LAST, x.HstKey DESC LIMIT 1) U ON TRUE")
    << (exporting ? QStringLiteral("LEFT OUTER JOIN (SELECT Id, MAX(ExpDate) ExpDate FROM AgrExpRec WHERE Kind=1 GROUP BY Id) Exp"
                                   " ON Exp.Id=Tco.ObjKey")
                  : QString())
    << (conds.isEmpty() ? QStringLiteral(";") : QStringLiteral("WHERE ") + conds.join(QStringLiteral(" AND ")) + QLatin1Char(';'));
  // 4. Export marks.
  if (exporting && FltIsOn(FltExpDate))
    s << QStringLiteral("DELETE FROM tmp_engobj WHERE ExpDate IS ") + (FltExpDate->Value ? QStringLiteral("NULL;") : QStringLiteral("NOT NULL;"));
  // 5. Fitters and engineers.
  const QString valid = atDate ? QStringLiteral("COALESCE(p.BegDate,TIMESTAMP '1900-01-01')<=") + DateBound(date) +
                                     QStringLiteral(" AND (p.EndDate IS NULL OR p.EndDate>=") + DateBound(date) + QLatin1Char(')')
                               : QStringLiteral("p.EndDate IS NULL");
  // Fitters and engineers sit in the same table and differ by GrpCode, 1 and 2, so one loop serves
  // both groups.
  for (auto [group, have, code, grp] : {std::tuple{FltFit, FltFitHave, FltFitCode, 1}, std::tuple{FltEng, FltEngHave, FltEngCode, 2}}) {
    if (!FltIsOn(group)) continue;
    // Decides which side is removed. With the presence field off or yes, objects without a
    // matching person go (NOT IN); with no, objects that have one go (IN). For example, presence
    // no together with one chosen fitter drops just the objects which that fitter serves at the
    // time in question.
    const bool keep = !FltIsOn(have) || have->Value;
    QString who = FltIsOn(code) ? code->GetSql().trimmed() : QString();
    s << QStringLiteral("DELETE FROM tmp_engobj WHERE ObjKey ") + (keep ? QStringLiteral("NOT IN") : QStringLiteral("IN")) +
             QStringLiteral(" (SELECT p.ObjCode FROM EngObjPrs p WHERE p.GrpCode=") + SqlIntLiteral(grp) + QStringLiteral(" AND ") +
             valid + (who.isEmpty() ? QString() : QStringLiteral(" AND ") + who) + QStringLiteral(");");
  }
  // 6. Control points.
  if (FltIsOn(FltPnt)) {
    // With no child condition on, the subquery takes the whole table, so having any control point
    // at all is enough to stay. The keys group below works the same way.
    const QString c = OnChildConditions(FltPnt);
    s << QStringLiteral("DELETE FROM tmp_engobj WHERE ObjKey NOT IN (SELECT n.ObjCode FROM EngObjPnt n") +
             (c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c) + QStringLiteral(");");
  }
  // 7. Keys.
  if (FltIsOn(FltKeys)) {
    QString c = OnChildConditions(FltKeys);
    if (atDate) AppendDelimited(c, QStringLiteral(" AND "), QStringLiteral("COALESCE(Src.BegDate,TIMESTAMP '1900-01-01')<=") + DateBound(date));
    s << QStringLiteral("DELETE FROM tmp_engobj WHERE ObjKey NOT IN (SELECT Src.ObjCode FROM EngObjClu Src") +
             (c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c) + QStringLiteral(");");
  }
  // 8. The agreement number.
  KeepObjectsOfAgreementFilter(s, false, kTable, FltOf(Flt), QStringLiteral("ObjKey"));
  return s;
}

// Fills the temporary tables, opens the list from them and drops them again. PostgreSQL temporary
// tables belong to one session, so this query and qSelect have to work on the same connection.
void TGridEngObj::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // Used on success and on failure alike. After an early error some of these tables may not exist
  // yet, hence the quiet form of the drop.
  auto drop = [&q] {
    DropTableQuiet(&q, kTable);
    DropTableQuiet(&q, QStringLiteral("tmp_TcoAghSrc"));
    DropTableQuiet(&q, QStringLiteral("tmp_TcoAghDst"));
    DropTableQuiet(&q, QStringLiteral("tmp_EngAgr"));
  };
  // The first opening keeps columns and order under the owner window and the kind.
  if (!FSubTypeSet) {
    // Done once per window, before the first opening, so a kind changed later in the filter does
    // not move the window's saved settings to another place.
    FSubTypeSet = true;
    SetListSubType(this, Kind);
  }
  try {
    RunQueryLines(&q, false, BuildStatements());
    QStringList s;
    // 9. Agreements; for flats the telephone of the current version.
    CollectObjectAgreements(s, false, kTable, QStringLiteral("ObjKey"));
    // Reads tmp_TcoAghDst, so it must follow the collection of agreements. DISTINCT ON with this
    // ORDER BY takes one telephone per object: the non-empty one with the lowest SchKey, among
    // rows whose HstCode equals the agreement's current HstCode.
    s << QStringLiteral("UPDATE tmp_engobj t SET Phone=p.Phone FROM")
      << QStringLiteral(" (SELECT DISTINCT ON (Agh.TcoCode) Agh.TcoCode, left(Sch.Phone,30) Phone FROM tmp_TcoAghDst Agh")
      << QStringLiteral("  JOIN AgrHdr h ON h.AgrKey=Agh.AghCode JOIN AgrObjSch Sch ON Sch.AgrCode=h.AgrKey AND Sch.HstCode=h.HstCode")
      << QStringLiteral("  WHERE COALESCE(Sch.Phone,'')<>'' ORDER BY Agh.TcoCode, Sch.SchKey) p")
      << QStringLiteral(" WHERE p.TcoCode=t.ObjKey AND t.Kind=2;");
    // 10. Empty equipment.
    if (FltIsOn(FltEmpty))
      s << QStringLiteral("DELETE FROM tmp_engobj t WHERE ") + (FltEmpty->Value ? QString() : QStringLiteral("NOT ")) +
               QStringLiteral("EXISTS (SELECT 1 FROM EngObjApr a WHERE a.ObjCode=t.ObjKey AND COALESCE(a.HstCode,0)<>0);");
    RunQueryLines(&q, false, s);
    // A collapsed list holds a single level, whose names carry no indentation, so ordering by name
    // works. An expanded list needs TreeOrd, which keeps children directly under their parent.
    DefaultOrder = IsSet(FltCollapsed) ? QStringLiteral("Tco.TcoName") : QStringLiteral("TreeOrd");
    PrepareAndOpenQuery();
  } catch (...) {
    // The tables must go before the exception travels on, or they would remain in the session
    // after a failed opening.
    drop();
    throw;
  }
  // Comes after the list has been opened, since the SELECT reads these tables.
  drop();
  UpdateCaption();
}

void TGridEngObj::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // The state filter is applied to the finished work table, where StatCode already holds the state
  // for the chosen date.
  const QString states = FltIsOn(FltState) ? FltState->GetSql().trimmed() : QString();
  // TreeOrd is the path followed by the object's own key, padded on the left to 8. Object 12 at
  // the top sorts as "      12" and its child 7 as "      12       7", so the child comes right
  // after it. Collation "C" compares bytes and puts a blank before a digit, so 9 precedes 12; a
  // language collation could ignore the blanks.
  QStringList l{QStringLiteral("SELECT Tco.ObjKey, Tco.Kind, Tco.Path, Tco.FlgRoom, Tco.strroom, Tco.MHIG, Tco.StatCode,"
                               " Tco.StatCode CurStat, Tco.StatName, Agh.AgrNum, Tco.TcoName, Tco.OwnName, Tco.StrName, Tco.BldNum,"
                               " Tco.AprNum, Who.Name WhoSrvName, Tco.Wgh, Tco.BegDate, Tco.PrtName, Tco.FlrNum, Tco.EntNum,"
                               " Tco.TwnName, Tco.RgnName, Tco.MountDate, Tco.RepairDate, Tco.Phone, Tco.OwnCode, Tco.WhoSrvCode,") +
                    (HasExportTable() ? QStringLiteral(" Tco.ExpDate,") : QString()) +
                    QStringLiteral(" (rtrim(Tco.Path) || lpad(Tco.ObjKey::text, 8)) COLLATE \"C\" TreeOrd"),
                QStringLiteral("FROM tmp_engobj Tco"), ObjectAgreementsJoin(QStringLiteral("Tco.ObjKey")),
                QStringLiteral("LEFT OUTER JOIN Firm Who ON Who.Code=Tco.WhoSrvCode")};
  if (!states.isEmpty()) l << QStringLiteral("WHERE ") + states;
  l << order;
  qSelect->SQL().Assign(l);
}

void TGridEngObj::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The third section of the format applies to zero and is blank, so objects with no units show an
  // empty cell instead of 0.
  if (TField* f = DataSet->FindField(QStringLiteral("Wgh"))) f->SetDisplayFormat(QStringLiteral("#,##0.###;; "));
  if (TField* f = DataSet->FindField(QStringLiteral("MHIG")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.AsInteger() != 0 ? QStringLiteral("МХИГ") : QString(); };
}

void TGridEngObj::UpdateCaption() {
  switch (KindOfFilter()) {
    case 1: setWindowTitle(QStringLiteral("Объекты")); break;
    case 2: setWindowTitle(QStringLiteral("Квартиры")); break;
    default: setWindowTitle(QStringLiteral("Объекты и квартиры"));
  }
}

void TGridEngObj::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  // A new child's path is the parent's path plus 8 characters and must fit the 80 of the column:
  // 72+8=80 still fits, so adding is blocked above 72.
  if (Enabled && GetControlAction(Control) == actAdd && ParentKey && ParentPath.size() > kMaxParentPath) Enabled = false;
}

void TGridEngObj::ReadRecordForAction(int& Action, const Variant& Key) {
  // The same limit as in GetCommandEnabled, applied to the action itself. It becomes actNone
  // before a record is read, so no edit with an overlong path begins.
  if (Action == actAdd && ParentKey && ParentPath.size() > kMaxParentPath) {
    Action = actNone;
    return;
  }
  TGridTools::ReadRecordForAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  TFldsRec* r = DataRec;
  const TAgrSets& sets = AgrSets();
  // Fills a new record in layers: the user's own organisation, the general town and region, the
  // stored defaults, and last the values of the parent. Later layers overwrite earlier ones, so
  // the order matters.
  SetFieldOf(r, QStringLiteral("WhoSrvCode"), Variant(std::int64_t(UserWhoSrvCode())));
  SetFieldOf(r, QStringLiteral("TwnCode"), Variant(std::int64_t(sets.Town)));
  SetFieldOf(r, QStringLiteral("RgnCode"), Variant(std::int64_t(sets.Regn)));
  if (TAmbSqlIniFile* ini = SettingsStore()) {
    SetFieldOf(r, QStringLiteral("PcnCode"), Variant(std::int64_t(ini->ReadInteger(QStringLiteral("Default"), QStringLiteral("PcnCode"), 0))));
    SetFieldOf(r, QStringLiteral("PrtCode"), Variant(std::int64_t(ini->ReadInteger(QStringLiteral("Default"), QStringLiteral("PrtCode"), 0))));
  }
  // The filter decides the kind if it is switched on; otherwise the window's Kind does. Anything
  // that does not come out as 1 is stored as 2, a flat.
  SetFieldOf(r, QStringLiteral("Kind"), Variant(std::int64_t(KindOfFilter() == 1 || (KindOfFilter() == 0 && Kind == 1) ? 1 : 2)));
  SetFieldOf(r, QStringLiteral("FlgRoom"), Variant(std::int64_t(1)));
  if (!ParentKey) return;
  // Set before the parent is read, so the new record has its place in the tree even if the parent
  // record cannot be loaded.
  SetFieldOf(r, QStringLiteral("Path"), Variant(ChildPath()));
  TEngObjRec parent(qSelect->DatabaseName());
  // The parent is read afresh from the database, and its values replace the defaults set above. A
  // field missing from either record is skipped. ParentName is kept for SetupEditForm, which uses
  // it as the title.
  if (!parent.ReadByKey(Variant(std::int64_t(ParentKey)))) return;
  for (const char* name : {"PcnCode", "OwnCode", "PrtCode", "TwnCode", "RgnCode", "StrCode", "BldNum", "FlrNum", "AprNum", "EntNum"})
    if (TFldRec* src = parent.FindField(QLatin1String(name)))
      if (TFldRec* dst = r->FindField(QLatin1String(name))) dst->AssignValue(*src);
  ParentName = FieldTextOf(parent, QStringLiteral("Name")).trimmed();
}

bool TGridEngObj::SetupEditForm(int Action, TAmbForm* Form) {
  if (!TGridTools::SetupEditForm(Action, Form)) return false;
  if (auto* f = qobject_cast<TFormEngObj*>(Form)) {
    if (Action == actCopy) {
      Variant source;
      GetActionKey(source);
      // Passes the form the key of the object being copied, or 0 when the action has no key.
      f->CopyOf = source.IsNull() || source.IsEmpty() ? 0 : source.ToInt();
    }
    const int kind = FieldIntOf(DataRec, QStringLiteral("Kind"));
    // A record added below a parent is titled with the parent's name. In other cases, or when that
    // name is empty, the title comes from the kind.
    QString title = Action == actAdd && ParentKey ? ParentName : QString();
    if (title.isEmpty()) title = kind == 2 ? QStringLiteral("Квартира") : QStringLiteral("Объект");
    f->DesignCaption = title;
  }
  return true;
}

// Deletes an object if nothing else has come to depend on it, together with its equipment rows
// that have HstCode 0. Returns false for key 0, a missing row and an object in use alike, so the
// caller cannot tell these apart.
bool TGridEngObj::DropUnsavedCopy(int Key) {
  if (!Key) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const QString k = SqlIntLiteral(Key);
  bool dropped = false;
  RunEngTransaction(&q, [&] {
    // FOR UPDATE locks the row until the transaction ends, so another session cannot change or
    // delete the object between the checks and the delete.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT 1 FROM EngObj WHERE ObjKey=") + k + QStringLiteral(" FOR UPDATE")});
    if (q.IsEmpty()) return false;
    q.Close();
    // An object counts as used if its padded key occurs in the path of another object, which means
    // it has descendants, or if it has equipment with a nonzero HstCode. Equipment with HstCode 0
    // does not count, because it is deleted along with the object.
    const QString used =
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM EngObj WHERE Path LIKE '%' || lpad(") + k +
        QStringLiteral("::text, 8) || '%')") +
        QStringLiteral(" OR EXISTS (SELECT 1 FROM EngObjApr WHERE ObjCode=") + k + QStringLiteral(" AND HstCode<>0)");
    QString sql = used;
    // These tables link to the object by ObjCode. A new table with such a link has to be added
    // here, or objects it refers to would be taken as unused.
    for (const char* table : {"EngObjHst", "EngHst", "EngObjPrp", "EngObjPnt", "EngSrb", "EngObjClu", "EngObjPrs"})
      sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ObjCode=") + k +
             QLatin1Char(')');
    sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM EngObjCluMns WHERE EngObjCode=") + k +
           QStringLiteral(") THEN 1 ELSE 0 END");
    RunQueryLines(&q, true, {sql});
    const bool inUse = q.Fields(0)->AsInteger() != 0;
    q.Close();
    if (inUse) return false;
    // The equipment rows go first, then the object they point to; both deletes belong to one
    // transaction.
    RunQueryLines(&q, false, {QStringLiteral("DELETE FROM EngObjApr WHERE ObjCode=") + k + QLatin1Char(';'),
                              QStringLiteral("DELETE FROM EngObj WHERE ObjKey=") + k + QLatin1Char(';')});
    // Set after both deletes have run, so each early return leaves the result false.
    dropped = true;
    return true;
  });
  return dropped;
}

// Copies the equipment rows with HstCode 0 from one object to another. It starts no transaction of
// its own and works through the caller's Query.
void TGridEngObj::CopyWorkDesk(TAmbQuery* Query, int Key, int NewKey) {
  TEngObjAprRec apr(Query->DatabaseName());
  QString aprCols;
  // The six excluded columns get new values in the INSERT; the rest are copied unchanged. This
  // list and the one prefixed with a below must exclude the same names, or columns and values
  // would no longer match. As an example of the key map, rows 10 and 11 in group 10 that receive
  // keys 50 and 51 are both written with GrpCode 50. A group outside the copied rows keeps its old
  // number.
  apr.GetFieldListExcept(QStringLiteral("AprKey,ObjCode,HstCode,UniCode,GrpCode,AgrObjCode"), QString(), aprCols);
  QString aprSrc;
  apr.GetFieldListExcept(QStringLiteral("AprKey,ObjCode,HstCode,UniCode,GrpCode,AgrObjCode"), QStringLiteral("a"), aprSrc);
  // Called before the first statement of the copy, so an exception thrown by the hook stops it
  // with nothing written here.
  if (EngObjHooks::CopyStepHook) EngObjHooks::CopyStepHook();
  // Each copy gets its new key first, so that the group links can point at the copies.
  RunQueryLines(Query, false,
                {QStringLiteral("DROP TABLE IF EXISTS tmp_EngAprMap;"),
                 QStringLiteral("CREATE TEMP TABLE tmp_EngAprMap AS SELECT AprKey OldKey,"
                                " nextval(pg_get_serial_sequence('engobjapr','aprkey'))::INTEGER NewKey"
                                " FROM EngObjApr WHERE ObjCode=") +
                     SqlIntLiteral(Key) + QStringLiteral(" AND HstCode=0;"),
                 QStringLiteral("INSERT INTO EngObjApr (AprKey, ObjCode, HstCode, UniCode, GrpCode, AgrObjCode, ") + aprCols + QLatin1Char(')'),
                 QStringLiteral("SELECT m.NewKey, ") + SqlIntLiteral(NewKey) +
                     QStringLiteral(", 0, m.NewKey, COALESCE(g.NewKey, a.GrpCode), 0, ") + aprSrc,
                 QStringLiteral("FROM EngObjApr a JOIN tmp_EngAprMap m ON m.OldKey=a.AprKey"
                                " LEFT OUTER JOIN tmp_EngAprMap g ON g.OldKey=a.GrpCode;"),
                 QStringLiteral("DROP TABLE tmp_EngAprMap;")});
}

bool TGridEngObj::EditFilter() {
  if (!TGridTools::EditFilter()) return false;
  // BuildStatements and ReadRecordForAction work from these members and not from the filter field,
  // so they are refreshed after each accepted filter. A cancelled dialog returns earlier and
  // leaves them alone. The path is read again because the object may have been moved.
  ParentKey = FltParent ? FltParent->ObjKey() : 0;
  ParentPath = ParentKey ? ObjPath(ParentKey) : QString();
  Kind = KindOfFilter();
  // The kind decides the first and last columns.
  SetRebuildColumns(true);
  return true;
}

void TGridEngObj::ApplyRights() {
  TGridTools::ApplyRights();
  if (!nWhoSrv) return;
  auto* change = qobject_cast<QAction*>(FindActionControl(actChange));
  // Setting the organisation changes records, so the command follows the visibility of the Change
  // command and is hidden when there is no such action.
  nWhoSrv->setVisible(change && change->isVisible());
}

std::vector<int> TGridEngObj::MarkedKeys() {
  TDataSet* ds = GetDataSet();
  IAmbDBGrid* g = GetGridIntf();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  // With nothing marked, the current row is marked first, so the commands act on the row under the
  // cursor. The mark stays afterwards unless the caller clears it.
  if (g && g->GetSelectedCount() == 0) g->SetCurrentRowSelected(true);
  // Linked controls are switched off while the marked rows are collected, so the grid does not
  // repaint with each move.
  ds->DisableControls();
  std::vector<int> keys = MarkedRowInts(ds, g, QStringLiteral("ObjKey"));
  ds->EnableControls();
  return keys;
}

// Returns false when there are no rows to change or the transaction did not succeed; the marks and
// the list then stay as they were. Code 0 is written like any other value.
bool TGridEngObj::SetWhoServes(int Code) {
  const std::vector<int> keys = MarkedKeys();
  if (keys.empty()) return false;
  std::vector<qint64> values(keys.begin(), keys.end());
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // One statement for all the marked rows: either every row gets the organisation or none.
  const bool ok = RunEngTransaction(&q, [&] {
    RunQueryLines(&q, false, {QStringLiteral("UPDATE EngObj SET WhoSrvCode=") + SqlIntLiteral(Code) +
                                  QStringLiteral(" WHERE ObjKey") + MarkedKeysCondition(values)});
    return true;
  });
  if (!ok) return false;
  if (IAmbDBGrid* g = GetGridIntf()) g->ClearSelection();
  QApplication::processEvents();
  // The key is taken while the old rows are still loaded, since Reopen builds the list anew.
  Variant current = CurrentKey();
  LocateKey(current);
  Reopen();
  return true;
}

void TGridEngObj::WhoSrvClick() {
  int& last = LastWhoSrvChoice();
  // The first use in a run starts from the user's stored organisation; later ones start from the
  // last choice. The choice is remembered as soon as it is confirmed, even if no row is changed
  // afterwards.
  if (last < 0) last = UserWhoSrvCode();
  Variant key{std::int64_t(last)};
  if (!SelectRefValue(kWhoSrvRef, QStringLiteral("Кто обслуживает"), QStringLiteral("Выбор:"), false, key)) return;
  last = key.ToInt();
  if (SetWhoServes(last)) ShowMessage(QStringLiteral("Ок!"));
}

void TGridEngObj::ResignClick() {
  const std::vector<int> keys = MarkedKeys();
  if (keys.empty()) return;
  IAmbDBGrid* g = GetGridIntf();
  TDataSet* ds = GetDataSet();
  // Clears the mark of one object. The grid can change the mark of the current row, so the cursor
  // is moved to the object first; a key no longer in the list is ignored.
  auto unmark = [g, ds](int Key) {
    if (!g || !ds) return;
    if (ds->Locate(QStringLiteral("ObjKey"), Variant(std::int64_t(Key)), {})) g->SetCurrentRowSelected(false);
  };
  if (ResignMarkedObjects(keys, unmark, this)) {
    Variant current = CurrentKey();
    LocateKey(current);
    Reopen();
  }
}

// ---- main-menu lists ----

TGridEngObjAll::TGridEngObjAll(QWidget* Parent) : TGridEngObj(Parent) {
  setObjectName(QStringLiteral("GridEngObjAll"));
  // The export command needs both the hook and the table of export marks; without either of them
  // the menu item is not created.
  if (EngObjHooks::ExportMarked && HasExportTable()) {
    nExportMarked = AddMenuItem(nUtil, "nExportMarked", QStringLiteral("Экспорт отмеченных"), 0);
    connect(nExportMarked, &QAction::triggered, this, [this] { RunCommand([this] { ExportMarkedClick(); }); });
  }
}

void TGridEngObjAll::ExportMarkedClick() {
  const std::vector<int> keys = MarkedKeys();
  // Marks are cleared and the list reopened after a successful export, so a failed one can be
  // repeated with the same rows.
  if (keys.empty() || !EngObjHooks::ExportMarked(this, keys)) return;
  if (IAmbDBGrid* g = GetGridIntf()) g->ClearSelection();
  const Variant current = CurrentKey();
  LocateKey(current);
  Reopen();
}

// Common setup of the two main lists, run from their constructors after the base class has made
// the filter fields. It starts with the top level alone and with one kind.
void TGridEngObjAll::SetupMainList(int ListKind) {
  SetAgreementKind(ListKind);
  FltRoom->SetUsrEdit(true);
  FltCollapsed->Value = true;
  FltCollapsed->SetIsOn(true);
  // Checks three of the four states; objects in state 48 are left unchecked.
  FltState->SetItemChecked(0, true);
  FltState->SetItemChecked(16, true);
  FltState->SetItemChecked(32, true);
  AskFilter = true;
  SetAutoSave(true);
  FltOf(Flt)->AutoSaveConfig = true;
  // Without this right for the given kind the list offers viewing, filtering and sorting, but no
  // command that changes data.
  if (EngRightsInstance()->ObjectsAbove(ListKind, 1))
    SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  else
    SetActions(MakeActionSet({actView, actFilter, actSort}));
}

TGridEngObjAllFirm::TGridEngObjAllFirm(QWidget* Parent) : TGridEngObjAll(Parent) {
  setObjectName(QStringLiteral("GridEngObjAllFirm"));
  SetupMainList(1);
}

TGridEngObjAllFlat::TGridEngObjAllFlat(QWidget* Parent) : TGridEngObjAll(Parent) {
  setObjectName(QStringLiteral("GridEngObjAllFlat"));
  SetupMainList(2);
}

// ---- chooser and card ----

bool SelectObject(int& Kind, int& Key, QString& NameText, QString* Path, QWidget* Parent, bool OnGuardOnly) {
  // Kind, Key and NameText serve as input and output. Path, Kind and NameText are written after
  // the chosen record has been read, but Key is already set before that, so on a false result a
  // caller should not rely on it. A Kind other than 1 or 2 lists both.
  auto grid = std::make_unique<TGridEngObj>(Parent);
  if (Kind == 1 || Kind == 2) grid->SetAgreementKind(Kind);
  // The whole tree is listed, so an object at any depth can be found by name.
  grid->FltCollapsed->SetIsOn(false);
  grid->FltTcoName->Value = NameText.trimmed();
  // Blank text leaves the name filter off, so the chooser is not narrowed by it.
  grid->FltTcoName->SetIsOn(!NameText.trimmed().isEmpty());
  if (OnGuardOnly) {
    grid->FltState->SetItemChecked(16, true);
  }
  grid->AskFilter = true;
  grid->SetActions(MakeActionSet({actView, actSelect, actFilter}));
  Variant k;
  if (!grid->ExecuteSelect(k) || k.ToInt() == 0) return false;
  Key = k.ToInt();
  // The name is taken from the record, not from the list, where it is indented by depth and cut to
  // 60 characters.
  TEngObjRec rec(CurrentDatabaseName());
  if (!rec.ReadByKey(Variant(std::int64_t(Key)))) return false;
  NameText = FieldTextOf(rec, QStringLiteral("Name"));
  Kind = FieldIntOf(rec, QStringLiteral("Kind"));
  if (Path) *Path = FieldTextOf(rec, QStringLiteral("Path"));
  return true;
}

void ShowTechObject(int ObjKey, QWidget* Parent) {
  TEngObjRec rec(CurrentDatabaseName());
  // Key 0 and a record that cannot be read end in the same message, and no form is opened.
  if (!ObjKey || !rec.ReadByKey(Variant(std::int64_t(ObjKey)))) {
    ShowMessage(QStringLiteral("Не могу прочитать запись!"));
    return;
  }
  auto form = std::make_unique<TFormEngObj>(Parent);
  form->DesignCaption = FieldIntOf(rec, QStringLiteral("Kind")) == 1 ? QStringLiteral("Объект") : QStringLiteral("Квартира");
  // The form gets a pointer to the local record. That works because ShowModal returns after the
  // form is closed, and the form, declared later, is destroyed before the record.
  form->SetModeAndRecord(actView, &rec);
  form->ShowModal();
}

// Builds the short address of a flat from trimmed parts: street "Садовая", building "5" and flat
// "12" give "Садовая 5-12".
QString EngFlatName(const QString& Street, const QString& Building, const QString& Flat) {
  QString head = Street.trimmed();
  AppendDelimited(head, QStringLiteral(" "), Building.trimmed());
  AppendDelimited(head, QStringLiteral("-"), Flat.trimmed());
  return head;
}

int UserWhoSrvCode() {
  TAmbIniFile* ini = UserSettingsFile();
  // 0 stands for no organisation and is also the answer when there is no settings file or no
  // stored value.
  return ini ? ini->ReadInteger(kEngSection, kWhoSrvKey, 0) : 0;
}

void WriteUserWhoSrvCode(int Code) {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  // Code 0 removes the key instead of storing a zero; UserWhoSrvCode then returns its default, 0,
  // so the two functions agree.
  if (Code == 0) ini->DeleteKey(kEngSection, kWhoSrvKey);
  else ini->WriteInteger(kEngSection, kWhoSrvKey, Code);
}

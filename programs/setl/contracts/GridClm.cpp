/*
 * Runs two near-identical document lists over one shared grid class, with a family record
 * supplying the table, key, type column and repaid-sum columns that differ. A list must be put in
 * general or contract mode before it is executed: that choice sets the contract key and kind,
 * which then decide the columns, the condition, whether the user's filter applies and which
 * actions are offered. The query computes remainders and names in an inner select, and an outer
 * one filters and orders the result. New rows pass through a type choice before their record is
 * filled. The general lists are reached through openers registered at program start, a contract's
 * own list through a function call.
 */
#include "GridClm.h"

#include "AgrFilters.h"
#include "AgrRecords.h"
#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Employee.h"
#include "EngObjSql.h"
#include "EngRights.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormClm.h"
#include "GridBilByAgh.h"
#include "SetlOpeners.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QMenu>

// Starts empty; ReadRecordForAction installs the reference selection at the first add unless
// something was assigned before. Both families share it, which is why the reference number is
// passed as an argument.
std::function<bool(int Number, Variant& Key)> TGridClmCustom::ChooseType;

namespace {

// Joins the parts into the column text that GetColumns lists, for instance "От;DocDate;8". A
// semicolon inside the title or field would shift the parts.
QString Col(const char* Title, const QString& Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + Field + QLatin1Char(';') + QString::number(Width);
}

}  // namespace

// The grid keeps a reference to this object, not a copy, so it has to outlive every grid; the
// function-local static ensures that.
const TClaimFamily& ClaimFamily() {
  static const TClaimFamily f{QStringLiteral("AgrClaim"),  QStringLiteral("ClmKey"),     QStringLiteral("ClmCode"),
                              QStringLiteral("SumPayDeb"), QStringLiteral("SumPayFine"), QStringLiteral("ClmName"),
                              kClaimTypeRef,               false};
  return f;
}

// Mind the repaid columns: the word order is SumDebPay here but SumPayDeb for claims, so the names
// cannot be derived from one another.
const TClaimFamily& SuitFamily() {
  static const TClaimFamily f{QStringLiteral("AgrSuit"),   QStringLiteral("SuiKey"),     QStringLiteral("RefCode"),
                              QStringLiteral("SumDebPay"), QStringLiteral("SumFinePay"), QStringLiteral("SuiName"),
                              kSuitTypeRef,                true};
  return f;
}

// Family is held by reference and must outlive the grid. CreateFilterFields comes last because it
// reads DesignCaption for the filter's title and FFamily for the type field.
TGridClmCustom::TGridClmCustom(const TClaimFamily& Family, QWidget* Parent) : TGridTools(Parent), FFamily(Family) {
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = Family.Table;
  KeyFields = Family.Key;
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("DocDate");
  DesignCaption = Family.Suits ? QStringLiteral("Иски") : QStringLiteral("Претензии");
  setWindowTitle(DesignCaption);
  if (Family.Suits) EditFormClass = TFormClass::Of<TformSuit>();
  else EditFormClass = TFormClass::Of<TformClm>();
  CreateFilterFields();
}

TGridClmCustom::~TGridClmCustom() = default;

void TGridClmCustom::CreateFilterFields() {
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  // Counts the fields anew at each call, so every field is placed after those already added and
  // the order of the statements below is the order in the filter.
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  const auto make = [&](const char* Class, const QString& Field, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, nullptr, Field, QString(), QString::fromUtf8(Title), QLatin1String(Name), atEnd());
  };
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltDocNum"), QStringLiteral("№ документа"), QString(), QStringLiteral("Src.DocNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  make("TFltDate", QStringLiteral("Src.DocDate"), "Дата документа", "FltDocDate");
  FltAgrCorName = AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltAgrCorName"), QStringLiteral("Собственник"), QString(),
                               QStringLiteral("AgrCorName"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // The owner's name is computed by the list's query: the outer select applies it.
  FltAgrCorName->ToSQL = false;
  if (FFamily.Suits)
    AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltSuitTypeCode"), QStringLiteral("Тип иска"), QString(),
                 QStringLiteral("Src.RefCode"), kSuitTypeRef, false);
  else
    AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltClmTypeCode"), QStringLiteral("Тип претензии"), QString(),
                 QStringLiteral("Src.ClmCode"), kClaimTypeRef, false);
  AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltEmpCode"), QStringLiteral("Юрист"), QString(), QStringLiteral("Src.EmpCode"),
               kEmployeeRef, false);
  AddAgrNumFilter(flt, nullptr, atEnd(), QStringLiteral("Agh.AgrNum"));
  make("TFltDate", QStringLiteral("Agh.SgnDate"), "Дата договора", "FltAgrSgnDate");
  TFltBits* state = AddAgrStateFilter(flt, nullptr, atEnd(), QStringLiteral("Agh.CurStat"));
  state->SetItemChecked(0, false);
}

// Any value other than 1 or 2 becomes 0, which adds no kind condition in GetWhere; SetKind(3)
// therefore lists both kinds.
void TGridClmCustom::SetKind(int Kind) { FKind = Kind == 1 || Kind == 2 ? Kind : 0; }

int TGridClmCustom::RightsLevel() const {
  const TClaimRights* r = ClaimRightsInstance();
  return FFamily.Suits ? r->SuitsLevel : r->ClaimsLevel;
}

// Only removes actions, never adds one. An editable contract list at level 1 keeps just view and
// sort; at level 0 view goes too and sort alone remains. Level 2 and above leaves the offered set
// whole.
TActionSet TGridClmCustom::RightsFiltered(const TActionSet& Offered) const {
  TActionSet set = Offered;
  const int level = RightsLevel();
  if (level <= 1)
    for (int a : {actAdd, actChange, actDelete, actCopy}) set.reset(size_t(a));
  if (level <= 0) set.reset(size_t(actView));
  return set;
}

// Rights and actions get the same reduced set, so the two cannot disagree about what the user may
// do.
void TGridClmCustom::ApplyActions(const TActionSet& Offered) {
  const TActionSet set = RightsFiltered(Offered);
  SetRights(set);
  SetActions(set);
}

// Clearing the key is what makes the list general: GetColumns, GetWhere and BuildQuery all test it
// for 0. Add is not offered in this mode.
void TGridClmCustom::OpenGeneral(int Kind) {
  FAgrKey = 0;
  SetSubType(QStringLiteral("All"));
  SetKind(Kind);
  AskFilter = true;
  ApplyActions(MakeActionSet({actChange, actDelete, actView, actCopy, actFilter, actSort}));
}

// Key must not be 0, since that value means the general list and would show the documents of all
// contracts; ShowAgreementClaims passes -1 instead.
void TGridClmCustom::BindToAgreement(int Key, int Kind, bool Editable) {
  FAgrKey = Key;
  SetKind(Kind);
  AskFilter = false;
  ApplyActions(Editable ? MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSort}) : MakeActionSet({actView, actSort}));
  // The contract columns depend on FAgrKey, so a column set made before the binding would no
  // longer fit.
  SetRebuildColumns(true);
}

void TGridClmCustom::GetColumns(QStringList& List) {
  List.clear();
  List << Col("№ док-та", QStringLiteral("DocNum"), 10) << Col("От", QStringLiteral("DocDate"), 8)
       << Col("Тип", FFamily.TypeName, 20) << Col("Юрист", QStringLiteral("EmpName"), 20);
  if (FAgrKey == 0) AddAgreementColumns(List);
  List << Col("Осн.долг", QStringLiteral("SumDeb"), 12) << Col("Сумма пени", QStringLiteral("SumFine"), 12)
       << Col("Погашено", FFamily.PayDeb, 12) << Col("Погашено пени", FFamily.PayFine, 12)
       << Col("Остаток пени", QStringLiteral("OstFine"), 12) << Col("Остаток", QStringLiteral("OstDeb"), 12)
       << Col("Комментарий", QStringLiteral("Comm"), 30);
}

// A bound list skips the inherited condition, so the filter fields have no effect on it. The kind
// is added in both modes; as the contract is outer-joined, a kind of 1 or 2 also drops documents
// whose contract row is missing, because their Agh.Kind is NULL.
void TGridClmCustom::GetWhere(QString& Text) {
  if (FAgrKey != 0) Text = QStringLiteral("Src.AgrCode=") + SqlIntLiteral(FAgrKey);
  else TGridTools::GetWhere(Text);
  if (FKind != 0) AppendAndCond(Text, QStringLiteral("Agh.Kind=") + SqlIntLiteral(FKind));
}

// The inner select is wrapped as x so that computed names such as AgrCorName can be used in the
// outer WHERE and ORDER BY; a WHERE at the inner level could not refer to such aliases.
void TGridClmCustom::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  const QString& f = FFamily.Table;
  const QString pay = QStringLiteral("Src.") + FFamily.PayDeb, payFine = QStringLiteral("Src.") + FFamily.PayFine;
  // A NULL sum counts as zero: a debt of 1000 with 300 repaid gives OstDeb 700, and with nothing
  // entered as repaid 1000. Repaying more than the debt gives a negative remainder. AgrCode has to
  // stay selected though GetColumns does not name it here, because adding a row and opening bills
  // read it from the current row. LIMIT 1 keeps the employee subquery to a single value.
  QStringList sql{
      QStringLiteral("SELECT * FROM (SELECT Src.") + FFamily.Key + QStringLiteral(", Src.AgrCode, Src.") + FFamily.TypeColumn +
          QStringLiteral(", Src.DocDate, Src.DocNum, Src.EmpCode, Src.Comm, Src.SumDeb, Src.SumFine, ") + pay + QStringLiteral(", ") +
          payFine + (FFamily.Suits ? QStringLiteral(", Src.SumDebSat, Src.SumFineSat") : QString()) + QLatin1Char(','),
      QStringLiteral(" COALESCE(Src.SumFine,0)-COALESCE(") + payFine + QStringLiteral(",0) AS OstFine, COALESCE(Src.SumDeb,0)-COALESCE(") +
          pay + QStringLiteral(",0) AS OstDeb,"),
      QLatin1Char(' ') + AgreementColumnsSelect(QStringLiteral("Agh")) + QStringLiteral(", Typ.Name AS ") + FFamily.TypeName + QLatin1Char(','),
      QStringLiteral(" (SELECT r.Name FROM AllRef r WHERE r.CodeSpr=3 AND r.Code=Src.EmpCode LIMIT 1) AS EmpName"),
      QStringLiteral(" FROM ") + f + QStringLiteral(" Src LEFT OUTER JOIN AgrHdr Agh ON Agh.AgrKey=Src.AgrCode"),
      QStringLiteral(" LEFT OUTER JOIN AgrType Typ ON Typ.KeyAgrType=Src.") + FFamily.TypeColumn,
      where + QStringLiteral(") x")};
  // Applied only to the general list, and only when the field is switched on and yields a
  // condition; an empty one would leave a bare WHERE and break the statement.
  if (FAgrKey == 0 && FltAgrCorName && FltAgrCorName->GetIsOn())
    if (const QString c = FltAgrCorName->GetSql(); !c.isEmpty()) sql << QStringLiteral("WHERE ") + c;
  sql << order;
  qSelect->SQL().Assign(sql);
}

TFldsRec* TGridClmCustom::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  if (FFamily.Suits) return new TSuitRec(qSelect->DatabaseName());
  return new TClaimRec(qSelect->DatabaseName());
}

// The base class reads the record first; the changes here are then laid over it. Action is passed
// by reference, so this method can call the operation off.
void TGridClmCustom::ReadRecordForAction(int& Action, const Variant& Key) {
  TGridTools::ReadRecordForAction(Action, Key);
  if (!DataRec) return;
  // A copy is dated today instead of keeping the date of the row it came from.
  if (Action == actCopy) SetFieldOf(DataRec, QStringLiteral("DocDate"), Variant(TDateTime::Today()));
  if (Action != actAdd) return;
  if (!ChooseType)
    ChooseType = [](int Number, Variant& K) {
      TCustomRef* ref = CurrentDatabase()->RefList().FindOrCreate(Number);
      return ref && ref->SelectCode(K);
    };
  Variant type;
  // A cancelled choice and a null, empty or zero type are treated alike: the action becomes
  // actNone and no field of the record is set.
  if (!ChooseType(FFamily.TypeRef, type) || type.IsNull() || type.IsEmpty() || type.ToInt() == 0) {
    Action = actNone;
    return;
  }
  // The bound contract takes precedence. Without one the current row's contract is used, and if
  // there is no row either, AgrCode is left unset.
  int agr = FAgrKey;
  if (agr == 0 && qSelect->Active() && !qSelect->IsEmpty()) agr = qSelect->FieldByName(QStringLiteral("AgrCode"))->AsInteger();
  SetFieldOf(DataRec, FFamily.TypeColumn, type);
  if (agr != 0) SetFieldOf(DataRec, QStringLiteral("AgrCode"), Variant(std::int64_t(agr)));
  SetFieldOf(DataRec, QStringLiteral("DocDate"), Variant(TDateTime::Today()));
}

// ---- claims ----

TGridClm::TGridClm(QWidget* Parent) : TGridClmCustom(ClaimFamily(), Parent) {
  setObjectName(QStringLiteral("GridClm"));
  nBills = AddMenu("nBills", QStringLiteral("Требования"), 0);
  CollectActions();
}

TGridClm::~TGridClm() = default;

// The base call must come first, since RebuildBillsMenu reads the kind it stores.
void TGridClm::SetKind(int Kind) {
  TGridClmCustom::SetKind(Kind);
  RebuildBillsMenu();
}

// Clearing first keeps repeated calls from piling up items. With kind 0 the menu stays empty, as
// the bill lists are picked by kind.
void TGridClm::RebuildBillsMenu() {
  if (!nBills) return;
  nBills->clear();
  if (Kind() != 1 && Kind() != 2) return;
  PlaceList().BuildPlaceMenu(
      nBills, -1, -1, nullptr,
      [this](QAction* Item) {
        if (auto* place = qobject_cast<TMenuBilItem*>(Item)) {
          // The id is copied into the command, so the command does not rely on the menu item,
          // which a later rebuild can delete.
          const QString id = place->PlaceId;
          RunCommand([this, id] { OpenContractBills(id); });
        }
      },
      Kind());
}

// Reads the contract afresh at each call, because the current row may have changed since the last
// one. The record object is created once and reused; the grid keeps ownership and hands out only a
// plain pointer.
bool TGridClm::OpenContractBills(const QString& Place) {
  if (!qSelect->Active() || qSelect->IsEmpty()) return false;
  const int agr = qSelect->FieldByName(QStringLiteral("AgrCode"))->AsInteger();
  if (!Header) Header = std::make_unique<TAgrHRec>(qSelect->DatabaseName());
  if (agr == 0 || !Header->ReadByKey(Variant(std::int64_t(agr)))) return false;
  ShowContractBills(PlaceList().FindPlace(Place), QStringLiteral("(по договору)"), MakeActionSet({actView}), Header.get());
  return true;
}

// ---- suits ----

TGridSuit::TGridSuit(QWidget* Parent) : TGridClmCustom(SuitFamily(), Parent) {
  setObjectName(QStringLiteral("GridSuit"));
  CollectActions();
}

// The list is destroyed on return, so Execute has to run until the window is closed; the general
// lists below are set up the other way.
void ShowAgreementClaims(bool Suits, int AgrKey, int Kind, bool Editable) {
  std::unique_ptr<TGridClmCustom> list;
  if (Suits) list = std::make_unique<TGridSuit>();
  else list = std::make_unique<TGridClm>();
  // A contract not yet written has no documents: a key no row carries.
  list->BindToAgreement(AgrKey ? AgrKey : -1, Kind, Editable && AgrKey != 0);
  list->Execute();
}

namespace {

template <class T>
void OpenGeneralList(int Kind) {
  // No pointer is kept after this function, so FreeOnClose is what releases the list. Both flags
  // are set before Execute, which shows the window.
  auto* list = new T();
  list->OpenGeneral(Kind);
  list->NonModal = true;
  list->FreeOnClose = true;
  list->Execute();
}

// The variable exists only so that its initializer runs at program start and registers the
// openers. Names ending in Firm open kind 1, those ending in Flat kind 2; the opener's own
// arguments are ignored.
const bool kClaimOpenersRegistered = [] {
  RegisterSetlOpener(QStringLiteral("ngClmFirm"), [](QWidget*, int) { OpenGeneralList<TGridClm>(1); });
  RegisterSetlOpener(QStringLiteral("ngSuitFirm"), [](QWidget*, int) { OpenGeneralList<TGridSuit>(1); });
  RegisterSetlOpener(QStringLiteral("ngClmFlat"), [](QWidget*, int) { OpenGeneralList<TGridClm>(2); });
  RegisterSetlOpener(QStringLiteral("ngSuitFlat"), [](QWidget*, int) { OpenGeneralList<TGridSuit>(2); });
  return true;
}();

}  // namespace

/*
 * Lists the device and loop rows of EngObjApr over many objects with a statement it assembles
 * itself. The constructor makes sure the filter holder is a TDBFlt and fills it; when the query is
 * built, SelectSql reads those filters together with TreeRestriction to choose the joins,
 * conditions and ordering. FixOnObject switches the list from the latest signings of all objects
 * to one object tree, where that object's unsigned desk takes part. SelectLoopParent narrows such
 * a list before showing it and hands back the chosen key.
 */
#include "GridEngAprs.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "EngObjSql.h"
#include "EngRecords.h"
#include "Firm.h"
#include "Flat.h"
#include "FltConditions.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FldRec.h"
#include "FormEngApr.h"
#include "GridEngObj.h"
#include "NomOps.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <memory>

namespace EngObjHooks {
// May stay empty: MakeFilters tests it before calling, and without it FltOwner remains null, so
// code outside that branch has to test FltOwner first.
std::function<TFltSelect*(TDBFlt* Flt, int Position, const QString& OwnerColumn, const QString& KindColumn)> AddOwnerFilter;
}  // namespace EngObjHooks

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// The cast is unchecked; it holds because the constructor replaces a filter holder of another
// class before the first call.
TDBFlt* FltOf(TCustomDBFlt* Flt) { return static_cast<TDBFlt*>(Flt); }

// The count of fields already on a level is the index of the next one: with two top-level fields
// present the third gets index 2. The order of the calls in MakeFilters is therefore the order of
// the filters.
int Next(TDBFlt* Flt, TFltField* Parent = nullptr) { return FltFieldCount(Flt, Parent); }

TFltField* Make(const char* Class, TDBFlt* Flt, TFltField* Parent, const QString& Prefix, const QString& Field,
                const char* Title, const char* Name) {
  return CreateFltField(QLatin1String(Class), Flt, Parent, Field, Prefix, U(Title), QLatin1String(Name), Next(Flt, Parent));
}

// A reference number that is not registered gives a null ref; the filter is still made, but with
// selection through a table switched off.
TFltSelect* MakeRef(TDBFlt* Flt, TFltField* Parent, const QString& Prefix, const QString& Field, const char* Title,
                    const char* Name, int Number) {
  const TCustomRef* ref = FindRefByNumber(Number);
  return AddFltSelect(Flt, Parent, Next(Flt, Parent), QLatin1String(Name), U(Title), Prefix, Field, Number,
                      ref && ref->SelectionTableSupport);
}

TFltString* MakeText(TDBFlt* Flt, const QString& Prefix, const QString& Field, const char* Title, const char* Name) {
  return AddFltString(Flt, nullptr, Next(Flt), QLatin1String(Name), U(Title), Prefix, Field,
                      FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
}

// The latest signing of each object, one grouping of the headers joined as Lst (not a look-up
// per row).
const char* kLatestSignings =
    "(SELECT h.ObjCode, MAX(h.HstKey) AS HstKey FROM EngObjHst h WHERE h.GrpCode=h.HstKey GROUP BY h.ObjCode) Lst";

}  // namespace

TgridEngAprs::TgridEngAprs(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("gridEngAprs"));
  setWindowTitle(U("Приборы"));
  // The new holder is assigned to Flt before the old one is deleted, so Flt does not dangle in
  // between. This has to come before MakeFilters, which casts Flt to TDBFlt.
  if (!qobject_cast<TDBFlt*>(Flt)) {
    TCustomDBFlt* old = Flt;
    Flt = new TDBFlt(this);
    Flt->setObjectName(QStringLiteral("Flt"));
    delete old;
  }
  FltOf(Flt)->Title = U("Фильтр (") + windowTitle() + QLatin1Char(')');
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // SelectSql uses PostgreSQL casts such as NULL::varchar, whose colons must not be read as the
  // start of a parameter name.
  qSelect->SetParamCheck(false);
  TableName = QStringLiteral("EngObjApr");
  KeyFields = QStringLiteral("AprKey");
  EditFormClass = TFormClass::Of<TformEngApr>();
  SetAutoSave(true);
  SetStoreColumns(true);
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  MakeFilters();
  resize(900, 480);
}

TgridEngAprs::~TgridEngAprs() = default;

void TgridEngAprs::MakeFilters() {
  TDBFlt* flt = FltOf(Flt);
  const QString apr = QStringLiteral("Apr"), obj = QStringLiteral("Obj");
  FltBegDate = static_cast<TFltDate*>(Make("TFltDate", flt, nullptr, apr, QStringLiteral("BegDate"), "Установка", "FltBegDate"));
  fltFlgGrp = static_cast<TFltBits*>(Make("TFltBits", flt, nullptr, apr, QStringLiteral("FlgGrp"), "Тип", "fltFlgGrp"));
  // Each entry is a caption and its code after the semicolon; the codes are the FlgGrp values,
  // which SetOnly compares with.
  const QStringList kinds{U("Прибор;1"), U("Шлейф;2")};
  fltFlgGrp->SetChoiceList(&kinds);
  fltOpsType = static_cast<TFltBits*>(Make("TFltBits", flt, nullptr, QStringLiteral("Ops"), QStringLiteral("OpsType"), "Тип прибора", "fltOpsType"));
  const QStringList types = OpsTypeChoices();
  fltOpsType->SetChoiceList(&types);
  FltNomCode = MakeRef(flt, nullptr, apr, QStringLiteral("NomCode"), "Прибор", "FltNomCode", kDeviceNomRef);
  FilterINumber = MakeText(flt, QStringLiteral("apr"), QStringLiteral("INumber"), "Инв.номер", "FilterINumber");
  Filtercomm = MakeText(flt, QStringLiteral("apr"), QStringLiteral("comm"), "Комментарий", "Filtercomm");
  auto* object = new TFltEngObjParent(flt);
  object->setObjectName(QStringLiteral("FltObjCode"));
  object->SetTitle(U("Объект"));
  object->FieldName = QStringLiteral("ObjCode");
  object->SetPrefix(apr);
  object->ToSQL = true;
  object->Kind = 0;
  object->SetFilter(flt);
  object->SetIndex(Next(flt));
  FltObjCode = object;
  // The owner filter stands where the name filter would, the name after it.
  if (EngObjHooks::AddOwnerFilter) {
    FltOwner = EngObjHooks::AddOwnerFilter(flt, Next(flt), QStringLiteral("OwnCode"), QStringLiteral("Kind"));
    FltOwner->SetPrefix(obj);
    // The object chooser lists the kind the owner filter is on (objects for reference 1), both
    // kinds while it is off.
    FltOwner->ChangeHook = [this](QObject*) {
      FltObjCode->Kind = !FltOwner->GetIsOn() ? 0 : FltOwner->SprNum() == kFlatRef ? 2 : 1;
    };
  }
  FltName = MakeText(flt, QStringLiteral("obj"), QStringLiteral("name"), "Наименование объекта", "FltName");
  FltPcnCode = MakeRef(flt, nullptr, obj, QStringLiteral("PcnCode"), "ПЦН", "FltPcnCode", kPcnRef);
  FltPrtCode = MakeRef(flt, nullptr, obj, QStringLiteral("PrtCode"), "Участок", "FltPrtCode", kSiteRef);
  FltClus = static_cast<TFltLook*>(Make("TFltLook", flt, nullptr, QString(), QString(), "Ключи", "FltClus"));
  FltClus->Visible = true;
  // Kept out of the general WHERE text, because the alias Clu exists only inside the EXISTS
  // subquery that SelectSql writes for this group. Its two child filters supply the conditions
  // there.
  FltClus->ToSQL = false;
  FltClus->SetPrefix(QStringLiteral("Clu"));
  FltClue = static_cast<TFltInteger*>(Make("TFltInteger", flt, FltClus, QStringLiteral("Clu"), QStringLiteral("Clue"), "Ключ", "FltClue"));
  FltPswCode = MakeRef(flt, FltClus, QStringLiteral("Clu"), QStringLiteral("PswCode"), "Позывной", "FltPswCode", kCallSignRef);
  if (EngObjHooks::AddAddressFilter) {
    Flttch = EngObjHooks::AddAddressFilter(flt, Next(flt), QStringLiteral("obj"));
    Flttch->setObjectName(QStringLiteral("Flttch"));
    Flttch->SetTitle(U("Адрес объекта"));
  }
  // All filters start switched off. The null test is for FltOwner and Flttch, which are missing
  // when their hooks are not set.
  for (TFltField* f : std::initializer_list<TFltField*>{FltBegDate, fltFlgGrp, fltOpsType, FltNomCode, FilterINumber, Filtercomm,
                                                        FltObjCode, FltOwner, FltName, FltPcnCode, FltPrtCode, FltClus, Flttch})
    if (f) f->SetIsOn(false);
}

// Sets the tick of each item, so ticks left from earlier are removed: SetOnly(fltFlgGrp, 1) ticks
// code 1 and unticks code 2. A code that is not in the list leaves nothing ticked.
void TgridEngAprs::SetOnly(TFltBits* Field, int Code) {
  Field->SetIsOn(true);
  for (int i = 0; i < Field->GetItemCount(); ++i) {
    const int c = Field->GetItem(i).Code;
    Field->SetItemChecked(c, c == Code);
  }
}

// Trailing blanks of the path are cut first so that the key starts right after the last path key.
// A path ending in 12 (padded to 8) with key 345 gives 16 characters, the last 8 being five blanks
// and 345; an empty path gives the 8 characters of the key alone.
QString TgridEngAprs::TreeRestrictionOf(const QString& Path, int Key) {
  QString p = Path;
  while (p.endsWith(QLatin1Char(' '))) p.chop(1);
  return p + QString::number(Key).rightJustified(8, QLatin1Char(' '));
}

void TgridEngAprs::FixOnObject(int ObjCode, int Kind, const QString& Path) {
  FltObjCode->SetValueWithText(Variant(std::int64_t(ObjCode)), QStringLiteral("*"));
  FltObjCode->SetIsOn(true);
  // Were this filter sent to SQL, it would cut the list down to ObjCode's own rows;
  // TreeRestriction has to let in the other objects of the tree. The filter stays on, which makes
  // OneObject true.
  FltObjCode->ToSQL = false;
  FltObjCode->SetUsrVisible(false);
  if (FltOwner) {
    FltOwner->ChangeSprNum(Kind == 2 ? kFlatRef : kFirmRef);
    FltOwner->SetIsOn(true);
    FltOwner->SetUsrVisible(false);
  }
  TreeRestriction = TreeRestrictionOf(Path, ObjCode);
}

// Also true after FixOnObject, although the list then covers a whole tree; SelectSql in that case
// leaves the object columns null and adds no ORDER BY.
bool TgridEngAprs::OneObject() const { return FltIsOn(FltObjCode) && FltObjCode->SelectedCode.ToInt() != 0; }

TFldsRec* TgridEngAprs::CreateRecord() { return new TEngObjAprRec(qSelect->DatabaseName()); }

void TgridEngAprs::GetColumns(QStringList& List) {
  List.clear();
  List << U("Наименование;NomName;20") << U("Инв.номер;Apr.INumber;10") << U("Кол-во;Apr.Qnt;6") << U("УУ;Apr.Wgh;2")
       << U("УУ(Всего);Apr.GrpWgh;8") << U("Установка;Apr.BegDate;10") << U("Комментарий;Apr.Comm;30");
  // The names passed here are the column aliases of SelectSql, which both of its variants supply,
  // so the columns resolve for one object as well.
  AddObjectAddressColumns(List, false, QStringLiteral("ObjName"), QStringLiteral("AprNum"), QStringLiteral("BldNum"),
                          QStringLiteral("StrName"), QStringLiteral("OwnName"));
}

QString TgridEngAprs::SelectSql() {
  const bool one = OneObject();
  // A loop row shows a fixed text instead of a nomenclature name.
  QStringList l{U("SELECT Apr.AprKey, Apr.FlgGrp, Apr.GrpCode, Apr.ObjCode,"
                  " CASE WHEN Apr.FlgGrp=2 THEN '(Шлейф)' ELSE Nom.name END AS NomName, Apr.Comm, Apr.NomCode, Apr.INumber,"
                  " Apr.Qnt, Apr.Wgh, Apr.GrpWgh, Apr.BegDate,")};
  // The object columns stay empty for one object: the caller knows it.
  if (one)
    l << QStringLiteral(" NULL::varchar AS ObjName, NULL::varchar AS OwnName, NULL::varchar AS StrName, NULL::varchar AS BldNum,"
                        " NULL::varchar AS AprNum");
  else
    l << QStringLiteral(" Obj.Name AS ObjName, CASE WHEN Obj.Kind IN (1,2) THEN Own.Name ELSE '' END AS OwnName, Str.Name AS StrName,"
                        " Obj.BldNum, Obj.AprNum");
  // The plain JOIN drops objects that were never signed. With a restriction the LEFT JOIN keeps
  // them, with a null Lst.HstKey, so that the desk of a never signed object can still be listed.
  const bool tree = !TreeRestriction.isEmpty();
  // Without a tree restriction only rows of a latest signing; with one the restricting object's
  // desk as well.
  l << QStringLiteral("FROM EngObjApr Apr ") + (tree ? QStringLiteral("LEFT ") : QString()) + QStringLiteral("JOIN ") +
           QLatin1String(kLatestSignings) + QStringLiteral(" ON Lst.ObjCode=Apr.ObjCode") +
           (tree ? QString() : QStringLiteral(" AND Lst.HstKey=Apr.HstCode"))
    << QStringLiteral(" LEFT JOIN nomenclature Nom ON Nom.keynom=Apr.NomCode")
    << QStringLiteral(" LEFT JOIN nomops Ops ON Ops.nomcode=Apr.NomCode LEFT JOIN EngObj Obj ON Obj.ObjKey=Apr.ObjCode")
    << QStringLiteral(" LEFT JOIN reference Str ON Str.Code=Obj.StrCode");
  // The owners in one join with the references, each read once.
  if (!one) l << QStringLiteral(" LEFT JOIN AllRef Own ON Obj.Kind IN (1,2) AND Own.CodeSpr=Obj.Kind AND Own.Code=Obj.OwnCode");
  QStringList conds;
  QString own;
  Flt->GetSqlWhere(own);
  // The brackets keep an OR inside the filter text from spreading over the conditions joined to it
  // with AND below.
  if (!own.trimmed().isEmpty()) conds << QLatin1Char('(') + own + QLatin1Char(')');
  // Asks whether the object has a matching row in EngObjClu. With no child condition set, any key
  // row of the object is enough; inverted, the list keeps objects without a match.
  if (FltIsOn(FltClus)) {
    const QString keys = OnChildConditions(FltClus);
    conds << (FltClus->GetInverted() ? QStringLiteral("NOT ") : QString()) +
                 QStringLiteral("EXISTS(SELECT DISTINCT Clu.ObjCode FROM EngObjClu Clu WHERE Apr.ObjCode=Clu.ObjCode") +
                 (keys.isEmpty() ? QString() : QStringLiteral(" AND ") + keys) + QLatin1Char(')');
  }
  if (tree) {
    // The last 8 characters are the object itself, the first 8 the top object of its tree. For
    // path 12 and key 345 the LIKE takes every object below 12 and 12 itself, not just the branch
    // of 345. Then 345 contributes its rows with HstCode 0 and the others those of their latest
    // signing; a never signed other object drops out, as its Lst.HstKey is null.
    const int self = TreeRestriction.right(8).trimmed().toInt();
    conds << SqlLikeCond(QStringLiteral("(rtrim(COALESCE(Obj.Path,'')) || lpad(Obj.ObjKey::text, 8))"),
                         SqlLikeEscape(TreeRestriction.left(8), TLikeMode::Literal) + QLatin1Char('%'))
          << QStringLiteral("((Apr.ObjCode=") + SqlIntLiteral(self) + QStringLiteral(" AND Apr.HstCode=0) OR (Apr.ObjCode<>") +
                 SqlIntLiteral(self) + QStringLiteral(" AND Apr.HstCode=Lst.HstKey))");
  }
  if (!conds.isEmpty()) l << QStringLiteral("WHERE ") + conds.join(QStringLiteral(" AND "));
  if (!one) {
    QString order;
    GetOrderByClause(order);
    if (!order.trimmed().isEmpty()) l << order;
  }
  return l.join(QLatin1Char('\n'));
}

void TgridEngAprs::BuildQuery() {
  // The base step runs first because the Assign after it replaces the whole statement text.
  TGridTools::BuildQuery();
  qSelect->SQL().Assign({SelectSql()});
}

// Returning false refuses the action before the base class can open the edit form for it.
bool TgridEngAprs::ExecuteAction(int Action) {
  // Of the record actions only viewing: the rows belong to the trees they are edited in.
  if (Action == actAdd || Action == actChange || Action == actDelete || Action == actCopy) return false;
  return TGridTools::ExecuteAction(Action);
}

// Key is written only on success, so the caller's value survives a cancelled choice.
bool SelectLoopParent(int ObjCode, int Current, int& Key, QWidget* Parent) {
  auto grid = std::make_unique<TgridEngAprs>(Parent);
  TgridEngAprs::SetOnly(grid->fltFlgGrp, 1);
  TgridEngAprs::SetOnly(grid->fltOpsType, 2);
  // Hidden, so that the user cannot widen the choice beyond type-2 devices.
  for (TFltField* f : std::initializer_list<TFltField*>{grid->fltFlgGrp, grid->fltOpsType}) f->SetUsrVisible(false);
  // With ObjCode 0, or when the object cannot be read, the list stays unrestricted and offers the
  // latest signings of all objects.
  if (ObjCode) {
    TEngObjRec obj(CurrentDatabaseName());
    if (obj.ReadByKey(Variant(std::int64_t(ObjCode))))
      grid->FixOnObject(ObjCode, FieldIntOf(obj, QStringLiteral("Kind")), FieldTextOf(obj, QStringLiteral("Path")));
  }
  grid->SetActions(MakeActionSet({actView, actSelect, actFilter}));
  grid->LocateKey(Variant(std::int64_t(Current)));
  Variant k;
  // A key of 0 counts as no choice, even when the window was closed by selecting.
  if (!grid->ExecuteSelect(k) || k.ToInt() == 0) return false;
  Key = k.ToInt();
  return true;
}

/*
 * Builds the filter fields that contract and technical lists add to their filters, and implements
 * two field classes with conditions of their own. Most functions only fix a name, a title and a
 * reference number, then go through a few shared helpers that create the field. The classes are
 * created by name through a registry, so an initializer run at program start registers them and
 * also installs the hooks through which the technical part's object lists get address and owner
 * filters. The conditions written here cover the days left to an end date and the kind of contract
 * type.
 */
#include "AgrFilters.h"

#include "AgrRef.h"
#include "AgrStates.h"
#include "AgrTypeRef.h"
#include "BillKinds.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "Firm.h"
#include "Flat.h"
#include "FltFlags.h"
#include "FltString.h"
#include "GridEngObj.h"
#include "NomOps.h"
#include "SqlUtils.h"
#include "Workplace.h"

namespace {

// The multiple choice a reference offers: the one of its selection table.
bool RefMulti(int Number) {
  // A number with no registered reference gives a single choice instead of a crash on a null
  // pointer.
  const TCustomRef* ref = FindRefByNumber(Number);
  return ref && ref->SelectionTableSupport;
}

TFltSelect* AddRef(TDBFlt* Flt, TFltField* Parent, int Position, const char* Name, const char* Title,
                   const QString& Prefix, const QString& Column, int Number, const QString& FieldClass = QString()) {
  return AddFltSelect(Flt, Parent, Position, QString::fromUtf8(Name), QString::fromUtf8(Title), Prefix, Column, Number,
                      RefMulti(Number), FieldClass);
}

TFltString* AddText(TDBFlt* Flt, TFltField* Parent, int Position, const char* Name, const char* Title,
                    const QString& Column, TFltStrOption Option) {
  return AddFltString(Flt, Parent, Position, QString::fromUtf8(Name), QString::fromUtf8(Title), QString(), Column,
                      FltOpt(Option));
}

TFltBits* AddStates(TDBFlt* Flt, TFltField* Parent, int Position, const char* Name, const char* Title,
                    const QString& Column, int Mask, int Step) {
  // The cast is unchecked, so it holds only while the name "TFltBits" creates that class or one
  // derived from it.
  auto* f = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), Flt, Parent, Column, QString(),
                                                  QString::fromUtf8(Title), QString::fromUtf8(Name), Position));
  QStringList items;
  // The text is always looked up by s*16, while the stored value uses the column's own step. State
  // 2 is looked up as 32 and has the value 32 with step 16, but 8 with step 4.
  for (int s = 0; s < 4; ++s) items << ContractStateText(s * 16) + QLatin1Char(';') + QString::number(s * Step);
  f->SetChoiceList(&items);
  f->Mask = Mask;
  // Items are ticked by value, not by index. The first three states start ticked and the fourth
  // does not, so a new filter leaves the fourth state out until the user ticks it.
  for (int s = 0; s < 3; ++s) f->SetItemChecked(s * Step, true);
  return f;
}

// "Осталось дней не более": the days from the base date to the group's end date.
class TFltDateEndOffset : public TFltIntSimple {
public:
  explicit TFltDateEndOffset(QObject* Owner) : TFltIntSimple(Owner) {}
  // Set by the TFltDateEnd constructor, which also creates the field. While it is null, days are
  // counted from today.
  TFltDateSimple* BaseDate = nullptr;

  QString BuildSql() override {
    if (!MinOn()) return {};
    TFltField* group = ParentField();
    // The field sits inside a date group and has no column of its own there, so it takes the
    // group's; its own column serves only when there is no group.
    const QString end = group ? group->GetQualifiedColumn() : GetQualifiedColumn();
    TDateTime base = TDateTime::Today();
    // The chosen date replaces today only when its field is switched on and holds a non-zero date.
    if (BaseDate && BaseDate->GetIsOn() && BaseDate->MinValue() != 0) base = TDateTime(BaseDate->MinValue());
    // Both sides are cast to DATE, which drops the time of day; in PostgreSQL the difference of
    // two dates is a whole number of days.
    const QString days = QStringLiteral("(CAST(%1 AS DATE)-CAST(%2 AS DATE))").arg(end, SqlDateBoundLiteral(base));
    const qint64 n = qint64(Value());
    // With 30 the condition is days>0 AND days<=30, so a contract that ends on the base date or
    // earlier is not shown.
    if (n >= 0) return QStringLiteral("(%1>0 AND %1<=%2)").arg(days).arg(n);
    // A negative number turns the question round: -30 selects contracts with more than 30 days
    // left.
    return QStringLiteral("(%1>%2)").arg(days).arg(-n);
  }
};

// The constant exists so that its initializer runs while the program's static objects are set up,
// before any filter asks for these classes by name.
const bool GRegistered = [] {
  FltClassRegistry().emplace(QStringLiteral("TFltDateEnd"), [](QObject* Owner) -> TFltField* { return new TFltDateEnd(Owner); });
  FltClassRegistry().emplace(QStringLiteral("TFltAghTypeCode"),
                             [](QObject* Owner) -> TFltField* { return new TFltAghTypeCode(Owner); });
  // The object lists of the technical part take their address group from here.
  EngObjHooks::AddAddressFilter = [](TDBFlt* Flt, int Position, const QString& Alias) -> TFltField* {
    return AddTcoAddressFilter(Flt, Position, Alias);
  };
  EngObjHooks::AddOwnerFilter = [](TDBFlt* Flt, int Position, const QString& OwnerColumn, const QString& KindColumn) {
    // The hook has no parent argument, so the owner filter is created without a parent field.
    return AddAgrOwnerFilter(Flt, nullptr, Position, OwnerColumn, KindColumn);
  };
  return true;
}();

}  // namespace

// ---- Reference choices ----

TFltSelect* AddRgnFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddRef(Flt, Parent, Position, "FltRgnCode", "Район", QString(), Column, kRegionRef);
}

TFltSelect* AddStrFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddRef(Flt, Parent, Position, "FltStrCode", "Улица", QString(), Column, kStreetRef);
}

TFltSelect* AddMnsFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddRef(Flt, Parent, Position, "FltMnsCode", "Виды охраны", QString(), Column, kGuardKindRef);
}

TFltSelect* AddPrpFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddRef(Flt, Parent, Position, "FltPrpCode", "Свойства объекта", QString(), Column, kDeptPropertyRef);
}

TFltAghTypeCode* AddAghTypeFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  // The cast is valid because the class name passed here is the one registered above for
  // TFltAghTypeCode; the string and the registration must change together.
  return static_cast<TFltAghTypeCode*>(AddRef(Flt, Parent, Position, "FltAghTypeCode", "Тип договора", QString(),
                                              Column, kAgrTypeRef, QStringLiteral("TFltAghTypeCode")));
}

TFltSelect* AddAgrCauseFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddRef(Flt, Parent, Position, "FltCauCode", "Причина изменений", QString(), Column, kCauseRef);
}

TFltSelect* AddPrvFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddRef(Flt, Parent, Position, "FltPrvCode", "Льготы", QString(), Column, kPrivilegeRef);
}

TFltSelect* AddAprFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddRef(Flt, Parent, Position, "FltAprCode", "Приборы", QString(), Column, kDeviceNomRef);
}

TFltSelect* AddAlarmCauseFilter(TDBFlt* Flt, int Position, const QString& Column) {
  // Has the same object name as the field of AddAgrCauseFilter but a different reference, so the
  // name alone does not tell the two apart.
  return AddRef(Flt, nullptr, Position, "FltCauCode", "Причина срабатывания", QString(), Column, kTriggerCauseRef);
}

TFltSelect* AddLampFilter(TDBFlt* Flt, int Position, const QString& Column) {
  return AddRef(Flt, nullptr, Position, "FltLmpCode", "Состояние лампы", QString(), Column, kLampStateRef);
}

TFltSelect* AddZoneFilter(TDBFlt* Flt, int Position, const QString& Column) {
  return AddRef(Flt, nullptr, Position, "FltZoneCode", "Зона срабатывания", QString(), Column, kTriggerZoneRef);
}

TFltSelect* AddResmFilter(TDBFlt* Flt, int Position, const QString& Column) {
  return AddRef(Flt, nullptr, Position, "FltResmCode", "Принятые меры", QString(), Column, kMeasureTakenRef);
}

TFltSelect* AddPcnFilter(TDBFlt* Flt, int Position, const QString& Prefix, const QString& Column) {
  // Here, and in the functions below that take a Prefix, the caller supplies it apart from the
  // column; the reference filters above pass an empty one.
  return AddRef(Flt, nullptr, Position, "FltPcnCode", "ПЦН", Prefix, Column, kPcnRef);
}

TFltSelect* AddSiteFilter(TDBFlt* Flt, int Position, const QString& Prefix, const QString& Column) {
  return AddRef(Flt, nullptr, Position, "FltPrtCode", "Участок", Prefix, Column, kSiteRef);
}

TFltSelect* AddWorkReglFilter(TDBFlt* Flt, int Position, const QString& Prefix, const QString& Column) {
  return AddRef(Flt, nullptr, Position, "FltRegCode", "Регламентные работы", Prefix, Column, kWorkReglRef);
}

TFltSelect* AddMeasureFilter(TDBFlt* Flt, int Position, const QString& Prefix, const QString& Column) {
  return AddRef(Flt, nullptr, Position, "FltZamer", "Замеры", Prefix, Column, kMeasureRef);
}

// ---- Texts ----

TFltString* AddAgrNumFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddText(Flt, Parent, Position, "FltAgrNum", "№ договора", Column, fsoSubLStr);
}

TFltString* AddTcoNameFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  return AddText(Flt, Parent, Position, "FltTcoName", "Объект", Column, fsoSubMStr);
}

// ---- States ----

TFltBits* AddAgrStateFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  // The state occupies the bits of mask 48, so its four values are 0, 16, 32 and 48.
  return AddStates(Flt, Parent, Position, "FltAghState", "Состояние договора", Column, 48, 16);
}

TFltBits* AddAgoStateFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  // The same four state texts, kept in the bits of mask 12 with the values 0, 4, 8 and 12.
  return AddStates(Flt, Parent, Position, "FltAgoState", "Состояние объекта", Column, 12, 4);
}

// ---- Others ----

TFltSelectValue* AddAgrKindFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& Column) {
  auto* f = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), Flt, Parent, Column,
                                                         QString(), QStringLiteral("Тип"), QStringLiteral("FltKind"),
                                                         Position));
  f->SQLType = vtpInteger;
  f->SetStrings({QStringLiteral("Объекты=1"), QStringLiteral("Квартиры=2")});
  // Matches "Объекты=1" in the list above. As the field is also switched on, a list opens
  // restricted to objects until the user changes it.
  f->Value = Variant(std::int64_t(1));
  f->SetIsOn(true);
  return f;
}

TFltLook* AddTcoAddressFilter(TDBFlt* Flt, int Position, const QString& Alias) {
  auto* g = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), Flt, nullptr,
                                                  QStringLiteral("TcoAddress"), Alias, QStringLiteral("Адрес"),
                                                  QStringLiteral("FltTcoAddress"), Position));
  // The alias is given to the group only; the children below carry bare column names and an empty
  // prefix.
  g->RelTab = Alias;
  g->Visible = true;
  // All seven children pass this same position, so the order of the calls below decides how they
  // follow one another.
  constexpr int kEnd = 1000;
  AddStrFilter(Flt, g, kEnd, QStringLiteral("StrCode"));
  AddText(Flt, g, kEnd, "FltBldNum", "Здание", QStringLiteral("BldNum"), fsoSubLStr);
  AddText(Flt, g, kEnd, "FltFlrNum", "Этаж", QStringLiteral("FlrNum"), fsoSubLStr);
  AddText(Flt, g, kEnd, "FltAprNum", "Квартира", QStringLiteral("AprNum"), fsoSubLStr);
  AddText(Flt, g, kEnd, "FltEntNum", "Подъезд", QStringLiteral("EntNum"), fsoSubLStr);
  AddRgnFilter(Flt, g, kEnd, QStringLiteral("RgnCode"));
  AddRef(Flt, g, kEnd, "FltTwnCode", "Город", QString(), QStringLiteral("TwnCode"), kSettlementRef);
  return g;
}

TFltSelect* AddAgrOwnerFilter(TDBFlt* Flt, TFltField* Parent, int Position, const QString& OwnerColumn,
                              const QString& KindColumn) {
  // Multiple choice is fixed to true here, not asked of the reference, because the field can
  // switch between two references.
  TFltSelect* f = AddFltSelect(Flt, Parent, Position, QStringLiteral("FltAgrOwnCode"), QStringLiteral("Собственник..."),
                               QString(), OwnerColumn, kFirmRef, true);
  // An owner code alone is ambiguous, since firms and flats are numbered in separate references;
  // this column tells which reference a row's code belongs to.
  f->FldSprNum = KindColumn;
  f->SetRefChoiceLines({QStringLiteral("Объекты;%1").arg(kFirmRef), QStringLiteral("Квартиры;%1").arg(kFlatRef)});
  // Starts the field on firms, the reference it was created with and the first of the two choices.
  f->ChangeSprNum(kFirmRef);
  return f;
}

// ---- TFltDateEnd ----

TFltDateEnd::TFltDateEnd(QObject* Owner) : TFltLook(Owner) {
  // Each child gets the group twice: as its owner object, and through SetParentField as its parent
  // in the filter. The offset field reads its column through the second link, so leaving it out
  // would lose the column.
  FDate = new TFltDate(this);
  FDate->SetTitle(QStringLiteral("Дата окончания"));
  FDate->SetParentField(this);
  // Kept in a local of the exact class as well, because BaseDate below is not a member of
  // TFltIntSimple.
  auto* offset = new TFltDateEndOffset(this);
  FOffset = offset;
  FOffset->SetTitle(QStringLiteral("Осталось дней не более"));
  FOffset->SetParentField(this);
  FOffsetDate = new TFltDateSimple(this);
  FOffsetDate->SetTitle(QStringLiteral("от даты"));
  // This date is only the starting point for the offset field, so it must not add a condition of
  // its own.
  FOffsetDate->ToSQL = false;
  FOffsetDate->SetParentField(this);
  offset->BaseDate = FOffsetDate;
  RenameChildren();
  // A creator can name the group only after this constructor has run, so the children are renamed
  // whenever the name changes; the direct call before this covers the name it has now.
  connect(this, &QObject::objectNameChanged, this, [this] { RenameChildren(); });
}

void TFltDateEnd::RenameChildren() {
  const QString n = objectName();
  // Names are built from the group's: a group "FltEnd" gets the child "FltEnd_SendDate". Two such
  // groups in one filter thus keep distinct child names.
  FDate->setObjectName(n + QStringLiteral("_SendDate"));
  FOffset->setObjectName(n + QStringLiteral("_OffSet"));
  FOffsetDate->setObjectName(n + QStringLiteral("_OffSetDate"));
}

// The column is copied on every build and not in the constructor, because the group's FieldName
// can be set or changed after construction.
QString TFltDateEnd::BuildSql() {
  // The date child compares the group's own column (its prefix comes from the group).
  FDate->FieldName = FieldName;
  return TFltLook::BuildSql();
}

// ---- TFltAghTypeCode ----

TFltAghTypeCode::TFltAghTypeCode(QObject* Owner) : TFltSelect(Owner) {}

QString TFltAghTypeCode::GetExtraText() const {
  QString cond = TFltSelect::GetExtraText();
  // Zero or less means no restriction by kind, and the base class's condition is returned
  // unchanged.
  if (FKind > 0) {
    // Qualified with the reference's alias when there is a reference, and the bare column name
    // otherwise. With FKind 2 the added condition is Kind=2.
    const QString column = Ref() ? Ref()->QualifyField(Ref()->Alias(), QStringLiteral("Kind")) : QStringLiteral("Kind");
    AppendAndCond(cond, column + QLatin1Char('=') + QString::number(FKind));
  }
  return cond;
}

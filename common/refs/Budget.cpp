/*
 * Provides the budget reference, three references over the budget classification codes, the
 * application's current budget, and the conversions and filter fields for the source of finance.
 * The current budget lives in a one-field record: a change of its BudCode reaches BudCodeChanged
 * through the record source, which refreshes the cached texts and stores the code in the settings.
 * Sources of finance are codes 1 to 3, kept either as a plain number or as bits of a mask, and the
 * helpers translate between the two forms, names and SQL. The references are registered during
 * static initialization, and ResetBudgetState drops the shared state.
 */
#include "Budget.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbSqlIniFile.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FormBudget.h"
#include "FormCbcRef.h"
#include "GridCbcRef.h"
#include "QueryUtils.h"
#include "RefRegList.h"
#include "SqlUtils.h"

#include <QtWidgets/QLabel>
#include <algorithm>

namespace {

struct TBudgetState {
  TBudgetRef* Budget = nullptr;
  // The three code references have separate slots because they differ in their base condition, so
  // one cached object could not serve for another.
  TCBCRef* Cbc = nullptr;
  TCBCRef* Cbc17 = nullptr;
  TCBCRef* Cbc20 = nullptr;
  // Source points to Choice. Members are destroyed in reverse order, so declaring Choice first
  // keeps it alive until Source is gone.
  std::unique_ptr<TTableRec> Choice;
  std::unique_ptr<TBudRecSource> Source;
  QString Shifr, Name;
};

TBudgetState& State() {
  static TBudgetState state;
  return state;
}

void MapRoles(TCustomRef* Ref) {
  Ref->MapField(RefRoleShifr, QStringLiteral("shifr"));
  Ref->MapField(RefRoleName, QStringLiteral("name"));
  Ref->MapField(RefRoleDel, QStringLiteral("del"));
}

// Shows the current budget's shifr and name and stores its code.
void BudCodeChanged(TFldRec* Field) {
  // The handler receives a field of the record, so a null field or one with another name is
  // ignored.
  if (!Field || Field->FieldName().compare(QLatin1String("BudCode"), Qt::CaseInsensitive) != 0) return;
  TBudgetState& s = State();
  const int code = Field->GetAsInteger();
  // Cleared before the lookup, so code 0 or a code that cannot be read leaves both texts empty
  // instead of showing the previous budget.
  s.Shifr.clear();
  s.Name.clear();
  if (code != 0) {
    TBudgetRef* ref = BudgetRef();
    if (ref && ref->ReadByCode(Variant(code))) {
      s.Shifr = ref->GetFieldValue(RefRoleShifr).ToString().trimmed();
      s.Name = ref->GetFieldValue(RefRoleName).ToString().trimmed();
    }
  }
  // Runs for 0 and for unknown codes as well, so clearing the choice is also remembered.
  WriteSettingInteger(QStringLiteral("Type budget"), QStringLiteral("Code"), code, 0);
}

}  // namespace

// ---- references ----

TBudgetRef::TBudgetRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
  SelectionTableSupport = true;
}

// The record is created over BuhSrcFin, not over the Budzh name passed at registration.
std::unique_ptr<TTableRec> TBudgetRef::CreateRecord() {
  return CreateTableRec<TBudgetRec>(GetDatabaseName(), QStringLiteral("BuhSrcFin"), QStringLiteral("Id"), QStringLiteral("Id"));
}

void TBudgetRef::DefineFields() {
  MapRoles(this);
  GridClass = &TGridBudget::staticMetaObject;
  EditFormClass = &TFormBudget::staticMetaObject;
}

// Tells whether the loaded record has a DateClose field at all, not whether the date is filled.
// Without a record the answer is false.
bool TBudgetRef::HasDateClose() const { return Record() && Record()->FindField(QStringLiteral("DateClose")); }

TCBCRef::TCBCRef(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  SetAllowDuplicates(false);
  SelectionTableSupport = true;
}

std::unique_ptr<TTableRec> TCBCRef::CreateRecord() {
  return CreateTableRec<TCBCRec>(GetDatabaseName(), QStringLiteral("CBCRef"), QStringLiteral("Id"), QStringLiteral("Id"));
}

void TCBCRef::DefineFields() {
  MapRoles(this);
  GridClass = &TGridCbcRef::staticMetaObject;
  EditFormClass = &TFormCbcRef::staticMetaObject;
}

TCbc17Ref::TCbc17Ref(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TCBCRef(List, TableName, Caption) {}

namespace {
// Adds a length test to the inherited condition and keeps that condition in force. With an empty
// prefix and length 20 the added part is length(rtrim(Shifr))=20; trailing blanks do not count.
QString WithLength(const QString& Base, const QString& Prefix, int Length) {
  QString where = Base;
  AppendAndCond(where, QStringLiteral("length(rtrim(") + Prefix + QStringLiteral("Shifr))=") + SqlIntLiteral(Length));
  return where;
}
}  // namespace

// The length tested is 20 characters, not the 17 of the class name.
QString TCbc17Ref::GetBaseWhere() const { return WithLength(TCBCRef::GetBaseWhere(), GetAliasPrefix(), 20); }

TCbc20Ref::TCbc20Ref(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TCBCRef(List, TableName, Caption) {}

// Here too the class name and the length differ: codes of 23 characters are kept.
QString TCbc20Ref::GetBaseWhere() const { return WithLength(TCBCRef::GetBaseWhere(), GetAliasPrefix(), 23); }

TBudgetRef* BudgetRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Budget, kBudgetRef); }
TCBCRef* CbcRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Cbc, kCbcRef); }
TCBCRef* Cbc17Ref() { return CurrentDatabase()->RefList().GetCachedRef(State().Cbc17, kCbc17Ref); }
TCBCRef* Cbc20Ref() { return CurrentDatabase()->RefList().GetCachedRef(State().Cbc20, kCbc20Ref); }

// The base class handles the control first, then a lookup control gets its settings. Other kinds
// of control fail the cast and pass through unchanged, and the label is set only if it is a
// QLabel.
void TAmbFldBudEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    lookup->FilterType = AmbEFTLeft;
    lookup->AutoShow = true;
    if (auto* label = qobject_cast<QLabel*>(lookup->LabelControl())) label->setText(QStringLiteral("Бюджет"));
  }
}

// Makes the lookup work by the code text: shifr is both the drop-down key and the edited field,
// while name is what it displays. A control of another type is left alone.
void SetupCodeTextLookup(QObject* Control) {
  if (auto* lookup = qobject_cast<TAmbFldRefLookupCustom*>(Control)) {
    lookup->DropDownKeyName = QStringLiteral("shifr");
    lookup->EditFieldName = QStringLiteral("shifr");
    lookup->SetDisplayFieldName(QStringLiteral("name"));
    lookup->AutoShow = true;
  }
}

void TAmbFldCBCEventer::SetControl(QObject* Control) {
  TAmbFldRefEventer::SetControl(Control);
  SetupCodeTextLookup(Control);
}

// ---- current budget ----

TTableRec* BudgetChoiceRecord() {
  // Record and source are built together on first use, so a non-null Choice means that Source
  // exists too.
  TBudgetState& s = State();
  if (!s.Choice) {
    s.Choice = std::make_unique<TTableRec>();
    s.Choice->SetRecName(QStringLiteral("BudgetChoice"));
    s.Choice->DeclareFields({"BudCode INT"});
    s.Source = std::make_unique<TBudRecSource>();
    s.Source->SetTableRec(s.Choice.get());
    // Attached last, so nothing during the setup above can reach the handler and overwrite the
    // stored setting.
    s.Source->OnRecordChanged = BudCodeChanged;
  }
  return s.Choice.get();
}

TBudRecSource* BudgetChoiceSource() {
  // Called for its side effect: it creates the source if this is the first use.
  BudgetChoiceRecord();
  return State().Source.get();
}

int CurrentBudCode() { return BudgetChoiceRecord()->FieldByName(QStringLiteral("BudCode"))->GetAsInteger(); }

void SetCurrentBudCode(int Code) {
  TFldRec* f = BudgetChoiceRecord()->FieldByName(QStringLiteral("BudCode"));
  // An unchanged code is not assigned again, which avoids a needless reload and settings write.
  // The null test lets an explicit 0 be stored in a field that has no value yet.
  if (f->GetAsInteger() != Code || f->IsNull()) f->SetAsInteger(Code);
}

// Both texts come from the cache that BudCodeChanged fills. They stay empty until a change of the
// code has been handled, and reading them does not create the choice record.
QString CurrentBudShifr() { return State().Shifr; }
QString CurrentBudName() { return State().Name; }

// ---- sources of finance ----

QString SrcFinName(int Code) {
  switch (Code) {
    case 1: return QStringLiteral("Бюджет");
    case 2: return QStringLiteral("ПД");
    case 3: return QStringLiteral("ЦС и БП");
    default: return {};
  }
}

void FillSrcFinList(QStringList& List) {
  List.clear();
  // Gives lines of the form name;code. Code 0 has no name, so the first line is ";0" and offers an
  // empty choice.
  for (int code = 0; code <= 3; ++code) List << SrcFinName(code) + QLatin1Char(';') + QString::number(code);
}

void ShowSrcFinNames(TDataSet* DataSet) {
  // The handler captures nothing, so it does not depend on this call's variables after the return.
  // Null values and codes outside 1 to 3 show as empty text.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("SrcFin")) : nullptr)
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : SrcFinName(F.AsInteger()); };
}

// Codes 1, 2 and 3 give 1, 2 and 4. Any other code gives 0, which matches no mask.
int SrcFinBit(int Code) { return Code >= 1 && Code <= 3 ? 1 << (Code - 1) : 0; }

// The inverse of SrcFinBit for a whole mask: 5 gives codes 1 and 3. Bits above the third are
// ignored and the result is in ascending order.
QList<int> SrcFinBitsToSet(int Mask) {
  QList<int> codes;
  for (int code = 1; code <= 3; ++code)
    if (Mask & SrcFinBit(code)) codes << code;
  return codes;
}

QString SrcFinSetCondition(const QList<int>& Codes, const QString& FieldName) {
  QList<int> codes = Codes;
  // std::unique removes only neighbouring duplicates, so the sort must come first. Codes 3, 1, 3
  // become 1, 3 and give "IN (1,3)"; a single code left gives a plain equality.
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  // No codes means no condition, not a condition that matches nothing; the caller gets an empty
  // string.
  if (codes.isEmpty()) return {};
  if (codes.size() == 1) return FieldName + QLatin1Char('=') + SqlIntLiteral(codes.first());
  QStringList items;
  for (int c : codes) items << SqlIntLiteral(c);
  return FieldName + QStringLiteral(" IN (") + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TSrcFinGetText::GetText(TField& Sender, QString& Text, bool DisplayText) {
  (void)DisplayText;
  Text = Sender.IsNull() ? QString() : SrcFinName(Sender.AsInteger());
}

// ---- filter fields ----

namespace {

// Appends the field after those Parent already has, since the current count is used as its
// position. Number is the reference to select from.
TFltSelect* AddRefFilter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Title,
                         const QString& Key, int Number, bool ByShifr) {
  TFltSelect* f = AddFltSelect(Filter, Parent, FltFieldCount(Filter, Parent), Key, Title, QString(), FieldName, Number,
                               true);
  f->ByShifr = ByShifr;
  return f;
}

TFltBits* AddSrcFin(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName, bool Mask) {
  // The cast is unchecked, so the class name passed here must stay in step with TFltBits. A
  // negative Position means the end of the parent's list.
  auto* f = static_cast<TFltBits*>(CreateFltField(QStringLiteral("TFltBits"), Filter, Parent, FieldName, QString(),
                                                  QStringLiteral("Источник финансирования"), QStringLiteral("FltSrcFin"),
                                                  Position < 0 ? FltFieldCount(Filter, Parent) : Position));
  f->AsList = !Mask;
  QStringList lines;
  // Only the list form can offer 0, since a mask has no bit for an undefined source.
  if (!Mask) lines << QStringLiteral("Не определен;0");
  for (int code = 1; code <= 3; ++code)
    lines << SrcFinName(code) + QLatin1Char(';') + QString::number(Mask ? SrcFinBit(code) : code);
  f->SetChoiceList(&lines);
  return f;
}

}  // namespace

TFltSelect* AddBudgetFilter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName) {
  return AddRefFilter(Filter, Parent, FieldName, QStringLiteral("Бюджет"), QStringLiteral("FltBudget"), kBudgetRef, false);
}

TFltSelect* AddCbcFilter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Title,
                         const QString& Key) {
  return AddRefFilter(Filter, Parent, FieldName, Title, Key, kCbcRef, true);
}

TFltSelect* AddCbc17Filter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Title,
                           const QString& Key) {
  return AddRefFilter(Filter, Parent, FieldName, Title, Key, kCbc17Ref, true);
}

TFltSelect* AddCbc20Filter(TDBFlt* Filter, TFltField* Parent, const QString& FieldName, const QString& Title,
                           const QString& Key) {
  return AddRefFilter(Filter, Parent, FieldName, Title, Key, kCbc20Ref, true);
}

TFltBits* AddSrcFinFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName) {
  return AddSrcFin(Filter, Parent, Position, FieldName, false);
}

TFltBits* AddSrcFinMaskFilter(TDBFlt* Filter, TFltField* Parent, int Position, const QString& FieldName) {
  return AddSrcFin(Filter, Parent, Position, FieldName, true);
}

void ResetBudgetState() {
  TBudgetState& s = State();
  s.Budget = nullptr;
  s.Cbc = s.Cbc17 = s.Cbc20 = nullptr;
  // The source goes first because it holds a pointer to the choice record. The references above
  // are only forgotten, and the stored budget setting is not touched.
  s.Source.reset();
  s.Choice.reset();
  s.Shifr.clear();
  s.Name.clear();
}

namespace {

// The constant exists so that its initializer runs the registrations. All three code references
// share one name and caption and are told apart by their number and class.
const bool GBudgetRegistered = [] {
  RegisterRefClass<TBudgetRef>(kBudgetRef, QStringLiteral("Budzh"), QStringLiteral("Бюджеты"));
  const QString cbc = QStringLiteral("Коды бюджетной классификации");
  RegisterRefClass<TCBCRef>(kCbcRef, QStringLiteral("CBC"), cbc);
  RegisterRefClass<TCbc17Ref>(kCbc17Ref, QStringLiteral("CBC"), cbc);
  RegisterRefClass<TCbc20Ref>(kCbc20Ref, QStringLiteral("CBC"), cbc);
  return true;
}();

}  // namespace

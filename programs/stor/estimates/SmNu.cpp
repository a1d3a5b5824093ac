/*
 * Makes the calculation codes a reference whose searches and selection window can be narrowed to
 * some kinds and codes. ResolveTextIn stores both restrictions in the reference,
 * GetSearchCondition turns them into SQL and PrepareSelectWindow passes the kinds on to the list.
 * CalcCodeRef hands out a cached object, so restrictions set through it stay in force until they
 * are set again.
 */
#include "SmNu.h"

#include "AmbDatabase.h"
#include "FormNU.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {

// The position is the bit number in a set of kinds, so a new order would change the meaning of the
// sets callers pass.
constexpr int kKinds[3] = {0, 6, 7};

TSMNURef* gCalcCodeRef = nullptr;

// The code list made of the integers of Text only, so that nothing else reaches the SQL.
QString CleanCodeList(const QString& Text) {
  // "3, x,,12" becomes "3,12". A text without a single integer gives an empty list, which callers
  // take as no restriction.
  QStringList codes;
  for (const QString& part : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = part.trimmed().toInt(&ok);
    if (ok) codes << SqlIntLiteral(n);
  }
  return codes.join(QLatin1Char(','));
}

const bool GRegistered = [] {
  RegisterRefClass<TSMNURef>(kSmNuRef, QStringLiteral("SMNU"), QStringLiteral("Расчетные коды"));
  return true;
}();

}  // namespace

QString SmKindName(int Kind) {
  switch (Kind) {
    case 0: return QStringLiteral("Итоговая сумма");
    case 6: return QStringLiteral("Налог");
    case 7: return QStringLiteral("Начисление");
    default: return QString();
  }
}

QString NuTypeCondition(unsigned char Set) {
  QStringList kinds;
  // Set 6 has bits 1 and 2, which pick kinds 6 and 7; Set 2 has bit 1 alone and gives "=6".
  for (int i = 0; i < 3; ++i)
    if (Set & (1u << i)) kinds << QString::number(kKinds[i]);
  if (kinds.isEmpty()) return QString();
  if (kinds.size() == 1) return QLatin1Char('=') + kinds.front();
  return QStringLiteral(" IN (") + kinds.join(QLatin1Char(',')) + QLatin1Char(')');
}

TSMNuRec::TSMNuRec(const QString& DatabaseName) {
  SetRecName(QStringLiteral("SmNU"));
  CreateOn(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetKeyFields(QStringLiteral("Code"), QString());
}

TSMNURef::TSMNURef(TRefListClass* List, const QString& TableName, const QString& Caption) : TRefClass(List, TableName, Caption) {}

std::unique_ptr<TTableRec> TSMNURef::CreateRecord() { return std::make_unique<TSMNuRec>(GetDatabaseName()); }

void TSMNURef::DefineFields() {
  MapField(RefRoleCode, QStringLiteral("Code"));
  MapField(RefRoleShifr, QStringLiteral("Code"));
  MapField(RefRoleName, QStringLiteral("Name"));
  GridClass = &TGridNU::staticMetaObject;
}

void TSMNURef::PrepareSelectWindow(QWidget* Window) {
  if (auto* grid = qobject_cast<TGridNU*>(Window)) grid->SetShownKinds(Kinds);
}

int TSMNURef::FindByText(const QString& Text, bool IncludeDeleted) {
  bool ok = false;
  const int n = Text.trimmed().toInt(&ok);
  // The number is written out afresh, so " 012 " is looked up as "12".
  return TRefClass::FindByText(QString::number(ok ? n : 0), IncludeDeleted);
}

void TSMNURef::GetSearchCondition(bool ByShifr, const QString& Text, QString& Where, bool Exact, bool IncludeDeleted) const {
  (void)ByShifr, (void)Exact, (void)IncludeDeleted;
  Where.clear();
  const QString p = GetAliasPrefix();
  // An empty text adds no test of the code, while a text that is no number asks for code 0.
  if (!Text.isEmpty()) {
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    AppendAndCond(Where, p + QStringLiteral("Code = ") + SqlIntLiteral(ok ? n : 0));
  }
  if (const QString codes = CleanCodeList(CodeList); !codes.isEmpty())
    AppendAndCond(Where, p + QStringLiteral("Code IN (") + codes + QLatin1Char(')'));
  if (Kinds != 0 && Kinds != kAllNuTypes) AppendAndCond(Where, p + QStringLiteral("nutype ") + NuTypeCondition(Kinds));
}

bool TSMNURef::ResolveTextIn(Variant& Key, QString& Text, const QString& Codes, unsigned char NewKinds, QString& Name, bool ShowWindow,
                             bool Required) {
  // Must precede ResolveText, since the search condition and the window read these members. They
  // are not put back afterwards.
  if (Kinds != NewKinds) Kinds = NewKinds;
  if (CodeList != Codes) CodeList = Codes;
  return ResolveText(Key, Text, Name, false, ShowWindow, Required, false, false, nullptr, false);
}

TSMNURef* CalcCodeRef() { return CurrentDatabase()->RefList().GetCachedRef(gCalcCodeRef, kSmNuRef); }

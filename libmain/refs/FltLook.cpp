/*
 * Combines the conditions of child fields into one SQL condition and builds the ready-made group
 * of shifr, name and reference choice. The children hold the actual values; the group reads their
 * on state for its text and asks those that are on for their SQL. It can be switched on only after
 * a child is on, and switching it off reaches down to the children the user may edit.
 */
#include "FltLook.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "FltSelect.h"
#include "FltString.h"
#include "SqlUtils.h"

namespace {
QString Bit(bool B) { return B ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

// ---- TFltLook ----

TFltLook::TFltLook(QObject* Owner) : TFltField(Owner) {
  // A plain group starts hidden; TFltSpr makes itself visible again in its own constructor.
  Visible = false;
  FCanExpand = true;
}

// Lists the titles of the children that are on, not their values: with two on it gives
// "[Шифр;Наименование]". DescribeValue is the variant that adds the values.
QString TFltLook::GetValueText(int Index) const {
  if (Index != 0) return {};
  QStringList titles;
  for (int i = 0; i < GetChildCount(); ++i)
    if (GetChild(i)->GetIsOn()) titles << GetChild(i)->Title;
  const QString text = QLatin1Char('[') + titles.join(QLatin1Char(';')) + QLatin1Char(']');
  return FInverted ? QStringLiteral("исключая ") + text : text;
}

QString TFltLook::DescribeValue() const {
  QStringList parts;
  for (int i = 0; i < GetChildCount(); ++i) {
    const TFltField* c = GetChild(i);
    if (c->GetIsOn()) parts << c->Title + QStringLiteral(": ") + c->DescribeValue();
  }
  return QLatin1Char('{') + parts.join(QLatin1Char(';')) + QLatin1Char('}');
}

void TFltLook::SetIsOn(bool On) {
  if (On == GetIsOn()) return;
  if (On) {
    bool any = false;
    for (int i = 0; i < GetChildCount() && !any; ++i) any = GetChild(i)->GetIsOn();
    // With no child on, the request to switch on is dropped without a notification.
    if (!any) return;
  } else {
    // Children with UsrEdit false keep their state, so a condition fixed by the program survives
    // the user switching the group off.
    for (int i = 0; i < GetChildCount(); ++i)
      if (GetChild(i)->UsrEdit) GetChild(i)->SetIsOn(false);
  }
  FIsOn = On;
  DoChange();
}

QString TFltLook::BuildSql() {
  if (GetChildCount() == 0 || !GetIsOn()) return {};
  QStringList conds;
  for (int i = 0; i < GetChildCount(); ++i) {
    TFltField* c = GetChild(i);
    if (!c->GetIsOn() || !c->ToSQL) continue;
    const QString cond = c->GetSql().trimmed();
    if (!cond.isEmpty()) conds << cond;
  }
  // Children may be on and still give no condition. Returning here avoids empty parentheses or a
  // sub-select with a bare WHERE.
  if (conds.isEmpty()) return {};
  const QString text = conds.join(WithOR ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
  if (SelectInJoin) return QStringLiteral("((") + text + QStringLiteral("))");
  // All four texts go into one arg call, which substitutes in a single pass. With chained calls a
  // pattern such as LIKE '%1%' inside the condition would itself be taken for a place marker.
  return QStringLiteral("(%1 IN (SELECT DISTINCT %2 FROM %3 WHERE %4))").arg(GetQualifiedColumn(), RelFld, RelTab, text);
}

bool TFltLook::SaveToStrings(QStringList* Strings) const {
  if (!TFltField::SaveToStrings(Strings)) return false;
  *Strings << QStringLiteral("WithOR=") + Bit(WithOR);
  return true;
}

bool TFltLook::LoadFromStrings(const QStringList& Strings, bool& Partial) {
  QString v;
  // A missing key keeps the current WithOR and only marks the load as partial; the base keys are
  // still read.
  if (FindStringsValue(&Strings, QStringLiteral("WithOR"), v)) WithOR = StateInt(v) != 0;
  else Partial = true;
  LoadBaseKeys(Strings, Partial);
  DoChange();
  return true;
}

// ---- TFltSpr ----

TFltSpr::TFltSpr(QObject* Owner) : TFltLook(Owner) {
  Title = QStringLiteral("Справочник и наименование");
  Visible = true;
  FShifr = new TFltString(this);
  FShifr->Title = QStringLiteral("Шифр");
  FShifr->SetOptions(FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike));
  FShifr->SetIsOn(false);
  FShifr->UsrEdit = false;
  FShifr->SetParentField(this);
  FName = new TFltString(this);
  FName->Title = QStringLiteral("Наименование");
  FName->SetOptions(FltOpt(fsoSubMStr) | FltOpt(fsoAstAsLike));
  FName->SetIsOn(false);
  FName->SetParentField(this);
  FCode = new TFltSelect(this);
  FCode->SetTitle(QStringLiteral("Из справочника"));
  FCode->SetParentField(this);
  RenameChildren();
  // The children's names follow the group's: renaming it to "Org" gives "Org_Shifr", "Org_Name"
  // and "Org_Code".
  connect(this, &QObject::objectNameChanged, this, [this] { RenameChildren(); });
}

void TFltSpr::RenameChildren() {
  const QString n = objectName();
  FShifr->setObjectName(n + QStringLiteral("_Shifr"));
  FName->setObjectName(n + QStringLiteral("_Name"));
  FCode->setObjectName(n + QStringLiteral("_Code"));
}

int TFltSpr::SysNo() const { return FCode->Ref() ? FCode->Ref()->GetNumber() : 0; }

void TFltSpr::SetSysNo(int Value) {
  // The reference number has to be set first, because the next line reads the capability from the
  // reference that is then current. Without a reference, multiple selection is turned off.
  FCode->ChangeSprNum(Value);
  FCode->SetMultiSelected(FCode->Ref() && FCode->Ref()->SelectionTableSupport);
}

QString TFltSpr::CodeFieldName() const { return FCode->FieldName; }
void TFltSpr::SetCodeFieldName(const QString& Value) { FCode->FieldName = Value; }
QString TFltSpr::NameFieldName() const { return FName->FieldName; }
void TFltSpr::SetNameFieldName(const QString& Value) { FName->FieldName = Value; }

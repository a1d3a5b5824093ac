/*
 * Ties each employee row to the centre in its Reg field. The CouName column needs both the select
 * expression and the join under the alias Cou, so those overrides must change together. The base
 * refreshes the commands on every change of row, and GetCommandEnabled then judges the row by its
 * own Reg.
 */
#include "GridEmpCou.h"

#include "ChildFormAvto.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "Employee.h"
#include "FldRec.h"
#include "TableRec.h"
#include "WindowActions.h"

TGridEmpCou::TGridEmpCou(QWidget* Parent) : TGridEmpRef(Parent) {}

void TGridEmpCou::GetColumns(QStringList& List) {
  TGridEmpRef::GetColumns(List);
  // Before the hidden key column, which stays last.
  const int at = List.isEmpty() ? 0 : int(List.size()) - 1;
  // With four base columns this inserts at 3, between the third column and the key.
  List.insert(at, QStringLiteral("ЦОУ;CouName;10"));
}

QString TGridEmpCou::GetSelectFields() {
  QString list = TGridEmpRef::GetSelectFields();
  AddSelectField(list, QStringLiteral("Reg"));
  return list + QLatin1Char(',') + CouRef()->QualifiedName(QStringLiteral("Cou")) + QStringLiteral(" CouName");
}

void TGridEmpCou::AddJoins(QStringList& Sql) {
  TGridEmpRef::AddJoins(Sql);
  Sql << CouRef()->GetJoin(QStringLiteral("Cou"), Ref()->GetAliasPrefix() + QStringLiteral("Reg"));
}

void TGridEmpCou::EnsureFilterFields() {
  // Must be tested before the base call, which itself adds fields: tested afterwards, the centre
  // filter would never be added.
  if (DBFlt()->GetFieldCount() > 0) return;
  TGridEmpRef::EnsureFilterFields();
  AddCouRefFilter(DBFlt(), Ref()->GetAliasPrefix() + QStringLiteral("Reg"), nullptr, QString(), QStringLiteral("FltCou"));
}

bool TGridEmpCou::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridEmpRef::SetupEditForm(Action, Form);
  auto* edit = qobject_cast<TChildFormAvto*>(Form);
  TFldsRec* rec = edit ? edit->GetRecord() : nullptr;
  if (rec && (Action == actAdd || Action == actCopy))
    if (TFldRec* reg = rec->FindField(QStringLiteral("Reg"))) reg->SetAsInteger(OwnCouNo());
  return result;
}

void TGridEmpCou::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridEmpRef::GetCommandEnabled(Control, Enabled);
  if (!HasRecords()) return;
  const int action = TagAction(ControlTag(Control));
  if (action != actChange && action != actDelete && action != actCopy) return;
  const bool allowed = CouAllowed(RowInteger(QStringLiteral("Reg")));
  // Copying is worked out anew and may switch on what the base had switched off; changing and
  // deleting are only narrowed.
  if (action == actCopy) Enabled = allowed && InActionSet(actCopy, Actions) && InActionSet(actCopy, Rights);
  else Enabled = Enabled && allowed;
}

/*
 * Extends the reference list with the kind, path and accounts of a journal, each only where the
 * section's journal table has that field. GetColumns and GetSelectFields make the same three
 * tests, so a column added here is also selected; a new field must go into both. AfterOpen then
 * turns the stored kind and path into display text.
 */
#include "GridZho_.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "ChildFormAvto.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldRec.h"
#include "GridTemplate.h"
#include "WindowActions.h"

TGridZho_::TGridZho_(QWidget* Parent) : TGridSpr(Parent) { GridTemplate->Version = 2; }

void TGridZho_::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  TBuhSection* section = BuhSection();
  // Without a section the list keeps just the base columns, and GetSelectFields likewise adds
  // nothing.
  if (!section) return;
  const QString a = Ref()->GetAliasPrefix();
  const QString size = QString::number(AccPathSize());
  if (HasZhoKind(section)) List << QStringLiteral("Тип;") + a + QStringLiteral("Kind;10");
  if (HasZhoPath(section)) List << QStringLiteral("Счет;") + a + QStringLiteral("Path;") + size;
  if (HasZhoAcc(section)) List << QStringLiteral("Счета;") + a + QStringLiteral("Acc;") + size;
}

QString TGridZho_::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  if (TBuhSection* section = BuhSection()) {
    if (HasZhoKind(section)) AddSelectField(list, QStringLiteral("Kind"));
    if (HasZhoPath(section)) AddSelectField(list, QStringLiteral("Path"));
    if (HasZhoAcc(section)) AddSelectField(list, QStringLiteral("Acc"));
  }
  return list;
}

void TGridZho_::AfterOpen() {
  TGridSpr::AfterOpen();
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  // The field is looked up because it may not have been selected. A null kind shows as blank and
  // does not reach ZhoKindText.
  if (TField* kind = ds->FindField(QStringLiteral("Kind")))
    kind->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : ZhoKindText(F.AsInteger()); };
  if (TField* path = ds->FindField(QStringLiteral("Path")))
    path->OnGetText = [](TField& F, QString& Text, bool) { Text = FullAccountText(QString(), F.AsString().trimmed(), QString()); };
}

// The presets change the record only after the base has set up the form, and its result is
// returned unchanged. The chart is set on adding only; a copy keeps the one in its record.
bool TGridZho_::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridSpr::SetupEditForm(Action, Form);
  auto* edit = qobject_cast<TChildFormAvto*>(Form);
  TFldsRec* rec = edit ? edit->GetRecord() : nullptr;
  if (!rec) return result;
  if (Action == actAdd)
    if (TFldRec* plan = rec->FindField(QStringLiteral("plan_id"))) plan->SetAsString(CurrentPlanId());
  if (Action == actCopy)
    if (TFldRec* src = rec->FindField(QStringLiteral("SrcCode"))) src->SetAsInteger(0);
  return result;
}

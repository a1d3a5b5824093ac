/*
 * Adds the closing date to the budget window and the budget list, but only where it exists: the
 * window asks the record it is given, the list asks its reference. The editor is built once in the
 * constructor and then shown or hidden with each record.
 */
#include "FormBudget.h"

#include "Budget.h"
#include "DateTimeEdit.h"
#include "FldRec.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFormBudget::TFormBudget(QWidget* Parent) : TFormRef(Parent) {
  PDateClose = new QWidget(PMain);
  PDateClose->setObjectName(QStringLiteral("PDateClose"));
  auto* h = new QHBoxLayout(PDateClose);
  h->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("Дата закрытия"), PDateClose);
  label->setMinimumWidth(90);
  EDateClose = new TCustomDateEdit(PDateClose);
  EDateClose->setObjectName(QStringLiteral("EDateClose"));
  EDateClose->SetFieldName(QStringLiteral("DateClose"));
  EDateClose->SetLabelControl(label);
  h->addWidget(label);
  h->addWidget(EDateClose);
  h->addStretch(1);
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(PDateClose);
}

void TFormBudget::SetRecord(TFldsRec* Rec) {
  TFormRef::SetRecord(Rec);
  // A null Rec counts as having no closing date, so the row is hidden then too.
  const bool has = Rec && Rec->FindField(QStringLiteral("DateClose"));
  PDateClose->setVisible(has);
  EDateClose->setVisible(has);
}

TGridBudget::TGridBudget(QWidget* Parent) : TGridSpr(Parent) {}

namespace {
// False for a null Ref as well as for one that is not a TBudgetRef: the cast gives null for both.
bool HasDateClose(TCustomRef* Ref) {
  auto* budget = dynamic_cast<TBudgetRef*>(Ref);
  return budget && budget->HasDateClose();
}
}  // namespace

void TGridBudget::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  // GetSelectFields adds the field under the same test; change both together, or the column and
  // the query disagree.
  if (HasDateClose(Ref())) List << QStringLiteral("Закрытие;") + Ref()->GetAliasPrefix() + QStringLiteral("DateClose;10");
}

QString TGridBudget::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  if (HasDateClose(Ref())) list += QLatin1Char(',') + Ref()->GetAliasPrefix() + QStringLiteral("DateClose");
  return list;
}

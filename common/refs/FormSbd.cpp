/*
 * Adds a full-name row to the end of the subdivision edit window and keeps it in step with the
 * short name. The constructor builds the row and hooks two callbacks on eName that share FOldName:
 * the first saves the name held before an update, the second compares the full name with it.
 * SetRef decides from the table's fields whether the row is shown.
 */
#include "FormSbd.h"

#include "CustomRef.h"

#include "FldEdit.h"
#include "FldRec.h"
#include "TableRec.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFormSbd::TFormSbd(QWidget* Parent) : TFormRef(Parent) {
  PFullName = new QWidget(PMain);
  PFullName->setObjectName(QStringLiteral("PFullName"));
  auto* row = new QHBoxLayout(PFullName);
  row->setContentsMargins(0, 0, 0, 0);
  LFullName = new QLabel(QStringLiteral("Полное наименование"), PFullName);
  LFullName->setObjectName(QStringLiteral("LFullName"));
  LFullName->setMinimumWidth(90);
  EFullName = new TFldEdit(PFullName);
  EFullName->setObjectName(QStringLiteral("EFullName"));
  EFullName->SetFieldName(QStringLiteral("FullName"));
  EFullName->SetLabelControl(LFullName);
  EFullName->setMinimumWidth(320);
  row->addWidget(LFullName);
  row->addWidget(EFullName, 1);
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(PFullName);

  eName->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec* Field, const QString&) {
    FOldName = Field ? Field->GetAsString() : QString();
  };
  eName->OnUpdateRecord = [this](QObject*, TFldsRec* Rec, TFldRec* Field, const QString&) {
    // isHidden looks only at the row's own flag, so this works even while the window itself is not
    // on screen.
    if (!Rec || !Field || PFullName->isHidden()) return;
    TFldRec* full = Rec->FindField(QStringLiteral("FullName"));
    // A full name of its own stays; one that merely repeated the name follows it.
    if (!full || full->GetAsString().compare(FOldName, Qt::CaseInsensitive) != 0) return;
    // The comparison ignores case: with name "Audit" and full name "AUDIT", renaming to "Control"
    // makes both "Control", while "Audit department" would be left alone.
    full->SetAsString(Field->GetAsString());
    EFullName->ShowFieldValue();
  };
}

TFormSbd::~TFormSbd() = default;

void TFormSbd::SetRef(TCustomRef* Ref) {
  TFldsRec* rec = GetRecord();
  // The form's own record decides when there is one; the reference's record is asked only in its
  // absence.
  const bool has = (rec && rec->FindField(QStringLiteral("FullName"))) ||
                   (!rec && Ref && Ref->Record() && Ref->Record()->FindField(QStringLiteral("FullName")));
  PFullName->setVisible(has);
  if (!has) EFullName->SetFieldName(QString());
  TFormRef::SetRef(Ref);
}

/*
 * Adds an account line to the reference edit window; with the accounting section present the
 * account is mandatory, and updating it copies the account's name into the code's name, otherwise
 * the line is hidden.
 */
#include "FormShpz.h"

#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "FldEdit.h"
#include "QueryUtils.h"
#include "RefFormRows.h"
#include "SqlUtils.h"

#include <memory>

TFormShpz::TFormShpz(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("ШПЗ");
  EAcc = AddRefFormLookup(this, QStringLiteral("Счет"), QStringLiteral("EAcc"), QStringLiteral("Account"));
  PAcc = RefFormLine(EAcc);
  if (BuhSection()) {
    EAcc->Required = true;
    EAcc->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { EAccUpdateRecord(); };
  } else {
    PAcc->setVisible(false);
  }
}

void TFormShpz::SetRef(TCustomRef* Ref) {
  if (Ref && BuhSection()) BindRefFormLookup(EAcc, BuhPlanRef());
  TFormRef::SetRef(Ref);
}

void TFormShpz::EAccUpdateRecord() {
  TFldsRec* rec = GetRecord();
  const TFldRec* acc = rec ? rec->FindField(QStringLiteral("Account")) : nullptr;
  if (!acc || acc->GetAsString().trimmed().isEmpty()) return;
  const QString name = AccountNameOf(acc->GetAsString().trimmed());
  // An empty account, or one without a name, leaves the present name alone. Otherwise the name is
  // overwritten and its editor shows the new value.
  if (name.isEmpty()) return;
  if (TFldRec* f = rec->FindField(QStringLiteral("Name"))) f->SetAsString(name);
  eName->ShowFieldValue();
}

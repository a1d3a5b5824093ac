/*
 * Decides which commands a list of an owner's rows may offer, from two tests: whether the owner
 * has a stored Id, and whether the cursor is on the totals row.
 */
#include "GridZakPage.h"

#include "DataSet.h"
#include "FldRec.h"

TGridZakPage::TGridZakPage(QWidget* Parent) : TGridTools(Parent) {}

// FRec is freed after this body but before the base destructor, so the base has to let go of the
// record here.
TGridZakPage::~TGridZakPage() { SetRecord(nullptr); }

int TGridZakPage::OwnerCode() const {
  const TFldRec* id = MasterRecord ? MasterRecord->FindField(QStringLiteral("Id")) : nullptr;
  return id && !id->IsNull() ? id->GetAsInteger() : 0;
}

void TGridZakPage::SetMasterRecord(TFldsRec* Rec) {
  // As a page the list never runs Execute, which makes the record.
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
}

bool TGridZakPage::OnTotalsRow() const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return true;
  TField* all = ds->FindField(QStringLiteral("IsAll"));
  return all && all->AsInteger() == 1;
}

void TGridZakPage::GetCommandEnabled(QObject* Control, bool& Enabled) {
  // The tests below only withdraw what the base has allowed.
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Control == BtnChange || Control == BtnDelete || Control == BtnView || Control == BtnCopy) Enabled = Enabled && !OnTotalsRow();
  if (Control == BtnAdd) Enabled = Enabled && OwnerCode() != 0;
}

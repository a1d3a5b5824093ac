/*
 * Narrows the general payment list to one billing place and leaves the rest to TGridPay.
 * OpenPlacePaymentList finds or creates the window, OpenPlacePayments binds it to the place, and
 * Execute then runs it. The place filter is the source of the place: Reopen, AfterReopen and
 * CheckAction read it afresh through Place, so it has to be set before the list is opened.
 */
#include "GridAgrPay.h"

#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "Budget.h"
#include "DBFlt.h"
#include "DateUtils.h"
#include "FldRec.h"
#include "FltSelect.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridPayDoc.h"
#include "Workplace.h"

namespace {

// A null record or a field the record lacks is skipped silently.
void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr) f->SetAsInteger(Value);
}

}  // namespace

TGridAgrPay::TGridAgrPay(QWidget* Parent) : TGridPay(Parent) {
  setObjectName(QStringLiteral("GridAgrPay"));
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort}));
  if (auto* flt = qobject_cast<TDBFlt*>(Flt)) {
    flt->Title = QStringLiteral("Фильтр (Платежи)");
    // Found by object name among the filter's children; it stays null when there is none, so
    // callers of PayerFilter must check it.
    FPayer = flt->findChild<TFltSelect*>(QStringLiteral("FltCodePay"));
  }
}

QString TGridAgrPay::Place() const { return FltPlace ? FltPlace->Places().trimmed() : QString(); }

void TGridAgrPay::Reopen() {
  const QString place = Place();
  if (TAgrRights* r = AgrRights()) {
    // The place's rights are cut down to the four record actions, then filter and sort are added
    // regardless: a user granted just add and view gets add, view, filter and sort.
    const TActionSet own = r->PaymentActionsByKind(PayerRefOfPlace(place)) & MakeActionSet({actAdd, actChange, actDelete, actView});
    SetRights(own | MakeActionSet({actFilter, actSort}));
    ApplyRights();
  }
  PlaceText = place;
  // The section's places are set before the base class reopens the list.
  if (TBilCustomSection* section = BilSectionOrNull()) {
    section->SetPayPlace(place);
    section->SetBillPlace(place);
    section->SetFltPlaceBill(place);
  }
  TGridPay::Reopen();
}

void TGridAgrPay::AfterReopen() {
  TGridPay::AfterReopen();
  QString caption = PlaceCaption(QStringLiteral("Платежи"), Place());
  if (FltDateReg && FltDateReg->GetIsOn())
    caption += QLatin1Char(' ') + PeriodText(false, TDateTime(FltDateReg->MinOn() ? FltDateReg->MinValue() : 0),
                                             TDateTime(FltDateReg->MaxOn() ? FltDateReg->MaxValue() : 0));
  if (AgrSets().HasBudCode && CurrentBudCode() != 0) {
    const QString name = CurrentBudName().trimmed();
    if (!name.isEmpty()) caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  setWindowTitle(caption);
}

void TGridAgrPay::CheckAction(int& Action, const Variant& Key) {
  TGridPay::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  const QString place = Place();
  const TBilPlace* p = PlaceList().FindPlace(place);
  if (TFldRec* rate = DataRec->FindField(QStringLiteral("TaxPayRate")); rate && p) rate->SetAsFloat(p->TaxPayRate());
  // The payment's own direction decides which side is the place's correspondent: with the
  // direction filter off the clerk chose it from the add button's popup.
  const TFldRec* dir = DataRec->FindField(QStringLiteral("FlgDir"));
  const int payer = PayerRefOfPlace(place);
  // A nonzero FlgDir puts the place's payer reference into sprrec and sprsrc; zero or a missing
  // field puts it into sprpay and sprdst.
  if (dir && dir->GetAsInteger() != 0) {
    SetInt(DataRec, "sprrec", payer);
    SetInt(DataRec, "sprsrc", payer);
  } else {
    SetInt(DataRec, "sprpay", payer);
    SetInt(DataRec, "sprdst", payer);
  }
}

bool TGridAgrPay::RunEditForm(int Action, Variant& Key) {
  // One marked row, or none, takes the ordinary path of the base class.
  if (Action == actDelete && Grid && Grid->SelectedRows().Count() > 1) {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    return DeleteMarkedPayments(&q, Grid);
  }
  return TGridPay::RunEditForm(Action, Key);
}

void OpenPlacePayments(TGridAgrPay* Window, const QString& PlaceId) {
  if (!Window) return;
  const QString place = PlaceId.trimmed();
  if (Window->FltPlace) Window->FltPlace->SetPlaces(place);
  Window->SetSubType(place);
  if (TFltSelect* payer = Window->PayerFilter()) {
    const int ref = PayerRefOfPlace(place);
    // A payer already chosen from the same reference is kept. Otherwise the old value is cleared
    // before the reference number changes, so that a code isn't carried over into another
    // reference.
    if (payer->SprNum() != ref) {
      payer->ClearValue();
      payer->ChangeSprNum(ref);
      payer->SetIsOn(false);
    }
  }
}

void OpenPlacePaymentList(QWidget* Main, int Index) {
  (void)Main;
  const TPlaceList& places = PlaceList();
  if (Index < 0 || Index >= places.Count()) return;
  TGridAgrPay* w = nullptr;
  // Stays true when there is no form list, since the window is then always new. The two flags are
  // set on a new window, while the binding below is repeated for a found one too.
  bool made = true;
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, Index, nullptr, false, w);
  else w = new TGridAgrPay();
  if (made) {
    w->NonModal = true;
    w->FreeOnClose = true;
  }
  OpenPlacePayments(w, places.Places(Index)->Id());
  w->Execute();
}

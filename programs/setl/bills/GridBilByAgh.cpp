/*
 * Keeps the bill list of one contract and fills the bills added from it. The contract arrives as
 * the master record and the bill place as a pointer, and together they supply the parties, numbers
 * and dates of a new bill. An add passes through CheckAction, which may cancel it, then
 * SetupEditForm, then AfterEditForm, all working on the shared DataRec. The hooks installed at the
 * end choose the edit forms and switch on the budget step, so they must be set before a list is
 * used.
 */
#include "GridBilByAgh.h"

#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "BilUtils.h"
#include "Budget.h"
#include "CustomRef.h"
#include "FldRec.h"
#include "FormAgrBil.h"
#include "FormBilMin.h"
#include "SetlParameters.h"

#include <QtCore/QDate>

// Static, so the last SrcFin carries over from one contract's window to the next; it is 0 until an
// add succeeds.
int TGridBilByAgh::LastSrcFin = 0;

namespace {

TFldRec* F(TFldsRec* Rec, const char* Name) { return Rec ? Rec->FindField(QLatin1String(Name)) : nullptr; }

// A missing record, a missing field and a NULL all read as 0, so callers cannot tell them from a
// stored 0.
int IntOf(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = F(Rec, Name);
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = F(Rec, Name)) f->SetAsInteger(Value);
}

void SetText(TFldsRec* Rec, const char* Name, const QString& Value) {
  if (TFldRec* f = F(Rec, Name)) f->SetAsString(Value);
}


}  // namespace

TGridBilByAgh::TGridBilByAgh(QWidget* Parent) : TGridBilCnt(Parent) { setObjectName(QStringLiteral("GridBilByAgh")); }

TGridBilByAgh::~TGridBilByAgh() = default;

// Only the pointer is kept, so the place must outlive the grid; null clears the place id.
void TGridBilByAgh::SetBilPlace(TBilPlace* Place) {
  FBilPlace = Place;
  SetPlace(Place ? Place->Id() : QString());
}

// Returns true even when a record or the place is absent and nothing was filled, so the result
// does not show that the fields were set.
bool TGridBilByAgh::FillNewBill(TFldsRec* Rec) {
  TFldsRec* agr = MasterRecord;
  if (!Rec || !agr || !FBilPlace) return true;
  SetInt(Rec, "flgdir", FBilPlace->Direction);
  SetText(Rec, "place", FBilPlace->Id());
  SetInt(Rec, "CodeType", FBilPlace->DocType());
  SetInt(Rec, "flgcmp", 1);
  // With CorSpr 2, CorCode 40 and RecCode 7, direction 0 gives payer 2/40 and source 1/7, while
  // any other direction gives payer 1/7 and recipient 2/40.
  const int corSpr = IntOf(agr, "CorSpr"), corCode = IntOf(agr, "CorCode"), dept = IntOf(agr, "RecCode");
  if (FBilPlace->Direction != 0) {
    // The department pays the client.
    for (const char* f : {"sprpay", "sprdst"}) SetInt(Rec, f, 1);
    for (const char* f : {"codepay", "codedst"}) SetInt(Rec, f, dept);
    for (const char* f : {"sprrec", "sprsrc"}) SetInt(Rec, f, corSpr);
    for (const char* f : {"coderec", "codesrc"}) SetInt(Rec, f, corCode);
  } else {
    for (const char* f : {"sprrec", "sprsrc"}) SetInt(Rec, f, 1);
    // The recipient comes from the settings here, not from the contract's department, which
    // becomes only the source.
    SetInt(Rec, "coderec", AgrSets().CodeRec);
    SetInt(Rec, "codesrc", dept);
    for (const char* f : {"sprpay", "sprdst"}) SetInt(Rec, f, corSpr);
    for (const char* f : {"codepay", "codedst"}) SetInt(Rec, f, corCode);
  }
  const TFldRec* num = F(agr, "agrnum");
  for (const char* f : {"NumReg", "NumDem"}) SetText(Rec, f, num ? num->GetAsString() : QString());
  const QDate today = QDate::currentDate();
  if (TFldRec* f = F(Rec, "datereg")) f->SetAsDateTime(TDateTime::FromDate(today));
  SetInt(Rec, "pmonth", today.month());
  SetInt(Rec, "pyear", today.year());
  if (TFldRec* f = F(Rec, "DateDem")) f->SetAsDateTime(F(agr, "BegDate") ? F(agr, "BegDate")->GetAsDateTime() : TDateTime());
  SetInt(Rec, "keycnt", IntOf(agr, "AgrKey"));
  return true;
}

void TGridBilByAgh::FillPaymentParams(TFldsRec* Rec) {
  const TPltTrebPorAddPP& pp = PltTrebPorAddPP();
  const std::pair<const char*, const QString*> values[] = {{"Post", &pp.PayKind},     {"AcceptDay", &pp.AcceptTerm}, {"OperPay", &pp.OperKind},
                                                           {"FixPay", &pp.PayPurpose}, {"DatePay", &pp.PayTerm},     {"TurnPay", &pp.PayQueue},
                                                           {"NgBank", &pp.BankCodeText}};
  for (const auto& [field, value] : values) SetText(Rec, field, *value);
}

// Acts only while sprsrc reads as 0, so a consignor already entered is never overwritten.
void TGridBilByAgh::FillConsignor(TFldsRec* Rec) {
  if (!Rec || IntOf(Rec, "sprsrc") != 0) return;
  SetInt(Rec, "sprsrc", 1);
  SetInt(Rec, "codesrc", IntOf(MasterRecord, "RecCode"));
}

void TGridBilByAgh::CheckAction(int& Action, const Variant& Key) {
  TGridBilCnt::CheckAction(Action, Key);
  if (Action == actNone) return;
  if (Action != actAdd) {
    FillConsignor(DataRec);
    return;
  }
  FillNewBill(DataRec);
  SetInt(DataRec, "SrcFin", LastSrcFin);
  // Without the hook, or when it returns false, BudCode is left untouched. Otherwise the current
  // budget is used, and the reference is opened only when that is 0.
  if (BudgetOptionHook && BudgetOptionHook()) {
    int bud = CurrentBudCode();
    if (bud == 0) {
      Variant key;
      QString text;
      TCustomRef* ref = BudgetRef();
      if (!ref || !ref->SelectValue(key, text, true, true) || key.IsNull() || key.ToInt() == 0) {
        // A dismissed choice, a null key or a zero key cancels the whole add, so no bill gets past
        // this step without a budget.
        Action = actNone;
        return;
      }
      bud = key.ToInt();
    }
    SetInt(DataRec, "BudCode", bud);
  }
}

bool TGridBilByAgh::SetupEditForm(int Action, TAmbForm* Form) {
  if (Action == actAdd) {
    // The cast also guards the step: any form other than the short one skips the cost, and a
    // contract without ErrFine gives a default Currency.
    if (auto* min = qobject_cast<TFormBilMin*>(Form); min && FBilPlace && IsDamagePlace(FBilPlace->Id()))
      if (TFldRec* cost = min->DSDop()->FindField(QStringLiteral("LsnCost")))
        cost->SetAsCurrency(F(MasterRecord, "ErrFine") ? F(MasterRecord, "ErrFine")->GetAsCurrency() : Currency());
    // Repeats the filling done in CheckAction and overwrites those fields; SrcFin and BudCode
    // survive because FillNewBill does not touch them.
    FillNewBill(DataRec);
    FillPaymentParams(DataRec);
  } else {
    FillConsignor(DataRec);
  }
  return TGridBilCnt::SetupEditForm(Action, Form);
}

void TGridBilByAgh::AfterEditForm(bool Result, int Action) {
  TGridBilCnt::AfterEditForm(Result, Action);
  // A cancelled add or an edit leaves the remembered value as it was.
  if (Result && Action == actAdd) LastSrcFin = IntOf(DataRec, "SrcFin");
}

void ShowContractBills(TBilPlace* Place, const QString& Suffix, const TActionSet& Allowed, TFldsRec* Contract) {
  auto grid = std::make_unique<TGridBilByAgh>();
  grid->SetMasterRecord(Contract);
  grid->SetBilPlace(Place);
  TActionSet own;
  grid->GetActions(own);
  // The intersection can only narrow the grid's own actions: a right in Allowed that the grid
  // lacks is not added.
  grid->SetActions(own & Allowed);
  const TFldRec* key = F(Contract, "AgrKey");
  grid->SetMasterKey(Variant(key ? key->GetAsInteger() : 0));
  grid->setWindowTitle((Place ? Place->Caption() : QString()) + QLatin1Char(' ') + Suffix);
  // The grid is destroyed when this function returns, after Execute has finished.
  grid->Execute();
}

void InstallSetlBillHooks() {
  TGridBilCnt::EditFormHook = [](int Action) {
    return Action == actAdd ? TFormClass::Of<TFormBilMin>() : TFormClass::Of<TFormAgrBil>();
  };
  // The two forms take the place differently, one through a setter and one through a field; a form
  // of another type is ignored.
  TGridBilCnt::PlaceToFormHook = [](TAmbForm* Form, const QString& Place) {
    if (auto* min = qobject_cast<TFormBilMin*>(Form)) min->SetPlace(Place);
    else if (auto* bil = qobject_cast<TFormAgrBil*>(Form)) bil->PlaceId = Place;
  };
  TGridBilCnt::DeleteMarkedHook = [](TAmbDBGrid* Grid) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    return DeleteMarkedBills(&q, Grid);
  };
  TGridBilCnt::BudgetOptionHook = [] { return AgrSets().HasBudCode && AgrSets().BudCode != 0; };
}

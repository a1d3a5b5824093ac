/*
 * Lists the invoices linked to one source document and keeps those links in step as invoices are
 * added, copied, deleted, generated or disconnected. The common class adds the link table and its
 * condition to the base query, and runs a generation between CheckAction and the opening of the
 * edit window. Derived grids name the source table, preset a plain new invoice in CheckAction and
 * fill a generated one in Generate. Both kinds of add pass through CheckAction first, so a
 * generation starts from the preset record.
 */
#include "GridBilTTT.h"

#include "GridSmHdr.h"
#include "LinkedDocLists.h"
#include "SmRec.h"

#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "ChildFormAvto.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SmBillGen.h"
#include "SmSection.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <memory>

TGridBilTTT::TGridBilTTT(QWidget* Parent) : TGridBilCustom(Parent) {
  BtnGenerate = AddButton("BtnGenerate", QStringLiteral("Генерация"), QStringLiteral("Генерация счета-фактуры"), 1000 + actGenerate);
  BtnDisconnect = AddButton("BtnDisconnect", QStringLiteral("Отсоединить"),
                            QStringLiteral("Разорвать связь с документом,\n\rпородившем счет-фактуру"), 2000 + actDisconnect);
  TActionSet actions = Actions;
  actions.set(actGenerate);
  actions.set(actDisconnect);
  SetActions(actions);
  // Applied again because a virtual call in the base constructor can't reach this class's
  // SetRights, which handles the two link commands. It has to follow SetActions, which makes those
  // commands part of the grid.
  SetRights(Rights);
  CollectActions();
}

// Gives 0 when the master has no key yet.
int TGridBilTTT::GetSrcId() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() ? 0 : key.ToInt();
}

// Null when there is no record or it is of another type; callers test it before use.
TBilRec* TGridBilTTT::BillRec() { return dynamic_cast<TBilRec*>(DataRec); }

// The shared function is called through :: because this member hides its name. Source table,
// destination table and kind come from virtual methods, so derived grids redirect the link without
// touching this code.
void TGridBilTTT::InsertLink(int DstId) { ::InsertLink(QTemp, {GetSrcTbl(), GetSrcId(), GetDstTbl(), DstId, GetKind()}); }

void TGridBilTTT::DeleteLink(int DstId) { ::DeleteLink(QTemp, {GetSrcTbl(), GetSrcId(), GetDstTbl(), DstId, GetKind()}); }

void TGridBilTTT::SetRights(const TActionSet& Set) {
  TActionSet rights = Set;
  SetLinkCommandRights(rights, actGenerate, actDisconnect);
  TGridBilCustom::SetRights(rights);
}

void TGridBilTTT::GetRecordActions(TActionSet& Set) {
  TGridBilCustom::GetRecordActions(Set);
  Set.set(actGenerate);
  Set.set(actDisconnect);
}

bool TGridBilTTT::ExecuteAction(int Action) {
  if (Action == actGenerate) return RunGeneration(*this, BtnGenerate, GenerateMode);
  if (Action == actDisconnect) {
    if (!IsCommandAvailable(BtnDisconnect)) return false;
    BtnDisconnectClick();
    return true;
  }
  return TGridBilCustom::ExecuteAction(Action);
}

// Removes the link and keeps the invoice. After the reopen the invoice no longer meets the link
// condition and leaves the list.
void TGridBilTTT::BtnDisconnectClick() {
  const Variant key = CurrentKey();
  if (key.IsNull() || key.ToInt() == 0) return;
  if (!AskYesNo(BtnDisconnect->toolTip(), windowTitle(), false)) return;
  DeleteLink(key.ToInt());
  Reopen();
}

void TGridBilTTT::CheckAction(int& Action, const Variant& Key) {
  // The master is checked before the base class prepares anything, since an invoice without a
  // source couldn't be linked.
  if (Action == actAdd && !ValidateMaster()) {
    Action = actNone;
    return;
  }
  TGridBilCustom::CheckAction(Action, Key);
}

bool TGridBilTTT::SetupEditForm(int Action, TAmbForm* Form) {
  if (Action == actAdd && GenerateMode) {
    // The whole invoice is stored before its window opens; the window edits it as new.
    if (!Generate()) return false;
    if (auto* edit = qobject_cast<TChildFormAvto*>(Form)) edit->RecordStored = true;
  }
  return TGridBilCustom::SetupEditForm(Action, Form);
}

// The link is written after the base handling and only for a confirmed result with a nonzero key.
// A plain edit changes no link.
void TGridBilTTT::AfterEditForm(bool Result, int Action) {
  TGridBilCustom::AfterEditForm(Result, Action);
  if (!Result) return;
  const TFldRec* key = DataRec ? DataRec->FindField(QStringLiteral("KeyBill")) : nullptr;
  if (!key || key->GetAsInteger() == 0) return;
  if (Action == actAdd || Action == actCopy) InsertLink(key->GetAsInteger());
  else if (Action == actDelete) DeleteLink(key->GetAsInteger());
}

// Unlike the linked list of bills, this one keeps the base filters and adds the link to them. Base
// text "A" becomes "A AND link", while blank text gives the link alone, avoiding a condition that
// starts with AND. No parentheses are added, so a base text with OR has to bring its own.
void TGridBilTTT::GetWhere(QString& Text) {
  TGridBilCustom::GetWhere(Text);
  const QString link = LinkedFromSourceSql({GetSrcTbl(), GetSrcId(), GetDstTbl(), 0, GetKind()}, QStringLiteral("Bil.KeyBill"));
  Text = Text.trimmed().isEmpty() ? link : Text + QStringLiteral(" AND ") + link;
}

void TGridBilTTT::GetBillFrom(QString& Text) {
  TGridBilCustom::GetBillFrom(Text);
  // Put in front, so that any joins in the base text stay next to the tables they belong to.
  Text = QStringLiteral("TblToTbl TTT,") + Text;
}

TGridSmHdrBil::TGridSmHdrBil(QWidget* Parent) : TGridBilTTT(Parent) {
  // The estimate's invoices of the section's direction; both when it names neither.
  TBilCustomSection* section = BilSectionOrNull();
  if (!section || !FltBilFlgDir) return;
  // A direction of 0 or 1 is set as the filter value and switched on; 2 would switch the filter
  // off and show both directions.
  if (section->FlgDirBill > 1) {
    FltBilFlgDir->SetIsOn(false);
  } else {
    FltBilFlgDir->Value = Variant(section->FlgDirBill);
    FltBilFlgDir->SetIsOn(true);
  }
}

void TGridSmHdrBil::CheckAction(int& Action, const Variant& Key) {
  TGridBilTTT::CheckAction(Action, Key);
  if (Action != actAdd || !MasterRecord || !BillRec()) return;
  // The contract's number and date come from the estimate window that shows them.
  TShownContract shown;
  if (auto* window = qobject_cast<TFormSmHdr*>(MasterWindow.data()); window && window->Contract() &&
                                                                     FieldIntOf(window->Contract(), QStringLiteral("CntKey")) != 0) {
    shown.Shown = true;
    shown.Number = FieldTextOf(window->Contract(), QStringLiteral("RegNum"));
    // The date is taken only when it isn't null; the number is passed on regardless.
    if (TFldRec* d = window->Contract()->FindField(QStringLiteral("RegDate")); d && !d->IsNull()) shown.Date = d->GetAsDateTime().ToDate();
  }
  // A type code of 0 is passed when there is no estimate section to give a default.
  PresetBillFromEstimate(*BillRec(), *MasterRecord, EstimateSqlSection() ? SmDefTypeCode() : 0, shown);
}

// The record is tested first, so a missing one gives false without being dereferenced, and no
// window opens.
bool TGridSmHdrBil::Generate() { return BillRec() && GenerateBillFromEstimate(*BillRec(), GetSrcId()); }

TGridBfpBil::TGridBfpBil(QWidget* Parent) : TGridBilTTT(Parent) {}

// Here the master is the bill for payment itself, so the preset needs nothing from the window
// around it.
void TGridBfpBil::CheckAction(int& Action, const Variant& Key) {
  TGridBilTTT::CheckAction(Action, Key);
  if (Action != actAdd || !MasterRecord || !BillRec()) return;
  PresetBillFromBfp(*BillRec(), *MasterRecord);
}

bool TGridBfpBil::Generate() { return BillRec() && GenerateBillFromBfp(*BillRec(), GetSrcId()); }

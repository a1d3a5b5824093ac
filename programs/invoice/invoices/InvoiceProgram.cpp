#include "InvoiceProgram.h"

#include "LedgerProgramHooks.h"
#include "AccReports.h"
#include "DbToolsHooks.h"
#include "InvoiceArm.h"
#include "PrRefPayForm.h"
#include "FormMain.h"
#include "FldCheckBox.h"
#include "FormPay.h"
#include "FormPaysChg.h"
#include "FormProv.h"
#include "GridPay.h"
#include "GridPayGroup.h"
#include "GridPayLsp.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrReZak.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallInvoiceProgram() {
  InstallLedgerProgramHooks();
  // The ledger reports of the accounting menu.
  RegisterAccountReportOpeners();
  // The payment list and window are the bill library's.
  OpenPaymentListHook = [](const TPaymentListRequest& Request) { ShowPaymentList(Request.Direction); };
  // Only here does the allocation list make its entries.
  PayAllocationsMakeEntries = true;
  RegisterPrReZakConfigs();
  ActSverCommentHook = [] { return InvoiceSection() ? InvoiceSection()->Comment : QString(); };
  PaysChgDialogHook = [](QWidget* Owner, TFldsRec* Rec, TPaysChgTicks& Ticks) {
    TFormPaysChg form(Owner);
    form.SetModeAndRecord(actChange, Rec);
    // The payment list changes neither the region nor the account.
    form.pRegion->setVisible(false);
    form.pAccount->setVisible(false);
    if (form.ShowModal() != mrOk) return false;
    Ticks.SrcFin = form.CbSrcFin->isChecked();
    Ticks.CodeType = form.CbCodeType->isChecked();
    Ticks.Place = form.CbPlace->isChecked();
    Ticks.FinCor = form.CbPay->isChecked();
    Ticks.CargoCor = form.CbDst->isChecked();
    Ticks.Crucial = form.CbCrucial->isChecked();
    return true;
  };
}

#include "InvoiceProgram.h"

#include "DbToolsHooks.h"
#include "FormMain.h"
#include "FormPay.h"
#include "FormProv.h"
#include "GridPay.h"
#include "GridPayGroup.h"
#include "GridProv.h"
#include "LibMainHooks.h"
#include "PrReZak.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

void InstallInvoiceProgram() {
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
  InstallEntryFormHooks();
  InstallEntryBookHooks();
  // The payment list and window are the bill library's.
  OpenPaymentListHook = [](const TPaymentListRequest& Request) { ShowPaymentList(Request.Direction); };
  RegisterPrReZakConfigs();
  PayGroupHooks::CreatePayForm = [](QWidget* Owner, const QString&) -> TAmbForm* { return new TFormPay(Owner); };
}

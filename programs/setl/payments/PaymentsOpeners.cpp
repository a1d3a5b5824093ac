/*
 * Ties setl's opener names to the functions that open the payments windows, through lambdas of one
 * common signature that drop the arguments a window doesn't need.
 */
#include "PaymentsOpeners.h"

#include "FormDogFlt.h"
#include "FormPfnCalc.h"
#include "FormRefPay.h"
#include "GridCorCard.h"
#include "GridAgrPay.h"
#include "GridPayLsps.h"
#include "SetlOpeners.h"

void RegisterPaymentsOpeners() {
  RegisterSetlOpener(QStringLiteral("nCalcFine"), [](QWidget* Main, int) { ShowPenaltyAccrual(Main); });
  RegisterSetlOpener(QStringLiteral("nAnalTreb"), [](QWidget* Main, int) { ShowContractAnalysis(Main); });
  // This opener alone passes the index on.
  RegisterSetlOpener(QStringLiteral("TGridAgrPay"), [](QWidget* Main, int Index) { OpenPlacePaymentList(Main, Index); });
  RegisterSetlOpener(QStringLiteral("NPayLsp"), [](QWidget*, int) { OpenPayLspList(); });
  RegisterSetlOpener(QStringLiteral("nRefPay"), [](QWidget*, int) { ShowPayerReconciliation(); });
  RegisterSetlOpener(QStringLiteral("nCorCard"), [](QWidget*, int) { OpenCorCard(false); });
}

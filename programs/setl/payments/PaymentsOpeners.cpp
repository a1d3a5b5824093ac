#include "PaymentsOpeners.h"

#include "FormDogFlt.h"
#include "FormPfnCalc.h"
#include "SetlOpeners.h"

void RegisterPaymentsOpeners() {
  RegisterSetlOpener(QStringLiteral("nCalcFine"), [](QWidget* Main, int) { ShowPenaltyAccrual(Main); });
  RegisterSetlOpener(QStringLiteral("nAnalTreb"), [](QWidget* Main, int) { ShowContractAnalysis(Main); });
}

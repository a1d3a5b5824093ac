/*
 * Ties two opener names to the windows they show; neither opener uses its integer argument.
 */
#include "ClrSyncOpeners.h"

#include "FormSendAgrPacket.h"
#include "GridClrPay.h"
#include "SetlOpeners.h"

void RegisterClrSyncOpeners() {
  RegisterSetlOpener(QStringLiteral("nSendPacket"), [](QWidget* Main, int) { ShowSendAgrPacket(Main); });
  RegisterSetlOpener(QStringLiteral("nClrPay"), [](QWidget* Main, int) { OpenClrPayList(Main); });
}

#include "ClrSyncOpeners.h"

#include "FormSendAgrPacket.h"
#include "SetlOpeners.h"

void RegisterClrSyncOpeners() {
  RegisterSetlOpener(QStringLiteral("nSendPacket"), [](QWidget* Main, int) { ShowSendAgrPacket(Main); });
}

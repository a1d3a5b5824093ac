/*
 * Supplies two modal windows that send synchronisation requests to the server set up in clr's
 * section. Their base classes run the exchange and ask these classes for the request kind and the
 * server, and for the import also the direction. ShowSendPacket and ShowImpAgr create a window on
 * the stack and run it.
 */
#include "ClrSync.h"

#include "AmbDatabase.h"
#include "AmbFldDBLookup.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "ClrArm.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "SyncClient.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace {

// The section is read on each call, so the windows keep no copy of the connection settings.
TSyncServer ClrServer() {
  TClrSection* s = ClrSection();
  return {s->Host(), s->Port(), s->FieldByName(QStringLiteral("Timeout"))->GetAsInteger(), s->CallBackPort()};
}

}  // namespace

// ==== TFormSendPacket ====

TFormSendPacket::TFormSendPacket(QWidget* Parent) : TFormClrHourPacket(Parent) {
  setObjectName(QStringLiteral("FormSendPacket"));
  BuildTop();
}

// The mode is asked at the time of the call, so the kind follows the window's current state.
qint32 TFormSendPacket::Kind() const { return AutoMode() ? skPaymentsAuto : skPaymentsManual; }
TSyncServer TFormSendPacket::Server() const { return ClrServer(); }

// ==== TFormImpAgr ====

TFormImpAgr::TFormImpAgr(QWidget* Parent) : TFormClrSync(Parent) {
  setObjectName(QStringLiteral("FormImpAgr"));
  DesignCaption = QStringLiteral("Импорт договоров");
  setWindowTitle(DesignCaption);
  BtnSend->setText(QStringLiteral("Импорт"));
  BuildTop();
}

qint32 TFormImpAgr::Kind() const { return AutoMode() ? skContractsAuto : skContractsManual; }
qint32 TFormImpAgr::Direction() const { return sdFetch; }
TSyncServer TFormImpAgr::Server() const { return ClrServer(); }

void ShowSendPacket(QWidget* Owner) {
  TFormSendPacket form(Owner);
  form.ShowModal();
}

bool ShowImpAgr(QWidget* Owner) {
  TFormImpAgr form(Owner);
  form.ShowModal();
  // The answer depends on whether a result arrived, not on how the window was closed. It must be
  // read before the form goes out of scope.
  return form.ResultArrived();
}

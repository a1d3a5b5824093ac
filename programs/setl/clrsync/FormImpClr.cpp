/*
 * Shapes the shared sync window into a payment import by naming its controls and overriding what
 * is asked for, in which direction and from which server. ShowImpClr sets the section before the
 * modal run because Server reads it.
 */
#include "FormImpClr.h"

#include "FormSendAgrPacket.h"
#include "SetlSection.h"
#include "SyncProtocol.h"

#include <QtWidgets/QPushButton>

TFormImpClr::TFormImpClr(QWidget* Parent) : TFormClrSync(Parent) {
  setObjectName(QStringLiteral("FormImpClr"));
  DesignCaption = QStringLiteral("Импорт платежей из ЦОП");
  setWindowTitle(DesignCaption);
  NameSetlSyncControls(this);
  SetShifrExpr(kSetlShifrExpr);
  StoresRegion = true;
  BtnSend->setText(QStringLiteral("Импорт"));
  BuildTop();
}

void TFormImpClr::SetSection(TSetlSection* Section) { FSection = Section; }

qint32 TFormImpClr::Kind() const { return AutoMode() ? skPaymentsAuto : skPaymentsManual; }
qint32 TFormImpClr::Direction() const { return sdFetch; }
// Without a section this answers default-built settings.
TSyncServer TFormImpClr::Server() const { return SetlSyncServer(FSection); }

bool ShowImpClr(QWidget* Owner, TSetlSection* Section) {
  TFormImpClr form(Owner);
  form.SetSection(Section);
  form.ShowModal();
  return form.ResultArrived();
}

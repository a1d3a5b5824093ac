/*
 * Shapes the packet window for setl and holds the helpers the import window shares with it: the
 * server settings read from a section, and the control names. The window takes its section at the
 * moment the server is asked for.
 */
#include "FormSendAgrPacket.h"

#include "AmbFldDBLookup.h"
#include "AmbSqlIniFile.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SetlSection.h"
#include "SyncClient.h"
#include "SyncProtocol.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

// A null section gives default-built settings, so callers need no check of their own.
TSyncServer SetlSyncServer(const TSetlSection* Section) {
  if (!Section) return {};
  return {Section->TextField(QStringLiteral("Host")), Section->IntField(QStringLiteral("Port")),
          Section->IntField(QStringLiteral("TimeOut")), Section->IntField(QStringLiteral("CallBackPort"))};
}

void NameSetlSyncControls(TFormClrSync* Form) {
  // The edit window's own buttons are hidden; their names go to the window's.
  Form->BtnOk->setObjectName(QStringLiteral("FormBtnOk"));
  // Has to come before BtnSend and BtnExit take the names BtnOk and BtnCancel, or two children
  // would share a name and a lookup by name could find the hidden one.
  Form->BtnCancel->setObjectName(QStringLiteral("FormBtnCancel"));
  Form->ERegion->setObjectName(QStringLiteral("ERegionCode"));
  Form->LRegionName->setObjectName(QStringLiteral("lRegionName"));
  Form->CbAuto->setObjectName(QStringLiteral("eAutoMode"));
  Form->CbManual->setObjectName(QStringLiteral("eHandMode"));
  Form->BtnSend->setObjectName(QStringLiteral("BtnOk"));
  Form->BtnExit->setObjectName(QStringLiteral("BtnCancel"));
  Form->Progress->setObjectName(QStringLiteral("pBar"));
  Form->Client->ConnectFailText = QStringLiteral("Не удалось соединиться с сервером синхронизации.\r\n");
}

TFormSendAgrPacket::TFormSendAgrPacket(QWidget* Parent) : TFormClrHourPacket(Parent) {
  setObjectName(QStringLiteral("FormSendAgrPacket"));
  NameSetlSyncControls(this);
  SetShifrExpr(kSetlShifrExpr);
  StoresRegion = true;
  BuildTop();
}

qint32 TFormSendAgrPacket::Kind() const { return AutoMode() ? skContractsAuto : skContractsManual; }

TSyncServer TFormSendAgrPacket::Server() const {
  TSetlSection* s = nullptr;
  // A section that cannot be had leaves the pointer null, so the caller gets default settings
  // instead of an exception.
  try {
    s = SetlSection();
  } catch (...) {
  }
  return SetlSyncServer(s);
}

void ShowSendAgrPacket(QWidget* Owner) {
  TFormSendAgrPacket form(Owner);
  form.ShowModal();
}

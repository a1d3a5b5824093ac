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

namespace {
constexpr int kDefaultHour = 12;
}  // namespace

TSyncServer SetlSyncServer(const TSetlSection* Section) {
  if (!Section) return {};
  return {Section->TextField(QStringLiteral("Host")), Section->IntField(QStringLiteral("Port")),
          Section->IntField(QStringLiteral("TimeOut")), Section->IntField(QStringLiteral("CallBackPort"))};
}

void NameSetlSyncControls(TFormClrSync* Form) {
  // The edit window's own buttons are hidden; their names go to the window's.
  Form->BtnOk->setObjectName(QStringLiteral("FormBtnOk"));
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

TFormSendAgrPacket::TFormSendAgrPacket(QWidget* Parent) : TFormClrSync(Parent) {
  setObjectName(QStringLiteral("FormSendAgrPacket"));
  DesignCaption = QStringLiteral("Пакет");
  setWindowTitle(DesignCaption);
  NameSetlSyncControls(this);
  SetShifrExpr(kSetlShifrExpr);
  StoresRegion = true;
  BtnSend->setText(QStringLiteral("Отправить"));
  EHour = new TFldEdit(PTop);
  EHour->setObjectName(QStringLiteral("EHour"));
  EHour->SetFieldName(QStringLiteral("Hour"));
  EHour->setFixedWidth(60);
  HourEdit = EHour;
  BuildTop();
}

TFormSendAgrPacket::~TFormSendAgrPacket() = default;

int TFormSendAgrPacket::Hour() const { return FRec.FieldByName(QStringLiteral("Hour"))->GetAsInteger(); }

bool TFormSendAgrPacket::CheckInput() {
  EHour->PostToField();
  if (!TFormClrSync::CheckInput()) return false;
  if (Hour() > 0) return true;
  EHour->setFocus();
  ShowMessage(QStringLiteral("Необходимо указать часы"));
  return false;
}

qint32 TFormSendAgrPacket::Kind() const { return AutoMode() ? skContractsAuto : skContractsManual; }
qint32 TFormSendAgrPacket::Direction() const { return sdHandOver; }
QString TFormSendAgrPacket::Parameter() const { return QString::number(Hour()); }

TSyncServer TFormSendAgrPacket::Server() const {
  TSetlSection* s = nullptr;
  try {
    s = SetlSection();
  } catch (...) {
  }
  return SetlSyncServer(s);
}

void TFormSendAgrPacket::LoadUserSettings() {
  TFormClrSync::LoadUserSettings();
  TAmbIniFile* ini = UserSettingsFile();
  FRec.FieldByName(QStringLiteral("Hour"))->SetAsInteger(ini ? ini->ReadInteger(SettingsSection(), QStringLiteral("Hour"), kDefaultHour)
                                                             : kDefaultHour);
}

void TFormSendAgrPacket::SaveUserSettings() {
  TFormClrSync::SaveUserSettings();
  EHour->PostToField();
  if (TAmbIniFile* ini = UserSettingsFile())
    ini->WriteIntegerUnlessDefault(SettingsSection(), QStringLiteral("Hour"), Hour(), kDefaultHour);
}

void ShowSendAgrPacket(QWidget* Owner) {
  TFormSendAgrPacket form(Owner);
  form.ShowModal();
}

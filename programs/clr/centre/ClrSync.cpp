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

constexpr int kDefaultHour = 12;

TSyncServer ClrServer() {
  TClrSection* s = ClrSection();
  return {s->Host(), s->Port(), s->FieldByName(QStringLiteral("Timeout"))->GetAsInteger(), s->CallBackPort()};
}

}  // namespace

// ==== TFormSendPacket ====

TFormSendPacket::TFormSendPacket(QWidget* Parent) : TFormClrSync(Parent) {
  setObjectName(QStringLiteral("FormSendPacket"));
  DesignCaption = QStringLiteral("Пакет");
  setWindowTitle(DesignCaption);
  BtnSend->setText(QStringLiteral("Отправить"));
  EHour = new TFldEdit(PTop);
  EHour->setObjectName(QStringLiteral("EHour"));
  EHour->SetFieldName(QStringLiteral("Hour"));
  EHour->setFixedWidth(60);
  HourEdit = EHour;
  BuildTop();
}

TFormSendPacket::~TFormSendPacket() = default;

int TFormSendPacket::Hour() const { return FRec.FieldByName(QStringLiteral("Hour"))->GetAsInteger(); }

bool TFormSendPacket::CheckInput() {
  EHour->PostToField();
  if (!TFormClrSync::CheckInput()) return false;
  if (Hour() > 0) return true;
  EHour->setFocus();
  ShowMessage(QStringLiteral("Необходимо указать часы"));
  return false;
}

qint32 TFormSendPacket::Kind() const { return AutoMode() ? skPaymentsAuto : skPaymentsManual; }
qint32 TFormSendPacket::Direction() const { return sdHandOver; }
QString TFormSendPacket::Parameter() const { return QString::number(Hour()); }
TSyncServer TFormSendPacket::Server() const { return ClrServer(); }

void TFormSendPacket::LoadUserSettings() {
  TFormClrSync::LoadUserSettings();
  TAmbIniFile* ini = UserSettingsFile();
  FRec.FieldByName(QStringLiteral("Hour"))->SetAsInteger(ini ? ini->ReadInteger(SettingsSection(), QStringLiteral("Hour"), kDefaultHour)
                                                             : kDefaultHour);
}

void TFormSendPacket::SaveUserSettings() {
  TFormClrSync::SaveUserSettings();
  EHour->PostToField();
  if (TAmbIniFile* ini = UserSettingsFile())
    ini->WriteIntegerUnlessDefault(SettingsSection(), QStringLiteral("Hour"), Hour(), kDefaultHour);
}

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
  return form.ResultArrived();
}

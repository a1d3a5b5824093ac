/*
 * Adds an hour field to the synchronisation window and sends its value as the request's parameter.
 * The hour lives in the window's record: settings fill it, the check posts the typed text into it,
 * and Parameter reads it from there.
 */
#include "FormClrHourPacket.h"

#include "AmbSqlIniFile.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SyncProtocol.h"

#include <QtWidgets/QPushButton>

namespace {
constexpr int kDefaultHour = 12;
}  // namespace

TFormClrHourPacket::TFormClrHourPacket(QWidget* Parent) : TFormClrSync(Parent) {
  DesignCaption = QStringLiteral("Пакет");
  setWindowTitle(DesignCaption);
  BtnSend->setText(QStringLiteral("Отправить"));
  EHour = new TFldEdit(PTop);
  EHour->setObjectName(QStringLiteral("EHour"));
  EHour->SetFieldName(QStringLiteral("Hour"));
  EHour->setFixedWidth(60);
  HourEdit = EHour;
}

TFormClrHourPacket::~TFormClrHourPacket() = default;

int TFormClrHourPacket::Hour() const { return FRec.FieldByName(QStringLiteral("Hour"))->GetAsInteger(); }

bool TFormClrHourPacket::CheckInput() {
  // Posting comes first because Hour reads the record, not the editor; without it the check could
  // judge an older value.
  EHour->PostToField();
  if (!TFormClrSync::CheckInput()) return false;
  // Zero and negative hours are refused: the focus returns to the field and the window reports
  // what is needed.
  if (Hour() > 0) return true;
  EHour->setFocus();
  ShowMessage(QStringLiteral("Необходимо указать часы"));
  return false;
}

qint32 TFormClrHourPacket::Direction() const { return sdHandOver; }
QString TFormClrHourPacket::Parameter() const { return QString::number(Hour()); }

void TFormClrHourPacket::LoadUserSettings() {
  TFormClrSync::LoadUserSettings();
  TAmbIniFile* ini = UserSettingsFile();
  // Without a settings file the hour starts at 12, the same default that applies when the file has
  // no entry.
  FRec.FieldByName(QStringLiteral("Hour"))->SetAsInteger(ini ? ini->ReadInteger(SettingsSection(), QStringLiteral("Hour"), kDefaultHour)
                                                             : kDefaultHour);
}

void TFormClrHourPacket::SaveUserSettings() {
  TFormClrSync::SaveUserSettings();
  // Saving does not rely on an earlier check, so it posts the typed hour itself.
  EHour->PostToField();
  if (TAmbIniFile* ini = UserSettingsFile())
    ini->WriteIntegerUnlessDefault(SettingsSection(), QStringLiteral("Hour"), Hour(), kDefaultHour);
}

#pragma once
#include "FormClrSync.h"

class TFldEdit;
class TSetlSection;

// "Пакет": hands the settlement centre the guarded contract lists of one district changed
// within the last hours.
class TFormSendAgrPacket : public TFormClrSync {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSendAgrPacket(QWidget* Parent = nullptr);
  ~TFormSendAgrPacket() override;

  TFldEdit* EHour;
  int Hour() const;

protected:
  bool CheckInput() override;
  qint32 Kind() const override;
  qint32 Direction() const override;
  QString Parameter() const override;
  TSyncServer Server() const override;
  void LoadUserSettings() override;
  void SaveUserSettings() override;
};

// The server settings of setl's section.
TSyncServer SetlSyncServer(const TSetlSection* Section);
// Gives the base's controls the names setl's windows know them by.
void NameSetlSyncControls(TFormClrSync* Form);
// The district as two digits, as the centre numbers them.
inline const QString kSetlShifrExpr = QStringLiteral("right('0'||Code::text,2)");

// The packet window, modal.
void ShowSendAgrPacket(QWidget* Owner);

#pragma once
#include "FormClrSync.h"

class TFldEdit;

// "Пакет": hands the server what changed within the last hours for one region; the hours are
// asked for (12 the first time) and kept in the user's settings. A program's window says what
// goes and where the server is, and lays itself out with BuildTop.
class TFormClrHourPacket : public TFormClrSync {
  Q_OBJECT
public:
  explicit TFormClrHourPacket(QWidget* Parent = nullptr);
  ~TFormClrHourPacket() override;

  TFldEdit* EHour;
  int Hour() const;

protected:
  bool CheckInput() override;
  qint32 Direction() const override;
  QString Parameter() const override;
  void LoadUserSettings() override;
  void SaveUserSettings() override;
};

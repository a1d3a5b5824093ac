#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TAmbFldSqlLookup;
class TFldEdit;
class TSyncClient;

// The base of the two windows that ask the synchronisation server for work on one region: the
// region, the mode, the send button, the progress of the wait for the call-back and its log.
class TFormClrSync : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormClrSync(QWidget* Parent = nullptr);
  ~TFormClrSync() override;

  QWidget* PTop;
  QLabel* LRegion;
  TAmbFldSqlLookup* ERegion;
  QLabel* LRegionName;
  QCheckBox* CbAuto;
  QCheckBox* CbManual;
  QProgressBar* Progress;
  QPushButton* BtnSend;
  QPushButton* BtnExit;
  QPushButton* BtnLog;
  TSyncClient* Client;

  int RegionCode() const { return FRegionCode; }
  bool AutoMode() const;
  void SetAutoMode(bool Value);
  // The region by its two-digit code; 0 when none has it.
  void SetRegionShifr(const QString& Shifr);
  // A result arrived in this window.
  bool ResultArrived() const;

  void SendClick();
  TFldsRec* GetRecord() override { return &FRec; }

protected:
  // Checks the window's own fields; false after focusing the field and telling why.
  virtual bool CheckInput();
  virtual qint32 Kind() const = 0;
  virtual qint32 Direction() const = 0;
  virtual QString Parameter() const { return {}; }
  virtual void LoadUserSettings();
  virtual void SaveUserSettings();
  QString SettingsSection() const;
  void DoClose(TCloseAction& Action) override;
  void BuildTop();
  TTableRec FRec;

private:
  void RegionTextChanged();
  int FRegionCode = 0;
  bool FClosed = false;
};

// "Пакет": asks the server to send a region the payments distributed in the last hours.
class TFormSendPacket : public TFormClrSync {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSendPacket(QWidget* Parent = nullptr);
  ~TFormSendPacket() override;

  TFldEdit* EHour;
  int Hour() const;

protected:
  bool CheckInput() override;
  qint32 Kind() const override;
  qint32 Direction() const override;
  QString Parameter() const override;
  void LoadUserSettings() override;
  void SaveUserSettings() override;
};

// "Импорт договоров": asks the server to import a region's guard agreements.
class TFormImpAgr : public TFormClrSync {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpAgr(QWidget* Parent = nullptr);

protected:
  qint32 Kind() const override;
  qint32 Direction() const override;
};

// The packet window, modal; "Отправка пакета в район".
void ShowSendPacket(QWidget* Owner);
// The import window, modal; true when a result arrived.
bool ShowImpAgr(QWidget* Owner);

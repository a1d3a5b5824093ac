#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TAmbFldSqlLookup;
class TSyncClient;

// Where the synchronisation server is reached, as the program's section holds it.
struct TSyncServer {
  QString Host;
  int Port = 0;
  int TimeOut = 0;
  int CallBackPort = 0;
};

// The base of the windows that ask the synchronisation server for work on one region: the
// region, the mode, the send button, the progress of the wait for the call-back and its log.
// Each program derives its own windows and says where its server is.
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
  // The region by its code; an empty edit when the reference lacks it.
  void SetRegionCode(int Code);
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
  virtual TSyncServer Server() const = 0;
  virtual void LoadUserSettings();
  virtual void SaveUserSettings();
  QString SettingsSection() const;
  void DoClose(TCloseAction& Action) override;
  // The district's two-digit code as the lookup shows and finds it.
  void SetShifrExpr(const QString& Expr);
  // Lays the controls out, the hours row when HourEdit is set, and loads the settings.
  void BuildTop();
  QWidget* HourEdit = nullptr;
  // The region is kept in the settings with the mode.
  bool StoresRegion = false;
  TTableRec FRec;

private:
  void RegionTextChanged();
  QString FShifrExpr;
  int FRegionCode = 0;
  bool FClosed = false;
};

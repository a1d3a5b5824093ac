#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QCheckBox;
class QWidget;
class TAmbPageControl;
class TFldEdit;

// Where eng's packages for the main office wait and go: section "CouExport" of the settings
// store. The FTP and proxy passwords are kept protected under keys of their own; the strings
// hold a marker in their place (a password written in clear earlier is read as it is).
struct TExportSettings {
  QString TempPath;
  QString Target;   // a folder, or "ftp://[user:password@]host[:port][/folder]"
  QString Options;  // "passive:first-port:last-port"
  QString Proxy;    // "host:port:user:password", or empty
};
TExportSettings ReadExportSettings();
void WriteExportSettings(const TExportSettings& Settings);

// A target is an FTP server when it begins with "ftp://" or is an old "user@host/dir" form.
bool IsFtpExportTarget(const QString& Target);

// "Настройка экспорта": the temporary folder and the target.
class TFormCfgExport : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCfgExport(QWidget* Parent = nullptr);
  ~TFormCfgExport() override;

  QWidget* Panel;
  TFldEdit* ETempPath;
  TFldEdit* EToMain;
  QString Options;
  QString Proxy;

  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  TTableRec FRec;
};

// "Выбрать папку": the target as an FTP server with its options and proxy, or as a folder.
class TFormSelPath : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSelPath(QWidget* Parent = nullptr);
  ~TFormSelPath() override;

  TAmbPageControl* Pages;
  QWidget* TabFtp;
  QWidget* TabPath;
  TFldEdit* EHost;
  TFldEdit* EPort;
  TFldEdit* EUser;
  TFldEdit* EPass;
  TFldEdit* EFolder;
  QCheckBox* EPassive;
  QWidget* pExt;
  TFldEdit* eMinPort;
  TFldEdit* eMaxPort;
  TFldEdit* eProxyHost;
  TFldEdit* eProxyUser;
  TFldEdit* eProxyPass;
  TFldEdit* eProxyPort;
  TFldEdit* EPath;
  QPushButton* BitCheck;

  // The window's fields from the three strings.
  void Load(const QString& Path, const QString& Options, const QString& Proxy);
  // The three strings from the window's fields, as OK writes them.
  void Result(QString& Path, QString& Options, QString& Proxy);
  // "Проверить": connects to the FTP server of the fields; "Ok" or the client's error.
  void CheckConnection();

  TFldsRec* GetRecord() override { return &FRec; }
  bool CheckBeforeSave() override;

private:
  void PassiveChanged();
  QString Text(const char* Field);
  void SetText(const char* Field, const QString& Value);
  TTableRec FRec;
};

// "Настройка экспорта" modally; true when it was closed with OK.
bool ShowExportSettings();
// The target window loaded from the three strings; on OK they take its result.
bool SelectExportTarget(QString& Path, QString& Options, QString& Proxy);

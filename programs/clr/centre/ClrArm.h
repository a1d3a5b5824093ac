#pragma once
#include "ChildFormAvto.h"
#include "CustomArm.h"
#include "EditorsFwd.h"
#include "RecArmSection.h"
#include "TableRec.h"

#include <bitset>

// The program's title, also the name of its own rights group and of its Excel report group.
extern const QString ClrTitle;
inline const QString kClrSectionName = QStringLiteral("Clr");

// The program-wide options clr sets before the application object exists.
void SetClrOptions();

// clr's workstation: the accounting, bank and payment-document sections, the section "Clr" of
// the synchronisation link, and the operator flags the other windows read.
class TClrArm : public TCustomArm {
  Q_OBJECT
public:
  static constexpr int kOperator = 4;
  static constexpr int kMainOperator = 2;

  explicit TClrArm(QObject* Owner = nullptr);
  ~TClrArm() override;

  std::bitset<256> OperatorFlags;
  bool IsOperator() const { return OperatorFlags.test(kOperator); }
  bool IsMainOperator() const { return OperatorFlags.test(kMainOperator); }

  void CreateSections() override;
  bool OpenSession() override;
  bool InitReferences() override;
  void OnRightsLoaded(TUsrRights& Rights) override;

  // The codes of the users who hold "Оператор" as "Да" or "Главный оператор", distinct and
  // joined by ","; "NULL" when the right is no group right (a lookup "UsrCode IN (NULL)" then
  // offers nobody).
  void OperatorUserCodes(QString& List);
};

// The current workstation as clr's, or nullptr.
TClrArm* ClrArm();

// Registers the sections "Clr", the call point "MainMenuPoint" and the filter definitions
// "Сотрудники" and "Операторы" (each once per process).
void RegisterClrSessionObjects();

// The section "Clr" ("Настройка экспорта"): the link to the synchronisation server, one row per
// field in the settings table AmbIniFile.
class TClrSection : public TRecArmSection {
public:
  static constexpr int kDefaultTimeOut = 50000;

  TClrSection();

  void DeclareFields() override;
  bool AcceptField(TFldRec* Field) override { (void)Field; return false; }
  // The settings table is there.
  bool TableExists() override;
  bool LoadSettings() override;
  bool EditSettings() override;

  QString Host() const;
  int Port() const;
  int CallBackPort() const;
  int TimeOut() const;
};

// The current workstation's section "Clr"; raises when it has none.
TClrSection* ClrSection();

// "Конфигурация  АРМа": the settings of the synchronisation link.
class TFormClrCfg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormClrCfg(QWidget* Parent = nullptr);
  ~TFormClrCfg() override;

  TAmbPageControl* Pages;
  TFldEdit* EHost;
  TFldEdit* EPort;
  TFldEdit* ETimeOut;
  TFldEdit* ECallBackPort;

  void Setup(TClrSection* Section);
  TFldsRec* GetRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

private:
  TClrSection* FSection = nullptr;
  TTableRec FRec;
};

// The dialog over Section; true when it was saved.
bool EditClrSettings(TClrSection& Section);

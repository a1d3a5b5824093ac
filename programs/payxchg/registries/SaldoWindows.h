#pragma once
#include "CbTpWindows.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <functional>

class TFltField;

// "Реестр сальдо": the saldo registries with their line counts and debts, exported from here.
class TSaldoHdr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TSaldoHdr(QWidget* Parent = nullptr);

  TFltField* FltRegData = nullptr;
  TFltField* FltCouCode = nullptr;
  QAction* BtnExport = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void Reopen() override;
  void GetColumns(QStringList& List) override;
  // Exports every saldo registry into the workstation's export folder.
  void ExportToBank();
};

// "Реестр сальдо": one registry, its lines on the page "Расшифровка".
class TFormSaldoHdr : public TFormRegistryHdr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSaldoHdr(QWidget* Parent = nullptr);
  ~TFormSaldoHdr() override;

  QWidget* PMain;
  TDateEdit* EDateReg;
  TFldEdit* EID;
  TDateEdit* EDateIncome;
  TAmbFldRefLookup* ECodeCou;
  QLabel* LCodeCou;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  void SetChecking(bool Active) override;
  TFormClass GetPageFormClass(int Index) override;
};

// The lines of one saldo registry.
class TSaldoLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TSaldoLst(QWidget* Parent = nullptr);

  TFltField* FltNamePay = nullptr;
  TFltField* FltAddressPay = nullptr;
  TFltField* FltSumRests = nullptr;
  TFltField* FltTipRests = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  int MasterKeyValue();
  int MasterCodeCou();
};

// "Задолженность плательщика": one payer's debt.
class TFormSaldoLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSaldoLst(QWidget* Parent = nullptr);
  ~TFormSaldoLst() override;

  QWidget* PMain;
  TFldEdit* ENamePay;
  TFldEdit* EAddressPay;
  TFldEdit* ESumRests;
  TFldEdit* EPhonesms;
  TAmbFldLookup* ETipRests;
};

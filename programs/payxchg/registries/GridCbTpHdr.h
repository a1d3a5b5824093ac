#pragma once
#include "AmbDateTime.h"
#include "CbTpWindows.h"

// "Реестр переводов Сбербанка" of payxchg: the registries with their totals, changed only while
// numbered and not distributed; new ones come from the bank's files ("Из файла").
class TGridCbTpHdr : public TGridCbTpHdr_ {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCbTpHdr(QWidget* Parent = nullptr);

  QAction* BtnFromFile = nullptr;
  // The import's date; today unless a test sets it.
  TDateTime ImportToday;

  void GetColumns(QStringList& List) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void ApplyRights() override;
  void FormShow() override;
  void CheckAction(int& Action, const Variant& Key) override;
  // Chooses a file, imports it and shows the new registry.
  void ImportTransferRegistry();
  // The registry may be changed: numbered within its day and not distributed.
  bool CurrentChangeable();
};

// "Расшифровка реестров переводов Сбербанка": the lines of every registry.
class TGridCbTpLstAll : public TGridCbTpLst {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCbTpLstAll(QWidget* Parent = nullptr);

  TFltField* FltRegData = nullptr;
  void SetupFilter() override;
};

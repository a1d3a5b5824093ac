#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

class QPushButton;
class TFltCou;

// "Остатки по кассе": the balances of the cash desk at the beginning of a day, from which the
// cash reports compute their openings. Adding needs a chosen budget.
class TGridKasOst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKasOst(QWidget* Parent = nullptr);

  TFltCou* FltCou = nullptr;
  QMenu* NBudMenu = nullptr;
  QAction* NBudget = nullptr;

  void UpdateCaption();
  void NBudgetClick();

  // The date a new balance proposes: the latest of the table, else 1 January of this year.
  TDateTime NewBalanceDate();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
};

// "Остаток по кассе": one balance.
class TFormKasOst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormKasOst(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EBudCode;
  TFldComboBox* ESrcFin;
  TAmbFldRefLookup* EPlace;
  QLabel* LCBC;
  TFldEdit* ECBC;
  QPushButton* BtnCBC;
  QLabel* LCOSGU;
  TAmbFldRefLookup* ECOSGU;
  TDateEdit* EDateReg;
  TFldEdit* ESumOst;
  TFldCheckBox* EFondStat;
  TAmbFldLookup* ERegCode;

  void BindControls() override;
  void ApplyModeToControls() override;
  void CbcButtonClick();
};

#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridTools.h"

#include <memory>

// "Планы счетов": the charts with their kinds. A move to a new chart starts here from the
// current chart's row only, since every copy is taken from the current chart.
class TGridPlanCfg : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlanCfg(QWidget* Parent = nullptr);
  ~TGridPlanCfg() override;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  bool ExecuteRecordAction(int Action) override;
  void DoAfterAction(int Action) override;
  void RefreshActionControls() override;
  // The current row is the current chart's.
  bool OnCurrentChart();

private:
  std::unique_ptr<TFldsRec> FRec;
};

// One chart's kind; a stored chart changes only its kind.
class TFormPlanCfg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlanCfg(QWidget* Parent = nullptr);

  TFldEdit* EPlan_Id;
  TFldComboBox* EKind;
  QWidget* PDateClose;
  TDateEdit* EDateClose;

  void ApplyModeToControls() override;
};

// "Группы счетов": accounts of the current chart in the account groups.
class TGridAccGrp : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAccGrp(QWidget* Parent = nullptr);
  ~TGridAccGrp() override;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// "Группа счета": within a group no account stands beside its sub-account or its parent.
class TFormAccGrp : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAccGrp(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EAcc;
  TAmbFldRefLookup* EGrp;

  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
};

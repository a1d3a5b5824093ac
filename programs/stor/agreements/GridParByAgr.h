#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "MTable.h"

class QLineEdit;
class TCustomAgrTypeRC;

// "Параметры по договору": the values of the type parameters of one agreement, a page of its
// edit window. The rows have no key, so the list holds them in memory and writes every change to
// AgrParValue at once, matching the row by all its columns.
class TGridParByAgr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParByAgr(QWidget* Parent = nullptr);

  TMTable MTable;
  // The agreement-type reference whose AgreementRecord is the agreement shown.
  TCustomAgrTypeRC* TypeRef = nullptr;
  Variant LastType;
  Variant OldValue;
  bool EditChange = false;
  bool DefaultsFilled = false;

  void LoadValues();
  // A new agreement's rows: the type's parameters with their defaults.
  void WriteDefaults();
  void UpdateGridEnabled();
  // "По типу": the values refilled from the type when the user agrees.
  void BtnRefreshClick();

  // ---- data-set events ----
  void BlockInsert(TDataSet& DataSet);
  void RememberValue(TDataSet& DataSet);
  void PostValue(TDataSet& DataSet);
  void DeleteValue(TDataSet& DataSet);

  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void SetActions(const TActionSet& Set) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  bool CanClose() override;
  void DoDataChanged() override;
  int Execute() override;
  bool Relocate() override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  // The condition that picks one row by its columns as they were: NULL-safe on each.
  QString RowCondition(const Variant& Value) const;
  void PostPending();
  void SelectValueColumn();
  bool FLoading = false;
};

// "Значение параметра": a row of the list; in change mode only the value.
class TFormAgrParValue : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrParValue(QWidget* Parent = nullptr);
  QLineEdit* EParName;
  QLineEdit* EParComm;
  QLineEdit* EParValue;
  void SetMode(int Value) override;
};

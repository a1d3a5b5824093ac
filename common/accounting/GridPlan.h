#pragma once
#include "GridSpr.h"
#include "UsrRights.h"

#include <functional>

class QMenu;
class TFltBits;
class TFltBoolean;
class TFltField;

// The chart of accounts: one level (or a whole subtree) of the current chart with the opening
// balances of the current budget, the walk into sub-accounts and back, and the service commands
// that restructure the chart. As a selector it shows no balances and no service menu.
class TGridPlan : public TGridSpr {
  Q_OBJECT
  Q_PROPERTY(bool Full READ GetFull WRITE SetFull)
public:
  Q_INVOKABLE explicit TGridPlan(QWidget* Parent = nullptr);
  ~TGridPlan() override;

  QMenu* NService;
  QAction* NChgAcc;
  QAction* NAddSub;
  QAction* NDelSub;
  QAction* NDelAcc;
  QAction* NCopySubAcc;
  QMenu* NChgBalance;
  QAction* NChgBalAct;
  QAction* NChgBalPas;
  QAction* NChgBalPasAct;
  QAction* NChgBalZab;
  QAction* nCngCbc;
  QAction* nClearOst;
  QAction* NBud;
  // Only in developer mode or with the "Ambrel" switch.
  QAction* NSqlAdd = nullptr;

  TFltField* FltBalance = nullptr;
  TFltField* FltTypeSaldo = nullptr;
  TFltField* FltSrcFin = nullptr;
  TFltField* FltWithCBC = nullptr;
  TFltField* FltCouDel = nullptr;
  TFltField* FltRptDel = nullptr;
  TFltField* FltHeadCou = nullptr;
  TFltField* FltGrp = nullptr;

  // The account whose sub-accounts are listed; empty at the top level.
  QString Level() const { return FLevel; }
  void SetLevel(const QString& Path);
  bool IsSelector() const;
  bool Zoomed() const;
  bool ByCbc() const;

  // The proposed number of a new account under Parent (empty: the top level).
  int ProposedNumber(const QString& Parent);

  // ---- commands ----
  void ChangeMarkedTypes(int NewType);
  void ClearBalances();
  void SwitchBudget();
  void ToggleFlag(const QString& Column);
  // Asks the file (folder from the settings) and writes the script of the current account.
  void ExportInsertScript();
  void WriteInsertScript(const QString& FileName);

  // ---- overrides ----
  void InitFromRef() override;
  void ApplyRefRights() override;
  void SetupKeyField() override;
  void SetDefaultOrder(QStringList& List) override;
  void EnsureFilterFields() override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void GetActionKey(Variant& Key) override;
  void GetNewRecordKey(Variant& Key) override;
  bool LocateCaseInsensitive() override { return true; }
  void CheckAction(int& Action, const Variant& Key) override;
  TFormClass GetEditFormClass(int Action) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void AfterEditForm(bool Result, int Action) override;
  void UpdateCommands() override;
  void GetRowFontStyle(int Row, bool& Bold, bool& Italic) override;
  void ZoomIntoRow() override;
  void ZoomOut() override;
  void UpdateZoomButtons() override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
  void GridDblClick() override;
  void AfterOpen() override;
  bool EditFilter() override;
  int Execute() override;
  void SetLinkedDataSet(TDataSet* DataSet) override;

protected:
  void FormShow() override;

private:
  void BuildCaption();
  void EnterRow();
  void ReopenOn(const Variant& Key);
  QString RowValue(const QString& Column) const;
  bool RowIsCbc() const;
  bool MayChangeFlags() const;
  QString FLevel;
  TActionSet FRightsApplied;
};

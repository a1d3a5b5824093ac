#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <functional>
#include <memory>

class QLabel;
class QPainter;
class QRect;
class TAmbDBGrid;
class TAmbQuery;

// "Список видов охраны": the guard-kind lines of one object in one step, with their share of the
// contract's VAT; a line is suspended or taken under guard from the toolbar. The master record is
// the object row (objkey); the step is that of the history row handed over by the page's owner.
class TGridAgoMns : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgoMns(QWidget* Parent = nullptr);
  ~TGridAgoMns() override;

  QAction* BtnStop;
  QAction* BtnContinue;
  QLabel* LCount;

  // The object's history row of the step shown; not owned.
  void SetStepRow(TFldsRec* Row) { FStepRow = Row; }
  TFldsRec* StepRow() const { return FStepRow; }
  int StepCode() const;

  // Line state 2 suspends the current line, 1 takes it under guard; a preliminary line can only
  // be taken under guard. False when nothing was changed.
  bool SetLineState(int NewState);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterOpen() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void SetActions(const TActionSet& Set) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void RefreshActionControls() override;

  // The statements that fill the line table (tests read them).
  QStringList FillStatements();

protected:
  void ParentSet() override;

private:
  int MasterInt(const char* Name);
  void UpdateStateButtons();

  TFldsRec* FStepRow = nullptr;
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};

// "Свойства объекта": the properties of reference 617 attached to the object; a property is
// listed once.
class TGridAgoPrp : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgoPrp(QWidget* Parent = nullptr);

  // Lets the user choose a property, preset to Key; true with the chosen key. Fills itself with
  // the selection of reference 617 unless a caller (a test) set it.
  static std::function<bool(Variant& Key)> ChooseProperty;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetActions(const TActionSet& Set) override;
  void SetRights(const TActionSet& Set) override;
  bool ExecuteAction(int Action) override;
};

// "История по объекту": the object's rows of the signed steps; view shows the lines of that step.
class TGridHstObj : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridHstObj(QWidget* Parent = nullptr);
  ~TGridHstObj() override;

  // Runs before the step's lines are shown modally (tests look at them).
  static std::function<void(TGridAgoMns* Lines)> LinesShownHook;

  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;
  void SetActions(const TActionSet& Set) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  bool ExecuteAction(int Action) override;

  QStringList FillStatements();

private:
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};

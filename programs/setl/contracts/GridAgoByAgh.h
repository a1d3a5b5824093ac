#pragma once
#include "Currency.h"
#include "GridTools.h"
#include "TempTableBuild.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRect;
class TAmbDBGrid;
class TAmbQuery;
class TFldEdit;
class TAgrObjRec;
class TGridEngObj;

// "Объекты по договору": the objects of one contract in one step, with their guard-kind lines
// when asked. On the work desk (step 0) objects are added and edited, their states changed, the
// pending copy restored from the last step and the contract's VAT set; elsewhere the step is the
// contract's current one or the one the history page names. The master record is the header.
class TGridAgoByAgh : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAgoByAgh(QWidget* Parent = nullptr);
  ~TGridAgoByAgh() override;

  bool WorkDesk = false;
  // The step the history page shows; 0 for none.
  int StepCode = 0;
  bool ShowLines = false;

  QAction* BtnObj;
  QAction* BtnMns;
  QAction* BtnRegObj;
  QAction* BtnContinue;
  QAction* BtnStop;
  QAction* BtnClr;
  QAction* BtnCau;
  QAction* BtnRestore;
  QAction* BtnNewLst;
  QLabel* LCount;
  QLineEdit* EObjSum;
  QLineEdit* ETaxRate;
  QLineEdit* ETaxSum;
  QLineEdit* ETotal;
  QPushButton* BtnNds;
  QAction* nExcel;

  // The step shown: 0 on the work desk, else the explicit step, else the header's current one.
  int ShownStep();
  // Target 1 "Под охрану", 2 "Приостан.", 3 "Снять" of the current row; false when nothing changed.
  bool SetRowState(int Target);
  void ChangeCause();
  void RestorePending();
  void ChangeVat();
  // The sums line and the header's pending sum; "Суммы выделенного" (ShowTotals) stays the
  // framework's totals window.
  void ShowSums();
  // The re-signing of the embedding window (its state operation 4); filled by the header window.
  static std::function<void(TGridAgoByAgh* List)> ResignHook;
  // Runs instead of the technical objects selector (tests choose there); true with Key chosen.
  static std::function<bool(TGridEngObj* List, Variant& Key)> SelectTechObjectHook;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterOpen() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void SetActions(const TActionSet& Set) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void DoDataChanged() override;
  void RefreshActionControls() override;

  QStringList FillStatements();

private:
  int MasterInt(const char* Name);
  std::unique_ptr<TAgrObjRec> NewObjectRecord();
  // The technical object chosen for a new contract object, 0 when none.
  int ChooseTechObject();
  bool AddFromTechObject();
  // The object window in add mode for Obj; the list stands on the new object after OK.
  bool AddObject(TAgrObjRec* Obj);
  void BindReportPoint();
  bool CanChangeStates();
  void UpdateButtons();
  void Changed(const Variant& Key);
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);

  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
  int FShown = 0;
};

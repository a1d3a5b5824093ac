#pragma once
#include "AgrStatGetText.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class TGridAgoByAgh;

// "История договора": the signed steps of one contract, a page of its header window (master
// record the header). A step's comment is changed, its objects viewed, and the last step rolled
// back.
class TGridHstHdr : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridHstHdr(QWidget* Parent = nullptr);
  ~TGridHstHdr() override;

  QAction* BtnUndo;
  TAgrStatGetText StatText;

  // Run after a roll-back: the embedding header window refreshes as after a state change.
  std::function<void()> OnRolledBack;
  // Runs before the objects of a step are shown modally (tests look at them).
  static std::function<void(TGridAgoByAgh* Objects)> StepShownHook;

  // "Откат": asks, then rolls the contract's last step back; true when it did.
  bool RollBack();
  // The comment of the current step, asked in a one-line input.
  bool ChangeComment();
  void ShowStep();

  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void SetActions(const TActionSet& Set) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  bool ExecuteAction(int Action) override;

private:
  int MasterInt(const char* Name);
  void UpdateUndo();
  std::unique_ptr<TGridAgoByAgh> FObjects;
};

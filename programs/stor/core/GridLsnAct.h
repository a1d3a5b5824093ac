#pragma once
#include "GridTools.h"

// The workstation works with acts of work (the estimates library has filled its hook).
bool StorActsInUse();

// "Списано с актов": the act lines written off into a stock document, or into one of its lines
// when ByLine is set (the master is then the line). Read-only.
class TGridLsnAct : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLsnAct(QWidget* Parent = nullptr);
  ~TGridLsnAct() override;

  bool ByLine = false;

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
};

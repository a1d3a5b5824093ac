#pragma once
#include "GridTools.h"

#include <memory>

class TFltBoolean;
class TFltVigoPlace;
class TFltSelect;

// "Разноски платежей": the allocations of payments to bills over every place, edited in the
// allocation window. An allocation is made from a payment or a bill, never here: add and copy
// stay out of any action set the window is given.
class TGridPayLsps : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayLsps(QWidget* Parent = nullptr);
  ~TGridPayLsps() override;

  TFltSelect* FltPayFromSpr;
  TFltBoolean* Fltflgdir;
  TFltVigoPlace* FltPlace;

  void SetActions(const TActionSet& Set) override;
  void SetRights(const TActionSet& Set) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// The main window's allocation list: one per process, brought up again.
void OpenPayLspList();

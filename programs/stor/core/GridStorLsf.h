#pragma once
#include "GridTools.h"

class TStorDocType;

// The fee rows of a stock document, its page "Начисления": add, change, view and delete open
// "Начисление" on the document's price bases; copy is never offered.
class TGridStorLsf : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorLsf(QWidget* Parent = nullptr);
  ~TGridStorLsf() override;

  TStorDocType* DocType = nullptr;
  int CurrentFeeCode = 0;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void SetActions(const TActionSet& Set) override;
};

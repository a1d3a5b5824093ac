#pragma once
#include "Currency.h"
#include "GridTools.h"

#include <functional>

class TStorDocType;

// The tax rows of a stock document, of one of its lines or of one of its fee rows: the page
// "Налоги" of their windows. An owner without taxes of its own is shown its share of each
// document tax. Add, change and view open "Налог"; copy is never offered.
class TGridStorLst : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorLst(QWidget* Parent = nullptr);
  ~TGridStorLst() override;

  int ForLsf = 0;
  int OwnerKey = 0;
  int DocKey = 0;
  TStorDocType* DocType = nullptr;
  int PresetCstType = 0;
  Currency Bases[3];
  int BaseCount = 1;
  std::function<void(Currency (&)[3], int&)> BaseProvider;
  int CurrentTaxCode = 0;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void SetActions(const TActionSet& Set) override;
};

// The document's own taxes with the column "Относится к" and the buttons "Пересчитать" and
// "По умолчанию" (the type's default tax in place of the document's taxes).
class TGridStorDocLst : public TGridStorLst {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorDocLst(QWidget* Parent = nullptr);

  QAction* BtnRecalc = nullptr;
  QAction* BtnDefault = nullptr;

  void GetColumns(QStringList& List) override;
  void SetActions(const TActionSet& Set) override;

  void BtnRecalcClick();
  void BtnDefaultClick();
};

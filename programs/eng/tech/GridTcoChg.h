#pragma once
// "Изменение состояний объектов": the state operations of objects and flats over a period, with
// the cause, the owner and the contract numbers of the object; key operations are left out.
#include "GridWorkTable.h"

#include <memory>

class TAmbQuery;
class TFltBits;
class TFltDate;
class TFltSelect;

class TGridTcoChg : public TGridWorkTable {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTcoChg(QWidget* Parent = nullptr);
  ~TGridTcoChg() override;

  TFltDate* FltHstDate = nullptr;
  TFltBits* FltOper = nullptr;
  TFltSelect* FltOwner = nullptr;

  // The batch that fills the work table and the contract numbers of its objects.
  QStringList FillStatements();
  void UpdateCaption();

  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;

protected:
  void DoShow() override;
};

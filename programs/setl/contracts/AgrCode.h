#pragma once
#include "AmbDateTime.h"
#include "CodeItems.h"

// The code item of a contract: shows "Дог.№ <number> от <signing date>", or the plain name of a
// contract never signed.
class TAgrCode : public TCodeItem {
public:
  using TCodeItem::TCodeItem;
  // The signing date; zero when unknown.
  TDateTime SgnDate;

  QString GetName() const override;
  QString AddColumns() const override;
  QString AddSelect() const override;
  void ReadRow(TDataSet* Row) override;
  void Create() override;
  void Clear() override;
};

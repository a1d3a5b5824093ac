#pragma once
#include "AmbDateTime.h"
#include "CodeRefs.h"

// The code item of a contract: shows "Дог.№ <number> от <signing date>", or the plain name of a
// contract never signed. Making it declares the signing-date column of its items' table.
class TAgrCode : public TCodeItem {
public:
  explicit TAgrCode(TCodeItems* Owner);
  // The signing date; zero when unknown.
  TDateTime SgnDate;

  QString GetName() const override;
  QString AddColumns() const override;
  QString AddSelect() const override;
  void ReadRow(TDataSet& Row) override;
  void Clear() override;
  void Apply() override;
};

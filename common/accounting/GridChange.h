#pragma once
#include "GridTools.h"

#include <memory>

class TAccGetText;
class TGridProv;
class TTableIdGetText;

// "Группированные проводки": the book's entries summed by document date and number, accounts,
// codes, sources of finance, journal, budget and centres; groups that sum to zero are left out.
class TGridChange : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridChange(QWidget* Parent = nullptr);
  ~TGridChange() override;

  // Takes the book's joins and condition.
  void Setup(TGridProv* Book);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;

private:
  QStringList FFrom;
  QString FWhere;
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

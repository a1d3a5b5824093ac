#pragma once
#include "GridTools.h"

#include <memory>

class TAccGetText;
class TGridProv;

// The sums of the book's entries by account ("Сумма по счетам": paths cut to account and
// sub-account) or by analytic account ("Сумма по аналитике": every path), debit and credit, with
// the line "ИТОГО" last. The totals are built in temporary tables around each read.
class TPrvAll_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TPrvAll_(QWidget* Parent = nullptr);
  ~TPrvAll_() override;

  // Takes the book's joins and condition; ByAccount cuts the paths to account and sub-account.
  void Setup(TGridProv* Book, bool ByAccount, const QString& Caption);
  bool ByAccount() const { return FByAccount; }

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;

private:
  void BuildSums();
  void DropTables();
  bool FByAccount = true;
  QStringList FFrom;
  QString FWhere;
  std::unique_ptr<TAccGetText> FPathText;
};

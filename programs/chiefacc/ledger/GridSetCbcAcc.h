#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <memory>

class TAmbQuery;
class TFldCheckBox;
class TFldEdit;

// "Настройка соответствия КВК и счетов  для анализа использования бюджета": per CBC and COSGU
// of the chart, the accounts whose balances explain the line, the COSGU codes tested with it
// and whether it counts in the total. Pairs are never typed in: the head centre's workstation
// offers to add the pairs of the entries that have no link yet; other workstations view only.
class TGridSetCbcAcc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSetCbcAcc(QWidget* Parent = nullptr);
  ~TGridSetCbcAcc() override;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  int Execute() override;
  void SetupFields(TDataSet* DataSet) override;

  // Adds every pair of the analysed accounts' entries (sources of finance 1) without a link.
  static void CheckNewCbc();
  static bool NewCbcPairExists(TAmbQuery* Query, bool Debit, const QString& Account, const QString& Extra);
  static void AddNewCbcPairs(TAmbQuery* Query, bool Debit, const QString& Account, const QString& Extra);

private:
  std::unique_ptr<TFldsRec> FRec;
};

// "Настройка": one link. Typed account and COSGU lists are confirmed through the check lists,
// which write them back in the chart's form and order.
class TFormSetCbcAcc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSetCbcAcc(QWidget* Parent = nullptr);

  TFldEdit* ECBC;
  TFldEdit* ECOSGU;
  TFldEdit* EAcc;
  TFldEdit* ECosGuStr;
  TFldCheckBox* ENotIt;
  bool AccChosen = false;
  bool CosguChosen = false;

  bool ValidateRecord() override;
  bool SelectAccounts();
  bool SelectCosgu();
  // The chart's codes (accounts) or ids (COSGU) of the items of a comma list.
  static QString LoadAccCodes(const QString& Paths);
  static QString LoadCosguIds(const QString& Codes);
};

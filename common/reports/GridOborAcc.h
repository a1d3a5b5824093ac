#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

// "Оборотная ведомость": the opening balance, turnover and closing balance of an account (or an
// account group) with its turnovers against every correspondent, optionally by ЦОУ and by CBC
// and COSGU; without analytics the correspondents are cut to account.sub-account. A double
// click on a correspondent's debit or credit opens the entries behind it.
class TGridOborAcc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridOborAcc(QWidget* Parent = nullptr);
  ~TGridOborAcc() override;

  bool GroupsAvailable = false;
  QString Account;
  QString Group;
  TDateTime DateBeg;
  TDateTime DateEnd;
  bool Analytics = false;
  int CouNo = 0;
  bool ByReg = false;

  // The group when groups are available and one is chosen.
  QString ActiveGroup() const { return GroupsAvailable ? Group : QString(); }

  void GetColumns(QStringList& List) override;
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;
  void GridDblClick() override;

  // The tables the report reads while it is built.
  static QStringList WorkTables();

protected:
  virtual void FilterAccepted() {}
  void BuildTables();
};

// The instance of the accounting menu: it starts from and writes back the shared account, group
// and period.
class TGridOborAccMain : public TGridOborAcc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridOborAccMain(QWidget* Parent = nullptr);
  int Execute() override;

protected:
  void FilterAccepted() override;
};

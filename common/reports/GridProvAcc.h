#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

#include <memory>

class TAccGetText;

// "Ведомость операций по счету": every entry of a period that touches an account (or an
// account group), one line per entry and side, between the opening balance and the turnover and
// closing balance of the account.
class TGridProvAcc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProvAcc(QWidget* Parent = nullptr);
  ~TGridProvAcc() override;

  QString Account;
  bool GroupsAvailable = false;
  QString Group;
  TDateTime DateBeg;
  TDateTime DateEnd;
  int CouNo = 0;

  QString ActiveGroup() const { return GroupsAvailable ? Group : QString(); }

  void GetColumns(QStringList& List) override;
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;

  static QStringList WorkTables();

protected:
  virtual void FilterAccepted() {}
  void BuildTables();

private:
  // The two sides' entry-line statements of the last build.
  QStringList FEntryLines;
  std::unique_ptr<TAccGetText> FBaseText;
  std::unique_ptr<TAccGetText> FKorrText;
};

// The instance of the accounting menu: it starts from and writes back the shared account, group
// and period.
class TGridProvAccMain : public TGridProvAcc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProvAccMain(QWidget* Parent = nullptr);
  int Execute() override;

protected:
  void FilterAccepted() override;
};

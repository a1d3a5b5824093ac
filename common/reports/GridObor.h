#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

class QAction;
class QMenu;

// "Сводная сальдо-оборотная ведомость": accounts of the chart with their opening balance,
// turnovers and closing balance, each split into debit and credit: the top-level accounts, one
// account with its direct sub-accounts (or every descendant), a list of accounts or a group;
// optionally by ЦОУ, by CBC and by COSGU, with the totals of the top-level accounts last.
class TGridObor : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridObor(QWidget* Parent = nullptr);
  ~TGridObor() override;

  QString Account;
  QString Group;
  QString AccountList;
  TDateTime DateBeg;
  TDateTime DateEnd;
  bool WithAll = false;
  int CouNo = 0;
  bool ByReg = false;
  bool GroupsAvailable = false;

  QMenu* nReports = nullptr;
  QAction* nProvAcc = nullptr;
  QAction* nAccObor0 = nullptr;
  QAction* nAccObor1 = nullptr;

  QString ActiveGroup() const { return GroupsAvailable ? Group : QString(); }

  int Execute() override;
  void GetColumns(QStringList& List) override;
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  void GetGridTitle(QString& Text) override;
  bool RunEditForm(int Action, Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;

  void nProvAccClick();
  void nAccObor0Click();
  void nAccObor1Click();
  // The account of the current row read from the chart by its key; empty (and, unless the key
  // is 0, "Не могу прочитать счет!") when there is none.
  QString CurrentRowAccount();

  static QStringList WorkTables();

private:
  void BuildTables();
  void AccountStep(QStringList& Sql, const QString& Account, const QString& Group);
  void AddCosguRows(class TAmbQuery* Query);
  // Over the whole chart: a sheet whose debit and credit turnovers differ says so and why.
  void CheckBalanced(class TAmbQuery* Query);
  void OpenTurnoverSheet(bool Analytics);
};

// Opens the report windows of the current row; tests look at them instead.
extern std::function<void(class TFormDataSet* Window)> OborOpenReportHook;

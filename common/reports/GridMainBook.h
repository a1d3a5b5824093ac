#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class TFltCou;

// "Главная книга": the accounts with their opening balance, their debit and credit turnover in
// every journal of operations, the total turnover and the closing balance; optionally by ЦОУ,
// with the totals of the top-level accounts last.
class TGridMainBook : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMainBook(QWidget* Parent = nullptr);
  ~TGridMainBook() override;

  struct TJournal {
    int Id = 0;
    QString Shifr;
    bool HasDeb = false;
    bool HasCre = false;
  };

  bool ByBranch = false;
  bool GroupsEnabled = false;
  // The head centre's choice of centres; nullptr on other workstations.
  TFltCou* FltCou = nullptr;

  const QList<TJournal>& Journals() const { return FJournals; }
  bool GroupMode() const;

  int Execute() override;
  void GetColumns(QStringList& List) override;
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;
  void SetTemplateDefFields(const QStringList& Columns) override;
  void GridDblClick() override;

  static QStringList WorkTables();

private:
  void ReadJournals(class TAmbQuery* Query);
  void BuildTable(class TAmbQuery* Query);
  QString PeriodEntriesSql() const;
  QStringList JournalColumnsSql() const;
  QList<TJournal> FJournals;
};

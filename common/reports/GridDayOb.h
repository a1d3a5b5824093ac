#pragma once
#include "GridPrint.h"

#include <QtCore/QList>

// "Сальдо-оборотная ведомость" of an account (or an account group) day by day: one row per day
// with entries, a column per correspondent for the debit and one per correspondent for the
// credit turnover, the day's totals and the running balance, framed by the opening balance, the
// period's totals and the closing balance. It works on the shared report parameters.
class TGridDayOb : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDayOb(QWidget* Parent = nullptr);
  ~TGridDayOb() override;

  // One correspondent column: "DSUM<i>" (the account debited, IsCre 1) or "CSUM<i>".
  struct TCorr {
    bool IsCre = false;
    QString Korr;
    QString Field;
  };

  int CouNo = 0;
  bool GroupsAvailable = false;
  QAction* nPrintDeb = nullptr;
  QAction* nPrintCre = nullptr;

  QString ActiveGroup() const;
  // The account or the group the sheet is about.
  QString Subject() const;
  const QList<TCorr>& Correspondents() const { return FCorr; }

  int Execute() override;
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;
  void GetGridTitle(QString& Text) override;
  void GridDblClick() override;

  // "Печать дебета" (Credit false) and "Печать кредита".
  void PrintHalf(bool Credit);

  static QStringList WorkTables();

private:
  void BuildTables();
  QString FPrintTitle;
  QList<TCorr> FCorr;
};

#pragma once
#include "GridTools.h"

#include <memory>

class QLabel;
class TAmbQuery;
class TFltDate;
class TFltSelectValue;
class TFltWrpPlace;

// "Журнал учета Счет-Фактур": the invoices of one direction picked by the filter, with their sum,
// the sales tax and the total. The rows live in a snapshot table of the window's own (tmp_journal_<n>)
// that is refilled only when a filter is confirmed, so the list, its totals and the print all read
// the same rows; deleting a row takes it out of the snapshot only.
class TJournalsForm : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TJournalsForm(QWidget* Parent = nullptr);
  ~TJournalsForm() override;

  // The snapshot on the server.
  QString JournalTable() const;
  // The filter's direction: 0 outgoing, 1 incoming.
  int Direction() const;

  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void Reopen() override;
  void AfterReopen() override;
  bool RunEditForm(int Action, Variant& Key) override;
  bool EditFilter() override;
  int Execute() override;

  // "Печать журнала": the incoming or the outgoing journal of the snapshot.
  void NJPrintClick();

  QAction* NJPrint;
  QWidget* PTotals;
  QLabel* EShowCount;
  QLabel* ESumAll;
  QLabel* ESumTax;
  QLabel* ESumVT;

  TFltSelectValue* FltFlgDir = nullptr;
  TFltDate* FltDateReg = nullptr;
  TFltWrpPlace* FltPlace = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void FormCreate();
  void CreateTable();
  void DropTable();
  void Refill();
  void ReadTotals();

  std::unique_ptr<TAmbQuery> QTmp;
  int FSuffix;
  bool FTableMade = false;
  int FRebuiltId = 0;
};

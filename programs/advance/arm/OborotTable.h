#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "GridTools.h"

#include <vector>

class QLabel;
class TCustomFltDate;
class TFltField;

// "Оборотная ведомость": per accountable person the opening balance, the debit and credit
// turnover and the closing balance of the report period, from the cards and the advance
// documents; filters "Начало", "Окончание" (the report period) and the centre.
class TFormOborotTable : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOborotTable(QWidget* Parent = nullptr);
  ~TFormOborotTable() override;

  TCustomFltDate* FltBeg = nullptr;
  TCustomFltDate* FltEnd = nullptr;
  TFltField* FltCou = nullptr;
  QLabel* LTotals = nullptr;
  QAction* BtnPrintStatement = nullptr;
  bool ByBudget = false;
  // The sums of the six money columns of the last build: DbBeg, CrBeg, DbOb, CrOb, DbEnd, CrEnd.
  Currency Totals[6];

  TDateTime PeriodStart() const;
  TDateTime PeriodEnd() const;
  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void UpdateCaption();
  // Fills tmp_Oborot for the period; the caller drops it.
  virtual void BuildTable();
  // "Печать ведомости": the statement built anew and printed (PreviewMode: into the preview).
  bool PrintStatement(bool PreviewMode);

protected:
  // The workplace and centre condition of the sources on Alias, led by "AND " when not empty.
  // WithPlace false: the source has no workplace (the balances by CBC).
  QString CommonCondition(const QString& Alias, bool WithPlace = true) const;
  QString BudgetCondition(const QString& Alias) const;
};

// "Оборотная ведомость по подотчетнику и КВК": per person the statement from the documents,
// and under it the opening balances and entries on the base account by CBC and account; a person
// whose two figures differ is highlighted, an expired CBC struck out.
class TFormOborotCbcTable : public TFormOborotTable {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOborotCbcTable(QWidget* Parent = nullptr);

  TFltField* FltEmp = nullptr;
  TFltField* FltCbc = nullptr;
  TFltField* FltAcc = nullptr;

  // The totals of the person rows from the documents and of the CBC rows.
  Currency DocTotals[6];
  Currency CbcTotals[6];

  int Execute() override;
  void PrepareQuery() override;
  void BuildTable() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void GridDblClick() override;
  // The documents behind the current cell: the debit or credit turnover of a person row.
  void DrillDown(const QString& Field);

private:
  // The condition of filter field F on Column, led by "AND " ("" while it is off).
  static QString FilterOn(TFltField* F, const QString& Column);
  // Per row of the open list: 1 entries differ, 2 expired CBC, 4 from the documents.
  std::vector<unsigned char> FRowFlags;
  void ReadRowFlags();
};

class TGridBuhPrvOb;

// The entries of the advance documents registered from Start to End (of centre Reg when not 0,
// of the current budget when one is set) in the entries turnover Window, captioned Caption and
// the period; the list of documents lives only while the window opens.
void ShowAdvanceEntries(TGridBuhPrvOb& Window, const QString& Caption, TDateTime Start, TDateTime End, int Reg);

// "Оборотная ведомость по счетам" under Caption: the filter of journal-order No 7, then the
// entries of the chosen period's and centre's documents in the entries turnover window, modally.
void RunAdvanceEntries(const QString& Caption);

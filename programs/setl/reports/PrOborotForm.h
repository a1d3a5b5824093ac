#pragma once
#include "Oborot.h"
#include "PrForm.h"

class TprLabel;

// The printed turnover sheet of a place of individuals: portrait, ordered by name.
class TprOborotForm : public TPrDetailForm {
public:
  // Table: the sheet's table; Filter: its period and grouping; PayerRef 2 orders by name.
  TprOborotForm(const QString& Table, const TOborotFilter& Filter, int PayerRef);
  ~TprOborotForm() override;

  TprLabel* Tit;
  TprLabel* when;
  TprLabel* BegDate;
  TprLabel* CurDate;
  TprLabel* EndDate;
  TprLabel* shifr;
  TprLabel* name;
  TprLabel* Sums[6];
  TprLabel* Totals[6];
  TprLabel* lPrimBuh = nullptr;

protected:
  // Width: the band width; NameW and MoneyW the name and money columns.
  TprOborotForm(const QString& Table, const TOborotFilter& Filter, int PayerRef, int Width, int ShifrW, int NameW, int MoneyW);
  void FillTitle();
  void FillRow();

private:
  void Build(int Width, int ShifrW, int NameW, int MoneyW);
  QString FTable;
  TOborotFilter FFilter;
  int FPayerRef = 0;
};

// The sheet of any other place: landscape, ordered by shifr, with the accountant's notes when
// asked for.
class TprWideOborotForm : public TprOborotForm {
public:
  TprWideOborotForm(const QString& Table, const TOborotFilter& Filter, int PayerRef, bool WithNotes);
  bool WithNotes = false;
};

// The sheet's printed headings of Filter's period: "Оборотная ведомость " + the period,
// "Остаток на dd.mm.yyyyг." of the first date and of the day after the last, "Обороты за "
// the month's name or "Обороты за период".
QString OborotTitleText(const TOborotFilter& Filter);
QString OborotBegText(const TOborotFilter& Filter);
QString OborotEndText(const TOborotFilter& Filter);
QString OborotCurText(const TOborotFilter& Filter);

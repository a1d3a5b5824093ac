#pragma once
#include "AmbDateTime.h"
#include "PrForm.h"

class TDBFlt;
class TFltField;
class TFltSelect;

// The list of inventory cards OS-10 (form 0504110): the cards of the filter, or the cards of a
// key list, with the date and number of their write-off.
class TPrintOS_10 : public TPrDetailForm {
public:
  TPrintOS_10();
  ~TPrintOS_10() override;

  TDBFlt* Fltr;
  TFltField* FltPeriod;
  TFltSelect* FltPlace = nullptr;
  TFltField* FltCou = nullptr;
  // Comma-separated card keys; with them neither the filter window nor a period.
  QString CardKeys;
  TDateTime MinDate, MaxDate;

  // False when the filter window was cancelled.
  bool PrintDocument() override;
  // The condition of the cards to list (the filter window already answered).
  QString CardCondition();

  TprLabel *lCurrFirm, *LCurDate, *LMinDateStr, *LMinDate, *LMaxDateStr, *LMaxDate;
  TprLabel *lOfcNum, *lInvNum, *lName, *lExitMY, *lDocNum;
};

#pragma once
#include "PrForm.h"

#include <memory>

class TAmbQuery;
class TDBFlt;
class TFltIntSimple;
class TFltSelect;
class TFltSelectValue;
class TFltWrpPlace;
class TprLabel;

// A quarter of a year remembered by one section of the book for the program's run.
struct TPayIncomePeriod {
  int Year = 0;
  int Quarter = 0;
};

// The common part of the sections of the book of incomes and expenses: the filter (year,
// quarter, direction off, the payment workplaces, kind, and for sections I and II the number
// after which the rows start), the period check and the quarter's bounds, B inclusive and E
// exclusive. A working query on the detail query's connection sees its temporary tables.
class TPrPayIncomeSection : public TPrDetailForm {
public:
  TPrPayIncomeSection(TPayIncomePeriod& Period, bool Numbered);
  ~TPrPayIncomeSection() override;

  std::unique_ptr<TDBFlt> Flt;
  TFltIntSimple* FltYear = nullptr;
  TFltIntSimple* FltQuarter = nullptr;
  TFltSelectValue* FltPayFlgDir = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;
  TFltSelect* FltPayCodeType = nullptr;
  TFltIntSimple* FltFNN = nullptr;
  std::unique_ptr<TAmbQuery> TempQuery;

  int Year = 0;
  int Quarter = 0;
  TDateTime B, E;
  int RowCounter = 0;

  // The filter window, the period check, then the print into the preview; false on cancel.
  bool Run();
  // Takes the fields' year and quarter, today's where they are out of range, and the bounds.
  void AcceptPeriod();
  // The filter's condition and Column from Start up to E, with "WHERE " in front.
  QString Condition(const QString& Column, TDateTime Start);
  TDateTime YearStart() const;

protected:
  TPayIncomePeriod& FPeriod;
};

// "I. Доходы и расходы" of a quarter: incomes by payment, expenses by the allocations of
// outgoing payments made in the quarter, with the reference block of the section.
class TPrPayIncome1 : public TPrPayIncomeSection {
public:
  TPrPayIncome1();
  ~TPrPayIncome1() override;
  static TPayIncomePeriod& RememberedPeriod();
  static QString WorkTable();

  TprLabel* LSumInAllNal = nullptr;
  TprLabel* LSumOutAllNal = nullptr;
  TprLabel* LAll = nullptr;
  TprLabel* LItog = nullptr;
  TprLabel* LSumInItogNal = nullptr;
  TprLabel* LSumOutItogNal = nullptr;
  TprLabel* spr010 = nullptr;
  TprLabel* spr020 = nullptr;
  TprLabel* spr030 = nullptr;
  TprLabel* spr040 = nullptr;
  TprLabel* spr041 = nullptr;
  Currency SumIn, SumOut;

protected:
  TPrPayIncome1(TPayIncomePeriod& Period, bool Correspondents);
  virtual void TitleBeforePrint();
  void DetailBeforePrint();
  void FooterBeforePrint();
  // The correspondents' variant: the full sum of an outgoing payment of the quarter as its
  // expense, the correspondent named after the kind.
  bool FCorr = false;
  TprLabel* FLNumReg = nullptr;
  TprLabel* FLNumRec = nullptr;
  TprLabel* FLTypName = nullptr;
  TprLabel* FLSumIn = nullptr;
  TprLabel* FLSumOut = nullptr;
};

// "II. Доходы и расходы с корреспондентами": section I with each row's correspondent and the
// outgoing payments of the quarter as expenses.
class TPrPayIncCorr : public TPrPayIncome1 {
public:
  TPrPayIncCorr();
  static TPayIncomePeriod& RememberedPeriod();
};

// "III. Расчет налоговой базы по единому налогу": incomes and expenses from the start of the
// year to the end of each quarter up to the chosen one, and their difference.
class TPrPayIncome3 : public TPrPayIncomeSection {
public:
  TPrPayIncome3();
  static TPayIncomePeriod& RememberedPeriod();

  TprLabel* LDate = nullptr;
  TprLabel* LYear = nullptr;
  TprLabel* LIn[4] = {};
  TprLabel* LOut[4] = {};
  TprLabel* L030[4] = {};
  TprLabel* L031[4] = {};

private:
  void TitleBeforePrint();
};

// The title page of the book: the year, the date, the current legal entity with its INN and
// KPP one character per cell, its address and accounts, the object of taxation.
class TPrPayIncome0 : public TPrDetailForm {
public:
  TPrPayIncome0();
  ~TPrPayIncome0() override;
  static TPayIncomePeriod& RememberedPeriod();

  std::unique_ptr<TDBFlt> Flt;
  TFltIntSimple* FltYear = nullptr;
  class TFltDateSimple* FltDate = nullptr;
  int Year = 0;
  // The invoice workstation's texts, given by the caller.
  QString OKPD, ObjectNal;

  TprLabel* LYear = nullptr;
  TprLabel* LDate = nullptr;
  TprLabel* LFIO = nullptr;
  TprLabel* LFIO1 = nullptr;
  TprLabel* LOKPO = nullptr;
  TprLabel* Linn[23] = {};  // 1..22
  TprLabel* LAddress = nullptr;
  TprLabel* LADDRESS1 = nullptr;
  TprLabel* LAccount = nullptr;
  TprLabel* LAccount1 = nullptr;
  TprLabel* LAccount2 = nullptr;
  TprLabel* LOKPD = nullptr;
  TprLabel* LObjectNal = nullptr;

  bool Run();
  void AcceptPeriod();

private:
  void TitleBeforePrint();
};

// "БИК " + code, ", " + bank name, ", к/с " + correspondent account, empty parts left out.
QString FormatBankRequisites(const QString& Bic, const QString& Bank, const QString& CorrAccount);

// The quarter's Roman numeral, "I" to "IV".
QString QuarterRoman(int Quarter);

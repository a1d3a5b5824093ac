#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"
#include "TableRec.h"

class QLabel;
class QPushButton;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;

// "Начисление пени": the inputs of one penalty accrual over the bills of legal-entity payers.
// The period remembered between openings is kept by ShowPenaltyAccrual.
class TFormPfnCalc : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPfnCalc(QWidget* Parent = nullptr);
  ~TFormPfnCalc() override;

  // "П" and the date as DDMMYY.
  static QString PacketLabel(TDateTime Date);

  // Today's defaults, with the penalty period given.
  void SetDefaults(TDateTime Today, TDateTime DateBegin, TDateTime DateEnd);
  // Fields CodePay, Packet, DateReg, MinMonth, MinYear, MaxMonth, MaxYear, DateBegin, DateEnd.
  TTableRec& Values() { return FRec; }

  TFldEdit* EMinMonth;
  TFldEdit* EMinYear;
  TFldEdit* EMaxMonth;
  TFldEdit* EMaxYear;
  TDateEdit* EDateBegin;
  TDateEdit* eDateEnd;
  TAmbFldRefLookup* EPayer;
  TDateEdit* eDateReg;
  TFldEdit* ePacket;
  QPushButton* bCalc;
  QPushButton* bCancel;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void bCalcClick();
  bool CheckExit(QObject* Control);
  int Int(const char* Field) const;
  TDateTime Date(const char* Field) const;
  TTableRec FRec;
  TDateTime FOldDateReg;
};

// Opens the window; true when an accrual ran to its end, which alone makes its period the
// default of the next opening in this run of the program.
bool ShowPenaltyAccrual(QWidget* Parent = nullptr);

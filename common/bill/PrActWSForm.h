#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "PrForm.h"
#include "ReportConfig.h"

class TDateEdit;
class TFldEdit;
class TPrShape;
class TprLabel;
class TTableRec;

// The act of works and services ("ActWS"): besides the print settings the act's number and
// date, asked before each print and kept while the program runs, never saved.
class TRepCfgActWS : public TRepCfg {
public:
  TRepCfgActWS();
  QString ActNum;
  TDateTime ActDate = TDateTime::Today();

  // Asks for the number and date, then prints the act of Key; false when cancelled.
  bool PrintReport(const TPrTitleFormClass& FormClass, int Key, bool PreviewMode, bool ResetCount,
                   TPrTitleForm* Form = nullptr) override;
};

// "ActWS", registered when the library loads unless the name is taken; raises "Отчет ActWS не найден"
// when it is not there or of another class.
TRepCfgActWS* ActWSCfg();

// The act's number and date.
class TFormActWS : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormActWS(QWidget* Parent = nullptr);
  ~TFormActWS() override;
  TFldEdit* ENum;
  TDateEdit* EDate;

  // Shows Num and Date; on OK true with the edited values in them.
  bool Ask(const QString& Caption, QString& Num, TDateTime& Date);

private:
  std::unique_ptr<TTableRec> FRec;
};

// The act of works and services of one bill: its lines, fees and taxes by block, the totals with
// the sales tax, the sum in words and both sides with their tax numbers.
class TPrActWSForm : public TPrDetailForm {
public:
  TPrActWSForm();
  ~TPrActWSForm() override;

  std::unique_ptr<TAmbQuery> QTmp;
  TprLabel* LTitle1;
  TprLabel* EName;
  TprLabel* EName1;
  TprLabel* Eedizm;
  TprLabel* EQuantity;
  TprLabel* ECost;
  TprLabel* ESumAll;
  QList<TPrShape*> Shv;
  TprLabel* ESumPrc;
  TprLabel* LTaxPayRate;
  TprLabel* ETaxPaySum;
  TprLabel* ESumAllFoot;
  TprLabel* LSumPropis1;
  TprLabel* LSumPropis2;
  TprLabel* EWeName1;
  TprLabel* EWeName2;
  TprLabel* LWeInn;
  TprLabel* EWeInn;
  TprLabel* ECorName1;
  TprLabel* ECorName2;
  TprLabel* LCorINN;
  TprLabel* ECorINN;

  // The bill's key into the title and detail queries.
  void SetDocKey(int Key) override;

private:
  void LTitle1BeforePrint();
  void DetailPPBeforePrint();
  void FooterPPBeforePrint();
  // One side's name and tax numbers; the tax numbers move up into an unused second name line.
  void FillSide(int Spr, int Code, TprLabel* Name1, TprLabel* Name2, TprLabel* InnCaption, TprLabel* Inn);
};

#pragma once
#include "Currency.h"
#include "PrForm.h"
#include "ReportConfig.h"

#include <QtCore/QStringList>

class QLineEdit;
class QWidget;
class TprLabel;
class TPrShape;

// The waybill's title query: the document with its recipient, intermediary, source person,
// basis and comment; the recipient is the destination party where the type names one.
void AddWaybillTitleSql(QStringList& SQL, int DocKey);
// The waybill's rows: material lines on the side the linked bill's direction names, the
// materials' subtotal (n 1) and the fee rows (n 10), each with its tax count, single-tax rate
// and tax sum (its own taxes, or its share of the document-level ones).
void AddWaybillDetailSql(QStringList& SQL, int DocKey);

// "Накладная": the waybill with its taxes and the amount in words.
class TprNaklForm : public TPrDetailForm {
public:
  TprNaklForm();
  void SetDocKey(int Key) override;

  TprLabel* LCurFirm;
  TprLabel* LTitle;
  TprLabel* LMedName;
  TprLabel* LRecipient;
  TprLabel* LOsn;
  TprLabel* lName;
  TprLabel* lEdizm;
  TprLabel* lQuantity;
  TprLabel* lQuantity2;
  TprLabel* lCost;
  TprLabel* lSumAll;
  TprLabel* lNds;
  TprLabel* lSumNds;
  TprLabel* lAll;
  TprLabel* lTot;
  TprLabel* lTotNds;
  TprLabel* lTotAll;
  TprLabel* lSumProp;
  TprLabel* LBosDol;
  TprLabel* LBosFIO;
  TprLabel* LBuhDol;
  TprLabel* LBuhFIO;

private:
  void TitlePPBeforePrint();
  void DetailPPBeforePrint();
  void FooterPPBeforePrint();
  Currency FTotSum, FTotNds;
};

// Form 0315007 "Накладная на отпуск материалов на сторону", landscape, with totals per copy.
class TPrint0315007 : public TPrDetailForm {
public:
  TPrint0315007();
  void SetDocKey(int Key) override;

  TprLabel* lCapt;
  TprLabel* LCurFirm;
  TprLabel* LOkpo;
  TprLabel* LOsn;
  TprLabel* LDateReg;
  TprLabel* LRecipient;
  TprLabel* LMedName;
  TprLabel* LAccount;
  TprLabel* LName;
  TprLabel* LNomShifr;
  TprLabel* LEdizm;
  TprLabel* LQuantity;
  TprLabel* LQuantity2;
  TprLabel* LCost;
  TprLabel* LSumAll;
  TprLabel* LSumNds;
  TPrShape* LSumNds0;
  TprLabel* LAll;
  TprLabel* LAllLsnStr;
  TprLabel* LAllQuantity;
  TprLabel* LAllSumAll;
  TprLabel* LAllSumNds;
  TPrShape* LAllSumNds0;
  TprLabel* LAllAll;
  TprLabel* LSumProp;
  TprLabel* LNdsProp;
  TprLabel* LGlBuh;
  TprLabel* LOtpDol;
  TprLabel* LOtpFio;
  TprLabel* LComm;

  // The counters of the copy being printed.
  int RowCount() const { return FRows; }
  Quantity QuantitySum() const { return FQuantity; }
  Currency SumAll() const { return FSum; }
  Currency SumNds() const { return FNds; }

private:
  void TitlePPBeforePrint();
  void DetailPPBeforePrint();
  void FooterPPBeforePrint();
  int FRows = 0;
  Quantity FQuantity;
  Currency FSum, FNds;
};

// The configuration of form 0315007: the printer settings and three signatories kept in the
// settings section "Boot".
class TRepCfgNaklMatOut : public TRepCfg {
public:
  TRepCfgNaklMatOut();
  QString GlBuh, OtpDol, OtpFio;
  bool Load() override;
  void Save() override;
};

// "Настройка печати" of form 0315007: the common settings and the signatories.
class TFormRepCfg0315007 : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormRepCfg0315007(QWidget* Parent = nullptr);
  QWidget* PShortPrint;
  QLineEdit* EGlBuh;
  QLineEdit* EOtpDol;
  QLineEdit* EOtpFio;

  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;
};

// Registers "Nakl" and "NaklMatOut" unless registered.
void RegisterWaybillForms();

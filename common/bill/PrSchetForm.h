#pragma once
#include "PrForm.h"
#include "ReportConfig.h"

class QPlainTextEdit;
class TprLabel;
class TprDBText;

// The invoice for payment's print settings ("Schet"): besides the common ones a comment printed
// under the totals, kept with its line breaks written as "$$".
class TRepCfgSchet : public TRepCfg {
public:
  QString Comm;

  bool Load() override;
  void Save() override;
};

// The configuration "Schet", registered on first use unless another class holds the name.
TRepCfgSchet* SchetConfig();

// When on, a bill without a bill-for-payment number and date prints its own number and date.
extern bool SchetNumFromReg;

// A bill printed as an invoice for payment ("Счет"): supplier, consignor, consignee, buyer, the
// lines with their fees and taxes, totals, signatures and the configuration's comment.
class TprSchetForm : public TPrDetailForm {
public:
  TprSchetForm();

  QList<TprLabel*> LSupplier;
  QList<TprLabel*> LSrc;
  QList<TprLabel*> LDst;
  QList<TprLabel*> LBuyer;
  QList<TprLabel*> LBank;
  TprLabel* LAccount;
  TprLabel* LTerritoryCaption;
  TprLabel* LTerritory;
  TprLabel* LTitle;
  TprLabel* LShipment;
  TprLabel* LContract;
  TprLabel* LDelivery;
  TprLabel* LBClasCode;
  TprLabel* LBoss;
  TprLabel* LGlBuh;
  TprLabel* LTotal;
  TprLabel* LTotalBrt;
  TprLabel* LComm;
  // Detail cells.
  TprLabel* CShifr;
  TprLabel* CName;
  TprLabel* CBrt;
  TprLabel* CUnit;
  TprLabel* CQuantity;
  TprLabel* CCost;
  TprLabel* CSum;

private:
  void FillTitle();
  void FillLine();
  void FillFooter();
  // Removes the gross-weight column, the name column taking its width.
  void DropBruttoColumn();
  // Landscape: the name column widens and the columns right of it move by 200 form units.
  void WidenForLandscape();
  bool FBruttoDropped = false;
  bool FWidened = false;
};

// The invoice for payment's settings window: the common settings and the comment.
class TFormRepCfgSch : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormRepCfgSch(QWidget* Parent = nullptr);
  QPlainTextEdit* EComm;

  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;
};

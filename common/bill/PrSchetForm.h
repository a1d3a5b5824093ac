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

  // Layout steps shared with the bill-for-payment print. A control's property "Mark" says how
  // it follows the name column: MarkMove lies right of it, MarkStretch spans it.
  enum : int { MarkMove = 1, MarkStretch = 2 };
  static constexpr int LandscapeWiden = 200;
  // On Band: controls marked MarkMove move right by Delta, those marked MarkStretch widen by it.
  static void ShiftTaggedControls(TPrintPanel* Band, int Delta);
  // Landscape: each band widens by LandscapeWiden and its marked controls follow.
  static void WidenBands(const QList<TPrintPanel*>& Bands);
  // Hides the column standing at Left with Width on Bands: the name column takes its width and
  // the moving controls from MoveFrom up to it shift right into its place.
  static void DropColumn(const QList<TPrintPanel*>& Bands, int Left, int Width, int MoveFrom);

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

#pragma once
#include "GridTools.h"
#include "MfStatements.h"
#include "PrInven.h"

class TFltField;
class TFormMain;
class TpInvExc;

// "Инвентаризационная ведомость" (or "… по архиву"): the assets to be counted, one row per group
// of cards equal in name, numbers, dates, passport, account, centre and cost, numbered 1…N in
// the window's order. The rows live in a temporary table of the window's own for as long as it
// is open; the band statement, its title page and the Excel forms read it.
class TGridMFInv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMFInv(QWidget* Parent = nullptr);
  ~TGridMFInv() override;

  // The card file (false) or the depreciation snapshots of the chosen months (true).
  void SetArchiveMode(bool Archive);
  bool Archive() const { return FArchive; }
  // "#MFCardInv0" or "#MFCardInv1": one window per mode, never another statement's table.
  QString CardTable() const;
  // The period's first month in the archive mode, else 0.
  TDateTime StatementDate() const;

  int Execute() override;
  void Reopen() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void FormClose(TCloseAction& Action) override;
  bool LoadFilter() override;

  TMfFltFields F;
  TFltField* FltCalcMY = nullptr;
  TFltField* FltFlgExit = nullptr;
  TFltField* FltCost = nullptr;
  QAction* nInvVed = nullptr;
  QAction* nInvVedTit = nullptr;
  TpInvExc* InvExc1 = nullptr;
  TpInvExc* InvExc18 = nullptr;

private:
  void CreateCardTable();
  void DropCardTable();
  void FillCardTable();
  void FillPrintState();
  void PresetPeriod();
  bool FArchive = false;
  bool FTableMade = false;
};

// The texts of the band statement and its title page from the window's print state, the
// signatories and the title page's settings.
TInvenFormTexts AssetsInvenFormTexts(const QString& CardTable);

// The handler of the two band items: Kind 1 prints, 2 previews, 6 sets up "InvenVed".
// StatementDate presets the dialog's date (0: today).
void PrintInventoryStatement(TGridMFInv* Window, int Kind, bool WithTitle, TDateTime StatementDate);

// From the main menu: the window of the mode, made once and run.
void OpenInventoryStatement(TFormMain* Main, bool Archive);

#pragma once
#include "GridBillContent.h"

#include <memory>

class TFldRec;
class TFldsRec;

// "Содержание" of an invoice: its blocks, each followed by its nomenclature, fee and tax lines.
// The invoice window hands over the invoice as master record (and its block record) before the
// page opens; a change made here reaches the window through OnDataChanged, where the invoice's
// sums are recomputed. An invoice with payments is only viewed here.
class TGridBilList : public TGridBillContent {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilList(QWidget* Parent = nullptr);
  ~TGridBilList() override;

  // The invoice window's block record; without one the list uses its own.
  void SetBlockRecord(TFldsRec* Rec);
  // The record rows of Kind are edited through (made on first use).
  TFldsRec* LineRecord(int Kind);
  // Paid invoices (and a list without invoice) allow only viewing.
  bool ContentsLocked();
  // Puts the cursor on the row of Kind with Key; false when there is none.
  bool LocateRow(int Kind, int Key);
  // The invoice's first block, 0 when it has none.
  int FirstBlockKey();

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  bool RunActionAndLocate(int Action) override;

private:
  TFldsRec* FBlockRec = nullptr;
  std::unique_ptr<TFldsRec> FOwnBlock;
  std::unique_ptr<TFldsRec> FLsn;
  std::unique_ptr<TFldsRec> FLsf;
  std::unique_ptr<TFldsRec> FLst;
};

#pragma once
#include "GridTools.h"

#include <memory>

class TFldRec;
class TFldsRec;

// "Содержание" of an invoice: its blocks, each followed by its nomenclature, fee and tax lines.
// The invoice window hands over the invoice as master record (and its block record) before the
// page opens; a change made here reaches the window through OnDataChanged, where the invoice's
// sums are recomputed. An invoice with payments is only viewed here.
class TGridBilList : public TGridTools {
  Q_OBJECT
public:
  // Row kinds (FlgType) and the actions that add a row of each kind.
  enum : int { kindBlock = 100, kindNom = 101, kindFee = 102, kindTax = 103 };

  Q_INVOKABLE explicit TGridBilList(QWidget* Parent = nullptr);
  ~TGridBilList() override;

  QAction* BtnAddNom;
  QAction* BtnAddTax;
  QAction* BtnAddFee;
  QAction* BtnAddBlc;

  // The invoice window's block record; without one the list uses its own.
  void SetBlockRecord(TFldsRec* Rec) { FBlockRec = Rec; }
  // The record rows of Kind are edited through (made on first use).
  TFldsRec* LineRecord(int Kind);
  int BillKey();
  // Paid invoices (and a list without invoice) allow only viewing.
  bool ContentsLocked();
  // Puts the cursor on the row of Kind with Key; false when there is none.
  bool LocateRow(int Kind, int Key);
  // Kind of the current row, 0 in an empty list.
  int CurrentKind();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;
  void SetActions(const TActionSet& Set) override;
  void SetRights(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  bool ExecuteAction(int Action) override;
  bool RunActionAndLocate(int Action) override;

private:
  int RowKindAt(int Row);
  TFldsRec* FBlockRec = nullptr;
  std::unique_ptr<TFldsRec> FOwnBlock;
  std::unique_ptr<TFldsRec> FLsn;
  std::unique_ptr<TFldsRec> FLsf;
  std::unique_ptr<TFldsRec> FLst;
};

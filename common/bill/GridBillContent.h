#pragma once
#include "GridTools.h"

class TFldsRec;

// The content list of a bill: its blocks, each followed by its nomenclature, fee and tax rows,
// the row's kind in a column of its own. Blocks stand in bold, fees and taxes in italics. A row
// is added only through the four buttons at the front of the bar, one for each kind.
class TGridBillContent : public TGridTools {
  Q_OBJECT
public:
  // Row kinds, and the actions that add a row of each kind.
  enum : int { kindBlock = 100, kindNom = 101, kindFee = 102, kindTax = 103 };
  static bool IsAddKind(int Action) { return Action >= kindBlock && Action <= kindTax; }

  ~TGridBillContent() override;

  QAction* BtnAddNom;
  QAction* BtnAddTax;
  QAction* BtnAddFee;
  QAction* BtnAddBlc;

  int BillKey();
  // Kind of the current row, 0 in an empty list.
  int CurrentKind();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void SetupFields(TDataSet* DataSet) override;
  void SetActions(const TActionSet& Set) override;
  void SetRights(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  bool ExecuteAction(int Action) override;

protected:
  // Table is the list's temporary table; the rows are keyed by (KindField, KeyField); the
  // quantities in QuantityField show up to three decimals.
  TGridBillContent(const QString& Table, const QString& KindField, const QString& KeyField, const QString& QuantityField,
                   QWidget* Parent);

private:
  int RowKindAt(int Row);
  QString FKindField;
  QString FQuantityField;
};

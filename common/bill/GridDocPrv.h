#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

#include <QtCore/QStringList>
#include <memory>

class TFldRec;

// "Проводки по документу": the entries of a composite document piece by piece. Each piece (the
// header, a block, a fee line, a tax line) has a bold row followed by its entries. The piece rows
// come from FillDocTempTable, which documents fill; the table lives only while the list reads it.
class TGridDocPrv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDocPrv(QWidget* Parent = nullptr);

  // Written as HTable_Id of the entries added here.
  QString HTableId;

  virtual void CreateDocTempTable(QStringList& Sql);
  virtual void FillDocTempTable(QStringList& Sql) { (void)Sql; }
  // The piece table the fill writes into.
  static QString DocTempTableName();

  // The bold rows: a piece, not an entry.
  bool IsPieceRow();
  // The same for a row of the grid as drawn.
  bool PieceRowAt(int Row);
  // Deletes the piece's entries dated from FirstOpen on.
  static void DeletePieceEntries(const QString& TableId, int DocId, TDateTime FirstOpen);
  // Budget of the document, 0 without one.
  int DocBudCode();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void SetupFields(TDataSet* DataSet) override;
  bool ExecuteAction(int Action) override;
  bool RunActionAndLocate(int Action) override;

  // "Итого": the document's entries by debit and credit account.
  void ShowEntryTotals();

protected:
  TFldRec* DocField(const QString& Name);
  void RunBatch(const QStringList& Tail);

private:
  std::unique_ptr<TFldsRec> FOwnRec;
  void LocateRow(int BlocType, int BlocId, int KeyProv);
};

// The page "Проводки" of an invoice: its header, blocks, fee and tax lines.
class TGridBilPrv : public TGridDocPrv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilPrv(QWidget* Parent = nullptr);
  void FillDocTempTable(QStringList& Sql) override;
};

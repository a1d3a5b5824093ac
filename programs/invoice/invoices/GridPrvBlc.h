#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "GridTools.h"

#include <QtCore/QStringList>

class QAction;
class QLineEdit;
class TAmbQuery;
class TFltBoolean;
class TFltDate;
class TFltSelect;
class tORrec;

// The statements that remove the entries of a block and of its fee and tax lines.
void AddDelBlockEntriesSql(QStringList& Lines, int KeyBlc);
// Removes them in one transaction.
void DeleteBlockEntries(QWidget* Window, int KeyBlc);

// Regenerates the entries of one block and of its tax and fee lines from the posting rules: the
// block by the template of its type (of the invoice's type when postings go by document type),
// the lines by theirs. Nothing is done when the posting date or an existing entry of the block
// lies in the closed period (Refused is then set), so closed entries are never lost; otherwise
// the old entries go and the new ones come in one transaction, which an error or a refused
// template posting rolls back whole (Refused set for the latter). True when the block's own
// entries were written; false at once when invoices are not posted automatically.
bool PostBlockEntries(QWidget* Window, TAmbQuery* Query, tORrec& Rule, int BudCode, int BlockType, int Direction, Currency Sum,
                      TDateTime DateReg, TDateTime DateDoc, const QString& NumDoc, int KeyBlc, bool* Refused = nullptr);

// "Проводки по блокам счетов": each block of this workstation's direction and workplaces with
// its posting date, then its entries and those of its tax lines (fee lines' entries are not
// shown); "Генерация" rebuilds the entries of the listed blocks.
class TGridPrvBlc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPrvBlc(QWidget* Parent = nullptr);
  ~TGridPrvBlc() override;

  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltCodeType = nullptr;
  TFltBoolean* FltPrvExist = nullptr;
  QAction* BtnProv = nullptr;
  QAction* NProvStart = nullptr;
  QLineEdit* eSumPrv = nullptr;
  QLineEdit* eBlcNum = nullptr;
  QLineEdit* eBlcNo = nullptr;

  QString EndTable() const { return FEnd; }
  // The blocks refused by the last generation, one text each.
  QStringList Refused;

  // Regenerates every listed block, then reads the list again.
  void Generate();
  // "Итого проводок" over the listed entries.
  void ShowEntryTotals();

  int Execute() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void AfterReopen() override;
  bool ExecuteAction(int Action) override;

private:
  bool EntryRowAt(int Row);
  QString FEnd;
};

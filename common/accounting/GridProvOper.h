#pragma once
#include "GridEntryOps.h"

#include <memory>

class TDBFlt;
class TFltBits;
class TFltDate;
class TFltField;
class TFltSelect;
class TTableIdGetText;

// "Журнал операций": the entries of the current chart grouped into operations, one row per
// source table, budget, adding centre and document, with the number of entries and their total
// and the date, number and text of the first entry. Operations of two entries or more are bold;
// they open in the operation window. Only operations of the own centre may be changed here.
class TGridProvOper : public TGridEntryOps {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProvOper(QWidget* Parent = nullptr);
  ~TGridProvOper() override;

  QString ListCaption() override;
  // Whether the row of the grid's row Row is drawn bold.
  bool RowIsBold(int Row);

  void FltSqlValue(TDBFlt* Sender, QString& Value);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void DoAfterReopen() override;
  void FormShow() override;

protected:
  bool CanChangeReg(int Reg) override;

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  void DropTempTable();
  std::unique_ptr<TTableIdGetText> FTableIdText;
  QString FCaption;
};

// Opens the journal of operations as the accounting menu does (the filter asked first).
void ShowProvOperGrid();

// The accounting menu's "gProv" and "gProvOper" open the book of entries and the journal of
// operations through ShowBuhProvGrid and ShowProvOperGrid; an opener already registered stays.
void RegisterEntryMenuOpeners();

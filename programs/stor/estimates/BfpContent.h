#pragma once
#include "BfpRecords.h"
#include "ChildFormAvto.h"
#include "Currency.h"
#include "GridBillContent.h"

#include <memory>

class QLineEdit;
class TAmbFldRefLookup;
class TFldComboBox;
class TFldEdit;
class TFldLabel;
class TFldsRec;

// "Содержание" of a bill for payment: its blocks, each followed by its material, fee and tax
// lines. The block and bill sums are the database's; after a line is written its block is
// touched so that the database recomputes it.
class TGridBfpList : public TGridBillContent {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBfpList(QWidget* Parent = nullptr);
  ~TGridBfpList() override;

  // Set by the bill window before the list opens; without it the list makes its own.
  TBfpBlcRec* BlockRec = nullptr;

  // Actions 100..103 add a row of that type; others act on the current row's type.
  void ResolveRowType(int Action, int& Mode, int& RowType);
  TFldsRec* GetRowRecord(int RowType);
  TChildFormAvto* CreateRowForm(int RowType);
  // Lets the database recompute the block's sums.
  void TouchBlock(int KeyBlc);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool RunActionAndLocate(int Action) override;

private:
  std::unique_ptr<TBfpBlcRec> FOwnBlock;
  std::unique_ptr<TFldsRec> FLsn;
  std::unique_ptr<TFldsRec> FLsf;
  std::unique_ptr<TFldsRec> FLst;
};

// "Блок": the kind of a block of a bill for payment and its sums as the database keeps them.
class TFormBfpBlc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBfpBlc(QWidget* Parent = nullptr);
  TAmbFldRefLookup* ECodeType;
};

// "Номенклатура": a material line; its sum is quantity × price at money precision.
class TFormBfpLsn : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBfpLsn(QWidget* Parent = nullptr);
  TAmbFldRefLookup* ECodeNom;
  TAmbFldRefLookup* EEdIzm;
  TFldEdit* ECnt;
  TFldEdit* ECost;
  TFldEdit* ESumAll;

  void BindControls() override;
  void ECostExit();
  void ECodeNomUpdateRecord();

private:
  // The code last taken: the lookup posts again on OK, which must not undo a typed price.
  int FChosenNom = 0;
};

// A fee or tax line: its sum is the operation and argument applied to its block's base.
class TFormBfpLine : public TChildFormAvto {
  Q_OBJECT
public:
  TFormBfpLine(QWidget* Parent, const QString& CodeField, const QString& Caption, bool OnBase);

  TAmbFldRefLookup* ECode;
  TFldComboBox* EOperation;
  TFldEdit* EArgument;
  TFldEdit* ESumAll;
  QLineEdit* EBaseSum;
  // The block of the line, read when the window gets its record.
  TBfpBlcRec* BlockRec = nullptr;

  TBfpBlcRec* GetBlockRec();
  Currency BaseSum();
  void RecordChanged() override;
  void RecalcSum();
  void ECodeUpdateRecord();

private:
  QString FCodeField;
  bool FOnBase;
  std::unique_ptr<TBfpBlcRec> FOwnBlock;
};

class TFormBfpLsf : public TFormBfpLine {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBfpLsf(QWidget* Parent = nullptr);
};

class TFormBfpLst : public TFormBfpLine {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBfpLst(QWidget* Parent = nullptr);
};

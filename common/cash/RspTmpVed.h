#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

class QPushButton;
class TAmbFldRefLookup;
class TAmbQuery;
class TFldEdit;

// The columns of issue-statement templates: the list inside a template's window and the edit
// window of one column. A used column (one an issue statement holds an amount in) is kept.

// 1 + the highest column number of the template (1 for its first column).
int NextTemplateColumnNumber(TAmbQuery* Query, int HdrCode);
// Whether any issue statement holds an amount in the column.
bool TemplateColumnUsed(TAmbQuery* Query, int ColCode);

// "Колонки": the columns of one template (the master) by number, with the names of their two
// operation templates.
class TGridRspTmpCol : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspTmpCol(QWidget* Parent = nullptr);
  ~TGridRspTmpCol() override;

  // The template whose columns are listed (0 before it is stored).
  int TemplateKey();

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  TFldsRec* CreateRecord() override;
  // A new column belongs to the template and is numbered after its last one; a used column is
  // not deleted.
  void CheckAction(int& Action, const Variant& Key) override;
  TFormClass GetEditFormClass(int Action) override;
};

// "Колонка": the number, title, CBC (picked from the code reference by the button), COSGU and
// the operation templates of issue and return.
class TFormRspTmpCol : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRspTmpCol(QWidget* Parent = nullptr);

  QWidget* PMain;
  TFldEdit* ENN;
  TFldEdit* EName;
  TFldEdit* ECBC;
  QPushButton* BtnCBC;
  TAmbFldRefLookup* ECOSGU;
  TAmbFldRefLookup* EInOperCode;
  TAmbFldRefLookup* EOuOperCode;

  void ECBCButtonClick();
};

#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "GridParProv.h"

class QLineEdit;
class QPushButton;
class TAmbFldRefLookup;
class TAmbPageControl;
class TCustomRef;
class TFldEdit;

// The entries of one tax or fee line on its window's page "Проводки"; the budget is the
// invoice's.
class TGridTaxProv : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTaxProv(QWidget* Parent = nullptr);
  int GetBudCode() override;
};

class TGridFeeProv : public TGridTaxProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFeeProv(QWidget* Parent = nullptr);
};

// What tells the tax and the fee line windows apart.
struct TBilLineKind {
  QString Table;
  QString KeyField;
  QString CodeField;
  QString CodeCaption;
  QString CodeEditName;
  QString BaseEditName;
  int RefNumber = 0;
  QString RuleTable;
  QString NoCodeMessage;
  bool BaseTakesFees = false;
};

// The edit window of one tax or fee line of an invoice block: its sum from a base by an
// operation and an argument, and its own entries made from the posting rules. The invoice
// record is the window's master record.
class TFormBilLine : public TChildFormAvto {
  Q_OBJECT
public:
  TFormBilLine(QWidget* Parent, const TBilLineKind& Kind);

  // Off in the programs that keep the older window: no entries page and no generation. A
  // window keeps the value it was made with.
  static bool WithEntries;

  TAmbPageControl* Pages = nullptr;
  TAmbFldRefLookup* ECode = nullptr;
  QLineEdit* ESumBase = nullptr;
  TFldEdit* EOperation = nullptr;
  TFldEdit* EArgument = nullptr;
  TFldEdit* ESumAll = nullptr;
  TFldEdit* eSumStr = nullptr;
  QPushButton* btnGenProv = nullptr;

  const TBilLineKind& Kind() const { return FKind; }
  Currency BaseSum() const { return FBaseSum; }
  TGridTaxProv* EntriesPage();
  TFldsRec* BillRecord() { return MasterRecord; }

  void UpdateButtons() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void RecordChanged() override;
  void BindControls() override;
  bool DoOnBeforePageChange(QObject* Form) override;

  void ECodeUpdateRecord();
  void OperationUpdateRecord();
  void btnGenProvClick();
  // Posts the line's entries by the rules; messages only when asked.
  void GenerateEntries(bool ShowMessages);
  void RecalcSum();

private:
  int LineInt(const char* Name);
  int BillInt(const char* Name);
  TCustomRef* CodeRef();
  void ReopenEntries();
  TBilLineKind FKind;
  bool FWithEntries = true;
  Currency FBaseSum;
  Currency FLineSum;
};

// "Налог": a tax line (listtax).
class TFormBilLst : public TFormBilLine {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilLst(QWidget* Parent = nullptr);
};

// "Начисление": a fee line (listfee).
class TFormBilLsf : public TFormBilLine {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilLsf(QWidget* Parent = nullptr);
};

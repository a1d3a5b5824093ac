#pragma once
#include "ChildFormAvto.h"
#include "GridLoss.h"
#include "GridParProv.h"
#include "GridTools.h"

#include <QtCore/QPointer>
#include <memory>

class TAmbFldRefLookup;
class TAmbPageControl;
class TDateEdit;
class TFldEdit;
class TFltSelect;
class TMonthYearEdit;
class TPr_SprBuhOf;

// "Распределение начислений по ШПЗ": the distribution documents of the centres the filter
// shows; only the own centre's rows (or those the user may change) can be changed or deleted.
class TGridShzHdr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridShzHdr(QWidget* Parent = nullptr);
  ~TGridShzHdr() override;

  TFltSelect* FltCou = nullptr;
  TFltField* FltMonYear = nullptr;
  TFltField* FltDateReg = nullptr;
  QAction* BtnMakeProv;
  TPr_SprBuhOf* PrSprBuhOf = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void RefreshActionControls() override;
  void SetupFields(TDataSet* DataSet) override;
  // "Проводки": the marked documents (or the current one) rebuilt, other centres' skipped.
  void MakeProvBtnClick();
  int RowInt(const char* Field) const;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// The month-year text of a period column, "Янв 2026".
QString ShzMonthYearSql(const QString& Column);

// One distribution document: number, date, period and comment above, its lines ("Суммы") and
// its entries ("Проводки") on pages.
class TFormShzHdr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormShzHdr(QWidget* Parent = nullptr);
  ~TFormShzHdr() override;

  TFldEdit* eNumDoc;
  TDateEdit* eDateReg;
  TMonthYearEdit* eCMonYear;
  TFldEdit* eComm;
  TAmbPageControl* PageControl1;

  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void PageDataChanged(QObject* Form) override;

  int DocKey() const;
  // A column of all entries of the document; the entries page is refreshed when there are any.
  void UpdateDocEntries(const QString& Field, const QString& Value);
  void eDateRegUpdateRecord();
  void eNumDocUpdateRecord();
};

// The lines of a document: filled from the charges ("Сформировать"), broken down into them
// ("Расшифровать"), posted ("Проводки").
class TGridShzLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridShzLst(QWidget* Parent = nullptr);
  ~TGridShzLst() override;

  QAction* BtnFill;
  QAction* BtnShowLoss;
  QAction* BtnMakeProv;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void RefreshActionControls() override;

  int DocKey();
  int RowInt(const char* Field) const;
  void BtnFillClick();
  void BtnShowLossClick();
  void MakeProvBtnClick();

private:
  std::unique_ptr<TFldsRec> FRec;
};

// "Сумма": a line entered by hand.
class TFormShzLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormShzLst(QWidget* Parent = nullptr);

  TFldEdit* eSum;
  TAmbFldRefLookup* ELosCode;
  TAmbFldRefLookup* EBudCode;
};

// "Суммы начислений по ШПЗ": the undistributed, non-zero charges of the current chart under the
// charged-depreciation filter, one row per cost code; the chosen codes go into the document.
class TGridTempLst : public TGridTools {
  Q_OBJECT
public:
  explicit TGridTempLst(int DocKey, QWidget* Parent = nullptr);
  ~TGridTempLst() override;

  int DocKey = 0;
  // Lines the last select made.
  int LinesMade = 0;
  TGridLoss* LossList() const { return FLoss; }

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  bool ExecuteAction(int Action) override;

private:
  TGridLoss* FLoss = nullptr;
};

// The charges one filled line was made from.
class TGridShowLoss : public TGridLoss {
  Q_OBJECT
public:
  TGridShowLoss(int DocKey, int CostCode, QWidget* Parent = nullptr);
  int DocKey = 0;
  int CostCode = 0;
  void GetWhere(QString& Text) override;
};

// The entries page of a document.
class TGridParProvShz : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProvShz(QWidget* Parent = nullptr);
  void ShowAgain() override;
  int GetBudCode() override;
  void GetWhere(QString& Text) override;
};

// Fills the main window's hooks of the distribution documents and their entries.
void InstallShzWindows();

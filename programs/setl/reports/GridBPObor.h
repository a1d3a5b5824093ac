#pragma once
#include "FormFltBPMy.h"
#include "GridTools.h"
#include "Oborot.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TAmbFldRefLookup;
class TAmbQuery;
class TFormFltBPMYCor;
class TSelectPanel;

// "Оборотная ведомость. ": the period by months or by registration dates, the place, the
// threshold and the cuts of the turnover sheet. The values confirmed with "Применить" are
// remembered for the run of the program.
class TFormFltBPOb : public TFormFltBPMy {
  Q_OBJECT
public:
  explicit TFormFltBPOb(QWidget* Parent = nullptr);

  QComboBox* EByDateReg;
  QWidget* PDateReg;
  QDateEdit* EDateRegMin;
  QDateEdit* EDateRegMax;
  QLineEdit* EZero;
  QLabel* LGrp;
  QLineEdit* EGrp;
  // "Все" or one kind of correspondent, and one payer of it.
  TSelectPanel* PKorr;
  TAmbFldRefLookup* EEmpCode;
  QCheckBox* EByEmp;
  QCheckBox* EByMonth;
  TAmbFldRefLookup* EBudCode;
  QComboBox* EAgrStat;

  // The values of the run, shown on entry and taken back on OK.
  static TOborotFilter& Remembered();
  // Shows the remembered values in change mode; true on OK with them stored.
  bool Run();
  using TFormFltBPMy::Run;
  // The checks of OK: the period and the month count (KM set); false with the message shown.
  bool ValidateRecord(TOborotFilter& F);
  bool ValidateRecord() override;
  void GetCaptionText(QString& Text) override;

protected:
  void DeclareFilterFields(TTableRec& Rec) override;
  void ShowFilterRecord() override;
  void PostFilterRecord() override;
  void SetPlace(const QString& Place) override;

private:
  // The record and the filter's values.
  void RecordToFilter(TOborotFilter& F) const;
  void FilterToRecord(const TOborotFilter& F);
  void ModeChanged();
};

// The turnover sheet by correspondents of one place: its table lives with the window under a
// suffix of its own and is built only when a filter is confirmed; refreshes re-read it.
class TGridBPObor : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBPObor(QWidget* Parent = nullptr);
  ~TGridBPObor() override;

  // tmp_oborot_<n>.
  QString OborotTable() const;
  const TOborotFilter& Filter() const { return FFilter; }
  // Sets the filter as if confirmed (tests and the filter window).
  void SetFilter(const TOborotFilter& F);
  bool NotesMode() const { return FNotes; }

  QAction* BtnByType;
  QAction* BtnByMonth;
  QAction* nPrintOb;
  QAction* nPrintObPrim;
  QMenu* nUtils;
  QAction* nTrbDeb;
  QAction* nTrbNach;
  QWidget* PTotals;
  // "Кол-во:", "Дебет на начало:", "Кредит на начало:", "Начислено:", "Оплачено:",
  // "Дебет на конец:", "Кредит на конец:".
  QLabel* LTotals[7];
  std::unique_ptr<TAmbQuery> QTmp;

  bool EditFilter() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  bool RunEditForm(int Action, Variant& Key) override;
  int Execute() override;

  // Payment-kind breakdown of the period over the correspondents of the sheet.
  void ShowPayTypes();
  // The monthly analysis of the current correspondent.
  void ShowCorMonths();
  // The printed sheet (WithNotes: the accountant's notes under each legal entity).
  void PrintOborot(bool WithNotes);
  // Payment requirements of the legal entities: closing debts (Debtors) or the period's charges.
  void MakeSheetRequirements(bool Debtors);
  // The statement of the payment-kind breakdown.
  QStringList PayTypesSql() const;
  // The statements that fill the packet set from the sheet (the set made before them).
  QStringList SheetRequirementsSql(bool Debtors, TDateTime RegDate) const;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  bool OnHeadingRow();
  void DropTable();
  void ReadTotals();
  TOborotFilter FFilter;
  bool FRebuild = false;
  // The filter of the monthly analysis, made on first use and kept with the window.
  TFormFltBPMYCor* FCorFilter = nullptr;
  bool FNotes = false;
  int FSuffix = 0;
  int FRebuiltId = 0;
};

// The sheet as the main window opens it: asked its filter first.
void ShowOborot();

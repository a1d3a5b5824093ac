#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "Currency.h"
#include "EditorsFwd.h"
#include "GridTools.h"
#include "TableRec.h"

#include <functional>

class TGridDBank;

// "Фильтр расч.счета": the period and the settlement account of the statement windows.
class TFormFltBord : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltBord(QWidget* Parent = nullptr);
  ~TFormFltBord() override;

  QWidget* PMain;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  TAmbFldRefLookup* EAccount;
  QLabel* LAccountName;

  // Fills the dialog from the workstation period and the current account.
  void Setup();
  TDateTime DateBeg() const;
  TDateTime DateEnd() const;
  Variant AccountValue() const;

  bool ValidateRecord() override;
  void GetOkCaption(QString& Text) override;
  void GetCancelCaption(QString& Text) override;
  void GetModeName(QString& Text) override;

private:
  TTableRec FRec;
};

// Runs the filter dialog; on "Выбрать" the period and the account become the workstation's
// and true is answered.
bool RunStatementFilterDialog();
// The dialog run, replaceable in tests (the dialog made and set up, answering its modal result).
extern std::function<bool(TFormFltBord& Form)> StatementFilterDialogRun;

// The two query prints of the statement list.
void ShowStatementTurnoverSheet();
void ShowAccountExtract(int Code, TDateTime Date);
// Their queries (the prints show them in a plain grid).
QStringList StatementTurnoverSql(const QString& AccountCond, TDateTime DateBeg, TDateTime DateEnd);
QStringList AccountExtractSql(int Code);

// "Банковские выписки по расч.счету": the statement days of the current account in the
// workstation period, with the balance utilities.
class TGridHBank : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridHBank(QWidget* Parent = nullptr);

  QAction* nGBordSO;
  QAction* nBnkSODoc;
  QMenu* NUtil;
  QAction* nRecalcOst;
  QAction* NChgDate;
  QAction* NChgAcc;

  // The account chooser of "Замена расчетного счета по выделенным..." (reference 107 from the
  // current account); false when cancelled.
  std::function<bool(int Current, int& Chosen)> ChooseAccount;
  // The new date of "Изменение даты выписки"; false when cancelled.
  std::function<bool(TDateTime& Date)> AskNewDate;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  bool EditFilter() override;
  void AfterReopen() override;
  void SetRights(const TActionSet& Set) override;
  void CheckAction(int& Action, const Variant& Key) override;

  void nRecalcOstClick();
  void NChgDateClick();
  void NChgAccClick();
  QList<int> ListKeysFromCurrent();
  QList<int> MarkedOrCurrentKeys();
  int CurrentCode();
};

// "Банковские выписки за день": one statement day with its documents.
class TFormHBank : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormHBank(QWidget* Parent = nullptr);
  ~TFormHBank() override;

  QWidget* PMain;
  TDateEdit* EDateReg;
  TFldEdit* ESumBeg;
  TFldEdit* ESumEnd;
  class TAmbPageControl* PageControl1;

  TGridDBank* DocumentsPage();
  void RecalcTotals();

  TFormClass GetPageFormClass(int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;
  void ApplyModeToControls() override;
  void UpdateButtons() override;
  void GetCaptionText(QString& Text) override;
  void FormShow() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool DocumentsEmpty();
  Currency FSumBegOnEnter;
};

#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "EditorsFwd.h"
#include "GridParProv.h"
#include "GridPayGroup.h"
#include "GridTools.h"
#include "PrForm.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <functional>

class QAction;
class QToolBar;
class QToolButton;
class TAmbFldCorRef;
class TFormKasOrd;
class TKasOrdRec;
class TKasSection;

// What the cash order window calls but does not own: the postings of the order and its issue
// statements (filled by the postings' library; unset, they do nothing).
namespace KasOrdHooks {
// Regenerates the order's entries; true when it made any.
extern std::function<bool(TFormKasOrd& Form)> GeneratePostings;
// The entries check when the window closes; may keep it open.
extern std::function<void(TFormKasOrd& Form, bool& CanClose)> CheckEntriesOnClose;
// The entries page reported a change.
extern std::function<void(TFormKasOrd& Form)> AfterPostingsChanged;
// The advance documents of the order's issue statements deleted and, for a posted order, made
// again; true when any changed.
extern std::function<bool(TFormKasOrd& Form)> StatementAdvanceDocs;
}  // namespace KasOrdHooks

// "Проводки" of a cash order.
class TGridParProvKO : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProvKO(QWidget* Parent = nullptr);

  int GetRegCode() override;
  void CheckAction(int& Action, const Variant& Key) override;
  // Besides the order's own entries, those of the advance documents of its issue statements,
  // summed.
  void FillTempTable() override;

  // The last template was taken with the template window's "Сохранить".
  bool QuickTemplate = false;

private:
  TFormKasOrd* Doc();
};

// "Платежи" of a cash order.
class TGridKasOrdPay_ : public TGridPayGroup {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKasOrdPay_(QWidget* Parent = nullptr);

  Currency GetDocSum() override;
  QString GetNumFieldName() override { return QStringLiteral("NumDoc"); }
  QString GetDateFieldName() override { return QStringLiteral("DateReg"); }
  QString GetSumFieldName() override { return QStringLiteral("SumDoc"); }
  QString GetBasisFieldName() override { return QStringLiteral("osnov"); }
  int GetDirection() override;
  int GetOwnRefKind() override { return 1; }
  int GetOwnCode() override;
  int GetCorrRefKind() override;
  int GetCorrCode() override;
  QString GetPlaceText() override;
  QString GetBillPlaces() override;
  int GetPayType() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void AfterOpen() override;
};

// "КБК": the order's split by budget classification code.
class TGridKOCBC : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKOCBC(QWidget* Parent = nullptr);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool RunEditForm(int Action, Variant& Key) override;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// The edit window of one cash order: KO-1 (incoming) or KO-2 (outgoing), with its entries,
// payments and CBC split. The program's variant (advance, till, stor) is that of its cash section.
class TFormKasOrd : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormKasOrd(QWidget* Parent = nullptr);
  ~TFormKasOrd() override;

  QToolBar* ToolBar;
  QToolButton* BtnPrint;
  QAction* nPreview;
  QAction* nPrint;
  QAction* nSetup;
  QAction* BtnChek;
  QWidget* PMain;
  TFldEdit* ENumDoc;
  TDateEdit* EDateDoc;
  TDateEdit* EDateReg;
  TFldCheckBox* EStat;
  TFldCheckBox* EFondStat;
  QLabel* LCnt;
  TFldEdit* ECnt;
  TFldCheckBox* EGeneral;
  TAmbFldRefLookup* EBudCode;
  TFldComboBox* ESrcFin;
  TFldComboBox* ERegCode;
  TFldEdit* ESumDoc;
  QWidget* PTax;
  TFldEdit* EArg;
  TFldEdit* ESumTax;
  QWidget* PTaxPay;
  TFldEdit* ETaxPayRate;
  TFldEdit* ETaxPaySum;
  TAmbFldRefLookup* ECodeType;
  TAmbFldCorRef* ESprKor;
  TAmbFldRefLookup* ECodeKor;
  TFldEdit* EKorrName;
  TFldComboBox* EKorrRep;
  TFldEdit* EOsnov;
  TFldEdit* EComm;
  QWidget* PPasport;
  TFldEdit* EPasport;
  TFldCheckBox* EFlgAcc;
  TAmbFldRefLookup* ECodeDiv;
  TAmbFldRefLookup* ECodeGlB;
  TAmbFldRefLookup* ECodeKas;
  TAmbFldRefLookup* EPlace;
  QWidget* PRank;
  TFldEdit* ERankCode;
  TFldEdit* ERankTypeCode;
  class TAmbPageControl* PageControl1;

  // ---- window state ----
  Currency SumOnEnter;
  // The correspondent kind the window last applied.
  int KindShown = -1;
  // The purpose whose name the basis last took: the save posts every control again, and that
  // must not put the name over a basis the cashier typed.
  int PurposeShown = -1;
  QDateTime DocDateBefore;
  bool ClosedPeriodLock = false;
  bool EntriesChecking = false;
  bool UpdatingDates = false;
  std::unique_ptr<TFldsRec> RecordCopy;

  TGridParProvKO* EntriesPage();
  TGridKasOrdPay_* PaymentsPage();
  TGridKOCBC* CbcPage();
  TKasOrdRec* Order();
  // The order's values.
  int IntValue(const char* Name) const;
  bool Incoming() const { return IntValue("FlgDir") == 0; }
  // The advance program's window: the one with issue statements.
  bool IsAdvance() const;
  bool Posted() const;
  bool HasEntries();
  bool HasPayments();

  // ---- the window's rules ----
  void RecalcTaxes();
  // The sum was changed by hand: taxes, entries and payments follow.
  void SumExit();
  void CorrKindChanged();
  void CorrCodeChosen();
  void PurposeChosen();
  void StatClicked();
  void NumDocChanged();
  void DocDateChanged();
  // False when the new registration date is refused (the edit then shows the old one).
  bool RegDateChanging(TDateTime NewDate);
  void RegDateChanged();
  void CommButtonClick();
  // The sum field, the correspondent and the summary flag as the order's state allows.
  void UpdateSumEnabled();
  void UpdateCorrControls();
  void UpdateGeneralEnabled();
  // The print button's items: preview, print (both save first) and the settings.
  bool PrintOrder(bool Preview);
  void SetupPrint();

  // ---- postings (FormKasOrdPostings.cpp) ----
  // The entries of the templates linked to the reference row (TableId, RefId) for Sum and, on
  // an incoming order, of its VAT template for TaxSum; false when refused (mode, unposted, no
  // date or budget, closed date, both sums zero). The first key made goes to LastEntryKey.
  bool PostByTemplate(const QString& TableId, int RefId, bool ClearFirst, Currency TaxSum, Currency Sum);
  // The order's entries made again by its purpose or by its CBC rows, in one transaction.
  bool GeneratePostings();
  void CheckEntriesOnClose(bool& CanClose);
  void AfterPostingsChanged();
  // The key of the first cash-side entry and that account's source of finance.
  int FindCashEntry(int& SrcFin);
  // The advance documents of the order's issue statements, with their entries.
  bool DeleteStatementAdvanceDocs();
  bool RecreateStatementAdvanceDocs();
  bool CreateStatementAdvanceDocs(int HdrId);
  int LastEntryKey = 0;

  // ---- overrides ----
  void BindControls() override;
  void ApplyModeToControls() override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;
  bool ValidateRecord() override;
  void GetLockComment(TFldsRec* Rec, QString& Text) override;
  void SetChecking(bool Active) override;
  void AfterSaveClose(bool& CanClose) override;
  void GetCaptionText(QString& Text) override;
  void FormShow() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TKasSection* Section() const;
  int Setting(const char* Key) const;
  void ShowValues();
  QString RecordCaption() const;
  bool FTogglingStat = false;
  QStringList FKorrRepHistory;
};

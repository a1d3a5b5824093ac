#pragma once
#include "ChildFormAvto.h"
#include "GridMove.h"
#include "GridTools.h"
#include "PayInform.h"

#include <functional>
#include <memory>

class QLabel;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;
class TFltCou;
class TFltField;
class TMFMoveDocRec;
class TMonthYearEdit;

// The lines of one movement document (the lower half of its window), with the additions of
// whole groups of cards from the card file: a write-off, a transfer, a receipt of copies of
// written-off cards.
class TGridMfMoveByDoc : public TGridMove {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMfMoveByDoc(QWidget* Parent = nullptr);

  QAction* BtnOut;
  QAction* BtnInOut;
  QAction* BtnInDel;
  QAction* NChgSel;

  void RefreshActionControls() override;
  // "Изменение выделенных...": the ticked incoming attributes into each marked line of a centre
  // the user may work with and into its card, one transaction per line.
  void NChgSelClick();
  // The three additions; each card is one transaction, a refusal stops the walk.
  void AddFromCards(int Action);
  // The cards chosen in the card file for an addition (settings name, centre, written off).
  QList<int> ChooseCards(const QString& SettingsName, bool OwnCentreOnly, bool WrittenOff);
  int DocKind() const;
};

// "Документы движения": the movement documents of the list budget and the current chart, with
// their sums, correspondents, invoices and a correctness mark (an incorrect one in bold red).
class TGridMoveDoc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMoveDoc(QWidget* Parent = nullptr);
  ~TGridMoveDoc() override;

  int BudCode = 0;
  TFltCou* FltCou = nullptr;
  TFltField* FltKorr = nullptr;
  TFltField* FltCor = nullptr;
  TFltField* FltDeb = nullptr;
  // "Наименование ОС": the documents with a line of that asset name.
  TFltField* FltMvName = nullptr;
  TFltField* FltFlgDir = nullptr;
  QMenu* AddMenuItems;
  QAction* NAddIn;
  QAction* NAddMove;
  QAction* NAddOut;
  QAction* NBud;
  QAction* nChgSel;
  QAction* BtnLstBill;
  QAction* nPrintBill;
  // The notices of the document; absent without the notice view right or the notice table.
  QAction* BtnNotices = nullptr;
  QAction* NNoticeCreate = nullptr;
  QAction* NNoticeAttach = nullptr;
  QAction* NNoticesSrc = nullptr;
  QAction* NNoticesDst = nullptr;
  TMoveDocNoticeState NoticeState;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  void GetRecordActions(TActionSet& Set) override;
  void SetActions(const TActionSet& Set) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool ExecuteAction(int Action) override;
  void GetColumns(QStringList& List) override;
  void Reopen() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void RefreshActionControls() override;
  int Execute() override;

  // The correctness expression of a document over alias Md: 1 correct, 0 not.
  static QString KorrDateSql(const QString& Alias);
  QString ListCaption() const;
  void NBudClick();
  // "Изменение отмеченных...": one movement type for the marked documents.
  void nChgSelClick();
  // "Сч.Ф.": the invoices of the current document.
  void BtnLstBillClick();
  bool NoticesOn() const { return BtnNotices != nullptr; }
  // ">" source of a notice, "<" attached to a received one, "><" both.
  static QString NoticeText(int Value);
  void NNoticeCreateClick();
  void NNoticeAttachClick();
  void NNoticesSrcClick();
  void NNoticesDstClick();
  // A column of the current document; 0 without one.
  int RowInt(const char* Field) const;

private:
  void ShowAddKindsOnClick();
  std::unique_ptr<TMFMoveDocRec> FRec;
};

// The printed forms of a later layer put their items into each new list's print menu.
namespace MoveDocPrintHooks {
extern std::function<void(TGridMoveDoc* List)> AddItems;
}

// The window of one movement document: its header above, its lines below. A new document is
// stored before its first line; the exit month of a write-off is written to the document and
// all its cards at once.
class TFormMoveDoc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormMoveDoc(QWidget* Parent = nullptr);
  ~TFormMoveDoc() override;

  QWidget* PMain;
  QWidget* pGrid;
  TAmbFldRefLookup* EReg;
  TFldEdit* EDocNum;
  TDateEdit* eDocDate;
  TFldEdit* eComm;
  TMonthYearEdit* eDocMY;
  TMonthYearEdit* eExitDate;
  QLabel* eDbCost;
  QLabel* eKrCost;
  TAmbFldRefLookup* EPlace;
  TAmbFldRefLookup* EMTCode;
  TAmbFldRefLookup* EKrOrgCode;
  TAmbFldRefLookup* EDbOrgCode;
  TAmbFldRefLookup* EBudCode;
  TGridMfMoveByDoc* Lines;

  void GetCaptionText(QString& Text) override;
  void GetModeName(QString& Text) override;
  void TranslateModeSet(const TActionSet& Set, TActionSet& Result) override;
  void RecordChanged() override;
  void ApplyModeToControls() override;
  void BindControls() override;
  void CheckModeOrAbort() override;
  bool DoOnBeforePageChange(QObject* Form) override;
  void PageDataChanged(QObject* Form) override;
  bool ValidateRecord() override;
  void FormCloseQuery(bool& CanClose) override;

  // The line actions by the window's action and the document's kind.
  TActionSet LineActions() const;
  void ShowTotals();
  // The exit month of a write-off written to the document and its cards in one transaction.
  void eExitDateUpdateRecord();

private:
  int IntField(const char* Name) const;
  QHash<QWidget*, QLabel*> FLabels;
  bool FRefsBound = false;
  TDateTime FExitShown;
};

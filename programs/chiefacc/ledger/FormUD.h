#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridParProv.h"

#include <QtCore/QString>

class TUDRec;

// The entries page of a universal document: the standard entries page with the correction
// from the book of entries, the reformation of balances and the removal of empty entries.
class TGridParProvUD : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProvUD(QWidget* Parent = nullptr);

  QAction* BtnCorrect;
  QAction* nReform;
  QAction* nDelEmpty;

  bool CorrectionMode() const { return FCorrectionMode; }
  // A correcting document shows each entry's own number and date first.
  void SetCorrectionMode(bool Value);

  void Correct();
  void Reform();
  void DeleteEmptyEntries();

  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void GetColumns(QStringList& List) override;
  void ApplyRights() override;
  bool ExecuteAction(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetRights(const TActionSet& Set) override;
  void SetActions(const TActionSet& Set) override;

private:
  void ReopenKeepingRow();
  bool FCorrectionMode = false;
};

// "Типовой документ": the header of a universal document with its entries page. A new or
// copied document is stored before its entries page is set up; a copy takes the entries of
// its source there.
class TFormUD : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormUD(QWidget* Parent = nullptr);
  ~TFormUD() override;

  QWidget* PMain;
  TAmbFldRefLookup* EBudCode;
  TFldEdit* ENumDoc;
  TDateEdit* EDateReg;
  TFldEdit* ESumDoc;
  TAmbFldRefLookup* ECodeSpr;
  TFldEdit* EComm;
  TAmbFldLookup* EReg;
  TAmbPageControl* PageControl1;

  bool IsCorrection = false;
  int SourceKey = 0;
  bool SendCopy = false;

  TGridParProvUD* EntriesPage();
  // The entries of SourceKey become the new document's (zero sums, or negated at the head body
  // for the copy that is sent); its sum follows.
  void CopyEntries();
  bool InsertRecord(TFldsRec* Rec) override;
  // The number and dates of an ordinary document go into its entries.
  void SyncEntries();

  bool DoOnBeforePageChange(QObject* Form) override;
  void SetRecord(TFldsRec* Rec) override;
  void PageDataChanged(QObject* Form) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  TFormClass GetPageFormClass(int Index) override;
  void RecordChanged() override;
  bool CheckBeforeSave() override;
  void SetChecking(bool Active) override;
  void ApplyModeToControls() override;
  void FormShow() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  int IntValue(const char* Name) const;
  void ENumDocEnter();
  void ENumDocExit();
  void EDateRegEnter();
  void EDateRegExit();
  QString FNumOnEnter;
  TDateTime FDateOnEnter;
  bool FRegEditable = false;
  bool FCopySummed = false;
  bool FEntriesCopied = false;
};

// Whether Date's period is open for Budget, as the accounting section says (a plain one where the
// program has none); Caption names the date in its message.
bool UDDateOpen(int Budget, const QString& Caption, TDateTime Date);

// The INSERT that copies the entries of document SourceKey to document NewKey (registered on
// Date by User): sums 0, or for the sending copy negated with centre 100 on all three centres.
QStringList CopyUniDocEntriesSql(int SourceKey, int NewKey, TDateTime Date, const QString& User, bool SendCopy);

// The reformation: posts template Template once against every balance, as at Date, of the
// leaf accounts of the current chart (of Account and its sub-accounts when one is given) as
// entries of document Doc; a balance kept by COSGU is posted once per COSGU. Both postings are
// one transaction; the process log can break it off before they run.
void ReformBalances(const TUDRec& Doc, TDateTime Date, const QString& Account, int Template);

// The last account and template of the reformation, kept for the run.
QString& LastReformAccount();
int& LastReformTemplate();

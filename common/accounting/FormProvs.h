#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "GridParProv.h"

class QCheckBox;
class QSplitter;
class TAmbFldRefLookup;
class TAmbPageControl;
class TDateEdit;
class TFldEdit;
class TFormDataSet;
class TGridCustomDataSet;
class TGridProvDblClick;

// The entries of one operation: those sharing the operation's document id. The first entry
// written for a new operation gives the operation its id and the window its record's key.
class TGridProvsProv : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridProvsProv(QWidget* Parent = nullptr);
  void SetDocTable(int DocId) override;
};

// "Операция": the common number, date and budget of the entries of one document, and those
// entries on its page. A new operation that is cancelled, and a deleted one, lose their entries.
class TFormProvs : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormProvs(QWidget* Parent = nullptr);

  TFldEdit* ENumDoc = nullptr;
  TDateEdit* EDateDoc = nullptr;
  TFldEdit* ESumPrv = nullptr;
  TAmbFldRefLookup* EBudCode = nullptr;
  TAmbPageControl* PageControl1 = nullptr;

  void FormCreate();
  void ENumDocUpdateRecord();
  // Refuses a date of a closed period while the operation has entries.
  void EDateDocBeforeUpdateRecord();
  void EDateDocUpdateRecord();
  TGridProvsProv* EntriesPage();

  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  void PageDataChanged(QObject* Form) override;
  bool DoOnBeforePageChange(QObject* Form) override;
  void SetRecord(TFldsRec* Rec) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  bool CancelRecord(int CancelMode, TFldsRec* Rec) override;

private:
  bool PageHasRows();
  QString FKeptNum;
  TDateTime FKeptDate;
};

// Opens the operation window on the list's entry record in Mode; true when it closed with OK.
bool ShowOperationWindow(int Mode, TFldsRec* EntryRec);

// "Проводка": the bulk change of the marked entries of a list; only "Содержание" acts.
class TFormProvsChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormProvsChg(QWidget* Parent = nullptr);

  QCheckBox* LComm = nullptr;
  TFldEdit* EComm = nullptr;
  // The panels of journal, accounts, codes and date stay hidden.
  QWidget* PZho = nullptr;
  QWidget* PDeb = nullptr;
  QWidget* PCre = nullptr;
  QWidget* PDate = nullptr;

  void FormCreate();
  bool ValidateRecord() override;
};

// The user's centre may change an entry of centre Reg: centre 20 those up to 20, centre 100
// those from 100, any other centre its own; with the switch "Ambrel" and rights over all
// centres every entry.
bool EntryWithinReach(int Reg);

// The bulk change of the list of entries List: the new text goes to every marked entry within
// the user's reach (the current one when none is marked); the others stay marked. True when
// an entry changed.
bool ChangeMarkedEntries(TGridCustomDataSet* List);

// The paired view of two lists of entries, one above the other.
class TFormViewProv : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormViewProv(QWidget* Parent = nullptr);
  QWidget* pBill = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* pPay = nullptr;
};

// Shows the list windows Top and Bottom (either may be null; both null shows nothing) in the
// paired view, modally; the view takes them over and frees them when it closes.
void ShowEntryListWindows(TFormDataSet* Top, TFormDataSet* Bottom, const QString& TopTitle, const QString& BottomTitle);
// The drill-downs Top and Bottom of a report (either may be null) filled one above the other in
// the paired view, shown modally; the lists stay their drill-downs'.
void ShowEntryLists(TGridProvDblClick* Top, TGridProvDblClick* Bottom, const QString& TopTitle, const QString& BottomTitle);
// Fills the hooks through which the book of entries and the journal of operations open the
// operation window and the bulk change.
void InstallOperationWindowHooks();
// The caption the paired view takes for the titles of the lists it shows.
QString EntryListsCaption(bool HasTop, bool HasBottom, const QString& TopTitle, const QString& BottomTitle);

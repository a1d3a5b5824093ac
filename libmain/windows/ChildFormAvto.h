#pragma once
#include "AmbForm.h"
#include "AmbVariant.h"
#include "FormClass.h"
#include "WindowActions.h"
#include "WriteJournal.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <memory>
#include <vector>

class QFrame;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TAmbFormIni;
class TAmbPageControl;
class TFldsRec;
class TFormDataSet;
class TRecSource;
class TTableRec;

// Framework options of edit windows (no program changes them).
extern bool GlbEditCloseSaves;    // closing a window whose changes can no longer be cancelled saves them
extern bool GlbEditAskSave;       // closing a changed window asks whether to save (on unless turned off)
extern int GlbEditCancelKey;      // a key that cancels besides F10 (0: none)
extern bool GlbEditButtonsRight;  // the buttons keep to the right edge

// The base of every record edit window and of most dialogs. It shows one record in a mode (add,
// change, delete, view, copy, ...), decides what the mode becomes when the window opens (a new
// record is inserted first; the document lock may turn a change into a view or refuse it),
// checks and writes the record on OK, asks before changes are lost, removes a half-made new
// record on Cancel and tells its list which row to show. A page control may host further
// windows on its pages: detail lists and edit windows made on demand.
class TChildFormAvto : public TAmbForm {
  Q_OBJECT
public:
  explicit TChildFormAvto(QWidget* Parent = nullptr);
  ~TChildFormAvto() override;

  // A new window of class T with the mode resolved for Rec; a refused mode raises the silent
  // abort and no window remains.
  template <class T>
  static T* CreateForRecord(QWidget* Owner, int Mode, TFldsRec* Rec) {
    auto form = std::make_unique<T>(Owner);
    form->SetModeAndRecord(Mode, Rec);
    return form.release();
  }

  // ---- components ----
  QFrame* PanelBtn;
  QToolButton* BtnCancel;
  QPushButton* BtnOk;
  TAmbFormIni* AmbFormIni1;
  TRecSource* DataSrc;

  // ---- events ----
  TNotifyEvent OnAlreadyShown;
  TNotifyEvent OnRefresh;
  std::function<void(QObject* Sender, bool& CanSave)> OnCanSave;
  TNotifyEvent OnClosed;

  // ---- public fields ----
  int PageIndex = 0;
  TAmbPageControl* PageControl = nullptr;
  std::vector<QPointer<TAmbForm>> PageForms;
  QList<int> AutoOpenPages;
  QList<int> MandatoryPages;
  // A page window reported a change.
  bool PageDataChangedFlag = false;
  int ResultMode = 0;
  bool FixedCaptions = false;
  TFldsRec* Record = nullptr;
  // A record handed over by the calling window (GetShowRecord prefers it).
  TFldsRec* ShowRec = nullptr;
  bool NoModeCheck = false;
  bool RecordStored = false;
  bool KeepStoredOnCancel = false;
  QPointer<TAmbForm> ListWindow;
  bool UpdateChangedOnly = false;
  QString DesignCaption;
  bool TakeLock = false;
  bool LockHeld = false;
  TFldsRec* MasterRecord = nullptr;
  int Mode = 0;
  bool AutoSaveAllowed = true;
  bool RecordModified = false;
  bool FitToButtons = false;
  bool ButtonsRight = false;
  bool WritesRecord = true;
  int CloseAction = 0;  // 0 leaves the default; else a TCloseAction
  bool ShownOnce = false;
  // What the window and its pages stored since it opened, taken back when it is left unsaved.
  TWriteJournal StoredJournal;
  // Runs before the record is first inserted (a new master waiting for it is stored then); false
  // refuses the insert and keeps the step for the next try.
  std::function<bool(TFldsRec* Rec)> BeforeInsert;
  // Runs BeforeInsert once it succeeds; a window that writes a new record by its own routine
  // calls it first, as InsertRecord does.
  bool RunBeforeInsert(TFldsRec* Rec);

  // ---- virtual operations ----
  virtual TAmbForm* GetOrCreatePageForm(int Index);
  virtual int GetPageCount();
  virtual void AddMandatoryToAutoOpen();
  virtual void DoRefresh();
  virtual bool DoOnCanSave();
  virtual void UpdateButtons();
  virtual void SetMasterRecord(TFldsRec* Rec);
  virtual void SetMode(int Value) { Mode = Value; }
  virtual bool DoOnBeforePageChange(QObject* Form);
  virtual void CanLeavePage(QObject* Form);
  // Maps a set of modes to the set the window uses; descendants add their own codes.
  virtual void TranslateModeSet(const TActionSet& Set, TActionSet& Result) { Result = Set; }
  virtual void SetModified(bool Value);
  virtual void OpenAutoPages();
  virtual bool IsPageAllowed(int Index) { (void)Index; return true; }
  virtual void SetRecord(TFldsRec* Rec);
  virtual void AcceptFieldControl(QWidget* Control, bool& Accept) { (void)Control; (void)Accept; }
  virtual TFldsRec* GetRecord() { return Record; }
  virtual void ActivateCurrentPage();
  virtual void AfterShow();
  virtual void GetKeyValue(Variant& Key);
  virtual void PageDataChanged(QObject* Form);
  virtual void InitPageForm(TAmbForm* Form, int Index) { (void)Form; (void)Index; }
  virtual void AttachPageForm(TAmbForm* Form, int Index);
  virtual TFormClass GetPageFormClass(int Index) { (void)Index; return {}; }
  virtual void GetPageKeyFields(int Index, QString& Names);
  virtual TFldsRec* GetPageRecord(int Index) { (void)Index; return GetRecord(); }
  virtual QWidget* GetPage(int Index);
  virtual bool ValidateRecord() { return true; }
  virtual void AfterSave(int SaveMode, TFldsRec* Rec) { (void)SaveMode; (void)Rec; }
  virtual void GetCaptionText(QString& Text);
  virtual void GetModeName(QString& Text);
  virtual void GetOkCaption(QString& Text);
  virtual void GetCancelCaption(QString& Text);
  virtual void ApplyModeToControls();
  virtual void SetControlEnabled(QWidget* Control, bool Enabled);
  virtual void BindControls();
  virtual void GetSubType(QString& Text);
  virtual void SetSubType(const QString& Text);
  virtual void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode);
  virtual bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode);
  virtual TFldsRec* GetShowRecord() { return ShowRec ? ShowRec : GetRecord(); }
  // The mode the window really runs in (0 refuses the window).
  virtual int ResolveMode(int RequestedMode, TFldsRec* Rec);
  virtual void DoClosed();
  virtual void SetPageChangeHandler(TNotifyEvent Handler);
  virtual void RecordChanged();
  virtual void AfterRecordShown() {}
  virtual void DoOnAlreadyShown();
  virtual void PageChanging(QObject* Sender, bool& AllowChange);
  virtual bool GetPageNeedsRefresh(int Index);
  virtual bool GetFormNeedsRefresh(TAmbForm* Form);
  virtual void SetFormNeedsRefresh(TAmbForm* Form, bool Value);
  // True unless the document is locked; ViewOnly then says whether the user will view it.
  virtual bool LockRecord(TFldsRec* Rec, bool& ViewOnly);
  virtual void UnlockRecord(TFldsRec* Rec);
  virtual void GetLockComment(TFldsRec* Rec, QString& Text) { (void)Rec; Text.clear(); }
  virtual void SetPageControl(TAmbPageControl* Control);
  virtual void AfterSaveClose(bool& CanClose) { (void)CanClose; }
  virtual QWidget* GetOkButton();
  virtual bool ValidatePageForm(TAmbForm* Form);
  virtual bool CanLeavePageForm(TAmbForm* Form);
  virtual bool InsertRecord(TFldsRec* Rec);
  virtual bool UpdateRecord(TFldsRec* Rec);
  virtual bool DeleteRecord(TFldsRec* Rec);
  virtual void SetChecking(bool Active) { (void)Active; }
  virtual bool CheckMandatoryPage(int Index);
  virtual int GetButtonsTop();
  virtual bool IsCancelKey(int Key);
  virtual TFormClass GetEditFormClass(int ForMode) { (void)ForMode; return {}; }
  virtual void PrepareEditForm(TAmbForm* Form) { (void)Form; }
  virtual bool RetryEdit(TAmbForm* Form) { (void)Form; return false; }
  virtual bool CheckMandatoryInput();
  // As a page of another window: Rec becomes the master record, mode and record are set, the
  // mode checked, the buttons updated, and the window shown.
  virtual void ShowRecord(int NewMode, TFldsRec* Rec);
  virtual bool CheckBeforeSave();
  // A page list asks the window to store its record before it adds lines.
  virtual bool SaveFromPage();
  virtual void SetModeAndRecord(int NewMode, TFldsRec* Rec);
  virtual void CheckModeOrAbort();
  // Writes the record as the mode says and releases the lock afterwards; false when the write
  // failed (the window then stays open and keeps its lock).
  virtual bool SaveRecord(int SaveMode, TFldsRec* Rec);
  // Leaves the record unsaved: everything stored for it since the window opened is taken back in
  // one transaction; false (the clerk told why) when that failed and the window must stay.
  virtual bool CancelRecord(int CancelMode, TFldsRec* Rec);
  // Inside the take-back's transaction, before the journal: what the window stored by its own
  // statements for a new record (the journal holds only what records wrote).
  virtual void TakeBackOwn(TFldsRec* Rec) { (void)Rec; }
  virtual bool CloseMeansSave();
  virtual bool MustAskSave();
  virtual int AskSaveChanges();

  // ---- non-virtual ----
  bool IsEditMode(int Value);
  // Value belongs to the set of modes (through TranslateModeSet).
  bool ModeIn(int Value, std::initializer_list<int> Modes);
  void SetRecordTitle(const QString& Text);
  void SetAutoSave(bool Value);
  void SetAutoSaveAllowed(bool Value);
  TAmbForm* GetActivePageForm();
  TAmbForm* GetPageForm(int Index);
  QList<int>& GetAutoOpenPages() { return AutoOpenPages; }
  void SetPageRefreshNeeded(int Index, bool Value);
  // Puts W among the window's own controls, above the button panel.
  void AddControl(QWidget* W, int Stretch = 0);
  // The show handling; a hosting window runs it directly for a page that is not shown.
  virtual void FormShow();

  void BtnOkClick();
  void BtnCancelClick();

protected:
  virtual void FormCloseQuery(bool& CanClose);
  virtual void FormClose(TCloseAction& Action);
  // True when the key was handled.
  virtual bool FormKeyDown(QKeyEvent* Event);
  virtual void FormResize() {}

  void CloseQuery(bool& CanClose) override;
  void DoClose(TCloseAction& Action) override;
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool event(QEvent* Event) override;
  // Setting a parent: the window becomes part of its host.
  virtual void ParentSet();
  // The window sits inside another one (not a top-level window, not an MDI child).
  bool IsParented() const;

private:
  // The page control and the mandatory pages as the descendant's construction left them.
  void AdoptPages();
  // The form this window sits in, outermost first, up to (not including) the main window.
  TAmbForm* OutermostForm();
  void FitButtons();

  QVBoxLayout* FLayout;
  std::unique_ptr<TRecSource> FDataSrc;
  TNotifyEvent FPageChangeHandler;
  bool FPagesAdopted = false;
  bool FDesignCaptionTaken = false;
  bool FShowHandled = false;
};

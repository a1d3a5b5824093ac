#pragma once
#include "AmbFont.h"
#include "AmbForm.h"
#include "AmbVariant.h"
#include "FormClass.h"
#include "WindowActions.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <array>
#include <functional>
#include <memory>

class TAmbDatabase;
class TAmbFormIni;
class TAmbQuery;
class TCustomDBFlt;
class TDataSet;
class TDataSource;
class TFldsRec;
class TGridToolBarStyle;
class TSetOrder;
class TTableRec;
class TWriteJournal;

// A new list window restricts copying cells unless the program switches this off (default off).
extern bool GlbGridRestrictCopy;

// One line of a window's colour legend.
struct TLegendRecord {
  QString Text;
  TFontStyles Style = 0;
  QColor Color;      // background
  QColor FontColor;
};

// Filled by the layers above: the legend window.
namespace ListWindowHooks {
// Shows the legend window "Легенда" with the entries up to the first without text.
extern std::function<void(QWidget* Owner, const QList<TLegendRecord>& Entries)> ShowLegend;
}  // namespace ListWindowHooks

// The base of every list window: one list query, its filter and sort order, the record of the
// listed table, the user's rights and the commands the window offers. It decides how the window
// is shown (embedded, MDI child, plain, or as a modal selector that answers the chosen key),
// which commands are visible and enabled, how the query's WHERE and ORDER BY are put together,
// which row the list stands on after each reopen, and how a detail list follows its master.
// The window never writes a record itself: add, change, copy and delete go through an edit
// window (ExecuteRecordAction and the protocol around it).
class TFormDataSet : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormDataSet(QWidget* Parent = nullptr);
  ~TFormDataSet() override;

  // ---- components ----
  TDataSource* DataSource;
  TCustomDBFlt* Flt;
  TSetOrder* Order;
  TAmbQuery* qSelect;
  TAmbFormIni* AmbFormIni1;

  // ---- public fields ----
  bool RestrictCopy = false;
  bool ForcedCommand = false;
  bool ColumnsLoaded = false;
  std::array<TLegendRecord, 51> Legend;
  bool ScriptQuery = false;
  QPointer<TAmbForm> EditForm;
  TFldsRec* DataRec = nullptr;
  bool LocatePending = false;
  QString TableName;
  bool VariantKey = false;
  QString KeyFields;
  Variant StoredKey = Variant(0);
  int OpenCount = 0;

  TNotifyEvent OnDataChanged;
  TNotifyEvent OnEnterList;
  TNotifyEvent OnShowAgain;
  TNotifyEvent OnSelect;
  // (Sender, Action, Handled): the answer counts when Handled stays true.
  std::function<bool(QObject* Sender, int Action, bool& Handled)> OnExecuteAction;
  // Setting Action to 0 cancels the action.
  std::function<void(QObject* Sender, int& Action)> OnBeforeAction;
  std::function<void(QObject* Sender, int Action)> OnAfterAction;
  TNotifyEvent OnAfterReopen;
  // (Sender, Action, Handled): Handled starts false; an unassigned callback counts as true.
  std::function<bool(QObject* Sender, int Action, bool& Handled)> OnSetupEditForm;
  std::function<bool(QObject* Sender, int Action, bool& Handled)> OnCheckAction;
  std::function<void(QObject* Sender, bool& CanClose)> OnCanClose;

  int PageIndex = 0;
  bool AskFilter = false;
  bool KeepAskFilter = true;
  Variant MasterKey = Variant(0);
  QString MasterField;
  TFldsRec* MasterRecord = nullptr;
  QPointer<TAmbForm> MasterWindow;
  bool SortFieldsStale = false;
  QString DefaultOrder;
  TActionSet Rights;
  TActionSet Actions;
  int ToolbarDock = 0;  // 0 none, 1 top, 2 bottom, 3 left, 4 right
  bool KeepQueryOpen = false;
  bool ReopenPending = false;
  bool GridEdit = false;
  bool LockDocuments = false;
  bool ListLock = false;
  // A new master is stored with this page's first new row, when that row's window saves it,
  // not when the window opens; the row then takes the master's key (TakeMasterKey).
  bool MasterWithFirstRow = false;
  TFormClass EditFormClass;
  TFormClass SettingsFormClass;
  QPointer<QObject> MainDateFilter;
  QString DesignCaption;
  bool CheckMasterControls = false;
  bool FixSeparators = false;
  TGridToolBarStyle* ToolbarStyle = nullptr;
  bool NonModal = false;
  int CloseAction = 0;  // 0 leaves the default; else a TCloseAction
  bool FreeOnClose = false;
  bool TabEdit = false;
  int EditCloseAction = 0;
  bool LinkedAppend = false;

  // ---- virtual operations ----
  virtual int FillLegend() { return 0; }
  // Pages: 0 toolbar, 1 columns, 2 sort order, 3 filter.
  virtual bool ShowSettings(int Page);
  virtual int GetActionControlCount() { return 0; }
  virtual QObject* GetActionControl(int Index);
  virtual QObject* GetCopyButton() { return nullptr; }
  virtual QObject* GetSelectButton() { return nullptr; }
  virtual QObject* GetExitButton() { return nullptr; }
  virtual void ApplyToolbarDock() {}
  virtual void GetControlCaption(QObject* Control, QString& Text);
  virtual void SetControlCaption(QObject* Control, const QString& Text);
  virtual void EnableActionControls(bool Enable);
  // A last word on each enabling decision.
  virtual void GetCommandEnabled(QObject* Control, bool& Enabled);
  virtual int GetChildCount(QObject* Control);
  virtual QObject* GetChild(QObject* Control, int Index);
  virtual void GetDefaultSortFields(QStringList& List);
  virtual void LoadMainDateFilter() {}
  virtual void SaveMainDateFilter() {}
  virtual bool IsCommandAvailable(QObject* Control);
  virtual void GetCurrentKey(Variant& Key);
  virtual void GetSettingsName(QString& Name);
  virtual void SetQueryActive(bool Active);
  virtual TAmbForm* CreateEditForm(int Action);
  virtual void ReadRecordForAction(int& Action, const Variant& Key);
  virtual void GetRecordKey(int Action, Variant& Key);
  virtual void CheckAction(int& Action, const Variant& Key);
  virtual bool SetupEditForm(int Action, TAmbForm* Form);
  virtual bool ShowEditForm(int Action, TAmbForm* Form);
  virtual void AfterEditForm(bool Result, int Action);
  virtual void FreeEditForm(QPointer<TAmbForm>& Form);
  virtual TFldsRec* CreateRecord();
  virtual TFldsRec* CreateRecordFor(QObject* Owner);
  virtual void SetRecord(TFldsRec* Rec);
  virtual void SetupFields(TDataSet* DataSet);
  virtual void GetMoneyFormat(QString& Format);
  virtual void SetSubType(const QString& Text);
  virtual bool ExecuteRecordAction(int Action);
  // The journal of the document window this list lies in while that window edits: what the list
  // writes is that window's to take back if it is left unsaved. nullptr elsewhere.
  TWriteJournal* DocumentJournal();
  virtual void GetStoredKey(Variant& Key);
  virtual void LocateKey(const Variant& Key);
  virtual void GetActionKey(Variant& Key);
  virtual void GetNewRecordKey(Variant& Key);
  virtual void ShowAgain();
  virtual void DoOnSelect();
  virtual void DoBeforeAction(int& Action);
  virtual void DoAfterAction(int Action);
  virtual void SetActions(const TActionSet& Set);
  virtual void GetActions(TActionSet& Set);
  virtual void SetMasterKey(const Variant& Value);
  virtual void BuildQuery();
  virtual bool CheckCanView();
  virtual bool IsStandalone();
  virtual bool CanView();
  virtual void GetSortFields(QStringList& List) { (void)List; }
  virtual void SetMasterRecord(TFldsRec* Rec);
  virtual void AcceptMasterRecord(QWidget* Control, bool& Accept) { (void)Control; (void)Accept; }
  virtual int GetMasterMode();
  virtual void SetMasterField(const QString& Name);
  // One line per column: "Title;[Prefix.]FieldName;Width[;...]".
  virtual void GetColumns(QStringList& List);
  virtual bool GetAskFilter() { return AskFilter; }
  virtual void GetKeyFields(QString& Text) { Text = KeyFields; }
  virtual void SetKeyFields(const QString& Text);
  virtual void GetTableName(QString& Text);
  virtual void SetTableName(const QString& Text) { TableName = Text; }
  virtual void SetRights(const TActionSet& Set);
  virtual void GetOrderBy(QString& Text);
  virtual void GetWhere(QString& Text);
  virtual void GetRecordActions(TActionSet& Set) { Set = RecordActionSet(); }
  virtual void DoAfterReopen();
  virtual bool LocateCaseInsensitive() { return false; }
  virtual void SetMasterWindow(TAmbForm* Window) { MasterWindow = Window; }
  virtual bool DoCanClose();
  virtual bool ValidateMaster();
  virtual bool SaveMaster();
  // Before Action writes rows hung on a new master: the master is stored, or only checked when
  // the row's own window will store it (Pending); false when it is refused.
  bool StoreNewMaster(int Action, bool& Pending);
  // The master was just stored for Row, a new row of this page: Row takes the master's key.
  virtual void TakeMasterKey(TFldsRec* Row) { (void)Row; }
  // The actions of a page whose rows need a new master stored, and of those the ones whose row
  // window saves one new row (the master may wait for that save).
  virtual bool NeedsStoredMaster(int Action) const {
    return Action == actAdd || Action == actCopy || Action == actChange || Action == actDelete;
  }
  virtual bool AddsRowInWindow(int Action) const { return Action == actAdd || Action == actCopy; }
  virtual void GetLockComment(QString& Text) { Text.clear(); }
  virtual void AddColumn(QStringList& List, const QString& Title, const QString& FieldName);
  virtual TFormClass GetEditFormClass(int Action) { (void)Action; return EditFormClass; }
  virtual TCustomDBFlt* GetFilter() { return Flt; }
  virtual TAmbDatabase* GetDatabase();
  virtual void UpdateCommands() {}
  virtual void EnableChildControls(QObject* Control, TDataSet* DataSet);
  virtual void RefreshActionControls() {}
  virtual bool LoadFilter();
  virtual void Reopen();
  // Reopens the list and stays on the row that was current.
  void ReopenAtCurrentRow();
  virtual void PrepareQuery();
  virtual void AfterReopen() {}
  virtual void CollectActions();
  virtual void ApplyRights();
  virtual QObject* FindActionControl(int Action);
  virtual int GetControlAction(QObject* Control);
  virtual void GetKeyAfterDelete(Variant& Key);
  virtual void RelocateByKeyFields();
  virtual bool ReloadCurrentRecord();
  virtual bool RunActionAndLocate(int Action);
  virtual bool RunEditForm(int Action, Variant& Key);
  virtual bool EditFilter();
  virtual bool Relocate();
  virtual bool CanLeaveMaster();
  // 0 nothing shown or cancelled; a selector answers 1 on OK, or with integer keys the chosen
  // key itself (read ExecuteSelect to tell a chosen key 0 from Cancel).
  virtual int Execute();
  virtual bool CanClose() { return CanLeaveMaster(); }
  virtual void DoDataChanged();
  virtual void DoOnEnter();
  virtual void AfterGridDelete() {}
  virtual void SetControlVisible(QObject* Control, bool Visible);
  virtual bool IsTabMode() { return TabEdit; }
  virtual TDataSet* GetLinkedDataSet() { return FLinkedDataSet; }
  virtual void SetLinkedDataSet(TDataSet* DataSet);
  virtual void AfterFirstOpen() {}

  // ---- non-virtual ----
  TDataSet* GetDataSet() const;
  void SetDataSet(TDataSet* DataSet);
  bool IsDataSetActive() const;
  bool HasRecords() const;
  int GetRecordCount() const;
  void GetWhereClause(QString& Text);
  void GetOrderByClause(QString& Text);
  void GetMasterKey(Variant& Value);
  void SetVariantKey(bool Value);
  bool GetAutoSave() const;
  void SetAutoSave(bool Value);
  QString GetFormSubType() const;
  void SetFormSubType(const QString& Text);
  bool StoreColumns() const { return FStoreColumns; }
  void SetStoreColumns(bool Value);
  void SetMainDateFilter(QObject* Field);
  void ShowLegendWindow();
  void CloseWindow();

  // The selector's answer without Execute's ambiguity: true when a row was chosen, with its key
  // (0 included) in Key; false when nothing was shown or the selector was cancelled.
  bool ExecuteSelect(Variant& Key);
  // The window sits inside another one (not a top-level window, not an MDI child).
  bool IsParented() const;
  // Conveniences over the out-parameter forms.
  Variant CurrentKey() {
    Variant k;
    GetCurrentKey(k);
    return k;
  }
  Variant StoredKeyValue() {
    Variant k;
    GetStoredKey(k);
    return k;
  }
  // The record's table record, when it is one.
  TTableRec* DataTableRec() const;
  // The show handling; a hosting window runs it directly for a page that is not shown.
  virtual void FormShow();

protected:
  // Record-action steps that are not virtual.
  bool CheckEditActive();
  bool CheckEditAction(int& Action, const Variant& Key);
  bool PrepareEditForm(int Action);
  bool LockForAction();
  void UnlockForAction();

  // The base's create step, run by the constructor. Descendants that make action controls call
  // CollectActions at the end of their own constructor.
  void FormCreate();
  virtual void FormClose(TCloseAction& Action);

  void DoClose(TCloseAction& Action) override;
  void showEvent(QShowEvent* Event) override;
  bool event(QEvent* Event) override;
  // Setting a parent: the window becomes part of its host.
  virtual void ParentSet();

private:
  void AddSubItems(QObject* Control, bool Enable, bool Open, bool NotEmpty);
  // Keeps the action key the list locked with, so the same document is unlocked.
  QString FLockedTable;
  QString FLockedKey;
  bool FStoreColumns = false;
  bool FSelected = false;
  bool FCreated = false;
  // A row's window stands open on a new master that its save stores first.
  bool FMasterPending = false;
  TDataSet* FLinkedDataSet = nullptr;
  std::unique_ptr<TDataSource> FDataSource;
  std::unique_ptr<TAmbQuery> FQuery;
  std::unique_ptr<TFldsRec> FOwnedRec;
};

// The user (the login of the workstation's database) and the workstation label a document lock is
// taken for; without a workstation, the current database's login and no label.
void LockHolderIdentity(QString& User, QString& Arm);

// Fills the main window's hooks for list windows (PrepareListWindow, ExecuteListWindow).
void InstallListWindowHooks();

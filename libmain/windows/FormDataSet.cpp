#include "FormDataSet.h"

#include "AmbContainers.h"
#include "AmbDatabase.h"
#include "AmbFormIni.h"
#include "AmbFormList.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "ChildFormAvto.h"
#include "ComponentUtils.h"
#include "CustomArm.h"
#include "CustomDBFlt.h"
#include "CustomMainForm.h"
#include "DataSetUtils.h"
#include "DateTexts.h"
#include "FieldControls.h"
#include "Prompter.h"
#include "SetOrder.h"
#include "ShellSettings.h"
#include "TableRec.h"

#include <QtGui/QShowEvent>
#include <QtWidgets/QAbstractButton>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

bool GlbGridRestrictCopy = false;

namespace ListWindowHooks {
std::function<void(QWidget* Owner, const QList<TLegendRecord>& Entries)> ShowLegend;
}  // namespace ListWindowHooks

namespace {

// The value of a record field as a key: Null for a null field.
Variant FieldKey(const TFldRec* Field) { return Field->IsNull() ? Variant::Null() : Field->Value(); }

QStringList KeyNames(const QString& List) {
  QStringList names;
  for (const QString& n : List.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty()) names << n.trimmed();
  return names;
}

}  // namespace

void LockHolderIdentity(QString& User, QString& Arm) {
  User.clear();
  Arm.clear();
  if (TVirtualArm* arm = CurrentVirtualArm()) {
    try {
      User = arm->GetLoginName();
    } catch (const EAmbError&) {
    }
    Arm = arm->GetArmLabel();
    return;
  }
  if (TAmbDatabase* db = FindAmbDatabase(CurrentDatabaseName())) User = db->LoginName();
}

// ---- creation ----

TFormDataSet::TFormDataSet(QWidget* Parent) : TAmbForm(Parent) {
  KeepAskFilter = true;
  FQuery = std::make_unique<TAmbQuery>();
  qSelect = FQuery.get();
  qSelect->SetName(QStringLiteral("qSelect"));
  FDataSource = std::make_unique<TDataSource>(qSelect);
  DataSource = FDataSource.get();
  Flt = ListFilterHooks::CreateFilter ? ListFilterHooks::CreateFilter(this) : nullptr;
  if (!Flt) Flt = new TCustomDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  Flt->Title = QStringLiteral("Фильтр");
  Flt->AutoRead = false;
  Flt->CanSave = false;
  Order = new TSetOrder(this);
  Order->setObjectName(QStringLiteral("Order"));
  AmbFormIni1 = new TAmbFormIni(this);
  AmbFormIni1->setObjectName(QStringLiteral("AmbFormIni1"));
  AmbFormIni1->SetAutoSave(false);
  FormCreate();
}

TFormDataSet::~TFormDataSet() {
  if (FormList()) FormList()->Remove(this);
  // The grid and other links go before the source and the query they listen to.
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
  FDataSource.reset();
  FQuery.reset();
}

void TFormDataSet::FormCreate() {
  RestrictCopy = GlbGridRestrictCopy;
  MasterKey = Variant(0);
  StoredKey = Variant(0);
  DesignCaption = windowTitle();
  CollectActions();
}

void TFormDataSet::FormShow() { BringFormToFront(this); }

void TFormDataSet::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  if (IsMdiChild()) SetAutoSave(true);
  FormShow();
}

bool TFormDataSet::event(QEvent* Event) {
  const bool result = TAmbForm::event(Event);
  if (Event->type() == QEvent::ParentChange && IsParented()) ParentSet();
  return result;
}

void TFormDataSet::ParentSet() {
  SetAutoSave(false);
  SetControlVisible(GetSelectButton(), false);
  SetControlVisible(GetExitButton(), false);
}

bool TFormDataSet::IsParented() const {
  return !isWindow() && !qobject_cast<QMdiSubWindow*>(parentWidget());
}

TTableRec* TFormDataSet::DataTableRec() const { return dynamic_cast<TTableRec*>(DataRec); }

// ---- showing ----

int TFormDataSet::Execute() {
  FSelected = false;
  if (isVisible()) {
    ShowAgain();
    return 0;
  }
  OpenCount = 0;
  if (!CheckCanView()) return 0;
  if (!DataRec) {
    if (TFldsRec* rec = CreateRecord()) {
      FOwnedRec.reset(rec);
      DataRec = rec;
    }
  }
  if (KeyFields.isEmpty())
    if (TTableRec* rec = DataTableRec()) SetKeyFields(rec->PrimaryFields());
  if (IsParented()) {
    ApplyToolbarDock();
    setVisible(true);
    return 0;
  }
  if (FrameWidget()->isMinimized()) FrameWidget()->showNormal();
  if (NonModal) {
    ShowNonModal(this);
    return 0;
  }
  int answer = 0;
  if (ShowModal() == mrOk) {
    const Variant key = CurrentKey();
    LocateKey(key);
    FSelected = true;
    answer = VariantKey ? 1 : StoredKeyValue().ToInt();
  }
  if (!KeepQueryOpen) SetQueryActive(false);
  return answer;
}

bool TFormDataSet::ExecuteSelect(Variant& Key) {
  Execute();
  if (FSelected) {
    GetStoredKey(Key);
    return true;
  }
  Key = VariantKey ? Variant::Null() : Variant(0);
  return false;
}

void TFormDataSet::ShowAgain() {
  if (OnShowAgain) {
    OnShowAgain(this);
    return;
  }
  if (ReopenPending) {
    LocateKey(CurrentKey());
    SetQueryActive(false);
  }
  if (!IsDataSetActive()) Reopen();
  if (!IsParented() && NonModal) BringFormForward(this);
}

bool TFormDataSet::CheckCanView() {
  if (!CanView()) {
    ShowMessage(QStringLiteral("Нет прав на просмотр"));
    return false;
  }
  if (IsStandalone()) {
    LoadFilter();
    if (KeepAskFilter)
      if (TAmbIniFile* ini = ShellSettingsStore()) {
        QString name;
        GetSettingsName(name);
        AskFilter = ini->ReadBool(QStringLiteral("Filtered"), name, AskFilter);
      }
    if (AskFilter && !EditFilter()) return false;
  }
  UpdateCommands();
  return true;
}

bool TFormDataSet::IsStandalone() { return !IsParented(); }

bool TFormDataSet::CanView() { return InActionSet(actView, Rights); }

bool TFormDataSet::EditFilter() {
  TCustomDBFlt* filter = GetFilter();
  return filter && filter->GetFieldCount() > 0 && ShowSettings(3);
}

bool TFormDataSet::LoadFilter() {
  return ListFilterHooks::RestoreFilterConfig && ListFilterHooks::RestoreFilterConfig(GetFilter());
}

bool TFormDataSet::ShowSettings(int Page) {
  (void)Page;
  return false;
}

void TFormDataSet::CloseWindow() {
  SetModalResult(mrCancel);
  if (!InModal()) close();
}

void TFormDataSet::ShowLegendWindow() {
  if (FillLegend() == 0 || !ListWindowHooks::ShowLegend) return;
  ListWindowHooks::ShowLegend(this, QList<TLegendRecord>(Legend.begin(), Legend.end()));
}

// ---- rights and commands ----

QObject* TFormDataSet::GetActionControl(int Index) {
  (void)Index;
  return nullptr;
}

void TFormDataSet::SetRights(const TActionSet& Set) {
  if (Set == Rights) return;
  Rights = Set;
  ApplyRights();
}

void TFormDataSet::SetActions(const TActionSet& Set) {
  Actions = Set;
  ApplyRights();
}

void TFormDataSet::GetActions(TActionSet& Set) { Set = Actions; }

void TFormDataSet::ApplyRights() {
  TActionSet record;
  GetRecordActions(record);
  TActionSet visible = (Rights & Actions) | (Actions & ~record);
  if (DeveloperMode()) visible.set(actExport);
  for (int i = 0; i < GetActionControlCount(); ++i) {
    QObject* c = GetActionControl(i);
    const int action = TagAction(ControlTag(c));
    if (c && action != 0) SetControlVisible(c, InActionSet(action, visible));
  }
}

void TFormDataSet::CollectActions() {
  Actions.reset();
  for (int i = 0; i < GetActionControlCount(); ++i) {
    QObject* c = GetActionControl(i);
    const int action = TagAction(ControlTag(c));
    if (c && action != 0 && GetComponentVisible(c)) Actions.set(size_t(action));
  }
}

void TFormDataSet::EnableActionControls(bool Enable) {
  const bool open = IsDataSetActive();
  const bool notEmpty = open && HasRecords();
  std::function<void(QObject*)> apply = [&](QObject* c) {
    const int group = TagGroup(ControlTag(c));
    if (group != 0) {
      bool enabled;
      if (Enable && open) enabled = group == 1 ? true : group == 9 ? true : notEmpty;
      else enabled = group == 9 ? Enable : false;
      GetCommandEnabled(c, enabled);
      SetComponentEnabled(c, enabled);
    }
    for (int k = 0; k < GetChildCount(c); ++k) apply(GetChild(c, k));
  };
  for (int i = 0; i < GetActionControlCount(); ++i)
    if (QObject* c = GetActionControl(i)) apply(c);
}

void TFormDataSet::GetCommandEnabled(QObject* Control, bool& Enabled) {
  (void)Control;
  (void)Enabled;
}

int TFormDataSet::GetChildCount(QObject* Control) { return GetComponentItemCount(Control); }

QObject* TFormDataSet::GetChild(QObject* Control, int Index) { return GetComponentItem(Control, Index); }

void TFormDataSet::EnableChildControls(QObject* Control, TDataSet* DataSet) {
  const bool open = DataSet && DataSet->Active();
  for (int k = 0; k < GetChildCount(Control); ++k) {
    QObject* c = GetChild(Control, k);
    const int group = TagGroup(ControlTag(c));
    if (group == 1) SetComponentEnabled(c, open);
    else if (group == 9) SetComponentEnabled(c, DataSet != nullptr);
    else if (group != 0) SetComponentEnabled(c, open && !(DataSet->Bof() && DataSet->Eof()));
    EnableChildControls(c, DataSet);
  }
}

QObject* TFormDataSet::FindActionControl(int Action) {
  if (Action == 0) return nullptr;
  std::function<QObject*(QObject*)> find = [&](QObject* c) -> QObject* {
    for (int k = 0; k < GetChildCount(c); ++k)
      if (QObject* hit = find(GetChild(c, k))) return hit;
    return TagAction(ControlTag(c)) == Action ? c : nullptr;
  };
  for (int i = 0; i < GetActionControlCount(); ++i)
    if (QObject* c = GetActionControl(i))
      if (QObject* hit = find(c)) return hit;
  return nullptr;
}

int TFormDataSet::GetControlAction(QObject* Control) {
  if (!Control || GetChildCount(Control) > 0) return 0;
  return TagAction(ControlTag(Control));
}

bool TFormDataSet::IsCommandAvailable(QObject* Control) {
  if (ForcedCommand) return true;
  return Control && GetComponentVisible(Control) && GetComponentEnabled(Control);
}

void TFormDataSet::GetControlCaption(QObject* Control, QString& Text) {
  if (auto* a = qobject_cast<QAction*>(Control)) Text = a->text();
  else if (auto* m = qobject_cast<QMenu*>(Control)) Text = m->title();
  else if (auto* b = qobject_cast<QAbstractButton*>(Control)) Text = b->text();
  else if (auto* l = qobject_cast<QLabel*>(Control)) Text = l->text();
  else Text.clear();
}

void TFormDataSet::SetControlCaption(QObject* Control, const QString& Text) {
  if (auto* a = qobject_cast<QAction*>(Control)) a->setText(Text);
  else if (auto* m = qobject_cast<QMenu*>(Control)) m->setTitle(Text);
  else if (auto* b = qobject_cast<QAbstractButton*>(Control)) b->setText(Text);
  else if (auto* l = qobject_cast<QLabel*>(Control)) l->setText(Text);
}

void TFormDataSet::SetControlVisible(QObject* Control, bool Visible) { SetComponentVisible(Control, Visible); }

// ---- data set ----

TDataSet* TFormDataSet::GetDataSet() const { return DataSource->DataSet(); }

void TFormDataSet::SetDataSet(TDataSet* DataSet) { DataSource->SetDataSet(DataSet); }

bool TFormDataSet::IsDataSetActive() const {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active();
}

bool TFormDataSet::HasRecords() const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  if (ds->Filtered()) return ds->RecordCount() > 0;
  return !(ds->Bof() && ds->Eof());
}

int TFormDataSet::GetRecordCount() const {
  TDataSet* ds = GetDataSet();
  return ds && ds->Active() ? ds->RecordCount() : 0;
}

void TFormDataSet::SetQueryActive(bool Active) {
  TDataSet* ds = GetDataSet();
  if (!ds || ds->Active() == Active) return;
  auto* query = dynamic_cast<TAmbQuery*>(ds);
  if (!query) {
    ds->SetActive(Active);
    if (Active) ++OpenCount;
  } else if (Active) {
    if (ScriptQuery) RunQueryScript(query, true);
    else RunQuery(query, true);
    ++OpenCount;
  } else {
    CloseDataSet(query);
  }
  if (Active && OpenCount == 1) AfterFirstOpen();
}

void TFormDataSet::Reopen() {
  ReopenPending = false;
  if (IsDataSetActive()) SetQueryActive(false);
  PrepareQuery();
  if (!IsDataSetActive()) SetQueryActive(true);
  if (LocatePending) {
    RelocateByKeyFields();
    LocatePending = false;
  }
  DoAfterReopen();
  AfterReopen();
}

void TFormDataSet::ReopenAtCurrentRow() {
  // The key is located by the reopen itself: asked for after it, it would wait for the next one.
  LocateKey(CurrentKey());
  Reopen();
}

void TFormDataSet::PrepareQuery() {
  SetQueryActive(false);
  BuildQuery();
}

void TFormDataSet::BuildQuery() {
  if (!SortFieldsStale) return;
  QStringList list;
  GetSortFields(list);
  if (list.isEmpty()) GetDefaultSortFields(list);
  Order->SetFields(list);
  SortFieldsStale = false;
}

void TFormDataSet::GetWhere(QString& Text) {
  Text.clear();
  if (TCustomDBFlt* filter = GetFilter()) filter->GetSqlWhere(Text);
}

void TFormDataSet::GetOrderBy(QString& Text) {
  Text.clear();
  if (Order->GetCount() > 0) Order->GetOrderBy(Text);
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
}

void TFormDataSet::GetWhereClause(QString& Text) {
  QString where;
  GetWhere(where);
  Text = where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}

void TFormDataSet::GetOrderByClause(QString& Text) {
  QString order;
  GetOrderBy(order);
  Text = order.trimmed().isEmpty() ? QString() : QStringLiteral("ORDER BY ") + order;
}

void TFormDataSet::GetColumns(QStringList& List) { List.clear(); }

void TFormDataSet::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  List << Title + QLatin1Char(';') + FieldName;
}

void TFormDataSet::GetDefaultSortFields(QStringList& List) {
  QStringList columns;
  GetColumns(columns);
  for (const QString& line : columns) {
    const QStringList tokens = line.split(QLatin1Char(';'));
    const QString title = tokens.value(0).trimmed();
    if (!title.isEmpty()) AddColumn(List, title, tokens.value(1).trimmed());
  }
}

void TFormDataSet::GetTableName(QString& Text) {
  Text = TableName;
  if (Text.isEmpty() && DataRec) Text = DataRec->GetTableName();
}

void TFormDataSet::GetSettingsName(QString& Name) { Name = QString::fromLatin1(metaObject()->className()); }

void TFormDataSet::SetSubType(const QString& Text) {
  AmbFormIni1->SetSubType(Text);
  Order->SetSubType(Text);
}

void TFormDataSet::SetupFields(TDataSet* DataSet) {
  QString format;
  GetMoneyFormat(format);
  SetCurrencyFieldsFormat(DataSet, format);
}

void TFormDataSet::GetMoneyFormat(QString& Format) { Format = MoneyDisplayFormat(); }

TAmbDatabase* TFormDataSet::GetDatabase() {
  if (auto* db = dynamic_cast<TAmbDatabase*>(qSelect->Connection())) return db;
  if (TAmbDatabase* db = FindAmbDatabase(qSelect->DatabaseName())) return db;
  return CurrentDatabase();
}

// ---- record ----

TFldsRec* TFormDataSet::CreateRecord() { return CreateRecordFor(this); }

TFldsRec* TFormDataSet::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return nullptr;
}

void TFormDataSet::SetRecord(TFldsRec* Rec) {
  if (FOwnedRec && FOwnedRec.get() != Rec) FOwnedRec.reset();
  DataRec = Rec;
}

// ---- keys ----

void TFormDataSet::SetKeyFields(const QString& Text) {
  KeyFields = Text;
  if (!DataRec) return;
  const TFldRec* f = DataRec->FindField(Text);
  if (!f || (f->DataType() != ftSmallint && f->DataType() != ftInteger && f->DataType() != ftWord)) VariantKey = true;
}

void TFormDataSet::SetVariantKey(bool Value) {
  if (Value == VariantKey) return;
  VariantKey = Value;
  StoredKey = Value ? Variant::Null() : Variant(0);
}

void TFormDataSet::GetCurrentKey(Variant& Key) {
  Key = VariantKey ? Variant::Null() : Variant(0);
  if (KeyFields.isEmpty() || !HasRecords()) return;
  TDataSet* ds = GetDataSet();
  if (VariantKey) {
    std::vector<TField*> fields;
    AddFieldsByNames(fields, ds, KeyFields);
    if (fields.size() == 1) {
      Key = fields[0]->Value();
    } else if (fields.size() > 1) {
      std::vector<Variant> items;
      for (TField* f : fields) items.push_back(f->Value());
      Key = Variant::Array(std::move(items));
    }
    return;
  }
  TField* f = ds->FieldByName(KeyFields);
  if (!f->IsNull() && f->AsInteger() != 0) Key = Variant(f->AsInteger());
}

void TFormDataSet::GetActionKey(Variant& Key) {
  GetCurrentKey(Key);
  TTableRec* rec = DataTableRec();
  if (!rec || !HasRecords()) return;
  const QStringList names = KeyNames(rec->PrimaryFields());
  TDataSet* ds = GetDataSet();
  if (names.size() == 1) {
    if (TField* f = ds->FindField(names[0])) Key = f->Value();
  } else if (names.size() > 1) {
    std::vector<Variant> items;
    for (const QString& n : names) items.push_back(ds->FieldByName(n)->Value());
    Key = Variant::Array(std::move(items));
  }
}

void TFormDataSet::GetNewRecordKey(Variant& Key) {
  Key = Variant::Null();
  TTableRec* rec = DataTableRec();
  if (!rec) return;
  const QStringList names = KeyNames(rec->PrimaryFields());
  if (names.size() == 1) {
    Key = FieldKey(rec->FieldByName(names[0]));
  } else if (names.size() > 1) {
    std::vector<Variant> items;
    for (const QString& n : names) items.push_back(FieldKey(rec->FieldByName(n)));
    Key = Variant::Array(std::move(items));
  }
}

void TFormDataSet::GetRecordKey(int Action, Variant& Key) {
  (void)Action;
  Key = Variant(0);
  TTableRec* rec = DataTableRec();
  if (!rec) return;
  const QStringList names = KeyNames(rec->PrimaryFields());
  if (names.isEmpty()) return;
  if (TFldRec* f = rec->FindField(names[0])) Key = FieldKey(f);
}

void TFormDataSet::LocateKey(const Variant& Key) {
  Variant k = Key.IsEmpty() ? Variant::Null() : Key;
  if (!VariantKey && k.IsNull()) k = Variant(0);
  StoredKey = k;
  LocatePending = !VarIsEmptyOrZero(k);
}

void TFormDataSet::GetStoredKey(Variant& Key) {
  Key = StoredKey;
  if (!VariantKey && (Key.IsNull() || Key.IsEmpty())) Key = Variant(0);
}

void TFormDataSet::RelocateByKeyFields() {
  if (IsDataSetActive() && !KeyFields.isEmpty()) {
    QString fields = KeyFields;
    fields.replace(QLatin1Char(','), QLatin1Char(';'));
    GetDataSet()->Locate(fields, StoredKeyValue(), LocateCaseInsensitive() ? TLocateOptions(loCaseInsensitive) : TLocateOptions(0));
  }
  LocateKey(Variant::Null());
}

bool TFormDataSet::Relocate() {
  LocateKey(CurrentKey());
  return true;
}

void TFormDataSet::GetKeyAfterDelete(Variant& Key) {
  if (!IsDataSetActive()) {
    Key = VariantKey ? Variant::Null() : Variant(0);
    return;
  }
  TDataSet* ds = GetDataSet();
  // The deleted row is still in the list: stand on its successor, else its predecessor; a
  // deleted only row leaves no key.
  if (ds->MoveBy(1) == 0 && ds->MoveBy(-1) == 0) {
    Key = VariantKey ? Variant::Null() : Variant(0);
    return;
  }
  GetCurrentKey(Key);
}

bool TFormDataSet::ReloadCurrentRecord() {
  try {
    TTableRec* rec = DataTableRec();
    if (!rec) throw EAmbError(QStringLiteral("DataRec=nil"));
    rec->ClearValues();
    rec->FieldByName(KeyFields)->SetValue(CurrentKey());
    return rec->Read();
  } catch (const std::exception&) {
    ShowMessage(QStringLiteral("DataRec=nil"));
    return false;
  }
}

// ---- master and detail ----

void TFormDataSet::GetMasterKey(Variant& Value) {
  Value = MasterKey;
  if (MasterRecord && !MasterField.isEmpty())
    if (const TFldRec* f = MasterRecord->FindField(MasterField)) Value = FieldKey(f);
}

void TFormDataSet::SetMasterRecord(TFldsRec* Rec) {
  if (Rec == MasterRecord) return;
  MasterRecord = Rec;
  Variant value(0);
  if (Rec && !MasterField.isEmpty())
    if (const TFldRec* f = Rec->FindField(MasterField)) value = FieldKey(f);
  SetMasterKey(value);
  BindControlsToRecord(this, Rec, [this](QWidget* Control, bool& Accept) { AcceptMasterRecord(Control, Accept); });
}

void TFormDataSet::SetMasterField(const QString& Name) {
  if (Name.compare(MasterField, Qt::CaseInsensitive) == 0) return;
  MasterField = Name;
  Variant value(0);
  if (MasterRecord && !Name.isEmpty())
    if (const TFldRec* f = MasterRecord->FindField(Name)) value = FieldKey(f);
  SetMasterKey(value);
}

void TFormDataSet::SetMasterKey(const Variant& Value) {
  if (MasterRecord && !MasterField.isEmpty())
    if (TFldRec* f = MasterRecord->FindField(MasterField)) {
      const auto* rec = dynamic_cast<const TTableRec*>(MasterRecord);
      const bool notBySql = f->NotWritten() || f->Calculated() || (rec && rec->IdentityField() == f);
      if (!notBySql && !VarsEqual(FieldKey(f), Value)) f->SetValue(Value);
    }
  if (!VarsEqual(MasterKey, Value)) MasterKey = Value;
}

int TFormDataSet::GetMasterMode() {
  auto* edit = qobject_cast<TChildFormAvto*>(MasterWindow.data());
  return edit ? edit->Mode : 0;
}

bool TFormDataSet::CanLeaveMaster() {
  if (!MasterRecord) return true;
  if (!InActionSet(actAdd, Actions) && !InActionSet(actChange, Actions) && !InActionSet(actCopy, Actions)) return true;
  if (CheckMasterControls && !CheckControlsRecursive(this)) return false;
  return ValidateControlsInput(this);
}

bool TFormDataSet::ValidateMaster() {
  if (IsStandalone()) return true;
  auto* edit = qobject_cast<TChildFormAvto*>(MasterWindow.data());
  return !edit || edit->CheckBeforeSave();
}

bool TFormDataSet::SaveMaster() {
  if (IsStandalone()) return true;
  // The row's save stores the master; till then it is only checked.
  if (FMasterPending) return ValidateMaster();
  auto* edit = qobject_cast<TChildFormAvto*>(MasterWindow.data());
  return !edit || edit->SaveFromPage();
}

bool TFormDataSet::DoCanClose() {
  bool canClose = true;
  if (OnCanClose) OnCanClose(this, canClose);
  return canClose;
}

// ---- events ----

void TFormDataSet::DoOnSelect() {
  if (OnSelect) OnSelect(this);
}

void TFormDataSet::DoBeforeAction(int& Action) {
  if (OnBeforeAction) OnBeforeAction(this, Action);
}

void TFormDataSet::DoAfterAction(int Action) {
  if (OnAfterAction) OnAfterAction(this, Action);
}

void TFormDataSet::DoAfterReopen() {
  if (OnAfterReopen) OnAfterReopen(this);
}

void TFormDataSet::DoDataChanged() {
  if (OnDataChanged) OnDataChanged(this);
}

void TFormDataSet::DoOnEnter() {
  if (OnEnterList) OnEnterList(this);
}

// ---- settings and style ----

bool TFormDataSet::GetAutoSave() const { return AmbFormIni1->AutoSave(); }

void TFormDataSet::SetAutoSave(bool Value) { AmbFormIni1->SetAutoSave(Value); }

QString TFormDataSet::GetFormSubType() const { return AmbFormIni1->SubType(); }

void TFormDataSet::SetFormSubType(const QString& Text) { AmbFormIni1->SetSubType(Text); }

void TFormDataSet::SetStoreColumns(bool Value) {
  if (Value == FStoreColumns) return;
  FStoreColumns = Value;
  if (Value) ColumnsLoaded = false;
}

void TFormDataSet::SetMainDateFilter(QObject* Field) {
  if (Field == MainDateFilter) return;
  MainDateFilter = Field;
  LoadMainDateFilter();
}

void TFormDataSet::SetLinkedDataSet(TDataSet* DataSet) {
  FLinkedDataSet = DataSet;
  AfterFirstOpen();
  if (DataSet && DataSet->Active() && !DataSet->IsEmpty())
    LocateKey(GetFieldValues(DataSet, KeyFields, QStringLiteral(",")));
}

// ---- closing ----

void TFormDataSet::DoClose(TCloseAction& Action) {
  TAmbForm::DoClose(Action);
  FormClose(Action);
}

void TFormDataSet::FormClose(TCloseAction& Action) {
  if (FormList() && !FormList()->CloseChildren(this)) {
    CloseAction = 0;
    return;
  }
  if (GetAutoSave()) {
    AmbFormIni1->Save();
    SetAutoSave(false);
  }
  // List windows are kept for reuse, not minimised.
  if (IsMdiChild() && Action == caMinimize) Action = caHide;
  if (CloseAction == caFree) {
    if (FreeOnClose || (FormList() && !FormList()->CanReuse(this))) Action = caFree;
  } else if (CloseAction != 0) {
    Action = TCloseAction(CloseAction);
  }
  if (NonModal && !KeepQueryOpen) SetQueryActive(false);
}

// ---- main window hooks ----

void InstallListWindowHooks() {
  MainFormHooks::PrepareListWindow = [](QWidget* Form, bool Modeless, int Close) {
    auto* list = qobject_cast<TFormDataSet*>(Form);
    if (!list) return false;
    list->NonModal = Modeless;
    list->CloseAction = Close;
    return true;
  };
  MainFormHooks::ExecuteListWindow = [](QWidget* Form, int& Result) {
    auto* list = qobject_cast<TFormDataSet*>(Form);
    if (!list) return false;
    Result = list->Execute();
    return true;
  };
}

#pragma once
#include "AmbVariant.h"
#include "RefRegList.h"
#include "TableRec.h"
#include "UsrRights.h"
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMetaObject;
class QObject;
class QWidget;
class TAmbQuery;
class TMTable;
class TDataSet;

// Switches of the references; each reference copies them when it is made, so a program
// changes them before its references are made.
extern bool GlbRefLookupMode;
extern bool GlbRefFltCanSave;
extern bool GlbRefFltAutoRead;

// The fixed role names; FieldName also takes any column name.
inline const QString RefRoleType = QStringLiteral("type");
inline const QString RefRoleCode = QStringLiteral("code");
inline const QString RefRoleShifr = QStringLiteral("shifr");
inline const QString RefRoleName = QStringLiteral("name");
inline const QString RefRoleDel = QStringLiteral("del");
inline const QString RefRolePath = QStringLiteral("path");
inline const QString RefRoleFlgGrp = QStringLiteral("flggrp");

// Called after a lookup chose one row, with the data its caller gave and the found row.
using TRefLookupCallback = std::function<void(void* CallbackData, TTableRec* Record)>;

// One reference (directory) table as the rest of the suite sees it: which column plays which
// role, its record, its rights and user settings, the SQL fragments that select, join and
// search its rows, and the resolution of typed codes and names to rows.
//
// Make references with Create<T> (or through the registry): the steps that call the class's
// own virtual operations (record, roles, settings, rights) run after the object is complete.
class TCustomRef : public TRefListItem {
public:
  TCustomRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  ~TCustomRef() override;

  template <class T>
  static T* Create(TRefListClass* List, const QString& TableName, const QString& Caption) {
    T* ref = new T(List, TableName, Caption);
    try {
      ref->CreateSteps(TableName, Caption);
    } catch (...) {
      delete ref;
      throw;
    }
    return ref;
  }

  // ---- the list's view of a reference ----
  TCustomRef* AsCustomRef() override { return this; }
  int GetNumber() const override { return FNumber; }
  QString GetName() const override { return FName; }
  // The owner list's database, else the record's.
  TAmbVirtualDatabase* GetDatabase() const override;
  void BeforeDestroy() override;

  // ---- roles ----
  // code: the mapped column, else the record's key field; another role: its column; a name
  // that is no role: itself when the record has such a column; else empty.
  QString FieldName(const QString& Role) const;
  // Maps Role when the record has Column, and captions the field; an empty Column unmaps.
  void MapField(const QString& Role, const QString& Column);
  TFldRec* FieldByRole(const QString& Role) const;
  // name through GetNameText; a role without a column gives integer 0.
  Variant GetFieldValue(const QString& Role) const;
  Variant GetEmptyValue(const QString& Role) const;
  Variant GetEmptyCode() const { return GetEmptyValue(RefRoleCode); }
  void SetFieldCaption(const QString& Role, const QString& Caption);
  QString GetFieldCaption(const QString& Role) const;

  // ---- table, record, database ----
  TTableRec* Record() const { return FRecord.get(); }
  QString GetTableName() const;
  const QString& Alias() const { return FAlias; }
  void SetAlias(const QString& Alias) { FAlias = Alias; }
  QString GetAliasPrefix() const { return FAlias.isEmpty() ? QString() : FAlias + QLatin1Char('.'); }
  QString GetDatabaseName() const;
  // The record's query, on which the reference runs its own statements.
  TAmbQuery* GetQuery() const;
  bool GetAllowDuplicates() const;
  void SetAllowDuplicates(bool Value) { FAllowDuplicates = Value; }
  bool HasDestroyRight() const;
  QString NameSelectItem(const QString& Alias) const;
  // GetJoin without its leading "LEFT " and "OUTER ", for the caller's own join kind.
  QString GetInnerJoin(const QString& Alias, const QString& KeyExpr) const;
  // Opens the list window (SelectValue with all rows, not modal); Form and Mode are kept as
  // the open form and mode during the call.
  void OpenWindow(QWidget* Form, int Mode);
  int GetListIndex() const;
  // Moves the reference into List (out of its list when null).
  void SetList(TRefListClass* List);
  // A new record of class R on that table, its structure read and its keys set.
  template <class R = TTableRec>
  static std::unique_ptr<R> CreateTableRec(const QString& DatabaseName, const QString& TableName,
                                           const QString& PrimaryFields, const QString& CounterField) {
    auto rec = std::make_unique<R>();
    rec->SetDatabaseName(DatabaseName);
    rec->SetRecName(TableName);
    rec->Reopen();
    rec->SetKeyFields(PrimaryFields, CounterField);
    return rec;
  }
  // The explicit action set of level 255.
  const TActionSet& RightsSet() const { return FRightsSet; }

  // ---- dependency catalogue AmbDepend (built in RefDepend.cpp) ----
  // Both probes are asked once per reference object.
  bool HasDependTable() const;
  bool HasDependencies() const;
  // The temporary table of keys (#RefDepend) for an integer or GUID key; false otherwise.
  bool CreateDependTable();
  void DropDependTable();
  // UsedOnly: the used keys, each under its latest catalogue row; else the unused keys.
  void FillDependTable(bool UsedOnly);

  // ---- state read and set by lookups, filters and windows ----
  bool Filtered = false;          // user setting "Filtered"
  bool NumericShifr = false;      // the shifr column is an integer column
  QString Where;                  // set around one operation by callers
  QString BaseWhere;              // a permanent condition of subclasses
  const QMetaObject* EditFormClass = nullptr;
  const QMetaObject* GridClass = nullptr;
  const QMetaObject* TreePanelClass = nullptr;
  bool ShowTree = false;          // user setting "ShowTree"
  QWidget* CallingWindow = nullptr;
  QWidget* OpenForm = nullptr;    // during OpenWindow
  int OpenMode = 0;
  bool SelectionTableSupport = false;
  bool Zoomed = false;            // user setting "FlgZoom"
  QString BasePath;               // user setting under the key named like the path column
  bool LookupModeFromRef = true;
  bool FltCanSave = true;
  bool FltAutoRead = true;
  bool NewWindow = false;
  QString PendingQuestion;        // asked (and cleared) before a selection window opens
  bool Typing = false;            // a filter field resolves text the user typed

  // ---- virtual operations ----
  // Reads the rights of the group "Справочники" named after the list caption.
  virtual void RegisterRights(TUsrRights& Rights);
  virtual void RightsHook(TUsrRights& Rights) { (void)Rights; }
  virtual void SetIniSection(const QString& Name) { FName = Name; }
  virtual QString GetCodeFieldName() const;
  virtual void SetListIndex(int Index);
  virtual QString GetNameText() const;
  virtual QString GetSelectCaption() const { return GetCaption(); }
  QString GetCaption() const override { return FCaption; }
  // Moves the rights handler along: off for the old caption, on for the new one.
  virtual void SetCaption(const QString& Caption);
  // Refuses ("Нет доступа!") or lowers Mode to view (4) by the access level.
  virtual bool CheckAccess(int& Mode);
  virtual bool IsTreeRef() const { return false; }
  virtual bool HasShifrField() const { return !FieldName(RefRoleShifr).isEmpty(); }
  virtual bool HasDelField() const { return !FieldName(RefRoleDel).isEmpty(); }
  virtual const QMetaObject* GetEditFormClass() const { return EditFormClass; }
  virtual QString GetListCaption() const { return GetCaption(); }
  virtual void GetRights(TActionSet& Set) const;
  virtual void GetRightsFor(QObject* Context, TActionSet& Set) const {
    (void)Context;
    GetRights(Set);
  }
  virtual void GetDefaultRights(TActionSet& Set) const;
  virtual void SetFlgZoom(bool Value) { Zoomed = Value; }
  virtual QString GetRootPath() const { return {}; }
  virtual int GetDefaultAccessLevel() const { return 4; }
  virtual bool CanDestroyDeleted() const { return FAccessLevel > 4; }
  virtual void AfterCreate() {}
  virtual QString GetNameExpr() const;
  virtual QString GetNameCaption() const { return GetFieldCaption(RefRoleName); }
  // Where, with "COALESCE(del,0) IN (0,1)" when the user may destroy deleted rows.
  virtual QString GetWhere() const;
  // BaseWhere, with "COALESCE(del,0)<>2": rows deleted for good never show.
  virtual QString GetBaseWhere() const;
  virtual void SetAccessLevel(int Level) { FAccessLevel = Level; }
  virtual int GetAccessLevel() const { return FAccessLevel; }
  void SetNumber(int Number) override { FNumber = Number; }
  virtual bool UsesShifr() const { return HasShifrField(); }
  virtual bool LookupByShifr() const { return UsesShifr(); }
  virtual bool FilterByShifr() const { return LookupByShifr(); }
  virtual bool LookupShowsName() const { return LookupByShifr(); }
  virtual std::unique_ptr<TTableRec> CreateRecord() { return nullptr; }
  virtual void DefineFields() {}
  virtual QString NameSelectExpr(const QString& Lead, const QString& Prefix) const;

  // -- lookup and selection --
  virtual bool SelectValue(Variant& Key, QString& Text, bool Full, bool Modal);
  virtual bool SelectInWindow(Variant& Key, QString& Text, TMTable* SelectionTable, bool AppendSelection, bool Full,
                              bool Modal, QString& Name);
  virtual bool ResolveText(Variant& Key, QString& Text, QString& Name, bool ByName, bool ShowWindow, bool Required,
                           bool AcceptPattern, bool AppendSelection, TMTable* SelectionTable, bool IncludeDeleted,
                           void* CallbackData = nullptr, const TRefLookupCallback& Callback = nullptr);
  virtual bool SelectCode(Variant& Key);
  virtual bool ReadByCode(const Variant& Key);
  // Search by code: the number of rows; the first is loaded into the record. Errors are
  // shown and count as no rows.
  virtual int FindByText(const QString& Text, bool IncludeDeleted);
  // Search by name, live rows first, then by name; errors raise.
  virtual int FindByTextOrdered(const QString& Text, bool IncludeDeleted);
  virtual void LoadIniSettings();
  virtual void SaveIniSettings();
  virtual void GetSearchCondition(bool ByShifr, const QString& Text, QString& Where, bool Exact,
                                  bool IncludeDeleted) const;
  virtual QString GetTableRef() const;
  virtual QString GetJoin(const QString& Alias, const QString& KeyExpr) const;
  virtual QString QualifiedName(const QString& Alias) const { return QualifyField(Alias, FieldName(RefRoleName)); }
  virtual bool DuplicateExists(const TFldsRec* Rec);
  virtual const QMetaObject* GetGridClass() const { return GridClass; }
  virtual bool SelectMultiple(bool ShowWindow, TMTable* SelectionTable, QString& Text);
  virtual void PrepareSelectionTable(TMTable* DataSet);
  virtual void BeforeWrite(TTableRec* Rec, int Mode) {
    (void)Rec;
    (void)Mode;
  }
  virtual QString QualifyField(const QString& Alias, const QString& Field) const;
  // The behaviour object that a reference lookup bound to this reference attaches (owned by
  // Owner); none in the base.
  virtual QObject* CreateFieldEventer(QObject* Owner) {
    (void)Owner;
    return nullptr;
  }

  // ---- lookup entry points (non-virtual) ----
  // ResolveText without a selection table, deleted rows included.
  bool LookupText(bool ByName, bool Required, bool AcceptPattern, bool ShowWindow, Variant& Key, QString& Text,
                  QString& Name, void* CallbackData = nullptr, const TRefLookupCallback& Callback = nullptr);
  bool FindRecord(const QString& Text, bool ByName, bool Exact, bool IncludeDeleted);
  // Exact code search; false unless the row's code equals Text ignoring case.
  bool FindByShifr(const QString& Text, bool IncludeDeleted);
  void OpenDistinctQuery(TAmbQuery& Query, const QString& Pattern, bool IncludeDeleted, bool ByName);
  bool UsesSelectionTable(const TMTable* DataSet) const { return DataSet && SelectionTableSupport; }
  void AppendRecordTo(TDataSet* DataSet);
  void TakeSelection(TDataSet* DataSet, bool ByName, QString& Name, QString& Text, Variant& Key) const;

protected:
  // The creation steps after the constructor: section, record, roles, settings, caption.
  void CreateSteps(const QString& TableName, const QString& Caption);
  // The caption of Role's field when it is mapped.
  static QString RoleCaption(const QString& Role, const QString& Column);
  // The current row's code as the user sees it: the shifr text, else the key's text.
  QString CodeText() const;

private:
  // The searches of FindByText (by code, errors shown) and FindByTextOrdered (by name, live
  // rows first, errors raised).
  int SearchRows(const QString& Text, bool IncludeDeleted, bool ByCode, bool Ordered);
  // The mapped column of Role (any role name), empty when unmapped.
  QString MappedColumn(const QString& Role) const;
  void RemoveRightsHandler();

  std::vector<std::pair<QString, QString>> FRoles;
  QString FName;
  int FNumber = 0;
  std::unique_ptr<TTableRec> FRecord;
  QString FCaption;
  bool FAllowDuplicates = true;
  int FAccessLevel = 4;
  TActionSet FRightsSet;
  bool FDestroyRight = false;
  QString FAlias;
  bool FDestroyed = false;
  mutable bool FDependTableChecked = false;
  mutable bool FDependTableExists = false;
  mutable bool FDependenciesChecked = false;
  mutable bool FHasDependencies = false;
};

// The registry entry's class for T.
template <class T>
TCustomRefClass RefClassOf() {
  return [](TRefListClass* List, const QString& TableName, const QString& Caption) -> TRefListItem* {
    return TCustomRef::Create<T>(List, TableName, Caption);
  };
}

// Registers reference Number under Name and Caption (unless the registry knows it already) and
// gives it the class T.
template <class T>
void RegisterRefClass(int Number, const QString& Name, const QString& Caption) {
  if (!RefRegList().FindByNumber(Number)) RefRegList().Register(Number, Name, Caption);
  RefRegList().SetRefClass(RefClassOf<T>(), Number);
}

// A key counts as empty when it is Null, Empty, zero or an empty string.
bool RefKeyIsEmpty(const Variant& Key);

// The reference list of the current workstation's database (of the current database when no
// workstation runs).
TRefListClass& CurrentRefList();
// The reference the current workstation assigns to Number; null without a workstation.
TCustomRef* FindRefByNumber(int Number);
// From the registry item, else from FindRefByNumber.
bool GetRefTableAndCaption(int Number, QString& TableName, QString& Caption);
// Fills the main window's reference hooks (caption, access, opening).
void InstallRefHooks();

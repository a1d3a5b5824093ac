#pragma once
#include "AmbFldLookup.h"
#include "AmbVariant.h"

#include <memory>

class TAmbQuery;
class TDataSet;
class TQuerySQL;
class TDataSource;

// The popup of the query lookups: one row per record of the data set and one column per
// listed field, each as wide as its field's display width in "0" characters plus 4 pixels
// (the last column takes the rest), with a line between columns.
class TPopupDataList_ : public TDropDownList_ {
  Q_OBJECT
public:
  explicit TPopupDataList_(QWidget* Edit);

  struct TColumn {
    int Width = 0;
    Qt::Alignment Align = Qt::AlignLeft;
  };
  void SetColumns(std::vector<TColumn> Columns) { FColumns = std::move(Columns); }
  const std::vector<TColumn>& Columns() const { return FColumns; }
  // One row; its item text is the texts joined by two blanks (what the type-ahead searches).
  void AddRow(const QStringList& Texts);

private:
  std::vector<TColumn> FColumns;
};

// A drop-down filled from a data set; it keeps a key apart from the text it shows.
class TAmbFldDBLookupCustom : public TAmbFldDropDownCustom {
  Q_OBJECT
public:
  explicit TAmbFldDBLookupCustom(QWidget* Parent = nullptr);
  ~TAmbFldDBLookupCustom() override;

  TPopupDataList_* PopupList() const { return static_cast<TPopupDataList_*>(FPopup); }
  // Holds Query while the list is open.
  TDataSource* ListSource() const { return FListSource.get(); }
  // The list's data set, not owned; forgotten when it is destroyed.
  TDataSet* Query() const;
  void SetQuery(TDataSet* Query);
  QString DropDownFieldNames;
  QString DropDownKeyName;
  QString EditFieldName;
  bool DropDownOnEmpty = true;
  TNotifyEvent OnAfterCloseUp, OnBeforeOpenDataSet, OnAfterOpenDataSet, OnCreateDataSet, OnDropDataSet;

  Variant GetKeyValue() const { return FKeyValue; }
  // The empty value of the key's own kind: "" for a text key, False for a boolean one, else 0.
  void ClearKey();
  // OnCreateDataSet, opening through RunQuery, OnDropDataSet also after an error.
  void EnsureQueryOpen();

  virtual void SetKeyValue(const Variant& Key);
  virtual void DoSelect(bool& Accept) { (void)Accept; }
  virtual void DoAfterCloseUp();
  virtual void DoBeforeOpenDataSet();
  virtual void DoAfterOpenDataSet();
  virtual bool LookupOnEnter();
  virtual bool EnterRunsLookup() { return false; }

  void DropDown() override;
  void CloseUp(bool Accept) override;
  void ShowValue() override;
  bool PostText() override;
  void CheckRequired() override;
  bool ValidateText() override;

protected:
  // Moves the query to row Row (0-based); false past the end.
  bool GotoRow(int Row);
  // The first row (0-based) whose EditFieldName text begins with Text ignoring case; -1 when none.
  int FindRowByPrefix(const QString& Text);
  QString RowText(const QString& FieldName) const;
  Variant RowKey() const;
  // Writes the key into the record's fields named in FieldName: an array is spread over them,
  // Null clears them all.
  void WriteKeyToFields();
  // The rows of the open query; 0 when closed.
  int RowCount();
  Variant FKeyValue = Variant::Null();

private:
  // Holds Query always: a data set lets go of its sources when it is destroyed.
  std::unique_ptr<TDataSource> FQuerySource;
  std::unique_ptr<TDataSource> FListSource;
};

// Same variant type and value; arrays element by element.
bool SameKey(const Variant& A, const Variant& B);

// The typed text as a condition behind Column: LIKE with '*' as wildcard (ILIKE … ESCAPE '\'),
// else equality; empty for an empty text unless the match is exact.
QString SqlLookupFilterCond(const QString& Column, const QString& Text, TAmbSqlLikeType Type);

// A query lookup that owns its query and narrows it by the typed text and an outside condition.
class TAmbFldSqlLookupCustom : public TAmbFldDBLookupCustom, public IAmbFldSqlLookup {
  Q_OBJECT
public:
  explicit TAmbFldSqlLookupCustom(QWidget* Parent = nullptr);
  ~TAmbFldSqlLookupCustom() override;

  TAmbQuery* OwnQuery() const { return FOwnQuery.get(); }
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool Value);
  QString FilterText() const { return FFilterText; }
  void SetFilterText(const QString& Text);
  TAmbSqlLikeType FilterType = AmbEFTMiddle;
  QString ExternalWhere;
  std::function<void(QObject* Sender, QString& Value)> OnExternalWhere;
  virtual QString GetExternalWhere();

  bool EnterRunsLookup() override { return FFiltered; }
  bool LookupOnEnter() override;

  // IAmbFldSqlLookup
  void SetDropDownOnButton(bool Value) override { DropDownOnButton = Value; }
  void SetFilterType(TAmbSqlLikeType Value) override { FilterType = Value; }
  void SetLookupDatabaseName(const QString& Name) override;
  void SetOnBeforeOpenDataSet(TNotifyEvent Handler) override { OnBeforeOpenDataSet = std::move(Handler); }
  Variant GetKeyValue() const override { return FKeyValue; }

private:
  std::unique_ptr<TAmbQuery> FOwnQuery;
  bool FFiltered = false;
  QString FFilterText;
};

class TAmbFldSqlLookup : public TAmbFldSqlLookupCustom {
  Q_OBJECT
public:
  using TAmbFldSqlLookupCustom::TAmbFldSqlLookupCustom;
  // The query's own text and database alias.
  TQuerySQL& SQL();
  QString DatabaseName() const;
  void SetDatabaseName(const QString& Name) { SetLookupDatabaseName(Name); }
  // Takes only a TAmbFldSqlLookupEventer.
  void SetEventer(QObject* Eventer) override;
  bool IsValid() override;
};

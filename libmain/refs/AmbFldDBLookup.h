#pragma once
#include "AmbFldLookup.h"
#include "AmbVariant.h"

#include <memory>

class TAmbQuery;
class TDataSet;

// A drop-down filled from a data set; it keeps a key apart from the text it shows.
class TAmbFldDBLookupCustom : public TAmbFldDropDownCustom {
  Q_OBJECT
public:
  explicit TAmbFldDBLookupCustom(QWidget* Parent = nullptr);

  TDropDownList_* PopupList() const { return FPopup; }
  TDataSet* Query() const { return FQuery; }
  void SetQuery(TDataSet* Query) { FQuery = Query; }
  QString DropDownFieldNames;
  QString DropDownKeyName;
  QString EditFieldName;
  bool DropDownOnEmpty = true;
  TNotifyEvent OnAfterCloseUp, OnBeforeOpenDataSet, OnAfterOpenDataSet, OnCreateDataSet, OnDropDataSet;

  Variant GetKeyValue() const { return FKeyValue; }
  // The empty value of the key's own kind: "" for a text key, else 0.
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
  QString RowText(const QString& FieldName) const;
  Variant RowKey() const;
  // Writes the key into the record's fields named in FieldName: an array is spread over them,
  // Null clears them all.
  void WriteKeyToFields();
  // The rows of the open query; 0 when closed.
  int RowCount();
  Variant FKeyValue = Variant::Null();
  TDataSet* FQuery = nullptr;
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
  // Takes only a TAmbFldSqlLookupEventer.
  void SetEventer(QObject* Eventer) override;
  bool IsValid() override;
};

#pragma once
#include "AmbError.h"
#include "FieldTypes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TAmbIniFile;
class TAmbQuery;
class TDataSet;
class TField;
class TQGroups;

// The group-report engine: a flat base table becomes detail rows, subtotal rows and a grand
// total, all given by one statement on the server.

class EGroupsError : public EAmbError {
public:
  using EAmbError::EAmbError;
};

// One column of the report.
class TQGrpField {
public:
  virtual ~TQGrpField() = default;
  QString Alias;      // column of the result
  QString FieldName;  // expression over the base table; the name kept in layouts
  QString Title;
  bool Visible = true;
  TField* ResultField = nullptr;  // not owned
  QString DisplayFormat;          // "curr" marks money
  int DefaultWidth = 0;
  QString DisplayName() const { return Title; }
};

class TQSummed : public TQGrpField {
public:
  bool IsCurrency = false;
};

class TQGrouped : public TQGrpField {
public:
  QString SelectAlias;  // a join line added after the FROM line of the base table
  bool SelectOnly = false;
  bool IsString = true;
  bool KeepType = false;
  QString SqlType = QStringLiteral("VARCHAR(80)");
  TFieldType DataType = ftString;
};

template <class TItem>
class TQGrpFields {
public:
  TQGrpFields() = default;
  TQGrpFields(const TQGrpFields& Other) { Assign(Other); }
  TQGrpFields& operator=(const TQGrpFields& Other) {
    if (this != &Other) Assign(Other);
    return *this;
  }
  virtual ~TQGrpFields() = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  TItem* Items(int Index) const { return FItems[static_cast<size_t>(Index)].get(); }
  TItem* Add() {
    FItems.push_back(std::make_unique<TItem>());
    return FItems.back().get();
  }
  void Clear() { FItems.clear(); }
  int IndexOf(const TItem* Item) const {
    for (int i = 0; i < Count(); ++i)
      if (Items(i) == Item) return i;
    return -1;
  }
  // Moves the item at From to position To.
  void Move(int From, int To) {
    if (From == To || From < 0 || To < 0 || From >= Count() || To >= Count()) return;
    auto item = std::move(FItems[static_cast<size_t>(From)]);
    FItems.erase(FItems.begin() + From);
    FItems.insert(FItems.begin() + To, std::move(item));
  }
  void Assign(const TQGrpFields& Other) {
    FItems.clear();
    for (const auto& item : Other.FItems) {
      FItems.push_back(std::make_unique<TItem>(*item));
      FItems.back()->ResultField = nullptr;
    }
  }
  TItem* FindByFieldName(const QString& Name) const {
    for (const auto& item : FItems)
      if (item->FieldName.compare(Name, Qt::CaseInsensitive) == 0) return item.get();
    return nullptr;
  }
  TItem* FindByAlias(const QString& Name) const {
    for (const auto& item : FItems)
      if (item->Alias.compare(Name, Qt::CaseInsensitive) == 0) return item.get();
    return nullptr;
  }
  int VisibleCount() const {
    int n = 0;
    for (const auto& item : FItems) n += item->Visible ? 1 : 0;
    return n;
  }
  // The N-th visible item (0-based) in collection order; nullptr when there is none.
  TItem* VisibleItem(int N) const {
    for (const auto& item : FItems)
      if (item->Visible && N-- == 0) return item.get();
    return nullptr;
  }

private:
  std::vector<std::unique_ptr<TItem>> FItems;
};

class TSummedFields : public TQGrpFields<TQSummed> {
public:
  // "title;field;alias[;format]" per line; replaces every item.
  void LoadFromStrings(const QStringList& List);
  void SaveToStream(QIODevice& Stream) const;
  void LoadFromStream(QIODevice& Stream);
};

class TGroupedFields : public TQGrpFields<TQGrouped> {
public:
  // "title;field[;alias][;selalias][;width]" per line; replaces every item.
  void LoadFromStrings(const QStringList& List);
  void SaveToStream(QIODevice& Stream) const;
  void LoadFromStream(QIODevice& Stream);
  // As FindByFieldName; EGroupsError when there is none.
  TQGrouped* FieldByName(const QString& Name) const;
};

// Writes the script of one run. A report may install a subclass through TQGroups::SqlClass.
// Column names reach these operations already quoted.
class TGroupsSql {
public:
  explicit TGroupsSql(TQGroups& Groups) : Groups(Groups) {}
  virtual ~TGroupsSql() = default;

  virtual void AddJoinLines(QStringList& Lines);
  virtual QString SubtotalColumns(int Level);
  virtual QString SubtotalValues(int Level);
  virtual QString TotalColumns();
  virtual QString TotalValues();
  virtual QString TotalSumExpr(const QString& Name);
  virtual QString OrderByList();
  virtual QString GroupOrderExpr(const TQGrouped& Column);
  virtual bool KeepSubtotalLevel(const TQGrouped& Column);
  // Writes into Lines the one statement that gives the detail, subtotal and total rows in order.
  virtual void BuildScript(QStringList& Lines);

  QString DatabaseName;

protected:
  TQGroups& Groups;
};

class TQGroups {
public:
  TQGroups();
  virtual ~TQGroups();
  TQGroups(const TQGroups&) = delete;
  TQGroups& operator=(const TQGroups&) = delete;

  QString BaseTable;  // "table alias"; "#Name" is the temporary table tmp_Name
  const QString& ReportId() const { return FReportId; }
  void SetReportId(const QString& Value);
  TSummedFields& SumFields() { return FSumFields; }
  const TSummedFields& SumFields() const { return FSumFields; }
  void SetSumFields(const TSummedFields& Value) { FSumFields = Value; }
  TGroupedFields& GrpFields() { return FGrpFields; }
  const TGroupedFields& GrpFields() const { return FGrpFields; }
  void SetGrpFields(const TGroupedFields& Value) { FGrpFields = Value; }
  bool ShowSums = true;
  bool DisplayNulls = false;
  bool ClearSameGroup = true;
  bool IsGo = false;
  bool CanAutoRead = false;

  QString LayoutName;
  std::function<std::unique_ptr<TGroupsSql>(TQGroups&)> SqlClass;
  TAmbIniFile* IniFile() const { return FIniFile; }
  void SetIniFile(TAmbIniFile* Value) { FIniFile = Value; }
  bool AutoSave() const { return FAutoSave; }
  void SetAutoSave(bool Value);

  std::function<void(TDataSet&)> OnFieldsCreated;
  std::function<void(TField&, QString&, bool)> OnBeforeGroupText;
  std::function<void(TField&, QString&, bool)> OnAfterGroupText;
  std::function<void(TField&, QString&, bool)> OnSumText;
  std::function<void(TQGroups&)> OnLayoutRead;
  std::function<void(TQGroups&)> OnLayoutSaved;

  // Runs the caller's SQL of Query (filling the base table) with a probe of the column types,
  // and leaves in Query the statement that gives the report. The caller opens it with
  // RunQueryScript.
  void BuildQuery(TAmbQuery& Query);
  // Formats, titles and widths of the result's columns; a group column is as wide as its texts
  // and left out when they are all empty.
  void FormatFields(TAmbQuery& Query);

  QString GetLayoutText() const;
  void ApplyLayoutText(const QString& Text);
  bool ReadLayout(const QString& Name);
  void SaveLayout(const QString& Name);
  bool ChooseLayout();
  void SaveLayoutAs();

  // The base table as the server knows it, with its alias.
  QString BaseTableSql() const;
  // A column expression of the definitions: plain (qualified) names are quoted, anything else
  // is the program's own SQL and stays as written.
  static QString FieldSql(const QString& FieldName);
  static QString AliasSql(const QString& Alias);
  // The grouping column is text compared ignoring case, as the reports always grouped it.
  static bool IsCaseFreeText(const TQGrouped& Column);
  QString GroupSelectExpr(const TQGrouped& Column, bool Probe) const;

protected:
  virtual void FieldsCreated(TDataSet& DataSet);
  virtual void GroupGetText(TField& Field, QString& Text, bool DisplayText);
  virtual void SumGetText(TField& Field, QString& Text, bool DisplayText);

private:
  void FitGroupColumns(TAmbQuery& Query);
  QString SelectList(bool Probe) const;
  QString LayoutSection() const;

  QString FReportId;
  TSummedFields FSumFields;
  TGroupedFields FGrpFields;
  TAmbIniFile* FIniFile = nullptr;
  bool FAutoSave = false;
  TAmbQuery* FHookedQuery = nullptr;
  std::function<void(TDataSet&)> FCallerAfterOpen;
  friend class TGroupsSql;
};

#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TAmbQuery;

// A name=value list kept as rows of a settings table (section, name, value): one section is
// read and written whole. Values are cut to the value column's width before they are written,
// and a list whose load failed is never saved, since its save would delete the section.
class TSqlTStrings {
public:
  // On the named database (empty: the current one).
  TSqlTStrings(const QString& TableName, const QString& Section, const QString& DatabaseName = QString());
  virtual ~TSqlTStrings();
  TSqlTStrings(const TSqlTStrings&) = delete;
  TSqlTStrings& operator=(const TSqlTStrings&) = delete;

  QString TableName;  // "AmbIniFile" when empty
  QString SectionColumn = QStringLiteral("Section");
  QString NameColumn = QStringLiteral("Name");
  QString ValueColumn = QStringLiteral("Value");
  QString Section;
  int MaxValueLength = 255;
  QString ExtraCondition;

  TAmbQuery* Query() const { return FQuery.get(); }
  // The last load failed: the list is empty and will not be saved.
  bool LoadFailed() const { return FLoadFailed; }

  virtual bool Load();
  // False when nothing was written (a failed load before, or a database error).
  virtual bool Save();

  void Clear();
  int Count() const { return int(FItems.size()); }
  QString Names(int I) const { return FItems.at(size_t(I)).Name; }
  QString ValueAt(int I) const { return FItems.at(size_t(I)).Value; }
  int IntAt(int I) const { return FItems.at(size_t(I)).Int; }
  void SetValueAt(int I, const QString& Value) { FItems.at(size_t(I)).Value = Value; }
  // The first item of that name (ignoring case); empty when none.
  QString Values(const QString& Name) const;
  // Sets the first item of that name, adding it when missing.
  void SetValue(const QString& Name, const QString& Value);
  // name=value lines.
  void Assign(const QStringList& Lines);
  QStringList Lines() const;
  // Adds "name=" for each missing name; MoveToEnd moves an existing one to the end instead.
  void EnsureNames(const QStringList& Names, bool MoveToEnd = false);

  // The declared width of the value column (0 when it has none or cannot be read).
  int ValueColumnWidth();

protected:
  struct TItem {
    QString Name;
    QString Value;
    int Int = 0;
  };
  std::vector<TItem> FItems;
  bool FLoadFailed = false;

  QString Table() const;
  // Runs Lines on the query; shown and false on failure.
  bool Run(const QStringList& Lines, bool Open);
  // Value cut to Limit and to the column's width.
  QString CutValue(const QString& Value, int Limit);
  void AddItem(const QString& Name, const QString& Value, int Int);
  int IndexOfName(const QString& Name) const;

  std::unique_ptr<TAmbQuery> FQuery;

private:
  int FColumnWidth = -1;
};

// A list whose items also carry an integer column.
class TSqlStrAndInt : public TSqlTStrings {
public:
  using TSqlTStrings::TSqlTStrings;
  QString IntColumn = QStringLiteral("IntVal");
  bool OrderByInt = false;

  bool Load() override;
  bool Save() override;
  // The value of the first item with that name (ignoring case) and that integer, at most 255
  // characters; empty when none.
  QString ValueOf(const QString& Name, int Int) const;
  void AddValue(const QString& Name, const QString& Value, int Int) { AddItem(Name, Value, Int); }
};

// The rows of one accounting centre only: the integer column holds the centre number, so
// centres sharing the table never see or overwrite each other's values.
class TIncSqlTStrings : public TSqlStrAndInt {
public:
  TIncSqlTStrings(const QString& TableName, const QString& Section, int CentreNo, const QString& DatabaseName = QString());
  int CentreNo;

  bool Load() override;
  bool Save() override;
};

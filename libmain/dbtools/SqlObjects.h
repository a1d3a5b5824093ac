#pragma once
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <vector>

class TAmbQuery;

// A database object read from the server's catalogue. An empty ServerName, or the current
// server's name, means this server.
class TSqlObj : public QObject {
  Q_OBJECT
public:
  explicit TSqlObj(QObject* Owner = nullptr) : QObject(Owner) {}
  QString ServerName;
  QString DatabaseName;
  QString ObjectName;
  qint64 ObjectId = 0;
  // Names in the script: 1 in double quotes, else only where the server needs them.
  int QuoteMode = 0;

  virtual void GetScript(QString& Text) { Text.clear(); }
  virtual void Load(TAmbQuery* Query) { (void)Query; }
  virtual void Clear() {}

protected:
  // Opens Sql on Query through the runner (with the object id as :id when HasId).
  void OpenCatalog(TAmbQuery* Query, const QString& Sql) const;
};

// Type codes of a column, by the family of its type: 1 binary .. 19 bit, 21 any other type.
enum TSqlTypeCode : int {
  stBinary = 1, stVarBinary = 2, stChar = 3, stVarChar = 4, stNVarChar = 5, stDateTime = 6, stSmallDateTime = 7,
  stDecimal = 8, stNumeric = 9, stFloat = 10, stReal = 11, stInteger = 12, stSmallint = 13, stTinyint = 14, stMoney = 15,
  stSmallMoney = 16, stText = 17, stImage = 18, stBit = 19, stOther = 21,
};
// The code of a catalogue type name (ignoring case); stOther when none.
int SqlTypeCodeOf(const QString& TypeName);

struct TSqlColumn {
  QString Name;
  QString TypeName;      // the declared type, without its length or precision
  QString BaseTypeName;  // the type under a domain; TypeName otherwise
  int TypeCode = stOther;
  bool Nullable = true;
  int Length = 0;
  int Precision = 0;
  int Scale = 0;
  bool Identity = false;
  bool IdentityAlways = false;
  qint64 Seed = 0;
  qint64 Increment = 0;
};
using TSqlColumnList = std::vector<TSqlColumn>;

struct TSqlIndex {
  QString Name;
  QString Keys;  // comma-separated
  QString Description;
  bool Clustered = false;
  bool Unique = false;
};
using TSqlIndexList = std::vector<TSqlIndex>;

// A table read from the catalogue: columns, identity, indexes and triggers; writes its CREATE
// TABLE and CREATE INDEX script.
class TSqlTable : public TSqlObj {
  Q_OBJECT
public:
  explicit TSqlTable(QObject* Owner = nullptr) : TSqlObj(Owner) {}

  TSqlColumnList Columns;
  TSqlIndexList Indexes;
  QStringList Triggers;

  bool UseBaseType = false;
  bool WithGo = true;
  bool MultiLine = true;
  bool WithDatabasePrefix = false;
  bool WithIndexes = true;
  bool WithTriggers = true;
  bool OrderByName = false;

  void GetScript(QString& Text) override;
  // Raises "SQL-объект "name" не найден" for a missing table.
  void Load(TAmbQuery* Query) override;
  void Clear() override;
  bool HasIdentity() const;
  // Ignoring case; nullptr when absent.
  const TSqlColumn* FindColumn(const QString& Name) const;
  QString QualifiedName() const;

private:
  QString ColumnScript(const TSqlColumn& Column) const;
  QString IndexScript(const TSqlIndex& Index) const;
  QString FSchemaName;
};

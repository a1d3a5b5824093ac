#include "SqlObjects.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "SqlScripts.h"
#include "SqlUtils.h"

namespace {

// Catalogue types by family; a name not listed is a type of its own (stOther).
const std::pair<const char*, int> kTypeCodes[] = {
    {"bytea", stImage}, {"character", stChar}, {"character varying", stVarChar}, {"timestamp without time zone", stDateTime},
    {"timestamp with time zone", stDateTime}, {"numeric", stNumeric}, {"double precision", stFloat}, {"real", stReal},
    {"integer", stInteger}, {"smallint", stSmallint}, {"money", stMoney}, {"text", stText}, {"boolean", stBit},
};

QString Field(TAmbQuery* Q, int Index) { return Q->Fields(Index)->AsString(); }

}  // namespace

int SqlTypeCodeOf(const QString& TypeName) {
  for (const auto& [name, code] : kTypeCodes)
    if (TypeName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return code;
  return stOther;
}

void TSqlObj::OpenCatalog(TAmbQuery* Query, const QString& Sql) const {
  // Catalogue statements run on the query's own server; another server is refused.
  TAmbVirtualDatabase* db = Query->Connection();
  QString prefix;
  if (!ServerName.isEmpty() && (!db || ServerName.compare(db->ServerName, Qt::CaseInsensitive) != 0))
    prefix = QuoteSqlIdent(ServerName, 0) + QLatin1Char('.');
  Query->Close();
  Query->SetParamCheck(true);
  Query->SQL().SetText(SqlExecViaSpSqlExec(prefix, Sql));
  Query->SetParamValue(QStringLiteral("id"), Variant(static_cast<std::int64_t>(ObjectId)));
  Query->SetParamValue(QStringLiteral("name"), Variant(ObjectName));
  RunQuery(Query, true);
}

void TSqlTable::Clear() {
  Columns.clear();
  Indexes.clear();
}

void TSqlTable::Load(TAmbQuery* Query) {
  Clear();
  ObjectId = 0;
  OpenCatalog(Query, QStringLiteral("SELECT c.oid::bigint, n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace\n"
                                    "WHERE c.oid = to_regclass(:name)"));
  if (!Query->Eof()) {
    ObjectId = Query->Fields(0)->AsInt64();
    FSchemaName = Field(Query, 1);
  }
  Query->Close();
  if (ObjectId == 0) throw EAmbError(QStringLiteral("SQL-объект \"%1\" не найден").arg(ObjectName));

  OpenCatalog(Query, QStringLiteral(
      "SELECT a.attname, NOT a.attnotnull,\n"
      "  CASE WHEN t.typname IN ('varchar', 'bpchar', 'numeric') THEN format_type(a.atttypid, NULL)\n"
      "    ELSE format_type(a.atttypid, a.atttypmod) END,\n"
      "  CASE WHEN t.typtype = 'd' THEN format_type(t.typbasetype, NULL)\n"
      "    WHEN t.typname IN ('varchar', 'bpchar', 'numeric') THEN format_type(a.atttypid, NULL)\n"
      "    ELSE format_type(a.atttypid, a.atttypmod) END,\n"
      "  CASE WHEN t.typname IN ('varchar', 'bpchar') AND a.atttypmod >= 4 THEN a.atttypmod - 4 ELSE 0 END,\n"
      "  CASE WHEN t.typname = 'numeric' AND a.atttypmod >= 4 THEN ((a.atttypmod - 4) >> 16) & 65535 ELSE 0 END,\n"
      "  CASE WHEN t.typname = 'numeric' AND a.atttypmod >= 4 THEN (a.atttypmod - 4) & 65535 ELSE 0 END,\n"
      "  a.attidentity::text, COALESCE(s.seqstart, 0), COALESCE(s.seqincrement, 0)\n"
      "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid\n"
      "LEFT JOIN pg_sequence s ON a.attidentity IN ('a', 'd')\n"
      "  AND s.seqrelid = pg_get_serial_sequence(a.attrelid::regclass::text, a.attname)::regclass\n"
      "WHERE a.attrelid = :id AND a.attnum > 0 AND NOT a.attisdropped\n") +
      (OrderByName ? QStringLiteral("ORDER BY a.attname") : QStringLiteral("ORDER BY a.attnum")));
  for (Query->First(); !Query->Eof(); Query->Next()) {
    TSqlColumn c;
    c.Name = Field(Query, 0);
    c.Nullable = Query->Fields(1)->AsBoolean();
    const QString declared = Field(Query, 2), base = Field(Query, 3);
    c.BaseTypeName = base;
    c.TypeName = UseBaseType ? base : declared;
    c.TypeCode = c.TypeName.compare(c.BaseTypeName, Qt::CaseInsensitive) == 0 ? SqlTypeCodeOf(c.TypeName) : stOther;
    c.Length = Query->Fields(4)->AsInteger();
    c.Precision = Query->Fields(5)->AsInteger();
    c.Scale = Query->Fields(6)->AsInteger();
    const QString identity = Field(Query, 7);
    c.Identity = !identity.isEmpty();
    c.IdentityAlways = identity == QLatin1String("a");
    c.Seed = Query->Fields(8)->AsInt64();
    c.Increment = Query->Fields(9)->AsInt64();
    Columns.push_back(c);
  }
  Query->Close();

  // A table without indexes, or a catalogue that cannot tell, leaves the list empty.
  try {
    OpenCatalog(Query, QStringLiteral(
        "SELECT ic.relname,\n"
        "  (SELECT string_agg(pg_get_indexdef(i.indexrelid, k, true), ', ' ORDER BY k)\n"
        "   FROM generate_series(1, i.indnkeyatts) k),\n"
        "  CASE WHEN i.indisclustered THEN 'clustered' ELSE 'nonclustered' END\n"
        "    || CASE WHEN i.indisunique THEN ', unique' ELSE '' END\n"
        "    || CASE WHEN i.indisprimary THEN ', primary key' ELSE '' END\n"
        "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid\n"
        "WHERE i.indrelid = :id\n"
        "ORDER BY ic.relname"));
    for (Query->First(); !Query->Eof(); Query->Next()) {
      TSqlIndex x;
      x.Name = Field(Query, 0);
      x.Keys = Field(Query, 1);
      x.Description = Field(Query, 2);
      const QString upper = x.Description.toUpper();
      x.Clustered = !upper.contains(QLatin1String("NONCLUSTERED"));
      x.Unique = upper.contains(QLatin1String("UNIQUE"));
      Indexes.push_back(x);
    }
    Query->Close();
  } catch (const std::exception&) {
    Query->Close();
    Indexes.clear();
  }

  if (WithTriggers && !ObjectName.startsWith(QLatin1Char('#'))) {
    Triggers.clear();
    OpenCatalog(Query, QStringLiteral("SELECT tgname FROM pg_trigger WHERE tgrelid = :id AND NOT tgisinternal ORDER BY tgname"));
    for (Query->First(); !Query->Eof(); Query->Next())
      if (!Triggers.contains(Field(Query, 0))) Triggers << Field(Query, 0);
    Query->Close();
  }
}

bool TSqlTable::HasIdentity() const {
  for (const TSqlColumn& c : Columns)
    if (c.Identity) return true;
  return false;
}

const TSqlColumn* TSqlTable::FindColumn(const QString& Name) const {
  for (const TSqlColumn& c : Columns)
    if (c.Name.compare(Name, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

QString TSqlTable::QualifiedName() const {
  const QString name = QuoteScriptName(ObjectName, QuoteMode);
  if (!WithDatabasePrefix || DatabaseName.isEmpty()) return name;
  // The server names a table of a database with its schema between.
  const QString schema = FSchemaName.isEmpty() ? QStringLiteral("public") : FSchemaName;
  return QuoteScriptName(DatabaseName, QuoteMode) + QLatin1Char('.') + QuoteScriptName(schema, QuoteMode) + QLatin1Char('.') + name;
}

QString TSqlTable::ColumnScript(const TSqlColumn& Column) const {
  // Type names stay as the catalogue writes them: a quoted type name would be another type.
  QString s = QuoteScriptName(Column.Name, QuoteMode) + QLatin1Char(' ') + Column.TypeName.toUpper();
  if (Column.TypeCode >= stBinary && Column.TypeCode <= stNVarChar && Column.Length != 0)
    s += QStringLiteral("(%1)").arg(Column.Length);
  if ((Column.TypeCode == stDecimal || Column.TypeCode == stNumeric) && Column.Precision != 0)
    s += QStringLiteral("(%1").arg(Column.Precision) + (Column.Scale != 0 ? QStringLiteral(",%1").arg(Column.Scale) : QString()) +
         QLatin1Char(')');
  if (Column.Identity)
    s += QStringLiteral(" GENERATED %1 AS IDENTITY (START WITH %2 INCREMENT BY %3)")
             .arg(Column.IdentityAlways ? QStringLiteral("ALWAYS") : QStringLiteral("BY DEFAULT"))
             .arg(Column.Seed)
             .arg(Column.Increment);
  s += Column.Nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
  return s;
}

QString TSqlTable::IndexScript(const TSqlIndex& Index) const {
  QStringList keys;
  for (const QString& k : Index.Keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString key = k.trimmed();
    // Keys that the catalogue already quoted, and expressions, stay as written.
    keys << (key.startsWith(QLatin1Char('"')) || key.contains(QLatin1Char('(')) ? key : QuoteScriptName(key, QuoteMode));
  }
  QString s = QStringLiteral("CREATE ") + (Index.Unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
              QuoteScriptName(Index.Name, QuoteMode) + QStringLiteral(" ON ") + QualifiedName() + QLatin1Char('(') +
              keys.join(QLatin1Char(',')) + QStringLiteral(");");
  if (WithGo) s += QStringLiteral("\r\nGO");
  return s;
}

void TSqlTable::GetScript(QString& Text) {
  const QString nl = MultiLine ? QStringLiteral("\r\n") : QStringLiteral(" ");
  QStringList columns;
  for (const TSqlColumn& c : Columns) columns << QStringLiteral("  ") + ColumnScript(c);
  Text = QStringLiteral("CREATE TABLE ") + QualifiedName() + QLatin1Char('(') + nl + columns.join(QLatin1Char(',') + nl) + nl +
         QStringLiteral(");");
  if (WithGo) Text += nl + QStringLiteral("GO");
  if (WithIndexes && !Indexes.empty()) {
    QStringList statements;
    for (const TSqlIndex& x : Indexes) statements << IndexScript(x);
    Text += nl + statements.join(QStringLiteral("\r\n"));
  }
}

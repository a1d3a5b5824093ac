/*
 * Keeps a settings section as a record of fields and moves their texts between the record, the
 * ini-style settings store and, if configured, a database table. Open must come first: it declares
 * the fields and attaches the change handlers. AcceptField then splits the fields that may be
 * written: accepted ones go through LoadFields and StoreFields, the others through LoadFromTable
 * and SaveToTable. Descendants can change how a value maps to table columns in ReadField and
 * WriteField, which have to mirror each other.
 */
#include "RecArmSection.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"

TRecArmSection::TRecArmSection() : FRecord(std::make_unique<TTableRec>()) {
  FRecord->SetDatabaseName(CurrentDatabaseName());
}

TRecArmSection::~TRecArmSection() = default;

TFldRec* TRecArmSection::FieldByName(const QString& Name) const { return FRecord->FieldByName(Name); }

// Blanks round the names and empty entries are dropped: "A, B," gives A and B.
QStringList TRecArmSection::ValueColumnList() const {
  QStringList list;
  for (const QString& c : ValueColumns.split(QLatin1Char(',')))
    if (!c.trimmed().isEmpty()) list << c.trimmed();
  return list;
}

void TRecArmSection::SetDatabase(TAmbDatabase* Database) {
  // The base class goes first, so that GetDatabaseName below is asked after the new database has
  // been handed over.
  TCustomArmSection::SetDatabase(Database);
  FRecord->SetDatabaseName(GetDatabaseName());
}

bool TRecArmSection::Open() {
  // The loop below sees only the fields declared by now; one added later would have neither a
  // default nor a change handler.
  DeclareFields();
  for (TFldRec* f : FRecord->Fields()) {
    // Taken before any settings are loaded, so these are the texts the fields were declared with.
    FDefaults.insert(f, f->GetAsText());
    f->OnChange = [this](TFldRec* field) {
      FieldChanged(field);
      SetModified(true);
    };
  }
  return true;
}

// Does not ask the database: true means only that the database, the table and all the column names
// are configured.
bool TRecArmSection::TableExists() {
  return !FRecord->DatabaseName().isEmpty() && !FRecord->RecName().isEmpty() && !SectionColumn.isEmpty() &&
         !NameColumn.isEmpty() && !ValueColumns.isEmpty();
}

bool TRecArmSection::LoadSettings() {
  const bool result = LoadFields();
  // The store's fields are loaded by now, so a failing table query gives false but leaves their
  // values in the record.
  if (TableExists() && !LoadFromTable()) return false;
  return result;
}

void TRecArmSection::SaveSettings() {
  StoreFields();
  if (TableExists()) SaveToTable();
}

bool TRecArmSection::LoadFields() {
  for (TFldRec* f : FRecord->Fields()) {
    if (f->NotWritten() || !AcceptField(f)) continue;
    QString def, value;
    // LoadFields and StoreFields must get the same default: a value equal to it need not be
    // stored, and reading then supplies it again.
    GetDefaultText(f, def);
    ReadIniString(Name(), f->FieldName(), def, value);
    f->SetAsText(value);
  }
  return true;
}

void TRecArmSection::StoreFields() {
  for (TFldRec* f : FRecord->Fields()) {
    if (f->NotWritten() || !AcceptField(f)) continue;
    QString def;
    GetDefaultText(f, def);
    WriteIniString(Name(), f->FieldName(), f->GetAsText(), def);
  }
}

// The exact counterpart of the test in LoadFields and StoreFields: a writable field goes either to
// the store or to the table, never to both.
void TRecArmSection::GetTableFields(QStringList& List) {
  for (TFldRec* f : FRecord->Fields())
    if (!f->NotWritten() && !AcceptField(f)) List << f->FieldName();
}

bool TRecArmSection::LoadFromTable() {
  QStringList fields;
  GetTableFields(fields);
  // An empty list would leave the name condition below without names; nothing to load counts as
  // success.
  if (fields.isEmpty()) return true;
  TAmbQuery* q = FRecord->Query();
  q->Close();
  q->SetDatabaseName(FRecord->DatabaseName());
  q->SetParamCheck(false);
  q->SQL().Assign({QStringLiteral("SELECT"), NameColumn + QLatin1Char(',') + ValueColumns,
                   QStringLiteral("FROM ") + FRecord->RecName(),
                   QStringLiteral("WHERE ") + SectionColumn + QLatin1Char('=') + SqlStrLiteral(Name()),
                   QStringLiteral("AND ") + NameColumn + SqlEqOrInList(fields)});
  if (!TryRunQuery(q, true)) return false;
  const QStringList columns = ValueColumnList();
  // A field without a row in the table keeps its present value. With several value columns
  // WriteField runs once per column, in the order of ValueColumns.
  for (q->First(); !q->Eof(); q->Next()) {
    const QString field = q->Fields(0)->AsString();
    for (const QString& c : columns) WriteField(field, c, q->FieldByName(c)->AsString());
  }
  q->Close();
  return true;
}

bool TRecArmSection::SaveToTable() {
  QStringList fields;
  GetTableFields(fields);
  // Without names the DELETE would have no proper condition, so no SQL is run.
  if (fields.isEmpty()) return false;
  const QString table = FRecord->RecName();
  // The DELETE and the INSERTs go as one text, which the server runs as one transaction: a
  // failing INSERT leaves the old rows in place.
  QStringList lines{QStringLiteral("DELETE FROM ") + table,
                    QStringLiteral("WHERE ") + SectionColumn + QLatin1Char('=') + SqlStrLiteral(Name()),
                    QStringLiteral("AND ") + NameColumn + SqlEqOrInList(fields) + QLatin1Char(';')};
  for (const QString& field : fields) {
    QString values;
    // The values come in the order of ValueColumns, which is also the column list of the INSERT.
    GetFieldValues(field, values);
    lines << QStringLiteral("INSERT INTO ") + table + QLatin1Char('(')
          << SectionColumn + QLatin1Char(',') + NameColumn + QLatin1Char(',') + ValueColumns
          << QStringLiteral(") VALUES (") << SqlStrLiteral(Name()) + QLatin1Char(',')
          << SqlStrLiteral(field) + QLatin1Char(',') << values << QStringLiteral(");");
  }
  TAmbQuery* q = FRecord->Query();
  q->Close();
  q->SetDatabaseName(FRecord->DatabaseName());
  q->SetParamCheck(false);
  q->SQL().Assign(lines);
  return TryRunQuery(q, false);
}

void TRecArmSection::GetDefaultText(TFldRec* Field, QString& Text) {
  (void)Field;
  Text.clear();
}

// Builds the part of VALUES that follows the section and the field name. For ValueColumns "A,B"
// and a field holding 5, the base ReadField leads to '5','5'.
void TRecArmSection::GetFieldValues(const QString& FieldName, QString& Text) {
  Text.clear();
  for (const QString& c : ValueColumnList()) {
    QString value;
    ReadField(FieldName, c, value);
    AppendDelimited(Text, QStringLiteral(","), value);
  }
}

// The result goes into the SQL as it is, so an override must also return a finished literal,
// quotes included.
void TRecArmSection::ReadField(const QString& FieldName, const QString& Column, QString& Text) {
  (void)Column;
  Text = SqlStrLiteral(FRecord->FieldByName(FieldName)->GetAsText());
}

void TRecArmSection::WriteField(const QString& FieldName, const QString& Column, const QString& Value) {
  (void)Column;
  // A name from the table that the record does not know is passed over. The column is ignored
  // here, so with several columns the last one's value stays.
  if (TFldRec* f = FRecord->FindField(FieldName)) f->SetAsText(Value);
}

void TRecArmSection::ReadIniString(const QString& Section, const QString& Ident, const QString& Default,
                                   QString& Value) {
  TAmbIniFile* store = SettingsStore();
  // Without a store the fields take their defaults, and WriteIniString writes nothing.
  Value = store ? store->ReadString(Section, Ident, Default) : Default;
}

void TRecArmSection::WriteIniString(const QString& Section, const QString& Ident, const QString& Value,
                                    const QString& Default) {
  if (TAmbIniFile* store = SettingsStore()) store->WriteStringUnlessDefault(Section, Ident, Value, Default);
}

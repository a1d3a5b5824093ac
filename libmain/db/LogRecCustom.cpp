#include "LogRecCustom.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

namespace {
bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

// ---- TLogRecCustom ----

void TLogRecCustom::GetValueLiteral(const TFldRec* Field, QString& Text) {
  if (StampChanges) {
    const QString& name = Field->FieldName();
    auto* db = dynamic_cast<TAmbDatabase*>(GetDatabase());
    if (SameText(name, ChgDateName())) {
      Text = QStringLiteral("LOCALTIMESTAMP");
      return;
    }
    if (db && SameText(name, UserIDName())) {
      Text = QString::number(db->GetUserCode());
      return;
    }
    if (db && SameText(name, UserNameName())) {
      Text = SqlStrLiteral(db->GetUserFullName());
      return;
    }
  }
  TTableRec::GetValueLiteral(Field, Text);
}

void TLogRecCustom::ReadBackStamps() {
  if (TFldRec* chg = FindField(ChgDateName())) {
    const TFldRec* key = FieldByName(PrimaryFields());
    TAmbQuery* q = Query();
    q->Close();
    RunQueryLines(q, true, {QStringLiteral("SELECT ") + chg->FieldName() + QStringLiteral(" FROM ") + RecName(),
                            QStringLiteral("WHERE ") + PrimaryFields() + QLatin1Char('=') + key->SqlLiteral()});
    if (!q->IsEmpty()) chg->SetAsDateTime(q->Fields(0)->AsDateTime());
    q->Close();
  }
  auto* db = dynamic_cast<TAmbDatabase*>(GetDatabase());
  if (!db) return;
  if (TFldRec* code = FindField(UserIDName())) code->SetAsInteger(db->GetUserCode());
  if (TFldRec* user = FindField(UserNameName())) user->SetAsString(db->GetUserFullName());
}

bool TLogRecCustom::DoInsert() {
  if (!TTableRec::DoInsert()) return false;
  ReadBackStamps();
  StampChanges = false;
  return true;
}

bool TLogRecCustom::DoUpdate() {
  if (!TTableRec::DoUpdate()) return false;
  if (StampChanges) ReadBackStamps();
  StampChanges = false;
  return true;
}

// ---- next numbers ----

void SetNextFieldNumber(TTableRec& Rec, const QString& FieldName, const QString& Where, bool ByLastKey, bool BelowMaxInt) {
  TFldRec* f = Rec.FieldByName(FieldName);
  const std::int64_t next = SelectNextNumber(Rec.Query(), Rec.RecName(), f->FieldName(), ByLastKey ? Rec.PrimaryFields() : QString(),
                                             Where, dynamic_cast<TFldString*>(f) != nullptr, BelowMaxInt);
  f->SetAsString(QString::number(next));
}

// ---- scripts ----

QString SqlTypeOfFieldDef(const TFieldDef& Def) {
  // An identity column of a source is a plain number in a copy.
  return FieldSqlType(Def.DataType == ftAutoInc ? ftInteger : Def.DataType, Def.Size, Def.Precision);
}

QString SqlTypeOfField(const TFldRec& Field) {
  TFieldType type = ftUnknown;
  int size = 0;
  if (dynamic_cast<const TFldFloat*>(&Field)) {
    switch (Field.DataType()) {
      case ftCurrency: type = ftCurrency; break;
      case ftBCD: case ftFMTBcd: type = ftFMTBcd; break;
      default: type = ftFloat;
    }
  } else if (const auto* s = dynamic_cast<const TFldString*>(&Field)) {
    type = ftString;
    size = s->Size();
  } else if (dynamic_cast<const TFldInteger*>(&Field)) {
    type = Field.DataType() == ftSmallint || Field.DataType() == ftWord ? ftSmallint : ftInteger;
  } else if (dynamic_cast<const TFldBoolean*>(&Field)) {
    type = ftBoolean;
  } else if (dynamic_cast<const TFldDateTime*>(&Field)) {
    type = ftDateTime;
  } else if (dynamic_cast<const TFldMemo*>(&Field)) {
    type = ftMemo;
  } else if (dynamic_cast<const TFldBlob*>(&Field) || dynamic_cast<const TFldBytesField*>(&Field)) {
    type = ftBlob;
  }
  return FieldSqlType(type, size, 0);
}

namespace {

struct TScriptColumn {
  QString Name;
  QString Type;
};

bool Columns(const TDataSet& Source, const QString& TableName, QString& Table, std::vector<TScriptColumn>& Cols) {
  if (!Source.Active() || Source.FieldDefs().Count() == 0) return false;
  for (int i = 0; i < Source.FieldDefs().Count(); ++i)
    Cols.push_back({Source.FieldDefs()[i].Name, SqlTypeOfFieldDef(Source.FieldDefs()[i])});
  Table = !TableName.isEmpty() ? TableName : Source.Name();
  if (Table.isEmpty()) Table = QStringLiteral("Table_");
  return true;
}

bool Columns(const TFldsRec& Source, const QString& TableName, QString& Table, std::vector<TScriptColumn>& Cols) {
  if (Source.FieldCount() == 0) return false;
  for (const TFldRec* f : Source.Fields()) Cols.push_back({f->FieldName(), SqlTypeOfField(*f)});
  Table = !TableName.isEmpty() ? TableName : Source.RecName();
  if (Table.isEmpty()) Table = QStringLiteral("Table_");
  return true;
}

void CreateLines(const QString& Table, const std::vector<TScriptColumn>& Cols, QStringList& Lines) {
  Lines.clear();
  Lines << QStringLiteral("CREATE TABLE ") + Table + QLatin1Char('(');
  for (size_t i = 0; i < Cols.size(); ++i)
    Lines << QStringLiteral("  ") + Cols[i].Name + QLatin1Char('\t') + Cols[i].Type + QStringLiteral("\tNULL") +
                 (i + 1 < Cols.size() ? QStringLiteral(",") : QString());
  Lines << QStringLiteral(")");
}

void InsertLines(const QString& Table, const std::vector<TScriptColumn>& Cols, QStringList& Lines) {
  QStringList names;
  for (const TScriptColumn& c : Cols) names << c.Name;
  Lines.clear();
  Lines << QStringLiteral("INSERT INTO ") + Table << QLatin1Char('(') + names.join(QLatin1Char(',')) + QLatin1Char(')')
        << QStringLiteral("VALUES") << QLatin1Char('(') + QString(static_cast<qsizetype>(Cols.size()) - 1, QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace

bool CreateTableScript(const TDataSet& Source, const QString& TableName, QStringList& Lines) {
  QString table;
  std::vector<TScriptColumn> cols;
  if (!Columns(Source, TableName, table, cols)) return false;
  CreateLines(table, cols, Lines);
  return true;
}

bool CreateTableScript(const TFldsRec& Source, const QString& TableName, QStringList& Lines) {
  QString table;
  std::vector<TScriptColumn> cols;
  if (!Columns(Source, TableName, table, cols)) return false;
  CreateLines(table, cols, Lines);
  return true;
}

bool InsertScript(const TDataSet& Source, const QString& TableName, QStringList& Lines) {
  QString table;
  std::vector<TScriptColumn> cols;
  if (!Columns(Source, TableName, table, cols)) return false;
  InsertLines(table, cols, Lines);
  return true;
}

bool InsertScript(const TFldsRec& Source, const QString& TableName, QStringList& Lines) {
  QString table;
  std::vector<TScriptColumn> cols;
  if (!Columns(Source, TableName, table, cols)) return false;
  InsertLines(table, cols, Lines);
  return true;
}

#pragma once
#include "TableRec.h"
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDataSet;
class TFieldDef;

// A table record whose table carries change columns: the time of the last change, the user's
// code and the user's name. When StampChanges is set, the next write fills them on the server
// and reads them back. A column the table lacks is left alone.
class TLogRecCustom : public TTableRec {
public:
  using TTableRec::TTableRec;

  bool StampChanges = false;
  // '' means the default name.
  QString ChgDateField;
  QString UserIDField;
  QString UserNameField;
  QString ChgDateName() const { return ChgDateField.isEmpty() ? QStringLiteral("ChgDate") : ChgDateField; }
  QString UserIDName() const { return UserIDField.isEmpty() ? QStringLiteral("UserID") : UserIDField; }
  QString UserNameName() const { return UserNameField.isEmpty() ? QStringLiteral("UserName") : UserNameField; }

  void GetValueLiteral(const TFldRec* Field, QString& Text) override;
  // The change time from the row (the server's clock), user code and name from the database.
  void ReadBackStamps();

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
};

// Field FieldName of Rec := the next free number of its column (MAX + 1 under Where; the value
// of the row with the highest key when ByLastKey).
void SetNextFieldNumber(TTableRec& Rec, const QString& FieldName, const QString& Where, bool ByLastKey, bool BelowMaxInt);

// Column types of the scripts, in the server's own type names.
QString SqlTypeOfFieldDef(const TFieldDef& Def);
QString SqlTypeOfField(const TFldRec& Field);

// A CREATE TABLE script and an INSERT skeleton of an open data set or a record with fields;
// false (Lines untouched) for anything else. The table is TableName, else the data set's name
// or the record's table, else "Table_".
bool CreateTableScript(const TDataSet& Source, const QString& TableName, QStringList& Lines);
bool CreateTableScript(const TFldsRec& Source, const QString& TableName, QStringList& Lines);
bool InsertScript(const TDataSet& Source, const QString& TableName, QStringList& Lines);
bool InsertScript(const TFldsRec& Source, const QString& TableName, QStringList& Lines);

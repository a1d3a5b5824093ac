#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class TAmbDBGrid;
class TAmbQuery;
class TDataSet;
class TField;
class QObject;

// A name in a script: with QuoteMode 1 in double quotes (case kept); otherwise as it is when
// the server reads it so (a lower-case word that is no reserved word), else in double quotes.
QString QuoteScriptName(const QString& Name, int QuoteMode);

// "Копируемые поля": the table name and the fields a script takes.
class TFormFieldsTable : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormFieldsTable(QWidget* Parent = nullptr);

  QFrame* PanelTop;
  QLabel* LabelTable;
  QLineEdit* eTable;
  QListWidget* ListFields;
};

// Writes the CREATE TABLE script of a data set's fields and the fill script (INSERTs) of its
// records, after the user chose the fields.
class TScriptTable {
public:
  QStringList* Lines = nullptr;
  // The grid whose marked rows are written; nullptr writes every record.
  TAmbDBGrid* Grid = nullptr;
  TDataSet* DataSet = nullptr;
  QString TableName;
  bool WithSettings = false;
  bool TruncateActive = false;
  bool WithIdentity = true;
  bool WithBlobs = true;
  int QuoteMode = 0;
  int FloatDecimals = 3;
  // Characters written since the last "GO" (a line counts its length and two).
  int Total = 0;

  // The grid and the data set of its data source.
  void SetGrid(TAmbDBGrid* Value);
  // The field dialog; false when cancelled. AllTicked: every field starts ticked.
  bool ChooseFields(bool AllTicked = false);
  bool WriteFillScript();
  bool WriteCreateTable();
  void WriteLine(const QString& S);
  // A line that ends a statement: a "GO" follows once 35000 characters were written.
  void WriteStatement(const QString& S);
  void WriteLines(const QStringList& List);
  TField* FindCounterField() const;

  // Runs the dialog instead of the user (tests): answers its modal result.
  static std::function<int(TFormFieldsTable* Form)> RunDialog;

private:
  QString ColumnList() const;
  QString ValueList() const;
  void CountGo();
};

// The fill script of DataSet (the marked rows of Grid when it has marks) into Lines; false
// when the dialog was cancelled or no field ticked.
bool GenerateFillScript(QStringList& Lines, TAmbDBGrid* Grid, TDataSet* DataSet, int FloatDecimals, int QuoteMode, bool WithBlobs,
                        bool WithIdentity, bool TruncateActive, bool WithSettings, const QString& TableName);
// The CREATE TABLE script of an open query's fields into Lines.
bool GenerateCreateTableScript(QStringList& Lines, TAmbQuery* Query, const QString& DatabaseName, int QuoteMode,
                               const QString& TableName);

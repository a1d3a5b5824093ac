#include "SqlScripts.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kGoEvery = 35000;

const QSet<QString>& ReservedWords() {
  static const QSet<QString> words = [] {
    QSet<QString> s;
    for (const char* w :
         {"all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "authorization", "binary", "both",
          "case", "cast", "check", "collate", "collation", "column", "concurrently", "constraint", "create", "cross",
          "current_catalog", "current_date", "current_role", "current_schema", "current_time", "current_timestamp",
          "current_user", "default", "deferrable", "desc", "distinct", "do", "else", "end", "except", "false", "fetch",
          "for", "foreign", "freeze", "from", "full", "grant", "group", "having", "ilike", "in", "initially", "inner",
          "intersect", "into", "is", "isnull", "join", "lateral", "leading", "left", "like", "limit", "localtime",
          "localtimestamp", "natural", "not", "notnull", "null", "offset", "on", "only", "or", "order", "outer",
          "overlaps", "placing", "primary", "references", "returning", "right", "select", "session_user", "similar",
          "some", "symmetric", "table", "tablesample", "then", "to", "trailing", "true", "union", "unique", "user",
          "using", "variadic", "verbose", "when", "where", "window", "with"})
      s.insert(QString::fromLatin1(w));
    return s;
  }();
  return words;
}

QString TrimRight(QString S) {
  int n = S.size();
  while (n > 0 && S[n - 1] == QLatin1Char(' ')) --n;
  S.truncate(n);
  return S;
}

bool IsBlobType(TFieldType T) {
  switch (T) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle:
    case ftDBaseOle: case ftTypedBinary: return true;
    default: return false;
  }
}

}  // namespace

QString QuoteScriptName(const QString& Name, int QuoteMode) {
  if (Name.isEmpty()) return Name;
  static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_$]*$"));
  if (QuoteMode != 1 && plain.match(Name).hasMatch() && !ReservedWords().contains(Name)) return Name;
  QString n = Name;
  n.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

// ---- TFormFieldsTable ----

TFormFieldsTable::TFormFieldsTable(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFieldsTable"));
  setWindowTitle(QStringLiteral("Копируемые поля"));
  FixedCaptions = true;
  BtnOk->setText(QStringLiteral("Сохранить"));
  BtnCancel->setText(QStringLiteral("Отказ"));
  PanelBtn->setFrameShape(QFrame::NoFrame);
  PanelTop = new QFrame(this);
  PanelTop->setObjectName(QStringLiteral("PanelTop"));
  auto* top = new QHBoxLayout(PanelTop);
  top->setContentsMargins(4, 4, 4, 4);
  LabelTable = new QLabel(QStringLiteral("Таблица"), PanelTop);
  eTable = new QLineEdit(PanelTop);
  eTable->setObjectName(QStringLiteral("eTable"));
  LabelTable->setBuddy(eTable);
  top->addWidget(LabelTable);
  top->addWidget(eTable, 1);
  ListFields = new QListWidget(this);
  ListFields->setObjectName(QStringLiteral("ListFields"));
  ListFields->setFlow(QListView::TopToBottom);
  ListFields->setWrapping(true);
  ListFields->setResizeMode(QListView::Adjust);
  // Buttons on top, then the table name, then the fields.
  auto* body = qobject_cast<QVBoxLayout*>(layout());
  body->addWidget(PanelTop);
  body->addWidget(ListFields, 1);
  // The table name is required.
  OnCanSave = [this](QObject*, bool& CanSave) {
    if (eTable->text().trimmed().isEmpty()) {
      CanSave = false;
      eTable->setFocus();
    }
  };
  resize(520, 360);
}

// ---- TScriptTable ----

std::function<int(TFormFieldsTable* Form)> TScriptTable::RunDialog;

void TScriptTable::SetGrid(TAmbDBGrid* Value) {
  Grid = Value;
  if (Grid && Grid->DataSource()) DataSet = Grid->DataSource()->DataSet();
}

bool TScriptTable::ChooseFields(bool AllTicked) {
  if (!DataSet) return false;
  std::unique_ptr<TFormFieldsTable> form(TChildFormAvto::CreateForRecord<TFormFieldsTable>(nullptr, actChange, nullptr));
  form->eTable->setText(TableName.startsWith(QLatin1Char('"')) ? TableName : QuoteScriptName(TableName, QuoteMode));
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    const TField* f = DataSet->Fields(i);
    bool ticked = true;
    if (!AllTicked) {
      if (f->DataType() == ftAutoInc) ticked = WithIdentity;
      else ticked = WithBlobs || !IsBlobType(f->DataType());
    }
    auto* item = new QListWidgetItem(f->FieldName(), form->ListFields);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
  // Names in three columns.
  form->ListFields->setFlow(QListView::LeftToRight);
  form->ListFields->setGridSize(QSize(160, form->ListFields->fontMetrics().height() + 6));
  const int result = RunDialog ? RunDialog(form.get()) : form->ShowModal();
  if (result != mrOk) return false;
  TableName = form->eTable->text();
  for (int i = 0; i < DataSet->FieldCount() && i < form->ListFields->count(); ++i)
    DataSet->Fields(i)->SetVisible(form->ListFields->item(i)->checkState() == Qt::Checked);
  return true;
}

TField* TScriptTable::FindCounterField() const {
  if (!DataSet) return nullptr;
  for (int i = 0; i < DataSet->FieldCount(); ++i)
    if (DataSet->Fields(i)->DataType() == ftAutoInc) return DataSet->Fields(i);
  return nullptr;
}

void TScriptTable::WriteLine(const QString& S) {
  if (Lines) *Lines << S;
  // A "GO" of the script itself starts the count again too.
  Total = S == QLatin1String("GO") ? 0 : Total + int(S.size()) + 2;
}

void TScriptTable::CountGo() {
  if (Total > kGoEvery) {
    if (Lines) *Lines << QStringLiteral("GO");
    Total = 0;
  }
}

void TScriptTable::WriteStatement(const QString& S) {
  WriteLine(S);
  CountGo();
}

void TScriptTable::WriteLines(const QStringList& List) {
  for (const QString& s : List) WriteLine(s);
  CountGo();
}

QString TScriptTable::ColumnList() const {
  QStringList names;
  for (int i = 0; i < DataSet->FieldCount(); ++i)
    if (DataSet->Fields(i)->Visible()) names << QuoteScriptName(DataSet->Fields(i)->FieldName(), QuoteMode);
  return names.join(QLatin1Char(','));
}

QString TScriptTable::ValueList() const {
  QStringList values;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    const TField* f = DataSet->Fields(i);
    if (!f->Visible()) continue;
    QString v;
    if (f->DataType() == ftMemo) {
      v = SqlStrLiteral(f->IsNull() ? QString() : TrimRight(f->AsString()));
    } else {
      const Variant value = f->Value();
      switch (value.VarType()) {
        case varOleStr:
        case varString: v = SqlStrLiteral(TrimRight(value.ToString())); break;
        case varSingle:
        case varDouble:
        case varCurrency: v = SqlFloatLiteralDec(FloatDecimals, value.ToDouble()); break;
        case varDate:
          v = SqlDateLiteral(value.ToDateTime());
          if (v == QLatin1String("'01/01/1900'")) v = QStringLiteral("NULL");
          break;
        default: v = SqlVarLiteral(value);
      }
    }
    // A value without a literal stays in its column as NULL, so the values keep their places.
    values << (v.isEmpty() ? QStringLiteral("NULL") : v);
  }
  return values.join(QLatin1Char(','));
}

bool TScriptTable::WriteFillScript() {
  if (!ChooseFields()) return false;
  TField* counter = FindCounterField();
  const QString columns = ColumnList();
  if (columns.isEmpty()) {
    ShowMessage(QStringLiteral("Нет отмеченных полей"));
    return false;
  }
  const bool withCounter = counter && counter->Visible();
  if (WithSettings) {
    QStringList settings;
    AddSessionSettings(settings);
    for (const QString& s : settings) WriteStatement(s + QLatin1Char(';'));
    WriteStatement(QStringLiteral("GO"));
  }
  if (TruncateActive) {
    WriteStatement(QStringLiteral("  TRUNCATE TABLE ") + TableName + QLatin1Char(';'));
    WriteStatement(QStringLiteral("GO"));
  } else {
    WriteLines({QStringLiteral("/*"), QStringLiteral("  TRUNCATE TABLE ") + TableName + QLatin1Char(';'), QStringLiteral("*/")});
  }
  const QString valuesHead = withCounter ? QStringLiteral(") OVERRIDING SYSTEM VALUE VALUES (") : QStringLiteral(") VALUES (");
  auto writeRecord = [&] {
    WriteLines({QStringLiteral("INSERT INTO ") + TableName + QLatin1Char('('), columns, valuesHead, ValueList(), QStringLiteral(");")});
  };
  TBookmarkList* marks = Grid ? &Grid->SelectedRows() : nullptr;
  if (marks && marks->Count() > 0) {
    for (int i = 0; i < marks->Count(); ++i) {
      DataSet->GotoBookmark(marks->Items(i));
      writeRecord();
    }
  } else {
    DataSet->First();
    while (!DataSet->Eof()) {
      writeRecord();
      DataSet->Next();
    }
    DataSet->Last();
  }
  if (withCounter) {
    // Rows written with their own counter values: the sequence moves on past them.
    WriteStatement(QStringLiteral("GO"));
    WriteStatement(QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, %2), max(%3)) FROM %4;")
                       .arg(SqlStrLiteral(TableName), SqlStrLiteral(counter->FieldName()),
                            QuoteScriptName(counter->FieldName(), QuoteMode), TableName));
    WriteStatement(QStringLiteral("GO"));
  }
  return true;
}

bool TScriptTable::WriteCreateTable() {
  if (!ChooseFields(true)) return false;
  if (ColumnList().isEmpty()) {
    ShowMessage(QStringLiteral("Нет отмеченных полей"));
    return false;
  }
  QStringList columns;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    const TField* f = DataSet->Fields(i);
    if (!f->Visible()) continue;
    const QString type = FieldSqlType(f->DataType(), f->Size(), f->Precision());
    if (type.isEmpty()) continue;
    columns << QStringLiteral("  ") + QuoteScriptName(f->FieldName(), QuoteMode).leftJustified(13) + QLatin1Char(' ') +
                   type.leftJustified(15) + (f->DataType() == ftAutoInc ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL"));
  }
  QStringList lines{QStringLiteral("CREATE TABLE ") + TableName + QLatin1Char('(')};
  for (int i = 0; i < columns.size(); ++i) lines << columns[i] + (i + 1 < columns.size() ? QStringLiteral(",") : QString());
  lines << QStringLiteral(");");
  WriteLines(lines);
  return true;
}

bool GenerateFillScript(QStringList& Lines, TAmbDBGrid* Grid, TDataSet* DataSet, int FloatDecimals, int QuoteMode, bool WithBlobs,
                        bool WithIdentity, bool TruncateActive, bool WithSettings, const QString& TableName) {
  TScriptTable s;
  s.Lines = &Lines;
  s.FloatDecimals = FloatDecimals;
  s.QuoteMode = QuoteMode;
  s.WithBlobs = WithBlobs;
  s.WithIdentity = WithIdentity;
  s.TruncateActive = TruncateActive;
  s.WithSettings = WithSettings;
  s.TableName = TableName;
  s.SetGrid(Grid);
  if (DataSet) s.DataSet = DataSet;
  return s.WriteFillScript();
}

bool GenerateCreateTableScript(QStringList& Lines, TAmbQuery* Query, const QString& DatabaseName, int QuoteMode,
                               const QString& TableName) {
  (void)DatabaseName;
  TScriptTable s;
  s.Lines = &Lines;
  s.DataSet = Query;
  s.QuoteMode = QuoteMode;
  s.TableName = TableName;
  return s.WriteCreateTable();
}

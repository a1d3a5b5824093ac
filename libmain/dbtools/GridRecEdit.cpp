#include "GridRecEdit.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormEditStrings.h"
#include "LogRecCustom.h"
#include "Prompter.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <cstdlib>
#include <cxxabi.h>

namespace {

const QString kYes = QStringLiteral("Да");
const QString kNo = QStringLiteral("Нет");
QString YesNo(bool B) { return B ? kYes : kNo; }

// The class name of a data set field by its type.
QString FieldClassName(TFieldType Type) {
  switch (Type) {
    case ftString: case ftFixedChar: return QStringLiteral("TStringField");
    case ftWideString: return QStringLiteral("TWideStringField");
    case ftSmallint: return QStringLiteral("TSmallintField");
    case ftInteger: return QStringLiteral("TIntegerField");
    case ftWord: return QStringLiteral("TWordField");
    case ftAutoInc: return QStringLiteral("TAutoIncField");
    case ftLargeint: return QStringLiteral("TLargeintField");
    case ftBoolean: return QStringLiteral("TBooleanField");
    case ftFloat: return QStringLiteral("TFloatField");
    case ftCurrency: return QStringLiteral("TCurrencyField");
    case ftBCD: return QStringLiteral("TBCDField");
    case ftFMTBcd: return QStringLiteral("TFMTBCDField");
    case ftDate: return QStringLiteral("TDateField");
    case ftTime: return QStringLiteral("TTimeField");
    case ftDateTime: case ftTimeStamp: return QStringLiteral("TDateTimeField");
    case ftBytes: return QStringLiteral("TBytesField");
    case ftVarBytes: return QStringLiteral("TVarBytesField");
    case ftBlob: return QStringLiteral("TBlobField");
    case ftMemo: case ftFmtMemo: return QStringLiteral("TMemoField");
    case ftGraphic: return QStringLiteral("TGraphicField");
    case ftGuid: return QStringLiteral("TGuidField");
    case ftVariant: return QStringLiteral("TVariantField");
    default: return QStringLiteral("TField");
  }
}

// The bytes a value of the type takes; a string's size is its length.
int FieldDataSize(const TField& F) {
  switch (F.DataType()) {
    case ftString: case ftFixedChar: case ftWideString: case ftBytes: case ftVarBytes: case ftGuid: return F.Size();
    case ftSmallint: case ftWord: case ftBoolean: return 2;
    case ftInteger: case ftAutoInc: return 4;
    case ftLargeint: case ftFloat: case ftCurrency: case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: return 8;
    case ftBCD: case ftFMTBcd: return 34;
    default: return 0;
  }
}

bool IsDateTimeType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime || T == ftTimeStamp; }

// "dd.mm.yyyy[ hh:mm[:ss[,zzz]]]" with the suite's separators; EConvertError otherwise.
TDateTime ParseInspectorDateTime(const QString& Text) {
  const TFormatSettings& f = FormatSettings();
  const QString ds = QRegularExpression::escape(QString(f.DateSeparator));
  const QString dec = QRegularExpression::escape(QString(f.DecimalSeparator));
  static const QString kPattern = QStringLiteral("^\\s*(\\d{1,2})%1(\\d{1,2})%1(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:%2(\\d{1,3}))?)?)?\\s*$");
  const QRegularExpression re(kPattern.arg(ds, dec));
  const QRegularExpressionMatch m = re.match(Text);
  TDateTime date, time;
  if (!m.hasMatch() || !TDateTime::TryEncodeDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt(), date) ||
      !TDateTime::TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                                m.captured(7).leftJustified(m.captured(7).isEmpty() ? 0 : 3, QLatin1Char('0')).toInt(), time))
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(Text));
  return TDateTime::Combine(date, time);
}

}  // namespace

TMTable_::TMTable_() {
  auto refuse = [this](TDataSet&) {
    if (RefuseRowChanges) throw EAbort();
  };
  BeforeInsert = refuse;
  BeforeDelete = refuse;
}

QString TypeClassName(const std::type_info& Type) {
  int status = 0;
  char* name = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status);
  const QString result = QString::fromLatin1(status == 0 && name ? name : Type.name());
  std::free(name);
  return result;
}

QString InspectorDateTimeText(TDateTime Value) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  Value.DecodeDateTime(y, mo, d, h, mi, s, ms);
  const TFormatSettings& f = FormatSettings();
  QString text;
  if (y >= 1901)
    text = QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')) + f.DateSeparator + QStringLiteral("%1").arg(mo, 2, 10, QLatin1Char('0')) +
           f.DateSeparator + QString::number(y);
  if (h || mi || s || ms) {
    QString t = QStringLiteral("%1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    if (ms) t += f.DecimalSeparator + QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0'));
    text = text.isEmpty() ? t : text + QLatin1Char(' ') + t;
  }
  return text;
}

bool InspectorEditMode() {
  TAmbDatabase* db = CurrentDatabase();
  TVirtualArm* arm = CurrentVirtualArm();
  return db && db->IsAdmin && arm && arm->HasSwitch(QStringLiteral("Ambrel"));
}

TGridRecEdit::TGridRecEdit(QWidget* Parent) : TGridMTable(Parent) {
  setObjectName(QStringLiteral("GridRecEdit"));
  struct TCol {
    const char* Name;
    TFieldType Type;
    int Size, Width;
  };
  const TCol cols[] = {{"NN", ftInteger, 0, 3},           {"FieldName", ftString, 30, 10}, {"Value", ftString, 100, 14},
                       {"DisplayLabel", ftString, 30, 10}, {"Visible", ftString, 3, 8},     {"ReadOnly", ftString, 3, 8},
                       {"IsNull", ftString, 3, 8},         {"ClassName", ftString, 30, 10}, {"Size", ftInteger, 0, 5}};
  for (const TCol& c : cols) Table.CreateField(QLatin1String(c.Name), c.Type, c.Size)->SetDisplayWidth(c.Width);
  KeyFields = QStringLiteral("NN");
  SetActions(MakeActionSet({actSort}));
}

TGridRecEdit::~TGridRecEdit() {
  Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

void TGridRecEdit::AddRow(int NN, const QString& Name, const QString& Value, const QString& Label, const QString& Visible,
                          bool ReadOnly, bool IsNull, const QString& Class, int Size) {
  Table.AppendRecord({Variant(NN), Variant(Name), Variant(Value), Variant(Label), Variant(Visible), Variant(YesNo(ReadOnly)),
                      Variant(YesNo(IsNull)), Variant(Class), Variant(Size)});
}

void TGridRecEdit::SetSource(TDataSet* DataSet, TFldsRec* Rec, bool EditMode) {
  FDataSet = DataSet;
  FRecord = Rec;
  Table.Open();
  if (DataSet) {
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
      TField* f = DataSet->Fields(i);
      const QString value = IsDateTimeType(f->DataType()) ? (f->IsNull() ? QString() : InspectorDateTimeText(f->AsDateTime())) : f->DisplayText();
      AddRow(i, f->FieldName(), value, f->DisplayLabel(), YesNo(f->Visible()), f->ReadOnly(), f->IsNull(),
             FieldClassName(f->DataType()), FieldDataSize(*f));
    }
  } else if (Rec) {
    int i = 0;
    for (TFldRec* f : Rec->Fields()) {
      const bool date = dynamic_cast<TFldDateTime*>(f) != nullptr;
      int size = 0;
      if (auto* s = dynamic_cast<TFldString*>(f)) size = s->Size();
      else if (auto* d = dynamic_cast<TFldFloat*>(f)) size = d->Decimals();
      AddRow(i++, f->FieldName(), date ? (f->IsNull() ? QString() : InspectorDateTimeText(f->GetAsDateTime())) : f->GetAsString(),
             f->DisplayLabel(), QString(), f->NotWritten(), f->IsNull(), QString::fromLatin1(f->ClassName()), size);
    }
    Table.FieldByName(QStringLiteral("Visible"))->SetVisible(false);
  }
  Table.First();
  Table.RefuseRowChanges = true;
  SetSubType(DataSet ? QStringLiteral("DataSetInfo") : QStringLiteral("TableRecInfo"));
  // The caption: class, (name), -database.
  QString caption;
  if (DataSet) {
    caption = dynamic_cast<TAmbQuery*>(DataSet) ? QStringLiteral("TAmbQuery")
              : dynamic_cast<TMTable*>(DataSet) ? QStringLiteral("TMTable")
                                                : QStringLiteral("TDataSet");
    if (!DataSet->Name().isEmpty()) caption += QLatin1Char('(') + DataSet->Name() + QLatin1Char(')');
    if (auto* q = dynamic_cast<TAmbQuery*>(DataSet)) caption += QLatin1Char('-') + q->DatabaseName();
  } else {
    caption = TypeClassName(typeid(*Rec));
    if (!Rec->RecName().isEmpty()) caption += QLatin1Char('(') + Rec->RecName() + QLatin1Char(')');
    if (auto* t = dynamic_cast<TTableRec*>(Rec)) caption += QLatin1Char('-') + t->DatabaseName();
  }
  setWindowTitle(caption);
  GridEdit = true;
  Table.ReadOnly = !EditMode;
  for (const char* name : {"NN", "FieldName", "DisplayLabel", "Visible", "ReadOnly", "ClassName", "Size"})
    Table.FieldByName(QLatin1String(name))->SetReadOnly(true);
  if (EditMode) CreatePopMenuItems();
  SetDataSet(&Table);
  // "Утилиты": the scripts of the source.
  nUtils = MenuBar->addMenu(QStringLiteral("Утилиты"));
  nCreateScript = nUtils->addAction(QStringLiteral("Запрос создания таблицы"));
  nInsertScript = nUtils->addAction(QStringLiteral("Запрос добавления записи"));
  connect(nCreateScript, &QAction::triggered, this, [this] { RunCommand([this] { ShowScript(true); }); });
  connect(nInsertScript, &QAction::triggered, this, [this] { RunCommand([this] { ShowScript(false); }); });
}

void TGridRecEdit::CreatePopMenuItems() {
  PopupMenu->addSeparator();
  nSaveRec = PopupMenu->addAction(QStringLiteral("Сохранить запись"));
  nDeleteRec = PopupMenu->addAction(QStringLiteral("Удалить запись"));
  nAddRec = PopupMenu->addAction(QStringLiteral("Добавить запись"));
  connect(nSaveRec, &QAction::triggered, this, [this] { CloseAndSetActions(actChange); });
  connect(nDeleteRec, &QAction::triggered, this, [this] { CloseAndSetActions(actDelete); });
  connect(nAddRec, &QAction::triggered, this, [this] { CloseAndSetActions(actAdd); });
}

void TGridRecEdit::CloseAndSetActions(int Action) {
  if (Table.State() == dsEdit) Table.Post();
  RecordAction = Action;
  SetActions(MakeActionSet({Action}));
  close();
}

void TGridRecEdit::ShowScript(bool Create) {
  QStringList lines;
  bool ok = false;
  try {
    if (FDataSet)
      ok = Create ? CreateTableScript(*FDataSet, QString(), lines) : InsertScript(*FDataSet, QString(), lines);
    else if (FRecord)
      ok = Create ? CreateTableScript(*FRecord, QString(), lines) : InsertScript(*FRecord, QString(), lines);
  } catch (const EAmbError&) {
    ok = false;
  }
  if (!ok) {
    ShowMessage(QStringLiteral("Ошибка создания скрипта"));
    return;
  }
  ShowLog(Create ? QStringLiteral("Запрос создания таблицы") : QStringLiteral("Запрос создания записи"), lines);
}

void TGridRecEdit::ApplyToRecord() {
  auto* rec = dynamic_cast<TTableRec*>(FRecord);
  if (!rec || RecordAction == 0) return;
  if (RecordAction == actDelete) {
    rec->Delete();
    return;
  }
  for (int row = 0; row < Table.RowCount(); ++row) {
    Table.SetRecNo(row + 1);
    const QString name = Table.FieldByName(QStringLiteral("FieldName"))->AsString();
    TFldRec* f = rec->FindField(name);
    if (!f) throw EAmbError(QStringLiteral("Поле ") + name + QStringLiteral(" не найдено"));
    const QString value = Table.FieldByName(QStringLiteral("Value"))->AsString();
    const bool isNull = Table.FieldByName(QStringLiteral("IsNull"))->AsString() != kNo;
    const bool date = dynamic_cast<TFldDateTime*>(f) != nullptr;
    const QString current = date ? (f->IsNull() ? QString() : InspectorDateTimeText(f->GetAsDateTime())) : f->GetAsString();
    // An empty string field whose null flag was turned off becomes '', not NULL.
    const bool emptyString = value.isEmpty() && f->DataType() == ftString && !isNull;
    // An empty string field also changes when only its null flag was turned.
    const bool nullTurned = value.isEmpty() && f->DataType() == ftString && isNull != f->IsNull();
    if (current == value && !nullTurned) continue;
    f->Clear();
    if (!value.isEmpty()) {
      if (date) f->SetAsDateTime(ParseInspectorDateTime(value));
      else f->SetValue(Variant(value));
    } else if (emptyString) {
      f->SetValue(Variant(QString()));
    }
  }
  if (RecordAction == actAdd) rec->Insert();
  else rec->Update();
}

namespace {

void RunInspector(TDataSet* DataSet, TFldsRec* Rec) {
  TGridRecEdit grid(TAmbApplication::MainForm());
  grid.SetSource(DataSet, Rec, InspectorEditMode());
  grid.ShowModal();
  if (Rec) grid.ApplyToRecord();
}

}  // namespace

void ShowRecordInfo(TDataSet* DataSet) {
  if (!DataSet || !DataSet->Active()) return;
  RunInspector(DataSet, nullptr);
}

void ShowRecordInfo(TFldsRec* Rec) {
  if (!Rec || Rec->Fields().empty()) return;
  RunInspector(nullptr, Rec);
}

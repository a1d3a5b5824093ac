#include "AmbFldDBLookup.h"

#include "AmbContainers.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "TableRec.h"

// ---- TAmbFldDBLookupCustom ----

TAmbFldDBLookupCustom::TAmbFldDBLookupCustom(QWidget* Parent) : TAmbFldDropDownCustom(Parent) {}

void TAmbFldDBLookupCustom::ClearKey() {
  if (FKeyValue.IsStringType())
    SetKeyValue(Variant(QString()));
  else
    SetKeyValue(Variant(0));
}

void TAmbFldDBLookupCustom::EnsureQueryOpen() {
  if (FQuery && FQuery->Active()) return;
  struct TDrop {
    TAmbFldDBLookupCustom* Edit;
    ~TDrop() {
      if (Edit->OnDropDataSet) Edit->OnDropDataSet(Edit);
    }
  };
  if (OnCreateDataSet) OnCreateDataSet(this);
  TDrop drop{this};
  DoBeforeOpenDataSet();
  if (FQuery && !FQuery->Active()) {
    if (auto* query = dynamic_cast<TAmbQuery*>(FQuery))
      RunQuery(query, true);
    else
      FQuery->Open();
  }
  DoAfterOpenDataSet();
}

void TAmbFldDBLookupCustom::DoAfterCloseUp() {
  if (OnAfterCloseUp) OnAfterCloseUp(this);
}
void TAmbFldDBLookupCustom::DoBeforeOpenDataSet() {
  if (OnBeforeOpenDataSet) OnBeforeOpenDataSet(this);
}
void TAmbFldDBLookupCustom::DoAfterOpenDataSet() {
  if (OnAfterOpenDataSet) OnAfterOpenDataSet(this);
}

bool TAmbFldDBLookupCustom::GotoRow(int Row) {
  if (!FQuery || !FQuery->Active()) return false;
  FQuery->First();
  for (int i = 0; i < Row && !FQuery->Eof(); ++i) FQuery->Next();
  return !FQuery->Eof();
}

int TAmbFldDBLookupCustom::RowCount() { return FQuery && FQuery->Active() ? FQuery->RecordCount() : 0; }

QString TAmbFldDBLookupCustom::RowText(const QString& FieldName) const {
  const TField* field = FQuery ? FQuery->FindField(FieldName) : nullptr;
  return field ? field->DisplayText() : QString();
}

bool SameKey(const Variant& A, const Variant& B) {
  if (A.VarType() != B.VarType()) return false;
  if (!A.IsArray() || A.IsByteArray()) return A == B;
  if (A.ArrayHighBound() != B.ArrayHighBound()) return false;
  for (int i = 0; i <= A.ArrayHighBound(); ++i)
    if (!SameKey(A.ArrayItem(i), B.ArrayItem(i))) return false;
  return true;
}

Variant TAmbFldDBLookupCustom::RowKey() const {
  const QStringList names = DropDownKeyName.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  auto value = [this](const QString& Name) {
    const TField* field = FQuery ? FQuery->FindField(Name) : nullptr;
    return field ? field->Value() : Variant::Null();
  };
  if (names.size() < 2) return value(DropDownKeyName);
  std::vector<Variant> items;
  for (const QString& name : names) items.push_back(value(name));
  return Variant::Array(std::move(items));
}

void TAmbFldDBLookupCustom::WriteKeyToFields() {
  TTableRec* rec = GetTableRec();
  if (!rec) return;
  const QStringList names = FieldName().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (int i = 0; i < names.size(); ++i) {
    TFldRec* field = rec->FindField(names.at(i).trimmed());
    if (!field) continue;
    if (FKeyValue.IsNull())
      field->SetValue(Variant::Null());
    else if (FKeyValue.IsArray() && !FKeyValue.IsByteArray())
      field->SetValue(i <= FKeyValue.ArrayHighBound() ? FKeyValue.ArrayItem(i) : Variant::Null());
    else if (i == 0)
      field->SetValue(FKeyValue);
  }
}

void TAmbFldDBLookupCustom::DropDown() {
  if (FListOpen) return;
  PrepareDropDown();
  EnsureQueryOpen();
  FPopup->setPalette(palette());
  FPopup->setFont(font());
  FPopup->clear();
  const QStringList names = DropDownFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const int rows = RowCount();
  int initial = -1;
  for (int row = 0; GotoRow(row); ++row) {
    QStringList texts;
    for (const QString& name : names) texts << RowText(name);
    FPopup->addItem(texts.join(QStringLiteral("  ")));
    const QString shown = RowText(EditFieldName);
    if (initial < 0 && !VarIsEmptyOrZero(FKeyValue) && SameKey(RowKey(), FKeyValue) &&
        shown.compare(text(), Qt::CaseInsensitive) == 0)
      initial = row;
  }
  if (initial < 0 && !text().isEmpty())
    for (int row = 0; initial < 0 && GotoRow(row); ++row)
      if (RowText(EditFieldName).startsWith(text(), Qt::CaseInsensitive)) initial = row;
  FPopup->setCurrentRow(initial);
  const int itemHeight = qMax(FPopup->sizeHintForRow(0), 11);
  const int height = qMax(1, qMin(DropDownCount, rows)) * itemHeight + 4;
  int width = DropDownWidth > 0 ? DropDownWidth : this->width();
  if (DropDownWidth <= 0) {
    const int sum = FPopup->sizeHintForColumn(0) + 8;
    if (sum > width) width = sum <= 2 * width ? sum + 5 : 2 * width;
  }
  ShowPopup(width, height);
}

void TAmbFldDBLookupCustom::CloseUp(bool Accept) {
  if (!FListOpen) return;
  const int row = FPopup->currentRow();
  HidePopup();
  if (Accept) {
    DoSelect(Accept);
    if (Accept && row >= 0 && GotoRow(row)) {
      setText(RowText(EditFieldName));
      SetKeyValue(RowKey());
      PostToField();
    }
  }
  DoAfterCloseUp();
}

void TAmbFldDBLookupCustom::SetKeyValue(const Variant& Key) {
  const bool changed = !SameKey(Key, FKeyValue);
  FKeyValue = Key;
  if (VarIsEmptyOrZero(Key)) setText(QString());
  if (TextToField) {
    if (isReadOnly()) {
      EnsureQueryOpen();
      bool found = false;
      for (int row = 0; !found && GotoRow(row); ++row)
        if (SameKey(RowKey(), Key)) {
          setText(RowText(EditFieldName));
          found = true;
        }
      if (!found) setText(QString());
    } else {
      setText(Key.ToString());
    }
  }
  if (changed) DoDisplayValue();
  SetCommittedText(text());
}

void TAmbFldDBLookupCustom::ShowValue() {
  const TTableRec* rec = GetTableRec();
  if (!rec) return;
  const QStringList names = FieldName().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  auto value = [rec](const QString& Name) {
    const TFldRec* field = rec->FindField(Name.trimmed());
    return field ? field->Value() : Variant::Null();
  };
  if (names.size() < 2) {
    SetKeyValue(value(FieldName()));
    return;
  }
  std::vector<Variant> items;
  for (const QString& name : names) items.push_back(value(name));
  SetKeyValue(Variant::Array(std::move(items)));
}

bool TAmbFldDBLookupCustom::PostText() {
  if (isReadOnly()) {
    if (!ChecksRequired()) return true;
    WriteKeyToFields();
  } else if (TextToField && GetFldRec()) {
    return TAmbFldDropDownCustom::PostText();
  } else if (!TextToField) {
    WriteKeyToFields();
  }
  DoUpdateRecord();
  return true;
}

void TAmbFldDBLookupCustom::CheckRequired() {
  TAmbFldDropDownCustom::CheckRequired();
  if (Required && IsShowingForCheck() && isReadOnly() && VarIsEmptyOrZero(FKeyValue))
    RaiseInputError(QStringLiteral("Обязательный ввод!"));
}

bool TAmbFldDBLookupCustom::ValidateText() {
  if (EnterRunsLookup() && !isReadOnly()) return LookupOnEnter();
  return PostToField();
}

bool TAmbFldDBLookupCustom::LookupOnEnter() {
  if (!DropDownOnKey) return false;
  EnsureQueryOpen();
  if (!DropDownOnEmpty && text().isEmpty() && !Required) return IsValid();
  const int rows = RowCount();
  if (rows == 0) return true;
  if (rows < 2) {
    GotoRow(0);
    setText(RowText(EditFieldName));
    SetKeyValue(RowKey());
    return PostToField();
  }
  DropDown();
  return false;
}

// ---- filter condition ----

QString SqlLookupFilterCond(const QString& Column, const QString& Text, TAmbSqlLikeType Type) {
  QString text = Text.trimmed();
  if (text.isEmpty()) return Type == AmbEFTEqual ? Column + QStringLiteral(" = ''") : QString();
  if ((Type == AmbEFTRight || Type == AmbEFTMiddle) && !text.startsWith(QLatin1Char('*'))) text.prepend('*');
  if ((Type == AmbEFTLeft || Type == AmbEFTMiddle) && !text.endsWith(QLatin1Char('*'))) text.append('*');
  if (!text.contains(QLatin1Char('*'))) return Column + QStringLiteral(" = ") + SqlStrLiteral(text);
  // The user's own % and _ stay wildcards; '*' is the wildcard the suite shows.
  const QString pattern = SqlLikeEscape(text, TLikeMode::Pattern).replace(QLatin1Char('*'), QLatin1Char('%'));
  return SqlLikeCond(Column, pattern, true);
}

// ---- TAmbFldSqlLookupCustom ----

TAmbFldSqlLookupCustom::TAmbFldSqlLookupCustom(QWidget* Parent)
    : TAmbFldDBLookupCustom(Parent), FOwnQuery(std::make_unique<TAmbQuery>()) {
  FQuery = FOwnQuery.get();
}

TAmbFldSqlLookupCustom::~TAmbFldSqlLookupCustom() { FOwnQuery->Close(); }

void TAmbFldSqlLookupCustom::SetFiltered(bool Value) {
  if (Value && !FFiltered) FOwnQuery->Close();
  FFiltered = Value;
}

void TAmbFldSqlLookupCustom::SetFilterText(const QString& Text) {
  const bool differs = Text.isEmpty() || Text.compare(FFilterText, Qt::CaseInsensitive) != 0;
  FFilterText = Text;
  if (differs && FFiltered) FOwnQuery->Close();
}

QString TAmbFldSqlLookupCustom::GetExternalWhere() {
  QString value = ExternalWhere;
  if (OnExternalWhere) OnExternalWhere(this, value);
  return value;
}

bool TAmbFldSqlLookupCustom::LookupOnEnter() {
  SetFilterText(text());
  return TAmbFldDBLookupCustom::LookupOnEnter();
}

void TAmbFldSqlLookupCustom::SetLookupDatabaseName(const QString& Name) { FOwnQuery->SetDatabaseName(Name); }

// ---- TAmbFldSqlLookup ----

void TAmbFldSqlLookup::SetEventer(QObject* Eventer) {
  if (Eventer && !qobject_cast<TAmbFldSqlLookupEventer*>(Eventer))
    throw EAmbError(QStringLiteral("Недопустимый класс ") + QString::fromLatin1(Eventer->metaObject()->className()));
  TAmbFldSqlLookupCustom::SetEventer(Eventer);
}

bool TAmbFldSqlLookup::IsValid() {
  if (ChecksRequired()) CheckRequired();
  if (text() == CommittedText()) return true;
  if (isReadOnly() || text().trimmed().isEmpty()) {
    ClearKey();
    setText(QString());
    return PostToField();
  }
  const bool wasOpen = FQuery && FQuery->Active();
  struct TRestore {
    TDataSet* Query;
    bool WasOpen;
    ~TRestore() {
      if (Query && !WasOpen) Query->Close();
    }
  } restore{FQuery, wasOpen};
  EnsureQueryOpen();
  for (int row = 0; GotoRow(row); ++row)
    if (RowText(EditFieldName).startsWith(text(), Qt::CaseInsensitive)) {
      setText(RowText(EditFieldName));
      SetKeyValue(RowKey());
      return PostToField();
    }
  RaiseInputError(QStringLiteral("Значение \"") + text() + QStringLiteral("\" - не найдено"));
}

#include "AmbFldDBLookup.h"
#include "InputValidation.h"

#include "AmbContainers.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyledItemDelegate>

// ---- TPopupDataList_ ----

namespace {

// Paints a row of the query popup column by column.
class TColumnsDelegate : public QStyledItemDelegate {
public:
  explicit TColumnsDelegate(TPopupDataList_* List) : QStyledItemDelegate(List), FList(List) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const QStringList texts = Index.data(Qt::UserRole).toStringList();
    const auto& columns = FList->Columns();
    if (columns.size() < 2 || texts.isEmpty()) {
      QStyledItemDelegate::paint(Painter, Option, Index);
      return;
    }
    QStyleOptionViewItem opt(Option);
    initStyleOption(&opt, Index);
    opt.text.clear();
    opt.state &= ~QStyle::State_HasFocus;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, Painter, widget);
    const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const bool selected = opt.state & QStyle::State_Selected;
    Painter->save();
    Painter->setFont(opt.font);
    int left = opt.rect.left();
    for (size_t i = 0; i < columns.size() && left <= opt.rect.right(); ++i) {
      const bool last = i + 1 == columns.size();
      const int right = last ? opt.rect.right() : qMin(left + columns[i].Width - 1, opt.rect.right());
      const QRect cell(left, opt.rect.top(), right - left + 1, opt.rect.height());
      Painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
      if (i < size_t(texts.size()))
        Painter->drawText(cell.adjusted(2, 0, -2, 0), int(columns[i].Align | Qt::AlignVCenter), texts.at(int(i)));
      if (!last) {
        Painter->setPen(opt.palette.color(group, QPalette::Midlight));
        Painter->drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
      }
      left = right + 1;
    }
    Painter->restore();
  }

private:
  TPopupDataList_* FList;
};

}  // namespace

TPopupDataList_::TPopupDataList_(QWidget* Edit) : TDropDownList_(Edit) {
  setItemDelegate(new TColumnsDelegate(this));
}

void TPopupDataList_::AddRow(const QStringList& Texts) {
  auto* item = new QListWidgetItem(Texts.join(QStringLiteral("  ")), this);
  item->setData(Qt::UserRole, Texts);
}

// ---- TAmbFldDBLookupCustom ----

TAmbFldDBLookupCustom::TAmbFldDBLookupCustom(QWidget* Parent)
    : TAmbFldDropDownCustom(Parent),
      FQuerySource(std::make_unique<TDataSource>()),
      FListSource(std::make_unique<TDataSource>()) {
  SetPopup(new TPopupDataList_(this));
}

TAmbFldDBLookupCustom::~TAmbFldDBLookupCustom() {
  FListSource->SetDataSet(nullptr);
  FQuerySource->SetDataSet(nullptr);
}

TDataSet* TAmbFldDBLookupCustom::Query() const { return FQuerySource->DataSet(); }
void TAmbFldDBLookupCustom::SetQuery(TDataSet* Query) { FQuerySource->SetDataSet(Query); }

void TAmbFldDBLookupCustom::ClearKey() {
  if (FKeyValue.IsStringType())
    SetKeyValue(Variant(QString()));
  else if (FKeyValue.VarType() == varBoolean)
    SetKeyValue(Variant(false));
  else
    SetKeyValue(Variant(0));
}

void TAmbFldDBLookupCustom::EnsureQueryOpen() {
  if (Query() && Query()->Active()) return;
  struct TDrop {
    TAmbFldDBLookupCustom* Edit;
    ~TDrop() {
      if (Edit->OnDropDataSet) Edit->OnDropDataSet(Edit);
    }
  } drop{this};
  if (OnCreateDataSet) OnCreateDataSet(this);
  DoBeforeOpenDataSet();
  if (TDataSet* query = Query(); query && !query->Active()) {
    if (auto* ambQuery = dynamic_cast<TAmbQuery*>(query))
      RunQuery(ambQuery, true);
    else
      query->Open();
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
  if (TDataSet* query = Query(); query && query->Active()) {
    // Each field as wide as its longest text over all rows, one character more.
    const int fieldCount = query->FieldCount();
    std::vector<int> longest(size_t(fieldCount), 0);
    query->DisableControls();
    const TBookmark place = query->GetBookmark();
    try {
      for (query->First(); !query->Eof(); query->Next())
        for (int i = 0; i < fieldCount; ++i)
          longest[size_t(i)] = qMax(longest[size_t(i)], int(query->Fields(i)->DisplayText().size()));
      if (query->BookmarkValid(place)) query->GotoBookmark(place);
    } catch (...) {
      query->EnableControls();
      throw;
    }
    query->EnableControls();
    for (int i = 0; i < fieldCount; ++i) {
      TField* field = query->Fields(i);
      const int width = longest[size_t(i)];
      field->SetDisplayWidth(width > 0 ? width + 1 : qMin(field->DisplayWidth(), 8) + 1);
    }
  }
  if (OnAfterOpenDataSet) OnAfterOpenDataSet(this);
}

bool TAmbFldDBLookupCustom::GotoRow(int Row) {
  TDataSet* query = Query();
  if (!query || !query->Active() || Row < 0) return false;
  if (Row == 0)
    query->First();
  else
    query->SetRecNo(Row + 1);
  return !query->IsEmpty() && query->RecNo() == Row + 1;
}

int TAmbFldDBLookupCustom::FindRowByPrefix(const QString& Text) {
  for (int row = 0; GotoRow(row); ++row)
    if (RowText(EditFieldName).startsWith(Text, Qt::CaseInsensitive)) return row;
  return -1;
}

int TAmbFldDBLookupCustom::RowCount() { return Query() && Query()->Active() ? Query()->RecordCount() : 0; }

QString TAmbFldDBLookupCustom::RowText(const QString& FieldName) const {
  const TField* field = Query() ? Query()->FindField(FieldName) : nullptr;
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
    const TField* field = Query() ? Query()->FindField(Name) : nullptr;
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
  TAmbFldDropDownCustom::DropDown();
  EnsureQueryOpen();
  TPopupDataList_* list = PopupList();
  list->TakeLook(this);
  list->clear();
  const bool open = Query() && Query()->Active();
  const int records = RowCount();
  const int rows = qMax(1, qMin(DropDownCount, records));
  // Columns: the listed fields, each "0" × its display width + 4 pixels.
  const QStringList names = DropDownFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const int digit = list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  std::vector<TPopupDataList_::TColumn> columns;
  int sum = 0;
  for (const QString& name : names) {
    const TField* field = open ? Query()->FindField(name.trimmed()) : nullptr;
    TPopupDataList_::TColumn column;
    column.Width = digit * (field ? field->DisplayWidth() : 0) + 4;
    if (field && IsNumericFieldType(field->DataType())) column.Align = Qt::AlignRight;
    sum += column.Width;
    columns.push_back(column);
  }
  list->SetColumns(columns);
  for (int row = 0; GotoRow(row); ++row) {
    QStringList texts;
    for (const QString& name : names) texts << RowText(name.trimmed());
    list->AddRow(texts);
  }
  int initial = -1;
  if (open && !VarIsEmptyOrZero(FKeyValue)) {
    for (int row = 0; GotoRow(row); ++row)
      if (SameKey(RowKey(), FKeyValue)) {
        if (RowText(EditFieldName).compare(text(), Qt::CaseInsensitive) == 0) initial = row;
        break;
      }
  }
  if (initial < 0 && open && !text().isEmpty()) initial = FindRowByPrefix(text());
  if (initial >= 0) GotoRow(initial);
  list->setCurrentRow(initial);
  const int height = rows * list->ItemHeight() + 4;
  const int chrome = list->ChromeWidth(records > rows);
  int width = this->width();
  if (DropDownWidth > 0) {
    width = DropDownWidth;
  } else {
    const int client = width - chrome;
    if (sum > client) width = (sum <= 2 * client ? sum + 5 : 2 * client) + chrome;
  }
  FListSource->SetDataSet(Query());
  ShowPopup(width, height);
}

void TAmbFldDBLookupCustom::CloseUp(bool Accept) {
  if (!FListOpen) return;
  // The list may hold the mouse (a drag started in it): let it go first.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const int row = FPopup->currentRow();
  HidePopup();
  FListSource->SetDataSet(nullptr);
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
    // The key's text goes in as typed: the mandatory check is the edit's own.
    if (!GetFldRec()->ReadFromControl(this, false)) return false;
  } else if (!TextToField) {
    WriteKeyToFields();
  }
  DoUpdateRecord();
  return true;
}

void TAmbFldDBLookupCustom::CheckRequired() {
  TAmbFldDropDownCustom::CheckRequired();
  if (Required && IsShowingForCheck() && isReadOnly() && TellMandatoryEmpty(this, VarIsEmptyOrZero(FKeyValue)))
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
  SetQuery(FOwnQuery.get());
}

TAmbFldSqlLookupCustom::~TAmbFldSqlLookupCustom() {
  ListSource()->SetDataSet(nullptr);
  FOwnQuery->Close();
}

void TAmbFldSqlLookupCustom::SetFiltered(bool Value) {
  if (Value) FOwnQuery->Close();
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

TQuerySQL& TAmbFldSqlLookup::SQL() { return OwnQuery()->SQL(); }
QString TAmbFldSqlLookup::DatabaseName() const { return OwnQuery()->DatabaseName(); }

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
  const bool wasOpen = Query() && Query()->Active();
  struct TRestore {
    TDataSet* Query;
    bool WasOpen;
    ~TRestore() {
      if (Query && !WasOpen) Query->Close();
    }
  } restore{Query(), wasOpen};
  EnsureQueryOpen();
  if (FindRowByPrefix(text()) >= 0) {
    setText(RowText(EditFieldName));
    SetKeyValue(RowKey());
    return PostToField();
  }
  RaiseInputError(QStringLiteral("Значение \"") + text() + QStringLiteral("\" - не найдено"));
}

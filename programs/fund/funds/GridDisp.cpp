/*
 * Lists and edits the distribution documents of one direction, 0 for income and 1 for expense. An
 * income carries a typed sum, while an expense gets its sum from a table of departments by
 * analytics codes. That table is held in memory: Load fills it, SetCellText changes it, and
 * Recalculate reports the totals to the document window through OnTotalsChanged. On saving, the
 * window turns the filled cells into lines and hands them to the record before the base class
 * saves it. For a copy, the list passes the source document's key, from which the lines are read.
 */
#include "GridDisp.h"

#include "AmbDBGridModel.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FieldControls.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FundRefs.h"
#include "ListActions.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <algorithm>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// A missing record, a missing field and NULL all read as 0, which the callers take as no key, no
// article or income.
int IntField(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// The number is the position in AnalyticIds, not the code's ID. Table fields, grid columns and
// Lines() all rely on that shared order.
QString AnField(int Index) { return QStringLiteral("An_") + QString::number(Index); }

}  // namespace

// ==== TGridDisp ====

TGridDisp::TGridDisp(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Распределение средств"));
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр по распределению средств");
  FltRegDate = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Disp.DateReg"), QString(),
                              QStringLiteral("Дата расхода"), QStringLiteral("FltRegDate"), FltFieldCount(flt, nullptr));
  FltRegDate->SetIsOn(false);
  FltParCode = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltParCode"),
                            QStringLiteral("Статья расхода"), QString(), QStringLiteral("Disp.ParCode"), kPargRef, true);
  FltParCode->SetIsOn(false);
  FltIsNeBud = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Disp.IsNeBud"),
                                                        QString(), QStringLiteral("Внебюджет"), QStringLiteral("FltIsNeBud"),
                                                        FltFieldCount(flt, nullptr)));
  FltIsNeBud->SetIsOn(false);
  FltIsKass = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("Disp.IsKass"),
                                                       QString(), QStringLiteral("Касса"), QStringLiteral("FltIsKass"),
                                                       FltFieldCount(flt, nullptr)));
  FltIsKass->SetIsOn(false);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AmbDisp");
  KeyFields = QStringLiteral("ID");
  DefaultOrder = QStringLiteral("Disp.DateReg");
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormDisp>();
  DropChooseAndRefresh(*this);
  SetRights(RecordActionSet());
  resize(820, 420);
}

// The title, filter captions, columns and query condition all follow the direction. The column
// sets differ between directions, hence the subtype and the request to rebuild.
void TGridDisp::SetDirection(int Direction) {
  if (Direction == FDirection) return;
  FDirection = Direction;
  // The income and the expense list stand side by side: each names its own.
  setWindowTitle(QStringLiteral("Распределение средств") + (Direction == 1 ? QStringLiteral(" — расход") : QStringLiteral(" — приход")));
  // An income is no expense: its date and article go by the document's own names.
  FltRegDate->SetTitle(DateCaption());
  FltParCode->SetTitle(ArticleCaption());
  SetSubType(QString::number(Direction));
  SetRebuildColumns(true);
}

QString TGridDisp::DateCaption() const { return FDirection == 0 ? QStringLiteral("Дата") : QStringLiteral("Дата расхода"); }

QString TGridDisp::ArticleCaption() const { return FDirection == 0 ? QStringLiteral("Статья") : QStringLiteral("Статья расхода"); }

// release() passes ownership to the caller; Owner does not take the record over.
TFldsRec* TGridDisp::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return OpenDispRec(CurrentDatabaseName()).release();
}

// The direction is added to whatever the filters gave, so WHERE has a condition even with every
// filter off, for example Disp.Dir=1. The outer join keeps documents whose article is not found;
// their Shifr is then NULL.
void TGridDisp::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhere(where);
  AppendAndCond(where, QStringLiteral("Disp.Dir=") + SqlIntLiteral(FDirection));
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("  Disp.*, Par.Shifr"), QStringLiteral("FROM AmbDisp Disp"),
                         QStringLiteral("LEFT OUTER JOIN AmbParagraf Par ON Par.ID=Disp.ParCode"),
                         QStringLiteral("WHERE ") + where, order});
}

// Each entry reads caption;field;width. An income has no "№ п/п" column, just as its window hides
// that editor.
void TGridDisp::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << DateCaption() + QStringLiteral(";Disp.DateReg;15") << ArticleCaption() + QStringLiteral(";Par.Shifr;20");
  if (FDirection != 0) List << QStringLiteral("№ п/п; Disp.NPlt;20");
  List << QStringLiteral("Сумма;Disp.SumAll;15") << QStringLiteral("Примечание;Disp.Comm;20")
       << QStringLiteral("Изменил;Disp.UserName;15") << QStringLiteral("Дата изменения;Disp.ChgDate;15");
}

// A new document and a copy both take the list's direction and today's date, so a copy does not
// keep its source's date. The source key is remembered for SetupEditForm; a plain add resets it to
// 0.
void TGridDisp::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if ((Action != actAdd && Action != actCopy) || !DataRec) return;
  FCopiedKey = Action == actCopy ? Key.ToInt() : 0;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("Dir"))) f->SetAsInteger(FDirection);
  if (TFldRec* f = DataRec->FindField(QStringLiteral("DateReg"))) f->SetAsDateTime(TDateTime::Today());
}

// LinesFrom is set before the base call, so the form already knows its source during the rest of
// the set-up. Other actions put it back to 0.
bool TGridDisp::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* disp = qobject_cast<TFormDisp*>(Form)) disp->LinesFrom = Action == actCopy ? FCopiedKey : 0;
  return TGridTools::SetupEditForm(Action, Form);
}

// ==== TGridDispLst ====

TGridDispLst::TGridDispLst(QWidget* Parent) : TGridDBGridView(Parent) {
  setWindowTitle(QStringLiteral("Содержание"));
  // Rows are the fixed departments, so the page offers no row actions and has the view right
  // alone. Amounts are typed into cells through the two handlers below and GridEdit.
  SetActions(TActionSet());
  SetRights(MakeActionSet({actView}));
  KeyFields = QStringLiteral("Reg");
  SetDataSet(&Table);
  Grid->setContextMenuPolicy(Qt::NoContextMenu);
  if (MenuBar) MenuBar->hide();
  Grid->GridModel()->OnSetText = [this](TField* Field, const QString& Text) { return SetCellText(Field, Text); };
  // The handler can withdraw editing but not grant it. Department and total cells stay closed
  // because one is fixed and the other is computed by Recalculate.
  Grid->OnCanEditShow = [this](TAmbDBGrid*, bool& Enabled) {
    TField* f = Grid->SelectedField();
    Enabled = Enabled && f && f->FieldName().startsWith(QLatin1String("An_"), Qt::CaseInsensitive);
  };
  GridEdit = true;
}

// Unbinds the grid while the table still exists, so the widgets destroyed later hold no pointer to
// it.
TGridDispLst::~TGridDispLst() {
  Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

// Builds the table anew and drops any cells typed before. With analytics IDs 5 and 9 the amount
// fields are An_0 and An_1; a stored line with Reg 3, SubCode 9 and sum 100 goes to the row of
// department 3, field An_1.
void TGridDispLst::Load(int Key, int ParCode) {
  AnalyticIds.clear();
  AnalyticShifrs.clear();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // COALESCE makes an unset Del count as not deleted. The sort order here becomes the column
  // order.
  q.SQL().Assign({QStringLiteral("SELECT * FROM AmbParAnalitic"),
                  QStringLiteral("WHERE COALESCE(Del,0) = 0 AND ParCode = ") + SqlIntLiteral(ParCode),
                  QStringLiteral("ORDER BY Shifr, Name")});
  RunQuery(&q, true);
  for (q.First(); !q.Eof(); q.Next()) {
    AnalyticIds << q.FieldByName(QStringLiteral("ID"))->AsInteger();
    AnalyticShifrs << q.FieldByName(QStringLiteral("Shifr"))->AsString().trimmed();
  }
  q.Close();

  // The number of amount fields depends on the article, so the old fields are removed and created
  // again while the table is closed.
  Table.Close();
  Table.DestroyFields();
  Table.CreateField(QStringLiteral("Reg"), ftSmallint);
  Table.CreateField(QStringLiteral("RegName"), ftString, 20);
  for (int i = 0; i < AnalyticIds.size(); ++i) Table.CreateField(AnField(i), ftCurrency);
  Table.CreateField(QStringLiteral("SumAll"), ftCurrency);
  Table.Open();
  for (int code : DepartmentCodes()) {
    // Values must follow the order of the CreateField calls: department, name, amounts, total. The
    // name is cut to the 20 characters its field holds. Amounts start as null, so an untouched
    // cell differs from a typed one.
    std::vector<Variant> row{Variant(code), Variant(DepartmentName(code).left(20))};
    for (int i = 0; i < AnalyticIds.size(); ++i) row.push_back(Variant());
    row.push_back(Variant(Currency()));
    Table.AppendRecord(row);
  }
  // A stored amount of a code no longer listed (marked deleted) has no column: the next save
  // writes the lines without it.
  q.SQL().Assign({QStringLiteral("SELECT Reg, SubCode, SumAll FROM AmbDispLst Lst"),
                  QStringLiteral("WHERE Lst.HdrCode = ") + SqlIntLiteral(Key)});
  RunQuery(&q, true);
  for (q.First(); !q.Eof(); q.Next()) {
    const int column = AnalyticIds.indexOf(q.FieldByName(QStringLiteral("SubCode"))->AsInteger());
    if (column < 0) continue;
    // A line of a department absent from DepartmentCodes() has no row and is skipped.
    if (!Table.Locate(QStringLiteral("Reg"), Variant(q.FieldByName(QStringLiteral("Reg"))->AsInteger()), 0)) continue;
    Table.Edit();
    Table.FieldByName(AnField(column))->SetAsCurrency(q.FieldByName(QStringLiteral("SumAll"))->AsCurrency());
    Table.Post();
  }
  q.Close();
  // Marked as loaded once both queries have succeeded. If one throws, the article still differs or
  // the page still counts as not loaded, so the next activation tries again.
  FArticle = ParCode;
  FLoaded = true;
  Table.First();
  SetRebuildColumns(true);
  // Comes last because it needs the filled cells, and it calls OnTotalsChanged even on a mere
  // load.
  Recalculate();
}

// Takes typed text into a cell and reports whether it was accepted. Totals are recomputed after a
// successful post alone.
bool TGridDispLst::SetCellText(TField* Field, const QString& Text) {
  Currency value;
  bool empty = false;
  try {
    if (!Field || !DispCellValue(Text, value, empty)) throw EAmbError(QStringLiteral("Ошибка сохранения значения"));
    Table.Edit();
    // Zero and empty text both clear the cell, so neither produces a line.
    if (empty || value.IsZero()) Field->Clear();
    else Field->SetAsCurrency(value);
    Table.Post();
  } catch (const std::exception&) {
    // Text that cannot be read fails before Edit, when there is nothing to cancel; a later failure
    // leaves the table in edit state, and the row must be rolled back.
    if (Table.State() != dsBrowse) Table.Cancel();
    ShowMessage(QStringLiteral("Ошибка сохранения значения"));
    return false;
  }
  Recalculate();
  return true;
}

// Sums the rows and the whole table. Cells 100 and 50 in one row and 25 in another give row totals
// 150 and 25, a count of 3 and a total of 175. The scan moves the table's cursor, so the row,
// column and scroll position are saved first and restored afterwards.
void TGridDispLst::Recalculate() {
  if (!Table.Active()) return;
  const int row = Table.CurrentRow();
  const int column = Grid->SelectedIndex();
  const int scrollX = Grid->horizontalScrollBar() ? Grid->horizontalScrollBar()->value() : 0;
  const int scrollY = Grid->verticalScrollBar() ? Grid->verticalScrollBar()->value() : 0;
  int count = 0;
  Currency total;
  Table.DisableControls();
  for (Table.First(); !Table.Eof(); Table.Next()) {
    Currency sum;
    for (int i = 0; i < AnalyticIds.size(); ++i) {
      TField* f = Table.FieldByName(AnField(i));
      if (f->IsNull() || f->AsCurrency().IsZero()) continue;
      sum = sum + f->AsCurrency();
      ++count;
    }
    TField* s = Table.FieldByName(QStringLiteral("SumAll"));
    // A row is posted when its total really changed, which spares the others an edit.
    if (s->AsCurrency() != sum) {
      Table.Edit();
      s->SetAsCurrency(sum);
      Table.Post();
    }
    total = total + sum;
  }
  // The row is put back before the controls are enabled, so the grid wakes on the user's row. The
  // range test covers an empty table.
  if (row >= 0 && row < Table.RecordCount()) Table.SetCurrentRow(row);
  Table.EnableControls();
  if (column >= 0) Grid->SetSelectedIndex(column);
  if (Grid->horizontalScrollBar()) Grid->horizontalScrollBar()->setValue(scrollX);
  if (Grid->verticalScrollBar()) Grid->verticalScrollBar()->setValue(scrollY);
  FLineCount = count;
  FTotal = total;
  // Called after both results are stored, because the handler reads LineCount() and Total().
  if (OnTotalsChanged) OnTotalsChanged();
}

// Goes row by row and, within a row, in column order. SaveRecord compares two such lists position
// by position, so this order must stay stable. Clearing a cell is how a line is removed.
QList<TDispLine> TGridDispLst::Lines() {
  QList<TDispLine> lines;
  if (!Table.Active()) return lines;
  const int row = Table.CurrentRow();
  Table.DisableControls();
  for (Table.First(); !Table.Eof(); Table.Next())
    for (int i = 0; i < AnalyticIds.size(); ++i) {
      TField* f = Table.FieldByName(AnField(i));
      if (f->IsNull() || f->AsCurrency().IsZero()) continue;
      lines << TDispLine{Table.FieldByName(QStringLiteral("Reg"))->AsInteger(), AnalyticIds[i], f->AsCurrency()};
    }
  if (row >= 0 && row < Table.RecordCount()) Table.SetCurrentRow(row);
  Table.EnableControls();
  return lines;
}

void TGridDispLst::PrepareQuery() {
  // The table is built when the page opens (Load); reopening keeps the typed cells.
}

// A request to deactivate is ignored: the table stays open with what was typed.
void TGridDispLst::SetQueryActive(bool Active) {
  if (Active && !Table.Active()) Table.Open();
}

// The grid shows the total second, although SumAll is the last field of the table.
// RebuildColumnsIfNeeded counts its column indexes by this order.
void TGridDispLst::GetColumns(QStringList& List) {
  TGridDBGridView::GetColumns(List);
  List << QStringLiteral("Отдел;RegName;20") << QStringLiteral("Всего;SumAll;15");
  for (int i = 0; i < AnalyticShifrs.size(); ++i) List << AnalyticShifrs[i] + QStringLiteral(";An_") + QString::number(i) + QStringLiteral(";15");
}

// Builds a two-level heading over the columns. "Отдел" and "Всего" are two lines high, while the
// codes sit under "Аналитика" from column 2 on: two codes take columns 2 and 3. An article without
// analytics gets no group.
void TGridDispLst::RebuildColumnsIfNeeded() {
  TGridDBGridView::RebuildColumnsIfNeeded();
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  const auto leaf = [this](THeaderSections& Parent, const QString& Caption, int Column) {
    THeaderSection* s = Parent.Add();
    s->Caption = Caption;
    s->ColumnIndex = Column;
    s->WordWrap = true;
    s->Alignment = taCenter;
    return s;
  };
  leaf(top, QStringLiteral("Отдел"), 0)->Lines = 2;
  leaf(top, QStringLiteral("Всего"), 1)->Lines = 2;
  if (!AnalyticShifrs.isEmpty()) {
    THeaderSection* group = top.Add();
    group->Caption = QStringLiteral("Аналитика");
    group->Alignment = taCenter;
    for (int i = 0; i < AnalyticShifrs.size(); ++i) leaf(group->Sections, AnalyticShifrs[i], 2 + i);
  }
  Grid->HeaderLines = 1;
  Grid->HeaderChanged();
}

// ==== TFormDisp ====

TFormDisp::TFormDisp(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Распределение средств"));
  // An unchanged document is not written again, so its stamp keeps the last real change.
  UpdateChangedOnly = true;
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* main = Pages->AddPage(QStringLiteral("Реквизиты"), QStringLiteral("TabMain"));
  auto* grid = new QGridLayout(main);
  int row = 0;
  // Adds a captioned row and links the label when the editor is a TAmbEditCustom. The article row
  // is a plain container, so its label is kept in LParCode and linked later by SetupForRef.
  const auto addRow = [&](const QString& Caption, QWidget* Editor, QLabel** Label = nullptr) {
    auto* l = new QLabel(Caption, main);
    grid->addWidget(l, row, 0);
    grid->addWidget(Editor, row, 1);
    if (auto* e = dynamic_cast<TAmbEditCustom*>(Editor)) e->SetLabelControl(l);
    if (Label) *Label = l;
    ++row;
  };
  EDateReg = new TDateEdit(main);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  addRow(QStringLiteral("Дата"), EDateReg);
  // The article's name stands in the row beside its code, so the layout keeps room for it.
  EParCode = NewFldRefLookup(main, QStringLiteral("EParCode"), QStringLiteral("ParCode"), 100, 220);
  auto* article = new QWidget(main);
  auto* articleRow = new QHBoxLayout(article);
  articleRow->setContentsMargins(0, 0, 0, 0);
  articleRow->addWidget(EParCode);
  articleRow->addWidget(EParCode->DisplayControl(), 1);
  addRow(QStringLiteral("Статья"), article, &LParCode);
  ESumAll = new TFldEdit(main);
  ESumAll->setObjectName(QStringLiteral("ESumAll"));
  ESumAll->SetFieldName(QStringLiteral("SumAll"));
  addRow(QStringLiteral("Сумма"), ESumAll);
  EComm = new TFldEdit(main);
  EComm->setObjectName(QStringLiteral("EComm"));
  EComm->SetFieldName(QStringLiteral("Comm"));
  addRow(QStringLiteral("Комментарий"), EComm);
  ENPlt = new TFldEdit(main);
  ENPlt->setObjectName(QStringLiteral("ENPlt"));
  ENPlt->SetFieldName(QStringLiteral("NPlt"));
  addRow(QStringLiteral("№ п/п"), ENPlt, &LNPlt);
  EIsNeBud = new TFldCheckBox(main);
  EIsNeBud->setObjectName(QStringLiteral("EIsNeBud"));
  EIsNeBud->setText(QStringLiteral("Внебюджет"));
  EIsNeBud->SetFieldName(QStringLiteral("IsNeBud"));
  grid->addWidget(EIsNeBud, row++, 1);
  EIsKass = new TFldCheckBox(main);
  EIsKass->setObjectName(QStringLiteral("EIsKass"));
  EIsKass->setText(QStringLiteral("Касса"));
  EIsKass->SetFieldName(QStringLiteral("IsKass"));
  grid->addWidget(EIsKass, row++, 1);
  LUser = new QLabel(main);
  LUser->setObjectName(QStringLiteral("LUser"));
  grid->addWidget(new QLabel(QStringLiteral("Пользователь"), main), row, 0);
  grid->addWidget(LUser, row++, 1);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  // Left empty for the lines grid. Index 1 is what the page methods below test for.
  Pages->AddPage(QStringLiteral("Содержание"), QStringLiteral("TabLines"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(760, 480);
}

TFormDisp::~TFormDisp() = default;

// Without a record this is also true, since IntField then gives 0.
bool TFormDisp::IsIncome() const { return IntField(Record, "Dir") == 0; }

// Lines are counted before the controls are set, because ApplyModeToControls locks the article by
// LineCount. A mode of 0 skips both.
int TFormDisp::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  const int mode = TChildFormAvto::ResolveMode(RequestedMode, Rec);
  if (mode != 0) {
    CountLines();
    ApplyModeToControls();
  }
  return mode;
}

void TFormDisp::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  FOpened = std::make_unique<TTableRec>(*Rec);
  const TFldRec* user = Rec->FindField(QStringLiteral("UserName"));
  const TFldRec* date = Rec->FindField(QStringLiteral("ChgDate"));
  LUser->setText((user ? user->GetAsString().trimmed() : QString()) + QLatin1Char(' ') +
                 (date && !date->IsNull() ? date->GetAsDateTime().ToDateTime().toString(QStringLiteral("dd.MM.yyyy")) : QString()));
  EParCode->SetupForRef(PargRef(), 220, LParCode, true, 4);
  if (!IsIncome()) {
    SetRecordTitle(QStringLiteral("(Расход) ") + ArmTitle);
  } else {
    // An income has no lines and no "№ п/п", so the tab and that editor are hidden.
    Pages->setTabVisible(1, false);
    LNPlt->hide();
    ENPlt->hide();
    SetSubType(QStringLiteral("in"));
    SetRecordTitle(QStringLiteral("(Приход) ") + ArmTitle);
  }
}

// Key 0 means the document is not stored yet, so there is nothing to count. That includes a copy,
// whose lines are counted once its page has loaded them.
void TFormDisp::CountLines() {
  LineCount = 0;
  const int key = IntField(Record, "ID");
  if (key == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT COUNT(*)"), QStringLiteral("FROM AmbDispLst"),
                  QStringLiteral("WHERE HdrCode = ") + SqlIntLiteral(key)});
  RunQuery(&q, true);
  LineCount = q.Fields(0)->AsInteger();
  q.Close();
}

void TFormDisp::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool editing = IsEditMode(Mode) || IsEditMode(ResultMode);
  // The sum of an expense is computed from its lines, so it can be typed for an income alone.
  SetControlEnabled(ESumAll, editing && IsIncome());
  // The lines use analytics codes of the article, so a stored document with lines keeps its
  // article locked. With 3 lines the lookup is disabled; once the cells are cleared, LineCount is
  // 0 and it opens again. A document not yet stored keeps what the base class set.
  if (IntField(Record, "ID") != 0) SetControlEnabled(EParCode, editing && LineCount == 0);
}

// Fields are mandatory just while checking is active. The sum of an expense is left out because
// the user cannot type it.
void TFormDisp::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  EDateReg->Required = Active;
  EParCode->Required = Active;
  ESumAll->Required = Active && IsIncome();
}

TFormClass TFormDisp::GetPageFormClass(int Index) {
  return Index == 1 ? TFormClass::Of<TGridDispLst>() : TFormClass();
}

void TFormDisp::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  auto* lines = qobject_cast<TGridDispLst*>(Form);
  if (!lines) return;
  // Carries the page's totals into the document: the line count, the record's sum and the
  // displayed sum. It runs after each typed cell and after each load.
  lines->OnTotalsChanged = [this, lines] {
    LineCount = lines->LineCount();
    if (TFldRec* sum = Record ? Record->FindField(QStringLiteral("SumAll")) : nullptr; sum && sum->GetAsCurrency() != lines->Total()) {
      sum->SetAsCurrency(lines->Total());
      // Binding the record again makes the editor show the new sum.
      ESumAll->SetRecord(Record);
    }
    // Reading the lines is no change of the document. A typed cell is a change of the record
    // only: the lines are written with it, so "Выход" still leaves without them.
    if (!FLoadingLines) RecordModified = true;
    // The line count may have changed, and with it the lock on the article.
    ApplyModeToControls();
  };
}

// The lines page gets no actions of its own, but the base's answer on whether it is being edited
// is passed on.
bool TFormDisp::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == 1) Result.reset();
  return editing;
}

// Opening the lines page needs valid input on the first page and a chosen article, because the
// article decides the columns. When either is missing, the window returns to the first page.
void TFormDisp::ActivateCurrentPage() {
  if (PageControl && PageControl->currentIndex() == 1) {
    // What was typed on the first page is taken before the lines page binds the record again.
    if (!ValidateControlsInput(PageControl->widget(0))) {
      PageControl->setCurrentIndex(0);
      return;
    }
    const int article = IntField(Record, "ParCode");
    if (article == 0) {
      PageControl->setCurrentIndex(0);
      EParCode->setFocus();
      ShowMessage(QStringLiteral("Установите статью"));
      return;
    }
    // The base call comes before LinesPage() is used, so the page form can be created by then.
    TChildFormAvto::ActivateCurrentPage();
    // The table follows the article: a changed article rebuilds it with its analytics.
    if (TGridDispLst* lines = LinesPage(); lines && (!lines->Loaded() || lines->LoadedArticle() != article)) {
      // Loading again for another article discards the typed amounts, since their columns belong
      // to the former analytics.
      LoadLines(lines, article);
      // Load has just requested new columns after the page was already activated, so the rebuild
      // is run here.
      lines->RebuildColumnsIfNeeded();
    }
    // Typed amounts go into the cells while the document is edited; otherwise typing searches.
    if (TGridDispLst* lines = LinesPage()) {
      const bool editing = IsEditMode(Mode) || IsEditMode(ResultMode);
      const TDBGridOptions options = lines->Grid->Options();
      // Set at each activation, because the mode may have changed since the page was last shown.
      lines->Grid->SetOptions(editing ? options | dgEditing : options & ~unsigned(dgEditing));
    }
    return;
  }
  TChildFormAvto::ActivateCurrentPage();
}

// Reads the stored document's own lines, or the source's lines for a copy. FLoadingLines tells the
// totals handler that the change comes from reading.
void TFormDisp::LoadLines(TGridDispLst* Lines, int Article) {
  const int key = IntField(Record, "ID");
  FLoadingLines = true;
  try {
    Lines->Load(key != 0 ? key : LinesFrom, Article);
  } catch (...) {
    // The flag must also fall on failure, or later typed cells would no longer mark the record as
    // modified.
    FLoadingLines = false;
    throw;
  }
  FLoadingLines = false;
  // A copy's lines are not stored yet: they are written with it.
  FLoadedLines = key != 0 ? Lines->Lines() : QList<TDispLine>();
}

// Adds the lines of an expense to the save. Deletions, incomes and documents whose lines page was
// not loaded go straight to the base class, except for an unsaved copy, which loads its lines
// first.
bool TFormDisp::SaveRecord(int SaveMode, TFldsRec* Rec) {
  auto* disp = dynamic_cast<TDispRec*>(Rec);
  TGridDispLst* lines = LinesPage();
  // A copy saved without its lines page shown still carries its source's lines.
  if (disp && SaveMode != actDelete && !IsIncome() && LinesFrom != 0 && IntField(Rec, "ID") == 0 && (!lines || !lines->Loaded())) {
    // Creates the page without showing it, so the source's lines are read by the same code as on a
    // visible page.
    lines = qobject_cast<TGridDispLst*>(GetOrCreatePageForm(1));
    if (lines) LoadLines(lines, IntField(Rec, "ParCode"));
  }
  if (disp && SaveMode != actDelete && !IsIncome() && lines && lines->Loaded()) {
    const QList<TDispLine> current = lines->Lines();
    const auto same = [](const QList<TDispLine>& A, const QList<TDispLine>& B) {
      // With both end iterators given, std::equal also returns false for lists of different
      // length.
      return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](const TDispLine& X, const TDispLine& Y) {
        return X.Reg == Y.Reg && X.SubCode == Y.SubCode && X.Sum == Y.Sum;
      });
    };
    // Lines left as they were read are not written again.
    if (SaveMode != actChange || !same(current, FLoadedLines)) {
      // The sum is taken from the lines once more, so the stored header and lines agree.
      if (TFldRec* sum = Rec->FindField(QStringLiteral("SumAll")); sum && sum->GetAsCurrency() != lines->Total())
        sum->SetAsCurrency(lines->Total());
      // The lines must be handed over before the base call below, which does the saving.
      disp->SetPendingLines(current);
      // UpdateChangedOnly skips an unchanged document, so a change in the lines alone has to mark
      // the record too.
      RecordModified = true;
    }
  }
  return TChildFormAvto::SaveRecord(SaveMode, Rec);
}

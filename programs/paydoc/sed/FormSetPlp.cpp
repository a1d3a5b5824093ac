/*
 * Shows a proposal that pairs received documents with payment orders, and applies it when the
 * dialog is accepted. Setup gives the grid its scope and source and reopens it, which loads the
 * rows into the dialog's in-memory table mtPay. Edits by keyboard, mouse or selector change only
 * that table, and a BeforePost hook keeps the order's name, key and result consistent.
 * ValidateRecord then posts a pending edit and passes the rows to ApplyPlpChoice, so nothing the
 * user does in the grid is final before that.
 */
#include "FormSetPlp.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDBGridView.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "IAmbDBGrid.h"
#include "MTable.h"
#include "Prompter.h"
#include "TreeSedLst.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>

namespace SetPlpHooks {
// May be empty; TGridSetPlp::ChooseOrder then does nothing.
std::function<bool(const TSedPlpRow& Row, int& Key, QString& Name, int& CodePay, int& CodeRec)> ChooseOrder;
}  // namespace SetPlpHooks

namespace {

// Reads a missing field and a null alike as 0.
int Int(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A field the data set lacks is skipped without an error. The caller must have put the data set
// into edit state.
void SetInt(TDataSet* Ds, const char* Name, int Value) {
  if (TField* f = Ds->FindField(QLatin1String(Name))) f->SetAsInteger(Value);
}

bool EndsWith(const QString& Field, const char* Tail) { return Field.endsWith(QLatin1String(Tail), Qt::CaseInsensitive); }

}  // namespace

// ==== TGridSetPlp ====

TGridSetPlp::TGridSetPlp(QWidget* Parent) : TGridDBGridView(Parent) {
  setObjectName(QStringLiteral("_TGrid"));
  SetStoreColumns(true);
  // The received document's number, date and sum stay in sight beside the proposal's columns.
  Grid->SetFixedCols(3);
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  Grid->OnEditButtonClick = [this](TAmbDBGrid*) { RunCommand([this] { ChooseOrder(); }); };
  // A single left click on a switch cell flips it at once; there is no separate editor for these
  // columns.
  Grid->OnAfterMouseDown = [this](TAmbDBGrid*, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
    if (Button != Qt::LeftButton) return;
    const QString f = CurrentField();
    if (EndsWith(f, "Change_Pay") || EndsWith(f, "Change_Rec")) RunCommand([this, f] { FlipChange(f); });
  };
  // In the order's cell Delete and Backspace remove the whole order and not one character, and F4
  // opens the same choice as the button. On a switch cell the space bar does what a click does.
  Grid->OnAfterKeyDown = [this](TAmbDBGridView*, int& Key, Qt::KeyboardModifiers) {
    const QString f = CurrentField();
    if (f.compare(QLatin1String("PlpName"), Qt::CaseInsensitive) == 0) {
      if (Key == Qt::Key_Delete || Key == Qt::Key_Backspace) RunCommand([this] { ClearOrder(); });
      else if (Key == Qt::Key_F4) RunCommand([this] { ChooseOrder(); });
    } else if (Key == Qt::Key_Space && (EndsWith(f, "Change_Pay") || EndsWith(f, "Change_Rec"))) {
      RunCommand([this, f] { FlipChange(f); });
    }
  };
  SetActions(MakeActionSet({actSort, actRefresh}));
  SetRights(MakeActionSet({actSort, actRefresh}));
  CollectActions();
}

QString TGridSetPlp::CurrentField() const {
  const TField* f = Grid->SelectedField();
  return f ? f->FieldName() : QString();
}

void TGridSetPlp::GetColumns(QStringList& List) {
  TGridDBGridView::GetColumns(List);
  List << QStringLiteral("Номер;NUM_PP;10") << QStringLiteral("Дата;DATE_PP;15") << QStringLiteral("Сумма;SUM_PP;15")
       << QStringLiteral("ПП;PlpName;30") << QStringLiteral("Замена;Change_Rec;7") << QStringLiteral("Наименование;NAME_REC;40")
       << QStringLiteral("ИНН;INN_REC;15") << QStringLiteral("Р/Счет;ACC_REC;40") << QStringLiteral("Банк;BANK_REC;40")
       << QStringLiteral("БИК;BIC_REC;20") << QStringLiteral("Замена;Change_Pay;7") << QStringLiteral("Наименование;NAME_PAY;40")
       << QStringLiteral("ИНН;INN_PAY;15") << QStringLiteral("Р/Счет;ACC_PAY;40") << QStringLiteral("Банк;BANK_PAY;40")
       << QStringLiteral("БИК;BIC_PAY;20") << QStringLiteral("Примечание;ResName;30");
}

// Runs after the base has rebuilt the columns, because read-only flags, button styles and header
// sections all depend on the columns that exist now.
void TGridSetPlp::RebuildColumnsIfNeeded() {
  TGridDBGridView::RebuildColumnsIfNeeded();
  TDBGridColumns& cols = Grid->Columns();
  // Only the order's cell is edited, through its button.
  for (int i = 0; i < cols.Count(); ++i) {
    const bool plp = cols[i]->FieldName().compare(QLatin1String("PlpName"), Qt::CaseInsensitive) == 0;
    cols[i]->SetReadOnly(!plp);
    if (plp) cols[i]->ButtonStyle = cbsEllipsis;
  }
  // Two header lines: the recipient's and the payer's columns under one band each.
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  THeaderSection* band = nullptr;
  QString bandName;
  for (int i = 0; i < cols.Count(); ++i) {
    const QString f = cols[i]->FieldName();
    // The comparison ignores case, so Change_Rec falls under the recipient along with NAME_REC,
    // and Change_Pay under the payer.
    const QString group = EndsWith(f, "REC") ? QStringLiteral("Получатель") : EndsWith(f, "PAY") ? QStringLiteral("Плательщик") : QString();
    THeaderSection* leaf = nullptr;
    if (group.isEmpty()) {
      band = nullptr;
      bandName.clear();
      leaf = top.Add();
      leaf->Lines = 2;
    } else {
      // A band goes on only while neighbouring columns belong to the same group. If a column
      // without a group stands between two recipient columns, the recipient gets two bands; the
      // leaf's ColumnIndex keeps each header on its own column.
      if (!band || bandName != group) {
        band = top.Add();
        band->Caption = group;
        band->Alignment = taCenter;
        bandName = group;
      }
      leaf = band->Sections.Add();
    }
    leaf->Caption = cols[i]->Caption();
    leaf->ColumnIndex = i;
    leaf->Alignment = taCenter;
  }
  Grid->HeaderLines = 1;
  Grid->HeaderChanged();
}

// Opening fills the table with a freshly loaded proposal, so choices made by hand do not survive a
// reopen. Without a source the proposal is built from an empty list.
void TGridSetPlp::SetQueryActive(bool Active) {
  if (!Table) return;
  if (!Active) {
    Table->Close();
    return;
  }
  LoadPlpProposal(Source ? Source->PlpSources(Scope) : QList<TSedPlpSource>(), *Table);
  // The cell edited by hand: emptied removes the order, any other text is put back.
  Table->BeforePost = [](TDataSet& Ds) {
    TField* name = Ds.FindField(QStringLiteral("PlpName"));
    TField* kept = Ds.FindField(QStringLiteral("OrderName"));
    if (!name || !kept) return;
    // An emptied name drops the order key and marks the row with result 9, which DrawCell strikes
    // out. OrderName is emptied too, so text typed later has nothing to be restored to.
    if (name->AsString().trimmed().isEmpty()) {
      SetInt(&Ds, "PlpCode", 0);
      SetInt(&Ds, "Res", 9);
      name->SetAsString(QString());
      // OrderName holds the last accepted name. If the cell is changed from "12" to "125", the
      // post puts "12" back while PlpCode is set, or an empty text when it is 0.
      kept->SetAsString(QString());
    } else if (name->AsString() != kept->AsString()) {
      name->SetAsString(Int(&Ds, "PlpCode") != 0 ? kept->AsString() : QString());
    }
  };
  if (++OpenCount == 1) AfterFirstOpen();
}

// Only the name is emptied here; the BeforePost hook does the rest, so this and emptying the cell
// by hand end in the same state.
void TGridSetPlp::ClearOrder() {
  if (!Table || !Table->Active() || Table->RecordCount() == 0) return;
  Table->Edit();
  Table->FieldByName(QStringLiteral("PlpName"))->SetAsString(QString());
  Table->Post();
}

void TGridSetPlp::ChooseOrder() {
  if (!Table || !Table->Active() || Table->RecordCount() == 0 || !SetPlpHooks::ChooseOrder) return;
  // The row handed to the selector is found by position, so PlpRowsOf must list the rows in the
  // table's own order; the range check covers a table without a current row.
  const QList<TSedPlpRow> rows = PlpRowsOf(*Table);
  const int at = Table->CurrentRow();
  if (at < 0 || at >= rows.size()) return;
  int key = 0, pay = 0, rec = 0;
  QString name;
  if (!SetPlpHooks::ChooseOrder(rows[at], key, name, pay, rec) || key == 0) return;
  // Compared with the row's proposal, not with the document's own correspondents.
  Table->Edit();
  // Both switches must be worked out before PayCode and RecCode are overwritten below, or the
  // comparison would find no difference. With 5 proposed and 8 chosen as the payer, Change_Pay
  // becomes 1.
  SetInt(Table, "Change_Pay", Int(Table, "PayCode") != pay ? 1 : 0);
  SetInt(Table, "Change_Rec", Int(Table, "RecCode") != rec ? 1 : 0);
  SetInt(Table, "PlpCode", key);
  SetInt(Table, "PayCode", pay);
  SetInt(Table, "RecCode", rec);
  SetInt(Table, "Res", 10);
  // Both names get the same text cut to 40 characters. If they differed, the BeforePost hook would
  // take the new name for a hand edit and put the other back.
  Table->FieldByName(QStringLiteral("PlpName"))->SetAsString(name.left(40));
  Table->FieldByName(QStringLiteral("OrderName"))->SetAsString(name.left(40));
  Table->Post();
}

// Null counts as off, so the first flip of an unset switch gives 1. Any value other than 0 goes
// back to 0.
void TGridSetPlp::FlipChange(const QString& Field) {
  if (!Table || !Table->Active() || Table->RecordCount() == 0) return;
  TField* f = Table->FindField(Field);
  if (!f) return;
  Table->Edit();
  f->SetAsInteger(f->IsNull() || f->AsInteger() == 0 ? 1 : 0);
  Table->Post();
}

void TGridSetPlp::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TColumn* column = G->GridModel()->Column(Col);
  TDataSet* ds = G->GridModel()->DataSet();
  const int row = G->GridModel()->DataSetRow(Row);
  const QString field = column ? column->FieldName() : QString();
  if (!ds || row < 0) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  int res = 0;
  bool flag = false;
  {
    // The scope makes the painted row the active one for these reads, since it is often not the
    // current row; it ends before any drawing is done.
    TActiveRowScope scope(*ds, row);
    res = Int(ds, "Res");
    if (EndsWith(field, "Change_Pay") || EndsWith(field, "Change_Rec")) flag = Int(ds, field.toLatin1().constData()) != 0;
  }
  const bool selected = State & (gdSelected | gdFocused);
  const QColor back = selected ? G->palette().color(QPalette::Highlight) : G->palette().color(QPalette::Base);
  if (EndsWith(field, "Change_Pay") || EndsWith(field, "Change_Rec")) {
    if (DMBmp) DMBmp->DrawImageCell(P, R, true, flag, QBrush(back));
    return;
  }
  QFont font = G->font();
  QColor pen = G->palette().color(QPalette::Text);
  // The look tells the result: 0 is bold red, 9 (removed by hand) struck out in navy, 10 (chosen
  // by hand) magenta. Results not listed keep the plain text colour.
  switch (res) {
    case 0: font.setBold(true); pen = Qt::red; break;
    case 2:
    case 3: pen = QColor(0, 128, 0); break;
    case 4: font.setItalic(true); pen = QColor(128, 128, 0); break;
    case 5: font.setItalic(true); pen = QColor(128, 0, 128); break;
    case 9: font.setStrikeOut(true); pen = QColor(0, 0, 128); break;
    case 10: pen = QColor(255, 0, 255); break;
    default: break;
  }
  // Selection replaces the colour alone; bold, italic and strike-out still show the result.
  if (selected) pen = G->palette().color(QPalette::HighlightedText);
  G->DrawCellStyled(P, {Col, Row}, R, back, pen, font);
}

// ==== TFormSetPlp ====

TFormSetPlp::TFormSetPlp(QWidget* Parent) : TChildFormAvto(Parent), mtPay(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("FormSetPlp"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Генерация/Привязка ПП");
  setWindowTitle(DesignCaption);
  _TGrid = new TGridSetPlp(this);
  // Passing Qt::Widget makes the grid an embedded child and not a window. Qt hides a widget when
  // its parent is set, which is why Setup shows it again.
  _TGrid->setParent(this, Qt::Widget);
  _TGrid->Table = mtPay.get();
  _TGrid->SetMasterWindow(this);
  _TGrid->SetDataSet(mtPay.get());
  _TGrid->GridEdit = true;
  AddControl(_TGrid, 1);
  SetMode(actChange);
  resize(1000, 420);
}

// mtPay is a member and is destroyed before the base class deletes the child widgets, so the grid
// must let go of the table first.
TFormSetPlp::~TFormSetPlp() {
  _TGrid->SetDataSet(nullptr);
  mtPay->BeforePost = nullptr;
}

void TFormSetPlp::Setup(int Scope, TTreeSedLst* Source) {
  _TGrid->Scope = Scope;
  _TGrid->Source = Source;
  _TGrid->Reopen();
  // Editing in the grid, though neither adding nor deleting rows: the order's cell takes its
  // button and an emptied text.
  if (IAmbDBGrid* g = _TGrid->GetGridIntf()) g->SetAllowEdit(true);
  _TGrid->setVisible(true);
  _TGrid->setFocus();
}

void TFormSetPlp::GetOkCaption(QString& Text) { Text = QStringLiteral("Ок"); }

bool TFormSetPlp::ValidateRecord() {
  // A cell still being edited is posted first. That runs the BeforePost hook and makes the last
  // change part of the rows read next.
  if (mtPay->Active() && (mtPay->State() == dsEdit || mtPay->State() == dsInsert)) mtPay->Post();
  QString message;
  if (ApplyPlpChoice(PlpRowsOf(*mtPay), message)) return true;
  ShowMessage(message);
  return false;
}

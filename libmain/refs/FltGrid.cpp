/*
 * Shows a filter's tree of fields as a grid of three columns (indicator, title, value) and edits
 * the current value in a single in-place editor. TFltGridRows flattens the tree into rows and
 * lists those that are shown; grid row numbers are one above positions in that list, because row 0
 * is the header. CommitEdit passes typed text to the field, whose change hook returns to
 * FieldChanged to repaint rows and reload the editor. A change reported by the filter rebuilds the
 * rows, so row pointers must not be kept across it.
 */
#include "FltGrid.h"
#include "AmbEditCustom.h"
#include "AmbFont.h"
#include "AmbFormat.h"
#include "AmbStyle.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "SelectEdit.h"
#include "SessionSettings.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <qdrawutil.h>

namespace {

const QColor kValueColor(0, 0, 128);

qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Every field of the tree below Field, Field included.
template <class F>
void ForEachField(TFltField* Field, const F& Fn) {
  Fn(Field);
  for (int i = 0; i < Field->GetChildCount(); ++i) ForEachField(Field->GetChild(i), Fn);
}

// Picks the row class by the kind of field, first match first; a kind not listed gets the plain
// text row.
std::unique_ptr<TFltGridRow> CreateRow(TCustomFltGrid* Grid, int Level, int OwnPos, int ParentPos, int ValueIndex,
                                       TFltField* Field) {
  if (qobject_cast<TFltBoolean*>(Field))
    return std::make_unique<TFltRowBoolean>(Grid, Level, OwnPos, ParentPos, ValueIndex, Field);
  if (qobject_cast<TFltExist*>(Field))
    return std::make_unique<TFltRowExist>(Grid, Level, OwnPos, ParentPos, ValueIndex, Field);
  if (qobject_cast<TFltSelect*>(Field))
    return std::make_unique<TFltRowSelect>(Grid, Level, OwnPos, ParentPos, ValueIndex, Field);
  if (qobject_cast<TFltBits*>(Field))
    return std::make_unique<TFltRowBits>(Grid, Level, OwnPos, ParentPos, ValueIndex, Field);
  if (qobject_cast<TCustomFltDate*>(Field))
    return std::make_unique<TFltRowCustomDate>(Grid, Level, OwnPos, ParentPos, ValueIndex, Field);
  return std::make_unique<TFltGridRow>(Grid, Level, OwnPos, ParentPos, ValueIndex, Field);
}

void DrawEdge(QPainter& Painter, const QRect& Rect, const QPalette& Palette, bool Sunken) {
  qDrawShadePanel(&Painter, Rect, Palette, Sunken, 1);
}

// The expansion picture: a small box with a plus or a minus.
void DrawExpander(QPainter& Painter, const QRect& Area, bool Expanded) {
  const int size = 9;
  // drawRect paints an outline one pixel larger than the rectangle's size, so size - 1 gives a box
  // of 9 pixels.
  const QRect box(Area.left() + (Area.width() - size) / 2, Area.top() + (Area.height() - size) / 2, size - 1,
                  size - 1);
  Painter.save();
  Painter.setPen(QColor(128, 128, 128));
  Painter.setBrush(Qt::white);
  Painter.drawRect(box);
  Painter.setPen(Qt::black);
  const QPoint c = box.center();
  Painter.drawLine(box.left() + 2, c.y(), box.right() - 2, c.y());
  if (!Expanded) Painter.drawLine(c.x(), box.top() + 2, c.x(), box.bottom() - 2);
  Painter.restore();
}

}  // namespace

// ---- TFltGridRow ----

TFltGridRow::TFltGridRow(TCustomFltGrid* AGrid, int ALevel, int AOwnPos, int AParentPos, int AValueIndex,
                         TFltField* AField)
    : Grid(AGrid), Field(AField), ValueIndex(AValueIndex), ParentPos(AParentPos), OwnPos(AOwnPos), Level(ALevel) {}

// Chooses the button of a row. A field the user cannot edit has none, and a value that cannot be
// typed gets a button for its picker. The drop-down needs a choice list with lines in it, unless
// ButtonAlways is set, which forces it even for an empty list.
int TFltGridRow::GetEditStyle() const {
  if (!Field || Field->UsrReadOnly) return fesSimple;
  if (Field->IsValueReadOnly(ValueIndex)) return fesButton;
  if ((Field->HasChoiceList(ValueIndex) || Field->ButtonAlways) && (!Field->ChoiceList.isEmpty() || Field->ButtonAlways))
    return fesList;
  return fesSimple;
}

TAmbImageList* TFltGridRow::GetButtonImages() const { return DMBmp->GetImageList(ButtonCode()); }
int TFltGridRow::GetButtonImageIndex() const { return DMBmp->GetImageIndex(ButtonCode()); }

QString TFltGridRow::ValueText() const { return Field ? Field->GetValueText(ValueIndex) : QString(); }
QString TFltGridRow::ValueTitle() const { return Field ? Field->GetValueTitle(ValueIndex) : QString(); }
// Value index 0 is the field's own row; the rows of its single values cannot be expanded.
bool TFltGridRow::IsExpandable() const { return Field && ValueIndex == 0 && Field->CanExpand(); }
bool TFltGridRow::IsUsrReadOnly() const { return !Field || Field->UsrReadOnly; }

void TFltGridRow::DrawButtonStrip(QPainter& Painter, QRect& Rect, bool Pressed) const {
  const int style = GetEditStyle();
  if (style != fesButton && style != fesList) return;
  const int w = std::min(Grid->ButtonStripWidth(), Rect.width());
  // QRect::right() is the last pixel inside, hence the + 1. For a Rect from 0 to 99 and a strip of
  // 17, the strip starts at 83 and Rect is cut to end at 82, which keeps the text from running
  // under the button.
  const QRect strip(Rect.right() - w + 1, Rect.top(), w, Rect.height());
  DrawImageButton(&Painter, strip, Pressed, GetButtonImageIndex(), GetButtonImages());
  Rect.setRight(strip.left() - 1);
}

// One editor serves every row in turn, so each property is set here for the new row, including
// back to its neutral value; otherwise it would carry over from the row before.
void TFltGridRow::SetupInplace(TFltInplace* Editor) const {
  Editor->SetEditStyle(GetEditStyle());
  // The single codes of a bits field are changed by their check box, so their text cannot be typed
  // over.
  const bool bitItem = ValueIndex > 0 && qobject_cast<TFltBits*>(Field);
  Editor->setReadOnly(IsUsrReadOnly() || IsCheckRow() || bitItem);
  const QString mask = IsExpandable() || !Field ? QString() : FltEditMaskToInputMask(Field->EditMask);
  if (Editor->inputMask() != mask) Editor->setInputMask(mask);
  const auto* str = qobject_cast<const TFltString*>(Field);
  // 32767 is QLineEdit's own default limit, used when the field sets none.
  Editor->setMaxLength(str && str->MaxLength > 0 ? str->MaxLength : 32767);
}

void TFltGridRow::DrawButton(TFltInplace* Editor, QPainter& Painter) const {
  if (IsCheckRow()) {
    DrawCheckSquare(Painter, Editor->ButtonRect());
    return;
  }
  const int style = GetEditStyle();
  if (style != fesButton && style != fesList) return;
  // The button looks pressed while it is held and the mouse is over it; sliding off releases the
  // picture without ending the press.
  DrawImageButton(&Painter, Editor->ButtonRect(), Editor->Pressed() && Editor->MouseInButton(), GetButtonImageIndex(),
                  GetButtonImages());
}

void TFltGridRow::DrawValue(QPainter& Painter, QRect Rect) const {
  if (IsCheckRow()) {
    DrawCheckSquare(Painter, Rect);
    return;
  }
  // This comes before the text because it narrows Rect, which then serves as the clip area.
  DrawButtonStrip(Painter, Rect, false);
  Painter.save();
  Painter.setPen(kValueColor);
  Painter.setClipRect(Rect);
  Painter.drawText(Rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ValueText());
  Painter.restore();
}

void TFltGridRow::DrawCheckSquare(QPainter& Painter, const QRect& Rect) const {
  // Has the same place and width as the editor's ButtonRect for check rows, so the box does not
  // jump when its row becomes current.
  const QRect square(Rect.left(), Rect.top(), std::min(Grid->ButtonStripWidth(), Rect.width()), Rect.height());
  DrawCheckBox(&Painter, square, IsChecked(), !IsUsrReadOnly());
}

// ---- Check-box kinds ----

int TFltRowBoolean::GetEditStyle() const {
  // VarFltBooleanAsCombo turns the check box into the usual drop-down. A read-only row also goes
  // to the base method, which gives it no button.
  if (!VarFltBooleanAsCombo && !IsUsrReadOnly()) return fesCheck;
  return TFltGridRow::GetEditStyle();
}

bool TFltRowBoolean::IsChecked() const { return static_cast<TFltBoolean*>(Field)->Value; }

void TFltRowBoolean::Toggle() {
  // An exist field may name its yes and no otherwise; each kind reads back its own words.
  if (auto* e = qobject_cast<TFltExist*>(Field)) {
    Field->SetValueText(0, IsChecked() ? e->NoText() : e->YesText());
    return;
  }
  Field->SetValueText(0, IsChecked() ? QStringLiteral("Нет") : QStringLiteral("Да"));
}

bool TFltRowExist::IsChecked() const { return static_cast<TFltExist*>(Field)->Value; }

int TFltRowSelect::ButtonCode() const {
  const auto* sel = static_cast<const TFltSelect*>(Field);
  const int style = GetEditStyle();
  if (sel->Ref() && (style == fesButton || style == fesList)) return sel->ByName ? 33 : 34;
  return 32;
}

int TFltRowBits::GetEditStyle() const {
  // Index 0 is the field itself and acts as a plain row; higher indices are single codes, ticked
  // one by one.
  if (ValueIndex > 0) return IsUsrReadOnly() ? fesSimple : fesCheck;
  return TFltGridRow::GetEditStyle();
}

bool TFltRowBits::IsChecked() const { return Field->GetValueOn(ValueIndex); }
void TFltRowBits::Toggle() { Field->SetValueOn(ValueIndex, !Field->GetValueOn(ValueIndex)); }

// ---- TFltGridRows ----

TFltGridRows::~TFltGridRows() = default;

void TFltGridRows::Clear() {
  FRows.clear();
  FShown.clear();
}

void TFltGridRows::Build(const std::vector<TFltField*>& Fields) {
  Clear();
  for (TFltField* f : Fields) AddField(f, 0, -1);
  Recount();
}

// Appends the rows of one field and its subtree. A field with UsrEdit off is left out together
// with its children. A visible field with three values gives four rows: index 0 at its own level,
// then 1 to 3 one level deeper with the first as their parent. An invisible field with values
// still gets its row 0, which IsShown keeps off the screen.
void TFltGridRows::AddField(TFltField* Field, int Level, int ParentPos) {
  if (!Field->UsrEdit) return;
  const bool own = Field->Visible && Field->UsrVisible;
  const int count = Field->GetValueCount();
  int pos = ParentPos;
  if (own || count > 0) {
    pos = int(FRows.size());
    FRows.push_back(CreateRow(FGrid, Level, pos, ParentPos, 0, Field));
    TCustomFltGrid* grid = FGrid;
    // The hook captures the grid and not a row, as rows are replaced with each rebuild.
    // DetachFilter removes the hooks before the grid goes away.
    Field->ChangeHook = [grid](QObject* Sender) { grid->FieldChanged(Sender); };
  }
  // Level is the indentation, so a group without a visible row does not push its children to the
  // right.
  const int deeper = own ? Level + 1 : Level;
  // Child fields get rows when the field has no values of its own; otherwise the value rows take
  // their place.
  if (count == 0) {
    for (int i = 0; i < Field->GetChildCount(); ++i) AddField(Field->GetChild(i), deeper, pos);
    return;
  }
  for (int i = 1; i <= count; ++i) FRows.push_back(CreateRow(FGrid, deeper, int(FRows.size()), pos, i, Field));
}

bool TFltGridRows::AncestorsOpen(const TFltField* Field) const {
  // A group without its own row does not hide its children; its own ancestors still do.
  for (const TFltField* p = Field->ParentField(); p; p = p->ParentField()) {
    if (!p->UsrVisible) return false;
    if (p->Visible && !p->GetZoomed()) return false;
  }
  return true;
}

bool TFltGridRows::IsShown(int Pos) const {
  const TFltGridRow* row = Row(Pos);
  const TFltField* f = row->Field;
  if (row->ValueIndex == 0) return f->Visible && f->UsrVisible && AncestorsOpen(f);
  // A value row shows while its field is open. The ancestors are consulted when the field itself
  // is visible.
  return f->GetZoomed() && f->UsrVisible && (!f->Visible || AncestorsOpen(f));
}

// FShown maps what the user sees to FRows: with five rows of which 2 and 3 are closed, it holds 0,
// 1, 4, and shown index 2 is row 4. It has to be refreshed after a change of zoom or visibility,
// since the grid counts its rows by it.
void TFltGridRows::Recount() {
  FShown.clear();
  for (int i = 0; i < Count(); ++i)
    if (IsShown(i)) FShown.push_back(i);
}

TFltGridRow* TFltGridRows::ShownRow(int Index) const {
  // Out-of-range indices give null, so callers may pass FRow - 1 for an empty grid, or -1 for the
  // header.
  if (Index < 0 || Index >= ShownCount()) return nullptr;
  return Row(FShown[size_t(Index)]);
}

int TFltGridRows::ShownIndexOf(const TFltGridRow* ARow) const {
  for (int i = 0; i < ShownCount(); ++i)
    if (Row(FShown[size_t(i)]) == ARow) return i;
  return -1;
}

bool TFltGridRows::IsExpanded(int Position) const {
  const TFltGridRow* row = ShownRow(Position - 1);
  return row && row->IsExpandable() && row->Field->GetZoomed();
}

void TFltGridRows::SetExpanded(int Position, bool Value) {
  TFltGridRow* row = ShownRow(Position - 1);
  if (!row || !row->IsExpandable() || row->Field->GetZoomed() == Value) return;
  row->Field->Zoomed = Value;
  FGrid->BeginUpdate();
  // FRow is a position in the list that Recount is about to change, so the row itself is
  // remembered. Recount leaves the row objects alone, and the pointer stays valid.
  const TFltGridRow* current = FGrid->GetCurrentRow();
  Recount();
  // The current row stays where it is, or moves to the nearest row above it that is shown.
  int n = -1;
  // Closing the group in grid row 2 while its child in row 4 is current finds no shown index for
  // the child, goes up to the parent at index 1 and makes row 2 current.
  for (const TFltGridRow* r = current; r && n < 0; r = r->ParentPos >= 0 ? Row(r->ParentPos) : nullptr)
    n = ShownIndexOf(r);
  // Set directly and not through SetRow, whose commit would go to whichever row the old number
  // points at by now.
  FGrid->FRow = n >= 0 ? n + 1 : 1;
  FGrid->UpdateScrollBar();
  FGrid->MakeRowVisible();
  FGrid->PlaceEditor();
  FGrid->EndUpdate();
}

// ---- TFltPopupListbox ----

TFltPopupListbox::TFltPopupListbox(TFltInplace* Editor) : QListWidget(nullptr), FEditor(Editor) {
  setObjectName(QStringLiteral("FltPopupListbox"));
  setWindowFlags(Qt::Popup);
  setFrameShape(QFrame::Box);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUniformItemSizes(true);
  setMouseTracking(true);
}

// Finds a line by its beginning. Keys less than about two seconds apart add up, so "a" and "b"
// look for "ab"; after a longer pause "b" starts a new search. Without a match the selection
// stays, and the typed text is kept for the next key.
void TFltPopupListbox::SearchKey(QChar Key, qint64 Now) {
  if (Now - LastKeyTime > 2000) SearchText.clear();
  LastKeyTime = Now;
  if (SearchText.size() < 32) SearchText += Key;
  for (int i = 0; i < count(); ++i)
    if (item(i)->text().startsWith(SearchText, Qt::CaseInsensitive)) {
      setCurrentRow(i);
      return;
    }
}

void TFltPopupListbox::keyPressEvent(QKeyEvent* Event) {
  switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FEditor->CloseUp(true);
      return;
    case Qt::Key_Escape:
      SearchText.clear();
      FEditor->CloseUp(false);
      return;
    // Backspace drops the whole search text, not just its last letter.
    case Qt::Key_Backspace:
      SearchText.clear();
      return;
    default:
      break;
  }
  const QString t = Event->text();
  if (!t.isEmpty() && t.at(0).isPrint() && !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    SearchKey(t.at(0), NowMs());
    return;
  }
  QListWidget::keyPressEvent(Event);
}

void TFltPopupListbox::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  // A popup also receives mouse releases outside its own area, so the position decides between
  // accepting and closing without a choice.
  if (rect().contains(at)) {
    if (QListWidgetItem* it = itemAt(viewport()->mapFrom(this, at))) setCurrentItem(it);
    FEditor->CloseUp(true);
    return;
  }
  // The release of the press that opened the list (on the editor's button) keeps it open.
  if (FEditor->Pressed()) {
    FEditor->update();
    return;
  }
  FEditor->CloseUp(false);
}

void TFltPopupListbox::hideEvent(QHideEvent* Event) {
  // A popup can also be hidden without CloseUp, so the editor is told from here.
  QListWidget::hideEvent(Event);
  FEditor->ListHidden();
}

// ---- TFltInplace ----

TFltInplace::TFltInplace(TCustomFltGrid* Grid) : QLineEdit(Grid->viewport()), FGrid(Grid) {
  setObjectName(QStringLiteral("FltInplace"));
  setFrame(false);
  setMouseTracking(true);
  // textEdited comes from the user's typing and not from setText. Reloading the field's value
  // therefore keeps the refused mark, and the next typing clears it.
  connect(this, &QLineEdit::textEdited, this, [this] { FGrid->FEditRefused = false; });
}

void TFltInplace::SetEditStyle(int Style) {
  FEditStyle = Style;
  const int w = FGrid->ButtonStripWidth();
  // The margins keep the text off the button: on the right for a picker or a list, on the left for
  // a check box.
  if (Style == fesButton || Style == fesList) setTextMargins(0, 0, w, 0);
  else if (Style == fesCheck) setTextMargins(w, 0, 0, 0);
  else setTextMargins(0, 0, 0, 0);
  update();
}

QRect TFltInplace::ButtonRect() const {
  const int w = std::min(FGrid->ButtonStripWidth(), width());
  if (FEditStyle == fesButton || FEditStyle == fesList) return QRect(width() - w, 0, w, height());
  if (FEditStyle == fesCheck) return QRect(0, 0, w, height());
  // With no button the rectangle is empty and contains no point, so the mouse handlers treat the
  // whole editor as text.
  return {};
}

// Under an input mask an untouched field still returns the mask's separators, such as ".." for a
// date mask. Text without a letter or digit therefore counts as empty.
QString TFltInplace::EditText() const {
  const QString t = text();
  if (inputMask().isEmpty()) return t;
  for (QChar c : t)
    if (c.isLetterOrNumber()) return t;
  return {};
}

TFltPopupListbox* TFltInplace::PickList() {
  if (!FPickList) {
    FPickList = new TFltPopupListbox(this);
    // Makes the editor the owner of the list; the flag has to be given again, because setParent
    // would otherwise turn the popup into a plain child widget.
    FPickList->setParent(this, Qt::Popup);
    FPickList->setFont(font());
  }
  return FPickList;
}

void TFltInplace::DropDown() {
  TFltGridRow* row = FGrid->GetCurrentRow();
  if (!row || FListVisible) return;
  // Comes before ChoiceList is read, so lines the field prepares at this point are included.
  row->Field->DoBeforeDropDown();
  TFltPopupListbox* list = PickList();
  list->clear();
  list->addItems(row->Field->ChoiceList);
  list->SearchText.clear();
  const int itemHeight = std::max(11, QFontMetrics(list->font()).height() + 2);
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(QSize(0, itemHeight));
  const int lines = std::min(int(row->Field->ChoiceList.size()), row->DropDownRows);
  // As high as the choices, up to DropDownRows and at least one line: 20 choices, 8 rows and an
  // item height of 18 give 8 * 18 + 4 = 148.
  list->resize(width(), std::max(1, lines) * itemHeight + 4);
  // MatchFixedString ignores case, so the typed text selects its line however it is written.
  const auto found = list->findItems(text(), Qt::MatchFixedString);
  if (!found.isEmpty()) list->setCurrentItem(found.first());
  QPoint at = mapToGlobal(QPoint(0, height()));
  const QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no room left below the editor, the list opens above it.
  if (screen && at.y() + list->height() > screen->geometry().bottom())
    at = mapToGlobal(QPoint(0, -list->height()));
  list->move(at);
  // Set before the list takes the focus: focusOutEvent sees it and does not commit text that is
  // still being typed.
  FListVisible = true;
  list->show();
  list->setFocus(Qt::PopupFocusReason);
}

void TFltInplace::CloseUp(bool Accept) {
  if (!FPickList || !FPickList->isVisible()) {
    FListVisible = false;
    return;
  }
  const QListWidgetItem* item = FPickList->currentItem();
  // The text is copied and the list hidden before the field gets the value, so whatever the field
  // does in response meets a closed list.
  const QString line = item ? item->text() : QString();
  const bool take = Accept && item;
  FPressed = false;
  FPickList->hide();
  FListVisible = false;
  if (take) {
    if (TFltGridRow* row = FGrid->GetCurrentRow()) {
      row->Field->SetValueText(row->ValueIndex, line);
      FGrid->ReloadEditText();
    }
  }
  setFocus();
  update();
}

void TFltInplace::ButtonAction() {
  TFltGridRow* row = FGrid->GetCurrentRow();
  if (!row) return;
  TFltField* field = row->Field;
  const int index = row->ValueIndex;
  // The picker opens under the editor and gets the text typed so far. The row is not used after
  // this call, as a changed value may rebuild the rows; ReloadEditText asks for the current one
  // again.
  field->FillDropDown(index, mapToGlobal(QPoint(0, height())), EditText());
  unsetCursor();
  FGrid->ReloadEditText();
}

// Pastes several lines into a string field as one value: "A", "B" and a trailing line break become
// "A;B" when the separator is ";". The clipboard's own text is replaced by the joined one, because
// paste() reads from there.
void TFltInplace::PasteJoined() {
  TFltGridRow* row = FGrid->GetCurrentRow();
  const auto* str = row ? qobject_cast<const TFltString*>(row->Field) : nullptr;
  if (str && !isReadOnly()) {
    QClipboard* clip = QGuiApplication::clipboard();
    // The pair \r\n is tried first, so a Windows line end does not count as two breaks with an
    // empty line between them.
    QStringList lines = clip->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() > 1) clip->setText(lines.join(str->Separator));
  }
  paste();
}

void TFltInplace::paintEvent(QPaintEvent* Event) {
  QLineEdit::paintEvent(Event);
  if (TFltGridRow* row = FGrid->GetCurrentRow()) {
    QPainter p(this);
    row->DrawButton(this, p);
  }
}

void TFltInplace::mousePressEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  if (Event->button() == Qt::LeftButton && ButtonRect().contains(at)) {
    // A check box flips on the press. A list also opens on the press, while a picker button waits
    // for a release over it.
    if (FEditStyle == fesCheck) {
      FGrid->ToggleRow(FGrid->GetCurrentRow());
      selectAll();
      return;
    }
    FPressed = true;
    FMouseInButton = true;
    update();
    if (FEditStyle == fesList) DropDown();
    return;
  }
  QLineEdit::mousePressEvent(Event);
}

void TFltInplace::mouseMoveEvent(QMouseEvent* Event) {
  const bool in = ButtonRect().contains(Event->position().toPoint());
  if (in != FMouseInButton) {
    FMouseInButton = in;
    if (FPressed) update();
  }
  if (in) setCursor(Qt::ArrowCursor);
  else setCursor(Qt::IBeamCursor);
  // While the button is held the line edit gets no moves, or it would select text.
  if (!FPressed) QLineEdit::mouseMoveEvent(Event);
}

void TFltInplace::mouseReleaseEvent(QMouseEvent* Event) {
  if (FPressed) {
    const bool over = ButtonRect().contains(Event->position().toPoint());
    FPressed = false;
    update();
    if (over && FEditStyle == fesButton) ButtonAction();
    return;
  }
  QLineEdit::mouseReleaseEvent(Event);
}

void TFltInplace::mouseDoubleClickEvent(QMouseEvent* Event) {
  TFltGridRow* row = FGrid->GetCurrentRow();
  if (!row || ButtonRect().contains(Event->position().toPoint())) {
    QLineEdit::mouseDoubleClickEvent(Event);
    return;
  }
  if (row->IsCheckRow()) {
    FGrid->ToggleRow(row);
    return;
  }
  TFltField* field = row->Field;
  if (!row->IsUsrReadOnly() && field->HasChoiceList(row->ValueIndex) && !field->ChoiceList.isEmpty()) {
    const QStringList& list = field->ChoiceList;
    // Steps to the next choice and wraps: in a list of three, position 2 gives (2 + 1) % 3 = 0.
    // Text that is not in the list has position -1 and leads to the first line.
    const int at = int(list.indexOf(text()));
    field->SetValueText(row->ValueIndex, list.at((at + 1) % list.size()));
    FGrid->ReloadEditText();
    return;
  }
  if (FEditStyle == fesButton) {
    ButtonAction();
    return;
  }
  QLineEdit::mouseDoubleClickEvent(Event);
}

// Keys are tried in a fixed order: the ones that open a picker or list, paste, the grid's
// navigation and, last, typing. Keys such as Up, Enter and Escape therefore reach the grid before
// QLineEdit can use them.
void TFltInplace::keyPressEvent(QKeyEvent* Event) {
  TFltGridRow* row = FGrid->GetCurrentRow();
  const int key = Event->key();
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  if (row && FEditStyle == fesButton &&
      (((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::ShiftModifier) ||
       (key == Qt::Key_Down && mods == Qt::ControlModifier))) {
    ButtonAction();
    return;
  }
  if (row && FEditStyle == fesList && (key == Qt::Key_Up || key == Qt::Key_Down) &&
      (mods == Qt::AltModifier || mods == Qt::ControlModifier)) {
    DropDown();
    return;
  }
  if (Event->matches(QKeySequence::Paste)) {
    PasteJoined();
    return;
  }
  if (FGrid->HandleKey(Event)) return;
  const QString t = Event->text();
  if (!t.isEmpty() && t.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    if (!row || isReadOnly()) return;
    QChar ch = t.at(0);
    // The field may replace or clear the character. A cleared or invalid one is dropped, and a
    // replaced one is sent on in a new key event, since the original still carries the old text.
    row->Field->KeyPress(ch);
    if (ch.isNull() || !row->Field->IsValidKey(row->ValueIndex, ch)) return;
    if (ch != t.at(0)) {
      QKeyEvent changed(Event->type(), Qt::Key_unknown, Event->modifiers(), QString(ch));
      QLineEdit::keyPressEvent(&changed);
      return;
    }
  }
  QLineEdit::keyPressEvent(Event);
}

void TFltInplace::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  // The list and the pickers the field opens work on the text being typed.
  if (Event->reason() == Qt::PopupFocusReason || FListVisible) return;
  // Switching to another window leaves the typing as it is; moving to another control commits it.
  if (Event->reason() == Qt::ActiveWindowFocusReason) return;
  FGrid->CommitEdit();
}

// ---- TCustomFltGrid ----

namespace {

// The fixed-pitch variant of Grid's font, set with Applying on so that the grid's own font change
// handling lets it be.
void SetFixedPitchFont(QWidget* Grid, bool& Applying) {
  QFont f = Grid->font();
  f.setFixedPitch(true);
  f.setStyleHint(QFont::TypeWriter);
  Applying = true;
  Grid->setFont(f);
  Applying = false;
}

}  // namespace

TCustomFltGrid::TCustomFltGrid(QWidget* Parent) : QAbstractScrollArea(Parent), FRows(new TFltGridRows(this)) {
  setObjectName(QStringLiteral("FltGrid"));
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(true);
  // Has to exist before the font and metrics calls below, since UpdateMetrics sets its font.
  FEditor = new TFltInplace(this);
  FEditor->hide();
  SetFixedPitchFont(this, FApplyingFont);
  UpdateMetrics();
  UpdateScrollBar();
}

TCustomFltGrid::~TCustomFltGrid() {
  // The filter's and the fields' hooks capture this grid and must be cleared before it is gone.
  DetachFilter();
  FFontLink.reset();
}

TDBFlt* TCustomFltGrid::Filter() const { return FFilter; }

void TCustomFltGrid::DetachFilter() {
  FRows->Clear();
  if (!FFilter) return;
  disconnect(FFilter, nullptr, this, nullptr);
  FFilter->OnChange = nullptr;
  for (int i = 0; i < FFilter->GetFieldCount(); ++i)
    ForEachField(FFilter->GetField(i), [](TFltField* f) { f->ChangeHook = nullptr; });
}

void TCustomFltGrid::SetFilter(TDBFlt* Filter) {
  // Binding the same filter again rebuilds the rows without connecting to destroyed a second time.
  if (Filter == FFilter && Filter) {
    Rebuild();
    return;
  }
  DetachFilter();
  FFilter = Filter;
  if (Filter) {
    // Its fields are gone by the time it says so: the rows are dropped without touching them.
    connect(Filter, &QObject::destroyed, this, [this] {
      FRows->Clear();
      FFilter = nullptr;
      FRow = 1;
      UpdateScrollBar();
      PlaceEditor();
      viewport()->update();
    });
  }
  Rebuild();
}

void TCustomFltGrid::SetUserStyle(bool Value) {
  if (FUserStyle == Value) return;
  FUserStyle = Value;
  if (!Value) {
    FFontLink.reset();
    return;
  }
  // While the user style is on, the link reapplies the shared grid font; changeEvent then turns it
  // into its fixed-pitch variant.
  FFontLink = std::make_unique<TAmbFontLink>([this](TAmbFont* Font) { setFont(FontToQFont(Font->Font())); });
  FFontLink->SetFont(&CommonStyle->GridFont);
  setFont(FontToQFont(CommonStyle->GridFont.Font()));
}

void TCustomFltGrid::SetEditFields(const QStringList& Lines) {
  FEditFields = Lines;
  Rebuild();
}

void TCustomFltGrid::SetShowIndicator(bool Value) {
  FShowIndicator = Value;
  viewport()->update();
}

// The lines name the fields to show, in their order. Names the filter does not know are skipped,
// and if none is found all top-level fields are taken.
std::vector<TFltField*> TCustomFltGrid::TakeFields() const {
  std::vector<TFltField*> fields;
  if (!FFilter) return fields;
  for (const QString& line : FEditFields)
    if (TFltField* f = FFilter->FindFieldByQualifiedName(line)) fields.push_back(f);
  if (fields.empty())
    for (int i = 0; i < FFilter->GetFieldCount(); ++i) fields.push_back(FFilter->GetField(i));
  return fields;
}

void TCustomFltGrid::Rebuild() {
  BeginUpdate();
  // FieldChanged ignores what the fields report while the rows are being built.
  FRebuilding = true;
  if (FFilter) FFilter->OnChange = [this](QObject* Sender) { FilterChanged(Sender); };
  FRows->Clear();
  if (FFilter) FRows->Build(TakeFields());
  FRebuilding = false;
  FRow = 1;
  FTopRow = 1;
  FPrevRow = 0;
  FEditRefused = false;
  UpdateScrollBar();
  PlaceEditor();
  // A rebuild clears the flag, so whoever needs it has to read it beforehand, as TFltForm::DoClose
  // does.
  FModified = false;
  EndUpdate();
}

void TCustomFltGrid::FilterChanged(QObject*) { Rebuild(); }

void TCustomFltGrid::FieldChanged(QObject* Sender) {
  if (FRebuilding || FRows->Count() == 0) return;
  FModified = true;
  const auto* field = qobject_cast<TFltField*>(Sender);
  if (!field) return;
  for (int i = 0; i < FRows->ShownCount(); ++i) {
    const TFltGridRow* row = FRows->ShownRow(i);
    // The rows of groups that contain the changed field are repainted as well, since their value
    // may depend on it.
    if (row->Field == field || row->Field->ContainsField(field)) RepaintRow(i + 1);
  }
  const TFltGridRow* current = GetCurrentRow();
  if (current && (current->Field == field || current->Field->ContainsField(field))) ReloadEditText();
}

TFltGridRow* TCustomFltGrid::GetCurrentRow() const { return FRows->ShownRow(FRow - 1); }

// Counts the header and stays at 2 or more, so the range from 1 to RowCount() - 1 used for
// clamping is valid for an empty grid too.
int TCustomFltGrid::RowCount() const { return std::max(2, FRows->ShownCount() + 1); }

void TCustomFltGrid::SetRow(int Row) {
  // The commit comes first, while FRow still names the row the text belongs to. Clamping
  // afterwards uses the row count as the commit left it, and lets callers pass FRow - 1 or FRow +
  // 1 unchecked.
  CommitEdit();
  Row = std::clamp(Row, 1, RowCount() - 1);
  if (Row != FRow) {
    FPrevRow = FRow;
    FRow = Row;
    FEditRefused = false;
    MakeRowVisible();
    PlaceEditor();
    viewport()->update();
  }
}

int TCustomFltGrid::VisibleDataRows() const {
  // One row height is taken off for the header, and a row cut off at the bottom does not count:
  // 200 pixels at 20 a row give 9.
  return std::max(1, (viewport()->height() - FRowHeight) / std::max(1, FRowHeight));
}

void TCustomFltGrid::UpdateMetrics() {
  const QFontMetrics fm(font());
  FRowHeight = fm.height() + 1 + 3;
  FStripWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  FPictureWidth = 12;
  FEditor->setFont(font());
}

void TCustomFltGrid::UpdateScrollBar() {
  QScrollBar* bar = verticalScrollBar();
  const int dataRows = RowCount() - 1;
  const int visible = VisibleDataRows();
  // The highest first row that still fills the view: 30 rows with 9 visible give 22, which shows
  // rows 22 to 30.
  const int top = std::max(1, dataRows - visible + 1);
  FTopRow = std::clamp(FTopRow, 1, top);
  // Without the block, setting the value would call scrollContentsBy, which may move the current
  // row.
  const QSignalBlocker block(bar);
  bar->setRange(1, top);
  bar->setPageStep(visible);
  bar->setSingleStep(1);
  bar->setValue(FTopRow);
}

void TCustomFltGrid::MakeRowVisible() {
  const int visible = VisibleDataRows();
  // Scrolls as little as needed: for row 12 with 9 visible rows, the first one becomes 4.
  if (FRow < FTopRow) FTopRow = FRow;
  else if (FRow >= FTopRow + visible) FTopRow = FRow - visible + 1;
  UpdateScrollBar();
}

// The indicator column is as wide as a row is high, and the other two share the rest. A width of
// 300 and a row height of 20 give 20, 140 and 140, the last one pixel less when there is something
// to scroll.
int TCustomFltGrid::ColWidth(int Col) const {
  const int w = viewport()->width();
  const int c0 = FRowHeight;
  const int c1 = std::max(0, (w - c0) / 2);
  if (Col == 0) return c0;
  if (Col == 1) return c1;
  const bool range = verticalScrollBar()->maximum() > verticalScrollBar()->minimum();
  return std::max(0, w - c0 - c1 - (range ? 1 : 0));
}

QRect TCustomFltGrid::CellRect(int Col, int Row) const {
  int x = 0;
  for (int c = 0; c < Col; ++c) x += ColWidth(c);
  // The header stays at the top, and data rows start below it: with row 5 on top and a height of
  // 20, row 7 begins at 60.
  const int y = Row == 0 ? 0 : (Row - FTopRow + 1) * FRowHeight;
  return QRect(x, y, ColWidth(Col), FRowHeight);
}

// The reverse of CellRect: with row 5 on top, the third line below the header is row 7. Both
// results are -1 below the last row; to the right of the columns Col alone is -1.
void TCustomFltGrid::MouseToCell(const QPoint& At, int& Col, int& Row) const {
  Col = -1;
  Row = -1;
  if (At.x() < 0 || At.y() < 0) return;
  int x = 0;
  for (int c = 0; c < 3; ++c) {
    x += ColWidth(c);
    if (At.x() < x) {
      Col = c;
      break;
    }
  }
  const int line = At.y() / std::max(1, FRowHeight);
  if (line == 0) Row = 0;
  else if (FTopRow + line - 1 < RowCount()) Row = FTopRow + line - 1;
  if (Row < 0) Col = -1;
}

QRect TCustomFltGrid::ExpanderRect(int Row) const {
  const TFltGridRow* row = FRows->ShownRow(Row - 1);
  if (!row) return {};
  const QRect cell = CellRect(1, Row);
  // Each level moves the picture one picture width to the right: 24 pixels for level 2.
  return QRect(cell.left() + row->Level * FPictureWidth, cell.top(), FPictureWidth, cell.height());
}

QRect TCustomFltGrid::ClueRect(int Row) const {
  const QRect cell = CellRect(1, Row);
  const int w = std::min(FStripWidth + 2, cell.width());
  return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void TCustomFltGrid::PlaceEditor() {
  TFltGridRow* row = GetCurrentRow();
  if (!row) {
    FEditor->hide();
    return;
  }
  // Mask and length limit have to suit the new row before its text is loaded, or the old ones
  // would be applied to it.
  row->SetupInplace(FEditor);
  FEditor->setGeometry(CellRect(2, FRow).adjusted(1, 1, -1, -1));
  ReloadEditText();
  // The editor takes over a focus the grid already has, so binding a filter does not pull it away
  // from another control.
  const bool hadFocus = hasFocus();
  FEditor->show();
  if (hadFocus) FEditor->setFocus();
}

// Shows the field's own value and drops what was typed; Escape relies on this. With the modified
// mark cleared, CommitEdit has nothing to write.
void TCustomFltGrid::ReloadEditText() {
  const TFltGridRow* row = GetCurrentRow();
  if (!row) return;
  FEditor->setText(row->ValueText());
  FEditor->setModified(false);
  FEditor->update();
}

// Gives the typed text to the field and reads the value back. If the field made something else of
// it, apart from case, the editor shows that value and the edit counts as refused: "12x" kept as
// "12" gives false, "ABC" kept as "abc" gives true.
bool TCustomFltGrid::CommitEdit() {
  TFltGridRow* row = GetCurrentRow();
  if (!row || !FEditor->isModified()) return true;
  const QString text = FEditor->EditText();
  // Cleared before the field is touched, so a commit that happens during SetValueText finds
  // nothing to do.
  FEditor->setModified(false);
  if (text == row->ValueText()) return true;
  // Field and index are copied because setting the value may rebuild the rows and destroy this
  // one.
  TFltField* field = row->Field;
  const int index = row->ValueIndex;
  field->SetValueText(index, text);
  ReloadEditText();
  if (field->GetValueText(index).compare(text, Qt::CaseInsensitive) != 0) {
    FEditRefused = true;
    FEditor->setFocus();
    return false;
  }
  FEditRefused = false;
  return true;
}

bool TCustomFltGrid::CanHideField() const {
  if (!FFilter) return false;
  int n = 0;
  // Counting stops at two: hiding is allowed while at least one other editable field stays
  // visible.
  for (int i = 0; i < FFilter->GetFieldCount() && n < 2; ++i) {
    const TFltField* f = FFilter->GetField(i);
    if (f->UsrVisible && f->UsrEdit) ++n;
  }
  return n > 1;
}

void TCustomFltGrid::ShowAllFields() {
  if (FFilter) FFilter->ShowAllFields();
}

QString TCustomFltGrid::GetHintText() const { return GetHintText(viewport()->mapFromGlobal(QCursor::pos())); }

QString TCustomFltGrid::GetHintText(const QPoint& At) const {
  if (!FFilter || !FFilter->ShowHint) return {};
  int col = -1;
  int row = -1;
  MouseToCell(At, col, row);
  const TFltGridRow* r = row > 0 ? FRows->ShownRow(row - 1) : nullptr;
  return r ? FFilter->GetFieldHint(r->Field) : QString();
}

// Calls may be nested; paintEvent draws nothing until the outermost EndUpdate, which asks for the
// repaint.
void TCustomFltGrid::BeginUpdate() { ++FUpdateCount; }

void TCustomFltGrid::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) viewport()->update();
}

void TCustomFltGrid::ToggleExpanded(int Row) {
  if (!FRows->ShownRow(Row - 1) || !FRows->ShownRow(Row - 1)->IsExpandable()) return;
  FRows->SetExpanded(Row, !FRows->IsExpanded(Row));
}

void TCustomFltGrid::ToggleRow(TFltGridRow* Row) {
  if (!Row || Row->IsUsrReadOnly()) return;
  CommitEdit();
  Row->Toggle();
  ReloadEditText();
}

// Handles the keys shared by the grid and its editor; true means the key is used up. Steps past
// either end need no test here, as SetRow clamps them.
bool TCustomFltGrid::HandleKey(QKeyEvent* Event) {
  if (FRows->ShownCount() == 0) return false;
  const int key = Event->key();
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  TFltGridRow* row = GetCurrentRow();
  if (key == Qt::Key_Down && mods == Qt::ShiftModifier) {
    ToggleExpanded(FRow);
    return true;
  }
  if (mods == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_Home:
      case Qt::Key_PageUp:
        SetRow(1);
        return true;
      case Qt::Key_End:
      case Qt::Key_PageDown:
        SetRow(RowCount() - 1);
        return true;
      case Qt::Key_Left:
        SetRow(FRow - 1);
        return true;
      case Qt::Key_Right:
        SetRow(FRow + 1);
        return true;
      default:
        return false;
    }
  }
  if (mods != Qt::NoModifier) return false;
  switch (key) {
    case Qt::Key_Escape:
      // Escape puts the field's value back into the editor and keeps the window open.
      ReloadEditText();
      return true;
    case Qt::Key_PageUp:
      SetRow(std::max(1, FRow - VisibleDataRows()));
      return true;
    case Qt::Key_PageDown:
      SetRow(std::min(RowCount() - 1, FRow + VisibleDataRows()));
      return true;
    case Qt::Key_Up:
      SetRow(FRow - 1);
      return true;
    case Qt::Key_Down:
      SetRow(FRow + 1);
      return true;
    case Qt::Key_F3:
      // F3 switches the value on or off, so typed text goes to the field before its state is
      // flipped.
      CommitEdit();
      if (row && !row->IsUsrReadOnly()) {
        TFltField* field = row->Field;
        field->SetValueOn(row->ValueIndex, !field->GetValueOn(row->ValueIndex));
      }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (row && row->IsCheckRow()) ToggleRow(row);
      else CommitEdit();
      return true;
    case Qt::Key_Space:
      if (row && row->IsCheckRow()) {
        ToggleRow(row);
        return true;
      }
      // On a text row the space is left to the editor as an ordinary character.
      return false;
    default:
      return false;
  }
}

void TCustomFltGrid::keyPressEvent(QKeyEvent* Event) {
  if (HandleKey(Event)) return;
  QAbstractScrollArea::keyPressEvent(Event);
}

void TCustomFltGrid::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  // While the editor is visible the grid hands its focus on, so typing goes straight to the value.
  if (FEditor->isVisible()) FEditor->setFocus();
}

void TCustomFltGrid::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() != QEvent::FontChange || FApplyingFont) return;
  // The grid keeps to the fixed-pitch variant of whatever font it is given.
  if (!font().fixedPitch()) SetFixedPitchFont(this, FApplyingFont);
  // Scroll range and editor position are computed from the row height, so the metrics come first.
  UpdateMetrics();
  UpdateScrollBar();
  PlaceEditor();
  viewport()->update();
}

void TCustomFltGrid::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  UpdateScrollBar();
  MakeRowVisible();
  // Just the geometry is adjusted: PlaceEditor would reload the text and lose unfinished typing.
  if (GetCurrentRow()) FEditor->setGeometry(CellRect(2, FRow).adjusted(1, 1, -1, -1));
}

void TCustomFltGrid::scrollContentsBy(int, int) {
  const int top = verticalScrollBar()->value();
  // The position is already in force, so there is nothing to move.
  if (top == FTopRow) return;
  // The bar moves the current row along, so the editor never leaves the view.
  FEditor->hide();
  FTopRow = top;
  const int visible = VisibleDataRows();
  int row = FRow;
  // Keeps the current row within the view: scrolling from top row 1 to 5 while row 2 is current
  // makes row 5 current.
  if (row < FTopRow) row = FTopRow;
  else if (row >= FTopRow + visible) row = FTopRow + visible - 1;
  if (row != FRow) {
    // Committed before FRow changes, so the text goes to the row it was typed in.
    CommitEdit();
    FPrevRow = FRow;
    FRow = std::clamp(row, 1, RowCount() - 1);
  }
  PlaceEditor();
  viewport()->update();
}

void TCustomFltGrid::DoClueClick(const QPoint& At) {
  if (OnClueClick) OnClueClick(this, At.x(), At.y());
}

void TCustomFltGrid::mousePressEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  int col = -1;
  int row = -1;
  MouseToCell(at, col, row);
  if (row <= 0 || !FRows->ShownRow(row - 1)) return;
  // Remembered before SetRow changes FRow. The clue button is drawn in the current row, so the
  // press that selects a row does not count as a click on it.
  const bool wasCurrent = row == FRow;
  if (!wasCurrent) SetRow(row);
  // The right button gets this far to select the row; its release then calls DoClueClick.
  if (Event->button() != Qt::LeftButton) return;
  TFltGridRow* r = GetCurrentRow();
  if (!r) return;
  if (col == 0) {
    if (!r->IsUsrReadOnly()) {
      CommitEdit();
      // The indicator column switches the value on or off, after pending text has been committed.
      r->Field->SetValueOn(r->ValueIndex, !r->Field->GetValueOn(r->ValueIndex));
    }
  } else if (col == 1) {
    if (r->IsExpandable() && ExpanderRect(row).contains(at)) ToggleExpanded(row);
    else if (wasCurrent && ClueRect(row).contains(at)) DoClueClick(at);
  }
  if (FEditor->isVisible()) FEditor->setFocus(Qt::MouseFocusReason);
}

void TCustomFltGrid::mouseDoubleClickEvent(QMouseEvent* Event) {
  const QPoint at = Event->position().toPoint();
  int col = -1;
  int row = -1;
  MouseToCell(at, col, row);
  if (Event->button() != Qt::LeftButton || col != 1 || row <= 0 || row != FRow) return;
  // Single presses already act on these two spots, so a double click there must not toggle the
  // group once more.
  if (ExpanderRect(row).contains(at) || ClueRect(row).contains(at)) return;
  ToggleExpanded(row);
}

void TCustomFltGrid::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::RightButton) DoClueClick(Event->position().toPoint());
}

void TCustomFltGrid::RepaintRow(int Row) {
  const QRect r = CellRect(0, Row);
  viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
}

// Draws the three cells of one grid row. A row number without a row behind it, as in an empty
// grid, gets blank cells.
void TCustomFltGrid::PaintRow(QPainter& P, int Row) {
  const QPalette& pal = palette();
  const QColor fixed = pal.color(QPalette::Button);
  const QRect c0 = CellRect(0, Row);
  const QRect c1 = CellRect(1, Row);
  const QRect c2 = CellRect(2, Row);
  P.setPen(pal.color(QPalette::ButtonText));
  if (Row == 0) {
    for (const QRect& r : {c0, c1, c2}) {
      P.fillRect(r, fixed);
      DrawEdge(P, r, pal, false);
    }
    P.drawText(c1.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ColFieldCaption);
    P.drawText(c2.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ColValueCaption);
    return;
  }
  const TFltGridRow* row = FRows->ShownRow(Row - 1);
  const bool current = Row == FRow;
  // Indicator.
  P.fillRect(c0, row && row->Field->GetValueInverted(row->ValueIndex) ? QColor(Qt::red) : fixed);
  if (row && FShowIndicator) {
    const TFltField* f = row->Field;
    const QRect box = SquareInRect(c0.adjusted(1, 1, -1, -1), 2);
    // With UsrIsOn off the box is drawn disabled and shows the fixed UsrIsOnState in place of the
    // current state.
    if (f->UsrIsOn) DrawCheckBox(&P, box, f->GetValueOn(row->ValueIndex), true);
    else DrawCheckBox(&P, box, f->UsrIsOnState, false);
  }
  DrawEdge(P, c0, pal, false);
  // Title.
  P.fillRect(c1, fixed);
  if (row) {
    QRect text = c1.adjusted(row->Level * FPictureWidth, 0, 0, 0);
    if (row->IsExpandable()) {
      DrawExpander(P, ExpanderRect(Row), row->Field->GetZoomed());
      text.setLeft(text.left() + FPictureWidth);
    }
    // The current row gives up the right end of its title to the clue button, and the text is
    // clipped before it.
    if (current) {
      const QRect clue = ClueRect(Row);
      DrawImageButton(&P, clue, false, DMBmp->GetImageIndex(19), DMBmp->GetImageList(19));
      text.setRight(clue.left() - 1);
    }
    P.save();
    P.setClipRect(text);
    P.setPen(pal.color(QPalette::ButtonText));
    P.drawText(text.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row->ValueTitle());
    P.restore();
  }
  DrawEdge(P, c1, pal, current);
  // Value.
  P.fillRect(c2, pal.color(QPalette::Base));
  // The visible editor covers this cell and draws the value and its button itself.
  if (row && !(current && FEditor->isVisible())) row->DrawValue(P, c2.adjusted(1, 1, -1, -1));
  DrawEdge(P, c2, pal, true);
}

void TCustomFltGrid::paintEvent(QPaintEvent*) {
  if (FUpdateCount > 0) return;
  QPainter p(viewport());
  p.setFont(font());
  p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  PaintRow(p, 0);
  // Goes one row past the fully visible ones, to fill the part of a row left at the bottom: with 9
  // visible rows from row 1 it paints up to row 10.
  const int last = std::min(RowCount() - 1, FTopRow + VisibleDataRows());
  for (int r = FTopRow; r <= last; ++r) PaintRow(p, r);
}

// ---- Edit masks ----

// A filter field edits its value under the field's own mask, as any edit does.
QString FltEditMaskToInputMask(const QString& EditMask) { return EditMaskToQt(EditMask); }

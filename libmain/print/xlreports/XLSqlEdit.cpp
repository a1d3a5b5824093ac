/*
 * Lets the user edit the SQL text of a report in a variant of the SQL console that writes back to
 * the caller's list of lines. EditSqlLines binds that list to the form, the form loads it when
 * shown, and saving replaces its contents. A completion list hangs on the editor as an event
 * filter. It stays without focus while open, so typing goes on in the editor and the filter steers
 * the list. Its entries come from a fixed function table and from the report's filters, parameters
 * and print-point parameters.
 */
#include "XLSqlEdit.h"

#include "FltField.h"
#include "Prompter.h"
#include "SqlEditor.h"
#include "XLObject.h"
#include "XLReportPoints.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

// When set, EditSqlLines shows the form without a modal loop, hands it to this function and closes
// it as soon as the function returns.
std::function<void(TFormXLSqlEdit& Form)> XLSqlEditExecHook;

namespace {

// Each row is a name and its description, both read as UTF-8. The name is inserted as "<#Name >",
// with a blank left for arguments, and the rows appear in the list in this order.
const char* const kFunctions[][2] = {
    {"GetPointName", "Возвращает текущую точку вызова"},
    {"FilterSQL", "Возвращает WHERE по всему фильтру"},
    {"FilterOn", "Определяет включен фильтр или нет"},
    {"FltOn", "Определяет включено ли поле фильтра или нет"},
    {"FltMinOn", "Определяет включено ли минимальное поле фильтра или нет"},
    {"FltMaxOn", "Определяет включено ли максимальное поле фильтра или нет"},
    {"FltValue", "Определяет значение поля фильтра"},
    {"FltMinValue", "Определяет значение \"минимум\" поля фильтра"},
    {"FltMaxValue", "Определяет значение \"максимум\" поля фильтра"},
    {"FltSqlValue", "Формирует фрагмент SQL-запроса"},
    {"ParValue", "Определяет значение параметра"},
    {"ParSqlValue", "Формирует фрагмент SQL-запроса с параметром"},
    {"IsNullSqlValue", "Формирует фрагмент SQL-запроса с полем или параметром"},
    {"IsNullValue", "Определеяет значения поля или параметра"},
    {"Дата_прописью", "Добавляет в результат поле (param2) со строковым значением даты (param1) «01 января 2000г»"},
    {"Дата_прописью_Доп", "Добавляет в результат поле (param2) со строковым значением даты (param1) вида «\"01\" января 2000г»"},
    {"Дата_прописью_Год", "Добавляет в результат поле (param2) со строковым значением даты (param1) постоянной ширины"},
    {"Период_прописью", "Добавляет в результат поле (param3) со строковым значением периода дат (param1, param2)"},
    {"Число_прописью", "Добавляет в результат поле (param2) со строковым значением числа (param1)"},
    {"Вес_прописью", "Добавляет в результат поле (param2) со значением веса в строковом написании (param1)"},
    {"Сумма_прописью", "Добавляет в результат поле (param2) со строковым значением суммы (param1) вида «Пять рублей 40 копеек»"},
    {"Сумма_прописью_без_копеек", "Добавляет в результат поле (param2) со строковым значением суммы (param1) вида «Пять рублей»"},
    {"Сумма_центробанка", "Добавляет в результат поле (param2) со строковым значением суммы (param1) вида «5–40» или «5=»"},
    {"Сумма_центробанка_прописью", "Добавляет в результат поле (param2) со строковым значением суммы (param1) по формату ЦБ"},
    {"Месяц_прописью", "Добавляет в результат поле (param2) с наименованием месяца (param1)"},
    {"Месяц_короткий_прописью", "Добавляет в результат поле (param2) с наименованием месяца (param1) вида «Янв.»"},
    {"ФИО_Инициалы", "Добавляет в результат поле (param2) преобразуюя строку (param1) к виду «Иванов И.И.»"},
};

// Indexed by ParType, so the order matters. CompletionEntries checks the index against a literal
// 5, which must change together with this array.
const QString kParTypes[] = {QStringLiteral("Строковый"), QStringLiteral("Дата"), QStringLiteral("Целый"),
                             QStringLiteral("Вещественный"), QStringLiteral("Логический")};

// Gives a null character outside the document, so callers may probe the positions just before the
// start or past the end.
QChar CharAt(QTextDocument* Doc, int Pos) { return Pos >= 0 && Pos < Doc->characterCount() ? Doc->characterAt(Pos) : QChar(); }

// Each pair stands together with the opening bracket at an even index. MatchingBracket finds the
// partner as the next or previous character, so a new pair must keep this layout.
const QString kBrackets = QStringLiteral("()[]{}<>");

// The position of the bracket matching the one at Pos, -1 when none.
int MatchingBracket(QTextDocument* Doc, int Pos) {
  const QChar c = CharAt(Doc, Pos);
  const int i = kBrackets.indexOf(c);
  if (i < 0) return -1;
  const bool open = i % 2 == 0;
  const QChar other = kBrackets[open ? i + 1 : i - 1];
  // The scan starts on the bracket itself, which makes the depth 1. In "(a(b))" from position 0
  // the depth is 2 at position 2, 1 at position 4 and 0 at position 5, which is returned. Other
  // kinds of bracket are not counted.
  int depth = 0;
  const int step = open ? 1 : -1;
  for (int p = Pos; p >= 0 && p < Doc->characterCount(); p += step) {
    const QChar x = Doc->characterAt(p);
    if (x == c) ++depth;
    else if (x == other && --depth == 0) return p;
  }
  return -1;
}

}  // namespace

// ---- TXLCompletion ----

TXLCompletion::TXLCompletion(QPlainTextEdit* Editor, QWidget* Parent)
    : QFrame(Parent, Qt::ToolTip | Qt::FramelessWindowHint), FEditor(Editor) {
  setObjectName(QStringLiteral("cpFunc"));
  // Showing the list must not take activation from the editor's window, because the keys that
  // steer the list are caught on their way to the editor.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameShape(QFrame::Box);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(1, 1, 1, 1);
  l->setSpacing(0);
  Title = new QLabel(QStringLiteral("Функции, поля фильтра и параметры"), this);
  Title->setAlignment(Qt::AlignCenter);
  QFont bold = Title->font();
  bold.setBold(true);
  Title->setFont(bold);
  List = new QTreeWidget(this);
  List->setObjectName(QStringLiteral("CompletionList"));
  List->setColumnCount(3);
  List->setHeaderHidden(true);
  List->setRootIsDecorated(false);
  List->setFocusPolicy(Qt::NoFocus);
  l->addWidget(Title);
  l->addWidget(List);
  resize(600, 300);
  Editor->installEventFilter(this);
  connect(List, &QTreeWidget::itemDoubleClicked, this, [this] { Insert(); });
}

// Rebuilds the rows from Entries, so a changed Entries takes effect at the next opening.
void TXLCompletion::Popup() {
  List->clear();
  const QFontMetrics fm(List->font());
  int kindWidth = fm.horizontalAdvance(QStringLiteral("Параметр"));
  int insertWidth = fm.horizontalAdvance(QStringLiteral("<#Сумма_центробанка_прописью >"));
  for (const TXLCompletionEntry& e : Entries) {
    auto* item = new QTreeWidgetItem(List, {e.Kind, e.Insert, e.Description});
    item->setData(0, Qt::UserRole, e.Insert);
    kindWidth = qMax(kindWidth, fm.horizontalAdvance(e.Kind));
    insertWidth = qMax(insertWidth, fm.horizontalAdvance(e.Insert));
  }
  List->setColumnWidth(0, kindWidth + 12);
  List->setColumnWidth(1, insertWidth + 12);
  // FStart marks where the completed text begins. With "#" at position 4 and the caret at 5 it
  // becomes 4, so Insert replaces the "#" as well.
  FStart = FEditor->textCursor().position();
  // Opened by "#": the "#" belongs to the text being completed.
  if (CharAt(FEditor->document(), FStart - 1) == QLatin1Char('#')) --FStart;
  const QRect r = FEditor->cursorRect();
  move(FEditor->viewport()->mapToGlobal(r.bottomLeft()));
  resize(600, 300);
  show();
  Narrow();
}

// Filters the rows by the text between FStart and the caret. A caret to the left of FStart has
// left the completed text, so the list closes.
void TXLCompletion::Narrow() {
  QTextCursor c = FEditor->textCursor();
  const int pos = c.position();
  if (pos < FStart) {
    hide();
    return;
  }
  c.setPosition(FStart);
  c.setPosition(pos, QTextCursor::KeepAnchor);
  QString typed = c.selectedText();
  // Entries start with "<#", so a typed "#flt" is compared as "<#flt" and finds "<#FltOn >",
  // ignoring case.
  if (typed.startsWith(QLatin1Char('#'))) typed = QStringLiteral("<") + typed;
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < List->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = List->topLevelItem(i);
    const bool match = typed.isEmpty() || item->text(1).startsWith(typed, Qt::CaseInsensitive);
    item->setHidden(!match);
    if (match && !first) first = item;
  }
  // With no match the current item becomes null, and Insert then closes the list without touching
  // the text.
  List->setCurrentItem(first);
}

void TXLCompletion::Insert() {
  QTreeWidgetItem* item = List->currentItem();
  hide();
  if (!item) return;
  QTextCursor c = FEditor->textCursor();
  const int pos = c.position();
  // The caret can stand before FStart, for instance after a mouse click while the list is open.
  // The smaller position keeps the range valid, and nothing is replaced then.
  c.setPosition(qMin(FStart, pos));
  c.setPosition(pos, QTextCursor::KeepAnchor);
  c.insertText(item->text(1));
  FEditor->setTextCursor(c);
}

// Returning true swallows the key, while false lets the editor handle it as usual.
bool TXLCompletion::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FEditor || Event->type() != QEvent::KeyPress) return QFrame::eventFilter(Watched, Event);
  auto* key = static_cast<QKeyEvent*>(Event);
  if (!isVisible()) {
    if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
      Popup();
      return true;
    }
    if (key->text() == QStringLiteral("#")) {
      // The "#" goes into the text first; the list opens after it.
      QMetaObject::invokeMethod(this, [this] { Popup(); }, Qt::QueuedConnection);
    }
    return false;
  }
  // Moves to the next visible row in the given direction, skipping those Narrow has hidden. At
  // either end the selection stays where it is.
  auto step = [this](int Delta) {
    int i = List->indexOfTopLevelItem(List->currentItem());
    for (int n = i + Delta; n >= 0 && n < List->topLevelItemCount(); n += Delta)
      if (!List->topLevelItem(n)->isHidden()) {
        List->setCurrentItem(List->topLevelItem(n));
        break;
      }
  };
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      Insert();
      return true;
    case Qt::Key_Escape:
      hide();
      return true;
    case Qt::Key_Up:
      step(-1);
      return true;
    case Qt::Key_Down:
      step(1);
      return true;
    default:
      // The editor has not yet handled this key, so narrowing is queued until the text and caret
      // have changed.
      QMetaObject::invokeMethod(this, [this] { Narrow(); }, Qt::QueuedConnection);
      return false;
  }
}

// ---- TFormXLSqlEdit ----

TFormXLSqlEdit::TFormXLSqlEdit(QWidget* Parent) : TformSqlExec(Parent, false) {
  setObjectName(QStringLiteral("FormXLSqlEdit"));
  // Cuts every connection from this signal to the form, so it must come before the new connects or
  // it would remove them too.
  disconnect(BtnSave, &QAction::triggered, this, nullptr);
  disconnect(nSave, &QAction::triggered, this, nullptr);
  connect(BtnSave, &QAction::triggered, this, &TFormXLSqlEdit::nSaveClickXL);
  connect(nSave, &QAction::triggered, this, &TFormXLSqlEdit::nSaveClickXL);
  // The console's run is switched off for good: its shortcut must not reach the server.
  disconnect(BtnExec, &QAction::triggered, this, nullptr);
  disconnect(nExec, &QAction::triggered, this, nullptr);
  connect(eSql, &QPlainTextEdit::textChanged, this, &TFormXLSqlEdit::eSqlChange);
  connect(eSql, &QPlainTextEdit::cursorPositionChanged, this, &TFormXLSqlEdit::eSqlPaintTransient);
  cpFunc = new TXLCompletion(eSql, this);
  // Collected once per form. Filters or parameters added later appear only in a newly created
  // form.
  cpFunc->Entries = CompletionEntries();
}

std::vector<TXLCompletionEntry> TFormXLSqlEdit::CompletionEntries() {
  std::vector<TXLCompletionEntry> list;
  for (const auto& f : kFunctions)
    list.push_back({QStringLiteral("Функция"), QStringLiteral("<#") + QString::fromUtf8(f[0]) + QStringLiteral(" >"),
                    QString::fromUtf8(f[1])});
  TXLObject* x = XLObject();
  for (int i = 0; i < x->Filters.Count(); ++i) {
    const TXLFltItem* f = x->Filters.Flt(i);
    const QString title = f->Field ? f->Field->Title : f->Title;
    list.push_back({QStringLiteral("Фильтр"), QStringLiteral("<#") + f->Name + QLatin1Char('>'), title});
  }
  for (int i = 0; i < x->Params.Count(); ++i) {
    const TXLParamItem* p = x->Params.Param(i);
    // Parameters that name a filter in FltName are left out of the list.
    if (!p->FltName.isEmpty()) continue;
    // A type outside 0 to 4 is shown as the first one, so 7 reads "Строковый".
    const int t = p->ParType >= 0 && p->ParType < 5 ? p->ParType : 0;
    list.push_back({QStringLiteral("Параметр"), QStringLiteral("<#") + p->Name + QLatin1Char('>'), kParTypes[t]});
  }
  TXLReportPointData* points = XLReportPoints();
  for (int i = 0; i < points->Count(); ++i) {
    TXLReportPointItem* pt = points->Point(i);
    for (int k = 0; k < pt->ParamDefs.Count(); ++k) {
      const TXLPointParamItem* p = pt->ParamDefs.Param(k);
      QStringList lines = p->Comment.split(QLatin1Char('\n'));
      // Only the first line of a comment fits the row; "..." shows that more follow.
      QString comment = lines.value(0).trimmed();
      if (lines.size() > 1) comment += QStringLiteral("...");
      list.push_back({QStringLiteral("Пар.\"") + pt->PointID + QLatin1Char('"'), QStringLiteral("<#") + p->Name + QLatin1Char('>'),
                      comment});
    }
  }
  return list;
}

void TFormXLSqlEdit::showEvent(QShowEvent* Event) {
  TformSqlExec::showEvent(Event);
  // Spontaneous show events come from the window system, such as restoring a minimized window.
  // Reloading then would throw away unsaved edits.
  if (!Event->spontaneous()) FormShowXL();
}

void TFormXLSqlEdit::FormShowXL() {
  nSaveAs->setVisible(false);
  const QString text = Lines ? Lines->join(QLatin1Char('\n')) : QString();
  // An empty text is loaded as one space. Saving treats blank text as empty, so that space does
  // not reach the caller's lines.
  eSql->setPlainText(text.isEmpty() ? QStringLiteral(" ") : text);
  eSql->document()->setModified(false);
  BtnSave->setEnabled(true);
  nSave->setEnabled(true);
  eAliases->setEnabled(false);
  BtnExec->setVisible(false);
  nExec->setVisible(false);
  nExec->setEnabled(false);
  nResultAsGrid->setVisible(false);
  // "Удалить текущий запрос" takes the run button's place.
  ToolBar->removeAction(BtnDrop);
  // The hidden run button stays in the toolbar because it serves as the anchor for this insertion.
  ToolBar->insertAction(BtnExec, BtnDrop);
  Saved = false;
}

void TFormXLSqlEdit::eSqlChange() {
  nExec->setEnabled(false);
  // A blank text is saved too: it empties the caller's lines.
  if (eSql->document()->isModified()) {
    BtnSave->setEnabled(true);
    nSave->setEnabled(true);
  }
}

// Writes straight into the caller's list. Saved then stays true until the form is next shown, even
// if later edits are discarded on closing.
void TFormXLSqlEdit::nSaveClickXL() {
  if (!Lines) return;
  Saved = true;
  const QString text = eSql->toPlainText();
  // Splitting a blank text would give a list with at least one line, so it is cleared instead.
  if (text.trimmed().isEmpty()) Lines->clear();
  else *Lines = text.split(QLatin1Char('\n'));
  eSql->document()->setModified(false);
}

void TFormXLSqlEdit::CloseQuery(bool& CanClose) {
  TformSqlExec::CloseQuery(CanClose);
  if (!CanClose || !eSql->document()->isModified()) return;
  switch (AppMessageBox(QStringLiteral("Сохранить изменения в скрипте?"), QStringLiteral("Сохранение изменений"),
                        MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
      nSaveClickXL();
      break;
    case IDNO:
      break;
    // Cancelling the question keeps the form open with the edits intact.
    default:
      CanClose = false;
  }
}

// Marks the bracket after the caret, or else the one before it, with its partner. In "(a)" with
// the caret at 3, position 2 is tried and matches position 0.
void TFormXLSqlEdit::eSqlPaintTransient() {
  QTextDocument* doc = eSql->document();
  const int pos = eSql->textCursor().position();
  int at = pos;
  if (!kBrackets.contains(CharAt(doc, at)) || CharAt(doc, at).isNull()) at = pos - 1;
  QList<QTextEdit::ExtraSelection> marks;
  if (at >= 0 && kBrackets.contains(CharAt(doc, at)) && !CharAt(doc, at).isNull()) {
    const int match = MatchingBracket(doc, at);
    if (match >= 0)
      for (int p : {at, match}) {
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(doc);
        s.cursor.setPosition(p);
        s.cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
        s.format.setForeground(Qt::red);
        marks << s;
      }
  }
  // Set even when empty, which removes the marks of the previous caret position. Extra selections
  // are display only and leave the document unmodified.
  eSql->setExtraSelections(marks);
}

// Returns true if the text was saved at least once; without a save Lines stays as it was.
bool EditSqlLines(QStringList& Lines) {
  TFormXLSqlEdit form;
  // Must be set before the form is shown, because showing it loads the text from here.
  form.Lines = &Lines;
  form.SetFileName(QString());
  if (XLSqlEditExecHook) {
    form.show();
    XLSqlEditExecHook(form);
    form.close();
  } else {
    form.ShowModal();
  }
  return form.Saved;
}

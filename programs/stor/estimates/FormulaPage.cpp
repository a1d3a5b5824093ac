/*
 * Edits the text of a formula with highlighting, name completion, parameter and word hints,
 * bracket marking and a syntax check. PrepareOnShow gathers the known names into two parallel
 * lists, the highlighter's word sets and the hint data, and then loads the user's settings.
 * ShowFormula puts a record's Body into the editor, and CheckFormula runs the parser over the text
 * and moves the caret to an error. The event filter ties the rest together: it opens the popups on
 * certain keys and, while the completion list has the focus, passes typing on to the editor.
 * FTyped must therefore mirror the characters just left of the caret, because InsertCompletion
 * replaces exactly that many.
 */
#include "FormulaPage.h"

#include "AmbIniFile.h"
#include "DataDefs.h"
#include "FldEdit.h"
#include "FormCalc.h"
#include "FormEdtSet.h"
#include "MainCalc.h"
#include "Prompter.h"
#include "ShellSettings.h"
#include "SmHintData.h"
#include "SmParser.h"
#include "TableRec.h"
#include "TextCodec.h"
#include "TextSearch.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeWidget>

namespace {

// The settings section used both for loading and by the settings dialog. Renaming it would make
// settings already stored by users unreachable.
const QString kSection = QStringLiteral("ZrplHLSets");

// An identifier character of the formula scanner.
bool IsIdent(QChar C) {
  std::uint8_t b = 0;
  if (!TTextCodec::Win1251().TryEncodeChar(C.unicode(), b)) return false;
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b >= 192 || (b >= '0' && b <= '9');
}

// Turns a display entry into plain text for the tree. For example "\style{+B}Имя\style{-B}(А,Б)"
// becomes "Имя (А,Б)".
QString Plain(const QString& Display) {
  QString s = Display;
  // The end of the bold name parts it from its parameters or description.
  s.remove(QStringLiteral("\\style{+B}")).replace(QStringLiteral("\\style{-B}"), QStringLiteral(" "));
  return s.trimmed();
}

}  // namespace

TFormulaPage::TFormulaPage(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FormulaPage"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  pDescr = new QWidget(this);
  pDescr->setObjectName(QStringLiteral("pDescr"));
  auto* h = new QHBoxLayout(pDescr);
  h->setContentsMargins(4, 4, 4, 0);
  auto* lDescr = new QLabel(QStringLiteral("Описание:"), pDescr);
  eDescr = new TFldEdit(pDescr);
  eDescr->setObjectName(QStringLiteral("eDescr"));
  eDescr->SetFieldName(QStringLiteral("Descr"));
  h->addWidget(lDescr);
  h->addWidget(eDescr, 1);
  v->addWidget(pDescr);

  eText = new QPlainTextEdit(this);
  eText->setObjectName(QStringLiteral("eText"));
  eText->setLineWrapMode(QPlainTextEdit::NoWrap);
  eText->setContextMenuPolicy(Qt::CustomContextMenu);
  // The word hint is closed by mouse moves, and without tracking these arrive only while a button
  // is held.
  eText->setMouseTracking(true);
  // Two filters are needed: key events go to the editor itself, mouse events to its viewport.
  eText->installEventFilter(this);
  eText->viewport()->installEventFilter(this);
  HL = new TSynZrplSyn(eText->document());
  v->addWidget(eText, 1);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("StatusBar"));
  auto* hb = new QHBoxLayout(bar);
  hb->setContentsMargins(2, 1, 2, 1);
  const int widths[] = {70, 70, 70, 50};
  for (int i = 0; i < 4; ++i) {
    Panels[i] = new QLabel(bar);
    Panels[i]->setFrameShape(QFrame::Panel);
    Panels[i]->setFrameShadow(QFrame::Sunken);
    Panels[i]->setMinimumWidth(widths[i]);
    // The fourth panel takes the spare width, as it holds the parser's error text. The others show
    // the position, the modified mark and the insert mode.
    hb->addWidget(Panels[i], i == 3 ? 1 : 0);
  }
  Panels[0]->setAlignment(Qt::AlignCenter);
  Panels[0]->setText(QStringLiteral("00:00"));
  Panels[2]->setText(QStringLiteral("Вставка"));
  v->addWidget(bar);

  cpFunc = new QTreeWidget(this);
  cpFunc->setObjectName(QStringLiteral("cpFunc"));
  cpFunc->setWindowFlags(Qt::Popup);
  cpFunc->setColumnCount(2);
  cpFunc->setHeaderHidden(true);
  cpFunc->setRootIsDecorated(false);
  cpFunc->installEventFilter(this);
  connect(cpFunc, &QTreeWidget::itemActivated, this, [this] { InsertCompletion(); });
  cpParams = new QLabel(this);
  cpParams->setObjectName(QStringLiteral("cpParams"));
  cpParams->setWindowFlags(Qt::ToolTip);
  // ShowParamHint marks the current parameter with bold tags, so the label must read its text as
  // rich text.
  cpParams->setTextFormat(Qt::RichText);

  Timer = new QTimer(this);
  // The timer keeps a fresh word hint on screen: for the first 200 ms HintArmed is false and mouse
  // moves do not close it.
  Timer->setInterval(200);
  Timer->setSingleShot(true);
  connect(Timer, &QTimer::timeout, this, [this] { HintArmed = true; });

  pMenu = new QMenu(this);
  pMenu->setObjectName(QStringLiteral("pMenu"));
  auto item = [this](const char* Name, const char* Caption, const QKeySequence& Key) {
    QAction* a = pMenu->addAction(QString::fromUtf8(Caption));
    a->setObjectName(QString::fromLatin1(Name));
    a->setShortcut(Key);
    // The action is added to the page as well as to the menu, so its key works while the menu is
    // closed. The context limits it to when the focus is in this page or its children.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  nFindOne = item("nFindOne", "Поиск..", QKeySequence(Qt::ALT | Qt::Key_F3));
  nAgain = item("nAgain", "Повтор", QKeySequence(Qt::Key_F3));
  nReplace = item("nReplace", "Замена ...", QKeySequence(Qt::CTRL | Qt::Key_R));
  pMenu->addSeparator();
  nCheck = item("nCheck", "Сохранение", QKeySequence(Qt::CTRL | Qt::Key_S));
  pMenu->addSeparator();
  nEditSet = item("nEditSet", "Настройка...", QKeySequence());
  connect(nFindOne, &QAction::triggered, this, [this] { SearchReplace(0); });
  connect(nAgain, &QAction::triggered, this, [this] { SearchReplace(1); });
  connect(nReplace, &QAction::triggered, this, [this] { SearchReplace(2); });
  connect(nCheck, &QAction::triggered, this, [this] {
    if (OnSave) OnSave();
  });
  connect(nEditSet, &QAction::triggered, this, [this] {
    EditHighlighterSettings(eText, kSection);
    // The dialog may have changed the hint switch, so it is read again at once. A missing settings
    // file leaves the current value.
    if (TAmbIniFile* ini = ShellUserSettingsFile()) ClickHints = ini->ReadBool(kSection, QStringLiteral("Hint"), true);
  });
  connect(eText, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) { pMenu->popup(eText->mapToGlobal(P)); });
  connect(eText, &QPlainTextEdit::textChanged, this, [this] { UpdateStatusBar(); });
  connect(eText, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    UpdateStatusBar();
    MarkBrackets();
  });
  connect(eText, &QPlainTextEdit::modificationChanged, this, [this] { UpdateStatusBar(); });
  SetEditable(false);
}

TFormulaPage::~TFormulaPage() = default;

// Also disables the save action, and with it Ctrl+S. The constructor ends by calling this with
// false, so the owner has to allow editing explicitly.
void TFormulaPage::SetEditable(bool Value) {
  eText->setReadOnly(!Value);
  nCheck->setEnabled(Value);
}

// The names are collected anew on each call, so global variables defined since the last one
// appear. ShowWordHint stays silent unless LoadComments succeeds.
void TFormulaPage::PrepareOnShow() {
  TSmSysData::Instance();
  TSmCalculator& calc = CalculatorInstance();
  BuildCompletionLists(&calc);
  HintsReady = SmHintData().LoadComments();
  LoadEditorSettings();
}

// DisplayList and InsertList must grow together: entry i of one belongs to entry i of the other,
// and ShowNameCompletion pairs them by index. A null Calc leaves out the global variables and
// nothing else.
void TFormulaPage::BuildCompletionLists(TSmCalculator* Calc) {
  TSmHintData& hints = SmHintData();
  hints.BeginCollect();
  KindLabel = QStringLiteral("Процедура");
  WidestName = QStringLiteral("Печать");
  InsertList.clear();
  DisplayList.clear();
  QStringList words;
  const QString proc = QStringLiteral("Процедура\\column{}\\style{+B}");
  words << QStringLiteral("Печать");
  hints.AddHint(1, QStringLiteral("Печать"), QStringLiteral(" Печать результата"));
  DisplayList << QStringLiteral("Процедура\\column{}\\style{+B}\\style{+B}Печать\\style{-B}Печать результата");
  InsertList << QStringLiteral("Печать");
  for (const TSysFuncDef& f : SysFuncTable()) {
    // A function may have a short and a long name. Each one that is not empty gets its own entry
    // and highlighted word, while the hint is registered once with both names.
    for (const QString& name : {f.Name, f.LongName}) {
      if (name.isEmpty()) continue;
      words << name;
      DisplayList << proc + name + QStringLiteral("\\style{-B}") + f.ParNames;
      // The parameter list is inserted along with the name, so choosing a function leaves a
      // template of the call in the text.
      InsertList << name + f.ParNames;
      if (name.size() > WidestName.size()) WidestName = name;
    }
    hints.AddHint(1, f.Name, f.Hint, f.LongName);
  }
  // Procedure words and variable words are highlighted as separate sets, so the list is handed
  // over here and emptied before the variables are collected.
  HL->SetProcWords(words);
  words.clear();
  if (Calc) {
    TGlbVarList& globals = Calc->Parser().Globals();
    for (int i = 0; i < globals.Count(); ++i) {
      auto* g = dynamic_cast<TGlbVariable*>(globals.Items(i));
      if (!g) continue;
      words << g->Name;
      const QString text = g->System ? QStringLiteral("(системная) ") + g->Description : g->Description;
      hints.AddHint(6, g->Name, text);
      DisplayList << QStringLiteral("Глобальная переменная\\column{}\\style{+B}") + g->Name + QStringLiteral("\\style{-B}") + text;
      InsertList << g->Name;
      KindLabel = QStringLiteral("Глобальная переменная");
    }
  }
  for (const QString& name : TLocVarList::ResultNames()) {
    words << name;
    hints.AddHint(2, name, QString());
    DisplayList << QStringLiteral("Системная переменная\\column{}\\style{+B}") + name + QStringLiteral("\\style{-B}Результат расчета формулы");
    InsertList << name;
  }
  // KindLabel only serves to measure the first column. "Глобальная переменная" has 21 characters
  // and is kept. Without globals the label is still "Процедура" with 9, so the 20 characters of
  // "Системная переменная" take its place.
  if (KindLabel.size() < 20) KindLabel = QStringLiteral("Системная переменная");
  std::vector<TSysParamName> params;
  TSmSysData::Instance().Params().GetParamNames(params);
  for (const TSysParamName& p : params) {
    words << p.Name;
    hints.AddHint(3, p.Name, QString());
    DisplayList << QStringLiteral("Параметр задания\\column{}\\style{+B}") + p.Name;
    InsertList << p.Name;
  }
  HL->SetVarWords(words);
  HL->SetExtWords({});
  const QFontMetrics fm(eText->font());
  cpFunc->setColumnWidth(0, fm.horizontalAdvance(KindLabel) + 32);
  cpFunc->setColumnWidth(1, fm.horizontalAdvance(WidestName) * 3);
}

// Takes the names from the part of the text before the body, which starts at the first "{" or
// "НАЧАЛО". Names that differ in case alone are listed once, in the spelling met first.
QStringList TFormulaPage::LocalVariables(const QString& Text) {
  const int brace = int(Text.indexOf(QLatin1Char('{')));
  const int begin = int(Text.toUpper().indexOf(QStringLiteral("НАЧАЛО")));
  int end = -1;
  // With both marks present the earlier one counts. With one missing its index is -1, so the
  // larger value is the mark that was found: -1 and 12 give 12. Both missing give -1 and an empty
  // result.
  if (brace >= 0 && begin >= 0) end = std::min(brace, begin);
  else end = std::max(brace, begin);
  QStringList out;
  if (end < 0) return out;
  const QString part = Text.left(end);
  int i = 0;
  const int n = int(part.size());
  while (i < n) {
    // A "//" comment is skipped up to the line end, so its words do not turn into variables.
    if (part.at(i) == QLatin1Char('/') && i + 1 < n && part.at(i + 1) == QLatin1Char('/')) {
      while (i < n && part.at(i) != QLatin1Char('\n') && part.at(i) != QLatin1Char('\r')) ++i;
      continue;
    }
    if (!IsIdent(part.at(i))) {
      ++i;
      continue;
    }
    const int s = i;
    while (i < n && IsIdent(part.at(i))) ++i;
    const QString word = part.mid(s, i - s);
    // A number is no variable.
    if (!word.at(0).isDigit() && !out.contains(word, Qt::CaseInsensitive)) out << word;
  }
  return out;
}

// The local variables come first and are read from the current text on every call; the prepared
// lists follow. Both outputs keep the same order.
void TFormulaPage::CompletionLists(QStringList& Display, QStringList& Insert) const {
  Display.clear();
  Insert.clear();
  for (const QString& v : LocalVariables(eText->toPlainText())) {
    Display << QStringLiteral("Локальная переменная\\column{}\\style{+B}") + v;
    Insert << v;
  }
  Display << DisplayList;
  Insert << InsertList;
}

// Walks left from the caret to the bracket of the enclosing call, counting the commas that belong
// to it. In "F(a,G(b,c),", with F a known function, the inner comma is skipped because depth is 1
// there, and Index becomes 2, the third parameter. A bracket with no known function before it does
// not stop the walk. Only the given line is searched, so a call begun on an earlier line gives no
// hint.
bool TFormulaPage::ParamHint(const QString& Line, int Col, QString& Text, int& Index) {
  int i = std::min(Col, int(Line.size())) - 1;
  int commas = 0, depth = 0;
  for (; i >= 0; --i) {
    const QChar c = Line.at(i);
    if (c == QLatin1Char(')')) {
      ++depth;
    } else if (c == QLatin1Char('(')) {
      if (depth > 0) {
        --depth;
        continue;
      }
      int j = i - 1;
      while (j >= 0 && !IsIdent(Line.at(j))) --j;
      const int e = j + 1;
      while (j >= 0 && IsIdent(Line.at(j))) --j;
      const QString word = Line.mid(j + 1, e - j - 1);
      const int f = word.isEmpty() ? -1 : FindSysFunc(word);
      if (f >= 0) {
        const TSysFuncDef& def = SysFuncTable().at(size_t(f));
        // A function without parameters ends the search with no hint, rather than showing one for
        // an outer call.
        if (def.ParNames.isEmpty()) return false;
        Text = def.ParNames;
        Text.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char(' '));
        Text += QLatin1Char(' ');
        Index = commas;
        return true;
      }
    } else if (c == QLatin1Char(',') && depth == 0) {
      ++commas;
    }
  }
  return false;
}

// Widens from the caret in both directions, so a caret inside or at either edge of a word finds
// the whole word. Between two other characters the result is empty.
QString TFormulaPage::WordAtCaret() const {
  const QTextCursor c = eText->textCursor();
  const QString line = c.block().text();
  int s = c.positionInBlock(), e = s;
  while (s > 0 && IsIdent(line.at(s - 1))) --s;
  while (e < line.size() && IsIdent(line.at(e))) ++e;
  return line.mid(s, e - s);
}

void TFormulaPage::UpdateStatusBar() {
  const QTextCursor c = eText->textCursor();
  // The column comes before the line, and both count from 1: offset 4 in the third line shows as
  // 05:03.
  Panels[0]->setText(QString::asprintf("%.2d:%.2d", c.positionInBlock() + 1, c.blockNumber() + 1));
  Panels[1]->setText(eText->document()->isModified() ? QStringLiteral("Изменено") : QString());
  Panels[2]->setText(eText->overwriteMode() ? QStringLiteral("Замена") : QStringLiteral("Вставка"));
}

// Memo and ClickHints may be null and are then skipped. Without a settings file or a highlighter
// nothing is changed.
void LoadZrplSettings(TSynZrplSyn* HL, QPlainTextEdit* Memo, bool* ClickHints, const QString& Section) {
  TAmbIniFile* ini = ShellUserSettingsFile();
  if (!ini || !HL) return;
  try {
    std::vector<TZrplAttr> attrs = TSynZrplSyn::DefaultAttributes();
    for (TZrplAttr& a : attrs) {
      // The default attribute is the fallback for each read, so a key that is missing from the
      // file keeps the standard look of its element.
      a.Foreground = IntToColor(ini->ReadInteger(Section, a.Name + QStringLiteral("_Foreground"), ColorToInt(a.Foreground)));
      a.Background = IntToColor(ini->ReadInteger(Section, a.Name + QStringLiteral("_Background"), ColorToInt(a.Background)));
      ParseStyleText(ini->ReadString(Section, a.Name + QStringLiteral("_Style"), StyleText(a)), a);
    }
    // The attributes are applied after all of them have been read. An exception inside the loop
    // therefore leaves the highlighter as it was, not half changed.
    HL->SetAttributes(attrs);
    if (Memo) {
      QFont f = Memo->font();
      f.setFamily(ini->ReadString(Section, QStringLiteral("Font.Name"), QStringLiteral("Courier New")));
      f.setPointSize(ini->ReadInteger(Section, QStringLiteral("Font.Size"), 10));
      Memo->setFont(f);
    }
    if (ClickHints) *ClickHints = ini->ReadBool(Section, QStringLiteral("Hint"), true);
  } catch (...) {
    // A damaged settings file leaves the rest unread.
  }
}

void TFormulaPage::LoadEditorSettings() { LoadZrplSettings(HL, eText, &ClickHints, kSection); }

// The Body blob holds UTF-8 text. A null record, a failed read or an exception leaves the editor's
// text and its modified mark alone. After a successful load the mark is cleared, so loading does
// not count as an edit.
void TFormulaPage::ShowFormula(TTableRec* Rec) {
  QByteArray body;
  bool read = false;
  try {
    read = Rec && Rec->ReadBlob(QStringLiteral("Body"), body);
  } catch (...) {
    read = false;
  }
  if (read) {
    const QString text = QString::fromUtf8(body);
    eText->setPlainText(text.isEmpty() ? QStringLiteral(" ") : text);
    eText->document()->setModified(false);
  }
  UpdateStatusBar();
}

// Returns true when the text parses; blank text counts as correct. The parser lives for one check,
// while the parse data belongs to the page, is created on first use and is refreshed before every
// run.
bool TFormulaPage::CheckFormula() {
  const QString text = eText->toPlainText();
  if (text.trimmed().isEmpty()) {
    Panels[3]->clear();
    return true;
  }
  auto parser = std::make_unique<TSmParser>();
  parser->CheckOnly = true;
  if (!FParseData) FParseData = std::make_unique<TParseData>();
  parser->SetParseData(FParseData.get());
  FParseData->RefreshData();
  if (parser->RunText(text)) {
    Panels[3]->clear();
    return true;
  }
  // The owner is asked to show this page first, so that the caret and the focus set below land in
  // something the user can see.
  if (OnShowPage) OnShowPage();
  QTextCursor c = eText->textCursor();
  // The position is capped at the text length because QTextCursor refuses one beyond the end and
  // would stay where it was. textCursor() returns a copy, so the moved cursor has to be set back
  // into the editor.
  c.setPosition(std::min(parser->ErrorPos + 1, int(text.size())));
  eText->setTextCursor(c);
  UpdateStatusBar();
  const int line = c.blockNumber() + 1;
  Panels[3]->setText(QStringLiteral("Строка ") + QString::number(line) + QStringLiteral(": ") + parser->ErrorText);
  eText->setFocus();
  ShowMessage(QStringLiteral("Ошибка в строке %1: %2.").arg(line).arg(parser->ErrorText));
  return false;
}

// Rebuilds the popup from scratch, hides what does not fit the word typed so far and gives the
// popup the focus. From then on the event filter receives the keys.
void TFormulaPage::ShowNameCompletion() {
  QStringList display, insert;
  CompletionLists(display, insert);
  cpFunc->clear();
  QFont bold = cpFunc->font();
  bold.setBold(true);
  for (int i = 0; i < display.size(); ++i) {
    const QString d = display.at(i);
    const int at = int(d.indexOf(QStringLiteral("\\column{}")));
    // "\column{}" is 9 characters long, hence at + 9: the kind stands before it, the name and
    // description after it.
    auto* item = new QTreeWidgetItem(cpFunc, {d.left(at), Plain(d.mid(at + 9))});
    item->setFont(1, bold);
    // The text to insert is kept with the item, because the visible text also holds the
    // description. FilterCompletion compares against this same value.
    item->setData(0, Qt::UserRole, insert.value(i));
  }
  // The part of the word typed so far: the identifier characters just left of the caret.
  const QTextCursor c = eText->textCursor();
  const QString line = c.block().text();
  int s = c.positionInBlock();
  while (s > 0 && IsIdent(line.at(s - 1))) --s;
  FTyped = line.mid(s, c.positionInBlock() - s);
  FilterCompletion();
  const QRect r = eText->cursorRect();
  cpFunc->resize(cpFunc->columnWidth(0) + cpFunc->columnWidth(1) + 8, 220);
  cpFunc->move(eText->viewport()->mapToGlobal(r.bottomLeft()));
  cpFunc->show();
  cpFunc->setFocus();
}

void TFormulaPage::FilterCompletion() {
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < cpFunc->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = cpFunc->topLevelItem(i);
    const bool shown = item->data(0, Qt::UserRole).toString().startsWith(FTyped, Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && !first) first = item;
  }
  // When nothing matches, the current item becomes null, and InsertCompletion then closes the list
  // without inserting.
  cpFunc->setCurrentItem(first);
}

// The typed part is selected and replaced, so the name also takes on the spelling of the list:
// with "пе" typed and "Печать" chosen, two characters give way to six. In a read-only editor the
// list just closes.
void TFormulaPage::InsertCompletion() {
  QTreeWidgetItem* item = cpFunc->currentItem();
  cpFunc->hide();
  if (!item || eText->isReadOnly()) return;
  QTextCursor c = eText->textCursor();
  c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(FTyped.size()));
  c.insertText(item->data(0, Qt::UserRole).toString());
  eText->setTextCursor(c);
  eText->setFocus();
}

void TFormulaPage::ShowParamHint() {
  const QTextCursor c = eText->textCursor();
  QString text;
  int index = 0;
  if (!ParamHint(c.block().text(), c.positionInBlock(), text, index)) {
    cpParams->hide();
    return;
  }
  // The text is split first and escaped part by part, so the bold tags added here survive while a
  // "<" in a parameter name stays literal. An index past the last parameter makes nothing bold.
  QStringList parts = text.trimmed().split(QLatin1Char(','));
  for (int i = 0; i < parts.size(); ++i) {
    parts[i] = parts[i].toHtmlEscaped();
    if (i == index) parts[i] = QStringLiteral("<b>") + parts[i] + QStringLiteral("</b>");
  }
  cpParams->setText(parts.join(QLatin1Char(',')));
  // The size must be settled before the move, which uses the label's height to put the hint above
  // the caret line. The completion list opens below it.
  cpParams->adjustSize();
  cpParams->move(eText->viewport()->mapToGlobal(eText->cursorRect().topLeft()) - QPoint(0, cpParams->height() + 2));
  cpParams->show();
}

// The status bar is updated even when no hint follows. A hint needs loaded comments, the user's
// consent in the settings, a word at the caret and a text for that word.
void TFormulaPage::ShowWordHint() {
  UpdateStatusBar();
  if (!HintsReady || !ClickHints) return;
  const QString word = WordAtCaret();
  if (word.isEmpty()) return;
  const QString hint = SmHintData().GetHint(word);
  if (hint.isEmpty()) return;
  if (!FHint) {
    FHint = new QLabel(this);
    FHint->setObjectName(QStringLiteral("WordHint"));
    FHint->setWindowFlags(Qt::ToolTip);
    FHint->setAutoFillBackground(true);
    FHint->setPalette(QPalette(QApplication::palette().color(QPalette::ToolTipBase)));
  }
  FHint->setText(hint);
  const QFontMetrics fm(FHint->font());
  FHint->resize(fm.horizontalAdvance(hint) + 8, fm.height() + 2);
  FHint->move(eText->viewport()->mapToGlobal(eText->cursorRect().bottomLeft() + QPoint(0, 2)));
  FHint->show();
  // Disarmed when shown and armed again by the timer, so the small mouse movement of the click
  // itself does not close the hint.
  HintArmed = false;
  Timer->start();
}

// Marks the bracket beside the caret and its partner. The character left of the caret is tried
// first, and the loop ends after the first bracket that qualifies. An empty list is set too, which
// removes the marks of the previous position.
void TFormulaPage::MarkBrackets() {
  QList<QTextEdit::ExtraSelection> marks;
  const QTextCursor c = eText->textCursor();
  const QString line = c.block().text();
  const int col = c.positionInBlock();
  static const QString open = QStringLiteral("([{"), close = QStringLiteral(")]}");
  for (int at : {col - 1, col}) {
    if (at < 0 || at >= line.size()) continue;
    const QChar ch = line.at(at);
    const bool isOpen = open.contains(ch), isClose = close.contains(ch);
    if (!isOpen && !isClose) continue;
    const int kind = HL->KindAt(line, at);
    // A bracket that the highlighter classes as anything but a key word or symbol is left
    // unmarked.
    if (kind != TSynZrplSyn::tkKey && kind != TSynZrplSyn::tkSymbol) continue;
    const QChar mate = isOpen ? close.at(open.indexOf(ch)) : open.at(close.indexOf(ch));
    const QString all = eText->toPlainText();
    const int pos = c.block().position() + at;
    int depth = 0, match = -1;
    // The scan starts on the bracket itself, so depth becomes 1 at once, and runs right for an
    // opening bracket, left for a closing one. In "(a(b))" from position 0 the depth goes 1, 2, 1,
    // 0 and the partner is at 5. Without a partner match stays -1 and the bracket alone is marked.
    for (int i = pos; isOpen ? i < all.size() : i >= 0; i += isOpen ? 1 : -1) {
      if (all.at(i) == ch) ++depth;
      else if (all.at(i) == mate && --depth == 0) {
        match = i;
        break;
      }
    }
    // The token kind serves as an index into Attributes, so that list must keep the order of the
    // kinds. Bold and italic are copied so that only the colour changes.
    const TZrplAttr& a = HL->Attributes.at(size_t(kind));
    for (int p : {pos, match}) {
      if (p < 0) continue;
      QTextEdit::ExtraSelection s;
      s.cursor = QTextCursor(eText->document());
      s.cursor.setPosition(p);
      s.cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
      s.format.setForeground(Qt::red);
      s.format.setFontWeight(a.Bold ? QFont::Bold : QFont::Normal);
      s.format.setFontItalic(a.Italic);
      marks << s;
    }
    break;
  }
  eText->setExtraSelections(marks);
}

// Kind 0 searches, 1 repeats the last search and 2 replaces. A repeat with no earlier search text
// opens the dialog instead, and otherwise it keeps the last direction.
void TFormulaPage::SearchReplace(int Kind) {
  TSearchState& st = SearchState();
  st.TextAtCaret = true;
  if (Kind == 1) {
    if (st.SearchText.isEmpty()) ShowSearchDialog(eText, false, true);
    else DoSearchReplace(eText, false, st.Backwards, true);
  } else {
    ShowSearchDialog(eText, Kind == 2, true);
  }
  UpdateStatusBar();
}

// For the completion list, returning true keeps the list from handling the key as well. The
// branches for the editor that return true replace its own reaction, while the others only
// schedule or hide popups and let the key through.
bool TFormulaPage::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == cpFunc && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
      InsertCompletion();
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      cpFunc->hide();
      return true;
    }
    if (k->key() == Qt::Key_Backspace || (!k->text().isEmpty() && k->text().at(0).isPrint())) {
      // Typing goes on in the memo; an end-of-token character completes.
      if (k->key() == Qt::Key_Backspace) {
        // FTyped is changed together with the editor's text, which gets the same key below. Should
        // they drift apart, InsertCompletion would replace the wrong number of characters.
        FTyped.chop(1);
      } else if (IsIdent(k->text().at(0))) {
        FTyped += k->text();
      } else {
        // The name goes in before the character that ended it: with "Печать" current, typing "Печ"
        // and then "+" gives "Печать+". The key sent on passes through this filter again as an
        // editor key, so a "." opens a new list.
        InsertCompletion();
        QApplication::sendEvent(eText, Event);
        return true;
      }
      QApplication::sendEvent(eText, Event);
      FilterCompletion();
      return true;
    }
    return false;
  }
  if (Watched == eText && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    // Only Ctrl, Shift and Alt are compared, so other flags, such as the one for the numeric
    // keypad, do not spoil the match.
    const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (k->key() == Qt::Key_Space && mods == Qt::ControlModifier) {
      ShowNameCompletion();
      return true;
    }
    if (k->key() == Qt::Key_Space && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
      ShowParamHint();
      return true;
    }
    if (k->key() == Qt::Key_Insert && mods == 0) {
      eText->setOverwriteMode(!eText->overwriteMode());
      UpdateStatusBar();
      return true;
    }
    if (k->text() == QStringLiteral(".") && !eText->isReadOnly()) {
      // The filter runs before the editor inserts the character. The zero timer puts the list off
      // until the point is in the text and the caret has moved.
      QTimer::singleShot(0, this, [this] { ShowNameCompletion(); });
    } else if (k->text() == QStringLiteral("(")) {
      QTimer::singleShot(600, this, [this] { ShowParamHint(); });
    } else if (cpParams->isVisible() && QStringLiteral("()[].").contains(k->text()) && !k->text().isEmpty()) {
      // Any string contains the empty one, so without the test for empty text, keys such as the
      // arrows would close the parameter hint too.
      cpParams->hide();
    }
  }
  if (Watched == eText && Event->type() == QEvent::KeyRelease) UpdateStatusBar();
  if (Watched == eText->viewport() && Event->type() == QEvent::MouseButtonRelease)
    QTimer::singleShot(0, this, [this] { ShowWordHint(); });
  if (Watched == eText->viewport() && Event->type() == QEvent::MouseMove && HintsReady && ClickHints && HintArmed && FHint) {
    FHint->hide();
    FHint->deleteLater();
    HintArmed = false;
    Timer->stop();
  }
  return QWidget::eventFilter(Watched, Event);
}

/*
 * Implements the SQL console: a script is cut into batches at GO lines and run through one query
 * object, with the results going to a text pane or to one grid per result set. Control goes from
 * ExecClick through RunScript and RunBatches to RunBatch, and FinishRun then picks the page and
 * resets the run's state. The query texts live in the program-wide SqlExecData list, whose
 * CurrentID names the entry in the editors; texts are stored before it moves and loaded after. A
 * console uses either the separate console connection, whose alias it can switch, or the program's
 * current one.
 */
#include "SqlExec.h"

#include "AliasFile.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSplitter.h"
#include "AmbSqlIniFile.h"
#include "AmbUtils.h"
#include "MTable.h"
#include "Prompter.h"
#include "ShellSettings.h"
#include "SqlEditor.h"
#include "SqlHighlighter.h"
#include "SqlScripts.h"
#include "SqlSetForm.h"
#include "SqlUtils.h"
#include "TextCodec.h"
#include "TextSearch.h"
#include "WaitCursor.h"
#include "WindowActions.h"
#include "gridStrings.h"

#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {

// ResultText leaves out the fields past this count.
constexpr int kMaxTextColumns = 256;
// First entry of eAliases. It is a command and no alias, which is why the code connects only for
// an index above 0.
const QString kRefresh = QStringLiteral("<Обновить>");

// Types whose content ResultText replaces by a marker instead of printing it.
bool IsLongType(TFieldType T) {
  switch (T) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: return true;
    default: return false;
  }
}

// A column the statement gave no name.
bool IsUnnamed(const QString& Label) {
  // The prefix test is case-sensitive: "COLUMN1" counts as unnamed, "column1" does not.
  return Label.startsWith(QLatin1String("COLUMN")) || Label == QLatin1String("?column?");
}

// Consoles open now: a fill script's console opens over the console of its grid.
int gOpenConsoles = 0;

// Holds null until ConsoleDatabase fills it, so ShowSqlConsole can ask whether there is a
// connection without making one.
std::unique_ptr<TAmbDatabase>& ConsoleDatabaseHolder() {
  // The list of connections is made first, so that it outlives the console's connection at exit.
  DatabaseList();
  static std::unique_ptr<TAmbDatabase> db;
  return db;
}

}  // namespace

// ---- the query list ----

TSqlExecItem* TSqlExecData::FindItem(int ID) {
  // The result points into Items, so it should not be kept over a change of the list. An unknown
  // ID gives null.
  for (TSqlExecItem& i : Items)
    if (i.ID == ID) return &i;
  return nullptr;
}

// Number is one above the highest in the list and can come back: after 1, 2, 3 lose the 3, the
// next entry is 3 again. ID comes from a counter that Clear leaves alone, so entries are looked up
// by ID.
TSqlExecItem& TSqlExecData::Add() {
  int number = 0;
  for (const TSqlExecItem& i : Items) number = std::max(number, i.Number);
  TSqlExecItem item;
  item.ID = FNextID++;
  item.Number = number + 1;
  Items.push_back(item);
  return Items.back();
}

void TSqlExecData::Remove(int ID) {
  // remove_if moves the kept items to the front and erase cuts off the rest; an unknown ID removes
  // nothing. CurrentID is not touched here, so DropQuery moves it to another entry first.
  Items.erase(std::remove_if(Items.begin(), Items.end(), [ID](const TSqlExecItem& i) { return i.ID == ID; }), Items.end());
}

void TSqlExecData::Clear() {
  Items.clear();
  // Keeps CurrentID from naming an entry that is gone.
  CurrentID = 0;
}

TSqlExecData& SqlExecData() {
  static TSqlExecData data;
  return data;
}

// Makes the connection object on the first call and gives the same one afterwards. It is not
// opened here; ConnectAlias does that.
TAmbDatabase* ConsoleDatabase() {
  std::unique_ptr<TAmbDatabase>& db = ConsoleDatabaseHolder();
  if (!db) {
    db = std::make_unique<TAmbDatabase>();
    db->DatabaseName = QStringLiteral("SqlExecDatabase");
    db->ErrOnNoUsr = false;
    db->SetWithRights(false);
    // Login, password and timeout are copied from the program's connection once, at creation.
    // Later changes there do not reach this object.
    if (TAmbDatabase* current = CurrentDatabase()) {
      db->SetLoginName(current->LoginName());
      db->SetPassword(current->Password());
      db->ConnectionTimeout = current->ConnectionTimeout;
    }
  }
  return db.get();
}

// ---- TGridQuery ----

TGridQuery::TGridQuery(QWidget* Parent) : TGridTools(Parent), FTable(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("GridQuery"));
  FTable->SetName(QStringLiteral("MTable"));
  // The grid shows its own table, which ResultsToGrids fills with a copy, so it does not depend on
  // the console's query, which moves on to the next result and is closed after the run.
  SetDataSet(FTable.get());
  KeepQueryOpen = true;
  SetStoreColumns(false);
  SetAutoSave(false);
  // The add button is the one action offered, and ExecuteRecordAction gives it another meaning: it
  // opens the fill script.
  SetActions(MakeActionSet({actAdd}));
  BtnAdd->setText(QStringLiteral("Заполнение"));
  BtnAdd->setToolTip(QStringLiteral("Скрипт заполнения таблицы"));
  BtnAdd->setProperty("Tag", 2000);
  SetAutoWidth(true);
}

TGridQuery::~TGridQuery() {
  // FTable is destroyed before the base class part of this object, so the grid and the base must
  // let go of it here, or they would be left with a dangling pointer.
  if (Grid) Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

bool TGridQuery::ExecuteRecordAction(int Action) {
  // Other actions go to the base class. For actAdd no record is added: a second console opens with
  // a script made from this grid's data.
  if (Action != actAdd) return TGridTools::ExecuteRecordAction(Action);
  auto* console = qobject_cast<TformSqlExec*>(MasterWindow.data());
  // Without a console as master window, or without a database, the name is empty; the quote mode
  // then falls back to 0 if there is no console.
  ShowFillScript(Grid, FTable.get(), console && console->GetDatabase() ? console->GetDatabase()->DatabaseName : QString(),
                 console ? console->QuoteMode() : 0, QString());
  return false;
}

// ---- TformSqlExec ----

const QString& TformSqlExec::NoDataText() {
  // RunBatch prints this in text mode when the last batch gave no result set.
  static const QString text = QStringLiteral("This command did not return data, and it did not return any rows");
  return text;
}

TformSqlExec::TformSqlExec(QWidget* Parent, bool OwnConnection)
    : TAmbForm(Parent), FQuery(std::make_unique<TAmbQuery>()), FOwnConnection(OwnConnection) {
  setObjectName(QStringLiteral("formSqlExec"));
  setWindowTitle(QStringLiteral("Выполнение запросов"));
  // Counted here and taken back in the destructor, which uses the count to tell whether the query
  // list can go.
  ++gOpenConsoles;
  FQuery->SetParamCheck(false);
  FQuery->AllResults = true;
  BuildControls();
  FillAliases();
  // Switching aliases reopens the console's own connection, so the list is of no use over the
  // program's connection.
  eAliases->setEnabled(FOwnConnection);
  if (FOwnConnection) {
    TAmbDatabase* db = ConsoleDatabase();
    // The login that ConnectAlias puts back after an alias change. It starts as the connection's
    // present one and is renewed after each successful open.
    FRememberedLogin = db->LoginName();
    FRememberedPassword = db->Password();
  }
  FQuery->SetDatabaseName(GetDatabase() ? GetDatabase()->DatabaseName : QString());
  // False matters here: this console's editors are still blank, and storing them would overwrite
  // the current entry of a console underneath.
  NewQuery(false);
  setWindowState(windowState() | Qt::WindowMaximized);
}

TformSqlExec::~TformSqlExec() {
  // Done while the form is still whole, since the grids have it as their master window.
  FreeGrids();
  // The list goes with the last console; one opened over another leaves the other's queries.
  if (--gOpenConsoles == 0) SqlExecData().Clear();
}

void TformSqlExec::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  MainMenu = new QMenuBar(this);
  layout->setMenuBar(MainMenu);
  // Makes a named action and adds it to the form as well, so that its shortcut does not hang on
  // the menu alone. A null Slot leaves the connecting to the caller, which is done below for
  // lambdas.
  auto item = [this](const char* Name, const QString& Caption, const QKeySequence& Key, void (TformSqlExec::*Slot)()) {
    auto* a = new QAction(Caption, this);
    a->setObjectName(QString::fromLatin1(Name));
    if (!Key.isEmpty()) {
      a->setShortcut(Key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    if (Slot) connect(a, &QAction::triggered, this, Slot);
    addAction(a);
    return a;
  };
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  nLoad = item("nLoad", QStringLiteral("Открыть"), QKeySequence(Qt::CTRL | Qt::Key_O), &TformSqlExec::LoadClick);
  nSave = item("nSave", QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S), &TformSqlExec::nSaveClick);
  nSaveAs = item("nSaveAs", QStringLiteral("Сохранить как ..."), {}, &TformSqlExec::SaveAsClick);
  nExit = item("nExit", QStringLiteral("Выход"), {}, nullptr);
  connect(nExit, &QAction::triggered, this, [this] { close(); });
  file->addActions({nLoad, nSave, nSaveAs});
  file->addSeparator();
  file->addAction(nExit);
  QMenu* query = MainMenu->addMenu(QStringLiteral("Запрос"));
  nExec = item("nExec", QStringLiteral("Выполнить"), QKeySequence(Qt::CTRL | Qt::Key_E), &TformSqlExec::ExecClick);
  nChangePage = item("nChangePage", QStringLiteral("Смена страницы"), QKeySequence(Qt::CTRL | Qt::Key_Tab), &TformSqlExec::ChangePage);
  nFind = item("nFind", QStringLiteral("Найти текст ..."), QKeySequence(Qt::CTRL | Qt::Key_F), nullptr);
  connect(nFind, &QAction::triggered, this, [this] { ShowSearchDialog(ActiveEditor(), false); });
  nFindAgain = item("nFindAgain", QStringLiteral("Найти далее"), QKeySequence(Qt::Key_F3), nullptr);
  connect(nFindAgain, &QAction::triggered, this, [this] { DoSearchReplace(ActiveEditor(), false, SearchState().Backwards); });
  nReplace = item("nReplace", QStringLiteral("Заменить текст ..."), QKeySequence(Qt::CTRL | Qt::Key_R), nullptr);
  connect(nReplace, &QAction::triggered, this, [this] { ShowSearchDialog(ActiveEditor(), true); });
  nResultAsGrid = item("nResultAsGrid", QStringLiteral("Результат как таблица"), {}, &TformSqlExec::ToggleResultAsGrid);
  nResultAsGrid->setCheckable(true);
  nResultOnlySucces = item("nResultOnlySucces", QStringLiteral("Не показывать пустые результаты"), {}, &TformSqlExec::ToggleResultOnlySucces);
  nResultOnlySucces->setCheckable(true);
  query->addActions({nExec, nChangePage});
  query->addSeparator();
  query->addActions({nFind, nFindAgain, nReplace});
  query->addSeparator();
  query->addActions({nResultAsGrid, nResultOnlySucces});
  QMenu* tools = MainMenu->addMenu(QStringLiteral("Утилиты"));
  nView = item("nView", QStringLiteral("Просмотр таблицы ..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T), &TformSqlExec::ViewTable);
  nGenSql = item("nGenSql", QStringLiteral("Скрипт создания таблицы..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), &TformSqlExec::GenSqlClick);
  nSetEdit = item("nSetEdit", QStringLiteral("Настройка редактора ..."), {}, nullptr);
  connect(nSetEdit, &QAction::triggered, this, [this] {
    // The settings dialog works on eSql; its font is copied over so that both editors look alike.
    if (EditSqlEditorSettings(eSql)) eRes->SetEditorFont(eSql->EditorFont());
  });
  tools->addActions({nView, nGenSql});
  nIdents = tools->addMenu(QStringLiteral("Ограничители имен при генерации"));
  nIdentNone = item("nIdentNone", QStringLiteral("Отсутствуют"), {}, nullptr);
  nIdentQuoted = item("nIdentQuoted", QStringLiteral("\"\" - Двойные кавычки"), {}, nullptr);
  // The tags 0 and 1 are the values of FQuoteMode. The lambda captures tag by value, because the
  // variable goes on counting in the loop.
  int tag = 0;
  for (QAction* a : {nIdentNone, nIdentQuoted}) {
    a->setCheckable(true);
    a->setProperty("Tag", tag);
    connect(a, &QAction::triggered, this, [this, tag] { SetQuoteMode(tag); });
    nIdents->addAction(a);
    ++tag;
  }
  tools->addSeparator();
  tools->addAction(nSetEdit);

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(ToolBar);
  auto button = [this](const char* Name, const QString& Caption, const QString& Hint) {
    QAction* a = ToolBar->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint);
    return a;
  };
  BtnNew = button("BtnNew", QStringLiteral("Новый"), QStringLiteral("Новый запрос"));
  connect(BtnNew, &QAction::triggered, this, [this] { NewQuery(true); });
  BtnOpen = button("BtnOpen", QStringLiteral("Открыть"), QStringLiteral("Открыть Ctrl+O"));
  connect(BtnOpen, &QAction::triggered, this, &TformSqlExec::LoadClick);
  BtnSave = button("BtnSave", QStringLiteral("Сохранить"), QStringLiteral("Сохранить Ctrl+S"));
  connect(BtnSave, &QAction::triggered, this, &TformSqlExec::nSaveClick);
  EDOS = new QCheckBox(QStringLiteral("DOS"), ToolBar);
  EDOS->setObjectName(QStringLiteral("EDOS"));
  ToolBar->addWidget(EDOS);
  ToolBar->addSeparator();
  ToolBar->addWidget(new QLabel(QStringLiteral(" Базы "), ToolBar));
  eAliases = new QComboBox(ToolBar);
  eAliases->setObjectName(QStringLiteral("eAliases"));
  eAliases->setMinimumWidth(110);
  ToolBar->addWidget(eAliases);
  // Qt emits activated for a choice by the user and not for setCurrentIndex. Code that selects an
  // alias itself therefore has to call ConnectAlias as well.
  connect(eAliases, &QComboBox::activated, this, &TformSqlExec::AliasChosen);
  ToolBar->addWidget(new QLabel(QStringLiteral(" Запросы "), ToolBar));
  eQuerys = new QComboBox(ToolBar);
  eQuerys->setObjectName(QStringLiteral("eQuerys"));
  eQuerys->setMinimumWidth(170);
  eQuerys->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  eQuerys->setMinimumContentsLength(20);
  ToolBar->addWidget(eQuerys);
  connect(eQuerys, &QComboBox::activated, this, &TformSqlExec::ChooseQuery);
  ToolBar->addSeparator();
  BtnExec = button("BtnExec", QStringLiteral("Выполнить"), QStringLiteral("Выполнить Ctrl-E"));
  connect(BtnExec, &QAction::triggered, this, &TformSqlExec::ExecClick);
  // What a user of the old server would not expect.
  const QString help = QStringLiteral(
      "Строки \"GO\" делят текст на пакеты, пакеты выполняются по очереди. Пакет из нескольких операторов "
      "сервер выполняет как одну неявную транзакцию: ошибка в любом операторе отменяет весь пакет.");
  for (QAction* a : {BtnExec, nExec}) a->setWhatsThis(help);
  BtnExec->setStatusTip(help);
  BtnDrop = button("BtnDrop", QStringLiteral("Удалить"), QStringLiteral("Удалить текущий запрос"));
  connect(BtnDrop, &QAction::triggered, this, &TformSqlExec::DropQuery);

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  layout->addWidget(Pages, 1);
  auto page = [this](const char* Name) {
    auto* w = new QWidget(Pages);
    w->setObjectName(QString::fromLatin1(Name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
  };
  pgSql = page("pgSql");
  eSql = new TSqlEditor(pgSql);
  eSql->setObjectName(QStringLiteral("eSql"));
  eSql->setWhatsThis(help);
  pgSql->layout()->addWidget(eSql);
  pgGrid = page("pgGrid");
  pGrid = new QScrollArea(pgGrid);
  pGrid->setObjectName(QStringLiteral("pGrid"));
  // The splitter fills the visible area until the minimum height set by ArrangeGrids exceeds it;
  // from then on the area scrolls.
  pGrid->setWidgetResizable(true);
  pGrid->setFrameShape(QFrame::NoFrame);
  FGridSplitter = new TAmbSplitter(Qt::Vertical);
  FGridSplitter->setHandleWidth(2);
  pGrid->setWidget(FGridSplitter);
  pgGrid->layout()->addWidget(pGrid);
  pgText = page("pgText");
  eRes = new TSqlEditor(pgText);
  eRes->setObjectName(QStringLiteral("eRes"));
  pgText->layout()->addWidget(eRes);
  // The order of the tabs is fixed: other methods address the tables page as 1 and the text page
  // as 2.
  Pages->addTab(pgSql, QStringLiteral("Запрос"));
  Pages->addTab(pgGrid, QStringLiteral("Таблицы"));
  Pages->addTab(pgText, QStringLiteral("Текст"));
  // Hidden until a run leaves grids to show or the grid mode is switched on.
  Pages->setTabVisible(1, false);

  StatusBar = new QStatusBar(this);
  auto label = [this](const QString& Text, int Width) {
    auto* l = new QLabel(Text, StatusBar);
    l->setMinimumWidth(Width);
    l->setAlignment(Qt::AlignCenter);
    StatusBar->addWidget(l);
    return l;
  };
  StatusCaret = label(QStringLiteral("00:00"), 60);
  StatusModified = label(QString(), 70);
  StatusInsert = label(QStringLiteral("Вставка"), 60);
  StatusFile = label(QString(), 200);
  StatusFile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(StatusBar);

  connect(eSql, &QPlainTextEdit::textChanged, this, [this] {
    UpdateStatus();
    RefreshSaveEnabled();
  });
  connect(eSql, &QPlainTextEdit::cursorPositionChanged, this, &TformSqlExec::UpdateStatus);
  connect(eRes, &QPlainTextEdit::cursorPositionChanged, this, &TformSqlExec::UpdateStatus);
  connect(eRes, &QPlainTextEdit::textChanged, this, &TformSqlExec::RefreshSaveEnabled);
  // The page decides which editor the status bar and the save commands refer to, so both are
  // refreshed on a change.
  connect(Pages, &QTabWidget::currentChanged, this, [this] {
    UpdateStatus();
    RefreshSaveEnabled();
  });
  eSql->installEventFilter(this);
  eRes->installEventFilter(this);
  resize(900, 640);
}

bool TformSqlExec::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == eSql || Watched == eRes) && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // A plain Insert switches the overwrite mode of the editor it was pressed in and is consumed.
    // With a modifier, as in Shift+Insert, the key goes on to the editor.
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
      auto* editor = static_cast<TSqlEditor*>(Watched);
      editor->setOverwriteMode(!editor->overwriteMode());
      UpdateStatus();
      return true;
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}

QString TformSqlExec::SettingsSection() const { return ClassNameWithoutT(this); }

// Can be null when the console works over the program's connection and there is none, so callers
// test it. With the console's own connection it is not null.
TAmbDatabase* TformSqlExec::GetDatabase() const { return FOwnConnection ? ConsoleDatabase() : CurrentDatabase(); }

void TformSqlExec::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window. They must not jump back to the query page or read the settings again.
  if (!Event->spontaneous()) FormShow();
}

// Puts the stored settings into fields, menu checks and tab titles. Without a settings store the
// defaults are: results as grids, empty results shown, no quoting.
void TformSqlExec::FormShow() {
  ApplySqlEditorSettings(eSql);
  eRes->SetEditorFont(eSql->EditorFont());
  Pages->setCurrentWidget(pgSql);
  TAmbIniFile* ini = UserSettingsFile();
  FResultAsGrid = ini ? ini->ReadBool(SettingsSection(), QStringLiteral("SqlExecAsTabl"), true) : true;
  FResultOnlySucces = ini ? ini->ReadBool(SettingsSection(), QStringLiteral("SqlExecResultOnlySucces"), false) : false;
  nResultAsGrid->setChecked(FResultAsGrid);
  nResultOnlySucces->setChecked(FResultOnlySucces);
  Pages->setTabText(2, FResultAsGrid ? QStringLiteral("Сообщения") : QStringLiteral("Текст"));
  // This section name is written out, unlike the two settings above; SetQuoteMode writes to the
  // same section and key, and the two must stay in step.
  int mode = ini ? ini->ReadInteger(QStringLiteral("FormSqlExec"), QStringLiteral("ScriptQuoted"), 0) : 0;
  // Only "none" and double quotes are offered; any other stored value reads as none.
  if (mode != 1) mode = 0;
  FQuoteMode = mode;
  nIdentNone->setChecked(mode == 0);
  nIdentQuoted->setChecked(mode == 1);
  eSql->setFocus();
  UpdateStatus();
  RefreshSaveEnabled();
}

void TformSqlExec::resizeEvent(QResizeEvent* Event) {
  TAmbForm::resizeEvent(Event);
  // The height of each grid is a share of the visible area, so it is worked out again.
  ArrangeGrids();
}

// ---- aliases ----

void TformSqlExec::FillAliases() {
  // While this is set AliasChosen returns at once, so filling the list cannot start a connection.
  FFillingAliases = true;
  QStringList names;
  ReadAliasNames(names);
  names.sort(Qt::CaseInsensitive);
  QStringList entries{kRefresh};
  for (const QString& n : names) {
    QString e = n;
    // Makes a repeated name unique by replacing its last character: a second "Main" becomes
    // "Mai.>", a third "Mai..>". The text grows by one character on each pass, so the loop ends.
    while (entries.contains(e)) {
      e.chop(1);
      e += QStringLiteral(".>");
    }
    entries << e;
  }
  eAliases->clear();
  eAliases->addItems(entries);
  FFillingAliases = false;
}

void TformSqlExec::AliasChosen(int Index) {
  if (FFillingAliases) return;
  // The refresh entry reads the names again and stays selected; the connection is left as it is.
  if (Index == 0) {
    FillAliases();
    eAliases->setCurrentIndex(0);
    return;
  }
  const QString alias = eAliases->itemText(Index);
  // The entry takes the new alias only after the connection was opened.
  if (ConnectAlias(alias, false))
    if (TSqlExecItem* item = SqlExecData().FindItem(SqlExecData().CurrentID)) item->AliasName = alias;
}

// Moves the console's connection to another alias. True means that a new connection was opened;
// false covers both a failure and having nothing to do: an empty name, the alias already set, or a
// console over the program's connection. Retry marks the attempt to get back to the previous
// alias.
bool TformSqlExec::ConnectAlias(const QString& Alias, bool Retry) {
  TAmbDatabase* db = ConsoleDatabase();
  if (Alias.isEmpty() || !FOwnConnection || Alias.compare(db->AliasName(), Qt::CaseInsensitive) == 0) return false;
  const QString previous = db->AliasName();
  // The query is closed before the connection under it is closed and given another alias.
  FQuery->Close();
  db->Close();
  db->SetAliasName(Alias);
  // After the switch the connection may hold another login; the last one that worked is put back
  // before opening.
  if (db->LoginName() != FRememberedLogin || db->Password() != FRememberedPassword) {
    db->SetLoginName(FRememberedLogin);
    db->SetPassword(FRememberedPassword);
  }
  try {
    TWaitCursor wait;
    db->Open();
    // Reached only if Open did not throw, so a failed login is not remembered.
    FRememberedLogin = db->LoginName();
    FRememberedPassword = db->Password();
    FQuery->CommandTimeout = db->CommandTimeout;
    FCurrentAlias = Alias;
    return true;
  } catch (const std::exception& e) {
    QString message;
    ErrorNumberOf(e, message);
    eRes->setPlainText(message);
    Pages->setCurrentWidget(pgText);
    Pages->setTabVisible(1, false);
    // Goes back once: if B fails after A, A is tried with Retry set, and a failure of A then ends
    // the matter instead of calling again.
    if (!Retry && !previous.isEmpty()) ConnectAlias(previous, true);
    return false;
  }
}

// Alias is looked up in the list of databases and replaced by the alias of the one found. An empty
// or unknown name gives the alias of the program's current connection.
void TformSqlExec::SetAlias(const QString& Alias) {
  TAmbVirtualDatabase* listed = DatabaseList().FindDatabase(Alias);
  QString alias = listed && !Alias.isEmpty() ? listed->AliasName() : (CurrentDatabase() ? CurrentDatabase()->AliasName() : QString());
  FQuery->Close();
  if (TAmbDatabase* db = GetDatabase()) {
    FQuery->SetDatabaseName(db->DatabaseName);
    FQuery->CommandTimeout = db->CommandTimeout;
  }
  int index = eAliases->findText(alias, Qt::MatchFixedString);
  // An alias that is not in the list selects the refresh entry, and no connection is attempted.
  if (index < 0) index = 0;
  eAliases->setCurrentIndex(index);
  // Returns at once for a console without its own connection; the list then merely displays the
  // alias.
  if (index > 0) ConnectAlias(eAliases->itemText(index), false);
  // Comes last so that the new entry records the alias selected above. It also resets both
  // editors, so callers put in their text after SetAlias.
  NewQuery(false);
}

void TformSqlExec::SetFileName(const QString& Name) {
  // The name goes to the page that is shown now, so a caller must select the page first, as
  // ShowSqlConsole does.
  if (Pages->currentWidget() == pgSql) FSqlFileName = Name;
  else FTxtFileName = Name;
  UpdateStatus();
}

// ---- queries ----

void TformSqlExec::StoreCurrent() {
  // Does nothing if CurrentID names no entry. The alias kept is the one shown in the list.
  if (TSqlExecItem* item = SqlExecData().FindItem(SqlExecData().CurrentID)) {
    item->SqlText = eSql->toPlainText();
    item->ResultText = eRes->toPlainText();
    item->AliasName = FOwnConnection ? eAliases->currentText() : QString();
  }
}

// Counterpart of StoreCurrent: CurrentID must already name the entry to show. It overwrites both
// editors without saving them.
void TformSqlExec::LoadCurrent() {
  TSqlExecItem* item = SqlExecData().FindItem(SqlExecData().CurrentID);
  if (!item) return;
  eSql->setPlainText(item->SqlText);
  eRes->setPlainText(item->ResultText);
  if (FOwnConnection && !item->AliasName.isEmpty()) {
    const int index = eAliases->findText(item->AliasName, Qt::MatchFixedString);
    // Skips an alias that has left the list, and also the refresh entry, which an entry holds as
    // its alias if no other was selected when it was stored.
    if (index > 0) {
      eAliases->setCurrentIndex(index);
      ConnectAlias(item->AliasName, false);
    }
  }
}

// Adds an entry and makes it current. ByUser stores the entry being left; the internal callers
// pass false, as they have no text in the editors to keep.
void TformSqlExec::NewQuery(bool ByUser) {
  if (ByUser) StoreCurrent();
  TSqlExecItem& item = SqlExecData().Add();
  item.AliasName = FOwnConnection ? eAliases->currentText() : QString();
  SqlExecData().CurrentID = item.ID;
  FFillingQuerys = true;
  // The ID travels as item data; ChooseQuery and DropQuery read it from there, since captions and
  // positions change.
  eQuerys->addItem(QStringLiteral("№ %1 Новый запрос").arg(item.Number), item.ID);
  eQuerys->setCurrentIndex(eQuerys->count() - 1);
  FFillingQuerys = false;
  Pages->setCurrentWidget(pgSql);
  // A single space stands for an empty editor. AppendResult takes it as such in eRes, and
  // RefreshSaveEnabled trims it away.
  eSql->setPlainText(QStringLiteral(" "));
  eRes->setPlainText(QStringLiteral(" "));
}

void TformSqlExec::ChooseQuery(int Index) {
  if (FFillingQuerys || Index < 0) return;
  const int id = eQuerys->itemData(Index).toInt();
  // Choosing the current entry again leaves the editors alone; loading it would bring back the
  // texts last stored.
  if (id == SqlExecData().CurrentID) return;
  // Applies when the method is called directly; after a choice by the user the index is already
  // set.
  if (eQuerys->currentIndex() != Index) {
    FFillingQuerys = true;
    eQuerys->setCurrentIndex(Index);
    FFillingQuerys = false;
  }
  // The order is essential: StoreCurrent writes to the entry CurrentID names, so it must run
  // before the change, and LoadCurrent after it.
  StoreCurrent();
  SqlExecData().CurrentID = id;
  LoadCurrent();
}

void TformSqlExec::DropQuery() {
  // The console keeps at least one entry, so dropping the last one starts a fresh one.
  if (eQuerys->count() < 2) {
    SqlExecData().Clear();
    eQuerys->clear();
    NewQuery(false);
    return;
  }
  const int index = eQuerys->currentIndex();
  const int id = eQuerys->itemData(index).toInt();
  FFillingQuerys = true;
  eQuerys->removeItem(index);
  // The entry before the dropped one becomes current: dropping 2 selects 1. Dropping 0 selects the
  // one that moves up to 0.
  const int next = index > 0 ? index - 1 : 0;
  eQuerys->setCurrentIndex(next);
  FFillingQuerys = false;
  SqlExecData().CurrentID = eQuerys->itemData(next).toInt();
  // No StoreCurrent before this, since the text in the editors belongs to the dropped entry.
  LoadCurrent();
  SqlExecData().Remove(id);
}

// ---- running ----

QList<QStringList> TformSqlExec::SplitBatches(const QStringList& Lines) {
  QList<QStringList> batches;
  QStringList current;
  // Drops the empty lines at the end of a batch and adds the batch only if something is left, so
  // two GO lines in a row give no empty batch. A line of spaces is not empty and stays.
  auto flush = [&] {
    while (!current.isEmpty() && current.last().isEmpty()) current.removeLast();
    if (!current.isEmpty()) batches << current;
    current.clear();
  };
  for (const QString& line : Lines) {
    // Spaces after GO are ignored and so is its case, but a space before it makes it an ordinary
    // line. "SELECT 1", "GO", "", "go", "SELECT 2" gives two batches. The copy serves the test;
    // the batch keeps the line unchanged.
    QString t = line;
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    if (t.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) flush();
    else current << line;
  }
  // The last batch needs no GO after it.
  flush();
  return batches;
}

// Works in two passes, because a column's width is known only after the last row: the first
// collects the texts and the widest one per column, the second pads them. A column "ID" with the
// values 7 and 1234 gets the width 4, hence four dashes under its name.
QStringList TformSqlExec::ResultText(TDataSet* DataSet) {
  const int columns = std::min(DataSet->FieldCount(), kMaxTextColumns);
  std::vector<int> widths(size_t(columns), 0);
  for (int c = 0; c < columns; ++c) {
    const QString label = DataSet->Fields(c)->DisplayLabel();
    // An unnamed column gets a blank heading, so one dash is enough unless its values are wider.
    widths[size_t(c)] = IsUnnamed(label) ? 1 : int(label.size());
  }
  auto cellText = [](const TField* f) {
    const bool isLong = IsLongType(f->DataType());
    // The case tells the long fields apart: "(blob)" is null, "(BLOB)" has content.
    if (f->IsNull()) return isLong ? QStringLiteral("(blob)") : QStringLiteral("(null)");
    return isLong ? QStringLiteral("(BLOB)") : f->Text();
  };
  std::vector<QStringList> rows;
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
    QStringList row;
    for (int c = 0; c < columns; ++c) {
      const TField* f = DataSet->Fields(c);
      const QString text = cellText(f);
      // All three markers are 6 characters long.
      const int width = f->IsNull() || IsLongType(f->DataType()) ? 6 : int(text.size());
      widths[size_t(c)] = std::max(widths[size_t(c)], width);
      row << text;
    }
    rows.push_back(row);
  }
  QStringList header, underline;
  for (int c = 0; c < columns; ++c) {
    const QString label = DataSet->Fields(c)->DisplayLabel();
    header << (IsUnnamed(label) ? QString() : label).leftJustified(widths[size_t(c)]);
    underline << QString(widths[size_t(c)], QLatin1Char('-'));
  }
  QStringList out{header.join(QLatin1Char(' ')), underline.join(QLatin1Char(' '))};
  for (QStringList& row : rows) {
    for (int c = 0; c < columns; ++c) row[c] = row[c].leftJustified(widths[size_t(c)]);
    out << row.join(QLatin1Char(' '));
  }
  // The empty lines around the count separate this result from the next one.
  out << QString() << QStringLiteral("(%1 row(s) affected)").arg(rows.size()) << QString();
  return out;
}

void TformSqlExec::AppendResult(const QStringList& Lines) {
  QString text = eRes->toPlainText();
  // The lone space is the placeholder for an empty pane and must not become its first line.
  if (text == QLatin1String(" ")) text.clear();
  for (const QString& l : Lines) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += l;
  }
  eRes->setPlainText(text);
}

void TformSqlExec::FreeGrids() {
  for (TGridListItem& item : FGrids) {
    if (item.Grid) {
      // The grid goes before the panel, its Qt parent, which would otherwise delete it without
      // this close.
      item.Grid->close();
      delete item.Grid.data();
    }
    delete item.Panel.data();
  }
  FGrids.clear();
}

void TformSqlExec::ExecClick() {
  // Qt separates the lines of a selection by U+2029. Without the replacement RunScript would see
  // one long line and find no GO in it.
  const QString selected = eSql->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
  RunScript(selected.isEmpty() ? eSql->toPlainText() : selected);
}

void TformSqlExec::RunScript(const QString& Text) {
  // RunBatches does not remove the grids of the previous run, so its callers do; ViewTable does
  // the same.
  FreeGrids();
  RunBatches(Text.split(QLatin1Char('\n')));
}

void TformSqlExec::RunBatches(const QStringList& Lines) {
  TWaitCursor wait;
  eRes->setPlainText(QStringLiteral(" "));
  FQuery->SQL().Assign(Lines);
  if (TAmbDatabase* db = GetDatabase()) {
    // The program's current connection may have changed since the last run, so the query is bound
    // again when the names differ.
    if (FQuery->DatabaseName().compare(db->DatabaseName, Qt::CaseInsensitive) != 0) {
      FQuery->Close();
      FQuery->SetDatabaseName(db->DatabaseName);
    }
  }
  try {
    const QList<QStringList> batches = SplitBatches(Lines);
    // RunBatch reports query and standard errors in the text pane and returns, so the batches
    // after a failed one still run.
    for (int i = 0; i < batches.size(); ++i) {
      FQuery->Close();
      FQuery->SQL().Assign(batches[i]);
      RunBatch(batches[i], i == batches.size() - 1);
    }
  } catch (...) {
    // Whatever still escapes, the query is closed and the flags are reset before it travels on;
    // otherwise the next run would start with them set.
    FinishRun();
    throw;
  }
  FinishRun();
}

void TformSqlExec::FinishRun() {
  const bool grids = FResultAsGrid && !FGrids.empty();
  // Shown before ArrangeGrids, which takes its measure from the visible area of that page.
  Pages->setTabVisible(1, grids);
  if (grids) ArrangeGrids();
  // An error takes precedence and shows the messages. Next come the results, as grids or text. If
  // there were none and empty results are not wanted, the page stays as it is.
  if (FErrorShown) Pages->setCurrentWidget(pgText);
  else if (FHasResult || !FResultOnlySucces) Pages->setCurrentWidget(FResultAsGrid && FHasResult ? pgGrid : pgText);
  FQuery->Close();
  FQuery->SQL().Clear();
  // Cleared after the page was chosen by them, so that the next run starts afresh.
  FHasResult = false;
  FErrorShown = false;
  UpdateStatus();
}

void TformSqlExec::RunBatch(const QStringList& Batch, bool Last) {
  // Server messages of the batch are shown like errors.
  QStringList notices;
  auto previous = AmbHooks::MonitorNotice;
  TAmbVirtualDatabase* connection = FQuery->Connection();
  // The handler is replaced while Open runs and passes every notice on to the previous one.
  // Notices of other connections are not collected.
  AmbHooks::MonitorNotice = [&notices, previous, connection](TAmbVirtualDatabase* Connection, const QString& Text) {
    if (Connection == connection) notices << Text;
    if (previous) previous(Connection, Text);
  };
  try {
    try {
      FQuery->Open();
    } catch (...) {
      // The handler refers to the local list, so it must be taken out on this path too, before the
      // error goes to the outer handlers.
      AmbHooks::MonitorNotice = previous;
      throw;
    }
    AmbHooks::MonitorNotice = previous;
    // Thrown before the results are looked at, so a batch with notices displays their text and no
    // rows.
    if (!notices.isEmpty()) throw EAmbError(notices.join(QStringLiteral("\r\n")));
    if (FQuery->Active()) {
      if (FQuery->FieldCount() > 0) FHasResult = true;
      if (FResultAsGrid) ResultsToGrids();
      else ResultsToText();
    }
  } catch (const EQueryException& e) {
    // A statement without a result set, such as an UPDATE, arrives here as an exception and is
    // told from real errors by its text. It is no error, and only the last batch in text mode
    // reports it.
    if (e.Message() == NoResultSetText()) {
      if (Last && !FResultAsGrid) AppendResult({NoDataText()});
    } else {
      AppendResult({e.Message()});
      FErrorShown = true;
    }
  } catch (const std::exception& e) {
    QString message;
    ErrorNumberOf(e, message);
    AppendResult({message});
    FErrorShown = true;
  }
  // The current entry takes the batch's first line as its caption.
  const int index = eQuerys->currentIndex();
  // Runs for every batch, so the last one names the entry. For the second entry in the list,
  // "SELECT * FROM t" gives "№ 2 SELECT * FROM t"; the line is cut at 30 characters.
  if (index >= 0) eQuerys->setItemText(index, QStringLiteral("№ %1 ").arg(index + 1) + Batch.value(0).left(30));
  // Keeps the list up to date after each batch, including the messages shown so far.
  StoreCurrent();
}

void TformSqlExec::ResultsToText() {
  QStringList out;
  for (;;) {
    // The current result is printed first and the next one fetched after it, as Open has already
    // placed the query on the first.
    out << ResultText(FQuery.get());
    try {
      if (!FQuery->NextResultSet()) break;
    } catch (const std::exception& e) {
      QString message;
      ErrorNumberOf(e, message);
      // An error in a later result ends the loop, but the results before it are still shown.
      out << message;
      FErrorShown = true;
      break;
    }
  }
  AppendResult(out);
}

void TformSqlExec::ResultsToGrids() {
  for (;;) {
    try {
      auto* panel = new QWidget;
      panel->setObjectName(QStringLiteral("GridPanel%1").arg(FGrids.size() + 1));
      auto* l = new QVBoxLayout(panel);
      l->setContentsMargins(0, 0, 0, 0);
      FGridSplitter->addWidget(panel);
      auto* grid = new TGridQuery;
      grid->SetMasterWindow(this);
      // Structure and records are copied into the grid's own table, so that all grids can stay
      // open while the query moves through its results.
      grid->Table()->CopyStructure(FQuery.get());
      grid->Table()->Open();
      FQuery->First();
      TMTable::CopyRecords(FQuery.get(), grid->Table(), 0);
      grid->Table()->First();
      grid->setParent(panel, Qt::Widget);
      l->addWidget(grid);
      grid->show();
      // Listed once it is filled and shown, so FinishRun opens the tables page only if at least
      // one grid succeeded.
      FGrids.push_back({panel, grid});
      AppendResult({QStringLiteral("(%1 row(s) affected)").arg(grid->Table()->RecordCount()), QString()});
    } catch (...) {
      // A result that cannot be shown as a grid is left out.
    }
    // Kept apart from the block above: a result that cannot be displayed is passed over, while an
    // error in fetching the next one ends the loop and is reported.
    try {
      if (!FQuery->NextResultSet()) break;
    } catch (const std::exception& e) {
      QString message;
      ErrorNumberOf(e, message);
      AppendResult({message});
      FErrorShown = true;
      break;
    }
  }
}

void TformSqlExec::ArrangeGrids() {
  if (FGrids.empty() || !FGridSplitter) return;
  // An equal share, but at least 200. Three grids in 900 pixels get 296 each. In 500 pixels the
  // share would be 162, so each gets 200, and the splitter's minimum of 606 makes the area scroll.
  const int height = std::max(200, pGrid->viewport()->height() / int(FGrids.size()) - 4);
  QList<int> sizes;
  for (TGridListItem& item : FGrids) {
    // A single grid has no minimum and simply fills the page.
    if (item.Panel) item.Panel->setMinimumHeight(FGrids.size() == 1 ? 0 : height);
    sizes << height;
  }
  FGridSplitter->setSizes(sizes);
  FGridSplitter->setMinimumHeight(FGrids.size() == 1 ? 0 : (height + 2) * int(FGrids.size()));
  pGrid->ensureVisible(0, 0);
}

// ---- utilities ----

QStringList TformSqlExec::TableNames() {
  QStringList names;
  // A query of its own, so the console's FQuery is not disturbed.
  TAmbQuery q;
  q.SetDatabaseName(GetDatabase() ? GetDatabase()->DatabaseName : QString());
  // Takes ordinary and partitioned tables that the search path reaches without a schema name,
  // because the names are later used unqualified.
  q.SQL().SetText(QStringLiteral(
      "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace\n"
      "WHERE c.relkind IN ('r', 'p') AND pg_table_is_visible(c.oid)\n"
      "  AND n.nspname NOT IN ('pg_catalog', 'information_schema')"));
  RunQuery(&q, true);
  for (q.First(); !q.Eof(); q.Next()) names << q.Fields(0)->AsString();
  names.sort(Qt::CaseInsensitive);
  return names;
}

void TformSqlExec::ViewTable() {
  const QStringList names = TableNames();
  int index = int(names.indexOf(FLastTable));
  if (!SelectFromStringList(QStringLiteral("Выберите таблицу"), names, true, index)) return;
  // The last table is preselected next time. An index outside the list gives an empty name, and
  // the next line then leaves.
  FLastTable = names.value(index);
  if (FLastTable.trimmed().isEmpty()) return;
  FreeGrids();
  // Runs as a one-line script, so the output mode, the messages and the caption work as for typed
  // text.
  RunBatches({QStringLiteral("SELECT * FROM ") + QuoteScriptName(FLastTable, FQuoteMode)});
}

void TformSqlExec::GenSqlClick() {
  const QStringList names = TableNames();
  std::unique_ptr<TgridStrings> window(
      CreateStringListWindow(QStringLiteral("Выберите таблицу"), names, true, int(names.indexOf(FLastTable))));
  Variant key;
  if (!window->ExecuteSelect(key)) return;
  TBookmarkList& marks = window->Grid->SelectedRows();
  // With no rows marked, the current row is taken.
  if (marks.Count() == 0) marks.SetCurrentRowSelected(true);
  QStringList chosen;
  // The names are copied out first, because the bookmarks belong to the window that is closed
  // below.
  for (int i = 0; i < marks.Count(); ++i) {
    window->MTable->GotoBookmark(marks.Items(i));
    chosen << window->MTable->FieldByName(QStringLiteral("Alias"))->AsString();
  }
  window.reset();
  // New scripts are added after the text in the editor; a blank editor contributes no lines.
  QStringList lines = eSql->toPlainText().trimmed().isEmpty() ? QStringList() : eSql->toPlainText().split(QLatin1Char('\n'));
  for (const QString& name : chosen) {
    FLastTable = name;
    if (name.trimmed().isEmpty()) continue;
    TAmbQuery q;
    q.SetDatabaseName(GetDatabase() ? GetDatabase()->DatabaseName : QString());
    // A name from the catalogue's own list, quoted.
    q.SQL().Assign({QStringLiteral("SELECT * FROM ") + QuoteScriptName(name, 1), QStringLiteral("WHERE 1=0")});
    RunQuery(&q, true);
    const bool ok = GenerateCreateTableScript(lines, &q, q.DatabaseName(), FQuoteMode, name);
    q.Close();
    // The remaining tables are skipped, but the lines collected so far still go into the editor.
    if (!ok) break;
  }
  eSql->setPlainText(lines.join(QLatin1Char('\n')));
  Pages->setCurrentWidget(pgSql);
}

// ---- files ----

void TformSqlExec::LoadClick() {
  TAmbIniFile* ini = UserSettingsFile();
  // Offers the name used in this window and, failing that, the one remembered from an earlier
  // session.
  const QString start = !FSqlFileName.isEmpty() ? FSqlFileName
                                                : (ini ? ini->ReadString(SettingsSection(), QStringLiteral("SqlFileName"), QString()) : QString());
  QString name = start;
  if (!SelectFileName(name, QStringLiteral("Чтение запроса с файла"), QString(), QStringLiteral("SQL"),
                      QStringLiteral("*.SQL|*.SQL|*.*|*.*"), true))
    return;
  FSqlFileName = name;
  if (ini) ini->WriteString(SettingsSection(), QStringLiteral("SqlFileName"), name);
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(QStringLiteral("Не могу считать с файла!"));
    return;
  }
  const QByteArray bytes = f.readAll();
  // The DOS box selects code page 866 in both directions; otherwise the text is UTF-8.
  QString text = EDOS->isChecked() ? TTextCodec::Ibm866().Decode(bytes) : QString::fromUtf8(bytes);
  // The editor works with bare line feeds; WriteFile restores the pairs.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  eSql->setPlainText(text);
  Pages->setCurrentWidget(pgSql);
  UpdateStatus();
}

bool TformSqlExec::WriteFile(const QString& Name, const QString& Text) {
  QFile f(Name);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ShowMessage(QStringLiteral("Не могу сохранить в файл!"));
    return false;
  }
  QString text = Text;
  // Text must come with bare line feeds, as toPlainText gives it; a "\r\n" would turn into
  // "\r\r\n".
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  const QByteArray bytes = EDOS->isChecked() ? TTextCodec::Ibm866().Encode(text) : text.toUtf8();
  // A short write counts as a failure too, so the caller leaves the query marked as modified.
  if (f.write(bytes) != bytes.size()) {
    ShowMessage(QStringLiteral("Не могу сохранить в файл!"));
    return false;
  }
  return true;
}

void TformSqlExec::nSaveClick() {
  // The query page saves the query; both other pages save the text of eRes under the results' own
  // name.
  const bool sql = Pages->currentWidget() == pgSql;
  const QString name = sql ? FSqlFileName : FTxtFileName;
  if (name.isEmpty()) {
    SaveAsClick();
    return;
  }
  // The modified mark goes only after a successful write of the query. Results have no such mark.
  if (WriteFile(name, sql ? eSql->toPlainText() : eRes->toPlainText()) && sql) eSql->document()->setModified(false);
  UpdateStatus();
}

void TformSqlExec::SaveAsClick() {
  const bool sql = Pages->currentWidget() == pgSql;
  TAmbIniFile* ini = UserSettingsFile();
  // Queries and results remember their last names under separate keys.
  const QString key = sql ? QStringLiteral("SqlFileName") : QStringLiteral("TxtFileName");
  QString start = sql ? FSqlFileName : FTxtFileName;
  if (start.isEmpty() && ini) start = ini->ReadString(SettingsSection(), key, QString());
  QString name = start;
  const bool chosen = sql ? SelectFileName(name, QStringLiteral("Сохранение запроса в файл"), QString(), QStringLiteral("SQL"),
                                           QStringLiteral("Запросы (*.SQL)|*.SQL|Все (*.*)|*.*"), false)
                          : SelectFileName(name, QStringLiteral("Сохранение результатов в файл"), QString(), QStringLiteral("TXT"),
                                           QStringLiteral("Тексты (*.TXT)|*.TXT|Все (*.*)|*.*"), false);
  if (!chosen) return;
  (sql ? FSqlFileName : FTxtFileName) = name;
  if (ini) ini->WriteString(SettingsSection(), key, name);
  if (WriteFile(name, sql ? eSql->toPlainText() : eRes->toPlainText()) && sql) eSql->document()->setModified(false);
  UpdateStatus();
}

// ---- other commands ----

TSqlEditor* TformSqlExec::ActiveEditor() const { return Pages->currentWidget() == pgSql ? eSql : eRes; }

void TformSqlExec::ChangePage() {
  // Goes to the leftmost visible page other than the current one, so with the tables page hidden
  // the key alternates between query and text.
  for (int i = 0; i < Pages->count(); ++i)
    if (i != Pages->currentIndex() && Pages->isTabVisible(i)) {
      Pages->setCurrentIndex(i);
      return;
    }
}

void TformSqlExec::ToggleResultAsGrid() {
  FResultAsGrid = !FResultAsGrid;
  nResultAsGrid->setChecked(FResultAsGrid);
  // Leaves the tables page before it may be hidden. The new mode takes effect with the next run;
  // existing results are not converted.
  Pages->setCurrentWidget(pgSql);
  Pages->setTabVisible(1, FResultAsGrid);
  Pages->setTabText(2, FResultAsGrid ? QStringLiteral("Сообщения") : QStringLiteral("Текст"));
  if (TAmbIniFile* ini = UserSettingsFile()) ini->WriteBool(SettingsSection(), QStringLiteral("SqlExecAsTabl"), FResultAsGrid);
}

void TformSqlExec::ToggleResultOnlySucces() {
  FResultOnlySucces = !FResultOnlySucces;
  nResultOnlySucces->setChecked(FResultOnlySucces);
  if (TAmbIniFile* ini = UserSettingsFile())
    ini->WriteBool(SettingsSection(), QStringLiteral("SqlExecResultOnlySucces"), FResultOnlySucces);
}

void TformSqlExec::SetQuoteMode(int Mode) {
  FQuoteMode = Mode == 1 ? 1 : 0;
  // Both checks are set explicitly: the two actions form no exclusive group, and a click on the
  // checked one would clear it.
  nIdentNone->setChecked(FQuoteMode == 0);
  nIdentQuoted->setChecked(FQuoteMode == 1);
  if (TAmbIniFile* ini = UserSettingsFile())
    ini->WriteIntegerUnlessDefault(QStringLiteral("FormSqlExec"), QStringLiteral("ScriptQuoted"), FQuoteMode, 0);
}

void TformSqlExec::UpdateStatus() {
  // On the tables page this is eRes. Caret and insert mode follow the active editor, but the
  // modified mark speaks of the query on every page.
  TSqlEditor* editor = ActiveEditor();
  StatusCaret->setText(editor->CaretText());
  StatusModified->setText(eSql->document()->isModified() ? QStringLiteral("Изменено") : QString());
  StatusInsert->setText(editor->overwriteMode() ? QStringLiteral("Замена") : QStringLiteral("Вставка"));
  StatusFile->setText(Pages->currentWidget() == pgSql ? FSqlFileName : FTxtFileName);
}

void TformSqlExec::RefreshSaveEnabled() {
  // Text of nothing but blanks, such as the placeholder space, leaves nothing to save.
  const bool any = !ActiveEditor()->toPlainText().trimmed().isEmpty();
  for (QAction* a : {nSave, nSaveAs, BtnSave}) a->setEnabled(any);
}

// ---- entry points ----

void ShowSqlConsole(const QString& Alias, const QString& FileName, bool OwnConnection, const QStringList* Lines) {
  {
    // The inner block destroys the form, and with it its query, before the connection is closed
    // below.
    TformSqlExec form(nullptr, OwnConnection);
    // Must precede the text: it starts a new entry and so resets the editor that Lines fills.
    form.SetAlias(Alias);
    // SetFileName assigns the name to the page shown, so the query page has to be current.
    form.Pages->setCurrentWidget(form.pgSql);
    form.SetFileName(FileName);
    if (Lines) form.eSql->setPlainText(Lines->join(QLatin1Char('\n')));
    form.ShowModal();
  }
  // The holder is asked directly, as ConsoleDatabase would create a connection just to close it.
  if (ConsoleDatabaseHolder() && ConsoleDatabaseHolder()->Connected()) ConsoleDatabaseHolder()->Close();
}

void RunOrShowInConsole(TAmbQuery* Query, bool Open, bool ShowConsole, const QStringList& Lines) {
  Query->SQL().Assign(Lines);
  // In developer mode the statement can be shown instead of run. The console then works over the
  // program's connection, and Query has its text but is not executed here.
  if (ShowConsole && DeveloperMode()) {
    ShowSqlConsole(QString(), QString(), false, &Lines);
    return;
  }
  RunQuery(Query, Open);
}

void ShowFillScript(TAmbDBGrid* Grid, TDataSet* DataSet, const QString& DatabaseName, int QuoteMode, const QString& TableName) {
  // Works over the program's connection. It can open above another console, whose queries survive
  // because the list is cleared only with the last one.
  TformSqlExec form(nullptr, false);
  form.SetAlias(DatabaseName);
  form.eSql->clear();
  QStringList lines;
  // Without a script the window is not shown at all.
  if (!GenerateFillScript(lines, Grid, DataSet, 4, QuoteMode, false, false, false, true, TableName)) return;
  form.eSql->setPlainText(lines.join(QLatin1Char('\n')));
  form.ShowModal();
}

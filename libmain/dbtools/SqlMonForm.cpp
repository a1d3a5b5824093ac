/*
 * Shows the statements that the SQL monitor collects in a list, with text and error panes, and
 * lets the user filter, delete and save them. The items live in SqlMonitorData(); a list row keeps
 * only a caption, an icon and the item's serial, and the methods turn that serial back into an
 * index under d.Lock each time. Changes arrive through SqlItemChanged, which passes them to
 * PutInList and ShowItem. The lock is held in short blocks that end before another method taking
 * it is called. One window exists at a time, and its destructor leaves the rows in the shared data
 * for the next window to restore.
 */
#include "SqlMonForm.h"
#include "MonFltForm.h"
#include "SqlEditor.h"
#include "SqlSetForm.h"
#include "TextSearch.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "Prompter.h"
#include "StrUtils.h"
#include "TextCodec.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// A QPointer turns null by itself when the window is deleted; ToggleSqlMonitor relies on that to
// get a new window from SqlMonitorForm() right after its delete.
QPointer<TSqlMonForm> GForm;
const QString kSection = QStringLiteral("SqlMonitor");

// Failed statements carry the error picture; the others an empty one of its size, so that
// every caption starts at the same place.
QIcon RowIcon(bool Failed) {
  if (Failed) return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
  // Built on the first call and not at program start, because a QPixmap needs the application
  // object to exist.
  static QIcon blank = [] {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    return QIcon(p);
  }();
  return blank;
}
constexpr int kMaxListEntries = 134217726;
// The role under which a row holds its item's serial. An index would go stale as soon as an
// earlier item is deleted; the serial still finds the right item or none.
constexpr int kSerialRole = Qt::UserRole + 1;

}  // namespace

TSqlMonForm* SqlMonitorForm() {
  if (!GForm) {
    GForm = new TSqlMonForm(nullptr);
    // Closing must leave the object alive: ToggleSqlMonitor deletes it itself after close(), and a
    // window the user closed keeps its rows for the next show.
    GForm->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  return GForm;
}

TSqlMonForm* ExistingSqlMonitorForm() { return GForm; }

void ToggleSqlMonitor() {
  try {
    TSqlMonForm* form = ExistingSqlMonitorForm();
    if (form && form->isVisible() && QApplication::activeWindow() == form) {
      form->hide();
    } else if (form && form->isVisible()) {
      // The inactive window is replaced, not just raised. The destructor stores captions and
      // serials, the delete clears GForm, and SqlMonitorForm() then builds a window that reads
      // those rows back.
      form->close();
      delete form;
      SqlMonitorForm()->show();
    } else {
      SqlMonitorForm()->show();
    }
    // Needed in each branch: the destructor above switches the hooks off, and a window that was
    // only hidden should go on collecting. An exception on the way leaves them off.
    SetSqlMonitorHooksOn(true);
  } catch (...) {
    SetSqlMonitorHooksOn(false);
  }
}

// ---------------------------------------------------------------------------------------------

TSqlMonForm::TSqlMonForm(QWidget* Parent) : TAmbForm(Parent) {
  // The order matters here: widgets first, then the connections, then LoadOptions, which sets the
  // menu checks, then the saved rows, and last the registration as the monitor's view.
  setObjectName(QStringLiteral("SqlMonForm"));
  setWindowTitle(QStringLiteral("Ambrel SQL Монитор"));
  setWindowFlag(Qt::Window);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(2);

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  root->setMenuBar(MainMenu);
  auto action = [this](QMenu* Menu, const char* Name, const QString& Text, bool Checkable = false) {
    QAction* a = Menu->addAction(Text);
    a->setObjectName(QString::fromLatin1(Name));
    a->setCheckable(Checkable);
    return a;
  };
  QMenu* file = MainMenu->addMenu(QStringLiteral("Файл"));
  nSave = action(file, "nSave", QStringLiteral("Сохранить ..."));
  nSaveAll = action(file, "nSaveAll", QStringLiteral("Сохранить все ..."));
  file->addSeparator();
  nDel = action(file, "nDel", QStringLiteral("Удалить текущего"));
  nClear = action(file, "nClear", QStringLiteral("Очистить все"));
  nClear->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Space));
  // The window holds the action too, so its shortcut does not depend on the menu alone.
  addAction(nClear);
  QMenu* edit = MainMenu->addMenu(QStringLiteral("Правка"));
  nFind = action(edit, "nFind", QStringLiteral("Найти ..."));
  nFind->setShortcut(QKeySequence::Find);
  nFindAgain = action(edit, "nFindAgain", QStringLiteral("Найти повторно"));
  nFindAgain->setShortcut(QKeySequence(Qt::Key_F3));
  QMenu* setup = MainMenu->addMenu(QStringLiteral("Настройка"));
  nStayOnTop = action(setup, "nStayOnTop", QStringLiteral("Всегда наверху"), true);
  nAutoStart = action(setup, "nAutoStart", QStringLiteral("Стартовать при загрузке программ"), true);
  nStopOnExit = action(setup, "nStopOnExit", QStringLiteral("Останавливать при выходе"), true);
  nParams = action(setup, "nParams", QStringLiteral("Разбирать параметры"), true);
  nInsertGO = action(setup, "nInsertGO", QStringLiteral("При сохранении вставлять в текст 'GO'"), true);
  nInsertComm = action(setup, "nInsertComm", QStringLiteral("Вставлять в текст запроса комментарии"), true);
  nSaveAsDos = action(setup, "nSaveAsDos", QStringLiteral("Сохранять в DOS кодировке"), true);
  setup->addSeparator();
  nFilter = action(setup, "nFilter", QStringLiteral("Фильтр запросов ..."));
  nEditorSettings = action(setup, "nEditorSettings", QStringLiteral("Настройка редактора ..."));
  nExit = MainMenu->addAction(QStringLiteral("Выход"));
  nExit->setObjectName(QStringLiteral("nExit"));

  auto* tools = new QHBoxLayout;
  tools->setContentsMargins(4, 2, 4, 2);
  auto button = [this, tools](const char* Name, const QString& Text) {
    auto* b = new QPushButton(Text, this);
    b->setObjectName(QString::fromLatin1(Name));
    // Keeps the Enter key from pressing a button, as it does with the auto-default buttons of a
    // dialog.
    b->setAutoDefault(false);
    tools->addWidget(b);
    return b;
  };
  BtnOn = button("BtnOn", QStringLiteral("Стоп"));
  BtnClear = button("BtnClear", QStringLiteral("Очистить"));
  BtnSave = button("BtnSave", QStringLiteral("Сохранить"));
  BtnDel = button("BtnDel", QStringLiteral("Удалить"));
  tools->addStretch(1);
  root->addLayout(tools);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("Splitter"));
  ReqList = new QListWidget(splitter);
  ReqList->setObjectName(QStringLiteral("ReqList"));
  ReqList->setIconSize(QSize(16, 16));
  PageControl = new QTabWidget(splitter);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  eSql = new TSqlEditor(PageControl);
  eSql->setObjectName(QStringLiteral("eSql"));
  eErr = new TSqlEditor(PageControl);
  eErr->setObjectName(QStringLiteral("eErr"));
  PageControl->addTab(eSql, QStringLiteral("Текст запросов"));
  PageControl->addTab(eErr, QStringLiteral("Текст ошибок"));
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  root->addWidget(splitter, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  status->setSizeGripEnabled(false);
  // The panels are addressed by number elsewhere: 0 is the caret position, 1 the item count, 2 the
  // recording state, 3 the filter state. The last one stretches over the spare width.
  const char* texts[] = {"", "Запрос: 0", "Статус: Запущен", "Фильтр: Выключен"};
  for (int i = 0; i < 4; ++i) {
    StatusPanels[i] = new QLabel(QString::fromUtf8(texts[i]), status);
    StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    StatusPanels[i]->setMinimumWidth(i == 0 ? 60 : 120);
    status->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
  }
  root->addWidget(status);

  connect(BtnOn, &QPushButton::clicked, this, [this] { SetRecording(!Recording()); });
  connect(BtnClear, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(nClear, &QAction::triggered, this, [this] { ClearAll(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] { SaveCurrent(); });
  connect(nSave, &QAction::triggered, this, [this] { SaveCurrent(); });
  connect(nSaveAll, &QAction::triggered, this, [this] { SaveAll(); });
  connect(BtnDel, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
  connect(nDel, &QAction::triggered, this, [this] { DeleteCurrent(); });
  connect(nFind, &QAction::triggered, this, [this] {
    // Caret text is asked for only when the statement page is in front, and the flag is dropped
    // after the call so that it does not stay set for other searches.
    SearchState().TextAtCaret = PageControl->currentWidget() == eSql;
    ShowSearchDialog(ActiveEditor(), false);
    SearchState().TextAtCaret = false;
  });
  connect(nFindAgain, &QAction::triggered, this, [this] { DoSearchReplace(ActiveEditor(), false, false); });
  connect(nStayOnTop, &QAction::toggled, this, [this](bool On) { SwitchStayOnTop(On); });
  connect(nAutoStart, &QAction::toggled, this, [this](bool On) { AutoStart = On; });
  connect(nStopOnExit, &QAction::toggled, this, [this](bool On) { StopOnExit = On; });
  // This option and nInsertComm live in the shared monitor data and not in the form, so they are
  // changed under its lock.
  connect(nParams, &QAction::toggled, this, [](bool On) {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    d.ExpandParams = On;
  });
  connect(nInsertGO, &QAction::toggled, this, [this](bool On) { InsertGO = On; });
  connect(nInsertComm, &QAction::toggled, this, [](bool On) {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    d.InsertComments = On;
  });
  connect(nSaveAsDos, &QAction::toggled, this, [this](bool On) { SaveAsDos = On; });
  connect(nFilter, &QAction::triggered, this, [this] { EditFilter(); });
  connect(nEditorSettings, &QAction::triggered, this, [this] {
    if (EditSqlEditorSettings(eSql)) eErr->SetEditorFont(eSql->EditorFont());
  });
  connect(nExit, &QAction::triggered, this, [this] { close(); });
  // Row is -1 when the list loses its current row, for example on clear(); item(-1) would be null,
  // so such a change is ignored.
  connect(ReqList, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (Row >= 0) ShowItem(ReqList->item(Row)->data(kSerialRole).toULongLong());
  });
  connect(eSql, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateCaret(); });
  connect(eErr, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateCaret(); });
  // Brings the list's key presses to eventFilter, where Delete removes the current row.
  ReqList->installEventFilter(this);
  resize(760, 560);

  LoadOptions();
  // The rows the window had when it was destroyed last.
  TSqlData& d = SqlMonitorData();
  {
    QMutexLocker lock(&d.Lock);
    // Captions and serials are parallel lists, so the loop stops at the shorter one. Serials whose
    // items are gone from the store are skipped.
    for (size_t i = 0; i < d.SavedSerials.size() && i < size_t(d.SavedCaptions.size()); ++i) {
      const int index = d.IndexOfSerial(d.SavedSerials[i]);
      if (index < 0) continue;
      auto* row = new QListWidgetItem(d.SavedCaptions[qsizetype(i)], ReqList);
      row->setData(kSerialRole, QVariant::fromValue(d.SavedSerials[i]));
      row->setIcon(RowIcon(d.Item(index)->Failed()));
    }
  }
  // Done only now because SqlItemChanged works on ReqList and the panels, which must exist and
  // already hold the restored rows.
  SetSqlMonitorView(this);
  ShowCount();
  ShowFilterStatus();
}

// The view is withdrawn first so that no change is sent to a window being taken down. The child
// widgets are still alive in this body, since QObject deletes them later, so the rows can be read
// from ReqList.
TSqlMonForm::~TSqlMonForm() {
  SetSqlMonitorView(nullptr);
  SetSqlMonitorRecording(false);
  SetSqlMonitorHooksOn(false);
  TSqlData& d = SqlMonitorData();
  QMutexLocker lock(&d.Lock);
  // The old lists are emptied first; otherwise rows of an earlier window would come back a second
  // time.
  d.SavedCaptions.clear();
  d.SavedSerials.clear();
  for (int r = 0; r < ReqList->count(); ++r) {
    d.SavedCaptions << ReqList->item(r)->text();
    d.SavedSerials.push_back(ReqList->item(r)->data(kSerialRole).toULongLong());
  }
}

// Reads the options into the members and the shared data, then brings the menu checks in line with
// them. Without a settings file the present values stay as they are. AutoStart comes from a
// different store than the rest.
void TSqlMonForm::LoadOptions() {
  TSqlData& d = SqlMonitorData();
  if (TAmbIniFile* ini = UserSettingsFile()) {
    Dir = ini->ReadString(kSection, QStringLiteral("Dir"), QString());
    StopOnExit = ini->ReadBool(kSection, QStringLiteral("StopOnExit"), true);
    StayOnTop = ini->ReadInteger(kSection, QStringLiteral("StayOnTop"), 0) != 0;
    InsertGO = ini->ReadBool(kSection, QStringLiteral("InsertGO"), false);
    SaveAsDos = ini->ReadBool(kSection, QStringLiteral("SaveAsDos"), false);
    QMutexLocker lock(&d.Lock);
    d.ExpandParams = ini->ReadInteger(kSection, QStringLiteral("Params"), 0) != 0;
    d.InsertComments = ini->ReadBool(kSection, QStringLiteral("InsertComm"), true);
    ReadMonitorFilter(*ini, FltRec());
  }
  if (TAmbSqlIniFile* store = SettingsStore()) AutoStart = store->ReadBool(QStringLiteral("boot"), QStringLiteral("Monitor"), false);
  // setChecked would otherwise run the toggled handlers. Those of nParams and nInsertComm take
  // d.Lock, which is already held further down when their checks are set.
  const QSignalBlocker b1(nStayOnTop), b2(nAutoStart), b3(nStopOnExit), b4(nParams), b5(nInsertGO), b6(nInsertComm), b7(nSaveAsDos);
  nStayOnTop->setChecked(StayOnTop);
  // The handler that would call SwitchStayOnTop is blocked, so the window flag is set here
  // directly.
  setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
  nAutoStart->setChecked(AutoStart);
  nStopOnExit->setChecked(StopOnExit);
  nInsertGO->setChecked(InsertGO);
  nSaveAsDos->setChecked(SaveAsDos);
  QMutexLocker lock(&d.Lock);
  nParams->setChecked(d.ExpandParams);
  nInsertComm->setChecked(d.InsertComments);
}

// The default passed with each value has to agree with the one LoadOptions reads with. InsertComm,
// for instance, uses true in both places; if they differed, a value left out of the file would
// read back as its opposite.
void TSqlMonForm::SaveOptions() {
  TSqlData& d = SqlMonitorData();
  bool expand, comments;
  {
    // The shared options are copied so that the lock is not held while the settings are written.
    QMutexLocker lock(&d.Lock);
    expand = d.ExpandParams;
    comments = d.InsertComments;
  }
  if (TAmbIniFile* ini = UserSettingsFile()) {
    ini->WriteStringUnlessDefault(kSection, QStringLiteral("Dir"), Dir, QString());
    ini->WriteIntegerUnlessDefault(kSection, QStringLiteral("Params"), expand ? 1 : 0, 0);
    ini->WriteIntegerUnlessDefault(kSection, QStringLiteral("StayOnTop"), StayOnTop ? 1 : 0, 0);
    ini->WriteBoolUnlessDefault(kSection, QStringLiteral("InsertGO"), InsertGO, false);
    ini->WriteBoolUnlessDefault(kSection, QStringLiteral("InsertComm"), comments, true);
    ini->WriteBoolUnlessDefault(kSection, QStringLiteral("SaveAsDos"), SaveAsDos, false);
    ini->WriteBoolUnlessDefault(kSection, QStringLiteral("StopOnExit"), StopOnExit, true);
  }
  if (SettingsStore()) WriteSettingBool(QStringLiteral("boot"), QStringLiteral("Monitor"), AutoStart, false);
}

bool TSqlMonForm::Recording() const { return SqlMonitorRecording(); }

// Starts or stops recording and leaves the hooks alone. The button names what a click will do
// next, so it reads "Стоп" while recording is on.
void TSqlMonForm::SetRecording(bool On) {
  SetSqlMonitorRecording(On);
  BtnOn->setText(On ? QStringLiteral("Стоп") : QStringLiteral("Пуск"));
  StatusPanels[2]->setText(On ? QStringLiteral("Статус: Включен") : QStringLiteral("Статус: Выключен"));
}

// Each show turns recording and the hooks on again, even if recording was stopped before the
// window was hidden.
void TSqlMonForm::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  SetSqlMonitorRecording(true);
  BtnOn->setText(QStringLiteral("Стоп"));
  SetSqlMonitorHooksOn(true);
  if (!FSettingsApplied) {
    // Set before the attempt, so the editor settings are applied once per window even when that
    // throws. The window then opens with the font eSql has, and the error pane takes the same one.
    FSettingsApplied = true;
    try {
      ApplySqlEditorSettings(eSql);
    } catch (...) {
    }
    eErr->SetEditorFont(eSql->EditorFont());
  }
  if (ReqList->count() > 0) {
    // setCurrentRow sends no signal when the row is already current, so in that case the texts are
    // refreshed by a direct call; otherwise currentRowChanged does it.
    if (ReqList->currentRow() == ReqList->count() - 1) ShowItem(ReqList->item(ReqList->count() - 1)->data(kSerialRole).toULongLong());
    else ReqList->setCurrentRow(ReqList->count() - 1);
  }
}

void TSqlMonForm::DoClose(TCloseAction& Action) {
  TAmbForm::DoClose(Action);
  // With StopOnExit off the hooks stay on, and statements go on being collected behind the closed
  // window.
  SetSqlMonitorHooksOn(!StopOnExit);
  SaveOptions();
}

bool TSqlMonForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ReqList && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Only a bare Delete counts; with Shift or Ctrl the key goes on to the list as usual.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      DeleteCurrent();
      return true;
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}

void TSqlMonForm::SwitchStayOnTop(bool On) {
  StayOnTop = On;
  const bool shown = isVisible();
  // Qt hides a visible window when its flags change, so it has to be shown again. A hidden window
  // stays hidden.
  if (shown) hide();
  setWindowFlag(Qt::WindowStaysOnTopHint, On);
  if (shown) show();
}

TSqlEditor* TSqlMonForm::ActiveEditor() const { return PageControl->currentWidget() == eSql ? eSql : eErr; }

// Searches the rows one after another; -1 means the item has no row, for instance because the
// filter keeps it out.
int TSqlMonForm::RowOfSerial(quint64 Serial) const {
  for (int r = 0; r < ReqList->count(); ++r)
    if (ReqList->item(r)->data(kSerialRole).toULongLong() == Serial) return r;
  return -1;
}

// The result is an index into the monitor's items, not a row number: with a filter on, row 0 may
// well be item 5. It is negative when nothing is selected or the item is gone.
int TSqlMonForm::CurrentItemIndex() const {
  QListWidgetItem* row = ReqList->currentItem();
  if (!row) return -1;
  TSqlData& d = SqlMonitorData();
  QMutexLocker lock(&d.Lock);
  return d.IndexOfSerial(row->data(kSerialRole).toULongLong());
}

// Index counts the monitor's items. An index out of range, or an item without a row, leaves the
// selection as it was.
void TSqlMonForm::SelectItem(int Index) {
  quint64 serial = 0;
  {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    if (Index < 0 || Index >= d.Count()) return;
    serial = d.Item(Index)->Serial;
  }
  const int row = RowOfSerial(serial);
  if (row >= 0) ReqList->setCurrentRow(row);
}

// A started statement changes only the count. A finished one gets a row if its Visible flag is
// set, a failed one gets a row without that test, and a notice redraws the panes only if its item
// is the current one.
void TSqlMonForm::SqlItemChanged(TChange Change, quint64 Serial) {
  switch (Change) {
    case chStarted:
      break;
    case chFinished: {
      bool visible = false;
      {
        // The lock ends with this block because PutInList takes it again.
        TSqlData& d = SqlMonitorData();
        QMutexLocker lock(&d.Lock);
        const int i = d.IndexOfSerial(Serial);
        visible = i >= 0 && d.Item(i)->Visible;
      }
      if (visible) PutInList(Serial);
      break;
    }
    case chFailed:
      PutInList(Serial);
      break;
    case chNotice:
      if (QListWidgetItem* row = ReqList->currentItem())
        if (row->data(kSerialRole).toULongLong() == Serial) ShowItem(Serial);
      break;
  }
  ShowCount();
}

// Adds a row for the item or updates the one it has, so an item reported twice does not appear
// twice. While the window is visible the row also becomes current and its texts are shown.
void TSqlMonForm::PutInList(quint64 Serial) {
  QString caption;
  bool failed = false;
  int index = -1;
  std::vector<int> rowIndexes;
  {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    index = d.IndexOfSerial(Serial);
    if (index < 0) return;
    caption = d.Item(index)->Caption;
    failed = d.Item(index)->Failed();
    // Item numbers for all rows are gathered in this one locked block, and the list is changed
    // after it. A row whose item is gone yields a negative number and counts as earlier.
    for (int r = 0; r < ReqList->count(); ++r) rowIndexes.push_back(d.IndexOfSerial(ReqList->item(r)->data(kSerialRole).toULongLong()));
  }
  QListWidgetItem* row = nullptr;
  const int existing = RowOfSerial(Serial);
  if (existing >= 0) {
    row = ReqList->item(existing);
    row->setText(caption);
  } else {
    if (ReqList->count() >= kMaxListEntries) return;
    // After the last row whose item number is smaller: the list stays in recording order.
    int at = 0;
    // With rows for items 0, 2 and 5 and a new item 3, the last smaller number is in row 1, so the
    // new row goes in at 2, before item 5.
    for (int r = 0; r < int(rowIndexes.size()); ++r)
      if (rowIndexes[size_t(r)] < index) at = r + 1;
    row = new QListWidgetItem(caption);
    row->setData(kSerialRole, QVariant::fromValue(Serial));
    ReqList->insertItem(at, row);
  }
  row->setIcon(RowIcon(failed));
  if (isVisible()) {
    // Without the blocker the selection change would call ShowItem through currentRowChanged as
    // well. The direct call is the one to keep, since it also refreshes a row that was already
    // current.
    const QSignalBlocker block(ReqList);
    ReqList->setCurrentItem(row);
    ShowItem(Serial);
  }
}

// Copies the texts under the lock and fills the panes after releasing it. An unknown serial or an
// exception leaves both panes empty, so they do not show another item's text.
void TSqlMonForm::ShowItem(quint64 Serial) {
  QString text, error;
  bool found = false;
  try {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    const int i = d.IndexOfSerial(Serial);
    if (i >= 0) {
      found = true;
      text = d.Item(i)->DisplayText;
      error = d.Item(i)->ErrorText;
      // Notices follow the error text, one to a line. Error "E" with notices "a" and "b" gives
      // three lines; with no error the first notice starts the text without an empty line before
      // it.
      for (const QString& n : d.Item(i)->Notices) error += (error.isEmpty() ? QString() : QStringLiteral("\n")) + n;
    }
  } catch (...) {
    found = false;
  }
  eSql->setPlainText(found ? text : QString());
  eErr->setPlainText(found ? error : QString());
  eSql->SetCaretToStart();
  eErr->SetCaretToStart();
  StatusPanels[0]->setText(QStringLiteral("1 : 1"));
}

void TSqlMonForm::UpdateCaret() {
  TSqlEditor* e = ActiveEditor();
  // Both editors report here, and the one on the hidden page must not overwrite the position of
  // the visible one.
  if (sender() == e) StatusPanels[0]->setText(e->CaretText());
}

// Counts the items in the store, not the rows, so with a filter on the number can be larger than
// the list is long.
void TSqlMonForm::ShowCount() {
  TSqlData& d = SqlMonitorData();
  int n;
  {
    QMutexLocker lock(&d.Lock);
    n = d.Count();
  }
  StatusPanels[1]->setText(QStringLiteral("Запрос: ") + QString::number(n));
}

void TSqlMonForm::ShowFilterStatus() {
  StatusPanels[3]->setText(FltRec().Active() ? QStringLiteral("Фильтр: Включен") : QStringLiteral("Фильтр: Выключен"));
}

// The store is emptied before the list. ShowCount comes after the block because it takes the lock
// itself.
void TSqlMonForm::ClearAll() {
  {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    d.ClearItems();
  }
  ReqList->clear();
  eSql->clear();
  eErr->clear();
  ShowCount();
}

void TSqlMonForm::DeleteCurrent() {
  const int row = ReqList->currentRow();
  if (row < 0) return;
  try {
    // For a single remaining row ClearAll is called, so ClearItems runs on the whole store instead
    // of DeleteItem on one item. It also means that the code below has a row left to select.
    if (ReqList->count() == 1) {
      ClearAll();
      return;
    }
    {
      TSqlData& d = SqlMonitorData();
      QMutexLocker lock(&d.Lock);
      // The item goes first, as its serial is read from the row that is deleted next.
      const int i = d.IndexOfSerial(ReqList->item(row)->data(kSerialRole).toULongLong());
      if (i >= 0) d.DeleteItem(i);
    }
    // takeItem hands the row over to the caller, who must delete it.
    delete ReqList->takeItem(row);
    // The row above becomes current: after deleting row 3 it is row 2. After deleting row 0 it is
    // the row that has moved up into its place.
    const int next = row > 0 ? row - 1 : 0;
    ReqList->setCurrentRow(next);
    ShowItem(ReqList->item(next)->data(kSerialRole).toULongLong());
    ShowCount();
  } catch (...) {
    ClearAll();
  }
}

// Builds the text in memory with plain "\n" line ends. A failed item has its error text in front
// as an SQL comment. For a single item the result is empty when nothing is selected, and no "GO"
// is added.
QString TSqlMonForm::SaveText(bool All) const {
  TSqlData& d = SqlMonitorData();
  QMutexLocker lock(&d.Lock);
  auto errorBlock = [](const TSqlItem* item) {
    return item->Failed() ? QStringLiteral("/*Ошибка\n") + item->ErrorText + QStringLiteral("\n*/\n") : QString();
  };
  if (!All) {
    QListWidgetItem* row = ReqList->currentItem();
    const int i = row ? d.IndexOfSerial(row->data(kSerialRole).toULongLong()) : -1;
    if (i < 0) return QString();
    return errorBlock(d.Item(i)) + d.Item(i)->DisplayText;
  }
  QString out;
  // Goes by the rows, so items the filter keeps out of the list are not saved, and the order is
  // that of the list.
  for (int r = 0; r < ReqList->count(); ++r) {
    const int i = d.IndexOfSerial(ReqList->item(r)->data(kSerialRole).toULongLong());
    if (i < 0) continue;
    QString display = d.Item(i)->DisplayText;
    while (display.endsWith(QLatin1Char('\n'))) display.chop(1);
    // Trailing line ends are cut off first, so that each item ends in exactly one. "SELECT 1\n\n"
    // becomes "\nSELECT 1\n", followed by "GO\n" if InsertGO is on.
    out += QStringLiteral("\n") + errorBlock(d.Item(i)) + display + QStringLiteral("\n");
    if (InsertGO) out += QStringLiteral("GO\n");
  }
  return out;
}

void TSqlMonForm::SaveCurrent() {
  if (!ReqList->currentItem()) return;
  WriteFile(QStringLiteral("Сохранение запроса"), false);
}

void TSqlMonForm::SaveAll() { WriteFile(QStringLiteral("Сохранение запросов"), true); }

void TSqlMonForm::WriteFile(const QString& Title, bool All) {
  QString file;
  if (!SelectFileName(file, Title, Dir, QStringLiteral("sql"), QStringLiteral("Запрос *.sql|*.sql"), false)) return;
  // The folder is remembered as soon as a file is chosen, even if opening it fails; SaveOptions
  // stores it later.
  Dir = QFileInfo(file).absolutePath();
  QString text = SaveText(All);
  // SaveText uses bare "\n". The file is opened without QIODevice::Text, so the "\r\n" made here
  // reaches it unchanged.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  // SaveAsDos selects the OEM code page; otherwise the text is written as Windows-1251.
  const QByteArray bytes = SaveAsDos ? StrToOem(text) : TTextCodec::Win1251().Encode(text);
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    ShowMessage(QStringLiteral("Не удалось записать файл ") + file);
    return;
  }
  f.write(bytes);
}

// A cancelled dialog leaves the list and the selection untouched.
void TSqlMonForm::EditFilter() {
  if (!TMonFltForm::Execute(this)) return;
  ApplyFilter();
}

void TSqlMonForm::ApplyFilter() {
  // Remembered before the list is cleared, so the same item can be selected again if the new
  // filter lets it through.
  quint64 selected = ReqList->currentItem() ? ReqList->currentItem()->data(kSerialRole).toULongLong() : 0;
  std::vector<std::pair<quint64, QString>> rows;
  std::vector<bool> failed;
  {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    for (int i = 0; i < d.Count(); ++i) {
      TSqlItem* item = d.Item(i);
      // The filter gets the item's number counted from 1. A statement still running has no final
      // duration, so the time test is left out for it, and it gets no row below until it has
      // finished.
      if (!item->Failed()) item->Visible = PassesFilter(FltRec(), *item, i + 1) && (!item->Finished() || PassesTime(FltRec(), item->DurationMs()));
      if (item->Visible && item->Finished()) {
        rows.emplace_back(item->Serial, item->Caption);
        failed.push_back(item->Failed());
      }
    }
  }
  {
    // Clearing and filling the list would otherwise send row changes that load texts into the
    // panes in between.
    const QSignalBlocker block(ReqList);
    ReqList->clear();
    for (size_t r = 0; r < rows.size(); ++r) {
      auto* row = new QListWidgetItem(rows[r].second, ReqList);
      row->setData(kSerialRole, QVariant::fromValue(rows[r].first));
      row->setIcon(RowIcon(failed[r]));
    }
  }
  const int keep = RowOfSerial(selected);
  if (ReqList->count() > 0) {
    // If the selected item was filtered out, keep is -1 and the first row is taken. ShowItem is
    // called as well because setCurrentRow is silent when that row is already current.
    ReqList->setCurrentRow(keep >= 0 ? keep : 0);
    ShowItem(ReqList->currentItem()->data(kSerialRole).toULongLong());
  } else {
    eSql->clear();
    eErr->clear();
  }
  ShowFilterStatus();
}

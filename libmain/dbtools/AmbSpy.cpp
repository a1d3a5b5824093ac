/*
 * Turns Alt+key presses into inspections of whatever has the focus. The application-wide event
 * filter maps the key to its Latin code and hands it to HandleMessage, which asks the registered
 * kinds, in the order of registration, whether they can inspect and what entries they offer. A
 * lone entry of an AutoShow kind runs at once; otherwise a menu of the entries pops up, and a
 * chosen item calls ShowEntry of its kind. Entries carry untyped pointers, so the ShowEntry of a
 * kind must cast back to the type its own GetEntries stored. SpyList creates the one registry on
 * first use and fills it with the framework's kinds.
 */
#include "AmbSpy.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbDBGridView.h"
#include "AmbDX.h"
#include "AmbDatabase.h"
#include "AmbForm.h"
#include "AmbFormList.h"
#include "AmbFormat.h"
#include "ChildFormAvto.h"
#include "DBFlt.h"
#include "FldRec.h"
#include "FltGrid.h"
#include "FormDbSpy.h"
#include "GridRecEdit.h"
#include "GridWindows.h"
#include "Prompter.h"
#include "SqlExec.h"
#include "SqlMonForm.h"
#include "SqlMonitor.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

namespace {

// A null object gives false, so the result of ActiveForm() can be passed in unchecked.
bool Inherits(const QObject* Object, const QMetaObject* Class) { return Object && Object->metaObject()->inherits(Class); }

// The data set of a grid when it is open.
TDataSet* OpenDataSet(TDataSet* DataSet) { return DataSet && DataSet->Active() ? DataSet : nullptr; }

// "Query" for a plain data grid (grid views have their own kind).
class TDBGridSpy : public TAmbSpy {
public:
  using TAmbSpy::TAmbSpy;
  void GetEntries(int, QList<TSpyEntry>& List) override {
    auto* grid = qobject_cast<TAmbDBGrid*>(FocusedControl(&TAmbDBGrid::staticMetaObject));
    if (!grid || qobject_cast<TAmbDBGridView*>(grid)) return;
    if (TDataSet* ds = OpenDataSet(grid->DataSet())) List << TSpyEntry{QStringLiteral("Query"), ds};
  }
  void ShowEntry(void* Object) override { ShowRecordInfo(static_cast<TDataSet*>(Object)); }
};

// "Query" for a grid view or a tree list.
class TDBGridViewSpy : public TAmbSpy {
public:
  using TAmbSpy::TAmbSpy;
  void GetEntries(int, QList<TSpyEntry>& List) override {
    TDataSet* ds = nullptr;
    if (auto* view = qobject_cast<TAmbDBGridView*>(FocusedControl(&TAmbDBGridView::staticMetaObject)))
      ds = view->DataSet();
    else if (auto* tree = qobject_cast<TAmbdxDBTreeList*>(FocusedControl(&TAmbdxDBTreeList::staticMetaObject)))
      ds = tree->DataSet();
    // OpenDataSet turns a closed data set into null, so the assignment also decides whether there
    // is an entry.
    if ((ds = OpenDataSet(ds))) List << TSpyEntry{QStringLiteral("Query"), ds};
  }
  void ShowEntry(void* Object) override { ShowRecordInfo(static_cast<TDataSet*>(Object)); }
};

// Empty for a null grid, for a grid without a filter object and for a text of blanks only, so
// callers need a single test.
QString FilterWhere(TCustomFltGrid* Grid) {
  QString where;
  if (Grid && Grid->Filter()) Grid->Filter()->GetSqlWhere(where);
  return where.trimmed();
}

// "Filter" of a filter grid: its WHERE text.
class TFltGridSpy : public TAmbSpy {
public:
  using TAmbSpy::TAmbSpy;
  void GetEntries(int, QList<TSpyEntry>& List) override {
    auto* grid = qobject_cast<TCustomFltGrid*>(FocusedControl(&TCustomFltGrid::staticMetaObject));
    // Stored on each call, null included, so ShowEntry works with the grid of the latest key
    // press. The QPointer clears itself if that grid is deleted while the menu is open, and
    // FilterWhere then yields an empty text.
    FGrid = grid;
    if (!FilterWhere(grid).isEmpty()) List << TSpyEntry{QStringLiteral("Filter"), grid};
  }
  void ShowEntry(void*) override {
    const QString where = FilterWhere(FGrid);
    ShowMessage(where.isEmpty() ? QStringLiteral("Фильтр не выбран") : where);
  }

private:
  QPointer<TCustomFltGrid> FGrid;
};

// "TableRec (table)" for every edit window with a record, from the focus outwards.
class TTablRecSpy : public TAmbSpy {
public:
  using TAmbSpy::TAmbSpy;
  void GetEntries(int, QList<TSpyEntry>& List) override {
    QWidget* w = QApplication::focusWidget();
    if (!w) w = ActiveForm();
    // Nested edit windows give one entry each, the innermost first. The walk ends at the active
    // form, after its own record was taken. With no focused widget it starts at the active form.
    for (; w; w = w->parentWidget()) {
      auto* edit = qobject_cast<TChildFormAvto*>(w);
      if (!edit) continue;
      if (TFldsRec* rec = edit->GetRecord())
        List << TSpyEntry{QStringLiteral("TableRec (") + rec->GetTableName() + QLatin1Char(')'), rec};
      if (edit == ActiveForm()) break;
    }
  }
  void ShowEntry(void* Object) override { ShowRecordInfo(static_cast<TFldsRec*>(Object)); }
};

// A number of /proc in bytes: Key's value (in kB) of File.
qint64 ProcValue(const QString& File, const QString& Key) {
  QFile f(File);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QString text = QString::fromLatin1(f.readAll());
  // The multiline option lets ^ match at the start of each line, not just of the text. A line
  // "VmRSS:   2048 kB" yields 2048 * 1024 = 2097152. An unreadable file or an absent key yields 0.
  const QRegularExpression re(QStringLiteral("^%1:\\s*(\\d+)").arg(Key), QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = re.match(text);
  return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : 0;
}

QString Grouped(qint64 N) {
  QString digits = QString::number(N), out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // Separators are placed by the number of digits still to come: 1234567 gets them before index
    // 1 (6 left) and index 4 (3 left). The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += FormatSettings().ThousandSeparator;
    out += digits[i];
  }
  return out;
}

// The key of the Latin layout at the place of a Russian layout's letter, so Alt+I works
// whichever of the two layouts is on.
int LatinKey(int Key) {
  // The two strings run in parallel by key position, so they must keep the same length and order.
  // Ш is at index 7, where latin has I, which gives Qt::Key_A + 8 = Qt::Key_I.
  static const QString russian = QStringLiteral("ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ");
  static const char latin[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
  // Qt's codes for special keys lie above 0xFFFF; cut down to 16 bits they could be mistaken for a
  // letter. Keys not found in the string are returned unchanged.
  const qsizetype i = Key > 0xFFFF ? -1 : russian.indexOf(QChar(char16_t(Key)));
  return i < 0 ? Key : Qt::Key_A + (latin[i] - 'A');
}

// The order of these calls is the order of the groups in the menu. Four kinds share Alt+I, so a
// filter grid inside an edit window can offer its filter and the record together.
void RegisterFrameworkKinds(TAmbSpyList& List) {
  List.Register(new TDBGridSpy(&List), {Qt::Key_I});
  List.Register(new TDBGridViewSpy(&List), {Qt::Key_I});
  List.Register(new TFltGridSpy(&List), {Qt::Key_I}, nullptr, &TCustomFltGrid::staticMetaObject);
  List.Register(new TTablRecSpy(&List), {Qt::Key_I}, &TChildFormAvto::staticMetaObject);
  List.Register(new TSpy_(
                    &List,
                    [](QList<TSpyEntry>& Entries) {
                      if (ExistingDatabaseInfo()) return;
                      TAmbDatabaseList& list = DatabaseList();
                      for (int i = 0; i < list.Count(); ++i)
                        if (TAmbVirtualDatabase* db = list.Items(i))
                          Entries << TSpyEntry{QStringLiteral("Connection (") + db->DatabaseName + QLatin1Char(')'), db};
                    },
                    [](void* Object) { ShowDatabaseInfo(static_cast<TAmbVirtualDatabase*>(Object)); }),
                {Qt::Key_U});
  // AllocMemSize shows the resident memory of this process (VmRSS), AvailablePhys the MemAvailable
  // value of the whole machine, both in bytes.
  List.Register(new TSpy_(
                    &List, [](QList<TSpyEntry>& Entries) { Entries << TSpyEntry{QStringLiteral("AllocMemSize"), nullptr}; },
                    [](void*) {
                      ShowMessage(QStringLiteral("AllocMemSize ") + Grouped(ProcValue(QStringLiteral("/proc/self/status"), QStringLiteral("VmRSS"))) +
                                  QStringLiteral("\r\nAvailablePhys ") +
                                  Grouped(ProcValue(QStringLiteral("/proc/meminfo"), QStringLiteral("MemAvailable"))));
                    }),
                {Qt::Key_A});
  List.Register(new TSpy_(
                    &List, [](QList<TSpyEntry>& Entries) { Entries << TSpyEntry{QStringLiteral("SqExec"), nullptr}; },
                    [](void*) { ShowSqlConsole(QString(), QString(), false, nullptr); }),
                {Qt::Key_E});
  List.Register(new TSpy_(
                    &List, [](QList<TSpyEntry>& Entries) { Entries << TSpyEntry{QStringLiteral("SqlMonitor"), nullptr}; },
                    [](void*) {
                      MonitorBeforeStatement();
                      ToggleSqlMonitor();
                    }),
                {Qt::Key_M});
  List.Register(new TSpy_(
                    &List,
                    [](QList<TSpyEntry>& Entries) {
                      if (!OpenWindowList()) Entries << TSpyEntry{QStringLiteral("Список окон..."), nullptr};
                    },
                    [](void*) {
                      // Asked again because the menu can stay open for a while, and a window list
                      // may have been opened since the entry was offered.
                      if (!OpenWindowList()) ShowWindowList();
                    }),
                {Qt::Key_0});
}

}  // namespace

// ---------------------------------------------------------------------------------------------

QWidget* TAmbSpy::ActiveForm() {
  QWidget* main = TAmbApplication::MainForm();
  QWidget* found = nullptr;
  // Going outwards and overwriting found leaves the outermost TAmbForm. The walk stops before the
  // main window, which therefore can't be found here.
  for (QWidget* w = QApplication::focusWidget(); w && w != main; w = w->parentWidget())
    if (qobject_cast<TAmbForm*>(w)) found = w;
  if (found) return found;
  QWidget* active = QApplication::activeWindow();
  // With the focus outside any form, the active MDI child counts, whatever its class. Failing
  // that, the active window counts only if it is a TAmbForm, so the result may be null.
  if (auto* mdi = active ? active->findChild<QMdiArea*>() : nullptr; mdi && mdi->activeSubWindow())
    return mdi->activeSubWindow()->widget();
  return qobject_cast<TAmbForm*>(active);
}

QWidget* TAmbSpy::FocusedControl(const QMetaObject* Class) {
  QWidget* form = ActiveForm();
  // The form itself is not tested: the loop ends on reaching it.
  for (QWidget* w = QApplication::focusWidget(); w && w != form; w = w->parentWidget())
    if (Inherits(w, Class)) return w;
  return nullptr;
}

// All conditions must hold; a null FormClass or ControlClass sets no condition.
bool TAmbSpy::CanInspect(int Key) {
  if (!Visible || !Keys.count(Key)) return false;
  if (FormClass && !Inherits(ActiveForm(), FormClass)) return false;
  if (ControlClass && !FocusedControl(ControlClass)) return false;
  return true;
}

TAmbSpyList::TAmbSpyList(QObject* Owner) : QObject(Owner) {
  Popup = [](QMenu* Menu) {
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    Menu->popup(screen.center());
  };
}

// The menu is created without a parent, so it has to be deleted here. The kinds are child objects
// and go with the registry.
TAmbSpyList::~TAmbSpyList() { delete FMenu; }

// FSpies keeps plain pointers, so a registered kind must live as long as the registry. Several
// kinds may share a key. To have a kind always show the menu, reset AutoShow after this call,
// which sets it.
TAmbSpy* TAmbSpyList::Register(TAmbSpy* Spy, std::initializer_list<int> Keys, const QMetaObject* FormClass,
                               const QMetaObject* ControlClass) {
  Spy->setParent(this);
  Spy->Keys.insert(Keys.begin(), Keys.end());
  Spy->AutoShow = true;
  Spy->FormClass = FormClass;
  Spy->ControlClass = ControlClass;
  FSpies << Spy;
  FKeys.insert(Keys.begin(), Keys.end());
  return Spy;
}

bool TAmbSpyList::HandleMessage(int Key) {
  // FKeys is the union of the keys given to Register. False lets the key press continue to the
  // focused widget.
  if (!FKeys.count(Key)) return false;
  if (!FMenu) {
    FMenu = new QMenu();
    FMenu->setObjectName(QStringLiteral("SpyMenu"));
  } else {
    // An entry may still be running (its window open): its item goes later.
    for (QAction* a : FMenu->actions()) {
      FMenu->removeAction(a);
      a->deleteLater();
    }
  }
  for (TAmbSpy* spy : FSpies) {
    if (!spy->CanInspect(Key)) continue;
    QList<TSpyEntry> entries;
    spy->GetEntries(Key, entries);
    if (entries.isEmpty()) continue;
    // A separator stands only between a group of several entries and the next group.
    const QList<QAction*> items = FMenu->actions();
    // The separator is added hidden and shown only once a further group has entries, so the menu
    // never ends in a visible one. Groups of 2, 1 and 1 entries give a line after the first group
    // only.
    if (!items.isEmpty() && !items.last()->isVisible()) items.last()->setVisible(true);
    for (const TSpyEntry& e : entries) {
      auto* item = new TPopupItem_(e.Caption, e.Object, spy, FMenu);
      // The item is also the context object, so the connection ends with it.
      connect(item, &QAction::triggered, item, [item] { item->Run(); });
      FMenu->addAction(item);
    }
    if (entries.size() > 1) FMenu->addSeparator()->setVisible(false);
  }
  TPopupItem_* single = nullptr;
  int count = 0;
  // Counts the real items and remembers the first; single is meaningful only when count ends at 1.
  for (QAction* a : FMenu->actions())
    if (!a->isSeparator() && a->isVisible() && count++ == 0) single = qobject_cast<TPopupItem_*>(a);
  if (count == 0) return false;
  if (count == 1 && single && single->Spy && single->Spy->AutoShow) {
    single->Run();
    return true;
  }
  Popup(FMenu);
  return true;
}

// Qt moves a filter that is installed again instead of adding it twice, so a repeated call does
// not double the handling.
void TAmbSpyList::Install() { qApp->installEventFilter(this); }

bool TAmbSpyList::eventFilter(QObject* Watched, QEvent* Event) {
  // An application filter sees the events of all objects, and a key press reaches the native
  // window object before the widget; the widget test skips the former. While a popup is open the
  // keys belong to it.
  if (Event->type() == QEvent::KeyPress && Watched->isWidgetType() && !QApplication::activePopupWidget()) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    const int code = LatinKey(key->key());
    if (mods == Qt::AltModifier && FKeys.count(code) && HandleMessage(code)) return true;
  }
  return QObject::eventFilter(Watched, Event);
}

TAmbSpyList* SpyList() {
  // The registry is a child of qApp and dies with it. The QPointer then turns null, so a later
  // application gets a new registry. Without an application the result is null.
  static QPointer<TAmbSpyList> list;
  if (!list && qApp) {
    list = new TAmbSpyList(qApp);
    RegisterFrameworkKinds(*list);
  }
  return list;
}

void InstallSpyList() {
  if (TAmbSpyList* list = SpyList()) list->Install();
}

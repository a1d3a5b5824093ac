/*
 * Shows the state of a database connection in one modal window: its properties, parameters,
 * created references and rights, next to the program's registry of references. ShowDatabaseInfo
 * creates the window and ShowDatabase fills it; choosing another name in the combo box runs
 * ShowDatabase again. The fill methods read the connection from FDb, so it must be set and not
 * null before they run. The grids lie over three tables owned by the form, which are read-only
 * except while being refilled. The registry page does not depend on the connection and is filled
 * when its tab is opened or a switch is toggled.
 */
#include "FormDbSpy.h"
#include "AliasFile.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "CustomRef.h"
#include "GridRecEdit.h"
#include "RefRegList.h"
#include "StrUtils.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <libpq-fe.h>
#include <typeinfo>

namespace {

// QPointer drops to null by itself when the form is destroyed, so this does not keep a dangling
// pointer.
QPointer<TFormDbSpy>& OpenForm() {
  static QPointer<TFormDbSpy> form;
  return form;
}

QString YesNo(bool B) { return B ? QStringLiteral("Да") : QStringLiteral("Нет"); }

// The whole name must match, apart from case and outer blanks: "pwd " is a password key, "Password
// Hint" is not.
bool IsPasswordKey(const QString& Name) {
  return Name.trimmed().compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
         Name.trimmed().compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
}

// From version 10 on libpq numbers itself as major * 10000 + minor: 150004 gives "libpq 15.4".
QString LibVersionText() {
  const int v = PQlibVersion();
  return QStringLiteral("libpq %1.%2").arg(v / 10000).arg(v % 10000);
}

// Flattens the tree below Parent: a nested group gets no node, and its rights are added straight
// to Parent by the recursion. The recursion ends at an empty list. A right with a display text
// reads "Name (text)", otherwise just "Name". The new items belong to Parent.
void AddRights(QTreeWidgetItem* Parent, const TUsrRightsList& List) {
  for (int i = 0; i < List.Count(); ++i) {
    const TUsrRight* r = List.Items(i);
    if (!r->IsGroup) {
      const QString value = r->GetDisplayText();
      new QTreeWidgetItem(Parent, {value.isEmpty() ? r->Name : r->Name + QStringLiteral(" (") + value + QLatin1Char(')')});
    }
    AddRights(Parent, r->SubRights());
  }
}

}  // namespace

// The value is cut off after the "=", so "Server=srv; PWD=abc" gives the lines "Server=srv" and
// "PWD=".
QStringList ConnectionParamLines(const QString& ConnStr) {
  QStringList lines = SplitConnectionString(ConnStr);
  for (QString& line : lines) {
    line = line.trimmed();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0 && IsPasswordKey(line.left(eq))) line = line.left(eq + 1);
  }
  // Done after the loop, because trimming can turn a blank item into an empty one.
  lines.removeAll(QString());
  return lines;
}

TGridDbSpyTable::TGridDbSpyTable(QWidget* Parent, TMTable* Table, const QString& Name) : TGridMTable(Parent) {
  setObjectName(Name);
  SetDataSet(Table);
  SetActions(MakeActionSet({actSort}));
}

// The table belongs to the form, not to this window. Grid and window let go of it here, before the
// base destructor takes the grid apart.
TGridDbSpyTable::~TGridDbSpyTable() {
  Grid->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

// The order matters: the tables get their fields before they are opened, the grids are built over
// the opened tables, and signals are connected after the initial state is set, so that nothing is
// filled before ShowDatabase.
TFormDbSpy::TFormDbSpy(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDbSpy"));
  setWindowTitle(QStringLiteral("Database Info"));
  DesignCaption = QStringLiteral("Database Info");
  FixedCaptions = true;
  WritesRecord = false;
  Mode = actView;
  ResultMode = actView;
  BtnOk->hide();
  BtnCancel->setText(QStringLiteral("Выход"));

  auto* head = new QWidget(this);
  auto* form = new QFormLayout(head);
  EDatabase = new QComboBox(head);
  EDatabase->setObjectName(QStringLiteral("EDatabase"));
  form->addRow(QStringLiteral("DatabaseName"), EDatabase);
  // Takes the member pointer by reference, so one call both creates the read-only field and stores
  // it in the form.
  auto field = [&](QLineEdit*& Edit, const char* Name, const QString& Caption) {
    Edit = new QLineEdit(head);
    Edit->setObjectName(QLatin1String(Name));
    Edit->setReadOnly(true);
    form->addRow(Caption, Edit);
  };
  field(ELibVersion, "ELibVersion", QStringLiteral("Library Version"));
  field(EServerVersion, "EServerVersion", QStringLiteral("Server Version"));
  field(ESqlDialect, "ESqlDialect", QStringLiteral("SQL Dialect"));
  field(EConnected, "EConnected", QStringLiteral("Connected"));
  field(EKeepConnection, "EKeepConnection", QStringLiteral("KeepConnection"));
  field(EConnectionTimeout, "EConnectionTimeout", QStringLiteral("ConnectionTimeout"));
  field(ECommandTimeout, "ECommandTimeout", QStringLiteral("CommandTimeout"));
  AddControl(head);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  auto page = [&](QWidget*& Page, const QString& Caption) {
    Page = new QWidget(Pages);
    new QVBoxLayout(Page);
    Page->layout()->setContentsMargins(0, 0, 0, 0);
    Pages->addTab(Page, Caption);
  };
  page(PgAmbDatabase, QStringLiteral("AmbDatabase"));
  page(PgParams, QStringLiteral("Params"));
  page(PgRefReg, QStringLiteral("№ Справочников"));
  page(PgRef, QStringLiteral("Созданные"));
  page(PgRights, QStringLiteral("Права"));

  // Hidden columns still take their place in each record: NN holds the running row number and
  // Label the property's Latin name.
  MAmbDatabase.CreateField(QStringLiteral("NN"), ftInteger)->SetVisible(false);
  auto* label = MAmbDatabase.CreateField(QStringLiteral("Label"), ftString, 10);
  label->SetDisplayLabel(QStringLiteral("Метка"));
  label->SetVisible(false);
  MAmbDatabase.CreateField(QStringLiteral("Property"), ftString, 50)->SetDisplayLabel(QStringLiteral("Свойство"));
  MAmbDatabase.CreateField(QStringLiteral("Value"), ftString, 80)->SetDisplayLabel(QStringLiteral("Значение"));
  // AppendRecord is given values by position, so the order of fields here must match the lists in
  // FillRefs and FillRefReg. A new field needs a change in both places.
  for (TMTable* t : {&MRefReg, &MRef}) {
    t->CreateField(QStringLiteral("SysNo"), ftInteger);
    t->CreateField(QStringLiteral("Caption"), ftString, 30);
    t->CreateField(QStringLiteral("Id"), ftString, 30);
    t->CreateField(QStringLiteral("Class"), ftString, 30);
  }
  MRef.CreateField(QStringLiteral("TableName"), ftString, 50)->SetDisplayLabel(QStringLiteral("Table name"));
  MRef.CreateField(QStringLiteral("PrimaryFields"), ftString, 50)->SetDisplayLabel(QStringLiteral("Primary fields"));
  for (TMTable* t : {&MAmbDatabase, &MRefReg, &MRef}) {
    t->ReadOnly = true;
    t->Open();
  }
  GridAmbDatabase = new TGridDbSpyTable(PgAmbDatabase, &MAmbDatabase, QStringLiteral("GridAmbDatabase_"));
  GridRefReg = new TGridDbSpyTable(PgRefReg, &MRefReg, QStringLiteral("GridRefReg_"));
  GridRef = new TGridDbSpyTable(PgRef, &MRef, QStringLiteral("GridRef_"));
  for (auto [grid, pg] : {std::pair{GridAmbDatabase, PgAmbDatabase}, {GridRefReg, PgRefReg}, {GridRef, PgRef}}) {
    grid->Embed(pg);
    pg->layout()->addWidget(grid);
  }
  // The registry page's two switches: both may be ticked.
  BtnPresent = GridRefReg->ButtonBar->addAction(QStringLiteral("Присутствуют"));
  BtnPresent->setToolTip(QStringLiteral("Реализованы в АРМе"));
  BtnPresent->setCheckable(true);
  BtnPresent->setChecked(true);
  BtnAbsent = GridRefReg->ButtonBar->addAction(QStringLiteral("Отсутствуют"));
  BtnAbsent->setToolTip(QStringLiteral("Нереализованы в АРМе"));
  BtnAbsent->setCheckable(true);
  // Connected after setChecked(true) above, so that call does not start a fill.
  for (QAction* a : {BtnPresent, BtnAbsent}) connect(a, &QAction::toggled, this, [this] { FillRefReg(); });
  connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) {
    if (Pages->widget(Index) == PgRefReg) FillRefReg();
  });

  EParams = new QPlainTextEdit(PgParams);
  EParams->setObjectName(QStringLiteral("EParams"));
  EParams->setReadOnly(true);
  PgParams->layout()->addWidget(EParams);
  TreeRights = new QTreeWidget(PgRights);
  TreeRights->setObjectName(QStringLiteral("TreeRights"));
  TreeRights->setHeaderHidden(true);
  PgRights->layout()->addWidget(TreeRights);
  AddControl(Pages, 1);

  TAmbDatabaseList& list = DatabaseList();
  for (int i = 0; i < list.Count(); ++i) EDatabase->addItem(list.Items(i)->DatabaseName);
  // activated comes from a choice of the user, not from setCurrentIndex, so ShowDatabase can set
  // the combo box without calling itself again.
  connect(EDatabase, &QComboBox::activated, this, [this](int Index) {
    ShowDatabase(DatabaseList().FindDatabase(EDatabase->itemText(Index)));
  });
  resize(560, 520);
}

TFormDbSpy::~TFormDbSpy() {
  // The grids must go before the tables they show. The tables are members and die right after this
  // body, while child widgets would be deleted later, in the base destructor, with their tables
  // already gone.
  for (TGridDbSpyTable* g : {GridAmbDatabase, GridRefReg, GridRef}) delete g;
}

// Escape closes the window only without modifiers; other keys go on to the base form.
bool TFormDbSpy::FormKeyDown(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
    close();
    return true;
  }
  return TChildFormAvto::FormKeyDown(Event);
}

// A null Db is remembered but fills nothing, and the fields keep what they showed before.
void TFormDbSpy::ShowDatabase(TAmbVirtualDatabase* Db) {
  FDb = Db;
  if (!Db) return;
  EDatabase->setCurrentIndex(EDatabase->findText(Db->DatabaseName));
  ELibVersion->setText(LibVersionText());
  // The version text can run over several lines; the field takes the first, while the property
  // table below gets them all. The cursor is then set to 0 so that a long text shows its
  // beginning.
  EServerVersion->setText(Db->ServerVersion.section(QLatin1Char('\n'), 0, 0).trimmed());
  EServerVersion->setCursorPosition(0);
  ESqlDialect->setText(QStringLiteral("PostgreSQL"));
  EConnected->setText(YesNo(Db->Connected()));
  EKeepConnection->setText(YesNo(true));
  EConnectionTimeout->setText(QString::number(Db->ConnectionTimeout));
  ECommandTimeout->setText(QString::number(Db->CommandTimeout));
  FillAmbDatabase();
  FillRefs();
  FillRights();
  EParams->setPlainText(ConnectionParamLines(Db->ConnectionString).join(QLatin1Char('\n')));
  // Stands after the fills, because they show and hide pages. If the current page was hidden, as
  // Rights is for a connection without right groups, the first visible one is opened.
  if (Pages->currentIndex() < 0 || !Pages->isTabVisible(Pages->currentIndex()))
    for (int i = 0; i < Pages->count(); ++i)
      if (Pages->isTabVisible(i)) {
        Pages->setCurrentIndex(i);
        break;
      }
}

// Refills the table from FDb, which must not be null. ReadOnly is lifted for the time of the
// appends and set again at the end; Close and Open come first, as no other step here removes the
// rows of the former connection.
void TFormDbSpy::FillAmbDatabase() {
  MAmbDatabase.ReadOnly = false;
  MAmbDatabase.Close();
  MAmbDatabase.Open();
  int nn = 0;
  auto row = [&](const QString& Property, const char* Label, const QString& Value) {
    // A value of several lines: one row a line, the later ones without their first character.
    const QStringList lines = Value.split(QLatin1Char('\n'));
    // An empty value splits into one empty line and so still gets its row. "a\r\n\tb" gives two
    // rows, "a" and "b"; the second has neither name nor label.
    for (int i = 0; i < lines.size(); ++i) {
      QString line = lines[i];
      line.remove(QLatin1Char('\r'));
      if (i == 0)
        MAmbDatabase.AppendRecord({Variant(nn++), Variant(QLatin1String(Label)), Variant(Property), Variant(line)});
      else
        MAmbDatabase.AppendRecord({Variant(nn++), Variant(QString()), Variant(QString()), Variant(line.mid(1))});
    }
  };
  auto group = [&](const QString& Property) { MAmbDatabase.AppendRecord({Variant(nn++), Variant(QString()), Variant(Property), Variant(QString())}); };
  // The user and group rows need a TAmbDatabase. For another kind of connection the cast gives
  // null, and the table ends with the login name.
  auto* db = dynamic_cast<TAmbDatabase*>(FDb);
  row(QStringLiteral("Алиас"), "AliasName", FDb->AliasName());
  group(QStringLiteral("Сервер"));
  row(QStringLiteral("  Название"), "ServerName", FDb->ServerName);
  row(QStringLiteral("  Версия"), "Version", FDb->ServerVersion);
  row(QStringLiteral("  Тек.база"), "DbName", FDb->DbName);
  group(QStringLiteral("Пользователь"));
  row(QStringLiteral("  Вх.идентификатор"), "LoginName", FDb->LoginName());
  if (db) {
    row(QStringLiteral("  Администратор"), "IsAdmin", YesNo(db->IsAdmin));
    row(QStringLiteral("  Код"), "UsrCode", QString::number(db->UsrCode));
    row(QStringLiteral("  Короткое имя"), "UsrName", db->ShrName);
    row(QStringLiteral("  Имя"), "UserName", db->GetUserName());
    row(QStringLiteral("  Комментарий"), "UsrComm", db->UsrComm);
    row(QStringLiteral("  Системный код"), "UserId", QString::number(db->SqlUserId));
    group(QStringLiteral("Группа пользователя"));
    row(QStringLiteral("  Код"), "GrpCode", QString::number(db->GrpCode));
    row(QStringLiteral("  Название"), "GrpName", db->GrpName);
    row(QStringLiteral("  Системный код"), "GId", QString::number(db->GId));
    group(QStringLiteral("Прочее"));
    row(QStringLiteral("  Расширенная регистрация пользователей"), "UsrExist", YesNo(db->UsrExist));
    row(QStringLiteral("  Пользователь-группа"), "IsGrp", YesNo(db->IsGrp));
  }
  MAmbDatabase.First();
  MAmbDatabase.ReadOnly = true;
}

// Lists the reference objects the connection holds now. A connection that is not a TAmbDatabase
// has no such list, and the table stays empty while its page remains visible.
void TFormDbSpy::FillRefs() {
  MRef.ReadOnly = false;
  MRef.Close();
  MRef.Open();
  auto* db = dynamic_cast<TAmbDatabase*>(FDb);
  if (db) {
    TRefListClass& refs = db->RefList();
    for (int i = 0; i < refs.Count(); ++i) {
      TCustomRef* ref = refs.Items(i);
      // The list may have empty slots; this check also keeps the typeid below from dereferencing
      // null.
      if (!ref) continue;
      // typeid on the object, not on the pointer, is what lets the class column tell a derived
      // class from TCustomRef.
      MRef.AppendRecord({Variant(ref->GetNumber()), Variant(ref->GetCaption()), Variant(ref->GetName()), Variant(TypeClassName(typeid(*ref))),
                         Variant(ref->Record() ? ref->Record()->GetTableName() : QString()), Variant(ref->FieldName(RefRoleCode))});
    }
  }
  MRef.First();
  MRef.ReadOnly = true;
  Pages->setTabVisible(Pages->indexOf(PgAmbDatabase), true);
  Pages->setTabVisible(Pages->indexOf(PgRef), true);
}

// Reads the program-wide registry, not FDb, so it may run before a connection is chosen.
void TFormDbSpy::FillRefReg() {
  MRefReg.ReadOnly = false;
  MRefReg.Close();
  MRefReg.Open();
  TRefRegList& reg = RefRegList();
  for (int i = 0; i < reg.Count(); ++i) {
    const TRefRegItem& item = reg.GetItem(i);
    const bool bound = bool(item.RefClass);
    // Each switch lets through its own half: with both ticked all items are listed, with neither
    // the table is empty. An item without RefClass is governed by BtnAbsent alone.
    if (bound ? !BtnPresent->isChecked() : !BtnAbsent->isChecked()) continue;
    MRefReg.AppendRecord({Variant(item.Number), Variant(item.Caption), Variant(item.TableName),
                          Variant(bound ? QStringLiteral("TCustomRef") : QStringLiteral("nil"))});
  }
  // The sort runs once over the finished rows, and the cursor goes to the first row after it,
  // since sorting may move the rows.
  MRefReg.IndexFields = QStringLiteral("SysNo");
  MRefReg.SortRecords();
  MRefReg.First();
  MRefReg.ReadOnly = true;
}

// Top-level groups become the expanded roots, with their rights flattened below them by AddRights.
// Clearing comes first, so a connection without active rights does not show those of the one
// before.
void TFormDbSpy::FillRights() {
  TreeRights->clear();
  auto* db = dynamic_cast<TAmbDatabase*>(FDb);
  bool any = false;
  if (db && db->Rights().Active()) {
    const TUsrRights& rights = db->Rights();
    for (int i = 0; i < rights.Count(); ++i) {
      const TUsrRight* group = rights.Items(i);
      // A right standing outside a group at the top level is not shown and does not make the page
      // visible.
      if (!group->IsGroup) continue;
      any = true;
      auto* root = new QTreeWidgetItem(TreeRights, {group->Name});
      AddRights(root, group->SubRights());
      root->setExpanded(true);
    }
  }
  // The page is visible only if at least one group was found, so it can come and go as the user
  // changes the connection.
  Pages->setTabVisible(Pages->indexOf(PgRights), any);
}

TFormDbSpy* ExistingDatabaseInfo() { return OpenForm(); }

// While a window is open the call does nothing: the open window is not switched to Db.
void ShowDatabaseInfo(TAmbVirtualDatabase* Db) {
  if (OpenForm()) return;
  TFormDbSpy form(TAmbApplication::MainForm());
  // Set before ShowModal, whose event loop can lead to another call of this function; that call
  // must find the window. If ShowDatabase throws, the QPointer is cleared when the form is
  // destroyed.
  OpenForm() = &form;
  form.ShowDatabase(Db);
  try {
    form.ShowModal();
  } catch (...) {
    OpenForm() = nullptr;
    throw;
  }
  OpenForm() = nullptr;
}

/*
 * Builds and runs the window that edits an Excel report definition: header fields, template, icon,
 * SQL scripts, access list and the pages with queries, filters, parameters and print points.
 * BindControls loads the blobs, FormShow loads the lists into XLObject, and SaveRecord writes it
 * all back in one transaction. Add and copy work without a stored row until that save, so for a
 * copy the data is read under CopyFromID rather than the window's own key. A reduced variant at
 * the end hides most controls and serves the editing of a template alone.
 */
#include "FormXLBuild.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldUpDown.h"
#include "AmbFormat.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DMBmp.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FormDataSet.h"
#include "OfficeAutomation.h"
#include "OleContainer.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLPages.h"
#include "XLReportPoints.h"
#include "XLSqlEdit.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <libpq-fe.h>

// Both hooks may stay empty: the icon is then picked with a file dialog, and the line with user
// and date shows the date of change alone.
std::function<QString(QWidget* Parent)> XLChooseIconHook;
std::function<QString(int UserCode, TDateTime Date)> XLDateAndUserTextHook;

namespace {

const QString kSection = QStringLiteral("FormXLBuild");

// Returns null without a current database; SaveRecord then neither opens nor closes a transaction
// of its own.
PGconn* CurrentHandle() {
  TAmbDatabase* db = CurrentDatabase();
  return db ? db->Handle() : nullptr;
}

}  // namespace

TFormXLBuild::TFormXLBuild(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormXLBuild"));
  setWindowTitle(QStringLiteral("Excel отчет"));
  pTop = new QWidget(this);
  pTop->setObjectName(QStringLiteral("pTop"));
  auto* g = new QGridLayout(pTop);
  g->setContentsMargins(6, 6, 6, 2);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(3);
  // The three helpers below give each control an object name besides its parent, pTop.
  auto label = [this](const char* Name, const QString& Text) {
    auto* l = new QLabel(Text, pTop);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
  };
  auto edit = [this](const char* Name, const char* Field) {
    auto* e = new TFldEdit(pTop);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetFieldName(QString::fromLatin1(Field));
    return e;
  };
  // Makes a read-only line with a button, for scripts of many lines of which one is shown. The
  // controls come back through the reference parameters, and the returned wrapper is what goes
  // into the grid. The event filter lets a double click on the line open the editor.
  auto script = [this](const char* Name, QLineEdit*& Edit, QToolButton*& Button) {
    auto* w = new QWidget(pTop);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    Edit = new QLineEdit(w);
    Edit->setObjectName(QString::fromLatin1(Name));
    Edit->setReadOnly(true);
    Edit->installEventFilter(this);
    Button = new QToolButton(w);
    Button->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Button"));
    Button->setText(QStringLiteral("…"));
    h->addWidget(Edit, 1);
    h->addWidget(Button);
    return w;
  };
  lName = label("lName", QStringLiteral("Наименование"));
  eName = edit("eName", "Name");
  lActiveSheet = label("lActiveSheet", QStringLiteral("Активный лист"));
  eActiveSheet = edit("eActiveSheet", "ActiveSheet");
  lMacroBefore = label("lMacroBefore", QStringLiteral("Макрос перед отчетом"));
  eMacroBefore = edit("eMacroBefore", "MacroBefore");
  lMacroAfter = label("lMacroAfter", QStringLiteral("Макрос после отчета"));
  eMacroAfter = edit("eMacroAfter", "MacroAfter");
  lComm = label("lComm", QStringLiteral("Комментарий"));
  eComm = edit("eComm", "Comm");
  lVersion = label("lVersion", QStringLiteral("Версия"));
  // No field is bound yet, because the column may be absent from the table; that is settled at the
  // end of the constructor. The same holds for eCSVMode.
  EVersion = new TAmbFldUpDown(pTop);
  EVersion->setObjectName(QStringLiteral("EVersion"));
  EVersion->MaxValue = 1000000;
  eCSVMode = new TFldCheckBox(pTop);
  eCSVMode->setObjectName(QStringLiteral("eCSVMode"));
  eCSVMode->setText(QStringLiteral("Строки более 255 символов"));
  eCSVMode->setToolTip(QStringLiteral("Может быть более медленная передача данных"));
  lQueryBefore = label("lQueryBefore", QStringLiteral("Запрос перед отчетом"));
  QWidget* qb = script("eQueryBefore", eQueryBefore, BtnQueryBefore);
  lQueryAfter = label("lQueryAfter", QStringLiteral("Запрос после отчета"));
  QWidget* qa = script("eQueryAfter", eQueryAfter, BtnQueryAfter);
  lIco = label("lIco", QStringLiteral("Иконка"));
  pIco = new QWidget(pTop);
  pIco->setObjectName(QStringLiteral("pIco"));
  auto* ih = new QHBoxLayout(pIco);
  ih->setContentsMargins(0, 0, 0, 0);
  IcoImage = new QLabel(pIco);
  IcoImage->setObjectName(QStringLiteral("IcoImage"));
  IcoImage->setFixedSize(20, 20);
  IcoImage->setFrameShape(QFrame::Box);
  IcoImage->setAlignment(Qt::AlignCenter);
  IcoImage->setToolTip(QStringLiteral("Нажмите, чтобы выбрать иконку"));
  IcoImage->installEventFilter(this);
  BtnIcoClear = new QToolButton(pIco);
  BtnIcoClear->setObjectName(QStringLiteral("BtnIcoClear"));
  BtnIcoClear->setText(QStringLiteral("×"));
  BtnIcoClear->setToolTip(QStringLiteral("Убрать иконку"));
  ih->addWidget(IcoImage);
  ih->addWidget(BtnIcoClear);
  lUserComm = label("lUserComm", QString());
  g->addWidget(lName, 0, 0);
  g->addWidget(eName, 0, 1);
  g->addWidget(lIco, 0, 2);
  g->addWidget(pIco, 0, 3);
  g->addWidget(lActiveSheet, 1, 0);
  g->addWidget(eActiveSheet, 1, 1, 1, 3);
  g->addWidget(lMacroBefore, 2, 0);
  g->addWidget(eMacroBefore, 2, 1, 1, 3);
  g->addWidget(lMacroAfter, 3, 0);
  g->addWidget(eMacroAfter, 3, 1, 1, 3);
  g->addWidget(lComm, 4, 0);
  g->addWidget(eComm, 4, 1);
  g->addWidget(lVersion, 4, 2);
  g->addWidget(EVersion, 4, 3);
  g->addWidget(lQueryBefore, 5, 0);
  g->addWidget(qb, 5, 1, 1, 3);
  g->addWidget(lQueryAfter, 6, 0);
  g->addWidget(qa, 6, 1, 1, 3);
  g->addWidget(eCSVMode, 7, 1);
  g->addWidget(lUserComm, 7, 2, 1, 2);
  g->setColumnStretch(1, 1);
  pButtons = new QWidget(pTop);
  pButtons->setObjectName(QStringLiteral("pButtons"));
  auto* bh = new QVBoxLayout(pButtons);
  bh->setContentsMargins(0, 0, 0, 0);
  auto button = [this](const char* Name, const QString& Text, const QString& Hint) {
    auto* b = new QPushButton(Text, pButtons);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    // In a dialog, Enter could otherwise press one of these buttons while the user is typing in a
    // field.
    b->setAutoDefault(false);
    pButtons->layout()->addWidget(b);
    return b;
  };
  BtnBrowse = button("BtnBrowse", QStringLiteral("Выбрать шаблон"), QString());
  BtnTemplate = button("BtnTemplate", QStringLiteral("Редактировать шаблон"), QString());
  BtnImport = button("BtnImport", QStringLiteral("Импорт"), QStringLiteral("Импортировать шаблон"));
  BtnExport = button("BtnExport", QStringLiteral("Экспорт"), QStringLiteral("Экспортировать шаблон"));
  bh->addStretch(1);
  // The button column spans the eight rows of fields, 0 to 7, beside them.
  g->addWidget(pButtons, 0, 4, 8, 1);
  AddControl(pTop);
  XLContainer = new TOleContainer(this);
  XLContainer->setObjectName(QStringLiteral("XLContainer"));

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  pgQuery = Pages->AddPage(QStringLiteral("Запросы"), QStringLiteral("pgQuery"));
  pgFlt = Pages->AddPage(QStringLiteral("Фильтр"), QStringLiteral("pgFlt"));
  pgParam = Pages->AddPage(QStringLiteral("Параметры"), QStringLiteral("pgParam"));
  pgPoint = Pages->AddPage(QStringLiteral("Точки вызова"), QStringLiteral("pgPoint"));
  pgDost = Pages->AddPage(QStringLiteral("Доступы"), QStringLiteral("pgDost"));
  auto* dl = new QVBoxLayout(pgDost);
  dl->setContentsMargins(0, 0, 0, 0);
  DostBar = new QToolBar(pgDost);
  DostBar->setObjectName(QStringLiteral("DostBar"));
  DostBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  BtnSetAll = DostBar->addAction(QStringLiteral("Всем поставить доступ"));
  BtnSetAll->setObjectName(QStringLiteral("BtnSetAll"));
  BtnClearAll = DostBar->addAction(QStringLiteral("Убрать у всех доступ"));
  BtnClearAll->setObjectName(QStringLiteral("BtnClearAll"));
  // Icons 16 and 17 are used, so the list needs at least 18 entries; otherwise the bar stays with
  // text alone.
  if (DMBmp && DMBmp->ImageList.Count() > 17) {
    BtnSetAll->setIcon(DMBmp->ImageList.Icon(16));
    BtnClearAll->setIcon(DMBmp->ImageList.Icon(17));
    DostBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  Grid = new QTreeWidget(pgDost);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setRootIsDecorated(false);
  Grid->setHeaderLabels({QStringLiteral("Пользователь"), QStringLiteral("Работник")});
  Grid->setColumnWidth(0, 160);
  dl->addWidget(DostBar);
  dl->addWidget(Grid, 1);
  AddControl(Pages, 1);
  // Every page form is set up with the window: the access list and the links belong to the save.
  AutoOpenPages = {0, 1, 2, 3};

  connect(BtnQueryBefore, &QToolButton::clicked, this, &TFormXLBuild::eQueryBeforeButtonClick);
  connect(BtnQueryAfter, &QToolButton::clicked, this, &TFormXLBuild::eQueryAfterButtonClick);
  connect(BtnBrowse, &QPushButton::clicked, this, &TFormXLBuild::BtnBrowseClick);
  connect(BtnTemplate, &QPushButton::clicked, this, &TFormXLBuild::BtnTemplateClick);
  connect(BtnImport, &QPushButton::clicked, this, &TFormXLBuild::BtnImportClick);
  connect(BtnExport, &QPushButton::clicked, this, &TFormXLBuild::BtnExportClick);
  connect(BtnIcoClear, &QToolButton::clicked, this, &TFormXLBuild::BtnIcoClearClick);
  // Lambdas are used because both actions share one method, and the flag that triggered sends is
  // not the value wanted.
  connect(BtnSetAll, &QAction::triggered, this, [this] { SetAllAccess(true); });
  connect(BtnClearAll, &QAction::triggered, this, [this] { SetAllAccess(false); });

  Pages->setCurrentIndex(0);
  // Only the tab is hidden. Page and grid still exist, so the list can be filled and is still read
  // by the save.
  if (XLReportSwitches::HideAccessPage) Pages->setTabVisible(Pages->indexOf(pgDost), false);
  if (TAmbIniFile* ini = ShellSettingsStore()) LastDir = ini->ReadString(kSection, QStringLiteral("LastDir"), QString());
  // Three header columns are optional in the database. The flags decide whether a control gets a
  // field name, whether it is shown, and for the picture also whether its blob is read and
  // written.
  FPictureColumn = ColumnExists(QString(), QStringLiteral("XLReportHdr"), QStringLiteral("Picture"));
  FVersionColumn = ColumnExists(QString(), QStringLiteral("XLReportHdr"), QStringLiteral("Version"));
  FCSVColumn = ColumnExists(QString(), QStringLiteral("XLReportHdr"), QStringLiteral("CSVMode"));
  if (FVersionColumn) EVersion->SetFieldName(QStringLiteral("Version"));
  if (FCSVColumn) eCSVMode->SetFieldName(QStringLiteral("CSVMode"));
  resize(820, 640);
}

// Keeps the last template folder for the next window. An empty one deletes the key instead of
// storing an empty string, and without a settings store nothing is written.
TFormXLBuild::~TFormXLBuild() {
  if (TAmbIniFile* ini = ShellSettingsStore()) {
    if (LastDir.isEmpty()) ini->DeleteKey(kSection, QStringLiteral("LastDir"));
    else ini->WriteString(kSection, QStringLiteral("LastDir"), LastDir);
  }
}

// Gives 0 when there is no record, no ID field or a null ID. The callers treat 0 as a definition
// not yet stored: BindControls, for one, reads no blobs for it.
int TFormXLBuild::Key() const {
  const TFldRec* f = Record ? Record->FindField(QStringLiteral("ID")) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

bool TFormXLBuild::eventFilter(QObject* Watched, QEvent* Event) {
  // The click methods check for edit mode themselves, so a double click in a view-only window does
  // nothing.
  if (Event->type() == QEvent::MouseButtonDblClick) {
    if (Watched == eQueryBefore) eQueryBeforeButtonClick();
    if (Watched == eQueryAfter) eQueryAfterButtonClick();
  }
  // The mode is tested here because IcoImageClick does not do it. The event is not consumed; the
  // base filter sees it in either case.
  if (Watched == IcoImage && Event->type() == QEvent::MouseButtonRelease && IsEditMode(Mode)) IcoImageClick();
  return TChildFormAvto::eventFilter(Watched, Event);
}

// Add and copy are returned unchanged, so the base class gets no chance to turn them into another
// mode; other modes are left to it.
int TFormXLBuild::ResolveMode(int RequestedMode, TFldsRec* Rec) {
  // A new definition is written whole by the save, never before.
  if (ModeIn(RequestedMode, {actAdd, actCopy})) return RequestedMode;
  return TChildFormAvto::ResolveMode(RequestedMode, Rec);
}

void TFormXLBuild::FormShow() {
  // The lists are read once per definition shown: a page that comes and goes keeps its edits.
  const int source = ModeIn(Mode, {actCopy}) && CopyFromID ? CopyFromID : Key();
  // FDefinitionLoaded is needed beside the key, because a new definition has key 0 and could
  // otherwise be taken for one already loaded.
  if (!FDefinitionLoaded || source != FLoadedKey) {
    TXLObject* x = XLObject();
    x->SetHdrCode(source);
    x->LoadDefinition();
    FDefinitionLoaded = true;
    FLoadedKey = source;
  }
  TChildFormAvto::FormShow();
}

// Shows the first line, cut to 200 characters. This is for display alone; the save takes the full
// list, never the text of this control.
void TFormXLBuild::ShowScriptLine(QLineEdit* Edit, const QStringList& Lines) {
  Edit->setText(Lines.isEmpty() ? QString() : Lines.first().left(200));
}

void TFormXLBuild::BindControls() {
  TChildFormAvto::BindControls();
  auto* rec = dynamic_cast<TTableRec*>(Record);
  // Blobs are read through TTableRec, so with another kind of record the rest is left as the base
  // class set it.
  if (!rec) return;
  // The row the blobs come from: a copy reads its source's.
  const bool copy = ModeIn(Mode, {actCopy}) && CopyFromID;
  const int source = copy ? CopyFromID : Key();
  TFldRec* id = rec->FindField(QStringLiteral("ID"));
  const bool wasNull = id && id->IsNull();
  const Variant saved = id ? id->Value() : Variant();
  // ReadBlob takes no key, so the record's ID is set to the source for the time of the reads and
  // put back further down. Everything that reads a blob has to stay between these two points.
  if (id && copy) id->SetValue(Variant(source));
  auto readLines = [rec, source](const QString& Field, QStringList& Lines) {
    QByteArray bytes;
    Lines.clear();
    if (source) rec->ReadBlob(Field, bytes);
    const QString text = QString::fromUtf8(bytes);
    // An empty blob gives an empty list. Splitting it would give a list with one empty line. Text
    // of two lines joined by a line feed gives two entries, and the save joins them the same way.
    if (!text.isEmpty()) Lines = text.split(QLatin1Char('\n'));
  };
  readLines(QStringLiteral("QueryBefore"), QueryBefore);
  readLines(QStringLiteral("QueryAfter"), QueryAfter);
  readLines(QStringLiteral("FixFltWhere"), FixFltWhere);
  ShowScriptLine(eQueryBefore, QueryBefore);
  ShowScriptLine(eQueryAfter, QueryAfter);
  // The template is loaded only for editing and with Excel present. A failure is shown but does
  // not stop the binding, so the other fields remain usable.
  if (IsEditMode(Mode) && ExcelAvailable()) {
    try {
      LoadOleTemplate(rec, QStringLiteral("Template"), XLContainer);
    } catch (const std::exception& E) {
      ShowMessage(QStringLiteral("Ошибка при работе с Microsoft Excel\n") + QString::fromUtf8(E.what()));
    }
  }
  Picture.clear();
  if (FPictureColumn) {
    if (source) rec->ReadBlob(QStringLiteral("Picture"), Picture);
    QImage img;
    // Empty or unreadable bytes leave the image null, and the label is then cleared, so no icon of
    // an earlier record stays on screen.
    img.loadFromData(Picture);
    IcoImage->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
  }
  // A copy writes its source's icon as its own.
  PictureChanged = copy && !Picture.isEmpty();
  // A null ID is restored with Clear rather than by value, so that Key gives 0 again and the copy
  // still counts as new.
  if (id && copy) {
    if (wasNull) id->Clear();
    else id->SetValue(saved);
  }
  lIco->setVisible(FPictureColumn);
  pIco->setVisible(FPictureColumn);
  lVersion->setVisible(FVersionColumn);
  EVersion->setVisible(FVersionColumn);
  eCSVMode->setVisible(FCSVColumn);
  const TFldRec* user = rec->FindField(QStringLiteral("UserID"));
  const TFldRec* chg = rec->FindField(QStringLiteral("ChgDate"));
  // A new or copied definition shows the present time, since its date of change is not its own
  // yet.
  const TDateTime date = ModeIn(Mode, {actAdd, actCopy}) ? TDateTime::Now() : (chg ? chg->GetAsDateTime() : TDateTime());
  if (XLDateAndUserTextHook && TableExists(QStringLiteral("UsrList")))
    lUserComm->setText(XLDateAndUserTextHook(user && !user->IsNull() ? user->GetAsInteger() : 0, date));
  else
    lUserComm->setText(chg && !chg->IsNull() ? DateTimeToStr(chg->GetAsDateTime()) : QString());
}

void TFormXLBuild::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Called after the base class, so these settings have the last word on the buttons.
  const bool edit = IsEditMode(Mode);
  // The definition's export and import are table files and need no office program; the template
  // buttons stay offered without one and say so when pressed (CheckExcel), rather than standing
  // greyed without a word.
  BtnBrowse->setEnabled(edit);
  BtnTemplate->setEnabled(edit);
  auto* list = qobject_cast<TFormDataSet*>(ListWindow.data());
  // Right 15 governs import and right 14 export. A window opened without a data-set list has no
  // rights to ask, and import then depends on the mode alone. Export is offered in view mode too.
  BtnImport->setEnabled(edit && (!list || list->Rights.test(15)));
  BtnExport->setEnabled(!list || list->Rights.test(14));
  BtnQueryBefore->setEnabled(edit);
  BtnQueryAfter->setEnabled(edit);
  BtnIcoClear->setEnabled(edit);
  DostBar->setEnabled(edit);
  Grid->setEnabled(edit);
}

// The numbers follow the order in which the constructor adds the pages. Page 4, the access list,
// is built there directly and so gets no form class.
TFormClass TFormXLBuild::GetPageFormClass(int Index) {
  switch (Index) {
    case 0: return TFormClass::Of<TFormXLQuery>();
    case 1: return TFormClass::Of<TFormXLFlt>();
    case 2: return TFormClass::Of<TFormXLParam>();
    case 3: return TFormClass::Of<TFormXLPoint>();
    default: return {};
  }
}

void TFormXLBuild::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  // The access list has no form of its own whose setup could fill it, so it is filled together
  // with the first page.
  if (Index == 0) FillAccess();
}

void TFormXLBuild::FillAccess() {
  Grid->clear();
  if (!TableExists(QStringLiteral("UsrList")) || !TableExists(QStringLiteral("TblToTbl"))) return;
  // A copy shows the users of its source as a starting point.
  const int key = ModeIn(Mode, {actCopy}) && CopyFromID ? CopyFromID : Key();
  // The worker's name: the user row's comment, or in programs that keep employees, the employee
  // row's name. Column names come from the catalogue, never from input.
  QString empName = QStringLiteral("Usr.Comm");
  QString empJoin;
  if (XLReportSwitches::EmployeeNames && TableExists(QStringLiteral("Employee"))) {
    auto has = [](const char* Column) { return ColumnExists(QString(), QStringLiteral("Employee"), QLatin1String(Column)); };
    // Takes the first key column the table has, in the order KeyEmp, ID, Code.
    const QString keyColumn = has("KeyEmp") ? QStringLiteral("KeyEmp") : has("ID") ? QStringLiteral("ID") : QStringLiteral("Code");
    // Without a full-name column the name is put together from its parts. A null operand makes an
    // SQL concatenation null, hence COALESCE around the second and third part.
    empName = has("FIO") ? QStringLiteral("Emp.FIO")
                         : QStringLiteral("TRIM(Emp.Family) || ' ' || COALESCE(TRIM(Emp.Name), '') || ' ' || "
                                          "COALESCE(TRIM(Emp.Patronymic), '')");
    empJoin = QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.") + keyColumn + QStringLiteral(" = Usr.EmpCode");
  }
  TAmbQuery q;
  // The conditions on the link stand in the join rather than in WHERE, so users without access
  // still get a row. The loop reads fields by position: 0 the user's name, 1 the code, 4 the link,
  // 5 the worker's name. A change to the column list has to keep these numbers.
  XLExec(q,
         {QStringLiteral("SELECT Usr.ShrName, Usr.UsrCode, Usr.EmpCode, Usr.Del, Lnk.DstID,"),
          QStringLiteral("  ") + empName + QStringLiteral(" AS EmpName"), QStringLiteral("FROM UsrList Usr"),
          QStringLiteral("LEFT OUTER JOIN TblToTbl Lnk ON Lnk.SrcTbl = $1 AND Lnk.SrcID = Usr.UsrCode AND"),
          QStringLiteral("  Lnk.DstTbl = $2 AND Lnk.DstID = $3"), empJoin, QStringLiteral("WHERE Usr.IsGrp = 0"),
          QStringLiteral("ORDER BY EmpName, Usr.ShrName")},
         {Variant(QStringLiteral("usrlist")), Variant(QStringLiteral("xlreporthdr")), Variant(key)}, true);
  TAmbDatabase* db = CurrentDatabase();
  const int me = db ? db->GetUserCode() : 0;
  for (q.First(); !q.Eof(); q.Next()) {
    auto* item = new QTreeWidgetItem(Grid, {q.Fields(0)->AsString(), q.Fields(5)->AsString()});
    const int code = q.Fields(1)->AsInteger();
    // The user code is kept in the item itself, and CheckedUsers reads it back from the same role.
    item->setData(0, Qt::UserRole, code);
    // A stored link sets the check. In a new definition the current user is checked beforehand.
    const bool on = q.Fields(4)->AsInteger() != 0 || (ModeIn(Mode, {actAdd}) && code == me);
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

QList<int> TFormXLBuild::CheckedUsers() const {
  QList<int> users;
  for (int i = 0; i < Grid->topLevelItemCount(); ++i)
    if (Grid->topLevelItem(i)->checkState(0) == Qt::Checked) users << Grid->topLevelItem(i)->data(0, Qt::UserRole).toInt();
  return users;
}

void TFormXLBuild::SetAllAccess(bool Checked) {
  for (int i = 0; i < Grid->topLevelItemCount(); ++i)
    Grid->topLevelItem(i)->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
}

// Runs inside the transaction of SaveRecord, so the stored list changes together with the
// definition or not at all.
void TFormXLBuild::WriteAccess(int ID) {
  if (!TableExists(QStringLiteral("UsrList")) || !TableExists(QStringLiteral("TblToTbl"))) return;
  // The checked set replaces the stored one: the rest removed, the missing added.
  QStringList codes;
  for (int code : CheckedUsers()) codes << QString::number(code);
  // Written as a PostgreSQL array literal and passed as one parameter: users 3 and 8 give {3,8}.
  // With nobody checked it is {}, and the delete below then removes all links of this definition.
  const QString set = QStringLiteral("{") + codes.join(QLatin1Char(',')) + QLatin1Char('}');
  TAmbQuery q;
  XLExec(q,
         {QStringLiteral("DELETE FROM TblToTbl WHERE SrcTbl = 'usrlist' AND DstTbl = 'xlreporthdr' AND DstID = $1"),
          QStringLiteral("  AND NOT (SrcID = ANY($2::int[]))")},
         {Variant(ID), Variant(set)});
  // Inserts only the missing pairs, so links that were already there keep their rows.
  XLExec(q,
         {QStringLiteral("INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID)"),
          QStringLiteral("SELECT 'usrlist', u, 'xlreporthdr', $1 FROM unnest($2::int[]) AS u"),
          QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM TblToTbl Dst WHERE Dst.SrcTbl = 'usrlist' AND Dst.SrcID = u"),
          QStringLiteral("  AND Dst.DstTbl = 'xlreporthdr' AND Dst.DstID = $1)")},
         {Variant(ID), Variant(set)});
}

bool TFormXLBuild::CheckBeforeSave() {
  // The name is compulsory for the length of this check alone; the previous setting is restored on
  // every way out, because exceptions are caught below.
  const bool old = eName->Required;
  eName->Required = true;
  bool ok = false;
  // A refused field ends the check here: raised through the close it would not keep the window.
  try {
    // EAbort is caught before the general handler: it means a refusal without a message, while
    // other errors are shown.
    ok = TChildFormAvto::CheckBeforeSave();
  } catch (const EAbort&) {
    ok = false;
  } catch (const std::exception& E) {
    ShowMessage(QString::fromUtf8(E.what()));
    ok = false;
  }
  eName->Required = old;
  return ok;
}

bool TFormXLBuild::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  if (!IsEditMode(Mode)) return true;
  TXLQueryData& list = XLObject()->Queries;
  // Between them the two checks let no query through without SQL. A main query, one without a
  // master, must have it. A subordinate one must have a range as well, and with a range the first
  // check demands its SQL.
  for (TXLTreeItem* item : list.SaveOrder()) {
    auto* q = static_cast<TXLQueryItem*>(item);
    // The lines are joined before trimming, so a query of blank lines counts as empty.
    const bool blankSql = q->Lines.join(QString()).trimmed().isEmpty();
    if ((q->MasterAlias.isEmpty() || !q->RangeName.trimmed().isEmpty()) && blankSql) {
      ShowMessage(QStringLiteral("Запрос ") + q->Name + QStringLiteral(" должен содержать SQL запрос"));
      return false;
    }
    if (!q->MasterAlias.isEmpty() && q->RangeName.trimmed().isEmpty()) {
      ShowMessage(QStringLiteral("Подчиненный запрос ") + q->Name + QStringLiteral(" не должен содержать пустой области"));
      return false;
    }
  }
  return true;
}

// Writes the header through the base class, then access, scripts, template, lists, links and icon.
// Failures end in one place, which rolls back, restores the window's state and returns false.
bool TFormXLBuild::SaveRecord(int SaveMode, TFldsRec* Rec) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  if (auto* log = dynamic_cast<TLogRecCustom*>(Rec); log && ModeIn(SaveMode, {actAdd, actChange, actDelete, actCopy}))
    log->StampChanges = true;
  PGconn* conn = CurrentHandle();
  // The whole definition in one transaction: a failure on the way leaves nothing of it behind.
  const bool own = conn && PQtransactionStatus(conn) == PQTRANS_IDLE;
  TAmbQuery tx;
  if (own) XLExec(tx, {QStringLiteral("BEGIN")});
  // The base save may change the mode although a later step fails, so the old value is kept to go
  // back to.
  const int savedResult = ResultMode;
  auto* points = qobject_cast<TFormXLPoint*>(GetPageForm(3));
  try {
    // A plain refusal raises no exception, so the transaction has to be ended here as well.
    if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) {
      if (own) XLExec(tx, {QStringLiteral("ROLLBACK")});
      ResultMode = savedResult;
      return false;
    }
    // Read after the base save, when an added or copied definition has its new ID; the rows
    // written below refer to it.
    const int id = Key();
    if (ModeIn(SaveMode, {actDelete})) {
      TAmbQuery q;
      XLExec(q, {QStringLiteral("DELETE FROM TblToTbl WHERE SrcTbl = 'usrlist' AND DstTbl = 'xlreporthdr' AND DstID = $1")},
             {Variant(id)});
      // Nothing of the definition outlives its header.
      for (const char* table : {"XLReportQry", "XLReportFlt", "XLReportPar"})
        XLExec(q, {QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE HdrCode = $1")}, {Variant(id)});
      // This table refers to the header by RepCode, not HdrCode, and so stands outside the loop.
      XLExec(q, {QStringLiteral("DELETE FROM XLReportPoint WHERE RepCode = $1")}, {Variant(id)});
    } else if (IsEditMode(SaveMode) && rec) {
      WriteAccess(id);
      auto writeLines = [rec](const QString& Field, const QStringList& Lines) {
        // A script of blank lines is stored as an empty blob, so it comes back as an empty list
        // and not as lines of spaces.
        QByteArray bytes = Lines.join(QString()).trimmed().isEmpty() ? QByteArray() : Lines.join(QLatin1Char('\n')).toUtf8();
        rec->WriteBlob(Field, bytes);
      };
      writeLines(QStringLiteral("QueryBefore"), QueryBefore);
      writeLines(QStringLiteral("QueryAfter"), QueryAfter);
      writeLines(QStringLiteral("FixFltWhere"), FixFltWhere);
      // With an empty container, or without Excel, the template column is not written by this
      // step.
      if (ExcelAvailable() && XLContainer->State() != 0) SaveOleTemplate(rec, QStringLiteral("Template"), XLContainer);
      TXLObject* x = XLObject();
      // The lists were loaded under the source's key in a copy; they have to be written under the
      // new one.
      x->SetHdrCode(id);
      // SaveDefinition reports refusal by its result. Raising EAbort takes it to the handler
      // below, which rolls back and shows no second message.
      if (!x->SaveDefinition()) throw EAbort();
      // The links are written when that page was changed, and its flag is cleared only after the
      // commit, so a failed save tries them again.
      if (points && points->Modified) SavePrintPointLinks(points);
      if (FPictureColumn && PictureChanged) rec->WriteBlob(QStringLiteral("Picture"), Picture);
    }
    if (own) XLExec(tx, {QStringLiteral("COMMIT")});
    // Written for good only now: a save undone on the way writes them again next time.
    if (IsEditMode(SaveMode)) {
      // Tells FormShow that the lists in memory belong to this key, so showing the window again
      // does not read them over the user's work.
      FLoadedKey = id;
      if (points) points->Modified = false;
      PictureChanged = false;
    }
  } catch (const std::exception& E) {
    // The status is asked again, because the error may have come after the transaction ended. A
    // lost connection is not idle either; the rollback then fails, and that error is swallowed so
    // that the first one is the one reported.
    if (own && conn && PQtransactionStatus(conn) != PQTRANS_IDLE) {
      try {
        XLExec(tx, {QStringLiteral("ROLLBACK")});
      } catch (...) {
      }
    }
    // The insert was undone: the window is again on a new definition.
    ResultMode = savedResult;
    // The ID given to the undone insert refers to no row, so Key has to return 0 again.
    if (ModeIn(SaveMode, {actAdd, actCopy}))
      if (TFldRec* f = Rec ? Rec->FindField(QStringLiteral("ID")) : nullptr) f->Clear();
    if (!dynamic_cast<const EAbort*>(&E)) ShowMessage(QString::fromUtf8(E.what()));
    return false;
  }
  // Menus of print points show the change at once.
  XLReportPoints()->ReloadReports(false);
  return true;
}

void TFormXLBuild::eQueryBeforeButtonClick() {
  // A double click on the line leads here as well, and the line itself is not disabled in view
  // mode.
  if (!IsEditMode(Mode)) return;
  // The editor works on the list itself; the line and the modified flag are touched only when it
  // reports a change accepted.
  if (EditSqlLines(QueryBefore)) {
    ShowScriptLine(eQueryBefore, QueryBefore);
    SetModified(true);
  }
}

void TFormXLBuild::eQueryAfterButtonClick() {
  if (!IsEditMode(Mode)) return;
  if (EditSqlLines(QueryAfter)) {
    ShowScriptLine(eQueryAfter, QueryAfter);
    SetModified(true);
  }
}

void TFormXLBuild::BtnBrowseClick() {
  if (!CheckExcel()) return;
  // LastDir is handed over for the dialog's folder, and the destructor stores it. Cancelling
  // leaves the window unmodified.
  if (ChooseOleTemplate(LastDir, XLContainer)) SetModified(true);
}

void TFormXLBuild::BtnTemplateClick() {
  if (CheckExcel()) EditOleTemplate(XLContainer);
}

void TFormXLBuild::IcoImageClick() {
  QString file;
  if (XLChooseIconHook) file = XLChooseIconHook(this);
  else
    file = QFileDialog::getOpenFileName(this, QString(), LastDir, QStringLiteral("Иконки (*.ico *.png *.bmp);;Все файлы (*)"));
  // A path can also come from the hook, so its existence is checked whichever way it was chosen.
  if (file.isEmpty() || !QFileInfo::exists(file)) return;
  LoadIcon(file);
}

// Accepts a picture of exactly 16 by 16 pixels; a 32 by 32 one is refused with a message and the
// present icon stays. An unreadable file returns false without one.
bool TFormXLBuild::LoadIcon(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  QImage img;
  img.loadFromData(bytes);
  if (img.isNull() || img.width() != 16 || img.height() != 16) {
    ShowMessage(QStringLiteral("Размер картинки должен быть ") + QString::number(16) + QStringLiteral("х") + QString::number(16));
    return false;
  }
  // The bytes of the file are kept as they are, not the decoded image, so the column holds the
  // original format and BindControls decodes it again.
  Picture = bytes;
  PictureChanged = true;
  IcoImage->setPixmap(QPixmap::fromImage(img));
  SetModified(true);
  return true;
}

void TFormXLBuild::BtnIcoClearClick() {
  Picture.clear();
  // The flag is set although the picture is now empty; that is what makes the save write the empty
  // value over the stored icon.
  PictureChanged = true;
  IcoImage->setPixmap(QPixmap());
  SetModified(true);
}

void TFormXLBuild::BtnImportClick() {
  int newId = 0;
  // Nothing in the window is touched until the import has succeeded and given a key.
  if (!XLObject()->ImportDefinition(Key(), newId) || !newId) return;
  ShowMessage(QStringLiteral("Импорт произведен"));
  auto* rec = dynamic_cast<TTableRec*>(Record);
  if (!rec) return;
  // The old values are cleared before the read, so that only the ID selects the row and nothing of
  // the previous definition stays behind.
  rec->ClearValues();
  rec->FindField(QStringLiteral("ID"))->SetValue(Variant(newId));
  if (!rec->Read()) return;
  SetModified(true);
  // The container still holds the previous template, which a later save would write into the
  // imported definition.
  XLContainer->DestroyObject();
  XLObject()->SetHdrCode(newId);
  XLObject()->LoadDefinition();
  // Keeps FormShow from loading the same lists a second time.
  FLoadedKey = newId;
  // The record is the same object with new contents, so it is set again to bring the controls up
  // to date.
  SetRecord(Record);
  // The page forms show trees built from the old lists and have to be rebuilt. A page that was not
  // opened or is already gone gives a null pointer and is skipped.
  for (const QPointer<TAmbForm>& f : PageForms)
    if (auto* page = qobject_cast<TCustomXLLstForm*>(f.data())) page->RebuildTree();
}

void TFormXLBuild::BtnExportClick() {
  if (IsEditMode(Mode)) {
    // The same checks as in a normal save; the window stays open if one of them refuses, and
    // nothing is exported.
    if (!CheckBeforeSave() || !ValidateRecord()) return;
    // In an added or copied definition the mode comes from ResultMode, which the save puts back if
    // it fails.
    if (!SaveRecord(Mode == actAdd || Mode == actCopy ? ResultMode : actChange, Record)) return;
  }
  // The key is read after the save, so a new definition is exported under the ID it has just
  // received.
  if (XLObject()->ExportDefinition(Key())) ShowMessage(QStringLiteral("Экспорт произведен"));
}

// ---- TFormXLReportSimple ----

TFormXLReportSimple::TFormXLReportSimple(QWidget* Parent) : TFormXLBuild(Parent) {
  // The base constructor has already built the full window; from here on controls are hidden or
  // moved, none are created, and the base class can go on using them.
  setObjectName(QStringLiteral("FormXLReportSimple"));
  eName->setReadOnly(true);
  eComm->setReadOnly(true);
  // The script lines are hidden through their parent widget, which takes the button beside each of
  // them along.
  for (QWidget* w : std::initializer_list<QWidget*>{lActiveSheet, eActiveSheet, lMacroBefore, eMacroBefore, lMacroAfter,
                                                    eMacroAfter, lQueryBefore, eQueryBefore->parentWidget(), lQueryAfter,
                                                    eQueryAfter->parentWidget(), BtnImport, BtnExport, Pages})
    w->hide();
  // The comment and the version move up to the first line; the rest keeps to the top.
  auto* g = static_cast<QGridLayout*>(pTop->layout());
  // Adding a widget to a new cell takes it out of its old one, so these calls move the controls
  // within the same grid.
  g->addWidget(lComm, 0, 5);
  g->addWidget(eComm, 0, 6);
  g->addWidget(lVersion, 0, 7);
  g->addWidget(EVersion, 0, 8);
  g->addWidget(eCSVMode, 1, 1);
  g->addWidget(lUserComm, 1, 2, 1, 5);
  g->setColumnStretch(6, 2);
  EVersion->setMaximumWidth(90);
  // The whole panel can go: import and export are hidden already, and the two template buttons
  // move to another panel below.
  pButtons->hide();
  pTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // The template buttons go first on the button panel, which sits at the top.
  auto* buttons = static_cast<QHBoxLayout*>(PanelBtn->layout());
  // Inserting into the other layout also changes the parent of the buttons, so they do not stay
  // hidden with their old panel.
  buttons->insertWidget(0, BtnBrowse);
  buttons->insertWidget(1, BtnTemplate);
  setTabOrder(BtnBrowse, BtnTemplate);
  auto* outer = static_cast<QVBoxLayout*>(layout());
  // Taken out and put back at index 0, because the layout's order decides the position.
  outer->removeWidget(PanelBtn);
  outer->insertWidget(0, PanelBtn);
  // The page control is hidden here, so no page is named for automatic opening.
  AutoOpenPages.clear();
  BtnBrowse->setFocus();
  resize(760, 130);
}

// Shows the reduced window on this object's own header record and returns true only when it is
// closed with OK. The mode is set before the record, since binding the record depends on it.
bool TXLObjectSimple::EditTemplate(int Mode) {
  TFormXLReportSimple form;
  form.SetMode(Mode);
  form.SetRecord(&Hdr());
  form.CheckModeOrAbort();
  return form.ShowModal() == mrOk;
}

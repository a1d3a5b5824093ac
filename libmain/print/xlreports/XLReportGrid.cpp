/*
 * Shows the stored Excel report definitions as a grid window and moves them between the database
 * and folders on disk. OpenXLReportList checks the tables and the view right, obtains the window
 * and hands it the rights before running it. The window notes at construction which optional
 * tables and columns exist, and its columns, condition and query all follow those flags. Import
 * and export go folder by folder through the shared XLObject(), which the definition editor uses
 * too; they stop at the first failure, while EAbort passes through to the caller.
 */
#include "XLReportGrid.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "AmbIniFile.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "FileDialogs.h"
#include "FltString.h"
#include "FormXLBuild.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "XLExchange.h"
#include "XLObject.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <algorithm>

// When set, and the header table has an AutoMode column, GetWhere also lists reports with a
// nonzero AutoMode, whatever their Arm.
bool XLReportAutoCall = false;

namespace {

// Serves both as the window title and as the name by which GetXLReportRights looks up the right,
// so rewording the caption would break the lookup.
const QString kRightName = QStringLiteral("Excel отчеты");
const QString kSection = QStringLiteral("XLReportSection");
const QString kLastMultiDir = QStringLiteral("LastMultiDir");

// The set used when no right is found. It holds every code XLReportRightsOf can grant, and a few
// more.
TActionSet DefaultRights() {
  TActionSet s;
  for (int a : {1, 2, 3, 4, 5, 6, 8, 9, 10, 13, 14, 15}) s.set(size_t(a));
  return s;
}

}  // namespace

TFltXLBody::TFltXLBody(QObject* Owner) : TFltString(Owner) {}

// The text is looked for in the bodies of the report's queries and in both scripts; a missing
// script counts as empty, so that the inverted field keeps the reports without one.
QString TFltXLBody::BuildSql() {
  if (Value.isEmpty()) return {};
  const QString v = SqlLikeEscape(Value, TLikeMode::Pattern);
  QString pattern;
  // For the value abc the pattern is abc% with only the left option, %abc with only the right one,
  // and %abc% otherwise. The middle option overrides the other two, and the list's own field is
  // created with it.
  if (HasOption(fsoSubLStr) && !HasOption(fsoSubMStr))
    pattern = v + QLatin1Char('%');
  else if (HasOption(fsoSubRStr) && !HasOption(fsoSubMStr))
    pattern = QLatin1Char('%') + v;
  else
    pattern = QLatin1Char('%') + v + QLatin1Char('%');
  // The subquery refers to the outer alias Hdr, so this condition works only in a statement that
  // names the header table so, as BuildQuery does. Without COALESCE a NULL script could make the
  // whole OR unknown, and its negation too, which would drop the row from the inverted filter. The
  // outer parentheses keep the three parts together under NOT or AND.
  return QStringLiteral("((Hdr.ID IN (SELECT DISTINCT Qry.HdrCode FROM XLReportQry Qry WHERE Qry.HdrCode = Hdr.ID AND ") +
         SqlLikeCond(QStringLiteral("Qry.Body"), pattern, true) + QStringLiteral(")) OR (") +
         SqlLikeCond(QStringLiteral("COALESCE(Hdr.QueryBefore,'')"), pattern, true) + QStringLiteral(") OR (") +
         SqlLikeCond(QStringLiteral("COALESCE(Hdr.QueryAfter,'')"), pattern, true) + QStringLiteral("))");
}

// Turns a right of either kind into action codes: a set right is asked for each name separately,
// any other is read as a level. No right at all gives the default set.
TActionSet XLReportRightsOf(const TUsrRight* Right) {
  if (!Right) return DefaultRights();
  TActionSet s;
  if (dynamic_cast<const TSetOfRight*>(Right)) {
    static const std::pair<const char*, int> kNamed[] = {{"Просмотр", 4}, {"Добавление", 1}, {"Изменение", 2},
                                                         {"Удаление", 3}, {"Импорт", 15},    {"Экспорт", 14}};
    for (const auto& [name, code] : kNamed)
      if (Right->IsIn(QString::fromUtf8(name))) s.set(size_t(code));
  } else {
    // The level grants a prefix of the codes: 0 gives nothing, 1 gives viewing, 3 gives viewing,
    // adding and changing, and 6 or more gives all six. The order of the array is therefore part
    // of the meaning of stored levels.
    const int n = Right->GetIntValue();
    const int codes[] = {4, 1, 2, 3, 15, 14};
    for (int i = 0; i < 6; ++i)
      if (n > i) s.set(size_t(codes[i]));
  }
  if (s.test(1)) {
    s.set(8);
    // Rights made before import and export existed: whoever adds may move reports too.
    if (!Right->VarList().contains(QStringLiteral("Импорт"))) {
      s.set(15);
      s.set(14);
    }
  }
  return s;
}

// A missing database and a missing right both leave the pointer null, which XLReportRightsOf
// answers with the default set.
TActionSet GetXLReportRights(const QString& RightsPath) {
  const TUsrRight* right = nullptr;
  if (TAmbDatabase* db = FindAmbDatabase(CurrentDatabaseName())) right = db->Rights().FindRight(RightsPath, kRightName);
  return XLReportRightsOf(right);
}

// Makes a folder name of a report name: letters and digits of any script, the underscore and the
// listed signs stay, the rest become underscores. "Sales/May: 1 " gives "Sales_May_ 1". The result
// is empty only for a name that is empty or all spaces, which ExportXLReports refuses.
QString XLReportFolderName(const QString& Name) {
  static const QString kKept = QStringLiteral(" !#$%&()*+,-.<=>?@[]{|}");
  QString out;
  for (const QChar c : Name) out += c.isLetterOrNumber() || c == QLatin1Char('_') || kKept.contains(c) ? c : QLatin1Char('_');
  return out.trimmed();
}

// LastID is 0 until a report has been imported and then holds the id of the latest one, also when
// a later folder fails. The caller can thus tell a partly done run from one that changed nothing.
bool ImportXLReportTree(const QString& Folder, int& LastID) {
  LastID = 0;
  QStringList folders;
  QDirIterator it(Folder, {QStringLiteral("XLReportHdr.*")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString dir = QFileInfo(it.next()).absolutePath();
    // One folder may hold several files matching the mask; listing it once keeps its report from
    // being imported twice.
    if (!folders.contains(dir)) folders << dir;
  }
  if (folders.isEmpty()) {
    ShowMessage(QStringLiteral("Отсутствуют файлы XLReportHdr.*"));
    return false;
  }
  // Folder order, so that a run is the same each time.
  folders.sort();
  for (const QString& dir : folders) {
    int id = 0;
    bool failed = false;
    try {
      // A zero result and an ordinary exception both count as failure. The EAbort handler has to
      // come first, since handlers are tried in order, so that an abort leaves without the error
      // message.
      failed = XLObject()->ImportDefinition(0, id, dir) == 0;
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      failed = true;
    }
    if (failed) {
      ShowMessage(QStringLiteral("Ошибка импортирования"));
      return false;
    }
    LastID = id;
  }
  return true;
}

// Writes each report into its own subfolder of Folder and stops at the first failure; subfolders
// already written stay.
bool ExportXLReports(const QString& Folder, const std::vector<std::pair<int, QString>>& Reports) {
  for (const auto& [id, name] : Reports) {
    const QString sub = XLReportFolderName(name);
    if (sub.isEmpty()) {
      ShowMessage(QStringLiteral("Пустое название отчета"));
      return false;
    }
    const QString dir = QDir(Folder).filePath(sub);
    // mkpath also creates missing parent folders. It fails when a plain file already has this
    // name, and that ends the run with the message.
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
      ShowMessage(QStringLiteral("Невозможно создать каталог ") + dir);
      return false;
    }
    bool ok = false;
    try {
      ok = XLObject()->ExportDefinition(id, dir);
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) {
      ShowMessage(QStringLiteral("Ошибка экспортирования"));
      return false;
    }
  }
  return true;
}

// ---- the window ----

TXLReportGrid::TXLReportGrid(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(kRightName);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("XLReportHdr");
  KeyFields = QStringLiteral("ID");
  // These three flags must guard the same columns in GetColumns and BuildQuery; a column shown
  // without being selected would have no field behind it.
  FUserList = TableExists(QStringLiteral("UsrList"));
  FVersion = ColumnExists(QString(), QStringLiteral("XLReportHdr"), QStringLiteral("Version"));
  FAutoMode = ColumnExists(QString(), QStringLiteral("XLReportHdr"), QStringLiteral("AutoMode"));
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nMultiImport = AddMenuItem(nUtils, "nMultiImport", QStringLiteral("Множественный импорт отчетов"), 0);
  nMultiExport = AddMenuItem(nUtils, "nMultiExport", QStringLiteral("Множественный экспорт отчетов"), 0);
  // The list's own filter fields need the filter engine's filter, whatever the hook made.
  if (!qobject_cast<TDBFlt*>(Flt)) {
    // The title is taken over and Flt redirected before the old filter is deleted, so the member
    // never points to a destroyed object. The static_cast below relies on this replacement.
    TCustomDBFlt* old = Flt;
    auto* flt = new TDBFlt(this);
    flt->setObjectName(QStringLiteral("Flt"));
    flt->Title = old->Title;
    Flt = flt;
    delete old;
  }
  auto* filter = static_cast<TDBFlt*>(Flt);
  // The list keeps its filter configurations, unlike the base's default.
  filter->SetCanSave(true);
  const TFltStrOptions opts = FltOpt(fsoUpCase) | FltOpt(fsoSubMStr);
  const char* const fields[][3] = {{"Name", "Наименование", "FltName"},
                                   {"Title", "Заголовок", "FltTitle"},
                                   {"ActiveSheet", "Активный лист", "FltActiveSheet"},
                                   {"MacroBefore", "Макрос до выполнения", "FltMacroBefore"},
                                   {"MacroAfter", "Макрос после выполнения", "FltMacroAfter"},
                                   {"Comm", "Комментарий", "FltComm"}};
  // The six plain fields take the indexes 0 to 5, and the body field created after the loop takes
  // 6.
  int index = 0;
  for (const auto& f : fields)
    AddFltString(filter, nullptr, index++, QString::fromUtf8(f[2]), QString::fromUtf8(f[1]), QStringLiteral("Hdr"),
                 QString::fromUtf8(f[0]), opts);
  FltBody = new TFltXLBody(filter);
  FltBody->setObjectName(QStringLiteral("FltBody"));
  FltBody->SetTitle(QStringLiteral("Текст запроса"));
  FltBody->FieldName = QStringLiteral("Body");
  FltBody->SetPrefix(QStringLiteral("Hdr"));
  FltBody->SetFilter(filter);
  FltBody->SetIndex(index);
  FltBody->SetOptions(opts | FltOpt(fsoAstAsLike));
  FltBody->SetIsOn(false);
  // No select or refresh here; adding, changing, copying, viewing and deleting open the
  // definition editor.
  TActionSet actions = Actions;
  for (int a : {5, 13}) actions.reset(size_t(a));
  SetActions(actions);
  EditFormClass = TFormClass::Of<TFormXLBuild>();
  // The grid keeps ownership and passes on a bare pointer; SetupEditForm later presets values in
  // this same record.
  FHdrRec = std::make_unique<TXLHdrRec>();
  SetRecord(FHdrRec.get());
  connect(nMultiImport, &QAction::triggered, this, &TXLReportGrid::MultiImport);
  connect(nMultiExport, &QAction::triggered, this, &TXLReportGrid::MultiExport);
  // The object serves the definition editor; nothing of another report stays in it.
  XLObject()->SetHdrCode(-1);
  XLObject()->LoadDefinition();
  // The default folder is the fallback when the user's settings are absent or hold no entry. The
  // destructor writes the latest value back.
  LastMultiDir = DefaultReportDir();
  if (TAmbIniFile* usr = ShellUserSettingsFile()) LastMultiDir = usr->ReadString(kSection, kLastMultiDir, LastMultiDir);
  SetAutoSave(true);
  LocateField = QStringLiteral("Name");
  resize(900, 420);
}

TXLReportGrid::~TXLReportGrid() {
  if (TAmbIniFile* usr = ShellUserSettingsFile()) usr->WriteString(kSection, kLastMultiDir, LastMultiDir);
}

void TXLReportGrid::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Наименование;Name;20") << QStringLiteral("Активный лист;ActiveSheet;20")
       << QStringLiteral("Макрос до;MacroBefore;10") << QStringLiteral("Макрос после;MacroAfter;10")
       << QStringLiteral("Комментарий;Comm;20") << QStringLiteral("Последнее изменение;ChgDate;20");
  if (FUserList) List << QStringLiteral("Кто менял;UsrName;20");
  if (FVersion) List << QStringLiteral("Версия;Version;10");
}

void TXLReportGrid::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // The AutoMode alternative needs its own outer parentheses because AND binds tighter than OR.
  // With a base condition A the result reads (A) AND ((Hdr.Arm='X') OR
  // (COALESCE(Hdr.AutoMode,0)<>0)); a NULL AutoMode counts as 0.
  QString own = QStringLiteral("(Hdr.Arm=") + SqlStrLiteral(XLArmLabel()) + QLatin1Char(')');
  if (XLReportAutoCall && FAutoMode) own = QLatin1Char('(') + own + QStringLiteral(" OR (COALESCE(Hdr.AutoMode,0)<>0))");
  Text = Text.trimmed().isEmpty() ? own : QLatin1Char('(') + Text + QStringLiteral(") AND ") + own;
}

void TXLReportGrid::BuildQuery() {
  TGridTools::BuildQuery();
  QStringList sql{QStringLiteral("SELECT"),
                  QStringLiteral("  Hdr.ID,Hdr.Name,Hdr.ActiveSheet,Hdr.MacroBefore,Hdr.MacroAfter,Hdr.Comm,Hdr.ChgDate,"),
                  QStringLiteral("  CAST(Hdr.QueryBefore AS VARCHAR) QBefore, CAST(Hdr.QueryAfter AS VARCHAR) QAfter")};
  if (FUserList) sql << QStringLiteral("  ,Usl.UsrName UsrName");
  if (FVersion) sql << QStringLiteral("  ,Hdr.Version");
  sql << QStringLiteral("FROM XLReportHdr Hdr");
  // The outer join keeps reports whose UserID matches no user; they show an empty name, where an
  // inner join would leave them out of the list.
  if (FUserList) sql << QStringLiteral("LEFT OUTER JOIN UsrList Usl ON Usl.UsrCode = Hdr.UserID");
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

bool TXLReportGrid::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* build = qobject_cast<TFormXLBuild*>(Form)) {
    if (Action == actCopy) build->CopyFromID = CurrentKey().ToInt();
    if (Action == actAdd || Action == actCopy) {
      // GetWhere lists reports by Arm, so a new or copied report needs the current label to appear
      // here. Other actions leave Arm and UserID as they are, and the base sees the preset values
      // because it is called last.
      if (TFldRec* f = FHdrRec->FindField(QStringLiteral("Arm"))) f->SetValue(Variant(XLArmLabel()));
      TAmbDatabase* db = CurrentDatabase();
      if (TFldRec* f = FHdrRec->FindField(QStringLiteral("UserID")); f && db && FUserList) f->SetValue(Variant(db->GetUserCode()));
    }
  }
  return TGridTools::SetupEditForm(Action, Form);
}

void TXLReportGrid::ApplyRights() {
  TGridTools::ApplyRights();
  nMultiImport->setVisible(Rights.test(15));
  nMultiExport->setVisible(Rights.test(14));
  // QAction::isVisible answers the flag set just above, not whether the menu is open, so the whole
  // menu disappears when neither command is allowed.
  nUtils->menuAction()->setVisible(nMultiImport->isVisible() || nMultiExport->isVisible());
}

void TXLReportGrid::UpdateCommands() {
  TGridTools::UpdateCommands();
  TDataSet* ds = GetDataSet();
  // Only export needs a row to work on; import stays available on an empty list.
  nMultiExport->setEnabled(ds && ds->Active() && !ds->IsEmpty());
}

void TXLReportGrid::MultiImport() {
  TAmbBrowseForFolder browse;
  browse.Directory = LastMultiDir;
  if (!browse.Execute() || browse.Directory.isEmpty()) return;
  const QString folder = browse.Directory;
  int last = 0;
  // Reports imported before a failure stay: each is whole in itself.
  const bool ok = ImportXLReportTree(folder, last);
  // If the second of three folders fails, last holds the first report's id and ok is false: the
  // folder is remembered and the list reopened, but no success message appears.
  if (last || ok) LastMultiDir = folder;
  if (!ok) {
    if (last) Reopen();
    return;
  }
  ShowMessage(QStringLiteral("Импорт произведен"));
  Reopen();
  // Has to follow Reopen, since the new row is not in the data set before it. Of several imported
  // reports the cursor goes to the last in folder order.
  if (TDataSet* ds = GetDataSet(); ds && ds->Active()) ds->Locate(QStringLiteral("ID"), Variant(last), {});
}

void TXLReportGrid::MultiExport() {
  QString folder = LastMultiDir;
  if (!SelectFolder(folder, 1 | 2, QStringLiteral("Множественный экспорт отчетов"))) return;
  // Trailing separators are cut, so /tmp/out// becomes /tmp/out, while a lone / stays.
  folder = folder.trimmed();
  while (folder.size() > 1 && (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))) folder.chop(1);
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  std::vector<std::pair<int, QString>> reports;
  IAmbDBGrid* g = GetGridIntf();
  const int marked = g ? g->GetSelectedCount() : 0;
  const TBookmark here = ds->GetBookmark();
  // Several marked rows are exported together; with none or one marked, the current row is taken.
  // Reading a marked row moves the cursor, so the ids and names are gathered first and the cursor
  // is put back before the export starts.
  if (marked > 1) {
    for (int i = 0; i < marked; ++i) {
      const TBookmark b = g->GetSelectedBookmark(i);
      if (!ds->BookmarkValid(b)) continue;
      ds->GotoBookmark(b);
      reports.emplace_back(ds->FieldByName(QStringLiteral("ID"))->AsInteger(), ds->FieldByName(QStringLiteral("Name"))->AsString());
    }
    if (ds->BookmarkValid(here)) ds->GotoBookmark(here);
  } else {
    reports.emplace_back(ds->FieldByName(QStringLiteral("ID"))->AsInteger(), ds->FieldByName(QStringLiteral("Name"))->AsString());
  }
  if (!ExportXLReports(folder, reports)) return;
  LastMultiDir = folder;
  ShowMessage(QStringLiteral("Экспорт произведен"));
}

// Answers null when the tables are missing, viewing is not allowed or no window is left after
// Execute, so callers must check the result. In the first two cases the control that opens the
// list is hidden as well.
TXLReportGrid* OpenXLReportList(QObject* Control, QWidget* MainForm, const QString& RightsPath, bool Modeless,
                                quint8 CloseAction) {
  // Control may be an action or a widget; qobject_cast gives null for the other kind and for a
  // null Control, which then does nothing.
  auto hide = [Control] {
    if (auto* a = qobject_cast<QAction*>(Control)) a->setVisible(false);
    if (auto* w = qobject_cast<QWidget*>(Control)) w->setVisible(false);
  };
  if (!XLReportTablesExist()) {
    hide();
    return nullptr;
  }
  const TActionSet rights = GetXLReportRights(RightsPath);
  if (!rights.test(4)) {
    ShowMessage(QStringLiteral("Нет прав на просмотр"));
    hide();
    return nullptr;
  }
  // The window registry brings an open list forward instead of making a second one.
  if (!FormList()) CreateFormList();
  TXLReportGrid* made = nullptr;
  FormList()->FindOrCreateForm<TXLReportGrid>(MainForm, 0, MainForm, false, made);
  // Execute may destroy the window, and QPointer then turns null by itself where a plain pointer
  // would dangle.
  QPointer<TXLReportGrid> w(made);
  if (!w) return nullptr;
  w->SetRights(rights);
  w->setWindowTitle(kRightName);
  w->NonModal = Modeless;
  w->CloseAction = CloseAction;
  w->Execute();
  // A modal list closed with the free action is gone by now.
  return w.data();
}

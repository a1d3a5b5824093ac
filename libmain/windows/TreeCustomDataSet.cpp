/*
 * Puts a tree in the place of a list window's grid and fits the inherited commands to it. Once the
 * data set is open, a pending rebuild goes through InitTree, which collects the column lines, and
 * RebuildColumns, which turns them into tree columns and then applies the stored layout.
 * ColumnList stays filled, because nAllColClick reads it again. Export and totals hand the tree to
 * functions registered in TreeWindowHooks.
 */
#include "TreeCustomDataSet.h"

#include "AmbApplication.h"
#include "AmbDX.h"
#include "AmbIniFile.h"
#include "CustomDBFlt.h"
#include "DataSet.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "ShellSettings.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <memory>

namespace TreeWindowHooks {
std::function<QObject*(QObject*)> CreateExcelExporter;
std::function<void(QObject*, const QString&, ITreeExportList*)> RunExcelExporter;
std::function<QObject*(QObject*)> CreateTotals;
std::function<void(QObject*, ITreeExportList*, TCustomGridPrintParms*)> RunTotals;
std::function<QString()> ReportsFolder;
}  // namespace TreeWindowHooks

namespace {
const QString kFltMainDate = QStringLiteral("FltMainDate");
}

TTreeCustomDataSet::TTreeCustomDataSet(QWidget* Parent) : TGridCustomDataSet(Parent) {
  Tree = new TAmbdxDBTreeList(PanelGrid);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->SetDataSource(DataSource);
  PanelGrid->setCentralWidget(Tree);
  AttachGrid(Tree);
  // The tree's popup offers only the column commands.
  for (QAction* a : PopupMenu->actions())
    if (a != nDelCol && a != nAllCol && a != nColsSet) PopupMenu->removeAction(a);
  // Drops the triggered connections the action already has to this window; otherwise a handler
  // connected earlier would run besides the one added next.
  disconnect(nAllCol, &QAction::triggered, this, nullptr);
  connect(nAllCol, &QAction::triggered, this, [this] { RunCommand([this] { nAllColClick(); }); });
  if (Tree->ColumnCount() == 0) SetRebuildColumns(true);
}

// The tree sits on PanelGrid and is not deleted here, so it is cut off from the data source before
// the base destructor runs.
TTreeCustomDataSet::~TTreeCustomDataSet() { Tree->SetDataSource(nullptr); }

IAmbDBGrid* TTreeCustomDataSet::GetGridIntf() { return Tree ? Tree->AmbDBGridInterface() : nullptr; }

// ---- columns ----

void TTreeCustomDataSet::InitTree() {
  if (Tree->KeyField().isEmpty()) Tree->SetKeyField(QStringLiteral("Code"));
  if (Tree->ParentField().isEmpty()) Tree->SetParentField(QStringLiteral("Parent"));
  ColumnList.clear();
  GetColumns(ColumnList);
}

// RebuildPending stays set when the data set is closed or being edited, and also when
// RebuildColumns throws, so a later call tries again. InitTree must come first, since
// RebuildColumns reads ColumnList.
void TTreeCustomDataSet::RebuildColumnsIfNeeded() {
  TDataSet* ds = GetDataSet();
  if (!RebuildPending || !ds || !ds->Active() || ds->State() != dsBrowse) return;
  InitTree();
  RebuildColumns();
  RebuildPending = false;
}

void TTreeCustomDataSet::RebuildColumns() {
  TDataSet* ds = GetDataSet();
  // Both locks are released in reverse order on the normal path and in the catch block, since an
  // exception would otherwise leave the tree locked.
  Tree->BeginPaintLock();
  Tree->TreeModel()->BeginColumnsUpdate();
  try {
    Tree->DestroyColumns();
    const int charWidth = GridTemplate->CharWidth();
    for (const QString& raw : ColumnList) {
      const QString line = raw.trimmed();
      if (line.isEmpty()) continue;
      QString title, field;
      int width = 0, index = -1;
      bool visible = true;
      TColor text = clWindowText, back = clWindow;
      ParseColumnLine(line, charWidth, title, field, width, index, visible, text, back);
      // A line whose field the data set lacks gives no column, and without a data set none are
      // made.
      if (!ds || !ds->FindField(field)) continue;
      TTreeListColumn* c = Tree->CreateColumn();
      c->SetFieldName(field);
      c->SetCaption(title);
      c->SetWidth(width > 0 ? width : 10 * charWidth);
      c->SetVisible(visible);
      c->SetFontColor(text);
      c->SetColor(back);
      // The sort glyph comes from the fourth part: in "Name;NAME;20;2" items[3] is "2", which
      // gives tsUp. A line with fewer parts gives tsNone.
      const QStringList items = line.split(QLatin1Char(';'));
      const QString glyph = items.size() > 3 ? items[3].trimmed() : QString();
      c->SetSortGlyph(glyph == QLatin1String("1") ? tsDown : glyph == QLatin1String("2") ? tsUp : tsNone);
    }
  } catch (...) {
    Tree->TreeModel()->EndColumnsUpdate();
    Tree->EndPaintLock();
    throw;
  }
  Tree->TreeModel()->EndColumnsUpdate();
  Tree->EndPaintLock();
  LoadColumnTemplate();
}

// Loads the layout once: later rebuilds skip it until SaveColumnTemplate clears ColumnsLoaded.
// Nothing is read when StoreColumns says no.
void TTreeCustomDataSet::LoadColumnTemplate() {
  if (!StoreColumns() || ColumnsLoaded) return;
  QString name;
  GetSettingsName(name);
  Tree->LoadLayout(name);
  ColumnsLoaded = true;
}

void TTreeCustomDataSet::SaveColumnTemplate() {
  if (!StoreColumns()) return;
  QString name;
  GetSettingsName(name);
  Tree->SaveLayout(name);
  ColumnsLoaded = false;
}

// The inherited entries come first, and a tree column is added only if its exact
// "Caption;FieldName" is missing. The comparison is case-sensitive, so "Name;CODE" and "name;CODE"
// count as two entries.
void TTreeCustomDataSet::GetDefaultSortFields(QStringList& List) {
  TGridCustomDataSet::GetDefaultSortFields(List);
  for (int i = 0; i < Tree->ColumnCount(); ++i) {
    const TTreeListColumn* c = Tree->Columns(i);
    const QString entry = c->Caption() + QLatin1Char(';') + c->FieldName();
    if (!List.contains(entry)) AddColumn(List, c->Caption(), c->FieldName());
  }
}

// ---- options ----

void TTreeCustomDataSet::SetAutoWidth(bool Value) { Tree->SetAutoWidth(Value); }

void TTreeCustomDataSet::SetRowSelect(bool Value) { Tree->SetRowSelect(Value); }

// ---- keys and clicks ----

bool TTreeCustomDataSet::GridKeyPress(const QString&) {
  // Typing is the tree's own incremental search.
  return false;
}

void TTreeCustomDataSet::GridDblClick() {
  const int node = Tree->FocusedNode();
  if (Tree->ExpandOnDblClick && Tree->NodeHasChildren(node)) {
    if (Tree->NodeExpanded(node)) Tree->CollapseNode(node);
    else Tree->ExpandNode(node);
    return;
  }
  TGridCustomDataSet::GridDblClick();
}

bool TTreeCustomDataSet::ShowEditForm(int Action, TAmbForm* Form) {
  // Only a delete without a form or GridEdit is handled here. The call names TFormDataSet, so any
  // override in TGridCustomDataSet is passed over.
  if (Action != actDelete || Form || GridEdit) return TFormDataSet::ShowEditForm(Action, Form);
  // Without an edit window the current record goes; the selected nodes stay for the marked-rows
  // command.
  TDataSet* ds = GetDataSet();
  // Deletes in browse state only, so a record being edited or inserted is left alone.
  // AfterGridDelete runs even when nothing was deleted.
  if (ds && ds->Active() && ds->State() == dsBrowse && HasRecords()) ds->Delete();
  AfterGridDelete();
  return false;
}

// ---- main date filter ----

QString TTreeCustomDataSet::MainDateKey() {
  // A window named Orders with a tree named Tree and sub-type Old gives Orders_Tree_Old; an
  // unnamed window uses its class name instead. Load and save add Min or Max to it.
  QString key = (objectName().isEmpty() ? ClassNameWithoutT(this) : objectName()) + QLatin1Char('_') + Tree->objectName();
  if (!Tree->SubType().isEmpty()) key += QLatin1Char('_') + Tree->SubType();
  return key;
}

void TTreeCustomDataSet::LoadMainDateFilter() {
  auto* field = dynamic_cast<IMainDateSwitches*>(MainDateFilter.data());
  TAmbIniFile* ini = ShellUserSettingsFile();
  if (!field || !field->IsUserEditable() || !ini) return;
  const QString key = MainDateKey();
  // The present switch is the default, so a missing entry changes nothing. Switch 0 is stored as
  // Min and 1 as Max, and SaveMainDateFilter must use the same pairs.
  field->SetSwitch(0, ini->ReadBool(kFltMainDate, key + QStringLiteral("Min"), field->GetSwitch(0)));
  field->SetSwitch(1, ini->ReadBool(kFltMainDate, key + QStringLiteral("Max"), field->GetSwitch(1)));
}

void TTreeCustomDataSet::SaveMainDateFilter() {
  auto* field = dynamic_cast<IMainDateSwitches*>(MainDateFilter.data());
  TAmbIniFile* ini = ShellUserSettingsFile();
  if (!field || !field->IsUserEditable() || !ini) return;
  const QString key = MainDateKey();
  ini->WriteBool(kFltMainDate, key + QStringLiteral("Min"), field->GetSwitch(0));
  ini->WriteBool(kFltMainDate, key + QStringLiteral("Max"), field->GetSwitch(1));
}

// ---- export, totals, text ----

QObject* TTreeCustomDataSet::CreateExcelExporter() {
  return TreeWindowHooks::CreateExcelExporter ? TreeWindowHooks::CreateExcelExporter(this) : nullptr;
}

QObject* TTreeCustomDataSet::CreateTotals() {
  return TreeWindowHooks::CreateTotals ? TreeWindowHooks::CreateTotals(this) : nullptr;
}

void TTreeCustomDataSet::ExportToExcel(bool) {
  BeforeCommand();
  // The exporter is a child of the window yet freed here at once; a QObject deleted early leaves
  // its parent's child list, so it is not freed twice.
  std::unique_ptr<QObject> exporter(CreateExcelExporter());
  if (exporter && TreeWindowHooks::RunExcelExporter) TreeWindowHooks::RunExcelExporter(exporter.get(), windowTitle(), Tree);
}

void TTreeCustomDataSet::ShowTotals() {
  BeforeCommand();
  std::unique_ptr<QObject> totals(CreateTotals());
  if (!totals || !TreeWindowHooks::RunTotals) return;
  TreeWindowHooks::RunTotals(totals.get(), Tree, PrintParms);
}

void TTreeCustomDataSet::nSaveAsTxtClick() {
  BeforeCommand();
  QString folder = TreeWindowHooks::ReportsFolder ? TreeWindowHooks::ReportsFolder() : QString();
  if (folder.isEmpty()) folder = QDir::homePath();
  QString file;
  if (!SelectFileName(file, QString(), folder, QStringLiteral("txt"), QStringLiteral("Текстовые файлы|*.txt"), false)) return;
  Tree->SaveToTextFile(file, Tree->SelectedNodeCount() > 0);
  LastTextFile = file;
}

void TTreeCustomDataSet::nCopyToClipClick() {
  BeforeCommand();
  Tree->CopyToClipboard(Tree->SelectedNodeCount() > 0);
}

// ---- selection ----

void TTreeCustomDataSet::nSelAllClick() {
  BeforeCommand();
  Tree->SelectAll();
}

void TTreeCustomDataSet::nInvertSelClick() {
  BeforeCommand();
  Tree->InvertSelection();
}

// ---- view options ----

void TTreeCustomDataSet::nAutoSizeClick() {
  BeforeCommand();
  // Goes through the virtual setter so that an override, such as the one in TTreeTools, also
  // updates its menu check.
  SetAutoWidth(!Tree->AutoWidth());
}

void TTreeCustomDataSet::nGridLinesClick() {
  BeforeCommand();
  Tree->SetShowGrid(!Tree->ShowGrid());
}

void TTreeCustomDataSet::nRootClick() {
  BeforeCommand();
  Tree->SetShowRoot(!Tree->ShowRoot());
}

void TTreeCustomDataSet::nTreeLinesClick() {
  BeforeCommand();
  Tree->SetShowTreeLines(!Tree->ShowTreeLines());
}

// Shows the columns whose field appears in ColumnList, ignoring case, and hides the rest. The
// visible flag parsed from a line is not used, so a column listed as hidden is shown too.
void TTreeCustomDataSet::nAllColClick() {
  BeforeCommand();
  for (int i = 0; i < Tree->ColumnCount(); ++i) {
    TTreeListColumn* c = Tree->Columns(i);
    bool listed = false;
    for (const QString& line : ColumnList) {
      QString title, field;
      int width = 0, index = -1;
      bool visible = true;
      TColor text = clWindowText, back = clWindow;
      if (line.trimmed().isEmpty()) continue;
      ParseColumnLine(line.trimmed(), 1, title, field, width, index, visible, text, back);
      listed = listed || field.compare(c->FieldName(), Qt::CaseInsensitive) == 0;
    }
    c->SetVisible(listed);
  }
  UpdateCommands();
  Tree->setFocus(Qt::OtherFocusReason);
}

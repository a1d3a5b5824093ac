/*
 * Shows the lines of an estimate, either inside its contents window or as a list standing alone
 * over many estimates. The estimate key and the section selected in the tree steer both the query
 * and the values given to a new line. Derived lists supply the line table and extra joins, while
 * BuildQuery puts the pieces together in a fixed order. Adding a line or copying from a template
 * first makes sure that the estimate is stored, because lines refer to its key.
 */
#include "GridInhList.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormSoder.h"
#include "FormTemplHdr.h"
#include "Flat.h"
#include "DBFlt.h"
#include "FltDef.h"
#include "SmFlt.h"
#include "SmRec.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

TGridInhList::TGridInhList(QWidget* Parent) : TGridToolBar(Parent) {
  qSelect->SetDatabaseName(CurrentDatabaseName());
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("HdrCode,IssNum");
  ScriptQuery = true;
  BtnTempl = ButtonBar->addAction(QStringLiteral("Типовые"));
  BtnTempl->setObjectName(QStringLiteral("BtnTempl"));
  BtnTempl->setToolTip(QStringLiteral("Добавить из типовой сметы"));
  SetControlTag(BtnTempl, 2000);
  connect(BtnTempl, &QAction::triggered, this, [this] { RunCommand([this] { TemplBtnClick(); }); });
  nSelection = new QMenu(QStringLiteral("Выделение"), this);
  nSelection->setObjectName(QStringLiteral("nSelection"));
  // The first three entries only trigger existing actions, so their behaviour stays in one place.
  nSelection->addAction(QStringLiteral("Отметить все"), this, [this] { nSelAll->trigger(); });
  nSelection->addAction(QStringLiteral("Обратить выделение"), this, [this] { nInvertSel->trigger(); });
  nSelection->addAction(QStringLiteral("Суммы выделенного"), this, [this] { nSum->trigger(); });
  // Kept as a member because UpdateCommands switches it along with the delete button.
  nDelSel = nSelection->addAction(QStringLiteral("Удалить выделенные"));
  nDelSel->setObjectName(QStringLiteral("nDelSel"));
  connect(nDelSel, &QAction::triggered, this, [this] { RunCommand([this] { nDelSelClick(); }); });
  QAction* sel = ButtonBar->addAction(QStringLiteral("Выделение"));
  sel->setObjectName(QStringLiteral("BtnSelection"));
  sel->setMenu(nSelection);
  SetControlTag(sel, 2000);
  // The button runs nothing itself: a click opens its menu.
  if (auto* button = qobject_cast<QToolButton*>(ButtonBar->widgetForAction(sel))) button->setPopupMode(QToolButton::InstantPopup);
}

// Covers a grid closed while it still holds a temporary table; after a normal reopen the name is
// already empty.
TGridInhList::~TGridInhList() {
  if (!TempTableName.isEmpty()) DropTempTables(TempTableName);
}

// Null means the list isn't inside a contents window, which other methods take as standing alone.
TFormSoder* TGridInhList::Contents() const { return qobject_cast<TFormSoder*>(MasterWindow.data()); }

void TGridInhList::GetTableName(QString& Text) { GetLineTable(Text); }

// Clears the list, so it has to be the first piece called in BuildQuery.
void TGridInhList::AddSelectClause(QStringList& Lines) {
  Lines.clear();
  Lines << QStringLiteral("SELECT *");
}

// The alias Ls is relied on by the header join and the line filters.
void TGridInhList::AddFromClause(QStringList& Lines) { Lines << QStringLiteral("FROM ") + LineTableName() + QStringLiteral(" Ls"); }

// The first section under the root, or 0 when there is no tree or the root has no children.
int TGridInhList::GetDefaultSection() {
  if (!SectionTree || SectionTree->topLevelItemCount() == 0) return 0;
  QTreeWidgetItem* root = SectionTree->topLevelItem(0);
  return root->childCount() > 0 ? root->child(0)->data(0, Qt::UserRole).toInt() : 0;
}

// 0 means there is no master record or its header has no key yet.
int TGridInhList::GetEstimateKey() const { return MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("HdrKey")) : 0; }

// Not a mere test: a header without a key is saved through the window that owns the contents. The
// key is read again afterwards, so a save that reports success but leaves no key still counts as
// failure.
bool TGridInhList::EstimateStored() {
  if (GetEstimateKey() != 0) return true;
  TFormSoder* contents = Contents();
  auto* owner = contents ? qobject_cast<TChildFormAvto*>(contents->ListWindow.data()) : nullptr;
  return owner && owner->SaveFromPage() && GetEstimateKey() != 0;
}

// The section number sits in the item's user data. No tree or no current item gives 0, which
// GetWhere takes as no limit by section.
int TGridInhList::GetSelectedSection() const {
  QTreeWidgetItem* item = SectionTree ? SectionTree->currentItem() : nullptr;
  return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Looks only at the direct children of the root, so the root's own number doesn't count as a
// section.
bool TGridInhList::HasSection(int IssNum) const {
  if (!SectionTree || SectionTree->topLevelItemCount() == 0) return false;
  QTreeWidgetItem* root = SectionTree->topLevelItem(0);
  for (int i = 0; i < root->childCount(); ++i)
    if (root->child(i)->data(0, Qt::UserRole).toInt() == IssNum) return true;
  return false;
}

// Builds entries of the form "name;number", for example "Walls;3". With a tree they come from its
// items, root included; without one they are read from SmIssues for the record's estimate, after a
// leading "---;0". If that query fails, the leading entry is all that remains.
void TGridInhList::FillSectionChoices(QStringList& Choices) {
  Choices.clear();
  if (SectionTree) {
    for (QTreeWidgetItemIterator it(SectionTree); *it; ++it)
      Choices << (*it)->text(0) + QLatin1Char(';') + QString::number((*it)->data(0, Qt::UserRole).toInt());
    return;
  }
  Choices << QStringLiteral("---;0");
  const int hdr = DataRec ? FieldIntOf(DataRec, QStringLiteral("HdrCode")) : 0;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT IssNum,Name,AllSum FROM SmIssues "), QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(hdr),
                  QStringLiteral("Order By IssNum")});
  if (!TryRunQuery(&q, true)) return;
  for (q.First(); !q.Eof(); q.Next())
    Choices << q.Fields(1)->AsString().trimmed() + QLatin1Char(';') + QString::number(q.Fields(0)->AsInteger());
  q.Close();
}

// Drops the leading entry, which is the tree's root or "---;0", so that a line can be assigned
// only to a real section.
QStringList TGridInhList::LineSectionChoices() {
  QStringList choices;
  FillSectionChoices(choices);
  if (!choices.isEmpty()) choices.removeFirst();
  return choices;
}

QStringList LineSectionChoicesOf(QObject* ListWindow) {
  auto* list = qobject_cast<TGridInhList*>(ListWindow);
  return list ? list->LineSectionChoices() : QStringList();
}

// Returns the table name when the list stands alone or its contents belong to SmHdr, compared
// without regard to case. For any other owner the result is empty.
QString TGridInhList::OwnLineTable(const QString& Table) const {
  QString owner;
  TFormSoder::GetOwnerTableName(Contents(), owner);
  return !Contents() || owner.compare(QLatin1String("SmHdr"), Qt::CaseInsensitive) == 0 ? Table : QString();
}

// With sections 1 to 3 in the tree, Set 2 gives 2, while Set 4 or 0 gives Otherwise.
int TGridInhList::SectionOfSet(int Set, int Otherwise) const { return Set > 0 && HasSection(Set) ? Set : Otherwise; }

// These names match the columns that AddStandaloneHeader selects; inside a stored estimate they
// would repeat the same header on every row.
void TGridInhList::AddStandaloneColumns(QStringList& List) const {
  if (GetEstimateKey() == 0)
    List << QStringLiteral("Номер;RegNum;8") << QStringLiteral("Дата;RegDate;10") << QStringLiteral("Корреспондент;CorName;50");
}

void TGridInhList::CheckAction(int& Action, const Variant& Key) {
  TGridToolBar::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  // A line hangs on its header's key.
  if (MasterRecord && !EstimateStored()) {
    Action = actNone;
    return;
  }
  // The key is read here, after EstimateStored, because the save may only just have created it.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("HdrCode"))) f->SetAsInteger(GetEstimateKey());
  if (TFldRec* f = DataRec->FindField(QStringLiteral("IssNum"))) f->SetAsInteger(GetSelectedSection());
}

void TGridInhList::GetWhere(QString& Text) {
  // With estimate 15 and section 3 the text is "HdrCode=15 AND IssNum=3"; with section 0 it stops
  // after the estimate and shows all its lines.
  if (const int key = GetEstimateKey(); key != 0) {
    Text = QStringLiteral("HdrCode=") + SqlIntLiteral(key);
    if (const int s = GetSelectedSection(); s != 0) Text += QStringLiteral(" AND IssNum=") + SqlIntLiteral(s);
    return;
  }
  // A header not stored yet has no lines; the filter is that of the list standing alone.
  if (Contents()) {
    Text = QStringLiteral("1=0");
    return;
  }
  TGridToolBar::GetWhere(Text);
}

// Select begins with a comma because it continues "SELECT *". The correspondent's name comes from
// Firm for CorSpr 1 and from Flat for 2, and is null otherwise; MIN makes each subquery yield a
// single value. The outer join keeps estimates that have no contract.
void TGridInhList::AddStandaloneHeader(QStringList& Select, QStringList& Join) {
  TFlaTRefClass* flat = FlatRef();
  const QString flatName = flat ? flat->QualifiedName(QStringLiteral("Flat")) : QStringLiteral("Flat.Name");
  Select << QStringLiteral(",Hdr.RegNum,Hdr.RegDate,")
         << QStringLiteral("CAST(CASE Cnt.CorSpr WHEN 1 THEN (SELECT MIN(Firm.Name) FROM Firm WHERE Firm.Code=Cnt.CorCode)")
         << QStringLiteral(" WHEN 2 THEN (SELECT MIN(") + flatName + QStringLiteral(") FROM Flat WHERE Flat.keycnt=Cnt.CorCode) END AS VARCHAR(100)) CorName");
  Join << QStringLiteral("JOIN SmHdr Hdr ON Hdr.HdrKey=Ls.HdrCode AND Hdr.DocKind IN (1,2)")
       << QStringLiteral("LEFT OUTER JOIN SmCnt Cnt ON Cnt.CntKey=Hdr.CntCode");
}

void TGridInhList::AddLineFilterFields(const QString& ItemKey) {
  // The definitions are registered before the loop below looks them up in the list.
  RegisterEstimateFilterDefs();
  TDBFlt* flt = EnsureDBFlt(this);
  TFltDefList& defs = FltDefList();
  AddRegDateFilter(flt, FltFieldCount(flt, nullptr), QStringLiteral("Hdr"));
  // Each prefix is a table alias in the final query. Hdr and Cnt exist only with the standalone
  // header, and Nom has to come from AddJoinClause.
  const std::pair<const char*, QString> fields[] = {{"Hdr", QStringLiteral("RegNum")}, {"Cnt", QStringLiteral("CorCode")},
                                                    {"Ls", ItemKey}, {"Nom", QStringLiteral("NomName")}, {"Nom", QStringLiteral("NomShifr")}};
  for (const auto& [prefix, key] : fields)
    CreateFltFromDef(defs, flt, FltFieldCount(flt, nullptr), nullptr, QString(), QString(), QString(), QLatin1String(prefix), key, kSmFltGroup);
}

void TGridInhList::BuildQuery() {
  TGridToolBar::BuildQuery();
  QStringList sql;
  AddSelectClause(sql);
  QStringList join;
  // The header's joins are collected now but added after FROM and ahead of AddJoinClause, so later
  // joins can refer to Hdr and Cnt.
  if (GetEstimateKey() == 0 && !Contents()) AddStandaloneHeader(sql, join);
  AddFromClause(sql);
  sql << join;
  AddJoinClause(sql);
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

// The temporary table is dropped once the rows have been reopened. Clearing the name keeps the
// destructor from dropping it a second time.
void TGridInhList::DoAfterReopen() {
  TGridToolBar::DoAfterReopen();
  if (!TempTableName.isEmpty()) {
    DropTempTables(TempTableName);
    TempTableName.clear();
  }
}

// Copying from a template adds lines, so its button shows only where adding does. Deleting the
// marked rows follows the ordinary delete button, which must be both visible and enabled.
void TGridInhList::UpdateCommands() {
  TGridToolBar::UpdateCommands();
  BtnTempl->setVisible(BtnAdd->isVisible());
  nDelSel->setEnabled(BtnDelete->isVisible() && BtnDelete->isEnabled());
}

void TGridInhList::nDelSelClick() {
  if (!nDelSel->isEnabled()) return;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The list is reloaded, and others told of the change, only when the deletion reports success.
  if (DeleteMarkedRows(&q)) {
    DoDataChanged();
    Reopen();
  }
}

// Gives 0 when the user leaves the list without choosing, which the caller takes as a cancel.
int TGridInhList::ChooseTemplate() {
  TGridTemplHdr list(this);
  list.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actSelect, actCopy, actFilter, actSort}));
  Variant key;
  if (!list.ExecuteSelect(key)) return 0;
  return key.ToInt();
}

// The estimate is stored before the template is chosen, so it stays saved even if the choice is
// cancelled. The form isn't shown here; it only carries the record for the callback.
void TGridInhList::CopyFromTemplate(const std::function<void(TFormTemplHdr& Form, int HdrKey, int TemplKey)>& Copy) {
  if (!EstimateStored()) return;
  const int templ = ChooseTemplate();
  if (templ == 0) return;
  // Declared before the form that points to it, so it is destroyed after the form.
  TSmHdrRec rec(qSelect->DatabaseName());
  TFormTemplHdr form(this);
  form.Record = &rec;
  Copy(form, GetEstimateKey(), templ);
  // Refreshes the whole contents window, not just this grid.
  if (TFormSoder* c = Contents()) c->RefreshContents();
}

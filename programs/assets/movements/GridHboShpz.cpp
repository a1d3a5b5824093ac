/*
 * Shows the cost codes of the accounting database together with the operation template linked to
 * each, and lets the user set, remove or open that template. The link is a row of buhoperref that
 * depends on the document table DTable and the current chart of accounts; the cost code itself is
 * only read. The edit form and the list's delete both build their SQL as lines and send them
 * through RunLinkLines. A second list shows links whose cost code no longer exists and deletes
 * them with a statement of its own.
 */
#include "GridHboShpz.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormHbo.h"
#include "FormMain.h"
#include "GridMove.h"
#include "GridShzHdr.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "ShpzRef.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {

// Table ids of the link table are kept lower case.
QString TableLiteral(const QString& Table) { return SqlStrLiteral(Table.toLower()); }

QString ShpzTable() { return TableLiteral(QStringLiteral("BuhShz")); }

// Answers 0 for a closed or empty list, an unknown field and a NULL alike, so callers can treat 0
// as "nothing there" without testing the data set themselves.
int RowInt(TDataSet* DataSet, const char* Field) {
  TField* f = DataSet && DataSet->Active() && !DataSet->IsEmpty() ? DataSet->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The same for text: an empty string when there is no row or no such field.
QString RowText(TDataSet* DataSet, const char* Field) {
  TField* f = DataSet && DataSet->Active() && !DataSet->IsEmpty() ? DataSet->FindField(QLatin1String(Field)) : nullptr;
  return f ? f->AsString().trimmed() : QString();
}

// Runs Lines on the accounting database as one batch: one implicit transaction, the cost
// code's links serialised so that two workstations never leave two rows.
void RunLinkLines(int Code, QStringList Lines) {
  // Must stay the first statement, since it covers the ones after it. The code is part of the key,
  // so the serialising is per cost code. Lines is a copy, and the caller's list does not get the
  // extra statement.
  Lines.prepend(QStringLiteral("SELECT AmbSerialize('buhoperref', '") + QString::number(Code) + QStringLiteral("');"));
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  q->SQL().Assign(Lines);
  RunQuery(q.get(), false);
}

}  // namespace

// Only appends text; nothing runs until RunLinkLines. The closing semicolon lets another statement
// follow in the same batch. The condition on the plan limits it to the current chart, so the
// code's links in other charts stay.
void DeleteShpzOperLink(QStringList& Lines, int Code, const QString& DTable) {
  Lines << QStringLiteral("DELETE FROM buhoperref") << QStringLiteral("WHERE dref_id=") + SqlIntLiteral(Code)
        << QStringLiteral("AND dtable_id=") + TableLiteral(DTable) << QStringLiteral("AND table_id=") + ShpzTable()
        << QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("plan_id")) + QLatin1Char(';');
}

// OperCode should not be 0: the list joins templates with Hbo.Code<>0 and would show such a link
// as none. For an empty choice SaveRecord therefore calls DeleteShpzOperLink alone.
void SetShpzOperLink(QStringList& Lines, int Code, int OperCode, const QString& DTable) {
  DeleteShpzOperLink(Lines, Code, DTable);
  Lines << QStringLiteral("INSERT INTO buhoperref(") << QStringLiteral("dref_id,dtable_id,table_id,plan_id,Code")
        << QStringLiteral(") VALUES (") << SqlIntLiteral(Code) + QLatin1Char(',') << SqlStrLiteral(DTable) + QLatin1Char(',')
        << QStringLiteral("'BuhShz',") << SqlStrLiteral(CurrentPlanId()) + QLatin1Char(',')
        << SqlIntLiteral(OperCode) + QStringLiteral(");");
}

// ---- TGridHboShpz ----

TGridHboShpz::TGridHboShpz(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridHboShpz"));
  DesignCaption = QStringLiteral("Типовые операции по ШПЗ");
  setWindowTitle(DesignCaption);
  // The record is owned here and the base class only gets a pointer to it, which is why the
  // destructor has to take it back.
  FRec = std::make_unique<TShpzRec>(BuhDatabaseName());
  SetRecord(FRec.get());
  qSelect->SetDatabaseName(BuhDatabaseName());
  TableName = QStringLiteral("BuhShz");
  KeyFields = QStringLiteral("Code");
  // Shpz and Hbo are the table aliases of BuildQuery. The order and the filters below are written
  // in these names, so renaming an alias there means changing them here too.
  DefaultOrder = QStringLiteral("Shpz.Code,Shpz.Account,Hbo.Name");
  SetStoreColumns(true);

  TDBFlt* flt = EnsureDBFlt(this);
  // FltFieldCount is asked afresh for each filter, so each one is placed after those already
  // added.
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("Code"), QStringLiteral("Shpz"), QStringLiteral("ШПЗ"),
                 QStringLiteral("FltCode"), FltFieldCount(flt, nullptr));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Наименование"),
               QStringLiteral("Shpz"), QStringLiteral("Name"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  AddAccountFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAccount"), QStringLiteral("Счет"),
                   QStringLiteral("Shpz"), QStringLiteral("Account"), true);
  AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltHboCode"), QStringLiteral("Типовая операция"),
               QStringLiteral("Hbo"), QStringLiteral("Code"), kBuhHboRef, true);

  NUtils = AddMenu("NUtils", QStringLiteral("Утилиты"), 0);
  NGHboShpzNo = AddMenuItem(NUtils, "NGHboShpzNo", QStringLiteral("Потерянные типовые операции"), 0);
  connect(NGHboShpzNo, &QAction::triggered, this, [this] { RunCommand([this] { NGHboShpzNoClick(); }); });

  // There is no insert action: cost codes are not created from this list.
  const TActionSet actions = MakeActionSet({actChange, actDelete, actView, actFilter, actSort, actRefresh});
  SetActions(actions);
  SetRights(actions);
  if (BtnRefresh) {
    // The refresh action is given another job here. Its button gets a new caption and hint, and
    // ExecuteAction opens the row's template on it instead of only reading the list again.
    BtnRefresh->setText(QStringLiteral("Операция"));
    BtnRefresh->setToolTip(QStringLiteral("Изменение типовой операции"));
  }
  CollectActions();
  resize(900, 480);
}

TGridHboShpz::~TGridHboShpz() {
  // The window of lost links is deleted while this object is still whole. FNoLinks is null if it
  // was never opened or is already gone, and deleting null does nothing.
  delete FNoLinks.data();
  // FRec is destroyed before the base class part, so the base must not keep its pointer until
  // then.
  SetRecord(nullptr);
}

void TGridHboShpz::GetColumns(QStringList& List) {
  // The middle part of each entry is a field name and has to match a column or alias of the SELECT
  // in BuildQuery, such as AccName or HboName.
  List << QStringLiteral("ШПЗ;Code;8") << QStringLiteral("Наименование;Name;15") << QStringLiteral("Счет;Account;10")
       << QStringLiteral("Наименование счета;AccName;20") << QStringLiteral("Типовая операция;HboName;20");
}

// The inherited step runs first and its SQL is then replaced. The conditions on the link stand in
// the ON part, not in WHERE, so a cost code without a link stays in the list with an empty
// HboCode. HboCode and HboShifr are not shown as columns, but SetupEditForm and the actions read
// them from the row.
void TGridHboShpz::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Shpz.Code,Shpz.Name,Shpz.Account,Acc.Name AccName,"),
                         QStringLiteral("Hbo.Shifr HboShifr,Hbo.Name HboName,Hbo.Code HboCode"), QStringLiteral("FROM BuhShz Shpz"),
                         QStringLiteral("LEFT OUTER JOIN buhplan Acc"),
                         QStringLiteral("ON ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")), QStringLiteral("AND Acc.Path=Shpz.Account"),
                         QStringLiteral("LEFT OUTER JOIN buhoperref Ort"), QStringLiteral("ON Ort.dref_id=Shpz.Code"),
                         QStringLiteral("AND Ort.dtable_id=") + TableLiteral(DTable), QStringLiteral("AND Ort.table_id=") + ShpzTable(),
                         QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Ort.plan_id")), QStringLiteral("LEFT OUTER JOIN buhhoper Hbo"),
                         QStringLiteral("ON Ort.Code=Hbo.Code AND Hbo.Code<>0"), where, order});
}

// Delete has no form class; ShowEditForm carries it out directly.
TFormClass TGridHboShpz::GetEditFormClass(int Action) {
  if (Action == actChange || Action == actView) return TFormClass::Of<TFormHboShpz>();
  return {};
}

// The template comes from the joined row, not from the form's record, so it is handed over
// separately. BindControls reads HboCode, so it must be set before the controls are bound.
bool TGridHboShpz::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* edit = qobject_cast<TFormHboShpz*>(Form)) {
    TDataSet* ds = GetDataSet();
    edit->HboCode = RowInt(ds, "HboCode");
    edit->HboShifr = RowText(ds, "HboShifr");
    edit->HboName = RowText(ds, "HboName");
    edit->DTable = DTable;
  }
  return TGridTools::SetupEditForm(Action, Form);
}

// False tells the caller that nothing was removed, true that the delete was sent.
bool TGridHboShpz::ShowEditForm(int Action, TAmbForm* Form) {
  if (Action != actDelete) return TGridTools::ShowEditForm(Action, Form);
  TDataSet* ds = GetDataSet();
  // A cost code without a template has no link to remove; the code itself is never deleted here.
  if (RowInt(ds, "HboCode") == 0) return false;
  const int code = RowInt(ds, "Code");
  QStringList lines;
  DeleteShpzOperLink(lines, code, DTable);
  RunLinkLines(code, lines);
  return true;
}

bool TGridHboShpz::ExecuteAction(int Action) {
  if (Action != actRefresh) return TGridTools::ExecuteAction(Action);
  TDataSet* ds = GetDataSet();
  int hbo = RowInt(ds, "HboCode");
  if (hbo == 0) {
    ShowMessage(QStringLiteral("Типовая операция не проставлена"));
    return false;
  }
  // The code is read before the editor opens, so that the list can return to the same row.
  // Reopening then shows a template name that was changed in the editor; when the editor is left
  // without success the list stays as it is.
  const int code = RowInt(ds, "Code");
  if (!EditOperationTemplate(actChange, hbo)) return false;
  LocateKey(Variant(std::int64_t(code)));
  Reopen();
  return true;
}

void TGridHboShpz::NGHboShpzNoClick() {
  // Created on first use and kept for later calls. The QPointer turns null if the window is
  // destroyed, and the next click makes a new one.
  if (!FNoLinks) FNoLinks = new TGridHboShpzNo(this, NGHboShpzNo->text());
  FNoLinks->Execute();
}

// ---- TFormHboShpz ----

TFormHboShpz::TFormHboShpz(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormHboShpz"));
  DesignCaption = QStringLiteral("Типовые операции по ШПЗ");
  setWindowTitle(DesignCaption);
  // The cost code itself is never written here: only its link.
  WritesRecord = false;
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  g->setContentsMargins(6, 6, 6, 6);
  int row = 0;
  // Puts the caption and the editor on the current row. The lambda sees row by reference, so each
  // ++row below moves it on.
  auto label = [&](const QString& Text, QWidget* Editor) {
    auto* l = new QLabel(Text, main);
    g->addWidget(l, row, 0);
    g->addWidget(Editor, row, 1);
    return l;
  };
  // Places only the text that explains the code, in the third column; the editor itself gets its
  // cell from the label call that follows. Both must therefore run before row is advanced.
  auto lookup = [&](const char* Name, const QString& Field) {
    auto* edit = new TAmbFldRefLookup(main);
    edit->setObjectName(QLatin1String(Name));
    edit->SetFieldName(Field);
    edit->setFixedWidth(120);
    auto* display = new TAmbLabel(main);
    display->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    display->SetBevelInner(bvLowered);
    display->setMinimumWidth(220);
    edit->SetDisplayControl(display);
    g->addWidget(display, row, 2);
    return edit;
  };
  ECode = new TFldEdit(main);
  ECode->setObjectName(QStringLiteral("ECode"));
  ECode->SetFieldName(QStringLiteral("Code"));
  ECode->setFixedWidth(120);
  ECode->setEnabled(false);
  ECode->SetLabelControl(label(QStringLiteral("ШПЗ"), ECode));
  ++row;
  EAccount = lookup("EAccount", QStringLiteral("Account"));
  EAccount->setEnabled(false);
  EAccount->SetLabelControl(label(QStringLiteral("Счет"), EAccount));
  ++row;
  EName = new TFldEdit(main);
  EName->setObjectName(QStringLiteral("EName"));
  EName->SetFieldName(QStringLiteral("name"));
  EName->setEnabled(false);
  EName->SetLabelControl(label(QStringLiteral("Название"), EName));
  // label has already put EName into a single cell. It is taken out and added again across two
  // columns, because it has no explaining text beside it.
  g->removeWidget(EName);
  g->addWidget(EName, row, 1, 1, 2);
  ++row;
  // The empty field name leaves this editor unbound from the record. BindControls fills it and
  // SaveRecord reads it.
  EMainOper = lookup("EMainOper", QString());
  EMainOper->SetLabelControl(label(QStringLiteral("Тип.операция"), EMainOper));
  g->setColumnStretch(2, 1);
  AddControl(main);
  // Either reference may be absent; its editor is then left without one.
  if (TCustomRef* plan = BuhPlanRef()) EAccount->SetupForRef(plan, EAccount->width(), nullptr, true, 4);
  if (TCustomRef* hbo = BuhHboRef()) EMainOper->SetupForRef(hbo, EMainOper->width(), nullptr, true, 4);
  resize(560, 200);
}

void TFormHboShpz::BindControls() {
  TChildFormAvto::BindControls();
  // Set after the inherited binding. Code 0 becomes an empty value, so a cost code without a
  // template shows a blank field, not a zero.
  EMainOper->SetKeyValue(HboCode != 0 ? Variant(std::int64_t(HboCode)) : Variant());
}

bool TFormHboShpz::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // Other modes have nothing to store and count as success, so the form can close.
  if (SaveMode != actChange || !Rec) return true;
  const TFldRec* code = Rec->FindField(QStringLiteral("Code"));
  if (!code) return true;
  const Variant key = EMainOper->GetKeyValue();
  // A cleared editor gives 0, which leads to the delete branch below: emptying the field and
  // saving removes the link.
  const int oper = key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
  QStringList lines;
  if (oper != 0) SetShpzOperLink(lines, code->GetAsInteger(), oper, DTable);
  else DeleteShpzOperLink(lines, code->GetAsInteger(), DTable);
  RunLinkLines(code->GetAsInteger(), lines);
  return true;
}

// ---- TGridHboShpzNo ----

TGridHboShpzNo::TGridHboShpzNo(TGridHboShpz* Links, const QString& Caption) : TGridTools(Links), FDTable(Links->DTable) {
  setObjectName(QStringLiteral("GridHboShpzNo"));
  // The list is a child of the links window and is destroyed with it at the latest; this flag
  // still makes it a window of its own. FDTable was copied from the parent at construction and is
  // what both the query and the delete use.
  setWindowFlag(Qt::Window);
  DesignCaption = Caption;
  setWindowTitle(Caption);
  qSelect->SetDatabaseName(Links->qSelect->DatabaseName());
  KeyFields = QStringLiteral("Code");
  DefaultOrder = QStringLiteral("Tmp.Code");
  EnsureDBFlt(this);
  const TActionSet actions = MakeActionSet({actDelete, actView, actSort});
  SetActions(actions);
  SetRights(actions);
  CollectActions();
  resize(520, 360);
}

void TGridHboShpzNo::GetColumns(QStringList& List) {
  List << QStringLiteral("ШПЗ;Code;8") << QStringLiteral("Типовая операция;HboName;30");
}

void TGridHboShpzNo::BuildQuery() {
  // The lost links are picked in an inner query named Tmp, so the conditions and the order of the
  // base class apply to its result. The outer join to buhhoper keeps a link whose template is gone
  // as well, with an empty name.
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The links of the current chart whose cost code is gone, read in one statement.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Tmp.Code,Tmp.HboCode,Hbo.Name HboName"),
                         QStringLiteral("FROM (SELECT Ort.dref_id Code, Ort.Code HboCode"), QStringLiteral("FROM  buhoperref Ort"),
                         QStringLiteral("WHERE Ort.dtable_id=") + TableLiteral(FDTable), QStringLiteral("AND Ort.table_id=") + ShpzTable(),
                         QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Ort.plan_id")),
                         QStringLiteral("AND NOT EXISTS (SELECT 1 FROM BuhShz Shpz WHERE Shpz.Code=Ort.dref_id)) Tmp"),
                         QStringLiteral("LEFT OUTER JOIN buhhoper Hbo"), QStringLiteral("ON Tmp.HboCode=Hbo.Code"), where, order});
}

bool TGridHboShpzNo::ExecuteAction(int Action) {
  TDataSet* ds = GetDataSet();
  // Viewing opens the linked template, if there is one. False is returned in either case, since
  // the list's own rows did not change.
  if (Action == actView) {
    int hbo = RowInt(ds, "HboCode");
    if (hbo != 0) EditOperationTemplate(actView, hbo);
    return false;
  }
  if (Action != actDelete) return TGridTools::ExecuteAction(Action);
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  // Without marks the current row is meant, and the question then speaks of one record.
  const int marked = MarkedCount();
  if (!AskYesNo(QStringLiteral("Отмечено %1 записей.\rУдалить их все?").arg(marked > 0 ? marked : 1), QStringLiteral("Удаление отмеченных"),
                true))
    return false;
  std::vector<qint64> keys;
  if (marked > 0)
    for (int k : MarkedRowKeys(DataGrid(), ds, QStringLiteral("Code"))) keys.push_back(k);
  else
    keys.push_back(RowInt(ds, "Code"));
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // One statement removes all chosen keys, within the same table and chart as the list shows. Rows
  // are matched by cost code and not by template, so two lost links of one code go together.
  q->SQL().Assign({QStringLiteral("DELETE FROM buhoperref"), QStringLiteral("WHERE dtable_id=") + TableLiteral(FDTable),
                   QStringLiteral("AND table_id=") + ShpzTable(), QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("plan_id")),
                   QStringLiteral("AND dref_id") + MarkedKeysCondition(keys)});
  // The list is read again only after success; on failure its rows stay as they were and false is
  // returned.
  const bool done = TryRunQuery(q.get(), false);
  if (done) ReopenAtCurrentRow();
  return done;
}

// ---- the main window's item ----

void InstallAssetsMovements() {
  // The main window opens the list through this hook. The two calls after it do the installing for
  // the movement and Shz windows, so one call of this function sets up all three.
  AssetsMainHooks::OpenHboShpz = [](TFormMain* Main) { Main->OpenList<TGridHboShpz>(); };
  InstallMoveWindows();
  InstallShzWindows();
}

/*
 * Runs the list, group tree and edit windows of classifiers whose rows form a tree through Id and
 * ParentID, with '*' in FlgGrp marking groups and 0 as the top level. The open group is the state
 * they share: the zoom methods and the tree's NodeClick change it through SetGroupKey, and
 * BuildQuery reads it. A change therefore calls SetGroupKey first and Reopen last, with LocateKey
 * between them where the cursor should stand on a certain row. The OKDP classes add indented codes
 * and an order field.
 */
#include "GridOkdp.h"

#include "AmbApplication.h"
#include "AmbQuery.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DBFlt.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "MTable.h"
#include "Prompter.h"
#include "Nomenclature.h"
#include "OkdpRef.h"
#include "Ord273Ref.h"
#include "GridTemplate.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "UsrRights.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

// Empty and null keys become 0, the key of the top level, so callers can compare plain numbers.
int KeyInt(const Variant& V) { return V.IsEmpty() || V.IsNull() ? 0 : V.ToInt(); }

TFltBoolean* AddBool(TDBFlt* Filter, const QString& Name, const QString& Title, const QString& Prefix,
                     const QString& Field) {
  auto* f = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Filter, nullptr, Field, Prefix,
                                                     Title, Name, FltFieldCount(Filter, nullptr)));
  // The filter's own SQL is switched off because GetWhere writes these conditions itself,
  // including the treatment of nulls.
  f->ToSQL = false;
  f->CanInvert = false;
  f->SetIsOn(false);
  return f;
}

// One value read from the classifier table.
int ReadInt(const QString& Db, const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(Db);
  q.SQL().Assign({Sql});
  RunQuery(&q, true);
  // No row and a null value both give 0. For a ParentID that means the top level, for a count that
  // nothing was found.
  return q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
}

}  // namespace

// ==== TGridIdTree ====

TGridIdTree::TGridIdTree(QWidget* Parent) : TGridSpr(Parent) { GridTemplate->Version = 3; }

void TGridIdTree::SetDefaultOrder(QStringList& List) {
  TGridSpr::SetDefaultOrder(List);
  TIdTreeRefClass* ref = IdRef();
  if (!ref) return;
  // Codes of different lengths sort by value, as in the classifier's own order.
  const QString code = ref->QualifyField(ref->Alias(), ref->FieldName(RefRoleShifr));
  // An order line is a caption, a semicolon and an expression. A line is rewritten when everything
  // after the first semicolon equals the code field: the caption stays and the expression becomes
  // the right-aligned one. Other lines are left as they are.
  for (QString& line : List)
    if (line.section(QLatin1Char(';'), 1) == code)
      line = line.section(QLatin1Char(';'), 0, 0) + QLatin1Char(';') + SqlRightAlignExpr(code, ref->CodeWidth());
}

TIdTreeRefClass* TGridIdTree::IdRef() const { return dynamic_cast<TIdTreeRefClass*>(RefOrNull()); }

int TGridIdTree::Group() const { return KeyInt(GroupKey()); }

bool TGridIdTree::IsZoomed() const {
  // Once the filter exists it decides alone: switched off, it means a flat list even if the
  // reference is marked as zoomed.
  if (FltZoomed) return FltZoomed->GetIsOn() && static_cast<TFltBoolean*>(FltZoomed)->Value;
  return RefOrNull() && RefOrNull()->Zoomed;
}

// Answers 0 for a closed or empty list, a missing column and a null, so a caller cannot tell these
// from a stored 0.
int TGridIdTree::RowInt(const QString& Column) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  TField* f = ds->FindField(Column);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TGridIdTree::RowString(const QString& Column) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  TField* f = ds->FindField(Column);
  return f ? f->AsString() : QString();
}

void TGridIdTree::SetRef(TCustomRef* Ref) {
  TGridSpr::SetRef(Ref);
  auto* ref = dynamic_cast<TIdTreeRefClass*>(Ref);
  TCustomRef* nom = ref ? NomenclatureRef() : nullptr;
  // The menu item is added once; a later SetRef finds NSetNomCode set and leaves the menu alone.
  if (!nom || NSetNomCode) return;
  TActionSet rights;
  nom->GetRights(rights);
  // The command changes nomenclature records, not the classifier, so the right to change is asked
  // of the nomenclature reference.
  if (!rights.test(actChange)) return;
  nSelect->addSeparator();
  NSetNomCode = nSelect->addAction(ref->NomColumn() == QLatin1String("OKDP")
                                       ? QStringLiteral("Смена ОКДП у отмеченных номенклатур")
                                       : QStringLiteral("Смена ОКПД у отмеченных номенклатур"));
  NSetNomCode->setObjectName(QStringLiteral("NSetNomCode"));
  NSetNomCode->setProperty("Tag", 2000);
  DMBmp->AssignItemImage(NSetNomCode, 57, true);
  connect(NSetNomCode, &QAction::triggered, this, [this] {
    // Qt does not support exceptions passing through its signal delivery, so they are caught
    // inside the slot.
    try {
      NSetNomCodeClick();
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  });
}

// The base class's query is not used. Group() and IsZoomed() are read while the text is built, so
// a new group or zoom state shows up at the next rebuild.
void TGridIdTree::BuildQuery() {
  TCustomRef* ref = Ref();
  QString where;
  GetWhere(where);
  QString order;
  GetOrderByClause(order);
  qSelect->SQL().Assign(
      {IdTreeListSql(ref->GetTableName(), ref->Alias(), WithOrd(), Group(), IsZoomed(), where, order)});
}

void TGridIdTree::GetColumns(QStringList& List) {
  List.clear();
  TCustomRef* ref = Ref();
  AddRefColumn(List, ref->FieldName(RefRoleShifr), 15, true, ref->GetFieldCaption(RefRoleShifr));
  AddRefColumn(List, ref->FieldName(RefRoleName), 60, true, ref->GetNameCaption());
  const QString a = ref->Alias();
  if (WithOrd()) List << QStringLiteral("Приказ;%1.Ord;10").arg(a);
  List << QStringLiteral("Номенклатур;%1.NomCnt;12").arg(a);
}

void TGridIdTree::GetWhere(QString& Text) {
  TGridSpr::GetWhere(Text);
  const QString a = Ref()->Alias();
  // The filter has three states: off gives no condition, on asks for groups or for plain rows.
  // COALESCE counts a null flag as a plain row; a bare <>'*' would lose it.
  if (FltByGrp && FltByGrp->GetIsOn())
    AppendAndCond(Text, FltByGrp->Value ? QStringLiteral("%1.FlgGrp='*'").arg(a)
                                        : QStringLiteral("COALESCE(%1.FlgGrp,'')<>'*'").arg(a));
  // A null ParentID counts as the top level, like 0. Such a row fails the first condition and
  // passes the second, so each row falls under exactly one of them.
  if (FltInGrp && FltInGrp->GetIsOn())
    AppendAndCond(Text, FltInGrp->Value ? QStringLiteral("%1.ParentID<>0").arg(a)
                                        : QStringLiteral("COALESCE(%1.ParentID,0)=0").arg(a));
  if (FltOrd && FltOrd->GetIsOn())
    AppendAndCond(Text, QStringLiteral("%1.Ord=").arg(a) +
                            SqlIntLiteral(int(static_cast<TFltNumeric*>(FltOrd)->Value())));
}

void TGridIdTree::EnsureFilterFields() {
  TDBFlt* flt = DBFlt();
  // The fields are created once, so OkdpOrderPreset has an effect here when it was set before the
  // first call.
  if (flt->GetFieldCount() > 0) return;
  TGridSpr::EnsureFilterFields();
  const QString a = Ref()->Alias();
  FltByGrp = AddBool(flt, QStringLiteral("FltByGrp"), QStringLiteral("Показывать группы"), a, QStringLiteral("FlgGrp"));
  FltInGrp = AddBool(flt, QStringLiteral("FltInGrp"), QStringLiteral("В группе"), a, QStringLiteral("ParentID"));
  if (WithOrd()) {
    FltOrd = CreateFltField(QStringLiteral("TCustomFltInteger"), flt, nullptr, QStringLiteral("Ord"), a,
                            QStringLiteral("Приказ"), QStringLiteral("FltOrd"), FltFieldCount(flt, nullptr));
    FltOrd->ToSQL = false;
    FltOrd->SetIsOn(false);
    // A choice narrowed to one order opens flat on that order; neither takes a saved value.
    if (OkdpOrderPreset != 0) {
      static_cast<TFltNumeric*>(FltOrd)->SetValue(OkdpOrderPreset);
      FltOrd->SetIsOn(true);
      FltOrd->CanRestored = false;
      // IsZoomed needs the filter both on and true, so on with the value false gives the flat
      // list, where the order's rows are not confined to one group.
      if (FltZoomed) {
        static_cast<TFltBoolean*>(FltZoomed)->Value = false;
        FltZoomed->SetIsOn(true);
        FltZoomed->CanRestored = false;
      }
    }
  }
}

void TGridIdTree::SetupFields(TDataSet* DataSet) {
  TGridSpr::SetupFields(DataSet);
  if (!DataSet) return;
  for (const char* name : {"NomCnt", "Ord"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() || F.AsInteger() == 0 ? QString() : F.AsString(); };
}

// On the row of another group this opens that group; on the row of the open group it goes one
// level up. With group 7 open under group 3, row 12 opens 12, while row 7 leads back to 3.
void TGridIdTree::ZoomIn() {
  if (!HasRecords() || !IsGroupRow()) return;
  const int id = RowInt(QStringLiteral("Id"));
  if (id != Group()) {
    SetGroupKey(Variant(id));
    Reopen();
    return;
  }
  // On the group's own row: one level up, the cursor staying on that row.
  const Variant row = CurrentKey();
  SetGroupKey(Variant(RowInt(QStringLiteral("ParentID"))));
  LocateKey(row);
  Reopen();
}

void TGridIdTree::ZoomIntoRow() {
  if (!HasRecords() || !IsGroupRow()) return;
  const int id = RowInt(QStringLiteral("Id"));
  // Unlike ZoomIn, the open group's own row does nothing here, so this command cannot lead
  // upwards.
  if (id == Group()) return;
  SetGroupKey(Variant(id));
  Reopen();
}

void TGridIdTree::ZoomOut() {
  const int g = Group();
  if (g == 0) return;
  // The parent is read from the table because the cursor may stand on any row of the list. If the
  // group's row is gone, the answer 0 leads to the top level.
  const int parent = ReadInt(Ref()->GetDatabaseName(), QStringLiteral("SELECT ParentID FROM %1 WHERE Id=%2")
                                                            .arg(Ref()->GetTableName(), SqlIntLiteral(g)));
  SetGroupKey(Variant(parent));
  // The cursor is sent to the group just left, so the user sees where they came from.
  LocateKey(Variant(g));
  Reopen();
}

void TGridIdTree::UpdateZoomButtons() { BtnZoomOut->setEnabled(Group() != 0); }

void TGridIdTree::SetGroupKey(const Variant& Key) {
  const int g = KeyInt(Key);
  // Equal numbers are not enough to skip the work: an empty key also reads as 0, so a first call
  // with 0 would leave the key unset and the caption blank.
  if (g == Group() && !RefKeyIsEmpty(GroupKey()) && !EGrpCaption->text().isEmpty()) return;
  TGridSpr::SetGroupKey(Variant(g));
  if (g == 0) {
    EGrpCaption->setText(QStringLiteral("Общий список"));
    return;
  }
  TAmbQuery q;
  q.SetDatabaseName(Ref()->GetDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Shifr, Name FROM %1 WHERE Id=%2").arg(Ref()->GetTableName(), SqlIntLiteral(g))});
  RunQuery(&q, true);
  const QString code = q.Eof() ? QString() : q.Fields(0)->AsString().trimmed();
  const QString name = q.Eof() ? QString() : q.Fields(1)->AsString();
  EGrpCaption->setText(code.isEmpty() ? name : code + QStringLiteral(" - ") + name);
}

void TGridIdTree::CheckAction(int& Action, const Variant& Key) {
  // The base class gets Action by reference and may change it, so it is tested afterwards. A new
  // row takes the open group as its parent, or 0 at the top level.
  TGridSpr::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("ParentID"))) f->SetValue(Variant(Group()));
}

void TGridIdTree::NSetNomCodeClick() {
  TIdTreeRefClass* ref = IdRef();
  TCustomRef* nom = NomenclatureRef();
  if (!ref || !nom || !HasRecords()) return;
  // The code is taken from the current classifier row before the selection window opens.
  const QString code = RowString(ref->FieldName(RefRoleShifr)).trimmed();
  TMTable sel;
  nom->PrepareSelectionTable(&sel);
  Variant key;
  QString text, name;
  if (!nom->SelectInWindow(key, text, &sel, false, false, true, name)) return;
  QList<int> keys;
  if (sel.Active())
    for (sel.First(); !sel.Eof(); sel.Next()) keys << sel.Fields(0)->AsInteger();
  // When no rows were marked in the selection window, the single chosen one is used; with marked
  // rows that key is left out of account.
  if (keys.isEmpty() && KeyInt(key) != 0) keys << KeyInt(key);
  SetNomenclatureCode(ref->GetDatabaseName(), ref->NomColumn(), code, keys);
  Reopen();
}

TGridOkdp::TGridOkdp(QWidget* Parent) : TGridIdTree(Parent) {}

void TGridOkdp::SetupFields(TDataSet* DataSet) {
  TGridIdTree::SetupFields(DataSet);
  TField* f = DataSet ? DataSet->FindField(QStringLiteral("Shifr")) : nullptr;
  if (!f) return;
  f->OnGetText = [](TField& F, QString& Text, bool) {
    const QString code = F.AsString().trimmed();
    // Two spaces per level show the depth: a code for which CodeLevel gives 2 is shifted by four.
    // The shift is made in the display text, and the stored code stays as it is.
    Text = QString(CodeLevel(code) * 2, QLatin1Char(' ')) + code;
  };
}

TGridOkpd::TGridOkpd(QWidget* Parent) : TGridIdTree(Parent) {}

// ==== TGridTreeIdGrp ====

TGridTreeIdGrp::TGridTreeIdGrp(QWidget* Parent) : TGridTrefEdit(Parent) { ApplyActions(TActionSet()); }

void TGridTreeIdGrp::OpenQuery() {
  BeforeBuild();
  auto* ref = dynamic_cast<TIdTreeRefClass*>(Ref());
  const bool withOrd = ref && ref->NomColumn() == QLatin1String("OKDP");
  const QString a = Ref()->Alias();
  // Reads the groups alone, as the tree shows no plain rows. AddNode depends on the alias Parent,
  // and Ord joins the columns for the OKDP classifier alone.
  QSelect->SQL().Assign({QStringLiteral("SELECT DISTINCT"),
                         QStringLiteral("%1.ID,%2%1.Shifr,%1.ParentID Parent,%1.Del Del,%1.Name")
                             .arg(a, withOrd ? a + QStringLiteral(".Ord,") : QString()),
                         QStringLiteral("FROM %1 %2").arg(Ref()->GetTableName(), a),
                         QStringLiteral("WHERE %1.flggrp='*'").arg(a)});
  RunQuery(QSelect, true);
}

QString TGridTreeIdGrp::GetNodeText() {
  const QString code = QSelect->FieldByName(QStringLiteral("Shifr"))->AsString().trimmed();
  const QString name = QSelect->FieldByName(QStringLiteral("Name"))->AsString();
  return code.isEmpty() ? name : code + QStringLiteral(" - ") + name;
}

TGridCustomTreeNode* TGridTreeIdGrp::AddNode(TGridCustomTreeNode* Parent) {
  TGridCustomTreeNode* n = TGridTrefEdit::AddNode(Parent);
  n->Key = Variant(QSelect->FieldByName(QStringLiteral("ID"))->AsInteger());
  TField* p = QSelect->FieldByName(QStringLiteral("Parent"));
  // A null parent becomes 0, so such a group hangs at the top level like one with a stored 0.
  n->ParentKey = Variant(p->IsNull() ? 0 : p->AsInteger());
  n->Deleted = QSelect->FieldByName(QStringLiteral("Del"))->AsInteger() != 0;
  return n;
}

bool TGridTreeIdGrp::MoveIntoGroup(TGridCustomTreeNode* Node) {
  TGridSpr* list = ListWindow();
  if (!Node || !list || !list->HasRecords()) return false;
  const int id = KeyInt(list->CurrentKey());
  const int node = KeyInt(Node->Key);
  // The row moved is the list's current one, and Node is its target. A refusal is reported as a
  // move into the group itself or its own subgroup, which would close a loop and cut the branch
  // off from the top.
  if (!MoveIntoIdGroup(Ref()->GetDatabaseName(), Ref()->GetTableName(), id, node)) {
    ShowMessage(QStringLiteral("Группу нельзя перенести в саму себя или в свою подгруппу"));
    return false;
  }
  KeyToSelect = Node->Key;
  DoChanged();
  return true;
}

void TGridTreeIdGrp::NodeClick(TGridCustomTreeNode* Node) {
  TGridSpr* list = ListWindow();
  if (!list || !Node) return;
  const int key = KeyInt(Node->Key);
  // A click on the group already open does not read the list again. The second test is needed
  // because an empty key reads as 0, and a first click on the node with key 0 would otherwise be
  // ignored.
  if (KeyInt(list->GroupKey()) == key && !RefKeyIsEmpty(list->GroupKey())) return;
  // The row is remembered before the group changes, so the cursor can return to it if the new list
  // holds it.
  const Variant row = list->CurrentKey();
  list->SetGroupKey(Variant(key));
  list->LocateKey(row);
  list->Reopen();
}

// ==== edit windows ====

TFormIdTree::TFormIdTree(QWidget* Parent) : TFormRef(Parent) {}

void TFormIdTree::SetupGroupFlag() {
  TFldsRec* rec = GetRecord();
  const TFldRec* flg = rec ? rec->FindField(QStringLiteral("flggrp")) : nullptr;
  // The check box appears just for records that have the group flag.
  eFlgGrp->setVisible(flg != nullptr);
  if (!flg) return;
  // Filling in the stored flag must not look like a click by the user, so the check box's signals
  // are blocked until the method returns.
  const QSignalBlocker quiet(eFlgGrp);
  eFlgGrp->setChecked(flg->GetAsString() == QLatin1String("*"));
  // Enabled again on each call, because an earlier record may have left the box disabled.
  eFlgGrp->setEnabled(true);
  if (Mode != actChange || !eFlgGrp->isChecked() || !Ref()) return;
  const TFldRec* id = rec->FindField(QStringLiteral("Id"));
  const int key = id ? KeyInt(id->Value()) : 0;
  // A group that still has rows under it keeps its flag: clearing it would leave those rows under
  // a parent that is no group. New records and empty groups can be switched freely.
  if (key && ReadInt(Ref()->GetDatabaseName(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ParentID=%2")
                                                     .arg(Ref()->GetTableName(), SqlIntLiteral(key))) > 0)
    eFlgGrp->setEnabled(false);
}

TFormOkdp::TFormOkdp(QWidget* Parent) : TFormIdTree(Parent) {
  DesignCaption = QStringLiteral("ОКДП");
  auto* main = qobject_cast<QBoxLayout*>(PMain->layout());
  auto* line = new QWidget(PMain);
  line->setObjectName(QStringLiteral("pOrd"));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("Приказ"), line);
  label->setObjectName(QStringLiteral("lOrd"));
  label->setMinimumWidth(90);
  EOrd = new TFldEdit(line);
  EOrd->setObjectName(QStringLiteral("EOrd"));
  EOrd->SetFieldName(QStringLiteral("Ord"));
  row->addWidget(label);
  row->addWidget(EOrd, 1);
  if (main) main->addWidget(line);
  EOrd->SetButtonEditStyle(AmbBESCustom);
  EOrd->OnButtonClick = [this](QObject*) {
    try {
      const TFldRec* chosen = ChooseOrd273(EOrd->text().trimmed());
      // A cancelled choice leaves record and editor as they were.
      if (!chosen) return;
      const int order = chosen->GetAsInteger();
      // Record and editor both get the chosen order, so they agree at once; without a record or
      // the field Ord, the editor alone is set.
      if (TFldRec* f = GetRecord() ? GetRecord()->FindField(QStringLiteral("Ord")) : nullptr) f->SetAsInteger(order);
      EOrd->setText(QString::number(order));
    } catch (...) {
      TAmbApplication::HandleException(std::current_exception());
    }
  };
}

TFormOkpd::TFormOkpd(QWidget* Parent) : TFormIdTree(Parent) { DesignCaption = QStringLiteral("ОКПД"); }

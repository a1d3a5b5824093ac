/*
 * Ties the works reference to its list grid and edit window, where a work is a nomenclature row
 * plus a side row in wrklist. Registration runs at static initialization, and the reference's
 * constructor names the grid and window classes by meta-object. The grid extends the inherited
 * column list, select list and filter set, so its column names must match the SQL aliases. The
 * window splits its controls: the inherited ones follow the base form, while three added ones are
 * bound to the side record each time the reference or record changes.
 */
#include "NomWrk.h"

#include "AmbDatabase.h"
#include "DBFlt.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "RefRegList.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

namespace {

// Returns the pointer by reference so that ResetWorksRefState clears the same slot that WorksRef
// hands to GetCachedRef.
TNomWrkClass*& Cached() {
  static TNomWrkClass* ref = nullptr;
  return ref;
}

const bool GWorksRegistered = [] {
  RegisterRefClass<TNomWrkClass>(kWorksRef, QStringLiteral("Nomenclature1"), QStringLiteral("Список работ"));
  return true;
}();

}  // namespace

TNomWrkClass::TNomWrkClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TNomRefClass(List, TableName, Caption) {
  GridClass = &TGridNomWrk::staticMetaObject;
  EditFormClass = &TFormNomWrk::staticMetaObject;
}

// The side record is created on the first call and reused afterwards; FExt owns it, so callers
// must not delete it.
TTableRec* TNomWrkClass::GetExtRecord() {
  if (!FExt) FExt = CreateTableRec(GetDatabaseName(), QStringLiteral("wrklist"), QStringLiteral("nomcode"), QString());
  return FExt.get();
}

TNomWrkClass* WorksRef() { return CurrentDatabase()->RefList().GetCachedRef(Cached(), kWorksRef); }

void ResetWorksRefState() { Cached() = nullptr; }

QString WorkTypeText(int WrkType) {
  if (WrkType == 1) return QStringLiteral("монтаж/демонтаж");
  if (WrkType == 2) return QStringLiteral("наладка");
  return {};
}

// ---- the list ----

TGridNomWrk::TGridNomWrk(QWidget* Parent) : TGridNom(Parent) {}

// The base columns must be in the list first, because the insert position counts them. The clamp
// keeps a short list valid: with 3 columns the salary price goes to index 3, the end.
void TGridNomWrk::GetColumns(QStringList& List) {
  TGridNom::GetColumns(List);
  List.insert(std::min<qsizetype>(5, List.size()), QStringLiteral("В т.ч.зарплата;zpcost;12"));
  List << QStringLiteral("Тип;strwrktype;15") << QStringLiteral("Группа;bnum;8");
}

// The CASE texts repeat those of WorkTypeText and must change with them. The longer one has
// exactly 15 characters, so a longer text would be cut by the VARCHAR(15) cast.
QString TGridNomWrk::GetSelectFields() {
  return TGridNom::GetSelectFields() +
         QStringLiteral(",nom1.zpcost,nom1.wrktype,nom1.bnum,"
                        "CAST(CASE nom1.wrktype WHEN 1 THEN 'монтаж/демонтаж' WHEN 2 THEN 'наладка' ELSE '' END AS VARCHAR(15)) strwrktype");
}

// The group test stays outside the NOT, so group rows survive an inverted filter too:
// "nom1.wrktype=1" inverted gives "((NOT nom1.wrktype=1) OR (group='*'))", with the group field in
// place of "group". The outer parentheses keep the OR from mixing with neighbouring conditions.
QString TGridNomWrk::WorkTypeSql(const QString& Condition, bool Inverted) {
  TCustomRef* ref = Ref();
  const QString group = ref ? ref->GetAliasPrefix() + ref->FieldName(RefRoleFlgGrp) : QStringLiteral("flggrp");
  return QStringLiteral("((") + (Inverted ? QStringLiteral("NOT ") : QString()) + Condition + QStringLiteral(") OR (") + group +
         QStringLiteral("='*'))");
}

void TGridNomWrk::EnsureFilterFields() {
  // Must be read before the base call, which may add fields itself; a later call then returns
  // without creating the filter twice.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridNom::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  FltWrkType = static_cast<TFltSelectValue*>(CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QStringLiteral("WrkType"),
                                                     QStringLiteral("Nom1"), QStringLiteral("Тип"), QStringLiteral("FltWrkType"),
                                                     qMax(0, FltFieldCount(flt, nullptr) - 2)));
  FltWrkType->SetStrings({QStringLiteral("монтаж/демонтаж=1"), QStringLiteral("наладка=2")});
  FltWrkType->Value = Variant(1);
  // An empty condition leaves Value and Replace as they came, so no group-row test is added on its
  // own.
  FltWrkType->OnSqlValue = [this](TFltField* Field, const QString&, QString& Value, TReplaceSql& Replace) {
    const QString cond = Field->BuildSql();
    if (cond.isEmpty()) return;
    Value = WorkTypeSql(cond, Field->GetInverted());
    Replace = rsReplace;
  };
}

// ---- the edit window ----

TFormNomWrk::TFormNomWrk(QWidget* Parent) : TFormNom(Parent) {
  DesignCaption = QStringLiteral("Список работ");
  FitToButtons = true;
  // Runs before the panel below is built, so only labels made by the base constructor are
  // searched.
  for (QLabel* l : findChildren<QLabel*>())
    if (l->buddy() == eClass || l->text().startsWith(QStringLiteral("Классиф"))) l->setText(QStringLiteral("№ расценки"));
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlWrk"));
  auto* form = new QFormLayout(panel);
  form->setContentsMargins(0, 0, 0, 0);
  ezpcost = new TFldEdit(panel);
  ezpcost->setObjectName(QStringLiteral("ezpcost"));
  ezpcost->SetFieldName(QStringLiteral("zpcost"));
  ezpcost->IsNumeric = true;
  eBNum = new TFldEdit(panel);
  eBNum->setObjectName(QStringLiteral("eBNum"));
  eBNum->SetFieldName(QStringLiteral("BNum"));
  eBNum->IsNumeric = true;
  EWrkType = new TFldComboBox(panel);
  EWrkType->setObjectName(QStringLiteral("EWrkType"));
  EWrkType->SetFieldName(QStringLiteral("WrkType"));
  EWrkType->SetIsNumeric(true);
  EWrkType->SetChoiceList({QStringLiteral("монтаж/демонтаж;;1"), QStringLiteral("наладка;;2")});
  form->addRow(QStringLiteral("в т.ч. з/п"), ezpcost);
  form->addRow(QStringLiteral("Группа"), eBNum);
  form->addRow(QStringLiteral("Тип работ"), EWrkType);
  AddControl(panel);
}

void TFormNomWrk::AcceptFieldControl(QWidget* Control, bool& Accept) {
  if (Control == ezpcost || Control == eBNum || Control == EWrkType) Accept = false;
}

void TFormNomWrk::SetRef(TCustomRef* Ref) {
  TFormNom::SetRef(Ref);
  BindSide();
}

// The base call comes first so that BindSide works after the form has taken the new record.
void TFormNomWrk::SetRecord(TFldsRec* Rec) {
  TFormNom::SetRecord(Rec);
  BindSide();
}

// With no reference, or one that is not a nomenclature, the cast gives null and the three controls
// are detached from any record.
void TFormNomWrk::BindSide() {
  auto* nom = dynamic_cast<TNomRefClass*>(Ref());
  TTableRec* side = nom ? nom->ExtRecord() : nullptr;
  ezpcost->SetRecord(side);
  eBNum->SetRecord(side);
  EWrkType->SetRecord(side);
}

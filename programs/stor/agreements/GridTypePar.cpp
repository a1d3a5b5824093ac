/*
 * Lists the plain parameters of one agreement type from AgrParm and supplies the window that edits
 * one of them. The type is whatever record TypeRef currently stands on: its code filters the query
 * and is put into the record of an added row, so the list and new rows stay within the same type.
 * The edit window's fields are tied to the AgrParm columns by name, and this code does no saving
 * of its own.
 */
#include "GridTypePar.h"

#include "AgrRecords.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomAgrTypeRC.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "NewWidget.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

// ---- TGridTypePar ----

TGridTypePar::TGridTypePar(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridTypePar"));
  setWindowTitle(QStringLiteral("Параметры типа"));
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // GetWhere narrows the rows to one type, so in effect this order sorts by Name.
  DefaultOrder = QStringLiteral("AgrTypeCode, Name");
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
}

void TGridTypePar::SetTypeRef(TCustomAgrTypeRC* Ref) {
  TypeRef = Ref;
  SetSubType(QStringLiteral("FormAgrType"));
}

// Asked afresh by the filter and by the add action, so both follow the reference when it moves to
// another record. Without a reference the code is 0 and the filter becomes AgrTypeCode=0.
int TGridTypePar::CurrentCode() const { return TypeRef ? TypeRef->CurrentCode() : 0; }

TFldsRec* TGridTypePar::CreateRecord() { return new TWParmRec(qSelect->DatabaseName()); }

// The base builds its query first, then the text is replaced whole by a SELECT with the list's
// filter and order clauses.
void TGridTypePar::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Clear();
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM AgrParm"), where, order});
}

void TGridTypePar::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("AgrTypeCode=") + SqlIntLiteral(CurrentCode()));
}

void TGridTypePar::GetColumns(QStringList& List) {
  List << QStringLiteral("Название;Name;20") << QStringLiteral("Описание;Comm;20") << QStringLiteral("По умолчанию;DefValue;10");
}

TFormClass TGridTypePar::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormTypeParam>();
}

// An added parameter gets its type here, since the edit window has no field for AgrTypeCode.
void TGridTypePar::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action == actAdd && DataRec)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("AgrTypeCode"))) f->SetAsInteger(CurrentCode());
}

// ---- TFormTypeParam ----

namespace {

}  // namespace

TFormTypeParam::TFormTypeParam(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormTypeParam"));
  DesignCaption = QStringLiteral("Параметры");
  setWindowTitle(DesignCaption);
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  EName = NewFieldEditor<TFldEdit>(main, "EName", "Name");
  EName->setMaxLength(50);
  EComm = NewFieldEditor<TFldEdit>(main, "EComm", "Comm");
  EComm->setMaxLength(255);
  EDefValue = NewFieldEditor<TFldEdit>(main, "EDefValue", "DefValue");
  EDefValue->setMaxLength(2000);
  int row = 0;
  for (const auto& [caption, editor] : {std::pair{"Название:", EName}, {"Описание:", EComm}, {"По умолчанию:", EDefValue}}) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), main), row, 0);
    g->addWidget(editor, row++, 1);
  }
  g->setColumnStretch(1, 1);
  AddControl(main, 1);
  resize(460, 10);
}

void TFormTypeParam::GetCaptionText(QString& Text) { Text = QStringLiteral("Параметры"); }

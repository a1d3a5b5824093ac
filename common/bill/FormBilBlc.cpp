/*
 * Builds the form of one bill block: a lookup for its type, with the type's name beside it, and
 * four sums tied to their fields by name. When the lookup updates the record, the form also writes
 * the shown name of the type into the record's Name field.
 */
#include "FormBilBlc.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "BilFormControls.h"
#include "BillKinds.h"
#include "FldLabel.h"
#include "FldRec.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TFormBilBlc::TFormBilBlc(QWidget* Parent) : TChildFormAvto(Parent) {
  DesignCaption = QStringLiteral("Блок");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PFields"));
  auto* g = new QGridLayout(top);

  auto* lType = new QLabel(QStringLiteral("Тип"), top);
  ECodeType = new TAmbFldRefLookup(top);
  ECodeType->setObjectName(QStringLiteral("ECodeType"));
  ECodeType->SetFieldName(QStringLiteral("CodeType"));
  ECodeType->setFixedWidth(100);
  auto* typeName = new TAmbLabel(top);
  typeName->setObjectName(QStringLiteral("ECodeTypeName"));
  typeName->SetBevelInner(bvLowered);
  typeName->setMinimumWidth(220);
  ECodeType->SetDisplayControl(typeName);
  g->addWidget(lType, 0, 0);
  g->addWidget(ECodeType, 0, 1);
  g->addWidget(typeName, 0, 2, 1, 3);

  LSumAll = NewBilSumLabel(g, "LSumAll", "SumAll", QStringLiteral("Общ.сумма"), 1, 0);
  LSumBase = NewBilSumLabel(g, "LSumBase", "SumBase", QStringLiteral("База"), 1, 3);
  LSumStr = NewBilSumLabel(g, "LSumStr", "SumStr", QStringLiteral("Сторно"), 2, 0);
  LSumTax = NewBilSumLabel(g, "LSumTax", "SumTax", QStringLiteral("Налоги"), 2, 3);
  g->setColumnStretch(2, 1);
  AddControl(top, 1);

  // Passes on the width fixed above, so that must be set earlier. Without a reference of kinds the
  // form is still built, with the lookup not set up.
  if (TCustomRef* ref = BillKindRef()) ECodeType->SetupForRef(ref, ECodeType->width(), lType, true, 4);
  ECodeType->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ECodeTypeUpdateRecord(); };
  resize(480, 150);
}

void TFormBilBlc::ECodeTypeUpdateRecord() {
  TFldsRec* rec = GetRecord();
  // Keeps the stored name in step with the chosen code. Without a record, or a Name field in it,
  // nothing happens.
  if (TFldRec* name = rec ? rec->FindField(QStringLiteral("Name")) : nullptr) name->SetAsString(ECodeType->GetDisplayText());
}

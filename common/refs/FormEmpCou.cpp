/*
 * Puts a read-only centre lookup into the employee window, in a panel of its own outside PMain, so
 * the fitting of the main panel's height does not include it. The lookup gets its reference when a
 * new one is set on the window.
 */
#include "FormEmpCou.h"

#include "AmbFldRefLookup.h"
#include "CouSection.h"
#include "FldEdit.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFormEmpCou::TFormEmpCou(QWidget* Parent) : TFormEmp(Parent) {
  PCou = new QWidget(this);
  PCou->setObjectName(QStringLiteral("PCou"));
  auto* row = new QHBoxLayout(PCou);
  row->setContentsMargins(4, 0, 4, 4);
  LReg = new QLabel(QStringLiteral("ЦОУ"), PCou);
  LReg->setObjectName(QStringLiteral("LReg"));
  LReg->setMinimumWidth(90);
  EReg = new TAmbFldRefLookup(PCou);
  EReg->setObjectName(QStringLiteral("EReg"));
  EReg->SetFieldName(QStringLiteral("Reg"));
  EReg->SetLabelControl(LReg);
  EReg->setReadOnly(true);
  row->addWidget(LReg);
  row->addWidget(EReg, 1);
  AddLookupNameLabel(EReg, 120);
  AddControl(PCou);
}

TFormEmpCou::~TFormEmpCou() = default;

void TFormEmpCou::SetRef(TCustomRef* Ref) {
  // Taken before the base call, after which the two references would no longer differ.
  const bool first = Ref && Ref != this->Ref();
  TFormEmp::SetRef(Ref);
  if (!first) return;
  EReg->SetupForRef(CouRef(), eShifr->minimumWidth(), LReg, true, 4);
  // Repeated after the setup, so that the centre stays display only whatever SetupForRef does to
  // the editor.
  EReg->setReadOnly(true);
}

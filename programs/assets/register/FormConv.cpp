#include "FormConv.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "CardArchiveImport.h"
#include "FldEdit.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TFormConv::TFormConv(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormConv"));
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  g->setContentsMargins(6, 6, 6, 6);
  auto* lAcc = new QLabel(QStringLiteral("в филиале"), main);
  lAcc->setObjectName(QStringLiteral("LAcc"));
  EAcc = new TFldEdit(main);
  EAcc->setObjectName(QStringLiteral("EAcc"));
  EAcc->SetFieldName(QStringLiteral("Acc"));
  EAcc->SetLabelControl(lAcc);
  EAcc->setFixedWidth(110);
  EName = new TFldEdit(main);
  EName->setObjectName(QStringLiteral("EName"));
  EName->SetFieldName(QStringLiteral("Name"));
  auto* lNew = new QLabel(QStringLiteral("в центре"), main);
  lNew->setObjectName(QStringLiteral("LNewCode"));
  ENewCode = new TAmbFldRefLookup(main);
  ENewCode->setObjectName(QStringLiteral("ENewCode"));
  ENewCode->SetFieldName(QStringLiteral("NewCode"));
  ENewCode->SetLabelControl(lNew);
  ENewCode->setFixedWidth(110);
  auto* newName = new TAmbLabel(main);
  newName->setObjectName(QStringLiteral("LNewName"));
  newName->SetBevelInner(bvLowered);
  newName->setMinimumWidth(260);
  ENewCode->SetDisplayControl(newName);
  g->addWidget(lAcc, 0, 0);
  g->addWidget(EAcc, 0, 1);
  g->addWidget(EName, 0, 2);
  g->addWidget(lNew, 1, 0);
  g->addWidget(ENewCode, 1, 1);
  g->addWidget(newName, 1, 2);
  g->setColumnStretch(2, 1);
  AddControl(main);
  resize(560, 10);
}

TFormConv::~TFormConv() { ENewCode->SetRef(nullptr); }

void TFormConv::SetTypeCode(int TypeCode) {
  FTypeCode = TypeCode;
  DesignCaption = CodeTypeCaption(TypeCode);
  setWindowTitle(DesignCaption);
  if (TCustomRef* ref = CodeTypeRef(TypeCode)) {
    ENewCode->SetupForRef(ref, ENewCode->width(), ENewCode->LabelControl(), true, 4);
    // The reference names itself in the label; the window says whose code this is.
    if (auto* label = qobject_cast<QLabel*>(ENewCode->LabelControl())) label->setText(QStringLiteral("в центре"));
  }
}

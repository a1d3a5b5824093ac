/*
 * Runs a modal dialog whose editors work on the dialog's own record FRec instead of the caller's
 * notice. Execute copies the notice's sum and recipient into FRec, shows the window, and copies
 * the values back only after mrOk, so cancelling leaves the notice untouched. The constructor
 * declares FRec's fields under the same names that the editors and Execute use. Those editors must
 * be gone before FRec is, which settles the order of destruction.
 */
#include "FormNoticeAdd.h"

#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "BuhRefs.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "FldEdit.h"
#include "Notice.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TFormNoticeAdd::TFormNoticeAdd(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormNoticeAdd"));
  // The values leave through Execute, so closing with OK must not try to store FRec as a row.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Извещение");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("NoticeAdd"));
  FRec.DeclareFields({"Operation INT", "SumAll MONEY", "DstReg INT"});
  PTop = new QWidget(this);
  PTop->setObjectName(QStringLiteral("PTop"));
  auto* g = new QGridLayout(PTop);
  g->setContentsMargins(4, 4, 4, 4);
  g->setColumnStretch(2, 1);

  auto* lOper = new QLabel(QStringLiteral("Тип.операция"), PTop);
  EOperation = new TAmbFldRefLookup(PTop);
  EOperation->setObjectName(QStringLiteral("EOperation"));
  EOperation->SetFieldName(QStringLiteral("Operation"));
  EOperation->setFixedWidth(100);
  EOperation->Required = true;
  auto* operName = new TAmbLabel(PTop);
  operName->setObjectName(QStringLiteral("EOperationName"));
  operName->SetBevelInner(bvLowered);
  operName->setMinimumWidth(220);
  EOperation->SetDisplayControl(operName);
  g->addWidget(lOper, 0, 0);
  g->addWidget(EOperation, 0, 1);
  g->addWidget(operName, 0, 2);

  auto* lSum = new QLabel(QStringLiteral("Сумма"), PTop);
  ESumAll = new TFldEdit(PTop);
  ESumAll->setObjectName(QStringLiteral("ESumAll"));
  ESumAll->SetFieldName(QStringLiteral("SumAll"));
  ESumAll->SetLabelControl(lSum);
  ESumAll->setFixedWidth(120);
  ESumAll->Required = true;
  g->addWidget(lSum, 1, 0);
  g->addWidget(ESumAll, 1, 1);

  auto* lDst = new QLabel(QStringLiteral("Получатель"), PTop);
  EDstReg = new TAmbFldLookup(PTop);
  EDstReg->setObjectName(QStringLiteral("EDstReg"));
  EDstReg->SetFieldName(QStringLiteral("DstReg"));
  EDstReg->Required = true;
  g->addWidget(lDst, 2, 0);
  g->addWidget(EDstReg, 2, 1, 1, 2);
  AddControl(PTop);

  // When the reference cannot be obtained, the operation editor simply goes without this setup.
  if (TCustomRef* ref = CurrentRefList().FindOrCreate(kBuhHboRef)) EOperation->SetupForRef(ref, EOperation->width(), lOper, true, 4);
  resize(480, 10);
}

TFormNoticeAdd::~TFormNoticeAdd() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete PTop;
  // Deleting a child widget also takes it off its parent's list of children, so the base class
  // does not free it a second time.
  PTop = nullptr;
}

// Operation and Notice are written only on OK; after a false return both still hold what the
// caller passed in.
bool TFormNoticeAdd::Execute(TNoticeRec& Notice) {
  FRec.FieldByName(QStringLiteral("Operation"))->SetAsInteger(Operation);
  FRec.FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(Notice.FieldByName(QStringLiteral("SumAll"))->GetAsCurrency());
  const int dst = Notice.FieldByName(QStringLiteral("DstReg"))->GetAsInteger();
  FRec.FieldByName(QStringLiteral("DstReg"))->SetAsInteger(dst);
  // The list is filled around the current recipient before the record is shown, so the editor
  // already has its choices when the value arrives.
  FillCouDropDown(EDstReg, dst, 1, true, OwnCouNo() == HeadCouNo(), false);
  // The values set above are not the user's edits, so the modified mark is cleared before the
  // window opens.
  FRec.SetModified(false);
  SetModeAndRecord(actAdd, &FRec);
  if (ShowModal() != mrOk) return false;
  Operation = FRec.FieldByName(QStringLiteral("Operation"))->GetAsInteger();
  Notice.FieldByName(QStringLiteral("SumAll"))->SetAsCurrency(FRec.FieldByName(QStringLiteral("SumAll"))->GetAsCurrency());
  Notice.FieldByName(QStringLiteral("DstReg"))->SetAsInteger(FRec.FieldByName(QStringLiteral("DstReg"))->GetAsInteger());
  return true;
}

/*
 * Extends the tax form into a fee form by adding a labelled edit for the Reason field in rows 2
 * and 3 of the formula grid; binding decides whether it is shown.
 */
#include "GridRefFee.h"

#include "FldEdit.h"
#include "FldRec.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TGridRefFee::TGridRefFee(QWidget* Parent) : TGridRefTax(Parent) {}

TFormFee::TFormFee(QWidget* Parent) : TFormTax(Parent) {
  DesignCaption = QStringLiteral("Начисление");
  QWidget* line = LArgument->parentWidget();
  LReason = new QLabel(QStringLiteral("Основание"), line);
  LReason->setObjectName(QStringLiteral("LReason"));
  EReason = new TFldEdit(line);
  EReason->setObjectName(QStringLiteral("EReason"));
  EReason->SetFieldName(QStringLiteral("Reason"));
  EReason->SetLabelControl(LReason);
  FormulaGrid->addWidget(LReason, 2, 0, 1, 3);
  FormulaGrid->addWidget(EReason, 3, 0, 1, 3);
}

void TFormFee::BindControls() {
  TFormTax::BindControls();
  TFldsRec* rec = GetRecord();
  // Both controls are hidden when there is no record or it lacks the field.
  const bool reason = rec && rec->FindField(QStringLiteral("Reason"));
  LReason->setVisible(reason);
  EReason->setVisible(reason);
}

/*
 * Lays out the two inputs of the storno window by hand on one panel and ties each to a record
 * field by name and to its own label.
 */
#include "FormDocStorno.h"

#include "DateEdit.h"
#include "FldEdit.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

TFormDocStorno::TFormDocStorno(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDocStorno"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Сторнирование документа");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  EDateReg = new TDateEdit(PMain);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  // Only the date is marked as required here; the number is not.
  EDateReg->Required = true;
  EDateReg->setFixedWidth(110);
  eNumReg = new TFldEdit(PMain);
  eNumReg->setObjectName(QStringLiteral("eNumReg"));
  eNumReg->SetFieldName(QStringLiteral("numreg"));
  eNumReg->setFixedWidth(110);
  auto* lDate = new QLabel(QStringLiteral("Дата регистрации"), PMain);
  auto* lNum = new QLabel(QStringLiteral("№"), PMain);
  EDateReg->SetLabelControl(lDate);
  eNumReg->SetLabelControl(lNum);
  grid->addWidget(lDate, 0, 0);
  grid->addWidget(EDateReg, 0, 1);
  grid->addWidget(lNum, 1, 0);
  grid->addWidget(eNumReg, 1, 1);
  // The empty third column takes the spare width, so the fixed-width inputs stay beside their
  // labels when the window is widened.
  grid->setColumnStretch(2, 1);
  AddControl(PMain, 1);
  resize(320, 10);
}

TFormDocStorno::~TFormDocStorno() {
  // The panel goes first, before the base destructors run; Qt takes a deleted child off its
  // parent, so it is not deleted a second time.
  delete PMain;
  PMain = nullptr;
}

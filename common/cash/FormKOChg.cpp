/*
 * Lets the user tick which of three fields to change on the marked orders and turns the choice
 * into SQL assignments. The check boxes stand where labels would and decide both which editors are
 * mandatory and which fields SetList returns. The new values are read from the bound record;
 * carrying out the update is left to the caller.
 */
#include "FormKOChg.h"

#include "Budget.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldRec.h"
#include "NewWidget.h"
#include "Prompter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>

TFormKOChg::TFormKOChg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormKOChg"));
  DesignCaption = QStringLiteral("Изменение отмеченных");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  auto* main = NewNamed<QWidget>(this, QStringLiteral("PMain"));
  auto* g = new QGridLayout(main);
  auto check = [main](const char* Name, const QString& Caption) {
    auto* c = new QCheckBox(Caption, main);
    c->setObjectName(QLatin1String(Name));
    return c;
  };
  auto date = [main](const char* Name, const char* Field) {
    auto* e = new TDateEdit(main);
    e->setObjectName(QLatin1String(Name));
    e->SetFieldName(QLatin1String(Field));
    e->setFixedWidth(100);
    return e;
  };
  LSrcFin = check("LSrcFin", QStringLiteral("Ист.финансирования"));
  ESrcFin = new TFldComboBox(main);
  ESrcFin->setObjectName(QStringLiteral("ESrcFin"));
  ESrcFin->SetFieldName(QStringLiteral("SrcFin"));
  QStringList choices;
  FillSrcFinList(choices);
  ESrcFin->SetChoiceList(choices);
  LDateDoc = check("LDateDoc", QStringLiteral("Дата документа"));
  EDateDoc = date("EDateDoc", "DateDoc");
  LDateReg = check("LDateReg", QStringLiteral("Дата проведения"));
  EDateReg = date("EDateReg", "DateReg");
  g->addWidget(LSrcFin, 0, 0);
  g->addWidget(ESrcFin, 0, 1);
  g->addWidget(LDateDoc, 1, 0);
  g->addWidget(EDateDoc, 1, 1, Qt::AlignLeft);
  g->addWidget(LDateReg, 2, 0);
  g->addWidget(EDateReg, 2, 1, Qt::AlignLeft);
  g->setColumnStretch(1, 1);
  AddControl(main, 1);
  resize(380, 10);
}

void TFormKOChg::GetOkCaption(QString& Text) { Text = QStringLiteral("Применить"); }

// Switching checking off clears all three flags; switching it on makes a field mandatory only for
// a box ticked at that moment, so the flags have to be set again after a box changes.
void TFormKOChg::SetChecking(bool Active) {
  ESrcFin->Required = Active && LSrcFin->isChecked();
  EDateDoc->Required = Active && LDateDoc->isChecked();
  EDateReg->Required = Active && LDateReg->isChecked();
}

bool TFormKOChg::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  // With no box ticked SetList would be empty and an update would have nothing to set, so the
  // dialog stays unaccepted.
  if (!LSrcFin->isChecked() && !LDateDoc->isChecked() && !LDateReg->isChecked()) {
    ShowMessage(QStringLiteral("Нет отмеченных"));
    return false;
  }
  return true;
}

// The entries come in a fixed order whatever order the boxes were ticked in: ticking the first and
// third gives SrcFin, then DateReg. Values are already SQL literals and can be joined with commas
// into a SET clause. Without a record the list is empty, and a ticked field that the record lacks
// is skipped.
QStringList TFormKOChg::SetList() const {
  QStringList list;
  if (!Record) return list;
  auto add = [&](QCheckBox* Box, const char* Field) {
    if (!Box->isChecked()) return;
    if (const TFldRec* f = Record->FindField(QLatin1String(Field))) list << QLatin1String(Field) + QLatin1Char('=') + f->SqlLiteral();
  };
  add(LSrcFin, "SrcFin");
  add(LDateDoc, "DateDoc");
  add(LDateReg, "DateReg");
  return list;
}

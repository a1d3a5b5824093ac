/*
 * Keeps the tax amount and the total in step with the rate and the sum of the record. ApplyRate
 * does the arithmetic when a record is set, when the amount or the rate loses focus, and before
 * saving. It reads the record, not the editors, so typed text has to be posted first.
 */
#include "FormNds.h"

#include "AgrSums.h"
#include "DisplayFormats.h"
#include "FldEdit.h"
#include "FldRec.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

TFormNds::TFormNds(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormNds"));
  DesignCaption = QStringLiteral("НДС");
  setWindowTitle(DesignCaption);
  auto* Main = new QWidget(this);
  auto* G = new QGridLayout(Main);
  auto Edit = [&](const char* Name, const char* Field) {
    auto* E = new TFldEdit(Main);
    E->setObjectName(QString::fromLatin1(Name));
    E->SetFieldName(QString::fromLatin1(Field));
    return E;
  };
  eObjSum = Edit("eObjSum", "ObjSum");
  eTaxSum = Edit("eTaxSum", "TaxSum");
  eTaxRate = Edit("eTaxRate", "TaxRate");
  eTotal = new QLineEdit(Main);
  eTotal->setObjectName(QStringLiteral("eTotal"));
  eTotal->setReadOnly(true);
  G->addWidget(new QLabel(QStringLiteral("Сумма"), Main), 0, 0);
  G->addWidget(eObjSum, 0, 1);
  G->addWidget(new QLabel(QStringLiteral("НДС"), Main), 1, 0);
  G->addWidget(eTaxSum, 1, 1);
  G->addWidget(new QLabel(QStringLiteral("%"), Main), 1, 2);
  G->addWidget(eTaxRate, 1, 3);
  G->addWidget(new QLabel(QStringLiteral("Всего"), Main), 2, 0);
  G->addWidget(eTotal, 2, 1);
  AddControl(Main, 1);
  eTaxSum->installEventFilter(this);
  eTaxRate->installEventFilter(this);
}

TFormNds::~TFormNds() = default;

void TFormNds::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  ApplyRate();
}

void TFormNds::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Set after the base call, which would otherwise decide this editor's state by the mode; the sum
  // is never typed here.
  eObjSum->setReadOnly(true);
}

void TFormNds::ApplyRate() {
  TFldsRec* R = GetRecord();
  if (!R) return;
  const double Rate = R->FieldByName(QStringLiteral("TaxRate"))->GetAsFloat();
  const Currency Sum = R->FieldByName(QStringLiteral("ObjSum"))->GetAsCurrency();
  TFldRec* Tax = R->FieldByName(QStringLiteral("TaxSum"));
  // A rate other than 0 overwrites the amount. With rate 0, a sum of 1000 and a typed amount of
  // 150, the amount stays and the total is 1150.
  if (Rate != 0) {
    Tax->SetAsCurrency(TaxOfSum(Rate, Sum));
    eTaxSum->ShowFieldValue();
  }
  eTotal->setText(FormatCurr(QStringLiteral("#,##0.##"), Sum + Tax->GetAsCurrency()));
}

bool TFormNds::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusOut && GetRecord() && (Watched == eTaxSum || Watched == eTaxRate)) {
    static_cast<TFldEdit*>(Watched)->PostToField();
    ApplyRate();
  }
  // The event still goes on to the base, so the editor's own handling of focus loss is kept.
  return TChildFormAvto::eventFilter(Watched, Event);
}

bool TFormNds::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  // A rate typed without leaving its field still gives its amount.
  if (IsEditMode(Mode)) {
    for (TFldEdit* E : {eTaxSum, eTaxRate}) E->PostToField();
    ApplyRate();
  }
  return true;
}

#include "ZakWindow.h"

#include "AmbFldLookup.h"
#include "CouSection.h"
#include "FldRec.h"

TFormZakWindow::TFormZakWindow(QWidget* Parent, const QString& Caption) : TChildFormAvto(Parent) {
  setWindowTitle(Caption);
  DesignCaption = Caption;
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
}

TFormZakWindow::~TFormZakWindow() {
  delete PMain;
  PMain = nullptr;
}

void TFormZakWindow::OfferCentres(TAmbFldLookup* Centre, const TFldsRec* Rec) {
  const TFldRec* reg = Rec ? Rec->FindField(QStringLiteral("Reg")) : nullptr;
  FillCouDropDown(Centre, reg && !reg->IsNull() ? reg->GetAsInteger() : 0, 1, true, true, false);
}

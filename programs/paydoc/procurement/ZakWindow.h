#pragma once
#include "ChildFormAvto.h"

class TAmbFldLookup;
class TFldsRec;

// A procurement window of one record, its editors on PMain. They are bound to the list's
// record, which outlives the window's base class, so PMain goes first.
class TFormZakWindow : public TChildFormAvto {
  Q_OBJECT
public:
  TFormZakWindow(QWidget* Parent, const QString& Caption);
  ~TFormZakWindow() override;

  QWidget* PMain;

protected:
  // The centres Centre offers, the record's own centre "Reg" among them.
  static void OfferCentres(TAmbFldLookup* Centre, const TFldsRec* Rec);
};

#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"

#include <functional>

class TFldsRec;

// Runs an editor's button handler: an error goes to the application's handler, not further.
void RunGuarded(const std::function<void()>& Body);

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
  // The quarter "Q" of the record and its editor Quarter follow the start date Start; no date,
  // no quarter (the editor's last item).
  void QuarterFromStart(TDateEdit* Start, TFldComboBox* Quarter);
};

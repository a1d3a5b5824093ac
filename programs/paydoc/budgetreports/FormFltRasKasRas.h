#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "TableRec.h"

// "Фильтр" of the cash expense decoding: the period, the treasury-account switch, the row per day
// and per centre, and the centre; writes no record.
class TFormFltRasKasRas : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltRasKasRas(QWidget* Parent = nullptr);
  ~TFormFltRasKasRas() override;

  QWidget* PMain;
  TDateEdit* EDateMin;
  TDateEdit* EDateMax;
  QCheckBox* EIsKazn;
  QCheckBox* EByDay;
  TAmbFldLookup* EReg;
  QCheckBox* EByCou;

  void Setup(TDateTime DateMin, TDateTime DateMax, bool IsKazn, bool ByDay, bool ByCou, int Reg);
  // Shows the dialog modally; true on OK.
  bool Run();
  TDateTime DateMin() const;
  TDateTime DateMax() const;
  // The centre number of the lookup's text, 0 when empty or not a number.
  int Reg() const;

  void GetModeName(QString& Text) override;

private:
  TTableRec FRec;
};

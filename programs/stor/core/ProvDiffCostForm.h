#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;

// "Проводки по разнице цен": the price difference of a document and the entry template chosen
// for it. Writes nothing: the caller puts the difference into ESumDif, the document's template
// into the look-up, and reads the look-up's key back on OK.
class TProvDiffCostForm : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TProvDiffCostForm(QWidget* Parent = nullptr);
  ~TProvDiffCostForm() override;

  QWidget* PMain;
  TAmbFldRefLookup* EPrvDiff;
  QLabel* LSum;
  QLabel* ESumDif;

  // The template's key (0 without one).
  int Template();
  void SetTemplate(int Code);

  TFldsRec* GetRecord() override { return &FRec; }

private:
  TTableRec FRec;
};

// The caller's round: shows Diff with 2 decimals and Template; on OK Template becomes the
// chosen key and True is answered; cancelled, Template stays.
bool EditPrvDiffTemplate(const Currency& Diff, int& Template);

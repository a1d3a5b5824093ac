#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QLabel;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TFldEdit;
class TNoticeRec;

// "Извещение": the short dialog of a notice made in one step from a document: the typical
// operation that posts it, its sum and its recipient centre, all three required.
class TFormNoticeAdd : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNoticeAdd(QWidget* Parent = nullptr);
  ~TFormNoticeAdd() override;

  QWidget* PTop;
  TAmbFldRefLookup* EOperation;
  TFldEdit* ESumAll;
  TAmbFldLookup* EDstReg;

  // The operation shown first, and the one chosen after OK.
  int Operation = 0;

  // Shows the notice's sum and recipient; OK writes them into Notice.
  bool Execute(TNoticeRec& Notice);

private:
  TTableRec FRec;
};

#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "TableRec.h"

class QGroupBox;
class QRadioButton;

// "Состояние на дату": the period, the treasury-account switch, the centre and the closed-centre
// choice of a limit report; writes no record.
class TFormFltLimExec : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltLimExec(QWidget* Parent = nullptr);
  ~TFormFltLimExec() override;

  QWidget* PMain;
  TDateEdit* EDateBeg;
  TDateEdit* eDateEnd;
  QCheckBox* EIsKazn;
  TAmbFldLookup* EReg;
  QGroupBox* RGClose;
  QRadioButton* RGCloseItems[3];

  void Setup(TDateTime DateBeg, TDateTime DateEnd, bool IsKazn, int Reg, int ClosedMode);
  // Shows the dialog modally; true on OK.
  bool Run();
  TDateTime DateBeg() const;
  TDateTime DateEnd() const;
  bool IsKazn() const;
  // The centre number of the lookup's text, 0 when empty or not a number.
  int Reg() const;
  int ClosedMode() const;

  void GetModeName(QString& Text) override;

private:
  TTableRec FRec;
};

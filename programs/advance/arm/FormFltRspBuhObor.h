#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "TableRec.h"

// The filter of journal-order No 7: the period, the base account and the centre; the centre
// can be chosen only on the head centre's workstation.
class TFormFltRspBuhObor : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltRspBuhObor(QWidget* Parent = nullptr);
  ~TFormFltRspBuhObor() override;

  QWidget* PMain;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  TAmbFldRefLookup* EAcc;
  TAmbFldLookup* EReg;
  // Kept in the record; the statement does not split by centre.
  TFldCheckBox* EByCou;

  // Opens in change mode on these values.
  void Setup(TDateTime DateBeg, TDateTime DateEnd, const QString& BaseAcc, int Reg);
  TDateTime DateBeg() const;
  TDateTime DateEnd() const;
  QString BaseAcc() const;
  int Reg() const;
  bool ByCou() const;

  void GetOkCaption(QString& Text) override;
  void GetModeName(QString& Text) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;

private:
  TTableRec FRec;
};

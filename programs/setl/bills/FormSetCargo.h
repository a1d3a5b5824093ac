#pragma once
#include "ChildFormAvto.h"

class QLabel;
class TAmbFldCorRef;
class TAmbFldRefLookup;

// "Установить получателей": the recipient and the consignor given to many bills at once,
// edited on an in-memory record (SprRec, CodeRec, SprSrc, CodeSrc) that the caller writes.
class TFormSetCargo : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSetCargo(QWidget* Parent = nullptr);

  QLabel* LMO;
  TAmbFldCorRef* RMO;
  TAmbFldRefLookup* EMO;
  QLabel* LAO;
  TAmbFldCorRef* RAO;
  TAmbFldRefLookup* EAO;

  // Binds the controls to the organisation's side of an outgoing document: recipient and
  // consignor.
  void SetRecord(TFldsRec* Rec) override;
  void SetChecking(bool Active) override;
};

// The in-memory record of the dialog.
void DeclareSetCargoFields(TTableRec& Rec);

// Asks the recipient and consignor for the bills of Keys (comma-separated keys) and writes
// them: the recipient defaults to the own recipient code of the contract parameters, else to
// the current legal entity, the consignor to the current legal entity. False when the user
// cancels, a key is no whole number, or the statement fails (shown).
bool SetBillRecipients(const QString& Keys);

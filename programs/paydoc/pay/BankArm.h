#pragma once
#include "CustomArm.h"
#include "UsrRights.h"
#include "ZakSection.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class TAmbDatabase;
class TUsrRights;

// What the user may do with payment orders, payment demands and bank statements (rights group
// "Бланкорий"), read again whenever the user's rights are loaded.
class TBankRight : public QObject {
  Q_OBJECT
public:
  explicit TBankRight(QObject* Owner = nullptr);
  ~TBankRight() override;

  TActionSet PlpRights;
  TActionSet PltRights;
  TActionSet BankRights;
  bool GeneralSettings = true;

  // Items that are missing keep their values.
  void LoadFromRights(TUsrRights& Rights);
};

// The rights object of the running workstation; nullptr before one is made.
TBankRight* BankRight();

// paydoc's workstation: its sections, the default base account, the rights object.
class TBankArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TBankArm(QObject* Owner = nullptr);
  ~TBankArm() override;

  void CreateSections() override;
  bool InitReferences() override;
};

// Registers, in their order, the sections of paydoc that are not registered yet.
void RegisterBankSections();
// The first of them, which a workstation keeping bank statements needs (clr's too):
// "Бухгалтерия", "Банк" and "Бланкорий".
void RegisterStatementSections();

// The captions and columns of the sides of a two-party document. Counterparty 0 is the own
// organisation, 1 the other party; the first value is given when Counterparty equals
// (Direction = 0).
QString SideCaption(int Direction, int Counterparty);
QString SideSprField(int Direction, int Counterparty);
QString SideCodeField(int Direction, int Counterparty);
QString ShipSideCaption(int Direction, int Counterparty);
QString ShipSideCodeField(int Direction, int Counterparty);
QString ShipSideSprField(int Direction, int Counterparty);

// True, after saying so, when the per-user working year is set and Date lies in another year.
bool CheckCurrentYear(TDateTime Date);
// The table of the current database has the column.
bool ColumnExists(const QString& Column, const QString& Table);

#pragma once
#include "ArmDB.h"

// The program-wide switches of till, set before the application object exists.
void SetTillOptions();

// The cashier's workstation: the sections "Бухгалтерия", "KASSA" (till's copy), "RSP" and
// "Bil", the cash base account when none is chosen, and print settings without blank counts.
class TKassaArm : public TArmDB {
  Q_OBJECT
public:
  explicit TKassaArm(QObject* Owner = nullptr);
  ~TKassaArm() override;

  void CreateSections() override;
  bool InitReferences() override;
  bool InitProgramObjects() override;
};

// Registers till's four sections when they are not registered yet (tests use it too).
void RegisterTillSections();
// The base account of the accounting module becomes the cash account when it is empty.
void ApplyTillBaseAccount();

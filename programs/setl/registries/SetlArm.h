#pragma once
#include "GrdArm.h"

class TSetlSection;

// setl's workstation is the contract workstation with the e-payment sections.
using TSetlArmBase = TGrdArm;

// setl's workstation: the e-payment sections, the settlement-centre district it serves and
// whether it runs on the enterprise database.
class TSetlArm : public TSetlArmBase {
  Q_OBJECT
public:
  explicit TSetlArm(QObject* Owner = nullptr);

  TSetlSection* SetlSection() const { return FSetlSection; }
  TSetlSection* AllSetlSection() const { return FAllSetlSection; }
  // The settings table says this is the enterprise database (Setl/FGUPBase = "1").
  bool FGUPBase() const { return FFGUPBase; }
  // The district of the settlement centre (Invoice/Branch); 0 when not set.
  int Branch() const { return FBranch; }

  bool Start() override;
  // The part of the start after the inherited one: the sections, FGUPBase and Branch.
  void ReadSetlParameters();

private:
  TSetlSection* FSetlSection = nullptr;
  TSetlSection* FAllSetlSection = nullptr;
  bool FFGUPBase = false;
  int FBranch = 0;
};

// The current workstation as TSetlArm; null when it is none.
TSetlArm* CurrentSetlArm();

#pragma once
#include "CustomArm.h"
#include "UsrRights.h"

// The workstation section "RSP" ("Подотчет"): the rights of the advance windows, read from the
// rights group that bears the program's title, and two facts about the tables' structure.
class TRspSection : public TCustomArmSection {
public:
  TRspSection();
  ~TRspSection() override;

  TActionSet DocRights;
  TActionSet CardRights;
  bool GeneralSettings = true;

  bool Open() override;
  void Close() override;
  void RightsChanged(TUsrRights& Rights);

  // Cards are kept per budget (RSPCARD has BudCode); documents have a source of finance.
  bool CardByBudget();
  bool DocHasSrcFin();

private:
  void FindStructure();
  TUsrRights* FRights = nullptr;
  bool FStructureFound = false;
  bool FCardByBudget = false;
  bool FDocHasSrcFin = false;
};

// The current workstation's section "RSP"; a missing section raises the shell's error.
TRspSection* RspSection();

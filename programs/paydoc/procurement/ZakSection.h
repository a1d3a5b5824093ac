#pragma once
#include "RecArmSection.h"
#include "UsrRights.h"

class TUsrRights;

// The procurement section of the workstation ("ZakSection", "Закупки") with the rights of the
// group "Закупки".
class TZakSection : public TRecArmSection {
public:
  TZakSection();
  ~TZakSection() override;

  bool SettingFlag = false;  // the right "Настройка" is "Да"; never cleared once set
  TActionSet ZakRights;      // the right "Закупки": register, agreements, plan-schedule
  TActionSet ClaimRights;    // the right "Заявки": the claims register

  bool Open() override;
  void Close() override;
  void LoadRights(TUsrRights& Rights);

private:
  TUsrRights* FRights = nullptr;
};

// The workstation's section "ZakSection"; raises when the workstation has none.
TZakSection* CurrentZakSection();
// The same, nullptr when there is no workstation or it has no such section.
TZakSection* FindZakSection();

#pragma once
#include "UsrRights.h"

class TUsrRight;

// What the user may do in the accounting windows, read from the rights group
// "Бухгалтерские проводки" and read again whenever the user's rights are reloaded.
class TBuhRights {
public:
  TBuhRights();
  ~TBuhRights();
  TBuhRights(const TBuhRights&) = delete;
  TBuhRights& operator=(const TBuhRights&) = delete;

  TActionSet PlanRights;
  bool ChangeBalances = false;
  bool Reorganize = true;
  bool ChangePlan = true;
  bool Archive = true;
  TActionSet EntryRights;
  bool OtherUsers = true;
  bool OtherPlaces = true;
  bool ChangePlace = true;

  // Rights that are absent, or of another kind than expected, keep the field's value.
  void LoadFromRights(TUsrRights& Rights);
};

// The window actions of a set right: view, add with copy, change, delete; none for a right
// without these members.
TActionSet RightsToActions(const TUsrRight& Right);

// The accounting rights of the program; made when the accounting section first opens.
TBuhRights* BuhRights();
TBuhRights& EnsureBuhRights();
void FreeBuhRights();

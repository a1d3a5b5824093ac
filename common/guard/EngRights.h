#pragma once
#include "UsrRights.h"

// The rights of the technical part (group "Техническая"), read again whenever the user's rights
// of the current database are loaded. Levels: 0 no access, 1 view, 2 or more change; a missing
// level right keeps the level it had.
class TEngRights {
public:
  TEngRights();
  ~TEngRights();
  TEngRights(const TEngRights&) = delete;
  TEngRights& operator=(const TEngRights&) = delete;

  int ObjectsLevel = 0;
  int FlatsLevel = 0;
  int CrossLevel = 0;
  int FalseAlarmsLevel = 0;
  // Window actions of the inspection acts (1 add, 2 change, 3 delete, 4 view, 8 copy, 10 sort).
  TActionSet InspectActions;
  bool ExportAllowed = false;

  void Load(TUsrRights& Rights);

  // Kind 1 objects, 2 flats; any other kind gives false.
  bool ObjectsAbove(int Kind, int Level) const;
  bool CrossAbove(int Level) const { return CrossLevel > Level; }
  bool FalseAlarmsAbove(int Level) const { return FalseAlarmsLevel > Level; }
};

// The rights of claims and suits (group "Договорная"); both levels start at 2.
class TClaimRights {
public:
  TClaimRights();
  ~TClaimRights();
  TClaimRights(const TClaimRights&) = delete;
  TClaimRights& operator=(const TClaimRights&) = delete;

  int ClaimsLevel = 2;
  int SuitsLevel = 2;

  void Load(TUsrRights& Rights);

  bool ClaimsAbove(int Level) const { return ClaimsLevel > Level; }
  bool SuitsAbove(int Level) const { return SuitsLevel > Level; }
};

// The program's single objects, made on first call; the workstation frees them when it ends.
TEngRights* EngRightsInstance();
TClaimRights* ClaimRightsInstance();
void FreeEngRights();
void FreeClaimRights();

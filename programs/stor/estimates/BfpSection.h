#pragma once
#include "CustomArm.h"
#include "UsrRights.h"

#include <optional>

class TUsrRights;

inline const QString kBfpSectionName = QStringLiteral("Bfp");

// The section "Bfp" of the bills for payment: the actions every bill-for-payment journal
// applies, from the right "Счета" of the group "Сметы"; the default workplace of new bills for
// payment, from the per-user file's section "Bfp", key "Workplace"; and whether bills for
// payment can belong to contracts.
class TBfpSection : public TCustomArmSection {
public:
  TBfpSection();
  ~TBfpSection() override;

  // Empty until the rights are loaded.
  TActionSet Rights;
  QString Workplace;

  bool Open() override;
  void Close() override;
  void ApplyRights(TUsrRights& UserRights);
  // Whether bfpbill has the column SprCnt; found out on the first call and kept.
  bool HasSprCnt();

private:
  TUsrRights* FRights = nullptr;
  std::optional<bool> FHasSprCnt;
};

// Registers "Bfp" on the workstation (after "Smeta").
void RegisterBfpSection();
// The workstation's section "Bfp"; the section look-up's error when it is not registered.
TBfpSection* BfpSection();

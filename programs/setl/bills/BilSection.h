#pragma once
#include "BilCustomSection.h"

// setl's workstation section "Bil" ("Платежи"): the bill section whose load also reloads the
// billing places.
class TBilSection : public TBilCustomSection {
public:
  bool LoadSettings() override;
};

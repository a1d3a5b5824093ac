#pragma once
#include "PrSchetForm.h"

// The bill configuration "Schet" of the programs that print bills as invoices: the invoice's
// comment and whether the document date is asked when printing ("AskDateDoc", off by default).
// It keeps the invoice print's comment, so the invoice print form reads it unchanged.
class TRepCfgSchV : public TRepCfgSchet {
public:
  bool AskDateDoc = false;

  bool Load() override;
  void Save() override;
};

// Registers "Schet" as a TRepCfgSchV, replacing any configuration of that name; a program calls
// it at its start.
TRepCfgSchV* RegisterRepCfgSchV();

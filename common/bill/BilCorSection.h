#pragma once
#include "RecArmSection.h"

// The workstation section "Bill": the default correspondents of invoices whose correspondent
// is undefined, a legal entity (FirmCode) and an individual (FlatCode). They live only in the
// database's settings table, never in the settings file.
class TBilCorSection : public TRecArmSection {
public:
  TBilCorSection();

  int FirmCode() const;
  int FlatCode() const;
  void SetFirmCode(int Code);
  void SetFlatCode(int Code);

  void DeclareFields() override;
  bool AcceptField(TFldRec* Field) override { (void)Field; return false; }
  bool TableExists() override { return true; }
  // The dialog TFormBilCor; true when it closed with OK.
  bool EditSettings() override;
};

// The current workstation's section "Bill".
TBilCorSection* BilCorSection();

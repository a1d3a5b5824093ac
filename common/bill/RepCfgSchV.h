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

class QCheckBox;

// The settings window of "Schet": the note, and whether the document date is asked.
class TFormRepCfgSchV : public TFormRepCfgSch {
  Q_OBJECT
public:
  explicit TFormRepCfgSchV(QWidget* Parent = nullptr);
  QCheckBox* EAskDateDoc;

  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;
};

// Registers "Schet" as a TRepCfgSchV, replacing any configuration of that name; a program calls
// it at its start.
TRepCfgSchV* RegisterRepCfgSchV();

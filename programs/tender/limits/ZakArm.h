#pragma once
#include "CustomArm.h"

// The program's title: also its name in the version and program logs and the name of its
// main database.
extern const QString TenderTitle;
// The settings key (section "boot") of the support mail address the about box and the database
// error window offer; without it they offer none.
extern const QString TenderSupportMailKey;

// The program-wide options tender sets before the application object exists.
void SetTenderOptions();

// tender's workstation: the accounting, procurement, payments and payment-document sections;
// the current legal entity and the support mail address come with the section settings.
class TZakArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TZakArm(QObject* Owner = nullptr);
  ~TZakArm() override;

  void CreateSections() override;
  bool LoadSectionSettings() override;
};

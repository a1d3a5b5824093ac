#pragma once
#include "CustomArm.h"

// The program's title: also the application title and the name of the advance rights group.
extern const QString AdvanceTitle;
// The mode word of the common references that advance adds to the program switches: employees
// open for change in their plain window.
extern const QString AdvanceCustomerMode;

// The program-wide options advance sets before the application object exists: identifier and
// version check, marks in lists, employees found by name and both own and outside ones, the
// customer mode of the references, Enter as Tab and select on click (the settings of section
// GlbVar still override the last two at start).
void SetAdvanceOptions();

// advance's workstation: the cash, accounting, accountable-person and payment sections, "208"
// as the base account when the settings give none, the optional firm tables, and the advance
// settings, without which the start fails.
class TRspArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TRspArm(QObject* Owner = nullptr);
  ~TRspArm() override;

  void CreateSections() override;
  bool InitReferences() override;
  bool OpenSections() override;
  bool Start() override;
};

TRspArm* RspArm();

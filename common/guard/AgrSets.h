#pragma once
#include <QtCore/QString>

// The main parameters of the contract subsystem: the one row of AgrMainPars and three keys of
// the settings section "Default". Read once when the workstation starts, written by its settings
// window.
struct TAgrSets {
  double DayInMonth = 0;
  double HolInMonth = 0;
  int Town = 0;
  int Regn = 0;
  int Firm = 0;
  int PlnCode = 0;
  int TimeCode = 0;
  int QuitsType = 0;
  double BaseLoopLen = 0;
  double BaseLoopUU = 0;
  double OtherLoopLen = 0;
  double OtherLoopUU = 0;
  double HubUU = 0;
  double DiodUU = 0;
  int CodeRec = 0;          // 0 when the column is absent
  int AObjFromTObj = -1;    // -1 when the column is absent
  QString SpDayInMon = QStringLiteral("-");  // "-" when the column is absent
  bool HasBudCode = false;
  int BudCode = 0;
  bool ContentTexts = false;  // ContSchF, ContAkt and ContPer are all there
  QString ContSchF;
  QString ContAkt;
  QString ContPer;
  // Section "Default" of the settings store.
  bool BilOnService = false;
  QString BilServiceCaption;
  bool PerechByAdr = false;
};

// The program's main parameters.
TAgrSets& AgrSets();

// Reads the main parameters; an empty AgrMainPars gets its one row (workstations starting at
// once insert it only once).
void LoadMainPars();
// Writes the settings keys and the one row of AgrMainPars.
void SaveMainPars();

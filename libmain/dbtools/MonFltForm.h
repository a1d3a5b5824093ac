#pragma once
#include "EditForm.h"

#include <QtCore/QStringList>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class TAmbIniFile;
struct TFltRec;

// The filter dialog's histories (newest first, at most 32 each).
struct TMonFltHistory {
  QStringList Kind, Name, Action, Find, Num;
};
TMonFltHistory& MonFltHistory();

// Reads the filter and the histories from the section "SqlMonitor" of Ini.
void ReadMonitorFilter(TAmbIniFile& Ini, TFltRec& Filter);
// Erases the section and writes the filter and the histories.
void WriteMonitorFilter(TAmbIniFile& Ini, const TFltRec& Filter);

// "Фильтр запросов".
class TMonFltForm : public TEditForm {
  Q_OBJECT
public:
  explicit TMonFltForm(QWidget* Parent = nullptr);

  // Shows the dialog over the program's filter; on OK the filter and the histories are taken
  // and written. True for OK.
  static bool Execute(QWidget* Parent = nullptr);

  void LoadFrom(const TFltRec& Filter, const TMonFltHistory& History);
  // False (with the message, focus on eNum) when the numbers are no valid list.
  bool SaveTo(TFltRec& Filter, TMonFltHistory& History);

  QComboBox* eKind;
  QComboBox* eName;
  QComboBox* eAction;
  QComboBox* eFind;
  QCheckBox* cbWholeWords;
  QCheckBox* cbCaseSensitive;
  QRadioButton* rbEquals;
  QRadioButton* rbNotEquals;
  QSpinBox* eHour;
  QSpinBox* eMin;
  QSpinBox* eSec;
  QComboBox* eTimeComp;
  QComboBox* eNum;

protected:
  void CloseQuery(bool& CanClose) override;
};

#pragma once
#include "AmbDateTime.h"
#include "EditForm.h"
#include "ReportConfig.h"

class QCheckBox;
class QLineEdit;
class TDateEdit;

// The act of work's options before each print: act date, period and the works done. One window
// for the program (FormActVR), made on first use; its dates and text carry over to the next act.
class TFormActVR : public TEditForm {
  Q_OBJECT
public:
  // The act date and the period of its month.
  explicit TFormActVR(TDateTime ActDate = TDateTime::Today(), QWidget* Parent = nullptr);

  TDateTime ActDate;
  TDateTime DateBeg;
  TDateTime DateEnd;

  TDateEdit* EDateCur;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  QLineEdit* EWork;

  QString WorkText() const;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void BtnOkClick();
};

extern TFormActVR* FormActVR;
// Frees FormActVR (program end).
void FreeActVROptionsForm();

// The settings window of "ActVR": printer and paper, the works text, the executor's name and
// whether the act's number prints.
class TFormRCActVR : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormRCActVR(QWidget* Parent = nullptr);
  QLineEdit* EWorkString;
  QLineEdit* EIspolnitel;
  QCheckBox* EPrActNum;

  void ReadFromCfg(TTableRec* Rec) override;
  void WriteToCfg(TTableRec* Rec) override;
};

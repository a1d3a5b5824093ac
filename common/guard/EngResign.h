#pragma once
// The re-signing of marked objects with units taken anew from the device types: the command
// "Переподписать (УУ по справочнику)..." of the objects list.
#include "AmbDateTime.h"
#include "EditForm.h"

#include <functional>
#include <vector>

class QLineEdit;
class TAmbQuery;
class TDateEdit;
class TSelectPanel;

// The cause, date and comment of a re-signing; remembered for the next use in the same run.
struct TResignAnswers {
  int CauCode = 0;
  QString CauName;
  QString CauShifr;
  TDateTime Date;
  QString Comm;
  bool Used = false;
};
TResignAnswers& ResignAnswers();

// The dialog "Переподписать по причине": cause (reference 608), date and comment.
class TFormFltTcoHst : public TEditForm {
  Q_OBJECT
public:
  explicit TFormFltTcoHst(QWidget* Parent = nullptr);
  TSelectPanel* pCauCode;
  QLineEdit* eComm;
  TDateEdit* eHstDate;
  // Shows the answers of the previous use (today when none) and keeps the new ones on OK.
  bool Execute(TResignAnswers& Answers);
};

// Re-signs the objects in turn, each in one transaction (restore of the latest signing, refresh
// from the device types, recalculation, signing), stopping at the first that fails with its
// message. Unmark is called for every object signed. The number signed.
int ResignObjects(TAmbQuery* Query, const std::vector<int>& ObjKeys, const TResignAnswers& Answers,
                  const std::function<void(int)>& Unmark);

// The list command: asks the dialog, re-signs ObjKeys on the current database and shows
// "Операция выполнена успешно" when any was signed; true then (the list is to be refreshed).
bool ResignMarkedObjects(const std::vector<int>& ObjKeys, const std::function<void(int)>& Unmark, QWidget* Parent = nullptr);

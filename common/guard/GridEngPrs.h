#pragma once
// The fitters and engineers of objects: the list (a page of the object window per group, or
// standalone over all objects of a kind), its edit window, and the writes over several rows,
// each run in one transaction.
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "TempTableBuild.h"

#include <functional>
#include <memory>
#include <vector>

class TAmbFldRefLookup;
class TAmbQuery;
class TDateEdit;
class TDBFlt;
class TFldEdit;
class TFltDate;
class TFltField;
class TFltInteger;
class TFltLook;
class TFltSelect;
class TFltString;

namespace EngPrsHooks {
// Runs inside an appointment's transaction after each row (tests inject a failure there).
extern std::function<void()> AppointStepHook;
}  // namespace EngPrsHooks

// Inserts one row per object with the values of Values (employee, group, orders, dates and
// comment), all in one transaction; the key of the last row, 0 when nothing was written.
int AppointPersonnel(TAmbQuery* Query, TFldsRec* Values, const std::vector<int>& ObjKeys);

// Whether a mass change carries any value (employee, comment, orders, dates).
bool PersonnelValuesGiven(TFldsRec* Values);

// The write over several rows in one transaction: change sets each value given (employee when
// not 0, dates when set, texts when not empty); delete removes the rows; removal (actCopy) sets
// the end order and date and, when given, the comment of the rows still open. The number of
// rows written.
int ChangePersonnel(TAmbQuery* Query, int Action, TFldsRec* Values, const std::vector<int>& PrsKeys);

class TGridEngPrs : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngPrs(QWidget* Parent = nullptr);
  ~TGridEngPrs() override;

  // The object of the page (0 standalone), the group (0 all, 1 fitters, 2 engineers) and the
  // kind of objects of the standalone list.
  int ObjKey = 0;
  int Group = 0;
  int Kind = 1;

  QAction* BtnZoomIn;
  QAction* BtnZoomOut;
  TFltDate* FltBegDate = nullptr;
  TFltDate* FltEndDate = nullptr;
  TFltSelect* FltEmpCode = nullptr;
  TFltString* FltAgrNum = nullptr;
  TFltSelect* FltOwner = nullptr;
  TFltString* FltObjName = nullptr;
  TFltSelect* FltPcnCode = nullptr;
  TFltSelect* FltPrtCode = nullptr;
  TFltField* FltAddress = nullptr;
  TFltLook* FltKeys = nullptr;

  // The standalone appointment's object choice (marked objects, or the chosen one); tests
  // replace it.
  static std::function<bool(int Kind, std::vector<int>& ObjKeys)> ChooseObjects;
  // The edit window's run (EditPersonnelRecord); tests replace it.
  static std::function<bool(int Mode, TFldsRec* Rec, bool Store)> EditRecord;

  void SetKind(int Value);
  bool Expanded() const;
  void UpdateCaption();
  QStringList FillStatements();
  // The marked rows' keys (the current one without marks).
  std::vector<int> MarkedKeys();

  TFldsRec* CreateRecord() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  bool ExecuteAction(int Action) override;

private:
  bool SingleRowAction(int Action);
  bool StandaloneAppointment();
  bool MassAction(int Action, const std::vector<int>& Keys);
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};

// Titles the employee filter "Монтер", "Инженер" or "Персонал" by the group, then the caption
// and the filter's title.
void SetPersonnelGroup(TGridEngPrs* Grid, int Group);

// "Персонал": one appointment.
class TFormEngPrs : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEngPrs(QWidget* Parent = nullptr);
  TAmbFldRefLookup* EEmpCode;
  TFldEdit* EBegOrder;
  TDateEdit* EBegDate;
  TFldEdit* EEndOrder;
  TDateEdit* EEndDate;
  TFldEdit* EComm;
  // Whether the window writes its record (else it collects values only).
  bool Store = true;
  // A removal (the list's actCopy) edits the end of the assignment in change mode.
  bool Removal = false;

  void SetRecord(TFldsRec* Rec) override;
  void GetCaptionText(QString& Text) override;
};

// Shows the window modally in Mode on Rec; Store: the window writes the record itself. True on OK.
bool EditPersonnelRecord(int Mode, TFldsRec* Rec, bool Store, QWidget* Parent = nullptr);

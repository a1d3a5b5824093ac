#pragma once

class TDataSet;
// Alarm triggers: the object a signal came from found by key number, call sign and time, what
// is filled from that object, the list of triggers with its completion "Дополнить", the trigger
// window and its lists of zones and measures.
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "FltSelect.h"
#include "GridTools.h"

#include <functional>
#include <memory>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TAmbFldRefLookup;
class TAmbPageControl;
class TAmbQuery;
class TDateEdit;
class TDateTimeEdit;
class TEngObjRec;
class TFldEdit;
class TFltDate;
class TFltTime;
class TFltEngObjParent;
class TFltInteger;
class TFltString;
class TFltBoolean;
class TFltField;
class TFltLook;

// A key valid and on guard at the trigger's time whose object is on guard now.
struct TTriggerKey {
  int CluKey = 0;
  int ObjCode = 0;
  int OwnCode = 0;
  int Kind = 0;
};

// The one statement of the key lookup (keys valid at When, their state at When 16, their
// object's latest state 16).
QString TriggerKeyLookupSql(int Clue, int PswCode, TDateTime When);
std::vector<TTriggerKey> FindTriggerKeys(TAmbQuery* Query, int Clue, int PswCode, TDateTime When);

// What an object gives a trigger at When: its site, its fitter when exactly one assignment of
// group 1 is valid then, its contract when exactly one linked contract is on guard, and that
// contract's guard kind when its current step has exactly one.
struct TTriggerObjectFacts {
  bool Found = false;
  int Kind = 0;
  int OwnCode = 0;
  int PrtCode = 0;
  int Fitter = 0;
  int AgrCode = 0;
  int MnsCode = 0;
};
TTriggerObjectFacts ReadTriggerObjectFacts(TAmbQuery* Query, int ObjCode, TDateTime When);
// The single guard kind of a contract's current step, 0 when none or several.
int SingleGuardKindOf(TAmbQuery* Query, int AgrCode);

// Writes the facts into the trigger's empty fields only (0 counts as empty); the duty fitter
// takes the fitter only while empty, and nothing changes when both are set.
void ApplyTriggerObjectFacts(TFldsRec* Rec, const TTriggerObjectFacts& Facts);

// "Дополнить" over the trigger keys: one statement in one transaction. Answers the number of
// triggers with a call sign and a date (Complete), of those linked to exactly one key
// (Linked), and of the rows written.
struct TTriggerCompletion {
  int Complete = 0;
  int Linked = 0;
  int Written = 0;
  bool Ok = false;
};
TTriggerCompletion CompleteTriggers(TAmbQuery* Query, const std::vector<int>& SrbKeys);

// The filter field "Сработки": a trigger chosen in another trigger list of the same kind,
// shown by its comment to the cause.
class TFltEngSrb : public TFltSelect {
  Q_OBJECT
public:
  explicit TFltEngSrb(QObject* Owner = nullptr);
  int Kind = 0;
  void FillDropDown(int Index, const QPoint& Position, const QString& Text) override;
};

// "Сработки": the triggers of an object, key, call sign or contract.
class TGridEngSrb : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngSrb(QWidget* Parent = nullptr);
  ~TGridEngSrb() override;

  TFltSelect* FltOwner = nullptr;
  TFltDate* FltDate = nullptr;
  TFltTime* FltTime = nullptr;
  TFltLook* FltKeys = nullptr;
  TFltInteger* FltClue = nullptr;
  TFltSelect* FltPswCode = nullptr;
  TFltEngObjParent* FltObject = nullptr;
  TFltString* FltObjName = nullptr;
  TFltString* FltAgrNum = nullptr;
  TFltSelect* FltMnsCode = nullptr;
  TFltEngSrb* FltSrbCode = nullptr;
  TFltSelect* FltSbdCode = nullptr;
  TFltLook* FltFitters = nullptr;
  TFltSelect* FltDmnCode = nullptr;
  TFltSelect* FltMntCode = nullptr;
  TFltBoolean* FltDraft = nullptr;
  TFltSelect* FltCauCode = nullptr;
  TFltSelect* FltLmpCode = nullptr;
  TFltSelect* FltZone = nullptr;
  TFltSelect* FltMeasure = nullptr;
  TFltSelect* FltWhoSrv = nullptr;
  TFltBoolean* FltMHIG = nullptr;
  TFltBoolean* FltExported = nullptr;

  QMenu* nUtil = nullptr;
  QAction* nComplete = nullptr;

  void SetAgreement(int AgrKey);
  void SetObject(int ObjKey);
  void SetClue(int Clue);
  void SetPswCode(int PswCode);
  void SetKind(int Kind);
  int Kind() const { return FKind; }
  // Whether AgrExpRec exists (asked once per list, never created).
  bool HasExportTable();
  // The one statement of the trigger rows under the list's conditions (the displayed query
  // reads it as Tmp).
  QString ListSql();

  TFldsRec* CreateRecord() override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;
  // "Дополнить" on the marked rows (the current one without marks).
  void CompleteClick();

protected:
  void CreateFilterFields();
  void UpdateCaption();
  int FAgrKey = 0;
  int FObjKey = 0;
  int FClue = 0;
  int FPswCode = 0;
  int FKind = 0;
  int FHasExport = -1;
};

// "Ложные сработки" of the main menu.
class TGridEngSrbAll : public TGridEngSrb {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngSrbAll(QWidget* Parent = nullptr);
};

namespace EngSrbHooks {
// The contract choice of the trigger window (the contract list of the contract side, its owner
// filter preset); filled by that side when it loads.
extern std::function<bool(int Kind, int OwnCode, int& AgrKey)> SelectAgreement;
}  // namespace EngSrbHooks

// The trigger lists' statement over the trigger rows Rows: cause, fitter firm and address
// names; with ZoneJoins the zone and measure rows the filters look at; Where on the rows shown.
QStringList EngTriggerListSql(const QString& Rows, bool ZoneJoins, const QStringList& Where, const QString& Order);
// The trigger lists' date format and kind texts ("МХИГ" for a flat's gas alarm).
void SetupEngTriggerFields(TDataSet* DataSet);

// Opens the triggers of an object, key, call sign or contract for viewing, modally.
void ShowAlarmTriggers(int ObjCode, int Clue, int Kind, int AgrCode, int PswCode, QWidget* Parent = nullptr);

// The zones (kind 1, reference 606) or measures (2, reference 607) of a trigger.
class TGridEngSrbLst : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngSrbLst(QWidget* Parent = nullptr);
  void SetKind(int Kind);
  int Kind() const { return FKind; }
  // Chooses the row to add; tests replace it.
  static std::function<bool(int RefNumber, int& Code)> ChooseLine;
  // Adds the row of the reference unless the trigger has it; true when added.
  bool AddLine(int Code);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetActions(const TActionSet& Set) override;
  bool ExecuteAction(int Action) override;

private:
  int SrbKey();
  int FKind = 1;
};

// "Сработка": one trigger with its zones and measures; it finds the object from key, call sign
// and time and fills what the object gives.
class TFormEngSrb : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEngSrb(QWidget* Parent = nullptr);
  ~TFormEngSrb() override;

  QWidget* pMain;
  TDateTimeEdit* ESrbDate;
  QCheckBox* EFlgDraft;
  QLineEdit* EAgr;
  QPushButton* BtnAgr;
  QLineEdit* EObj;
  QPushButton* BtnObj;
  QComboBox* cbKind;
  TFldEdit* ECauComm;
  QPushButton* BtnCauComm;
  TFldEdit* ESrcComm;
  QPushButton* BtnSrcComm;
  QWidget* pCluePsw;
  TFldEdit* EClue;
  TAmbFldRefLookup* EPswCode;
  TAmbFldRefLookup* ESbdCode;
  TAmbFldRefLookup* EMntCode;
  TAmbFldRefLookup* ELmpCode;
  TAmbFldRefLookup* ECauCode;
  TAmbFldRefLookup* EMnsCode;
  TAmbFldRefLookup* EDmnCode;
  TAmbPageControl* Pages;

  // The candidates of an ambiguous lookup and the current object's owner, kept for the run.
  struct TCandidates {
    int Clue = 0;
    int PswCode = 0;
    QString PswText;
    int OwnCode = 0;
    QString OwnName;
  };
  static TCandidates& Candidates();
  // Chooses an object or a contract; tests replace them.
  static std::function<bool(int& Kind, int& Key, const TCandidates& C)> ChooseObject;
  static std::function<bool(int Kind, int& Key, const TCandidates& C)> ChooseAgreement;
  // Chooses a row of reference 604 or 616 for the comment buttons; tests replace it.
  static std::function<bool(int RefNumber, QString& Name)> ChooseComment;

  // The key lookup of the window's key, call sign and time; true when one object was found.
  bool LookupKey();
  // The object of the trigger changed: owner, fitters, site, contract and guard kind.
  void ObjectChosen(int ObjCode);
  void KindChanged(int Index);

  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  bool CheckBeforeSave() override;

private:
  void ShowObject();
  void ShowAgreement();
  void RememberOwner();
  void ClueChanged();
  void AppendComment(int RefNumber, TFldEdit* Edit, const char* Field);
  int FKindShown = 0;
  int FClueShown = 0;
  int FPswShown = 0;
};

#pragma once
// The list of guarded objects and flats (EngObj) as a tree with states, agreements and
// equipment units; the chooser other windows use, the card opened from the contract side, and
// the writes the list makes on marked rows.
#include "AmbDateTime.h"
#include "FltSelect.h"
#include "GridTools.h"

#include <functional>
#include <vector>

class TAmbQuery;
class TDBFlt;
class TEngObjRec;
class TFltBits;
class TFltBoolean;
class TFltDate;
class TFltDateSimple;
class TFltField;
class TFltInteger;
class TFltLook;
class TFltString;

namespace EngObjHooks {
// Runs inside a copy's transaction between the object and its equipment (tests inject a
// failure there).
extern std::function<void()> CopyStepHook;
// The address group "Адрес" of the technical lists over the columns of Alias; filled by the
// contract side's filter kit when it loads. Without it the list has no address group.
extern std::function<TFltField*(TDBFlt* Flt, int Position, const QString& Alias)> AddAddressFilter;
// The owner filter "Собственник..." over OwnerColumn, its reference chosen by KindColumn; from
// the same kit. Without it the list has no owner filter.
extern std::function<TFltSelect*(TDBFlt* Flt, int Position, const QString& OwnerColumn, const QString& KindColumn)>
    AddOwnerFilter;
// "Экспорт отмеченных": sends the marked objects (their keys) to the main office; true when the
// export ran. Filled by eng's export, which sits above this library.
extern std::function<bool(QWidget* List, const std::vector<int>& Keys)> ExportMarked;
}  // namespace EngObjHooks

// The filter field "Объект": a parent object chosen in another object list of the same kind.
class TFltEngObjParent : public TFltSelect {
  Q_OBJECT
public:
  explicit TFltEngObjParent(QObject* Owner = nullptr);
  int Kind = 0;
  void FillDropDown(int Index, const QPoint& Position, const QString& Text) override;
  // The chosen object's key, 0 when the field is off.
  int ObjKey() const;
};

class TGridEngObj : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngObj(QWidget* Parent = nullptr);
  ~TGridEngObj() override;

  // 0 both, 1 objects, 2 flats.
  int Kind = 0;
  // The agreement whose objects are listed (0 none).
  int AgrKey = 0;
  // The parent object (0 none) and its path.
  int ParentKey = 0;
  QString ParentPath;
  QString ParentName;

  TFltBoolean* FltKind = nullptr;
  TFltBits* FltRoom = nullptr;
  TFltDateSimple* FltStateDate = nullptr;
  TFltBits* FltState = nullptr;
  TFltDate* FltBegDate = nullptr;
  TFltBoolean* FltCollapsed = nullptr;
  TFltSelect* FltOwnCode = nullptr;
  TFltString* FltAgrNum = nullptr;
  TFltEngObjParent* FltParent = nullptr;
  TFltSelect* FltPcnCode = nullptr;
  TFltSelect* FltPrtCode = nullptr;
  TFltField* FltAddress = nullptr;
  TFltLook* FltFit = nullptr;
  TFltBoolean* FltFitHave = nullptr;
  TFltSelect* FltFitCode = nullptr;
  TFltLook* FltEng = nullptr;
  TFltBoolean* FltEngHave = nullptr;
  TFltSelect* FltEngCode = nullptr;
  TFltLook* FltPrp = nullptr;
  TFltLook* FltDescr = nullptr;
  TFltLook* FltApr = nullptr;
  TFltDate* FltMountDate = nullptr;
  TFltDate* FltRepairDate = nullptr;
  TFltSelect* FltWhoSrvCode = nullptr;
  TFltBoolean* FltMHIG = nullptr;
  TFltInteger* FltObjKey = nullptr;
  TFltBoolean* FltExpDate = nullptr;
  TFltBoolean* FltEmpty = nullptr;
  TFltLook* FltKeys = nullptr;
  TFltInteger* FltClue = nullptr;
  TFltSelect* FltPswCode = nullptr;
  TFltLook* FltPnt = nullptr;
  TFltSelect* FltPntCode = nullptr;
  TFltBoolean* FltPntBlc = nullptr;
  TFltString* FltTcoName = nullptr;

  QMenu* nUtil = nullptr;
  QAction* nWhoSrv = nullptr;
  QAction* nResign = nullptr;

  // Switches the kind filter on (objects for 1, flats for 2), binds the owner filter to
  // reference Kind and appends " на объекты" or " на квартиры" to the filter's title.
  void SetAgreementKind(int Value);
  // The kind the kind filter selects: 1, 2, or 0 when it is off.
  int KindOfFilter() const;
  // The path of the sub-objects of the parent (its path and key), empty without a parent.
  QString ChildPath() const;
  // Whether AgrExpRec exists (asked once per list).
  bool HasExportTable();

  // "Кто обслуживает" on the marked rows (the current one without marks); Code from the
  // choice dialog. True when written.
  bool SetWhoServes(int Code);
  // Copies the work-desk equipment of object Key to object NewKey with its group structure;
  // runs inside the caller's transaction.
  static void CopyWorkDesk(TAmbQuery* Query, int Key, int NewKey);
  // Removes a copy whose window was closed without saving, with its work desk, unless something
  // else was written for it meanwhile (children, states, keys, signings); true when removed.
  static bool DropUnsavedCopy(int Key);

  TFldsRec* CreateRecord() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  bool EditFilter() override;
  void ApplyRights() override;

  // The keys of the marked rows (the current one without marks).
  std::vector<int> MarkedKeys();

  // The statements of the list's build steps 1-13 into tmp_engobj (for tests and the bench).
  QStringList BuildStatements();

protected:
  void EnsureFilterFields();
  void WhoSrvClick();
  void ResignClick();
  void UpdateCaption();

private:
  bool FFiltersMade = false;
  bool FSubTypeSet = false;
  int FHasExport = -1;
};

// The main-menu list: kind filter on, "Свернутая" set, removed objects hidden, its filter
// asked first and its settings kept.
class TGridEngObjAll : public TGridEngObj {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngObjAll(QWidget* Parent = nullptr);
  QAction* nExportMarked = nullptr;

protected:
  void ExportMarkedClick();
  void SetupMainList(int ListKind);
};

class TGridEngObjAllFirm : public TGridEngObjAll {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngObjAllFirm(QWidget* Parent = nullptr);
};

class TGridEngObjAllFlat : public TGridEngObjAll {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngObjAllFlat(QWidget* Parent = nullptr);
};

// The object choice: objects on guard of Kind, the name filter preset to NameText. False when
// nothing was chosen; else Key, NameText (the object's name), Path and Kind of the choice.
// OnGuardOnly false: every state (the parent choice of the filter).
bool SelectObject(int& Kind, int& Key, QString& NameText, QString* Path = nullptr, QWidget* Parent = nullptr,
                  bool OnGuardOnly = true);

// Reads the object and shows its window modally in view mode, titled "Объект" or "Квартира";
// "Не могу прочитать запись!" when it cannot be read.
void ShowTechObject(int ObjKey, QWidget* Parent = nullptr);

// The name of a flat: street, a blank and the building, then "-" and the flat; empty parts are
// left out with their separator.
QString EngFlatName(const QString& Street, const QString& Building, const QString& Flat);

// The user's servicing organisation (section "eng", key "WhoSrvCode" of the user settings file)
// and its write; 0 removes the key.
int UserWhoSrvCode();
void WriteUserWhoSrvCode(int Code);

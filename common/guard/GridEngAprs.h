#pragma once
// Devices and loops of many objects at once: by default each object's latest signing; as the
// chooser of a loop's parent, the devices of one object tree.
#include "GridTools.h"

class TFltBits;
class TFltDate;
class TFltEngObjParent;
class TFltField;
class TFltInteger;
class TFltLook;
class TFltSelect;
class TFltString;

class TgridEngAprs : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridEngAprs(QWidget* Parent = nullptr);
  ~TgridEngAprs() override;

  TFltDate* FltBegDate = nullptr;
  TFltBits* fltFlgGrp = nullptr;
  TFltBits* fltOpsType = nullptr;
  TFltSelect* FltNomCode = nullptr;
  TFltString* FilterINumber = nullptr;
  TFltString* Filtercomm = nullptr;
  TFltEngObjParent* FltObjCode = nullptr;
  TFltString* FltName = nullptr;
  TFltSelect* FltOwner = nullptr;
  TFltSelect* FltPcnCode = nullptr;
  TFltSelect* FltPrtCode = nullptr;
  TFltLook* FltClus = nullptr;
  TFltInteger* FltClue = nullptr;
  TFltSelect* FltPswCode = nullptr;
  TFltField* Flttch = nullptr;

  // An object's path followed by its key right-aligned in 8 characters: the list keeps to that
  // object's tree, the object's own work desk and the latest signing of the others. Empty: no
  // restriction.
  QString TreeRestriction;
  // The restriction of object Key (its path and key).
  static QString TreeRestrictionOf(const QString& Path, int Key);

  // Fixes "Объект" on ObjCode (shown as "*"; the tree restriction does the selecting), the
  // owner filter on Kind and the tree restriction on the object's tree.
  void FixOnObject(int ObjCode, int Kind, const QString& Path);
  // Switches Field on with Code alone ticked.
  static void SetOnly(TFltBits* Field, int Code);
  // Whether the list shows one object only ("Объект" on and set).
  bool OneObject() const;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ExecuteAction(int Action) override;
  TFldsRec* CreateRecord() override;

  // The statement of the list (for tests and the bench).
  QString SelectSql();

private:
  void MakeFilters();
};

// The parent chooser of a loop: type-2 devices of ObjCode's tree, positioned on Current.
// False when nothing was chosen; else Key is the chosen device.
bool SelectLoopParent(int ObjCode, int Current, int& Key, QWidget* Parent = nullptr);

#pragma once
// The control points of an object (page "Тех.укр.") with their dialog, and the properties of an
// object (page "Свойства").
#include "EditForm.h"
#include "GridTools.h"

#include <functional>

class QCheckBox;
class TAmbFldRefLookup;
class TFldEdit;
class TFldsRec;
class TTableRec;

class TgridEngObjPnt : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgridEngObjPnt(QWidget* Parent = nullptr);
  int ObjKey = 0;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  bool ExecuteAction(int Action) override;
};

// "Конр.точка (…)": the control point (reference 609), its quantity and the block mark; OK
// writes the record in the mode (insert for add and copy).
class TFormEngoPnt : public TEditForm {
  Q_OBJECT
public:
  explicit TFormEngoPnt(QWidget* Parent = nullptr);
  TAmbFldRefLookup* pPnt;
  TFldEdit* EQnt;
  QCheckBox* EFlgBlc;
  int Mode = 0;
  TTableRec* Record = nullptr;

  void Prepare(int Mode, TTableRec* Rec);
  void CloseQuery(bool& CanClose) override;
};

// Shows the dialog for the record; true when closed with OK in any mode but view.
bool EditControlPoint(int Mode, TTableRec* Rec, QWidget* Parent = nullptr);

class TGridTcoPrp : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTcoPrp(QWidget* Parent = nullptr);
  int ObjKey = 0;
  // Chooses the property to add, starting at Current; tests replace it.
  static std::function<bool(int Current, int& Code)> ChooseProperty;
  // Adds the property unless the object has it; its new key, 0 when nothing was added.
  int AddProperty(int PrpCode);

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void SetActions(const TActionSet& Set) override;
  bool ExecuteAction(int Action) override;
};

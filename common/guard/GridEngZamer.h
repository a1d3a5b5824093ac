#pragma once
// Measurements and service works of objects: one list and one window design, with the table,
// value column, kind reference and captions of each.
#include "ChildFormAvto.h"
#include "GridTools.h"

class QLineEdit;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;

// What tells measurements from service works.
struct TEngWorkKind {
  const char* Table;
  const char* Key;
  const char* Value;
  int Ref;
  const char* ListCaption;
  const char* FormCaption;
  const char* KindTitle;
  const char* ValueTitle;
  const char* ValueListTitle;
  const char* KindFilterTitle;
  const char* KindFilterName;
};
extern const TEngWorkKind kZamerKind;
extern const TEngWorkKind kSrvKind;

class TGridEngWorks : public TGridTools {
  Q_OBJECT
public:
  TGridEngWorks(const TEngWorkKind& Kind, QWidget* Parent);
  const TEngWorkKind& WorkKind;
  // The owning object (0: standalone over all objects, or a page without its object yet).
  int ObjKey = 0;
  bool Standalone = true;
  QAction* BtnObject;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void SetActions(const TActionSet& Set) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;
};

class TGridEngZamer : public TGridEngWorks {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngZamer(QWidget* Parent = nullptr);
  TFldsRec* CreateRecord() override;
};

class TGridEngSrv : public TGridEngWorks {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngSrv(QWidget* Parent = nullptr);
  TFldsRec* CreateRecord() override;
};

class TFormEngWorks : public TChildFormAvto {
  Q_OBJECT
public:
  TFormEngWorks(const TEngWorkKind& Kind, QWidget* Parent);
  TDateEdit* ESrvDate;
  TFldEdit* EValue;
  TAmbFldRefLookup* ERegCode;
  TAmbFldRefLookup* EEmpCode;
  QLineEdit* EOwner;
  QLineEdit* EAgreements;

  void BindControls() override;
};

class TFormEngZamer : public TFormEngWorks {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEngZamer(QWidget* Parent = nullptr);
};

class TFormEngSrv : public TFormEngWorks {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEngSrv(QWidget* Parent = nullptr);
};

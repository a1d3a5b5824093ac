#pragma once
#include "AmbControlEventer.h"
#include "GrpRefClass.h"
#include "TableRec.h"

inline constexpr int kSubdivisionRef = 10;

// Reference 10, "Список подразделений": a group tree without duplicate codes. Rows without a
// path are put at the root when the reference is made.
class TSbdRefClass : public TGrpRefClass {
public:
  TSbdRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// Subdivision lookups match from the left and show the row at once.
class TAmbFldSbdEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

TSbdRefClass* SubdivisionRef();
// Registers reference 10 (once).
void RegisterSubdivisionRef();
void ResetSubdivisionState();

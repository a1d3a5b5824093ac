#pragma once
#include "RefClass.h"
#include "TableRec.h"

inline constexpr int kClrRegionRef = 1434;

class TClrRegionRec : public TTableRec {};

// Reference 1434, "Районы": the districts of the settlement centre (table ClrRegion), kept by
// the centre's side. Here the rows are only chosen and viewed: no add, change, delete or copy.
class TClrRegionRef : public TRefClass {
public:
  TClrRegionRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  void GetRights(TActionSet& Set) const override;
};

// Registers reference 1434 (once; the library does it when it loads). A program that only lists
// the reference calls it, so that the library and its registration are part of the program.
void RegisterClrRegionRef();
// The cached reference 1434 of the current reference list.
TClrRegionRef* ClrRegionRef();
// Forgets the cached reference (tests that change databases).
void ResetClrRefState();

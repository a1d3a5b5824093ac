#pragma once
#include "GrpRefClass.h"

inline constexpr int kOfcRef = 8;
inline constexpr int kAvCardRef = 160;
inline constexpr int kAvTypeRef = 156;
inline constexpr int kAvGroupRef = 157;

// References 8 "Основные средства" and 160 "Автомобили" over one group tree of the objects stock
// is written off to (table OfCard): kind 1 lists all of them, kind 2 only the cars.
class TOfcRefClass : public TGrpRefClass {
public:
  TOfcRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  int Kind() const { return FKind; }
  void SetKind(int Kind);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  // Cars only for kind 2; the current chart's rows when the table keeps a chart.
  QString GetBaseWhere() const override;

private:
  int FKind = 1;
};

// Reference 8 of the current reference list; 156 and 157, the makes and operation groups of cars.
TOfcRefClass* OfcRef();
TCustomRef* AvTypeRef();
TCustomRef* AvGroupRef();
void ResetOfcState();
// Binds 8 and 160 to TOfcRefClass and defines 156 and 157; runs when the library loads, and again
// harmlessly from a program that reaches the library only through this call.
void RegisterOfcRefs();

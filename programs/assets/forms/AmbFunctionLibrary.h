#pragma once
#include "AmbVariant.h"

#include <QtCore/QStringList>

// The program's own functions of the report templates: "MR1" (a month's name in the genitive),
// "DatePropWord" (a date as documents write it) and "SumProp" (an amount in words), in the
// category "Ambrel" of the template filler's functions.
class TAmbFunctionLibrary {
public:
  // Registers the three with the filler; a second library changes nothing.
  TAmbFunctionLibrary();
  ~TAmbFunctionLibrary();
  TAmbFunctionLibrary(const TAmbFunctionLibrary&) = delete;
  TAmbFunctionLibrary& operator=(const TAmbFunctionLibrary&) = delete;

  // "MR1", "DatePropWord", "SumProp": a function's number is its place here.
  const QStringList& List() const { return FList; }
  // The result of function Number for Param1; an unknown number gives the integer 0.
  void CallFunction(int FunctionNumber, const Variant& Param1, const Variant& Param2, const Variant& Param3, Variant& Result) const;

private:
  QStringList FList;
  bool FRegistered = false;
};

// The one library of the run (made at start; the filler knows its functions from then on).
void InstallAmbFunctionLibrary();

#pragma once
#include "RefClass.h"

// A reference whose rows carry only a name and a deletion mark (columns "name" and "del"), no
// code of their own; several rows can be chosen at once.
class TNameRef : public TRefClass {
public:
  TNameRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  void DefineFields() override;
};

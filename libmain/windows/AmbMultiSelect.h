#pragma once
#include "MTable.h"

// The chosen rows of a multiple selection: an in-memory table that copies another in-memory
// table together with the way its fields are shown.
class TAmbMultiSelect : public TMTable {
public:
  // A TMTable: its structure and rows, and each field's visibility, label and width. Any other
  // data set cannot be assigned (EAmbError).
  void Assign(TDataSet* Source);
};

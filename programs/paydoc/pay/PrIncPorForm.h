#pragma once
#include "PltTrebForm.h"

// The collection order 0401071 of a payment demand, under "InPor": the demand's layout with the
// order's number and caption, the payer's status and the tax requisites.
class TprIncPorForm : public TPrPTStdForm {
public:
  TprIncPorForm();
};

// "InPor" unless a configuration of that name exists.
TRepCfg* RegisterIncPorConfig();

#pragma once
#include "PltTrebForm.h"

// The collection order 0401071 of a payment demand, under "InPor".
class TprIncPorForm : public TPrIncPorStdForm {
public:
  TprIncPorForm();
};

// "InPor" unless a configuration of that name exists.
TRepCfg* RegisterIncPorConfig();

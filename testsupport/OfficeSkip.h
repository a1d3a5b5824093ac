#pragma once
// The one skip of a test whose behaviour needs the office program: LibreOffice is optional, so
// without it such a test says so and stops. Only test programs that link the office layer
// include this.
#include "OfficeSession.h"

#include <gtest/gtest.h>

#define AMB_OFFICE_SKIP_REASON "LibreOffice is not installed (./suite setup installs it)"

#define AMB_SKIP_WITHOUT_OFFICE()                                                                           \
  do {                                                                                                      \
    if (FindOfficeProgram().isEmpty()) GTEST_SKIP() << AMB_OFFICE_SKIP_REASON;                              \
  } while (false)

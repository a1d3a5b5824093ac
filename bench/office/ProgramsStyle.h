#pragma once
#include "AmbAppStyle.h"

#include <QtWidgets/QApplication>

namespace amb::bench {

// The programs' own style, as their application object sets it: a window is measured as the
// clerk sees it painted.
inline void UseProgramsStyle() { QApplication::setStyle(new TAmbAppStyle); }

}  // namespace amb::bench

#include "GridFindOptions.h"

TGridFindOptions& GridFindOptions() {
  static TGridFindOptions options;
  return options;
}

bool GlbLocatorFilter = false;

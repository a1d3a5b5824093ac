/*
 * Points the shared check of the current year at setl's section.
 */
#include "SetlYearCheck.h"

#include "BilSides.h"

void UseSetlYearSection() { SetCurrentYearSection(kSetlYearSection); }

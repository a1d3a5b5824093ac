/*
 * Reloads the billing places after the inherited load, whose result it returns.
 */
#include "BilSection.h"

#include "BilPlace.h"

bool TBilSection::LoadSettings() {
  const bool loaded = TBilCustomSection::LoadSettings();
  PlaceList().Load();
  return loaded;
}

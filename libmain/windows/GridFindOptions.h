#pragma once

// The options of the find dialog of grid windows, shared by every grid for the whole run; the
// grid's locator searches with them too.
struct TGridFindOptions {
  int Direction = 1;  // 0 down, 1 locator, 2 up
  int MatchMode = 0;  // 0 begins with, 1 contains, 2 equals, 3 ends with
  bool CaseSensitive = false;
  bool AutoSearch = true;
  bool Centered = false;  // the found row goes to the middle of the grid
};

TGridFindOptions& GridFindOptions();

// The locator filters the rows by its text instead of searching (off unless a program sets it).
extern bool GlbLocatorFilter;

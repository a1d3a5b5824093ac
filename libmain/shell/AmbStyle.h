#pragma once
#include "AmbFont.h"

class TAmbIniFile;

// The look the user chose for all windows of the program: the window font, the grid font and
// the scale pair of edit windows. Kept in the per-user settings file.
class TAmbStyle {
public:
  TAmbFont FormFont;   // section "Font", prefix "FormFont"
  TAmbFont GridFont;   // section "Font", prefix "CurFontGrid"
  int OldScaleSize = 8;  // section "ScaleSize"
  int NewScaleSize = 8;

  // On the shell's per-user settings file; nothing without one.
  void LoadFromIni();
  void SaveToIni();
  void SaveScale();
  void LoadFromIni(TAmbIniFile& File);
  void SaveToIni(TAmbIniFile& File);
  void SaveScale(TAmbIniFile& File);
};

// The program's one style, alive from start to end.
extern TAmbStyle* const CommonStyle;

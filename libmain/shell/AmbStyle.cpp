/*
 * Loads and saves the user's fonts and scale pair. The calls without a file take the shell's
 * per-user settings file and pass it to the overloads that do the work. SessionOpen sets that file
 * before it loads CommonStyle, because without it these calls do nothing.
 */
#include "AmbStyle.h"

#include "AmbIniFile.h"
#include "ShellSettings.h"

#include <memory>

namespace {
const QString kFontSection = QStringLiteral("Font");
const QString kFormFontPrefix = QStringLiteral("FormFont");
const QString kGridFontPrefix = QStringLiteral("CurFontGrid");
const QString kScaleSection = QStringLiteral("ScaleSize");
const QString kOldScaleKey = QStringLiteral("OldScaleSize");
const QString kNewScaleKey = QStringLiteral("NewScaleSize");
constexpr int kDefaultScale = 8;

std::unique_ptr<TAmbStyle> GCommonStyle = std::make_unique<TAmbStyle>();
}  // namespace

// Takes its value from GCommonStyle, which must therefore stay defined above it.
TAmbStyle* const CommonStyle = GCommonStyle.get();

void TAmbStyle::LoadFromIni() {
  if (TAmbIniFile* file = ShellUserSettingsFile()) LoadFromIni(*file);
}

void TAmbStyle::SaveToIni() {
  if (TAmbIniFile* file = ShellUserSettingsFile()) SaveToIni(*file);
}

void TAmbStyle::SaveScale() {
  if (TAmbIniFile* file = ShellUserSettingsFile()) SaveScale(*file);
}

void TAmbStyle::LoadFromIni(TAmbIniFile& File) {
  TFont formFont;
  IniReadFont(File, formFont, kFontSection, kFormFontPrefix);
  FormFont.SetFont(formFont);
  TFont gridFont;
  IniReadFont(File, gridFont, kFontSection, kGridFontPrefix);
  GridFont.SetFont(gridFont);
  OldScaleSize = File.ReadInteger(kScaleSection, kOldScaleKey, kDefaultScale);
  NewScaleSize = File.ReadInteger(kScaleSection, kNewScaleKey, kDefaultScale);
  // A zero in either number resets both, so the pair stays consistent: 0 and 12 become 8 and 8.
  if (OldScaleSize == 0 || NewScaleSize == 0) OldScaleSize = NewScaleSize = kDefaultScale;
}

void TAmbStyle::SaveToIni(TAmbIniFile& File) {
  IniWriteFont(File, FormFont.Font(), kFontSection, kFormFontPrefix);
  IniWriteFont(File, GridFont.Font(), kFontSection, kGridFontPrefix);
  SaveScale(File);
}

void TAmbStyle::SaveScale(TAmbIniFile& File) {
  // The default here must equal the one LoadFromIni reads with, since a value left out of the file
  // comes back as that default.
  File.WriteIntegerUnlessDefault(kScaleSection, kOldScaleKey, OldScaleSize, kDefaultScale);
  File.WriteIntegerUnlessDefault(kScaleSection, kNewScaleKey, NewScaleSize, kDefaultScale);
}

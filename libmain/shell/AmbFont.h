#pragma once
#include "Colors.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class QFont;
class QWidget;
class TAmbIniFile;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

using TFontStyles = unsigned;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// A font as the platform described it and the settings files keep it: name, colour, height
// (negative: character height in pixels), character set, pitch, resolution, style. Size is
// derived from the height at the font's resolution, as the platform did.
struct TFont {
  QString Name = QStringLiteral("MS Sans Serif");
  TColor Color = clWindowText;
  int Height = -11;
  int CharSet = 1;
  TFontPitch Pitch = fpDefault;
  int PixelsPerInch = 96;
  TFontStyles Style = 0;

  int Size() const;
  void SetSize(int Points);
};

// Which installed family stands for a font name of the old system: Arial → Liberation Sans,
// Times New Roman → Liberation Serif, Courier New → Liberation Mono, MS Sans Serif, Tahoma and
// Verdana → DejaVu Sans; any other name stays.
QString InstalledFontFamily(const QString& Name);
// The Qt font that draws Font (colour aside).
QFont FontToQFont(const TFont& Font);
// A Qt font (a choice of the font dialog) back into Base: the name stays when the family is the
// one Base's name stands for, the twins go back to the names they stand for.
TFont QFontToFont(const QFont& Font, const TFont& Base = TFont());
// The widget takes Font: its font and its text colours.
void ApplyFontToWidget(QWidget* Widget, const TFont& Font);

// Equal name (ignoring case), colour, height, character set, pitch, resolution, size and style.
bool FontsEqual(const TFont& A, const TFont& B);
// "FSBOLD,FSITALIC,..." of the set styles.
QString FontStyleToText(TFontStyles Style);
// The styles whose upper-case name occurs in Text.
TFontStyles TextToFontStyle(const QString& Text);
// Name + "," + size + ",полужирный" / ",наклонный" / ",с подчеркиванием" / ",с зачеркиванием"
// (or ",обычный"); empty for no font.
QString FontDescription(const TFont* Font);

// The stored font: Prefix + ".Name", ".Color", ".Height", ".CharSet", ".Pitch",
// ".PixelsPerInch", ".Size", ".Style" in Section. False (Font unchanged) when the prefix is
// empty or no name is stored; missing keys keep Font's values.
bool IniReadFont(TAmbIniFile& File, TFont& Font, const QString& Section, const QString& Prefix);
void IniWriteFont(TAmbIniFile& File, const TFont& Font, const QString& Section, const QString& Prefix);
void IniDeleteFont(TAmbIniFile& Store, const QString& Section, const QString& Prefix);

// The font dialog started on Font; on OK Font takes the choice (its colour stays).
bool ChooseFont(TFont& Font);

class TAmbFontLink;

// A shared font that windows and grids link to: every real change notifies the links in the
// order they came, then OnChange.
class TAmbFont {
public:
  TAmbFont() = default;
  ~TAmbFont();
  TAmbFont(const TAmbFont&) = delete;
  TAmbFont& operator=(const TAmbFont&) = delete;

  const TFont& Font() const { return FFont; }
  // Assigns only when the fonts differ, so unchanged settings notify nobody.
  void SetFont(const TFont& Font);
  void Assign(const TAmbFont& Source) { SetFont(Source.FFont); }
  void Assign(const TFont& Source) { SetFont(Source); }
  void AddLink(TAmbFontLink* Link);
  void RemoveLink(TAmbFontLink* Link);
  int LinkCount() const { return int(FLinks.size()); }

  std::function<void(TAmbFont*)> OnChange;

private:
  TFont FFont;
  QList<TAmbFontLink*> FLinks;
};

// A window's or grid's tie to a TAmbFont; destroying either side unties them.
class TAmbFontLink {
public:
  explicit TAmbFontLink(std::function<void(TAmbFont*)> OnChange = {});
  ~TAmbFontLink();
  TAmbFontLink(const TAmbFontLink&) = delete;
  TAmbFontLink& operator=(const TAmbFontLink&) = delete;

  TAmbFont* Font() const { return FFont; }
  // Leaves the old font and registers with the new one.
  void SetFont(TAmbFont* Font);

  std::function<void(TAmbFont*)> OnChange;

private:
  friend class TAmbFont;
  TAmbFont* FFont = nullptr;
};

#include "AmbFont.h"

#include "AmbIniFile.h"
#include "Prompter.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The platform's MulDiv: A × B / C through 64 bits, rounded half away from zero.
int MulDiv(int A, int B, int C) {
  if (C == 0) return -1;
  const double exact = double(qint64(A) * B) / C;
  return int(exact < 0 ? -std::floor(-exact + 0.5) : std::floor(exact + 0.5));
}

struct TStyleName {
  TFontStyles Style;
  const char* Name;
};
constexpr TStyleName kStyleNames[] = {
    {fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}};

const char* PitchName(TFontPitch pitch) {
  switch (pitch) {
    case fpVariable: return "fpVariable";
    case fpFixed: return "fpFixed";
    default: return "fpDefault";
  }
}

QString Key(const QString& prefix, const char* name) { return prefix + QLatin1Char('.') + QLatin1String(name); }

}  // namespace

int TFont::Size() const { return -MulDiv(Height, 72, PixelsPerInch); }

void TFont::SetSize(int Points) { Height = -MulDiv(Points, PixelsPerInch, 72); }

QString InstalledFontFamily(const QString& Name) {
  const QString n = Name.trimmed();
  if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
  if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
  if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
  for (const char* sans : {"MS Sans Serif", "Tahoma", "Verdana"})
    if (n.compare(QLatin1String(sans), Qt::CaseInsensitive) == 0) return QStringLiteral("DejaVu Sans");
  return n;
}

QFont FontToQFont(const TFont& Font) {
  QFont font(InstalledFontFamily(Font.Name));
  if (Font.Pitch == fpFixed) {
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
  }
  if (Font.Height < 0) {
    font.setPixelSize(-Font.Height);
  } else if (Font.Height > 0) {
    // A positive height is the whole cell (ascent + descent): find the size that fills it.
    QFont probe = font;
    probe.setPixelSize(100);
    const QFontMetricsF m(probe);
    const double cell = m.ascent() + m.descent();
    font.setPixelSize(std::max(1, int(std::lround(Font.Height * 100.0 / (cell > 0 ? cell : 100.0)))));
  }
  font.setBold(Font.Style & fsBold);
  font.setItalic(Font.Style & fsItalic);
  font.setUnderline(Font.Style & fsUnderline);
  font.setStrikeOut(Font.Style & fsStrikeOut);
  return font;
}

TFont QFontToFont(const QFont& Font, const TFont& Base) {
  TFont result = Base;
  const QString family = Font.family();
  if (family.compare(InstalledFontFamily(Base.Name), Qt::CaseInsensitive) != 0) {
    if (family == QLatin1String("Liberation Sans")) result.Name = QStringLiteral("Arial");
    else if (family == QLatin1String("Liberation Serif")) result.Name = QStringLiteral("Times New Roman");
    else if (family == QLatin1String("Liberation Mono")) result.Name = QStringLiteral("Courier New");
    else result.Name = family;
  }
  if (Font.pixelSize() > 0) result.Height = -Font.pixelSize();
  else result.SetSize(int(std::lround(Font.pointSizeF())));
  result.Style = (Font.bold() ? fsBold : 0) | (Font.italic() ? fsItalic : 0) |
                 (Font.underline() ? fsUnderline : 0) | (Font.strikeOut() ? fsStrikeOut : 0);
  if (Font.fixedPitch() && result.Pitch == fpDefault) result.Pitch = fpFixed;
  return result;
}

void ApplyFontToWidget(QWidget* Widget, const TFont& Font) {
  if (!Widget) return;
  Widget->setFont(FontToQFont(Font));
  const QColor color = ColorToQColor(Font.Color, &Widget->palette());
  if (!color.isValid()) return;
  const QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
  // A palette of its own would give the widget new style pictures instead of the ones every
  // window shares: it is set only where the colour differs.
  if (std::all_of(std::begin(roles), std::end(roles), [&](QPalette::ColorRole Role) { return Widget->palette().color(Role) == color; }))
    return;
  QPalette palette = Widget->palette();
  for (QPalette::ColorRole role : roles) palette.setColor(role, color);
  Widget->setPalette(palette);
}

bool FontsEqual(const TFont& A, const TFont& B) {
  return A.Name.compare(B.Name, Qt::CaseInsensitive) == 0 && A.Color == B.Color && A.Height == B.Height &&
         A.CharSet == B.CharSet && A.Pitch == B.Pitch && A.PixelsPerInch == B.PixelsPerInch &&
         A.Size() == B.Size() && A.Style == B.Style;
}

QString FontStyleToText(TFontStyles Style) {
  QStringList names;
  for (const TStyleName& s : kStyleNames)
    if (Style & s.Style) names << QString::fromLatin1(s.Name).toUpper();
  return names.join(QLatin1Char(','));
}

TFontStyles TextToFontStyle(const QString& Text) {
  TFontStyles style = 0;
  for (const TStyleName& s : kStyleNames)
    if (Text.contains(QString::fromLatin1(s.Name).toUpper())) style |= s.Style;
  return style;
}

QString FontDescription(const TFont* Font) {
  if (!Font) return {};
  QString text = Font->Name + QLatin1Char(',') + QString::number(Font->Size());
  if (Font->Style == 0) return text + QStringLiteral(",обычный");
  if (Font->Style & fsBold) text += QStringLiteral(",полужирный");
  if (Font->Style & fsItalic) text += QStringLiteral(",наклонный");
  if (Font->Style & fsUnderline) text += QStringLiteral(",с подчеркиванием");
  if (Font->Style & fsStrikeOut) text += QStringLiteral(",с зачеркиванием");
  return text;
}

bool IniReadFont(TAmbIniFile& File, TFont& Font, const QString& Section, const QString& Prefix) {
  const QString prefix = Prefix.trimmed();
  if (prefix.isEmpty()) return false;
  const QString name = File.ReadString(Section, Key(prefix, "Name"), QString());
  if (name.isEmpty()) return false;
  TFont f = Font;
  f.Name = name;
  f.Color = File.ReadInteger(Section, Key(prefix, "Color"), f.Color);
  f.Height = File.ReadInteger(Section, Key(prefix, "Height"), f.Height);
  const QString pitch = File.ReadString(Section, Key(prefix, "Pitch"), QLatin1String(PitchName(f.Pitch))).toUpper();
  if (pitch == QLatin1String("FPDEFAULT")) f.Pitch = fpDefault;
  else if (pitch == QLatin1String("FPVARIABLE")) f.Pitch = fpVariable;
  else if (pitch == QLatin1String("FPFIXED")) f.Pitch = fpFixed;
  f.PixelsPerInch = File.ReadInteger(Section, Key(prefix, "PixelsPerInch"), f.PixelsPerInch);
  if (f.PixelsPerInch <= 0) f.PixelsPerInch = Font.PixelsPerInch;
  f.SetSize(File.ReadInteger(Section, Key(prefix, "Size"), f.Size()));
  f.CharSet = File.ReadInteger(Section, Key(prefix, "CharSet"), f.CharSet) & 0xFF;
  const QString style = File.ReadString(Section, Key(prefix, "Style"), QString());
  if (!style.isEmpty()) f.Style = TextToFontStyle(style.toUpper());
  Font = f;
  return true;
}

void IniWriteFont(TAmbIniFile& File, const TFont& Font, const QString& Section, const QString& Prefix) {
  const QString prefix = Prefix.trimmed();
  QStringList styles;
  for (const TStyleName& s : kStyleNames)
    if (Font.Style & s.Style) styles << QLatin1String(s.Name);
  File.WriteString(Section, Key(prefix, "Name"), Font.Name);
  File.WriteInteger(Section, Key(prefix, "Color"), Font.Color);
  File.WriteInteger(Section, Key(prefix, "Height"), Font.Height);
  File.WriteInteger(Section, Key(prefix, "CharSet"), Font.CharSet);
  File.WriteString(Section, Key(prefix, "Pitch"), QLatin1String(PitchName(Font.Pitch)));
  File.WriteInteger(Section, Key(prefix, "PixelsPerInch"), Font.PixelsPerInch);
  File.WriteInteger(Section, Key(prefix, "Size"), Font.Size());
  File.WriteString(Section, Key(prefix, "Style"), QLatin1Char('[') + styles.join(QLatin1Char(',')) + QLatin1Char(']'));
}

void IniDeleteFont(TAmbIniFile& Store, const QString& Section, const QString& Prefix) {
  const QString prefix = Prefix.trimmed();
  for (const char* key : {"Name", "Color", "Height", "CharSet", "Pitch", "PixelsPerInch", "Size", "Style"})
    Store.DeleteKey(Section, Key(prefix, key));
}

bool ChooseFont(TFont& Font) {
  QFont font = FontToQFont(Font);
  if (!Prompter()->ChooseFont(font)) return false;
  Font = QFontToFont(font, Font);
  return true;
}

TAmbFont::~TAmbFont() {
  for (TAmbFontLink* link : FLinks) link->FFont = nullptr;
}

void TAmbFont::SetFont(const TFont& Font) {
  if (FontsEqual(FFont, Font)) return;
  FFont = Font;
  const QList<TAmbFontLink*> links = FLinks;  // a handler may unlink itself
  for (TAmbFontLink* link : links)
    if (FLinks.contains(link) && link->OnChange) link->OnChange(this);
  if (OnChange) OnChange(this);
}

void TAmbFont::AddLink(TAmbFontLink* Link) {
  if (!Link || FLinks.contains(Link)) return;
  if (Link->FFont && Link->FFont != this) Link->FFont->RemoveLink(Link);
  FLinks.append(Link);
  Link->FFont = this;
}

void TAmbFont::RemoveLink(TAmbFontLink* Link) {
  if (FLinks.removeOne(Link)) Link->FFont = nullptr;
}

TAmbFontLink::TAmbFontLink(std::function<void(TAmbFont*)> OnChange) : OnChange(std::move(OnChange)) {}

TAmbFontLink::~TAmbFontLink() {
  if (FFont) FFont->RemoveLink(this);
}

void TAmbFontLink::SetFont(TAmbFont* Font) {
  if (Font == FFont) return;
  if (FFont) FFont->RemoveLink(this);
  if (Font) Font->AddLink(this);
}

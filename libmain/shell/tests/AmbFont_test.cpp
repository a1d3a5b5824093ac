/*
 * Covers TFont from storage to screen: writing and reading it in an ini file, its text forms, its
 * conversion to QFont, QColor and a widget's palette, the font dialog, and the change notices of
 * TAmbFont. Heights run through most of it: a negative height is a character height in pixels, a
 * positive one a whole cell, and a point size converts as size * 96 / 72 at 96 pixels per inch.
 * The file tests work on a real file in a temporary directory, so they see what is actually on
 * disk.
 */
#include "AmbFont.h"

#include "AmbIniFile.h"
#include "ScriptedPrompter.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

using amb::test::ScriptedPrompter;

namespace {

// Each test gets its own fixture and with it an empty directory, which QTemporaryDir removes
// afterwards, so no stored font carries over.
class FontFile : public ::testing::Test {
protected:
  QString Path() const { return FDir.path() + QStringLiteral("/paydoc.usr"); }
  QString FileText() const {
    QFile f(Path());
    // A file that can't be opened reads as empty text, which makes the checks for stored lines
    // fail with nothing to show.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  void Put(const QString& text) {
    QFile f(Path());
    // WriteOnly truncates the file, so each call leaves just the given text and no keys from an
    // earlier row.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  QTemporaryDir FDir;
};

// The reference font. Its fields are set to distinct values so that one that gets lost or mixed up
// shows; height -13 at 96 pixels per inch is 13 * 72 / 96 = 9.75, stored as size 10.
TFont SampleFont() {
  TFont f;
  f.Name = QStringLiteral("Courier New");
  f.Color = clWindowText;
  f.Height = -13;
  f.CharSet = 204;
  f.Pitch = fpFixed;
  f.PixelsPerInch = 96;
  f.Style = fsBold | fsStrikeOut;
  return f;
}

}  // namespace

// A font written to a ".usr" file and read into another font comes back whole; every key is
// on disk in the stored form (signed system colour, pitch and style names).
TEST_F(FontFile, StoredFontRoundTrip) {
  {
    // The inner block ends this object's life before the text is read, and the read-back below
    // uses a new one, so the values come from the file and not from memory.
    TAmbIniFile ini(Path());
    // The spaces around the prefix must be dropped: the keys on disk begin with plain "FormFont."
    // and are read back under the trimmed name.
    IniWriteFont(ini, SampleFont(), QStringLiteral("Font"), QStringLiteral(" FormFont "));
  }
  const QString text = FileText();
  // The system colour is 0x80000008, which as a signed 32-bit number is -2147483640.
  for (const char* line : {"FormFont.Name=Courier New", "FormFont.Color=-2147483640", "FormFont.Height=-13",
                           "FormFont.CharSet=204", "FormFont.Pitch=fpFixed", "FormFont.PixelsPerInch=96",
                           "FormFont.Size=10", "FormFont.Style=[fsBold,fsStrikeOut]"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
  TAmbIniFile ini(Path());
  TFont read;
  // Starts from another name, so a read that changes nothing can't pass.
  read.Name = QStringLiteral("Arial");
  ASSERT_TRUE(IniReadFont(ini, read, QStringLiteral("Font"), QStringLiteral("FormFont")));
  EXPECT_TRUE(FontsEqual(read, SampleFont()));
  EXPECT_EQ(read.Pitch, fpFixed);
  EXPECT_EQ(read.CharSet, 204);
  EXPECT_EQ(read.Style, fsBold | fsStrikeOut);

  IniDeleteFont(ini, QStringLiteral("Font"), QStringLiteral("FormFont"));
  // Looked for while ini is still alive, so the deletion has to reach the disk without waiting for
  // the object to be destroyed.
  EXPECT_FALSE(FileText().contains(QStringLiteral("FormFont.")));
}

// Missing keys keep the font's values; what is stored replaces them; the stored size decides
// the height; pitch is read ignoring case and an unknown pitch is ignored.
TEST_F(FontFile, PartialStoredFonts) {
  struct Row {
    const char* Name;
    QString Keys;
    bool Read;
    std::function<void(TFont&)> Expect;  // what changes from the sample font
  };
  // With both stored, size wins over height: size 12 gives 12 * 96 / 72 = 16, so -16 replaces the
  // stored -20. An empty size counts as missing and the stored height is used. Without a name
  // nothing is read at all: the result is false and even the stored -30 is not taken over.
  const Row rows[] = {
      {"only the name", QStringLiteral("F.Name=Arial\n"), true, [](TFont& f) { f.Name = QStringLiteral("Arial"); }},
      {"empty style clears", QStringLiteral("F.Name=Arial\nF.Style=[]\n"), true,
       [](TFont& f) { f.Name = QStringLiteral("Arial"); f.Style = 0; }},
      {"style names", QStringLiteral("F.Name=Arial\nF.Style=[fsItalic,fsUnderline]\n"), true,
       [](TFont& f) { f.Name = QStringLiteral("Arial"); f.Style = fsItalic | fsUnderline; }},
      {"size decides the height", QStringLiteral("F.Name=Arial\nF.Height=-20\nF.Size=12\n"), true,
       [](TFont& f) { f.Name = QStringLiteral("Arial"); f.Height = -16; }},
      {"height alone", QStringLiteral("F.Name=Arial\nF.Height=-16\nF.Size=\n"), true,
       [](TFont& f) { f.Name = QStringLiteral("Arial"); f.Height = -16; }},
      {"pitch ignoring case", QStringLiteral("F.Name=Arial\nF.Pitch=FPVARIABLE\n"), true,
       [](TFont& f) { f.Name = QStringLiteral("Arial"); f.Pitch = fpVariable; }},
      {"unknown pitch", QStringLiteral("F.Name=Arial\nF.Pitch=fpWide\n"), true,
       [](TFont& f) { f.Name = QStringLiteral("Arial"); }},
      {"colour and character set", QStringLiteral("F.Name=Arial\nF.Color=255\nF.CharSet=0\n"), true,
       [](TFont& f) { f.Name = QStringLiteral("Arial"); f.Color = clRed; f.CharSet = 0; }},
      {"no name", QStringLiteral("F.Height=-30\n"), false, [](TFont&) {}},
  };
  for (const Row& row : rows) {
    Put(QStringLiteral("[Font]\n") + row.Keys);
    TAmbIniFile ini(Path());
    TFont font = SampleFont();
    // Both fonts start as the sample, and Expect edits one of them, so any field a row doesn't
    // mention is checked to have kept its value.
    TFont expected = SampleFont();
    row.Expect(expected);
    EXPECT_EQ(IniReadFont(ini, font, QStringLiteral("Font"), QStringLiteral("F")), row.Read) << row.Name;
    EXPECT_TRUE(FontsEqual(font, expected)) << row.Name << ": " << FontDescription(&font).toStdString()
                                            << " height " << font.Height;
  }
  TAmbIniFile ini(Path());
  TFont font = SampleFont();
  // A blank prefix names no keys: the read reports false and leaves the font as it was.
  EXPECT_FALSE(IniReadFont(ini, font, QStringLiteral("Font"), QStringLiteral("  ")));
  EXPECT_TRUE(FontsEqual(font, SampleFont()));
}

TEST(AmbFont, DescriptionAndStyleTexts) {
  TFont f;
  f.Name = QStringLiteral("Arial");
  f.SetSize(10);
  f.Style = fsBold | fsItalic;
  EXPECT_EQ(FontDescription(&f), QStringLiteral("Arial,10,полужирный,наклонный"));
  f.Style = fsUnderline | fsStrikeOut;
  EXPECT_EQ(FontDescription(&f), QStringLiteral("Arial,10,с подчеркиванием,с зачеркиванием"));
  f.Style = 0;
  EXPECT_EQ(FontDescription(&f), QStringLiteral("Arial,10,обычный"));
  EXPECT_EQ(FontDescription(nullptr), QString());
  // SetSize(10) stored a height: 10 * 96 / 72 = 13.33, rounded to 13 and made negative.
  EXPECT_EQ(f.Height, -13);
  // This text form is upper case and without brackets, unlike the mixed-case, bracketed one in the
  // ini file.
  EXPECT_EQ(FontStyleToText(fsBold | fsStrikeOut), QStringLiteral("FSBOLD,FSSTRIKEOUT"));
  EXPECT_EQ(TextToFontStyle(QStringLiteral("[FSITALIC,FSUNDERLINE]")), fsItalic | fsUnderline);
  // Brackets are accepted but mixed case is not: the name isn't recognised and the result is no
  // style. IniReadFont does accept "[fsBold,...]" from a file, so the two are not interchangeable.
  EXPECT_EQ(TextToFontStyle(QStringLiteral("[fsBold]")), 0u);
}

// Windows font names draw with their installed metric twins; heights become pixel sizes.
TEST(AmbFont, InstalledFamiliesAndQtFonts) {
  // Lookup ignores case, as "courier new" shows, and a family that is installed under its own name
  // comes back unchanged.
  const std::pair<const char*, const char*> names[] = {
      {"Arial", "Liberation Sans"},        {"Times New Roman", "Liberation Serif"}, {"courier new", "Liberation Mono"},
      {"MS Sans Serif", "DejaVu Sans"},    {"Tahoma", "DejaVu Sans"},               {"Verdana", "DejaVu Sans"},
      {"DejaVu Serif", "DejaVu Serif"},
  };
  for (const auto& [from, to] : names) EXPECT_EQ(InstalledFontFamily(QString::fromUtf8(from)), QString::fromUtf8(to)) << from;
  TFont f = SampleFont();
  const QFont q = FontToQFont(f);
  EXPECT_EQ(q.family(), QStringLiteral("Liberation Mono"));
  // The negative height -13 is used directly as 13 pixels.
  EXPECT_EQ(q.pixelSize(), 13);
  EXPECT_TRUE(q.bold());
  EXPECT_TRUE(q.strikeOut());
  EXPECT_FALSE(q.italic());
  // The exact result depends on the font's metrics, so it is checked against bounds.
  f.Height = 16;  // a whole cell: a smaller character height
  EXPECT_LT(FontToQFont(f).pixelSize(), 16);
  EXPECT_GT(FontToQFont(f).pixelSize(), 10);
}

TEST(AmbFont, Colours) {
  // A TColor holds blue in the high byte and red in the low one: 0x00FF8040 is red 0x40, green
  // 0x80, blue 0xFF, the reverse of QColor's argument order.
  EXPECT_EQ(ColorToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
  EXPECT_EQ(QColorToColor(QColor(0x40, 0x80, 0xFF)), 0x00FF8040);
  const QPalette palette = QGuiApplication::palette();
  // System colours are looked up in the application's palette, so they follow the desktop's
  // colours and can't be compared with fixed numbers.
  EXPECT_EQ(ColorToQColor(clWindowText), palette.color(QPalette::Active, QPalette::Text));
  EXPECT_EQ(ColorToQColor(clBtnFace), palette.color(QPalette::Active, QPalette::Button));
  EXPECT_EQ(ColorToQColor(clHighlight), palette.color(QPalette::Active, QPalette::Highlight));
  // An invalid QColor stands for "no colour", which callers have to tell apart from black.
  EXPECT_FALSE(ColorToQColor(clNone).isValid());
}

// A window takes the font and its colour; a colour its palette already has leaves the palette
// shared with the application's (so the style's pictures are shared too).
TEST(AmbFont, ApplyFontToWidget) {
  struct TCase {
    const char* Name;
    TColor Color;
    // Whether the window is expected to end up with a palette set on it.
    bool OwnPalette;
  };
  const TCase cases[] = {
      {"the window text colour", clWindowText, false},
      {"a colour of its own", 0x000000C0, true},
  };
  const QPalette application = QGuiApplication::palette();
  for (const TCase& c : cases) {
    QWidget window;
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.Height = -13;
    font.Color = c.Color;
    ApplyFontToWidget(&window, font);
    EXPECT_EQ(window.font().pixelSize(), 13) << c.Name;
    // Qt sets this attribute when a widget is given a palette of its own, so it tells a skipped
    // setPalette from one that set equal colours.
    EXPECT_EQ(window.testAttribute(Qt::WA_SetPalette), c.OwnPalette) << c.Name;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      EXPECT_EQ(window.palette().color(role), ColorToQColor(c.Color, &application)) << c.Name << " role " << role;
    if (!c.OwnPalette) {
      // Equal keys mean the palettes share their data; equal colours alone would not show that.
      EXPECT_EQ(window.palette().cacheKey(), application.cacheKey()) << c.Name;
    }
  }
}

// The font dialog's choice comes back in the stored form: the twin's family keeps the name it
// stands for, the colour stays.
TEST(AmbFont, ChooseFontKeepsStoredNames) {
  ScriptedPrompter prompter;
  QFont chosen(QStringLiteral("Liberation Sans"));
  chosen.setPixelSize(16);
  chosen.setItalic(true);
  // The answer is queued before ChooseFont asks, as the call returns with the choice already made.
  prompter.AnswerFont(chosen);
  TFont f;
  f.Name = QStringLiteral("Arial");
  f.Color = clRed;
  ASSERT_TRUE(ChooseFont(f));
  // The dialog returned "Liberation Sans", the family Arial is drawn with. Storing that would
  // replace the user's font name, so Arial is kept, while the 16 pixels become height -16.
  EXPECT_EQ(f.Name, QStringLiteral("Arial"));
  EXPECT_EQ(f.Height, -16);
  EXPECT_EQ(f.Style, fsItalic);
  // A QFont carries no colour, so this one can come only from the font passed in.
  EXPECT_EQ(f.Color, clRed);
}

// A real change notifies every link in order, then OnChange; an equal font notifies nobody;
// either side going away unties the link.
TEST(AmbFont, LinksFollowRealChangesOnly) {
  QStringList calls;
  // The font and the second link are held by pointer so that each can be destroyed partway through
  // the test.
  auto font = std::make_unique<TAmbFont>();
  font->OnChange = [&](TAmbFont*) { calls << QStringLiteral("font"); };
  TAmbFontLink first([&](TAmbFont*) { calls << QStringLiteral("first"); });
  auto second = std::make_unique<TAmbFontLink>([&](TAmbFont*) { calls << QStringLiteral("second"); });
  first.SetFont(font.get());
  second->SetFont(font.get());
  TFont f = font->Font();
  // Sets an equal copy: no notice may go out, or listeners would redo their work for nothing.
  font->SetFont(f);
  EXPECT_TRUE(calls.isEmpty());
  f.Name = QStringLiteral("Arial");
  font->SetFont(f);
  EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("font")}));
  // The destroyed link must leave the font's list, otherwise the next change would call into a
  // dead object.
  second.reset();
  EXPECT_EQ(font->LinkCount(), 1);
  calls.clear();
  f.SetSize(12);
  // Assign notifies in the same way as SetFont.
  font->Assign(f);
  EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("font")}));
  TAmbFont other;
  // A link follows one font at a time, so tying it to another takes it off the first: the counts
  // go from 1 and 0 to 0 and 1.
  first.SetFont(&other);
  EXPECT_EQ(font->LinkCount(), 0);
  EXPECT_EQ(other.LinkCount(), 1);
  first.SetFont(font.get());
  // The link outlives its font here and must be set to null, not left pointing at the destroyed
  // font.
  font.reset();
  EXPECT_EQ(first.Font(), nullptr);
}

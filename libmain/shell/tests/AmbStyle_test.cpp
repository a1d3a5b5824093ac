#include "AmbStyle.h"

#include "GridToolBarStyle.h"
#include "ShellTestFiles.h"

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

namespace {

// A list window that owns a toolbar style.
class TListProbe : public QObject {
  Q_OBJECT
};

// Puts the default toolbar style back as the program starts with it.
void ResetDefaultStyle() {
  DefaultToolBarStyle->SetAlign(2);
  DefaultToolBarStyle->SetButtonView(3);
  DefaultToolBarStyle->SetVisible(true);
  DefaultToolBarStyle->SetFlat(false);
  DefaultToolBarStyle->SetFloatLeft(0);
  DefaultToolBarStyle->SetFloatTop(0);
  DefaultToolBarStyle->SetFloatWidth(0);
}

class StyleTest : public ShellFilesTest {
protected:
  void TearDown() override {
    ResetDefaultStyle();
    CommonStyle->FormFont.SetFont(TFont());
    CommonStyle->GridFont.SetFont(TFont());
    CommonStyle->OldScaleSize = CommonStyle->NewScaleSize = 8;
    ShellFilesTest::TearDown();
  }
};

}  // namespace

// The common style goes to the per-user file and back; fonts that did not change notify no
// window; a zero in the scale pair resets both to 8.
TEST_F(StyleTest, CommonStyleRoundTrip) {
  TFont form;
  form.Name = QStringLiteral("Arial");
  form.SetSize(10);
  CommonStyle->FormFont.SetFont(form);
  CommonStyle->NewScaleSize = 10;
  CommonStyle->SaveToIni();
  EXPECT_TRUE(UserText().contains(QStringLiteral("FormFont.Name=Arial")));
  EXPECT_TRUE(UserText().contains(QStringLiteral("CurFontGrid.Name=MS Sans Serif")));
  EXPECT_TRUE(UserText().contains(QStringLiteral("NewScaleSize=10")));
  EXPECT_FALSE(UserText().contains(QStringLiteral("OldScaleSize")));

  int formChanges = 0;
  int gridChanges = 0;
  TAmbFontLink formLink([&](TAmbFont*) { ++formChanges; });
  TAmbFontLink gridLink([&](TAmbFont*) { ++gridChanges; });
  formLink.SetFont(&CommonStyle->FormFont);
  gridLink.SetFont(&CommonStyle->GridFont);
  CommonStyle->FormFont.SetFont(TFont());
  CommonStyle->NewScaleSize = 8;
  formChanges = 0;
  CommonStyle->LoadFromIni();
  EXPECT_EQ(CommonStyle->FormFont.Font().Name, QStringLiteral("Arial"));
  EXPECT_EQ(formChanges, 1);
  EXPECT_EQ(gridChanges, 0);
  EXPECT_EQ(CommonStyle->NewScaleSize, 10);

  User->WriteInteger(QStringLiteral("ScaleSize"), QStringLiteral("OldScaleSize"), 0);
  CommonStyle->LoadFromIni();
  EXPECT_EQ(CommonStyle->OldScaleSize, 8);
  EXPECT_EQ(CommonStyle->NewScaleSize, 8);
}

// A window's toolbar style follows the default unless its section says otherwise; the default
// style never follows itself; only a floating toolbar stores its floating place.
TEST_F(StyleTest, ToolBarStyles) {
  TListProbe window;
  TGridToolBarStyle style(&window);
  EXPECT_EQ(style.SectionName(QString()), QStringLiteral("ListProbe"));
  EXPECT_EQ(style.SectionName(QStringLiteral("Pay")), QStringLiteral("ListProbe_Pay"));

  DefaultToolBarStyle->SetAlign(1);
  DefaultToolBarStyle->SetFlat(true);
  style.LoadFromIni();  // no section: "Def" missing means the default style
  EXPECT_TRUE(style.GetUseDefault());
  EXPECT_EQ(style.GetAlign(), 1);
  EXPECT_TRUE(style.GetFlat());

  DefaultToolBarStyle->SetUseDefault(true);
  EXPECT_FALSE(DefaultToolBarStyle->GetUseDefault());

  style.SetUseDefault(false);  // keeps the default's values it took, flat buttons among them
  style.SetAlign(4);
  style.SetButtonView(2);
  style.SetVisible(false);
  style.SaveToIni(QStringLiteral("Pay"));
  const QString text = UserText();
  EXPECT_TRUE(text.contains(QStringLiteral("[ListProbe_Pay]")));
  for (const char* key : {"Align=4", "Visible=0", "Images=1", "Captions=0", "Flat=1", "Def=0"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(key))) << key;
  EXPECT_FALSE(text.contains(QStringLiteral("FloatLeft")));

  TGridToolBarStyle again(&window);
  again.LoadFromIni(QStringLiteral("Pay"));
  EXPECT_FALSE(again.GetUseDefault());
  EXPECT_EQ(again.GetAlign(), 4);
  EXPECT_EQ(again.GetButtonView(), 2);
  EXPECT_FALSE(again.GetVisible());

  again.SetUseDefault(true);
  again.SaveToIni(QStringLiteral("Pay"));
  EXPECT_FALSE(UserText().contains(QStringLiteral("[ListProbe_Pay]")));

  DefaultToolBarStyle->SetAlign(0);
  DefaultToolBarStyle->SetFloatLeft(120);
  DefaultToolBarStyle->SetFloatTop(80);
  DefaultToolBarStyle->SetFloatWidth(300);
  DefaultToolBarStyle->SaveToIni();
  const QString floating = UserText();
  EXPECT_TRUE(floating.contains(QStringLiteral("[ButtonsViewType]")));
  for (const char* key : {"Align=0", "FloatLeft=120", "FloatTop=80", "FloatWidth=300"})
    EXPECT_TRUE(floating.contains(QString::fromUtf8(key))) << key;
  EXPECT_FALSE(floating.section(QStringLiteral("[ButtonsViewType]"), 1).contains(QStringLiteral("Def=")));

  ResetDefaultStyle();
  DefaultToolBarStyle->LoadFromIni();
  EXPECT_EQ(DefaultToolBarStyle->GetAlign(), 0);
  EXPECT_EQ(DefaultToolBarStyle->GetFloatWidth(), 300);

  TGridToolBarStyle copy;
  copy.Assign(again);
  EXPECT_EQ(copy.GetAlign(), 0);
  EXPECT_EQ(copy.GetFloatLeft(), again.GetFloatLeft());
}

TEST_F(StyleTest, NothingStoredWithoutUserFile) {
  SetShellUserSettingsFile(nullptr);
  TListProbe window;
  TGridToolBarStyle style(&window);
  style.SetAlign(3);
  style.SaveToIni();
  style.LoadFromIni();
  EXPECT_EQ(style.GetAlign(), 3);
  EXPECT_FALSE(QFile::exists(User->FileName()));
}

// Switching a toolbar's UserStyle on fires its event once; RefreshToolbars fires every
// user-styled toolbar of every window, nested ones included, and no other.
TEST(ToolBarUserStyle, RefreshFiresUserStyledToolbars) {
  QMainWindow window;
  auto* styled = new QToolBar(&window);
  auto* plain = new QToolBar(&window);
  auto* nestedHost = new QWidget(&window);
  auto* nested = new QToolBar(nestedHost);
  QStringList fired;
  for (QToolBar* bar : {styled, plain, nested}) {
    QObject::connect(TToolBarUserStyle::Of(bar), &TToolBarUserStyle::OnUpdateUserStyle,
                     [&fired](QToolBar* t) { fired << t->objectName(); });
  }
  styled->setObjectName(QStringLiteral("styled"));
  nested->setObjectName(QStringLiteral("nested"));
  TToolBarUserStyle::Set(styled, true);
  TToolBarUserStyle::Set(styled, true);
  TToolBarUserStyle::Set(nested, true);
  EXPECT_EQ(fired, (QStringList{QStringLiteral("styled"), QStringLiteral("nested")}));
  fired.clear();
  RefreshToolbars();
  fired.sort();
  EXPECT_EQ(fired, (QStringList{QStringLiteral("nested"), QStringLiteral("styled")}));
  EXPECT_TRUE(styled->property("UserStyle").toBool());
  EXPECT_FALSE(TToolBarUserStyle::Get(plain));
}

#include "AmbStyle_test.moc"

#include "AmbFormIni.h"

#include "AmbForm.h"
#include "AmbStyle.h"
#include "FormPlacement.h"
#include "ShellTestFiles.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

class TPayForm : public TAmbForm {
  Q_OBJECT
public:
  TPayForm() : Ini(new TAmbFormIni(this)) {}
  TAmbFormIni* Ini;
};

// The pixel size of DejaVu Sans whose text height is Height; 0 when there is none.
int PixelSizeForTextHeight(int height) {
  for (int px = 6; px < 40; ++px) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    if (QFontMetrics(f).height() == height) return px;
  }
  return 0;
}

TFont FontOfTextHeight(int height) {
  TFont f;
  f.Name = QStringLiteral("DejaVu Sans");
  f.Height = -PixelSizeForTextHeight(height);
  return f;
}

class FormIniTest : public ShellFilesTest {
protected:
  void TearDown() override {
    CommonStyle->FormFont.SetFont(TFont());
    ShellFilesTest::TearDown();
  }
  QString Stored(const QString& key) { return User->ReadString(QStringLiteral("FormSize"), key, QString()); }
};

}  // namespace

// Windows laid out for a text height of 13 grow with a larger common font: at 16, a 600 × 400
// window at 100, 100 becomes 739 × 492 at 123, 123. At 13 nothing moves.
TEST_F(FormIniTest, ScaleToFont) {
  struct Row {
    int TextHeight;
    QRect Expected;
  };
  const Row rows[] = {{16, QRect(123, 123, 739, 492)}, {13, QRect(100, 100, 600, 400)}};
  for (const Row& row : rows) {
    ASSERT_NE(PixelSizeForTextHeight(row.TextHeight), 0) << row.TextHeight;
    CommonStyle->FormFont.SetFont(FontOfTextHeight(row.TextHeight));
    TPayForm form;
    form.Ini->SetAutoSave(false);
    form.move(100, 100);
    form.resize(600, 400);
    form.EnsureLoaded();
    EXPECT_EQ(form.Ini->TextHeight(), row.TextHeight);
    form.Ini->ScaleToFont();
    EXPECT_EQ(QRect(form.pos(), form.size()), row.Expected) << row.TextHeight;
    EXPECT_EQ(form.Ini->PixelsPerInch(), 96);
  }
}

// The window takes the common font when loaded and on every change of it, unless UserStyle
// is off.
TEST_F(FormIniTest, CommonFontFollowsTheStyle) {
  TFont arial;
  arial.Name = QStringLiteral("Arial");
  arial.Height = -15;
  arial.Color = clRed;
  CommonStyle->FormFont.SetFont(arial);
  TPayForm form;
  EXPECT_NE(form.font().family(), QStringLiteral("Liberation Sans")) << "nothing applied while loading";
  form.EnsureLoaded();
  EXPECT_EQ(form.font().family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(form.font().pixelSize(), 15);
  EXPECT_EQ(form.palette().color(QPalette::WindowText), QColor(Qt::red));
  arial.Height = -18;
  CommonStyle->FormFont.SetFont(arial);
  EXPECT_EQ(form.font().pixelSize(), 18);
  form.Ini->SetUserStyle(false);
  arial.Height = -12;
  CommonStyle->FormFont.SetFont(arial);
  EXPECT_EQ(form.font().pixelSize(), 18);
}

// A window's placement is stored when it goes and comes back when the next one loads, at the
// same place (its frame's width not taken for a move); the sub-type keeps two placements apart.
TEST_F(FormIniTest, PlacementRoundTrip) {
  {
    TPayForm form;
    form.Ini->WidthCut = 10;
    form.Ini->Version = 2;
    form.ShowPlain();
    form.setGeometry(40, 50, 510, 300);
  }
  EXPECT_EQ(Stored(QStringLiteral("PayForm_")), QStringLiteral("40,50,500,300,0,2"));
  for (int opening = 0; opening < 2; ++opening) {
    TPayForm form;
    form.Ini->WidthCut = 10;
    form.Ini->Version = 2;
    form.ShowPlain();
    EXPECT_EQ(form.geometry(), QRect(40, 50, 500, 300)) << opening;
    form.resize(510, 300);
  }
  {
    TPayForm form;
    form.Ini->Version = 2;
    form.EnsureLoaded();
    form.Ini->SetSubType(QStringLiteral("Bank"));  // saves under "" first, then reads "Bank" (none)
    form.setGeometry(70, 80, 500, 300);
    form.Ini->SetSubType(QStringLiteral("bank"));  // equal ignoring case: nothing happens
    EXPECT_EQ(form.geometry().topLeft(), QPoint(70, 80));
  }
  EXPECT_EQ(Stored(QStringLiteral("PayForm_Bank")), QStringLiteral("70,80,500,300,0,2"));
  EXPECT_EQ(Stored(QStringLiteral("PayForm_")), QStringLiteral("40,50,500,300,0,2"));
}

// Stored placements as found in files: negative edges, states, old versions, damaged numbers.
TEST_F(FormIniTest, StoredPlacements) {
  struct Row {
    const char* Name;
    QString Value;
    int MinVersion;
    QRect Expected;
    bool Maximized;
  };
  const QRect current(30, 40, 320, 240);
  const Row rows[] = {
      {"negative edges, minimised", QStringLiteral("-10,-5,800,600,1"), 0, QRect(0, 0, 800, 600), false},
      {"maximised", QStringLiteral("50,60,700,500,2"), 0, QRect(50, 60, 700, 500), true},
      {"older than asked", QStringLiteral("50,60,700,500,2,3"), 4, current, true},
      {"new enough", QStringLiteral("50,60,700,500,0,4"), 4, QRect(50, 60, 700, 500), false},
      {"damaged number", QStringLiteral("x,60,700"), 0, QRect(30, 60, 700, 240), false},
      {"nothing stored", QString(), 0, current, false},
  };
  for (const Row& row : rows) {
    User->WriteString(QStringLiteral("FormSize"), QStringLiteral("PayForm_"), row.Value);
    TPayForm form;
    form.Ini->SetAutoSave(false);
    form.setGeometry(current);
    ReadFormPlacement(*User, &form, QString(), row.MinVersion);
    EXPECT_EQ(form.geometry(), row.Expected) << row.Name;
    EXPECT_EQ(form.isMaximized(), row.Maximized) << row.Name;
    EXPECT_FALSE(form.isMinimized()) << row.Name;
  }
}

// A window opens at its saved place when that lies wholly on the screen; else at its designed
// size, no larger than the screen, centred on it.
TEST_F(FormIniTest, ShownWindowStandsWhollyOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize designed(400, 300);
  const QSize wide(area.width() + 100, 350);
  struct Row {
    const char* Name;
    QString Stored;
    QSize Designed;
    QRect Saved;  // empty: the designed size, centred
  } rows[] = {
      {"saved and fits", QStringLiteral("20,30,500,350,0"), designed, QRect(20, 30, 500, 350)},
      {"saved off the right", QString::number(area.right() - 100) + QStringLiteral(",30,500,350,0"), designed, {}},
      {"saved off the bottom", QStringLiteral("20,") + QString::number(area.bottom() - 20) + QStringLiteral(",500,350,0"), designed, {}},
      {"saved taller than the screen", QStringLiteral("0,0,500,") + QString::number(area.height() + 200) + QStringLiteral(",0"),
       designed, {}},
      {"designed wider than the screen", QStringLiteral("0,0,") + QString::number(area.width() + 300) + QStringLiteral(",350,0"),
       wide, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    User->WriteString(QStringLiteral("FormSize"), QStringLiteral("PayForm_"), row.Stored);
    TPayForm form;
    form.resize(row.Designed);
    form.ShowPlain();
    EXPECT_TRUE(area.contains(form.frameGeometry())) << form.frameGeometry().x() << "," << form.frameGeometry().y();
    if (!row.Saved.isEmpty()) {
      EXPECT_EQ(form.geometry(), row.Saved);
      continue;
    }
    EXPECT_EQ(form.height(), row.Designed.height());
    EXPECT_EQ(form.width(), qMin(row.Designed.width(), area.width() - (form.frameGeometry().width() - form.width())));
    EXPECT_LE((form.frameGeometry().center() - area.center()).manhattanLength(), 3);
  }
}

// A title bar shows one line; what prints the caption still has its lines.
TEST_F(FormIniTest, TitleBarShowsOneLine) {
  TPayForm form;
  const struct {
    const char* Caption;
    const char* Title;
  } rows[] = {
      {"Отчет за 2026 г.\r(Городской бюджет)", "Отчет за 2026 г. — (Городской бюджет)"},
      {"Ведомость\r\nза декабрь\n", "Ведомость — за декабрь"},
      {"Платежи", "Платежи"},
  };
  for (const auto& row : rows) {
    form.setWindowTitle(QString::fromUtf8(row.Caption));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8(row.Title));
    EXPECT_EQ(WindowCaptionLines(&form), QString::fromUtf8(row.Caption));
  }
  // A window in an MDI area: its subwindow's frame shows the one line.
  QMainWindow frame;
  auto* area = new QMdiArea(&frame);
  frame.setCentralWidget(area);
  auto* child = new TPayForm;
  QMdiSubWindow* sub = area->addSubWindow(child);
  frame.show();
  child->setWindowTitle(QString::fromUtf8("Отчет за 2026 г.\nс 01.01.2026"));
  EXPECT_EQ(child->windowTitle(), QString::fromUtf8("Отчет за 2026 г. — с 01.01.2026"));
  EXPECT_EQ(sub->windowTitle(), child->windowTitle());
}

// An MDI child keeps the placement of its sub-window; an embedded window keeps none.
TEST_F(FormIniTest, MdiAndEmbeddedPlacement) {
  QMainWindow frame;
  auto* area = new QMdiArea(&frame);
  frame.setCentralWidget(area);
  frame.resize(900, 700);
  frame.show();
  {
    auto* form = new TPayForm();
    form->ShowMdiChild(area);
    form->MdiSubWindow()->setGeometry(20, 30, 400, 300);
    delete form;
  }
  EXPECT_EQ(Stored(QStringLiteral("PayForm_")), QStringLiteral("20,30,400,300,0"));
  auto* form = new TPayForm();
  QMdiSubWindow* sub = form->ShowMdiChild(area);
  EXPECT_EQ(sub->geometry(), QRect(20, 30, 400, 300));
  delete form;

  User->EraseSection(QStringLiteral("FormSize"));
  QWidget host;
  host.show();
  {
    TPayForm embedded;
    embedded.Embed(&host);
  }
  EXPECT_EQ(Stored(QStringLiteral("PayForm_")), QString());
}

#include "AmbFormIni_test.moc"

// The setl settings window: optional columns, the rights on its pages, the day list and the
// stamp pictures, driven as a clerk would.
#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbSqlIniFile.h"
#include "BillPrintService.h"
#include "FldEdit.h"
#include "FormDeptIni.h"
#include "GuiTest.h"
#include "Metafiles.h"
#include "OfficeConvert.h"
#include "OfficeSession.h"
#include "PaketSend.h"
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class FormDeptIniTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U("DELETE FROM EcSeal; DELETE FROM AmbIniFile;"));
    amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    LoadMainPars();
    EnsureAgrRights().SettingsBits = 3;
  }
  void TearDown() override {
    FreeAgrRights();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Opens the window, runs Body on it and presses OK.
  void Run(const std::function<void(TFormDeptIni*)>& Body, bool PressOk = true) {
    amb::test::onModal([&](QWidget* W) {
      auto* f = qobject_cast<TFormDeptIni*>(W);
      ASSERT_NE(f, nullptr) << W->metaObject()->className();
      QApplication::processEvents();
      Body(f);
      if (PressOk) f->BtnOk->click();
      if (f->isVisible()) f->BtnCancelClick();
    });
    EditSetlSettings();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// Without the day-list column the input is hidden and "-" kept; the rights enable the pages.
TEST_F(FormDeptIniTest, OptionalDayListAndRights) {
  Admin->Exec(U("ALTER TABLE AgrMainPars DROP COLUMN IF EXISTS SpDayInMon"));
  LoadMainPars();
  EnsureAgrRights().SettingsBits = 2;
  Run([&](TFormDeptIni* W) {
    EXPECT_FALSE(W->PSpDayInMon->isVisible());
    EXPECT_FALSE(W->Pages->widget(TFormDeptIni::pgCommon)->isEnabled());
    EXPECT_TRUE(W->EDefaultFirm->isEnabled());
    EXPECT_EQ(W->windowTitle(), U("Настройка программы"));
    amb::test::typeText(W->ETimeOut, U("777"));
  });
  EXPECT_EQ(AgrSets().SpDayInMon, U("-"));
  Admin->Exec(U("ALTER TABLE AgrMainPars ADD COLUMN IF NOT EXISTS SpDayInMon VARCHAR(250) NULL"));
  LoadMainPars();
  EnsureAgrRights().SettingsBits = 1;
  Run([&](TFormDeptIni* W) {
    EXPECT_TRUE(W->PSpDayInMon->isVisible());
    EXPECT_TRUE(W->Pages->widget(TFormDeptIni::pgCommon)->isEnabled());
    EXPECT_FALSE(W->EDefaultFirm->isEnabled());
  });
}

// A wrong day list keeps the window open with its message; a right one is stored.
TEST_F(FormDeptIniTest, DayListIsCheckedOnOk) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  Run([&](TFormDeptIni* W) {
    W->ESpDayInMon->selectAll();
    amb::test::typeText(W->ESpDayInMon, U("1 2"));
    W->BtnOk->click();
    EXPECT_TRUE(W->isVisible());
    W->ESpDayInMon->selectAll();
    amb::test::typeText(W->ESpDayInMon, U("1,2;15"));
  });
  EXPECT_EQ(prompter.Texts(), QStringList{U("Символ №2=  - не цифра, запятая или точка с запятой")});
  EXPECT_EQ(Admin->Scalar(U("SELECT SpDayInMon FROM AgrMainPars")), U("1,2;15"));
}

// Pictures loaded through the dialog come back byte for byte; ".jpeg" keeps "jpe"; an emptied
// picture is stored empty.
TEST_F(FormDeptIniTest, PicturesRoundTrip) {
  QTemporaryDir dir;
  QImage img(8, 6, QImage::Format_RGB32);
  img.fill(Qt::red);
  const QString png = dir.filePath(U("печать.png"));
  const QString jpeg = dir.filePath(U("подпись.jpeg"));
  ASSERT_TRUE(img.save(png, "PNG"));
  ASSERT_TRUE(img.save(jpeg, "JPG"));
  QFile f(png);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pngBytes = f.readAll();
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerFile(png).AnswerFile(jpeg);
  Run([&](TFormDeptIni* W) {
    ASSERT_TRUE(W->Pages->isTabVisible(TFormDeptIni::pgMail));
    W->Pages->setCurrentIndex(TFormDeptIni::pgMail);
    W->findChild<QPushButton*>(U("BtnLoad0"))->click();
    W->findChild<QPushButton*>(U("BtnLoad1"))->click();
    EXPECT_EQ(prompter.LastInitialDir, QDir::homePath());
    EXPECT_TRUE(amb::test::grabPng(W, amb::test::screensFolder() + U("/form-dept-ini.png")));
  });
  EXPECT_EQ(Admin->Scalar(U("SELECT string_agg(TypeSeal||':'||COALESCE(Ext,'')||':'||(length(ImSeal)>0)::text, ',' ORDER BY TypeSeal) FROM EcSeal")),
            U("0:png:true,1:jpe:true,2::false,4::false"));
  Run([&](TFormDeptIni* W) {
    EXPECT_EQ(W->Pictures[0].Data, pngBytes);
    EXPECT_EQ(W->Pictures[1].Ext, U("jpe"));
    W->findChild<QPushButton*>(U("BtnClear0"))->click();
  });
  EXPECT_EQ(Admin->Scalar(U("SELECT COUNT(*)||':'||MAX(length(ImSeal)) FROM EcSeal WHERE TypeSeal=0")), U("1:0"));
}

// An enhanced metafile stamp is drawn in the window as it is loaded and again when the window
// opens, and the stamps the mailed documents carry load it as a picture.
TEST_F(FormDeptIniTest, MetafileStampsAreDrawnAndLoaded) {
  QTemporaryDir dir;
  const QString emf = dir.filePath(U("печать.emf"));
  {
    QFile f(emf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(amb::test::TestEmf(320, 240));
  }
  const auto red = [](QLabel* L) {
    const QImage drawn = L->pixmap().toImage();
    return !drawn.isNull() && QColor(drawn.pixel(drawn.width() / 2, drawn.height() / 2)) == QColor(Qt::red);
  };
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerFile(emf);
  Run([&](TFormDeptIni* W) {
    W->Pages->setCurrentIndex(TFormDeptIni::pgMail);
    W->findChild<QPushButton*>(U("BtnLoad0"))->click();
    EXPECT_TRUE(red(W->findChild<QLabel*>(U("Image0"))));
  });
  Run([&](TFormDeptIni* W) { EXPECT_TRUE(red(W->findChild<QLabel*>(U("Image0")))); }, false);
  TypeSealImages() = TSealImages();
  LoadSealImages(CurrentDatabaseName());
  const QImage seal = TypeSealImages().SealWithSign.toImage();
  TypeSealImages() = TSealImages();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(U("|")).toStdString();
  ASSERT_FALSE(seal.isNull());
  EXPECT_NEAR(seal.width(), 320, 2);
  EXPECT_EQ(QColor(seal.pixel(seal.width() / 2, seal.height() / 2)), QColor(Qt::red));
}

// Seals that only the office program could draw, with none installed: the bitmap seal is
// loaded, the two others are left out of the forms and one message says why.
TEST_F(FormDeptIniTest, SealsOnlyTheOfficeProgramDrawsAreLeftOutWithOneMessage) {
  // A text record the suite does not draw itself.
  const QByteArray undrawable = amb::test::TestEmf(320, 240, amb::test::EmfTextRecord());
  QImage bitmap(40, 30, QImage::Format_RGB32);
  bitmap.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  bitmap.save(&buffer, "PNG");
  const auto store = [&](int Type, const QByteArray& Bytes, const char* Ext) {
    Admin->Exec(QStringLiteral("INSERT INTO EcSeal (ID, TypeSeal, ImSeal, Ext) VALUES (%1, %1, '\\x%2'::bytea, '%3')")
                    .arg(Type)
                    .arg(QString::fromLatin1(Bytes.toHex()), QLatin1String(Ext)));
  };
  store(0, undrawable, "emf");
  store(1, png, "png");
  store(2, undrawable, "emf");
  OfficeSetup::FindProgramHook = [] { return QString(); };
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  TypeSealImages() = TSealImages();
  LoadSealImages(CurrentDatabaseName());
  OfficeSetup::FindProgramHook = nullptr;
  const TSealImages seals = TypeSealImages();
  TypeSealImages() = TSealImages();
  EXPECT_EQ(prompter.Texts(), QStringList{OfficeMissingText(U("показ метафайла (EMF, WMF)")) +
                                          U("\nНе удалось загрузить изображение печати 0, 2: документы печатаются без него.")});
  EXPECT_TRUE(seals.SealWithSign.isNull());
  EXPECT_TRUE(seals.ChiefAcc.isNull());
  EXPECT_EQ(seals.Head.size(), QSize(40, 30));

  // Loaded in the settings window it is kept, and the clerk reads why it is not shown.
  QTemporaryDir dir;
  const QString emf = dir.filePath(U("надписи.emf"));
  {
    QFile f(emf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(undrawable);
  }
  Admin->Exec(U("DELETE FROM EcSeal"));
  OfficeSetup::FindProgramHook = [] { return QString(); };
  amb::test::ScriptedPrompter window;
  window.AnswerFile(emf).Answer(IDOK);
  Run([&](TFormDeptIni* W) {
    W->Pages->setCurrentIndex(TFormDeptIni::pgMail);
    W->findChild<QPushButton*>(U("BtnLoad0"))->click();
    EXPECT_EQ(W->findChild<QLabel*>(U("Image0"))->text(), U("EMF"));
  });
  OfficeSetup::FindProgramHook = nullptr;
  EXPECT_EQ(window.Texts(), QStringList{OfficeMissingText(U("показ метафайла (EMF, WMF)"))});
  EXPECT_EQ(Admin->Scalar(U("SELECT encode(ImSeal, 'hex') FROM EcSeal WHERE TypeSeal = 0")), QString::fromLatin1(undrawable.toHex()));
}

}  // namespace

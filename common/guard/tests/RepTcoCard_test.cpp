// The object card printed from the devices tree on the real test cluster and read back from the
// PDF: the parts at a date after and before the signings, the keys by their state at the date,
// the devices of the page it was started from, the tree part, and a cancelled dialog.
#include "AmbFormList.h"
#include "ChildFormAvto.h"
#include "CustomArm.h"
#include "DateEdit.h"
#include "EngEquipment.h"
#include "EngPrintFixture.h"
#include "GridEngApr.h"
#include "GuiTest.h"
#include "PdfWords.h"
#include "PreviewForm.h"
#include "RepTcoCard.h"

#include <QtCore/QFile>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolButton>

namespace {

constexpr int kPanel = 200, kDetector = 201;

// "Склад": fitter Петров since 10.01.2024 (order 5-к); contract Д-7 on guard, Д-8 removed;
// signings 01.03.2024 (2,5 units, "Монтаж") and 01.06.2024 (no units); the desk with a panel
// and 3 + 2 detectors, the latest signing with a panel and 4 detectors. Keys: 11 on guard from
// 01.02, suspended from 01.05 (frontier 1 "Окна"); 12 removed on 01.04; 13 taken on 01.08.
class ObjectCardTest : public EngPrintTest {
protected:
  void SetUp() override {
    EngPrintTest::SetUp();
    NomOps(kPanel, 2, 2, 0.7);
    NomOps(kDetector, 1, 0.5);
    Admin->Exec(U("TRUNCATE AgrHdr, AgrObj, EngObjCluMns, EngObjFrn, Employee RESTART IDENTITY;"
                  "INSERT INTO nomenclature (keynom, name) VALUES (200, 'Прибор ППК'), (201, 'Извещатель') ON CONFLICT DO NOTHING;"
                  "DELETE FROM reference WHERE code IN (9821, 9822);"
                  "INSERT INTO reference (code, type, shifr, name, del) VALUES (9821, 'причины', 'М', 'Монтаж', 0),"
                  " (9822, 'позывные', 'С', 'Север', 0);"
                  "INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic) VALUES (1, '11', 'Петров', 'Иван', 'Сергеевич');"
                  "INSERT INTO AgrHdr (AgrKey, Kind, AgrNum, CorSpr, CorCode, AppCode, SgnDate) VALUES"
                  " (7, 1, 'Д-7', 1, 1, 0, '2024-01-15'), (8, 1, 'Д-8', 1, 1, 0, '2023-01-15');"
                  "INSERT INTO AgrObj (ObjKey, AgrCode, ObjName, CurStat) VALUES (70, 7, 'a', 16), (71, 7, 'b', 32), (80, 8, 'c', 48);"));
    Obj = Object(U("Склад"));
    const QString o = QString::number(Obj);
    Admin->Exec(U("UPDATE EngObj SET Porsh='со двора', Penetrate='окна первого этажа', Comm='без собаки' WHERE ObjKey=%1;"
                  "INSERT INTO EngObjPrs (ObjCode, GrpCode, EmpCode, BegDate, BegOrder) VALUES (%1, 1, 1, '2024-01-10', '5-к');"
                  "INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode) VALUES (%1, 0, 70), (%1, 0, 71), (%1, 0, 80);"
                  "INSERT INTO EngObjFrn (FrnKey, ObjCode, Number, Name, BegDate) VALUES (1, %1, 1, 'Окна', '2024-01-01');"
                  "INSERT INTO EngObjClu (CluKey, ObjCode, Clue, PswCode, FrnCode, Phone, BegDate) VALUES"
                  " (1, %1, 11, 9822, 1, '2-11-11', '2024-01-01'), (2, %1, 12, 9822, 0, '2-12-12', '2024-01-01'),"
                  " (3, %1, 13, 9822, 0, '2-13-13', '2024-01-01');"
                  "INSERT INTO EngHst (ObjCode, CluCode, HstDate, Oper, CluStat) VALUES (%1, 1, '2024-02-01', 0, 16),"
                  " (%1, 1, '2024-05-01', 2, 32), (%1, 2, '2024-02-01', 0, 16), (%1, 2, '2024-04-01', 3, 48), (%1, 3, '2024-08-01', 0, 16);")
                    .arg(o));
    const int h1 = Int(QStringLiteral("INSERT INTO EngObjHst (ObjCode, HstDate, CauCode, Wgh) VALUES (%1, '2024-03-01', 9821, 2.5) RETURNING HstKey").arg(Obj));
    const int h2 = Int(QStringLiteral("INSERT INTO EngObjHst (ObjCode, HstDate, Wgh) VALUES (%1, '2024-06-01', 3.25) RETURNING HstKey").arg(Obj));
    (void)h1;
    const int p = Apr(Obj, 0, 0, 1, kPanel, 1, 2);
    const int l = Apr(Obj, 0, p, 2, 0, 1, 0.7, 0, U("Comm='зал'"));
    Apr(Obj, 0, l, 1, kDetector, 3, 1.5);
    Apr(Obj, 0, 0, 1, kDetector, 2, 1);
    const int sp = Apr(Obj, h2, 0, 1, kPanel, 1, 2);
    Apr(Obj, h2, sp, 1, kDetector, 4, 2);
    QStringList recalc;
    RecalcEquipmentWeights(recalc, true, Obj);
    Admin->Exec(recalc.join(QLatin1Char('\n')));
    if (!FormList()) CreateFormList();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
  }
  void TearDown() override {
    Arm.reset();
    EngPrintTest::TearDown();
  }
  // "Паспорт" on Tree with the date typed and the check box as given; OK unless Cancel.
  void Card(TgridEngApr& Tree, const QString& Date, bool WithTree, bool Cancel = false) {
    amb::test::onModal([&](QWidget* Win) {
      auto* f = qobject_cast<TFormFltCard*>(Win);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->windowTitle(), U("Паспорт"));
      LastShownDate = f->EDateCard->text();
      if (Cancel) {
        f->BtnCancel->click();
        return;
      }
      f->EDateCard->setText(Date);
      f->EDateCard->PostToField();
      f->CbTree->setChecked(WithTree);
      f->BtnOk->click();
    });
    Tree.ActCard->trigger();
  }
  void Open(TgridEngApr& W, bool Signed) {
    W.ObjCode = Obj;
    W.SignedView = Signed;
    W.resize(600, 400);
    W.show();
    W.Refresh();
  }
  QStringList Pages() {
    const QStringList p = PdfPages(Pdf());
    QFile::remove(Pdf());
    return p;
  }
  int Obj = 0;
  QString LastShownDate;
  std::unique_ptr<TCustomArm> Arm;
};

// From the work desk at 01.07.2024 with the tree: five parts, one after another on one page,
// each below the one before.
TEST_F(ObjectCardTest, FiveParts) {
  TgridEngApr desk;
  Open(desk, false);
  Card(desk, QStringLiteral("01.07.2024"), true);
  const QList<prtest::TPdfPageWords> words = prtest::PdfPageWords(Pdf());
  const QStringList one = Pages();
  ASSERT_EQ(one.size(), 1) << one.join(QStringLiteral("\n---\n")).toStdString();
  ASSERT_EQ(words.size(), 1);
  // Each part begins below the one before, and no word is drawn over another.
  double top = -1;
  for (const char* first : {"Паспорт", "Количество", "Монтаж", "Пультовый", "Дерево"}) {
    double at = -1;
    for (const prtest::TPdfWord& w : words[0])
      if (w.Text == U(first) && w.Box.top() > top) {
        at = w.Box.top();
        break;
      }
    EXPECT_GT(at, top) << first;
    top = at;
  }
  for (int i = 0; i < words[0].size(); ++i)
    for (int j = i + 1; j < words[0].size(); ++j) {
      const QRectF both = words[0][i].Box.adjusted(0.5, 0.5, -0.5, -0.5).intersected(words[0][j].Box.adjusted(0.5, 0.5, -0.5, -0.5));
      EXPECT_TRUE(both.isEmpty()) << words[0][i].Text.toStdString() << " over " << words[0][j].Text.toStdString();
    }
  // The parts, page by page as they follow one another.
  const QString page = one[0];
  const QStringList pages = {page.section(U("Количество условных"), 0, 0),
                             U("Количество условных") + page.section(U("Количество условных"), 1).section(U("Монтаж ОПС"), 0, 0),
                             U("Монтаж ОПС") + page.section(U("Монтаж ОПС"), 1).section(U("Пультовый номер"), 0, 0),
                             U("Пультовый номер") + page.section(U("Пультовый номер"), 1).section(U("Дерево приборов"), 0, 0),
                             U("Дерево приборов") + page.section(U("Дерево приборов"), 1)};
  for (const char* text : {"Паспорт объекта на 01.07.2024", "Объект : Склад", "Пути подъезда групп задержания со двора",
                           "Места вероятного проникновения окна первого этажа", "Комментарий без собаки",
                           "Закрепленный электромонтер : Петров", "Приказ № 5-к от 10.01.2024", "Договор : Д-7 от 15.01.2024"})
    EXPECT_TRUE(pages[0].contains(U(text))) << text << "\n" << pages[0].toStdString();
  // One number once; the removed contract object's contract stays out.
  EXPECT_FALSE(pages[0].contains(U("Д-8")));
  EXPECT_EQ(pages[0].count(U("Д-7")), 1);
  // The desk's devices by type (detectors first): 3 + 2 detectors; its units as the tree's root
  // counts them, the top-level detectors' share included (the plain sum of the rows leaves it
  // out: 5,2 here against 5,4).
  const QString units = desk.Root()->text().section(U("УУ:"), 1).chopped(1);
  EXPECT_EQ(units, QStringLiteral("5,4"));
  EXPECT_TRUE(pages[1].contains(U("Количество условных установок: ") + units)) << units.toStdString() << pages[1].toStdString();
  EXPECT_TRUE(pages[1].contains(U("Средство ОПС Количество Извещатель 5 Прибор ППК 1"))) << pages[1].toStdString();
  EXPECT_TRUE(pages[2].contains(U("Монтаж ОПС Дата УУ Причина Комментарий 01.03.2024 2,5 Монтаж 01.06.2024"))) << pages[2].toStdString();
  // Key 11 suspended is printed; 12 removed and 13 not yet taken are not.
  EXPECT_TRUE(pages[3].contains(U("Север 11 2-11-11 1 Окна Приостан."))) << pages[3].toStdString();
  EXPECT_FALSE(pages[3].contains(U("2-12-12")));
  EXPECT_FALSE(pages[3].contains(U("2-13-13")));
  // The tree, every node open with loops descended into.
  EXPECT_TRUE(pages[4].contains(U("Дерево приборов [-] Рабочий стол приборов."))) << pages[4].toStdString();
  EXPECT_TRUE(pages[4].contains(U("[-] (Шлейф)зал"))) << pages[4].toStdString();
  EXPECT_TRUE(pages[4].contains(U("(Извещатель)(3 шт.)"))) << pages[4].toStdString();
}

// A part that does not fit in what is left of a page starts the next one whole; a part taller
// than a page follows on at once and runs over.
TEST_F(ObjectCardTest, APartThatDoesNotFitStartsTheNextPage) {
  TgridEngApr desk;
  Open(desk, false);
  struct TCase {
    int Signings;
    int Pages;
    bool SignedOnFirst;  // "Монтаж ОПС" begins on the first page
  };
  for (const TCase c : {TCase{50, 2, false}, TCase{150, 3, true}}) {
    const int signings = c.Signings;
    SCOPED_TRACE(signings);
    Admin->Exec(QStringLiteral("DELETE FROM EngObjHst WHERE HstDate < '2024-01-01';"
                               "INSERT INTO EngObjHst (ObjCode, HstDate, Wgh) SELECT %1, DATE '2023-12-31' - g, 1 FROM generate_series(1, %2) g;")
                    .arg(Obj)
                    .arg(signings));
    Card(desk, QStringLiteral("01.07.2024"), false);
    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), c.Pages);
    EXPECT_TRUE(pages[0].contains(U("Количество условных установок:")));
    EXPECT_EQ(pages[0].contains(U("Монтаж ОПС")), c.SignedOnFirst) << pages[0].toStdString();
    if (!c.SignedOnFirst) {
      EXPECT_TRUE(pages[1].startsWith(U("Монтаж ОПС"))) << pages[1].toStdString();
    }
    // The keys follow the signings on the last page.
    EXPECT_TRUE(pages.last().contains(U("Пультовый номер"))) << pages.last().toStdString();
    EXPECT_TRUE(pages.last().endsWith(U("Север 11 2-11-11 1 Окна Приостан."))) << pages.last().toStdString();
  }
}

// From "Приборы" (the latest signing) dated before the first signing, without the tree: four
// parts, the signing's devices, no signings and no keys; the dialog shows the date used last.
TEST_F(ObjectCardTest, BeforeTheFirstSigningFromTheSignedPage) {
  TgridEngApr signedView;
  Open(signedView, true);
  Card(signedView, QStringLiteral("01.01.2024"), false);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(U("Количество условных установок: 3,25 Средство ОПС Количество Извещатель 4 Прибор ППК 1")))
      << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(U("Монтаж ОПС Дата УУ Причина Комментарий Пультовый номер"))) << pages[0].toStdString();
  EXPECT_FALSE(pages[0].contains(U("Север"))) << pages[0].toStdString();
  // Cancelled: nothing printed; the dialog still shows 01.01.2024.
  Card(signedView, QString(), false, true);
  EXPECT_EQ(LastShownDate, QStringLiteral("01.01.2024"));
  EXPECT_FALSE(QFile::exists(Pdf()));
}

}  // namespace

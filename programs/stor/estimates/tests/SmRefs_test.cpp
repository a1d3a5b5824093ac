// The references of the estimates module on the real test cluster: the next free user bit, and
// the one text type of an area and correspondent kind, made once also by two workstations.
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "CustomArm.h"
#include "LibMainHooks.h"
#include "SmFixture.h"
#include "SmRec.h"
#include "DocxTemplate.h"
#include "GuiTest.h"
#include "SmRefs.h"
#include "SmSectionBlock.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include <chrono>
#include <thread>

namespace {

// Collects the messages of the module instead of showing them, and starts each test with empty
// SmPrz, AgrType and AgrMaket tables whose key counters begin again.
class SmRefsTest : public SmFixture {
protected:
  void SetUp() override {
    SmFixture::SetUp();
    RaiseRecordErrors = false;
    Admin->Exec(QStringLiteral("TRUNCATE SmPrz, AgrType, AgrMaket RESTART IDENTITY"));
    StartBareArm();
    AmbHooks::ShowMessage = [this](const QString& Text) { Messages << Text; };
  }
  // The hook holds a pointer to this fixture, so it is removed before the base class tears down
  // and the fixture is destroyed.
  void TearDown() override {
    AmbHooks::ShowMessage = nullptr;
    SmFixture::TearDown();
  }
  QString Types() {
    // Rows come in the order in which they were made. A null in any of the four columns would make
    // the whole entry null, and string_agg would leave it out.
    return Scalar("SELECT string_agg(Shifr || ':' || Name || ':' || Kind || ':' || Agr_id, ',' ORDER BY KeyAgrType) FROM AgrType");
  }
  QStringList Messages;
};

TEST_F(SmRefsTest, NextFreeUserBit) {
  // The result is the lowest free bit from 16 up: 16, 17 and 19 taken gives 18. With 16 to 31 all
  // taken the answer is 32, one past the last user bit, which means that none is left.
  struct {
    const char* Bits;  // user bits present, supplied bits 1 and 17 always there
    int Next;
  } cases[] = {{"", 16}, {"16,17,19", 18}, {"17", 16}, {"16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31", 32}};
  for (const auto& c : cases) {
    Admin->Exec(QStringLiteral("TRUNCATE SmPrz; INSERT INTO SmPrz (KeyPrz, BitNum, UserPrz) VALUES (1, 1, 0), (2, 17, 0);"));
    // Keys start at 10 to stay clear of the supplied rows 1 and 2.
    int key = 10;
    // Splitting an empty text would otherwise yield one empty element and a broken insert for the
    // first case.
    for (const QString& b : QString::fromUtf8(c.Bits).split(',', Qt::SkipEmptyParts))
      Admin->Exec(QStringLiteral("INSERT INTO SmPrz (KeyPrz, BitNum, UserPrz) VALUES (%1, %2, 1)").arg(key++).arg(b));
    EXPECT_EQ(TGridPrz::NextFreeBit(CurrentDatabaseName()), c.Next) << c.Bits;
  }
}

TEST_F(SmRefsTest, TextTypeOfAKind) {
  TSmSmetaWTypeRef* ref = EstimateTextTypeRef();
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->AgrId, 6);
  // The first text of an estimate for an applicant person makes the type of individuals.
  TSmHdrRec hdr;
  // CorSpr 206 leads to kind 2, the individuals, which is the kind seen in the type made below.
  hdr.FieldByName("CorSpr")->SetAsInteger(206);
  ref->SetAgreementRecord(&hdr);
  ASSERT_TRUE(ref->LoadAgreementType());
  EXPECT_EQ(Types(), "ФЛ:Шаблоны текстов смет для физических лиц:2:6");
  EXPECT_EQ(ref->CurrentCode(), Scalar("SELECT KeyAgrType FROM AgrType").toInt());
  // Asking for the same kind again finds the type just made; a second row would mean it was made
  // twice.
  ASSERT_TRUE(ref->LoadTypeByKind(2));
  EXPECT_EQ(Scalar("SELECT count(*) FROM AgrType"), "1");
  // The reference keeps a pointer to the local record, so it is detached here before the record
  // goes out of scope.
  ref->SetAgreementRecord(nullptr);

  // Two types of legal entities, one with a template: the other goes.
  Admin->Exec(QStringLiteral("TRUNCATE AgrType RESTART IDENTITY;"
                             "INSERT INTO AgrType (Shifr, Name, Kind, Agr_id) VALUES ('А', 'a', 1, 6), ('Б', 'b', 1, 6), ('В', 'c', 1, 7);"
                             "INSERT INTO AgrMaket (AgrTypeCode) SELECT KeyAgrType FROM AgrType WHERE Shifr='Б';"));
  // Of the two types of area 6 and kind 1, А has no template and is deleted while Б is kept. В has
  // the same kind but belongs to area 7, so it is not a duplicate.
  ASSERT_TRUE(ref->LoadTypeByKind(1));
  EXPECT_EQ(Types(), "Б:b:1:6,В:c:1:7");
  EXPECT_TRUE(Messages.isEmpty());

  // Both with templates, or a kind without a type that cannot be made: refused with the message.
  Admin->Exec(QStringLiteral("INSERT INTO AgrType (Shifr, Name, Kind, Agr_id) VALUES ('Г', 'd', 1, 6);"
                             "INSERT INTO AgrMaket (AgrTypeCode) SELECT KeyAgrType FROM AgrType WHERE Shifr='Г';"));
  // Now Б and Г both have templates, so neither may be dropped and the choice is refused.
  EXPECT_FALSE(ref->LoadTypeByKind(1));
  EXPECT_FALSE(ref->LoadTypeByKind(3));
  EXPECT_EQ(Messages, QStringList({"Ошибка чтения из справочника типов", "Ошибка чтения из справочника типов"}));
  // Б, В and Г are all still there: a refusal neither deletes a type nor adds one of kind 3.
  EXPECT_EQ(Scalar("SELECT count(*) FROM AgrType"), "3");
}

TEST_F(SmRefsTest, TwoWorkstationsMakeOneType) {
  // The other workstation holds the lock of area 7, kind 1, and has made the type; it commits
  // while this one waits.
  amb::pg::PgConnection other(amb::test::TestDatabase::Instance().ConnInfo());
  // The transaction stays open, so the new row is invisible to other connections and the lock is
  // held until the commit. The lock text carries the area and the kind, 7 and 1.
  other.Exec(QStringLiteral("BEGIN; SELECT AmbSerialize('amb agrtype 7 1');"
                            "INSERT INTO AgrType (Shifr, Name, Kind, Agr_id) VALUES ('ЮЛ', 'другая', 1, 7);"));
  std::thread commit([&] {
    // The pause gives the main thread time to reach the lock. Without waiting there it would see
    // no type and make a second one.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Exec(QStringLiteral("COMMIT"));
  });
  TSmActWTypeRef* ref = ActTextTypeRef();
  const bool ok = ref->LoadTypeByKind(1);
  // The thread must be joined before it is destroyed and before the connection it uses goes away,
  // so the result is kept in a variable and checked only afterwards.
  commit.join();
  EXPECT_TRUE(ok);
  // The name given by the other workstation proves that its row was taken over and not replaced.
  EXPECT_EQ(Types(), "ЮЛ:другая:1:7");
}

TEST_F(SmRefsTest, AddWithAllUserBitsTakenIsRefusedInTheWindow) {
  // Fills all sixteen user bits, 16 to 31, so the next free one is 32 and nothing can be added.
  Admin->Exec(QStringLiteral("INSERT INTO SmPrz (KeyPrz, shifr, name, BitNum, UserPrz) "
                             "SELECT b, 'П' || b, 'Признак ' || b, b, 1 FROM generate_series(16, 31) b"));
  auto* ref = dynamic_cast<TPrzRef*>(CurrentDatabase()->RefList().RefByNumber(kSmPrzRef));
  ASSERT_NE(ref, nullptr);
  TGridPrz grid;
  grid.SetRef(ref);
  grid.AskFilter = false;
  // Execute has to return while the window is still open, since the test goes on to press its Add
  // button.
  grid.NonModal = true;
  grid.Execute();
  QApplication::processEvents();
  int windows = 0;
  // This answer waits for a modal window and closes it, so an edit window opened by mistake would
  // be counted and not hang the test.
  amb::test::onModal([&](QWidget* W) {
    ++windows;
    W->close();
  });
  grid.BtnAdd->trigger();
  QApplication::processEvents();
  EXPECT_EQ(windows, 0);
  // One answer is still queued, which confirms that no modal window consumed it; taking it back
  // also keeps it from reaching a later test.
  EXPECT_EQ(amb::test::cancelModalAnswers(), 1);
  EXPECT_EQ(Messages, QStringList{"Справочник содержит максимальное кол-во признаков"});
  EXPECT_EQ(Scalar("SELECT count(*) FROM SmPrz"), "16");
  grid.close();
}

TEST_F(SmRefsTest, SectionTemplateGoesToTheClipboard) {
  TSmSmetaWTypeRef* ref = EstimateTextTypeRef();
  ASSERT_TRUE(ref->InsertParamMarker(QStringLiteral("шаблон раздела")));
  ASSERT_EQ(Messages.size(), 1);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  TDocxTemplate doc;
  // The clipboard holds the section as a complete Word document, so it can be opened and checked
  // like any template.
  doc.Open(data->data(QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")));
  const int main = doc.Stories(dsMain).front();
  EXPECT_EQ(doc.StoryParagraphs(main).join(QLatin1Char('|')),
            QStringLiteral("|[Шаблон раздела]|[Раздел_Номер]. [Раздел_Имя]. |Список работ[Список работ]|№|Наименование|"
                           "Основание единичных расценок|Коэф.|Ед.изм.|Кол-во|Цена|В т.ч. з/п|Всего|В т.ч. з/п|[№]|"
                           "[Работы_Наименование]|[Работы_Ценник][Список работ]|[Работы_Коэффициент]|[Работы_ЕдИзм]|"
                           "[Работы_Количество]|[Работы_Цена]|[Работы_ЦенаЗП]|[Работы_Всего]|[Работы_ВсегоЗП]||[Конец параметра]"));
  // The list marker must be followed by a real table, which the joined paragraph text alone cannot
  // show.
  EXPECT_TRUE(doc.TableAfter(doc.FindMarker(main, QStringLiteral("Список работ"))).Valid());
  // Plain text is offered next to the document, for targets that cannot take the Word format.
  EXPECT_TRUE(data->text().startsWith(QStringLiteral("\n[Шаблон раздела]\n")));
}

}  // namespace

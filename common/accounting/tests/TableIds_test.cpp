// The source-table registry and the documents behind entries on the real database.
#include "AmbDatabase.h"
#include "AmbError.h"
#include "BuhSectionTest.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "PgConnection.h"
#include "TableIds.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "FormPrvDoc.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Checks the registry of source tables and the way from an entry's table id and number to its
// document. FindTableId resolves the id, ReadEntryDocument fills a TEntryDocument or returns a
// message, and ShowEntryDocument puts the same result in a read-only window or a prompt. The
// seeded payments, payment parts and contracts are chosen so that reading the wrong table or key
// gives visibly different text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class TableIdsTest : public BuhSectionTest {
protected:
  // Key 70 exists in both Pay and ListPay. Part 70 belongs to payment 5, so looking up its number
  // directly in Pay would show the comment 'wrong'. The registry is filled only after
  // StartSection, which provides Section.
  void SetUp() override {
    Seed(QStringLiteral(
        "TRUNCATE Pay, ListPay;"
        "INSERT INTO Pay (KeyPay, DateReg, NumReg, SumPrc, Comm) VALUES (5, '2026-03-01', 'P-5', 250, 'pay'), (70, '2026-03-02', 'P-70', 1, 'wrong');"
        "INSERT INTO ListPay (KeyLsp, KeyPay, Comm) VALUES (70, 5, 'part');"
        "TRUNCATE AmbContract, AmbContractLst;"
        "INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Comm) VALUES (1, 'N1', '2026-01-15', 'bo');"
        "INSERT INTO AmbContractLst (Id, HdrCode, Year0) VALUES (10, 1, 123.45);"));
    StartSection();
    Section->RegisterTableIds();
  }
};

TEST_F(TableIdsTest, RegistryComparesIgnoringCase) {
  // An exact count, so registering another source means raising it.
  EXPECT_EQ(Section->TableIdCount(), 29);
  ASSERT_NE(Section->FindTableId(QStringLiteral("PAY")), nullptr);
  EXPECT_EQ(Section->FindTableId(QStringLiteral("PAY"))->TableId, QStringLiteral("Pay"));
  // Several ids can share one table: PayTax is an id of its own whose rows lie in Pay.
  EXPECT_EQ(Section->FindTableId(QStringLiteral("paytax"))->TableName, QStringLiteral("Pay"));
  // The empty id is registered too and stands for entries without a document.
  EXPECT_EQ(Section->FindTableId(QString())->Caption, U("Без документа"));
  EXPECT_EQ(Section->FindTableId(QStringLiteral("nothing")), nullptr);
  try {
    // The id differs from a registered one only in case and must still be refused; the message
    // repeats the spelling passed in.
    Section->AddTableId(QStringLiteral("x"), QStringLiteral("stordoc"), QStringLiteral("x"), QStringLiteral("x"));
    ADD_FAILURE() << "a second registration passed";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("TableId \"stordoc\" - уже есть"));
  }
}

// Each case: the entry's source and what its document shows (number/sum/comment) or the message.
TEST_F(TableIdsTest, DocumentOfAnEntry) {
  struct Case {
    const char* TableId;
    int DocId;
    const char* Shown;
  };
  // Parts lead to their header. AmbContractLst 10 takes key, number and comment from contract 1
  // but the sum 123.45 from its own row. ListPay 70 shows payment 5 with its full sum of 250 and
  // joins both comments.
  const Case cases[] = {{"", 3, "Без документа"},
                        {"Nothing", 3, "Документ не реализован в системе"},
                        {"ambcontract", 1, "Документ не реализован в системе"},
                        {"Bill", 1, "Документ не найден"},  // no such row
                        {"AmbContractLst", 10, "1:N1/123.45/bo"},
                        {"paytax", 5, "5:P-5/250/pay"},
                        {"ListPay", 70, "5:P-5/250/pay\r\npart"},
                        {"Pay", 999, "Документ не найден"}};
  for (const Case& c : cases) {
    TEntryDocument doc;
    // An empty result means the document was found and doc is filled; otherwise the text is the
    // message for the user.
    QString shown = ReadEntryDocument(*Section, c.DocId, QString::fromUtf8(c.TableId), doc);
    // The decimal comma is turned into a dot, so the expected sums hold whichever separator the
    // conversion uses.
    if (shown.isEmpty())
      shown = doc.Id.ToString() + QLatin1Char(':') + doc.NumDoc.ToString() + QLatin1Char('/') + doc.SumDoc.ToString().replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char('/') +
              doc.Comm.ToString();
    EXPECT_EQ(shown, U(c.Shown)) << c.TableId;
  }
}

// From an entry to its document: the read-only window with what the query read, or the message.
TEST_F(TableIdsTest, ShowEntryDocumentOpensTheWindowOrSaysWhy) {
  QString caption, num, date, sum, comm, id;
  bool sumShown = false;
  // The callback must be in place before the window opens. It copies the texts into locals, which
  // can still be checked once the window has closed.
  amb::test::onModal([&](QWidget* Window) {
    auto* form = qobject_cast<TFormPrvDoc*>(Window);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    num = form->ENumDoc->text();
    date = form->EDateDoc->text();
    sum = form->ESumDoc->text();
    sumShown = !form->ESumDoc->isHidden();
    comm = form->EComm->toPlainText();
    id = form->LId->text();
    EXPECT_TRUE(form->ENumDoc->isReadOnly());
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/entry-document.png")));
    // Closes the window, which lets ShowEntryDocument return.
    form->BtnCancel->click();
  });
  ShowEntryDocument(*Section, 70, QStringLiteral("LISTPAY"));
  EXPECT_TRUE(caption.startsWith(U("Платеж(разноска)"))) << caption.toStdString();
  EXPECT_EQ(num, QStringLiteral("P-5"));
  EXPECT_EQ(date, QStringLiteral("01.03.2026"));
  EXPECT_TRUE(sumShown);
  EXPECT_TRUE(sum.startsWith(QStringLiteral("250"))) << sum.toStdString();
  // The text editor gives line breaks back as a single \n, although the document's comment was
  // joined with \r\n.
  EXPECT_EQ(comm, QStringLiteral("pay\npart"));
  // The code shown is that of the payment, not the number 70 of the part the entry points to.
  EXPECT_EQ(id, U("Код: 5"));

  amb::test::ScriptedPrompter prompter;
  // One answer for each of the three calls below, which end in a message instead of a window.
  for (int i = 0; i < 3; ++i) prompter.Answer(IDOK);
  ShowEntryDocument(*Section, 1, QString());
  ShowEntryDocument(*Section, 1, QStringLiteral("AmbContract"));
  ShowEntryDocument(*Section, 999, QStringLiteral("Pay"));
  EXPECT_EQ(prompter.Texts(), (QStringList{U("Без документа"), U("Документ не реализован в системе"), U("Документ не найден")}));
}

}  // namespace

// E-mail packets of the bill list on the real test cluster: "Рассылка" driven through its menu,
// the documents printed into one PDF, and a stand-in xdg-email on PATH recording its calls.
#include "AgrSets.h"
#include "BillListTools.h"
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "BilCustomSection.h"
#include "BilPlace.h"
#include "BillsWorkstation.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "Firm.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormActPS.h"
#include "GridBil.h"
#include "GridCorCard.h"
#include "GridCustomDataSet.h"
#include "GridMessage.h"
#include "PaketSend.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "SetlPrintFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

namespace {

using namespace setlprint;

// One recorded call of the stand-in mail program.
struct TMailCall {
  QString Subject;
  QString Body;
  QStringList Attachments;
  QStringList Recipients;
};

// Action on the first modal window of class T, waiting out the windows below it.
template <class T>
void OnModalOf(std::function<void(T*)> Action) {
  amb::test::onModal([Action](QWidget* Window) {
    if (auto* w = qobject_cast<T*>(Window))
      Action(w);
    else
      OnModalOf<T>(Action);
  });
}

class PaketSendTest : public SetlPrintTest {
protected:
  void SetUp() override {
    SetlPrintTest::SetUp();
    // Contract 1 agreed with three addresses, 2 agreed with one, 3 agreed without an address,
    // 4 did not agree; bill 5's contract number carries a slash.
    Admin->Exec(U("TRUNCATE bill, listblc, listnom, listtax, listfee, listpay, pay; DELETE FROM AgrHdr WHERE AgrKey BETWEEN 9001 AND 9005;"
                  "INSERT INTO AgrHdr (AgrKey, Agreeemail, EmailAddress) VALUES"
                  " (9001, 1, E'a@client.ru\\nb@client.ru\\nc@client.ru'), (9002, 1, 'd@client.ru'), (9003, 1, NULL), (9004, 0, 'x@client.ru'),"
                  " (9005, 1, 'e@client.ru');"
                  "INSERT INTO bill (keybill, keygroup, FlgDir, NumReg, NumTrb, NumDem, DateReg, DateTrb, DateDem, PMonth, PYear, SprPay, CodePay,"
                  "                  SprRec, CodeRec, SprSrc, CodeSrc, SprDst, CodeDst, SumPrc, SumPay, SumStr, Place, KeyCnt) VALUES"
                  " (1, 1, 0, '9', '19', 'Д-1', '2026-11-01', '2026-11-02', '2026-01-10', 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 120, 0, 0, 'guard', 9001),"
                  " (2, 2, 0, '10', '20', 'Д-2', '2026-11-03', '2026-11-04', '2026-01-11', 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 240, 0, 0, 'guard', 9002),"
                  " (3, 3, 0, '11', '21', 'Д-3', '2026-11-05', NULL, NULL, 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 100, 0, 0, 'guard', 9003),"
                  " (4, 4, 0, '12', '22', 'Д-4', '2026-11-06', NULL, NULL, 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 50, 0, 0, 'guard', 9004),"
                  " (5, 5, 0, '13', '23', '7/2026', '2026-11-07', NULL, '2026-02-01', 11, 2026, 1, 601, 1, 501, 1, 501, 1, 601, 70, 0, 0, 'guard', 9005);"
                  "INSERT INTO listblc (keyBlc, KeyBill, SumAll) VALUES (11, 1, 120), (21, 2, 240), (31, 3, 100), (41, 4, 50), (51, 5, 70);"));
    Arm = MakeGuardBillsArm();
    // The stand-in mail program: every argument on a line of its own, a call closed by "@@".
    ASSERT_TRUE(Bin.isValid());
    Calls = Bin.filePath(QStringLiteral("calls"));
    QFile script(Bin.filePath(QStringLiteral("xdg-email")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s' \"$a\" | base64 -w0 >> '%1'; echo >> '%1'; done\n"
                                "echo @@ >> '%1'\nexit ${XDG_STUB_EXIT:-0}\n")
                     .arg(Calls)
                     .toUtf8());
    script.close();
    QFile::setPermissions(script.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SavedPath = qgetenv("PATH");
    qputenv("PATH", Bin.path().toUtf8() + ':' + SavedPath);
    qunsetenv("XDG_STUB_EXIT");
    SavedPrint = TBillPacketSource::PrintKind();
    // Each document a page of its own naming its kind and bill, unless the real print is wanted.
    TBillPacketSource::PrintKind() = [this](TGridBil* Grid, int Kind, bool AskAct) {
      if (RealKinds.contains(Kind)) return SavedPrint(Grid, Kind, AskAct);
      TPrinterPreview* pr = PreviewPrinter();
      pr->BeginDoc();
      pr->GetCanvas()->drawText(200, 300, QStringLiteral("Document%1bill%2").arg(Kind).arg(Grid->CurrentKey().ToInt()));
      pr->EndDoc();
      return true;
    };
    SavedInput = GridWindowHooks::InputQuery;
    GridWindowHooks::InputQuery = [this](const QString& Caption, const QString& Prompt, QString& Value) {
      Inputs << Caption + QLatin1Char('|') + Prompt;
      Value.clear();
      return false;
    };
    G = std::make_unique<TGridBil>();
    G->SetPlace(QStringLiteral("guard"));
    G->Reopen();
  }
  void TearDown() override {
    G.reset();
    TBillPacketSource::PrintKind() = SavedPrint;
    GridWindowHooks::InputQuery = SavedInput;
    qputenv("PATH", SavedPath);
    SetCurrentFirmCode(0);
    PlaceList().Clear();
    Arm.reset();
    SetlPrintTest::TearDown();
  }

  void GoTo(int Key) {
    G->GetDataSet()->Locate(QStringLiteral("KeyBill"), Variant(Key), {});
    ASSERT_EQ(G->CurrentKey().ToInt(), Key);
  }
  void Mark(std::initializer_list<int> Keys) { MarkBills(*G, Keys); }
  // The dispatch window answered with the captions ticked, OK pressed.
  // Then, when given, answers the next window the dispatch opens.
  static void Tick(const QStringList& Captions, std::function<void()> Then = {}) {
    amb::test::onModal([Captions, Then](QWidget* Window) {
      auto* form = qobject_cast<TFormPaketSend*>(Window);
      ASSERT_NE(form, nullptr) << Window->metaObject()->className();
      EXPECT_EQ(form->windowTitle(), U("Выберите отчеты для отправки"));
      EXPECT_EQ(form->BtnOk->text(), U("Отправить"));
      for (int i = 0; i < form->RepListBox->count(); ++i)
        if (Captions.contains(form->RepListBox->item(i)->text())) form->RepListBox->item(i)->setCheckState(Qt::Checked);
      if (Then) Then();
      form->BtnOk->click();
    });
  }
  void RunMenu(const char* Name) {
    QAction* item = G->findChild<QAction*>(QLatin1String(Name));
    ASSERT_NE(item, nullptr) << Name;
    G->nMail->popup(QPoint(0, 0));
    G->nMail->hide();
    ASSERT_TRUE(item->isEnabled()) << Name;
    item->trigger();
  }
  QList<TMailCall> MailCalls() {
    QList<TMailCall> out;
    QFile f(Calls);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QStringList args;
    for (const QByteArray& line : f.readAll().split('\n')) {
      if (line == "@@") {
        TMailCall c;
        for (int i = 0; i < args.size(); ++i) {
          if (args[i] == QLatin1String("--utf8")) continue;
          if (args[i] == QLatin1String("--subject")) c.Subject = args.value(++i);
          else if (args[i] == QLatin1String("--body")) c.Body = args.value(++i);
          else if (args[i] == QLatin1String("--attach")) c.Attachments << args.value(++i);
          else c.Recipients << args[i];
        }
        out << c;
        args.clear();
      } else if (!line.isEmpty()) {
        args << QString::fromUtf8(QByteArray::fromBase64(line));
      }
    }
    return out;
  }
  static QString PdfText(const QString& Pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TGridBil> G;
  QTemporaryDir Bin;
  QString Calls;
  QByteArray SavedPath;
  std::function<bool(TGridBil*, int, bool)> SavedPrint;
  std::function<bool(const QString&, const QString&, QString&)> SavedInput;
  QList<int> RealKinds;
  QStringList Inputs;
};

// The current bill: the ticked documents in list order in one PDF named by the contract, its
// three address lines three recipients, subject and body as the clerk's client reads them.
TEST_F(PaketSendTest, CurrentBillGoesAsOnePdfToEveryAddress) {
  GoTo(1);
  Tick({U("Счет-фактура БО"), U("Счет + ПП")});
  RunMenu("nMailCur");
  const QList<TMailCall> calls = MailCalls();
  ASSERT_EQ(calls.size(), 1);
  const TMailCall& c = calls[0];
  EXPECT_EQ(c.Recipients, (QStringList{U("a@client.ru"), U("b@client.ru"), U("c@client.ru")}));
  EXPECT_EQ(c.Subject, U("Документы к договору № Д-1 от 10.01.2026"));
  EXPECT_EQ(c.Body, U("Во вложенном файле следующие документы:\n\n"
                      "Счет № 19 от 02.11.2026\n"
                      "Счет-фактура(БО) № 9 от 01.11.2026\n"
                      "\nК договору № Д-1 от 10.01.2026\n"));
  ASSERT_EQ(c.Attachments.size(), 1);
  EXPECT_EQ(QFileInfo(c.Attachments[0]).fileName(), U("Документы_по_договору_№Д-1.pdf"));
  // The mail program reads the file after xdg-email returns: it is still there.
  ASSERT_TRUE(QFile::exists(c.Attachments[0]));
  const QString text = PdfText(c.Attachments[0]);
  EXPECT_LT(text.indexOf(QStringLiteral("Document3bill1")), text.indexOf(QStringLiteral("Document4bill1"))) << text.toStdString();
  EXPECT_GE(text.indexOf(QStringLiteral("Document3bill1")), 0) << text.toStdString();
  EXPECT_EQ(PacketLogLines().value(PacketLogLines().size() - 2), PacketHandedLine);
  EXPECT_EQ(PacketLogLines().last(), U("Рассылка завершена."));
  EXPECT_TRUE(Prompter.Texts().isEmpty()) << Prompter.Texts().join(QLatin1Char('|')).toStdString();
}

// A slash of the contract number stays inside the packet's folder.
TEST_F(PaketSendTest, ContractNumberWithSlashStaysInTheFolder) {
  EXPECT_EQ(ContractPacketFileName(U("7/2026")), U("Документы_по_договору_№7_2026.pdf"));
  EXPECT_EQ(ContractPacketFileName(U("..\\x")), U("Документы_по_договору_№.._x.pdf"));
  GoTo(5);
  Tick({U("Счет БО")});
  RunMenu("nMailCur");
  const QList<TMailCall> calls = MailCalls();
  ASSERT_EQ(calls.size(), 1);
  ASSERT_EQ(calls[0].Attachments.size(), 1);
  const QFileInfo file(calls[0].Attachments[0]);
  EXPECT_TRUE(file.exists());
  EXPECT_TRUE(file.absoluteFilePath().startsWith(QDir(PacketFolder()).absolutePath() + QLatin1Char('/')));
  EXPECT_EQ(file.fileName(), U("Документы_по_договору_№7_2026.pdf"));
}

// The act window cancelled stops the whole dispatch: nothing goes to the mail program.
TEST_F(PaketSendTest, CancelledActSendsNothing) {
  RealKinds = {0};
  GoTo(2);
  Tick({U("Акт сдачи - приемки"), U("Счет + ПП"), U("Счет-фактура")}, [] {
    OnModalOf<TFormActPS>([](TFormActPS* act) {
    EXPECT_FALSE(act->EBrTyt->isVisibleTo(act));
    EXPECT_FALSE(act->PCapts->isVisibleTo(act));
    act->BtnCancel->click();
    });
  });
  RunMenu("nMailCur");
  EXPECT_TRUE(MailCalls().isEmpty());
  ASSERT_FALSE(PacketLogLines().isEmpty());
  EXPECT_EQ(PacketLogLines().last(), U("Операция прервана."));
  EXPECT_FALSE(PacketLogLines().contains(PacketHandedLine));
}

// Consent and address decide before any window: the system's texts, and the input box first
// when the contract agreed without an address.
TEST_F(PaketSendTest, ConsentAndAddress) {
  struct Row {
    int Key;
    const char* Message;
    bool Asked;
  };
  const Row rows[] = {
      {4, "У клиента МБОУ Школа № 1 не подписано согласие на e-mail оповещение", false},
      {3, "У клиента МБОУ Школа № 1 не найдено электронных адресов", true},
  };
  for (const Row& r : rows) {
    Prompter.Clear();
    Prompter.Answer(IDOK);
    Inputs.clear();
    GoTo(r.Key);
    RunMenu("nMailCur");
    EXPECT_EQ(Prompter.Texts(), QStringList{U(r.Message)}) << r.Key;
    EXPECT_EQ(Inputs, r.Asked ? QStringList{U("Введите электронный адрес.|Внимание!")} : QStringList()) << r.Key;
  }
  EXPECT_TRUE(MailCalls().isEmpty());
}

// The marked run: one packet per marked bill in list order, each with the three documents in
// list order, and the bills without consent or address logged and skipped; the marks stay.
TEST_F(PaketSendTest, MarkedBillsEachGetTheirPacket) {
  Mark({1, 2, 3, 4});
  Tick({U("Счет + ПП"), U("Счет-фактура"), U("Счет-фактура БО")});
  RunMenu("nMailSel");
  const QList<TMailCall> calls = MailCalls();
  ASSERT_EQ(calls.size(), 2);
  const int keys[] = {1, 2};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(calls[i].Attachments.size(), 1) << i;
    const QString text = PdfText(calls[i].Attachments[0]);
    const int a = text.indexOf(QStringLiteral("Document3bill%1").arg(keys[i]));
    const int b = text.indexOf(QStringLiteral("Document2bill%1").arg(keys[i]));
    const int d = text.indexOf(QStringLiteral("Document4bill%1").arg(keys[i]));
    EXPECT_TRUE(a >= 0 && a < b && b < d) << i << text.toStdString();
    EXPECT_EQ(calls[i].Body.count(QLatin1Char('\n')), 7) << calls[i].Body.toStdString();
  }
  EXPECT_EQ(calls[1].Recipients, QStringList{U("d@client.ru")});
  const QStringList log = PacketLogLines();
  EXPECT_TRUE(log.contains(U("   Ошибка при формировании пакета.(У клиента МБОУ Школа № 1 не найдено электронных адресов)")))
      << log.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(log.contains(U("   Ошибка при формировании пакета.(У клиента МБОУ Школа № 1 не подписано согласие на e-mail оповещение)")));
  EXPECT_EQ(log.count(QStringLiteral("   ") + PacketHandedLine), 2);
  EXPECT_EQ(log.last(), U("Рассылка завершена."));
  EXPECT_EQ(G->Grid->SelectedRows().Count(), 4);
  EXPECT_TRUE(Inputs.isEmpty());
}

// xdg-email's failures read as the mail interface's texts; without it the file stays and the
// clerk learns its path.
TEST_F(PaketSendTest, MailProgramFailures) {
  const QString file = Bin.filePath(QStringLiteral("p.pdf"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("%PDF");
  f.close();
  struct Row {
    const char* Exit;
    const char* Error;
  };
  const Row rows[] = {
      {"0", ""},
      {"2", "Ошибка при отправлении письма: ATTACHMENT_NOT_FOUND"},
      {"3", "Ошибка при отправлении письма: Ошибка (FAILURE). Возможно не запущена почтовая программа"},
      {"5", "Ошибка при отправлении письма: ATTACHMENT_OPEN_FAILURE"},
      {"9", "Ошибка при отправлении письма: Неизвестная ошибка"},
  };
  for (const Row& r : rows) {
    qputenv("XDG_STUB_EXIT", r.Exit);
    QString error;
    EXPECT_EQ(SendPacketMail(U("a@b.ru"), file, true, error, U("b"), U("s")), QByteArray(r.Exit) == "0") << r.Exit;
    EXPECT_EQ(error, U(r.Error)) << r.Exit;
    EXPECT_TRUE(QFile::exists(file));
  }
  qunsetenv("XDG_STUB_EXIT");
  const auto saved = TMapiControl::FindMailProgram;
  TMapiControl::FindMailProgram = [] { return QString(); };
  QString error;
  EXPECT_FALSE(SendPacketMail(U("a@b.ru"), file, true, error, U("b"), U("s")));
  TMapiControl::FindMailProgram = saved;
  EXPECT_TRUE(error.endsWith(file)) << error.toStdString();
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(MapiErrorText(7), U("Неизвестная ошибка"));
}

// Nothing ticked keeps the window open with its message.
TEST_F(PaketSendTest, NothingTickedKeepsTheWindow) {
  GoTo(1);
  TBillPacketSource source(G.get());
  TFormPaketSend form;
  form.Source = &source;
  form.StartFlag = true;
  form.FillKinds();
  ASSERT_EQ(form.RepListBox->count(), 5);
  bool closed = true;
  Prompter.Answer(IDOK);
  amb::test::onModal([&](QWidget* Window) {
    form.BtnOk->click();
    closed = !Window->isVisible();
    form.RepListBox->item(0)->setCheckState(Qt::Checked);
    form.RepListBox->item(3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(amb::test::grabPng(Window, amb::test::screensFolder() + QStringLiteral("/FormPaketSend.png")));
    if (!closed) form.BtnCancel->click();
  });
  form.ShowModal();
  EXPECT_FALSE(closed);
  EXPECT_EQ(Prompter.Texts(), QStringList{U("Выберите документ для отправки")});
}

}  // namespace

namespace {

// The real mail prints of two marked bills: each packet one PDF with the act, the account and
// the invoice with object lines, in that order.
TEST_F(PaketSendTest, MarkedBillsWithRealPrints) {
  RealKinds = {0, 1, 4};
  Mark({1, 2});
  Tick({U("Акт сдачи - приемки"), U("Счет БО"), U("Счет-фактура БО")});
  RunMenu("nMailSel");
  const QList<TMailCall> calls = MailCalls();
  ASSERT_EQ(calls.size(), 2) << PacketLogLines().join(QLatin1Char('|')).toStdString();
  const char* const contracts[] = {"по договору № Д-1 от 10.01.2026", "по договору № Д-2 от 11.01.2026"};
  const char* const accounts[] = {"СЧЕТ № 19", "СЧЕТ № 20"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(calls[i].Attachments.size(), 1);
    const QString text = PdfText(calls[i].Attachments[0]).simplified();
    const int act = text.indexOf(U("АКТ сдачи - приемки"));
    const int account = text.indexOf(U(accounts[i]));
    const int invoice = text.indexOf(U("СЧЕТ-ФАКТУРА №"));
    EXPECT_TRUE(act >= 0 && act < account && account < invoice) << i << text.toStdString();
    EXPECT_TRUE(text.contains(U(contracts[i]))) << i;
  }
}

}  // namespace

namespace {

// "Отмена" of the log during the first packet: that packet goes, the run stops before the next.
TEST_F(PaketSendTest, BreakInTheLogStopsTheMarkedRun) {
  const auto print = TBillPacketSource::PrintKind();
  TBillPacketSource::PrintKind() = [print](TGridBil* Grid, int Kind, bool AskAct) {
    if (GridMessage && !GridMessage->Broken) GridMessage->BtnBreak->click();
    return print(Grid, Kind, AskAct);
  };
  Mark({1, 2});
  Tick({U("Счет БО")});
  RunMenu("nMailSel");
  EXPECT_EQ(MailCalls().size(), 1);
  EXPECT_EQ(PacketLogLines().last(), U("Операция прервана.")) << PacketLogLines().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(GridMessage, nullptr);
  EXPECT_EQ(G->Grid->SelectedRows().Count(), 2);
}

}  // namespace

namespace {

// The correspondent card's "Рассылка": its act printed for mail into "Акт_сверки.pdf", the
// subject and body of the card.
TEST_F(PaketSendTest, CorrespondentCardMailsItsAct) {
  TGridCorCard card;
  card.FltDate->SetMinValue(TDateTime::EncodeDate(2026, 11, 1).Value());
  card.FltDate->SetMaxValue(TDateTime::EncodeDate(2026, 11, 30).Value());
  card.FltCor->SetSprNum(1);
  card.FltCor->SetValueWithText(Variant(601), U("Плательщик (601)"));
  card.FltCor->SetValueOn(1, true);
  card.ShowPlain();
  card.Reopen();
  ASSERT_NE(card.nMail, nullptr) << "setl mails the card";
  Tick({U("Акт сверки")});
  card.nMail->trigger();
  const QList<TMailCall> calls = MailCalls();
  ASSERT_EQ(calls.size(), 1) << Prompter.Texts().join(QLatin1Char('|')).toStdString();
  const TMailCall& c = calls[0];
  EXPECT_EQ(c.Recipients, (QStringList{U("a@client.ru"), U("b@client.ru"), U("c@client.ru")})) << "the consent of bill 1's contract";
  EXPECT_EQ(c.Subject, U("Акт сверки"));
  EXPECT_EQ(c.Body, U("Во вложенном файле следующие документы:\n\nАкт сверки ") +
                        PeriodText(false, TDateTime::EncodeDate(2026, 11, 1), TDateTime::EncodeDate(2026, 11, 30)) + U("\n\nАкт сверки\n"));
  ASSERT_EQ(c.Attachments.size(), 1);
  EXPECT_EQ(QFileInfo(c.Attachments[0]).fileName(), U("Акт_сверки.pdf"));
  const QString text = PdfText(c.Attachments[0]);
  EXPECT_TRUE(text.contains(U("АКТ СВЕРКИ РАСЧЕТОВ"))) << text.toStdString();
  EXPECT_TRUE(text.contains(U("Плательщик"))) << text.toStdString();
}

}  // namespace

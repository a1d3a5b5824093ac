/*
 * Prints the ticked documents of a bill or a correspondent card into one PDF and hands it to the
 * mail program as an attachment. A packet source lists the documents, words their lines and prints
 * them; PrintPacket sends the ticked ones through the preview printer, redirected to a file, and
 * SendPacketMail starts the mail program on the result. For one bill or card the dispatch runs
 * while the window is closing; for marked bills the window closes first and the grid rows are then
 * walked one by one. Seal images are loaded before printing. The log lines, seal images and
 * temporary folder are program-wide state, so the code expects one run at a time.
 */
#include "PaketSend.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbVariant.h"
#include "BillListPrint.h"
#include "MetafilePicture.h"
#include "OfficeConvert.h"
#include "BillPrintService.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FormActPS.h"
#include "GridCustomDataSet.h"
#include "GridBil.h"
#include "GridCorCard.h"
#include "GridMessage.h"
#include "PrActPsForm.h"
#include "PrRefPayForm.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WaitCursor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

// Both the single dispatch and the run over marked bills write this line on success. It says the
// mail program took the packet, not that the letter has left.
const QString PacketHandedLine = QStringLiteral("Пакет передан почтовой программе.");

// Asked before an invoice or an account is printed with AskAct set; false cancels the packet.
// While it is empty the answer counts as yes.
std::function<bool()> PacketManualInputHook;

namespace {

const QString kLogCaption = QStringLiteral("Электронная рассылка документов.");
const QString kStopped = QStringLiteral("Операция прервана.");
const QString kMailError = QStringLiteral("Ошибка при отправлении письма: ");

// Made on first use by PacketFolder and kept until the program ends, when QTemporaryDir deletes it
// with its content. The PDFs thus outlive the dispatch, and a compose window still open can read
// its attachment.
std::unique_ptr<QTemporaryDir>& Folder() {
  static std::unique_ptr<QTemporaryDir> dir;
  return dir;
}

// A copy of the log that outlives the window, read through PacketLogLines; StartLog empties it.
QStringList& LogLines() {
  static QStringList lines;
  return lines;
}

// The clerk broke the run in the log window, which is gone by then.
struct TLogBroken {};

// The line is stored before the break is looked at, so the line at which a run stops is still in
// LogLines. TLogBroken has no base class, so handlers for EAmbError let it through and it ends the
// whole run, not just one bill.
void Log(const QString& Line) {
  LogLines() << Line;
  if (GridMessage && GridMessage->Broken) {
    TGridMessage::FreeLog();
    throw TLogBroken();
  }
  TGridMessage::AddLine(Line);
}

// The log of a dispatch, shown only when the clerk asked for it.
void StartLog(bool Shown) {
  // The window is created even when it is not to be seen, and then hidden; Log writes the same way
  // in both cases.
  LogLines().clear();
  TGridMessage* log = TGridMessage::Start(kLogCaption, true, false, true);
  if (log && !Shown) log->hide();
}

// A log that was shown is finished; a hidden one is freed, as nobody could close it.
void EndLog(bool Shown) {
  if (Shown && GridMessage)
    TGridMessage::Finish();
  else
    TGridMessage::FreeLog();
}

// The program's printer writing into one file for the time of a packet, then as before.
class TPdfTarget {
public:
  // FSaved is read from FPrinter, so FPrinter has to stay declared before it. Removing an earlier
  // file of that name lets PrintPacket take the file's presence as proof that this batch wrote it.
  explicit TPdfTarget(const QString& Path) : FPrinter(PreviewPrinter()), FSaved(FPrinter->PdfFileName) {
    QFile::remove(Path);
    FPrinter->PdfFileName = Path;
    FPrinter->BeginBatch();
  }
  // Leaving without Finish, by a cancelled document or an exception, aborts the batch. The former
  // file name comes back either way, or later prints would go into the packet's path.
  ~TPdfTarget() {
    if (FOpen) FPrinter->Abort();
    FPrinter->PdfFileName = FSaved;
  }
  // FOpen is cleared first, so an exception from EndBatch does not make the destructor abort a
  // batch already being ended.
  void Finish() {
    FOpen = false;
    FPrinter->EndBatch();
  }

private:
  TPrinterPreview* FPrinter;
  QString FSaved;
  bool FOpen = true;
};

int CurrentKey(TGridTools* Grid) {
  Variant key;
  Grid->GetCurrentKey(key);
  return key.ToInt();
}

// A missing dataset, a missing field and a null all give an empty text. The field's name decides
// the format: "Datedem" starts with "Date" and is written by DateToStrDmy, "Numdem" is returned as
// trimmed text.
QString FieldText(TDataSet* Ds, const QString& Name) {
  const TField* f = Ds ? Ds->FindField(Name) : nullptr;
  if (!f || f->IsNull()) return QString();
  if (Name.startsWith(QLatin1String("Date"), Qt::CaseInsensitive)) return DateToStrDmy(f->AsDateTime());
  return f->AsString().trimmed();
}

// The act window of a mail act: the act date from the bill, its month as the period.
TFormActPS* PrepareMailAct(TGridBil* Grid) {
  TFormActPS* dialog = ActOptionsForm();
  TDataSet* ds = Grid->GetDataSet();
  const TField* reg = ds ? ds->FindField(QStringLiteral("DateReg")) : nullptr;
  // A bill without a registration date gets an act of today. The period is the whole month of that
  // day: for 15 February of a leap year it runs from the 1st to the 29th.
  const QDate d = reg && !reg->IsNull() ? reg->AsDateTime().ToDate() : QDate::currentDate();
  dialog->SetActDate(TDateTime::FromDate(d));
  dialog->SetDateBeg(TDateTime::FromDate(QDate(d.year(), d.month(), 1)));
  dialog->SetDateEnd(TDateTime::FromDate(QDate(d.year(), d.month(), d.daysInMonth())));
  dialog->EBrTyt->setVisible(false);
  dialog->PCapts->setVisible(false);
  dialog->PDateForAct->setVisible(true);
  return dialog;
}

bool ManualName() { return !PacketManualInputHook || PacketManualInputHook(); }

// Kind is the number from BillMailKinds, not the position in the list. False means the clerk
// cancelled, and PrintPacket then gives up the entire packet; a kind not listed here prints
// nothing and lets the packet go on.
bool DefaultPrintKind(TGridBil* Grid, int Kind, bool AskAct) {
  switch (Kind) {
    case 0: {
      TFormActPS* dialog = PrepareMailAct(Grid);
      // With AskAct off the window is not shown, but PrepareMailAct has already put this bill's
      // dates into it, so an act in a run over many bills does not keep the dates of the previous
      // one.
      if (AskAct && dialog->ShowModal() != mrOk) return false;
      PrintActPS(CurrentKey(Grid), 1, &TypeSealImages().SealWithSign);
      return true;
    }
    case 1:
      PrintGridFullDocs(false, Grid, false, true);
      return true;
    case 2:
      if (AskAct && !ManualName()) return false;
      PrintGridInvoices(false, Grid, true);
      return true;
    case 3:
      if (AskAct && !ManualName()) return false;
      PrintGridAccountsWithSample(false, Grid, BillPrintChoices().BillPrintDate, true);
      return true;
    case 4:
      PrintGridFullDocs(false, Grid, true, true);
      return true;
    default:
      return true;
  }
}

// One address per line; blank lines are dropped, and trimming also takes off the carriage return
// of a Windows line end.
QStringList AddressLines(const QString& Text) {
  QStringList out;
  for (const QString& line : Text.split(QLatin1Char('\n'))) {
    const QString a = line.trimmed();
    if (!a.isEmpty()) out << a;
  }
  return out;
}

}  // namespace

// The order of the rows is the order of the lines in the window and of the documents in the PDF.
// Kind is independent of it: the second row has kind 3. NumberField and DateField name the dataset
// fields that DocumentLine puts after the prefix.
QList<TDataForSendMail> BillMailKinds() {
  struct Row {
    const char* Caption;
    int Kind;
    const char* Prefix;
    const char* Number;
    const char* Date;
  };
  static const Row rows[] = {
      {"Акт сдачи - приемки", 0, "Акт к договору №", "Numdem", "Datedem"},
      {"Счет + ПП", 3, "Счет №", "Numtrb", "Datetrb"},
      {"Счет-фактура", 2, "Счет фактура №", "Numreg", "Datereg"},
      {"Счет БО", 1, "Счет(БО) №", "Numtrb", "Datetrb"},
      {"Счет-фактура БО", 4, "Счет-фактура(БО) №", "Numreg", "Datereg"},
  };
  QList<TDataForSendMail> out;
  for (const Row& r : rows) {
    TDataForSendMail item;
    item.Caption = QString::fromUtf8(r.Caption);
    item.Kind = r.Kind;
    // Stops at the first report configuration whose caption equals this one, case ignored; without
    // a match Config stays unset.
    for (int i = 0; i < RepCfgList().Count() && !item.Config; ++i)
      if (RepCfgList().Items(i)->Caption.compare(item.Caption, Qt::CaseInsensitive) == 0) item.Config = RepCfgList().Items(i);
    item.LinePrefix = QString::fromUtf8(r.Prefix);
    item.NumberField = QString::fromLatin1(r.Number);
    item.DateField = QString::fromLatin1(r.Date);
    out << item;
  }
  return out;
}

// QTemporaryDir replaces the XXXXXX with characters that make the name unique, so two running
// copies of the program do not share a folder.
QString PacketFolder() {
  if (!Folder()) Folder() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ambrel-packets-XXXXXX"));
  return Folder()->path();
}

// The first packet goes to ".../1", the second to ".../2". Two bills of one contract have the same
// file name, and without separate folders the later PDF would replace one the mail program may
// still be reading.
QString NewPacketFolder() {
  static int n = 0;
  const QString path = PacketFolder() + QLatin1Char('/') + QString::number(++n);
  QDir().mkpath(path);
  return path;
}

// A slash in the number would be taken as a folder that does not exist: "12/34" becomes
// "Документы_по_договору_№12_34.pdf".
QString ContractPacketFileName(const QString& Numdem) {
  QString n = Numdem;
  n.replace(QLatin1Char('/'), QLatin1Char('_'));
  n.replace(QLatin1Char('\\'), QLatin1Char('_'));
  return QStringLiteral("Документы_по_договору_№") + n + QStringLiteral(".pdf");
}

// Picture is blank unless true is returned. No row or an empty image gives false without a
// message; other failures are shown here. A missing office program is the exception: when
// OfficeMissing is given its text goes there instead, and the caller does the telling.
bool LoadSealImage(TAmbQuery* Query, int TypeSeal, QPixmap& Picture, QString* OfficeMissing) {
  Picture = QPixmap();
  try {
    Query->Close();
    Query->SQL().Clear();
    // Among several seals of one type the one with the lowest ID is used.
    Query->SQL().Add(QStringLiteral("SELECT ID, ImSeal FROM EcSeal WHERE TypeSeal=") + SqlIntLiteral(TypeSeal) +
                     QStringLiteral(" ORDER BY ID LIMIT 1"));
    Query->Open();
    if (Query->IsEmpty()) {
      Query->Close();
      return false;
    }
    const QByteArray blob = Query->FieldByName(QStringLiteral("ImSeal"))->AsBytes();
    Query->Close();
    if (blob.isEmpty()) return false;
    // A metafile seal the suite cannot draw is drawn by the office program; one neither draws is
    // not loaded, and the form prints without it.
    const QString failed = QStringLiteral("Не удалось загрузить изображение печати ") + QString::number(TypeSeal);
    QImage image;
    try {
      image = PictureFromBytes(blob);
    } catch (const EOfficeMissing& e) {
      // Thrown inside the outer try, so it is caught below and shown as a message; it does not
      // reach the caller.
      if (!OfficeMissing) throw EAmbError(e.Message() + QLatin1Char('\n') + failed);
      *OfficeMissing = e.Message();
      return false;
    } catch (const EOfficeConvert&) {
    }
    // Reached with a null image also when the conversion failed in the handler above, so both
    // cases end in the same message.
    if (image.isNull()) throw EAmbError(failed);
    Picture = QPixmap::fromImage(image);
    return true;
  } catch (const EAmbError& e) {
    Picture = QPixmap();
    ShowMessage(e.Message());
    return false;
  }
}

// Fills the shared pictures anew at each dispatch; a seal that cannot be loaded is left blank, not
// with its former image.
void LoadSealImages(const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  TSealImages& s = TypeSealImages();
  // Without the office program every metafile seal fails for the one reason, told once.
  QStringList missing;
  QString why;
  for (auto [type, picture] : {std::pair{0, &s.SealWithSign}, {4, &s.SealOnly}, {1, &s.Head}, {2, &s.ChiefAcc}}) {
    QString missingOffice;
    // Other failures leave missingOffice empty, as LoadSealImage has shown them itself. If types 0
    // and 1 lack the office program, the one message below ends its list with "0, 1".
    if (!LoadSealImage(&q, type, *picture, &missingOffice) && !missingOffice.isEmpty()) {
      missing << QString::number(type);
      why = missingOffice;
    }
  }
  if (!missing.isEmpty())
    ShowMessage(why + QStringLiteral("\nНе удалось загрузить изображение печати ") + missing.join(QStringLiteral(", ")) +
                QStringLiteral(": документы печатаются без него."));
}

// Codes without a case of their own, such as 7 or the 99 from MapiCodeOfXdgEmail, give the unknown
// error text. Zero means success and is not passed here by Send.
QString MapiErrorText(int Code) {
  switch (Code) {
    case 1: return QStringLiteral("Пользователь отменил отправку письма.");
    case 2: return QStringLiteral("Ошибка (FAILURE). Возможно не запущена почтовая программа");
    case 3: return QStringLiteral("LOGON_FAILURE");
    case 4: return QStringLiteral("DISK_FULL");
    case 5: return QStringLiteral("INSUFFICIENT_MEMORY");
    case 6: return QStringLiteral("ACCESS_DENIED");
    case 8: return QStringLiteral("TOO_MANY_SESSIONS");
    case 9: return QStringLiteral("TOO_MANY_FILES");
    case 10: return QStringLiteral("TOO_MANY_RECIPIENTS");
    case 11: return QStringLiteral("ATTACHMENT_NOT_FOUND");
    case 12: return QStringLiteral("ATTACHMENT_OPEN_FAILURE");
    case 13: return QStringLiteral("ATTACHMENT_WRITE_FAILURE");
    case 14: return QStringLiteral("UNKNOWN_RECIPIENT");
    case 15: return QStringLiteral("BAD_RECIPTYPE");
    case 16: return QStringLiteral("NO_MESSAGES");
    case 17: return QStringLiteral("INVALID_MESSAGE");
    case 18: return QStringLiteral("TEXT_TOO_LARGE");
    case 19: return QStringLiteral("INVALID_SESSION");
    case 20: return QStringLiteral("TYPE_NOT_SUPPORTED");
    case 21: return QStringLiteral("AMBIGUOUS_RECIPIENT");
    case 22: return QStringLiteral("MESSAGE_IN_USE");
    case 23: return QStringLiteral("NETWORK_FAILURE");
    case 24: return QStringLiteral("INVALID_EDITFIELDS");
    case 25: return QStringLiteral("INVALID_RECIPS");
    case 26: return QStringLiteral("NOT_SUPPORTED");
    default: return QStringLiteral("Неизвестная ошибка");
  }
}

// Translates the exit status of xdg-email into the codes MapiErrorText words. The result is never
// 1, so a failed program is not reported as the user's refusal.
int MapiCodeOfXdgEmail(int ExitStatus) {
  switch (ExitStatus) {
    case 0: return 0;               // the compose window is open
    case 1: return 17;              // a malformed call
    case 2: return 11;              // the attachment is not there
    case 3: return 2;               // no mail program to run
    case 4: return 2;               // the mail program failed
    case 5: return 12;              // the attachment cannot be read
    case -1: return 2;              // xdg-email did not start
    default: return 99;             // none of its own, an unknown error
  }
}

// A replaceable function that returns the exit status; -1 stands for a program that did not start
// within ten seconds. A crash counts as status 4, which becomes code 2, a general failure.
std::function<int(const QString&, const QStringList&)> TMapiControl::RunProgram = [](const QString& Program,
                                                                                     const QStringList& Arguments) {
  QProcess p;
  p.start(Program, Arguments);
  if (!p.waitForStarted(10000)) return -1;
  // Waits without a time limit, so the caller is held until the program ends.
  p.waitForFinished(-1);
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 4;
};

// An empty result means xdg-email is not on the search path.
std::function<QString()> TMapiControl::FindMailProgram = [] {
  return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
};

// Builds the command line; empty subject and body are left out. DisplayFileName is refilled from
// the attachments, so repeated calls do not pile up names.
QStringList TMapiControl::Arguments() {
  QStringList args{QStringLiteral("--utf8")};
  if (!Subject.isEmpty()) args << QStringLiteral("--subject") << Subject;
  if (!Body.isEmpty()) args << QStringLiteral("--body") << Body;
  for (const QString& a : CopyTo) args << QStringLiteral("--cc") << a;
  for (const QString& a : BlindCopyTo) args << QStringLiteral("--bcc") << a;
  DisplayFileName.clear();
  for (const QString& f : AttachedFiles) {
    DisplayFileName << QFileInfo(f).fileName();
    args << QStringLiteral("--attach") << f;
  }
  // The recipients are plain arguments without an option name and come after the options.
  args << Recipients;
  return args;
}

// At most one of the handlers is called, and before Send returns. Code starts at 1, so without a
// mail program OnUserAbort gets the call.
void TMapiControl::Send() {
  const QString program = FindMailProgram ? FindMailProgram() : QString();
  int code = 1;
  if (!program.isEmpty()) code = MapiCodeOfXdgEmail(RunProgram(program, Arguments()));
  if (code == 0) {
    if (OnSuccess) OnSuccess(this);
  } else if (code == 1) {
    if (OnUserAbort) OnUserAbort(this, code);
  } else if (OnMapiError) {
    OnMapiError(this, code);
  }
}

// Success is an empty ErrorText: the handler below fills it for an abort or an error, and nothing
// fills it otherwise. FilePath is left in place in both cases.
bool SendPacketMail(const QString& Recipients, const QString& FilePath, bool ShowDialog, QString& ErrorText,
                    const QString& Body, const QString& Subject) {
  ErrorText.clear();
  TMapiControl mail;
  mail.Recipients = AddressLines(Recipients);
  mail.Body = Body;
  mail.Subject = Subject;
  mail.AttachedFiles << FilePath;
  mail.ShowDialog = ShowDialog;
  // Without a mail program the file stays where it is, and the clerk is told where.
  if (!mail.FindMailProgram || mail.FindMailProgram().isEmpty()) {
    ErrorText = kMailError + MapiErrorText(2) + QStringLiteral(". Файл пакета: ") + QDir::toNativeSeparators(FilePath);
    return false;
  }
  // Holds ErrorText by reference, which is valid because the handlers run inside mail.Send().
  const auto fail = [&ErrorText](TMapiControl*, int Code) { ErrorText = kMailError + MapiErrorText(Code); };
  mail.OnUserAbort = fail;
  mail.OnMapiError = fail;
  mail.Send();
  return ErrorText.isEmpty();
}

const QStringList& PacketLogLines() { return LogLines(); }

QString PacketBodyStart() { return QStringLiteral("Во вложенном файле следующие документы:\n\n"); }

// Adds one line per ticked document to Body and prints it into the same batch. On false the
// printer's batch is aborted by the target's destructor, and Body is left with the lines so far;
// the callers then drop it.
bool PrintPacket(TPacketSource& Source, const QString& FilePath, QString& Body) {
  TPdfTarget target(FilePath);
  for (const TDataForSendMail& item : Source.MailKinds()) {
    if (!item.Selected) continue;
    Body += Source.DocumentLine(item) + QLatin1Char('\n');
    if (!Source.PrintDocument(item)) return false;
    // Lets waiting window events be handled between two documents, as the printing itself holds
    // the main thread.
    QCoreApplication::processEvents();
  }
  // Must come before the check for the file, since the batch is still open until then.
  target.Finish();
  if (!QFile::exists(FilePath)) throw EAmbError(QStringLiteral("Файл пакета не создан: ") + QDir::toNativeSeparators(FilePath));
  return true;
}

// ---- the dispatch window ----

TFormPaketSend::TFormPaketSend(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPaketSend"));
  DesignCaption = QStringLiteral("Выберите отчеты для отправки");
  FixedCaptions = true;
  setWindowTitle(DesignCaption);
  auto* body = new QWidget(this);
  auto* l = new QVBoxLayout(body);
  l->setContentsMargins(4, 4, 4, 4);
  RepListBox = new QListWidget(body);
  RepListBox->setObjectName(QStringLiteral("RepListBox"));
  l->addWidget(RepListBox, 1);
  CheckBoxLog = new QCheckBox(QStringLiteral("Показать лог"), body);
  CheckBoxLog->setObjectName(QStringLiteral("CheckBoxLog"));
  l->addWidget(CheckBoxLog);
  AddControl(body, 1);
  BtnOk->setText(QStringLiteral("Отправить"));
  resize(340, 260);
}

void TFormPaketSend::GetOkCaption(QString& Text) { Text = QStringLiteral("Отправить"); }

// Source has to be set first, or the list stays empty. The lines stand in the order of MailKinds,
// which CloseQuery relies on when it copies the ticks back by index.
void TFormPaketSend::FillKinds() {
  RepListBox->clear();
  if (!Source) return;
  for (const TDataForSendMail& item : Source->MailKinds()) {
    auto* line = new QListWidgetItem(item.Caption, RepListBox);
    line->setData(Qt::UserRole, item.Kind);
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    line->setCheckState(Qt::Unchecked);
  }
}

// Acts when the window closes with OK and the base class agrees. No tick keeps the window open
// with a message. Otherwise the ticks go into the source's kinds, and with StartFlag the dispatch
// runs right here, before the window is gone; its result does not stop the closing.
void TFormPaketSend::CloseQuery(bool& CanClose) {
  TChildFormAvto::CloseQuery(CanClose);
  if (!CanClose || ModalResult() != mrOk) return;
  int ticked = 0;
  for (int i = 0; i < RepListBox->count(); ++i)
    if (RepListBox->item(i)->checkState() == Qt::Checked) ++ticked;
  if (ticked == 0) {
    ShowMessage(QStringLiteral("Выберите документ для отправки"));
    CanClose = false;
    return;
  }
  if (Source) {
    QList<TDataForSendMail>& kinds = Source->MailKinds();
    for (int i = 0; i < kinds.size() && i < RepListBox->count(); ++i)
      kinds[i].Selected = RepListBox->item(i)->checkState() == Qt::Checked;
  }
  if (StartFlag) Dispatch();
}

// Works in two stages: the first try prepares, prints and mails, the second writes the outcome to
// the log. An error ends up as its text followed by the stop line; a cancelled document leaves no
// error and gives the stop line alone.
bool TFormPaketSend::Dispatch() {
  const bool shown = CheckBoxLog->isChecked();
  QString error;
  bool done = false;
  StartLog(shown);
  try {
    Log(QStringLiteral("Отправка пакета документов по текущему требованию на электронный адрес."));
    Log(QStringLiteral("Старт."));
    // Has to precede PrintPacket, as the printed forms take their seals from these shared
    // pictures.
    LoadSealImages(CurrentDatabaseName());
    const QString path = NewPacketFolder() + QLatin1Char('/') + Source->PacketFileName();
    const QString subject = Source->Subject();
    QString body = PacketBodyStart();
    Log(QStringLiteral("Запуск виртуального принтера."));
    if (PrintPacket(*Source, path, body)) {
      Log(QStringLiteral("Пакет сформирован."));
      body += QLatin1Char('\n') + Source->ClosingLine() + QLatin1Char('\n');
      Log(QStringLiteral("Запуск почтовой программы.ОЖИДАЕМ ПОДТВЕРЖДЕНИЕ ОТПРАВКИ!"));
      TWaitCursor wait;
      done = SendPacketMail(Addresses, path, true, error, body, subject);
    }
  } catch (const TLogBroken&) {
    // Log has already freed the window, so the stop is added to the stored lines directly.
    LogLines() << kStopped;
    return false;
  } catch (const EAbort&) {
  } catch (const EAmbError& e) {
    error = e.Message();
  }
  try {
    if (!error.isEmpty()) Log(error);
    if (done) {
      Log(PacketHandedLine);
      Log(QStringLiteral("Рассылка завершена."));
    } else {
      Log(kStopped);
    }
  } catch (const TLogBroken&) {
    return false;
  }
  EndLog(shown);
  return done;
}

// ---- the correspondent card's packet ----

TCorCardPacketSource::TCorCardPacketSource(TGridCorCard* Card) : FCard(Card) {
  // The card has a single document, so PrintDocument does not look at the item. Kind 5 is outside
  // the numbers BillMailKinds uses.
  TDataForSendMail act;
  act.Caption = QStringLiteral("Акт сверки");
  act.Kind = 5;
  act.LinePrefix = QStringLiteral("Акт сверки");
  FKinds << act;
}

QString TCorCardPacketSource::DocumentLine(const TDataForSendMail& Item) {
  return Item.LinePrefix + QLatin1Char(' ') + PeriodText(false, FCard->PeriodBeg(), FCard->PeriodEnd());
}

bool TCorCardPacketSource::PrintDocument(const TDataForSendMail&) { return FCard->NPrActSverClick(true); }

// The source is declared before the form and so outlives it; the form keeps a pointer to it.
// ShowModal does the whole job, since StartFlag makes CloseQuery dispatch.
void SendCorCardPacket(TGridCorCard* Card, const QString& Addresses) {
  TCorCardPacketSource source(Card);
  TFormPaketSend form(Card);
  form.StartFlag = true;
  form.Source = &source;
  form.Addresses = Addresses;
  form.DocDate = TDateTime::FromDate(QDate::currentDate());
  form.FillKinds();
  form.ShowModal();
}

namespace {
// The card in common/bill mails through this program's packets.
const bool kCorCardMailing = [] {
  // The constant exists for its initializer, which sets both hooks while the program's static
  // objects are built, with no call needed elsewhere.
  CorCardPacketHook = SendCorCardPacket;
  CorCardMailPicturesHook = [](TprRefPayForm& Form) {
    // Read when the form asks, not when the hook is set, so the form gets the images loaded by the
    // current dispatch.
    const TSealImages& s = TypeSealImages();
    Form.SetMailPictures(s.SealOnly, s.Head, s.ChiefAcc);
  };
  return true;
}();
}  // namespace

// ---- the bill list's packets ----

TBillPacketSource::TBillPacketSource(TGridBil* Grid) : FGrid(Grid), FKinds(BillMailKinds()) {}

// Returns a reference to one function shared by all bill sources; assigning to it replaces the
// printing for each of them.
std::function<bool(TGridBil*, int, bool)>& TBillPacketSource::PrintKind() {
  static std::function<bool(TGridBil*, int, bool)> print = DefaultPrintKind;
  return print;
}

// Reads the grid's current row at the time of the call. File name, subject and lines thus belong
// to whichever bill the dataset stands on, which lets one source serve a whole run.
QString TBillPacketSource::Value(const QString& Field) { return FieldText(FGrid->GetDataSet(), Field); }

QString TBillPacketSource::PacketFileName() { return ContractPacketFileName(Value(QStringLiteral("Numdem"))); }

QString TBillPacketSource::Subject() {
  return QStringLiteral("Документы к договору № ") + Value(QStringLiteral("Numdem")) + QStringLiteral(" от ") +
         Value(QStringLiteral("Datedem"));
}

// With the prefix "Счет №" and number 57 the line reads "Счет № 57 от " and then the date.
QString TBillPacketSource::DocumentLine(const TDataForSendMail& Item) {
  return Item.LinePrefix + QLatin1Char(' ') + Value(Item.NumberField) + QStringLiteral(" от ") + Value(Item.DateField);
}

QString TBillPacketSource::ClosingLine() {
  return QStringLiteral("К договору № ") + Value(QStringLiteral("Numdem")) + QStringLiteral(" от ") +
         Value(QStringLiteral("Datedem"));
}

bool TBillPacketSource::PrintDocument(const TDataForSendMail& Item) { return PrintKind()(FGrid, Item.Kind, AskAct); }

// True means consent, not an address: Address can still be empty, and callers check it separately.
// A bill whose contract has no AgrHdr row counts as one without consent.
bool BillMailConsent(const QString& DatabaseName, int BillKey, const QString& PayName, QString& Address,
                     QString& ErrorText) {
  Address.clear();
  ErrorText.clear();
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  q.SQL().Add(QStringLiteral("SELECT h.Agreeemail, h.EmailAddress FROM bill b JOIN AgrHdr h ON h.AgrKey = b.KeyCnt"
                             " WHERE b.keybill=") +
              SqlIntLiteral(BillKey));
  q.Open();
  if (!q.IsEmpty() && q.FieldByName(QStringLiteral("Agreeemail"))->AsInteger() == 1) {
    Address = q.FieldByName(QStringLiteral("EmailAddress"))->AsString().trimmed();
    return true;
  }
  ErrorText = QStringLiteral("У клиента ") + PayName + QStringLiteral(" не подписано согласие на e-mail оповещение");
  return false;
}

namespace {

QString PayNameOf(TGridBil* Grid) { return FieldText(Grid->GetDataSet(), QStringLiteral("PayName")); }
QString NoAddressText(const QString& PayName) {
  return QStringLiteral("У клиента ") + PayName + QStringLiteral(" не найдено электронных адресов");
}

}  // namespace

// Ends in one message at most: text is filled when consent is missing or no address was found or
// typed. With an address the window takes over and reports through its log.
void SendCurrentBill(TGridBil* Grid) {
  TDataSet* ds = Grid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const QString payName = PayNameOf(Grid);
  QString address;
  QString text;
  if (BillMailConsent(Grid->qSelect->DatabaseName(), CurrentKey(Grid), payName, address, text)) {
    // The address is asked for only after consent is established; what is typed serves this
    // dispatch and is not written to the database here.
    if (address.isEmpty() && GridWindowHooks::InputQuery) {
      QString typed;
      if (GridWindowHooks::InputQuery(QStringLiteral("Введите электронный адрес."), QStringLiteral("Внимание!"), typed)) address = typed.trimmed();
    }
    if (address.isEmpty()) {
      text = NoAddressText(payName);
    } else {
      TBillPacketSource source(Grid);
      TFormPaketSend form(Grid);
      form.StartFlag = true;
      form.Source = &source;
      form.Addresses = address;
      form.DocDate = BillPrintChoices().BillPrintDate;
      form.FillKinds();
      form.ShowModal();
    }
  }
  if (!text.isEmpty()) ShowMessage(text);
}

// Sends a packet for each marked row with one set of ticks. A bill that fails with an EAmbError is
// logged and the run goes on; a break in the log window or an EAbort ends it. The current row is
// looked up again at the end.
void SendMarkedBills(TGridBil* Grid) {
  TDataSet* ds = Grid->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  TAmbDBGrid* grid = Grid->Grid;
  TBillPacketSource source(Grid);
  // The clerk is not asked about act options or names for every bill of the run.
  source.AskAct = false;
  bool shown = false;
  {
    // The block destroys the window before the run; the ticks live on in source, the log choice in
    // shown. Cancelling returns before the selection or the dataset is touched.
    TFormPaketSend form(Grid);
    form.Source = &source;
    form.FillKinds();
    if (form.ShowModal() != mrOk) return;
    shown = form.CheckBoxLog->isChecked();
  }
  const Variant current = Grid->CurrentKey();
  // With nothing marked, the row the clerk stands on is marked and sent.
  if (grid->SelectedRows().Count() == 0) grid->SelectedRows().SetCurrentRowSelected(true);
  // From here on every way out has to enable the controls again: a finished and a broken run do it
  // at the end, other exceptions in their own handler.
  ds->DisableControls();
  StartLog(shown);
  try {
    Log(QStringLiteral("Отправка пакетов документов по выбранным требованиям на электронные адреса."));
    Log(QStringLiteral("Старт."));
    LoadSealImages(Grid->qSelect->DatabaseName());
    Log(QStringLiteral("Запуск виртуального принтера."));
    int n = 0;
    // Walks the whole dataset, because the marks are tested on the current row and the printing
    // and the texts also read it. n numbers the marked rows, so marks on rows 2 and 5 are logged
    // as 1 and 2.
    for (ds->First(); !ds->Eof(); ds->Next()) {
      if (!grid->SelectedRows().CurrentRowSelected()) continue;
      ++n;
      Log(QStringLiteral(" ") + QString::number(n) + QStringLiteral("  Формирование пакета к договору № ") +
          FieldText(ds, QStringLiteral("Numdem")) + QStringLiteral(" от ") + FieldText(ds, QStringLiteral("Datedem")));
      QString error;
      try {
        QString address;
        const QString payName = PayNameOf(Grid);
        // The empty branch is the refusal: BillMailConsent has already put its reason into error.
        if (!BillMailConsent(Grid->qSelect->DatabaseName(), CurrentKey(Grid), payName, address, error)) {
        } else if (address.isEmpty()) {
          error = NoAddressText(payName);
        } else {
          const QString path = NewPacketFolder() + QLatin1Char('/') + source.PacketFileName();
          QString body = PacketBodyStart();
          if (!PrintPacket(source, path, body))
            error = kStopped;
          else {
            body += QLatin1Char('\n') + source.ClosingLine() + QLatin1Char('\n');
            // The result is not needed, as a failure leaves its text in error, which decides the
            // log line below.
            SendPacketMail(address, path, false, error, body, source.Subject());
          }
        }
      } catch (const EAbort&) {
        // Passed on so that it is not logged as the failure of one bill; it leaves through the
        // outer handler and reaches the caller.
        throw;
      } catch (const EAmbError& e) {
        error = e.Message();
      }
      if (!error.isEmpty())
        Log(QStringLiteral("   Ошибка при формировании пакета.(") + error + QLatin1Char(')'));
      else
        Log(QStringLiteral("   ") + PacketHandedLine);
    }
    Log(QStringLiteral("Рассылка завершена."));
    EndLog(shown);
  } catch (const TLogBroken&) {
    // The window was freed when the break was seen, so EndLog is not called; the code after the
    // handlers then restores the grid.
    LogLines() << kStopped;
  } catch (...) {
    // Any other exception frees the log and restores the grid here, since the rethrow skips the
    // lines after the handlers.
    TGridMessage::FreeLog();
    Grid->LocateKey(current);
    ds->EnableControls();
    throw;
  }
  Grid->LocateKey(current);
  ds->EnableControls();
}

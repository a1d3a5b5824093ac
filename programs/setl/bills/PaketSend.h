#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class QCheckBox;
class QListWidget;
class QPixmap;
class TAmbQuery;
class TGridBil;
class TGridCorCard;
class TRepCfg;

// E-mail packets: the chosen documents of one row are printed in list order into one PDF job,
// written to one file, and handed to the desktop's mail program as an attachment.

// One sendable document kind of the window that opens the dispatch.
struct TDataForSendMail {
  QString Caption;
  int Kind = 0;
  TRepCfg* Config = nullptr;
  bool Selected = false;
  QString LinePrefix;
  QString NumberField;
  QString DateField;
};

// The five kinds the bill list offers, in its order.
QList<TDataForSendMail> BillMailKinds();

// What the dispatch needs of the window that opened it.
class TPacketSource {
public:
  virtual ~TPacketSource() = default;
  virtual QList<TDataForSendMail>& MailKinds() = 0;
  // The file's name without its folder.
  virtual QString PacketFileName() = 0;
  virtual QString Subject() = 0;
  virtual QString DocumentLine(const TDataForSendMail& Item) = 0;
  virtual QString ClosingLine() = 0;
  // Prints Item's document of the current row on the program's preview printer; false when
  // the clerk cancelled, which stops the whole dispatch.
  virtual bool PrintDocument(const TDataForSendMail& Item) = 0;
};

// The log's line once the mail program has the packet: it only opens a draft, so nothing is
// known to be sent.
extern const QString PacketHandedLine;

// A folder of its own per packet under the program's packet folder: the files stay until the
// program ends, since the mail program reads them after xdg-email has returned.
QString PacketFolder();
QString NewPacketFolder();
// "Документы_по_договору_№" + Numdem + ".pdf", path separators of the number replaced.
QString ContractPacketFileName(const QString& Numdem);

// Reads the stamp picture of TypeSeal from EcSeal into Picture (decoded in memory); a failure
// is shown and leaves the picture empty. A metafile that only the office program could draw,
// with none installed, is not shown when OfficeMissing is given: it gets the reason instead.
bool LoadSealImage(TAmbQuery* Query, int TypeSeal, QPixmap& Picture, QString* OfficeMissing = nullptr);
// The four pictures of TypeSealImages, for seal types 0, 4, 1 and 2; the seals that need the
// missing office program are named in one message.
void LoadSealImages(const QString& DatabaseName);

// The old mail interface's error texts by code.
QString MapiErrorText(int Code);
// xdg-email's exit status as the mail interface's code.
int MapiCodeOfXdgEmail(int ExitStatus);

// The mail of one packet, handed to the desktop's mail program through xdg-email.
class TMapiControl {
public:
  QString Subject;
  QString Body;
  QString FromName;
  QString FromAdress;
  QStringList Recipients;
  QStringList CopyTo;
  QStringList BlindCopyTo;
  QStringList AttachedFiles;
  QStringList DisplayFileName;
  bool ShowDialog = false;
  std::function<void(TMapiControl* Sender, int Code)> OnUserAbort;
  std::function<void(TMapiControl* Sender, int Code)> OnMapiError;
  std::function<void(TMapiControl* Sender)> OnSuccess;

  void Send();
  // The arguments xdg-email gets.
  QStringList Arguments();

  // Runs a program to its end and answers its exit status, or -1 when it cannot start;
  // tests replace it.
  static std::function<int(const QString& Program, const QStringList& Arguments)> RunProgram;
  // The mail program's launcher, empty when there is none.
  static std::function<QString()> FindMailProgram;
};

// Sends the file to the recipients (one address per line); false with the error text
// ("Ошибка при отправлении письма: " + the code's text). The file is kept.
bool SendPacketMail(const QString& Recipients, const QString& FilePath, bool ShowDialog, QString& ErrorText,
                    const QString& Body, const QString& Subject);

// The printing of a packet: the selected kinds in list order into FilePath, the document lines
// appended to Body. False when the clerk cancelled (nothing written); raises on errors.
bool PrintPacket(TPacketSource& Source, const QString& FilePath, QString& Body);

// The lines of the last dispatch's log, oldest first, also when the log was not shown.
const QStringList& PacketLogLines();

// The opening line of every packet body.
QString PacketBodyStart();

// "Выберите отчеты для отправки": the clerk ticks the documents; with StartFlag set, OK runs
// the whole dispatch of the source's current row.
class TFormPaketSend : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormPaketSend(QWidget* Parent = nullptr);

  QListWidget* RepListBox;
  QCheckBox* CheckBoxLog;

  bool StartFlag = false;
  TPacketSource* Source = nullptr;
  QString Addresses;
  TDateTime DocDate;

  // One unticked line per kind of the source.
  void FillKinds();
  // Runs the dispatch; false when it ended with an error or was cancelled.
  bool Dispatch();

protected:
  void CloseQuery(bool& CanClose) override;
  void GetOkCaption(QString& Text) override;
};

// The bill list's packet of its current row.
class TBillPacketSource : public TPacketSource {
public:
  explicit TBillPacketSource(TGridBil* Grid);
  QList<TDataForSendMail>& MailKinds() override { return FKinds; }
  QString PacketFileName() override;
  QString Subject() override;
  QString DocumentLine(const TDataForSendMail& Item) override;
  QString ClosingLine() override;
  bool PrintDocument(const TDataForSendMail& Item) override;

  // The prints of one kind, replaceable by tests; each false when cancelled.
  static std::function<bool(TGridBil* Grid, int Kind, bool AskAct)>& PrintKind();
  // Shows the act window of kind 0 for the dispatch of one bill.
  bool AskAct = true;

private:
  QString Value(const QString& Field);
  TGridBil* FGrid;
  QList<TDataForSendMail> FKinds;
};

// The correspondent card's packet: its reconciliation act.
class TCorCardPacketSource : public TPacketSource {
public:
  explicit TCorCardPacketSource(TGridCorCard* Card);
  QList<TDataForSendMail>& MailKinds() override { return FKinds; }
  QString PacketFileName() override { return QStringLiteral("Акт_сверки.pdf"); }
  QString Subject() override { return QStringLiteral("Акт сверки"); }
  QString DocumentLine(const TDataForSendMail& Item) override;
  QString ClosingLine() override { return QStringLiteral("Акт сверки"); }
  bool PrintDocument(const TDataForSendMail& Item) override;

private:
  TGridCorCard* FCard;
  QList<TDataForSendMail> FKinds;
};

// The card's "Рассылка": the dispatch window for the card's client at Addresses.
void SendCorCardPacket(TGridCorCard* Card, const QString& Addresses);

// The consent of the bill's client: true with the contract's address (possibly empty), else
// false with the refusal text.
bool BillMailConsent(const QString& DatabaseName, int BillKey, const QString& PayName, QString& Address,
                     QString& ErrorText);

// The manual service-name window the invoice and the account of a dispatch show first; false
// when cancelled. Filled by the program's contracts at start.
extern std::function<bool()> PacketManualInputHook;

// "Рассылка" of the bill list.
void SendCurrentBill(TGridBil* Grid);
void SendMarkedBills(TGridBil* Grid);

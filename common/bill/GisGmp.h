#pragma once
#include "AmbDateTime.h"
#include "AmbVariant.h"
#include "Currency.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <memory>

class TAmbDBGrid;
class TAmbQuery;
class TDataSet;

// The clock of the message dates; the workstation's local time unless a test fixes it.
extern std::function<TDateTime()> GisGmpClock;

// A date alone as 2015-03-01; with a time as 2015-03-01T14:05:09.0Z (local time, tenths 0).
QString GisDateTimeText(TDateTime Value);
// The check digit of a payment identifier: weights 1..10 repeating, the sum modulo 11, 10
// counting as 3; -1 for a character that is no digit.
int UinCheckDigit(const QString& Digits);
QString AppendUinCheckDigit(const QString& Digits);
// 1 "новое", 2 "уточнение", 3 "аннулирование", 4 "деаннулирование"; else empty.
QString ChangeStatusText(int Meaning);
// Rounds Sum to whole kopecks, halves to even.
std::int64_t GisKopecks(Currency Sum);

// One message file for the state payment information system: a SOAP envelope whose package
// collects one document per accepted key. The document is held as a tree and written as
// compact windows-1251 text; a character that page lacks goes out as a character reference.
// Accepted bills wait in the connection's tmp_GisGmp and reach the log BilGisGmp only once
// the file is whole.
class TGisGmp : public QObject {
  Q_OBJECT
public:
  explicit TGisGmp(QObject* Owner = nullptr);
  ~TGisGmp() override;

  // Hosts of the namespaces (the paths are fixed): the payment system's schemas, the
  // interagency envelope and the sample namespace. Read from the settings store "GisGmp".
  QString SchemaHost, SmevHost, SampleHost;
  // The reasons of the first refused document; empty while all were accepted.
  QString ErrorText;

  void BeginMessage();
  // Reads the rows of Keys in a few statements, for the AddDocument calls that follow; a key
  // not read ahead is read when it comes.
  void Prefetch(const QList<int>& Keys);
  virtual void AddDocument(int Key);
  // Writes the file through a temporary one, then logs the accepted bills.
  void SaveAndLog(const QString& FileName);
  // The file's bytes as they would be written.
  QByteArray DocumentBytes() const;

  static QString MakeDocumentId(int Key);
  static QString MakeUnifiedPayerId(const QString& Inn, const QString& Kpp);
  static QString MakeAltPayerId(const QString& Text);
  static QString GetOriginatorId();

  struct TNode;
  // A document's row: values by lower-case column name.
  using TRow = QHash<QString, Variant>;

protected:
  std::unique_ptr<TAmbQuery> FQuery;
  std::unique_ptr<TNode> FRoot;
  // The value rows of the accepted bills, written to tmp_GisGmp once the file is saved.
  QStringList FPending;
  QHash<int, TRow> FRows;
  void FlushPending();
  // The document query without its condition, and the key it is read by.
  virtual QStringList DocumentSelect() const;
  virtual QString KeyColumn() const;
  bool TakeRow(int Key, TRow& Row);
  TNode* FPackage = nullptr;
  QString Ns(const char* Path) const;
  // Adds a refused document's block: its head (unless empty) and reasons.
  void Refuse(const QString& Head, const QStringList& Reasons);
  static QString DocHead(const QString& NumReg, TDateTime DateReg);
  void AddBudgetIndex(TNode* Parent, const QString& Name);
};

// Charges: one per bill the organisation issued.
class TGisGmpBil : public TGisGmp {
  Q_OBJECT
public:
  explicit TGisGmpBil(QObject* Owner = nullptr) : TGisGmp(Owner) {}
  void AddDocument(int Key) override;
  static QString MakeSupplierBillId(int Key);

protected:
  QStringList DocumentSelect() const override;
  QString KeyColumn() const override;
};

// Payments: one per payment received; nothing is logged for them.
class TGisGmpPay : public TGisGmp {
  Q_OBJECT
public:
  explicit TGisGmpPay(QObject* Owner = nullptr) : TGisGmp(Owner) {}
  void AddDocument(int Key) override;
  static QString GetUfkCode();
  static QString MakeSystemIdentifier(int Key);

protected:
  QStringList DocumentSelect() const override;
  QString KeyColumn() const override;
};

// "Экспорт в файл ГИС ГМП" of a bill list (Payments false, keys KeyBill) or a payment list
// (keys KeyPay): the marked rows, or the current one, into one file the user names.
void ExportGisGmpFile(TAmbDBGrid* Grid, TDataSet* Rows, bool Payments);
// The command's steps for Keys in their order: the dialog, the documents, the file and log
// (nothing of either after a refused document), the question whether to show the file.
void ExportGisGmpKeys(const QList<int>& Keys, bool Payments);

#include "GisGmp.h"

#include "AmbDatabase.h"
#include "AmbDBGrid.h"
#include "AmbLocalServer.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridCustomDataSet.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TextCodec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QUrl>
#include <QtCore/QDir>
#include <QtGui/QDesktopServices>
#include <vector>

std::function<TDateTime()> GisGmpClock = [] { return TDateTime::Now(); };

struct TGisGmp::TNode {
  QString Name;
  QList<QPair<QString, QString>> Attrs;
  QString Text;
  std::vector<std::unique_ptr<TNode>> Children;

  TNode* Add(const QString& ChildName, const QString& Value = QString()) {
    Children.push_back(std::make_unique<TNode>());
    TNode* n = Children.back().get();
    n->Name = ChildName;
    n->Text = Value;
    return n;
  }
  TNode* Attr(const QString& AName, const QString& Value) {
    Attrs.append({AName, Value});
    return this;
  }
};

namespace {

const QString kSection = QStringLiteral("GisGmp");
const QString kCrLf = QStringLiteral("\r\n");

QString Zeros(const QString& Text, int Width) {
  const QString t = Text.trimmed();
  return t.size() >= Width ? t : QString(Width - t.size(), QLatin1Char('0')) + t;
}

QString Escaped(const QString& Text, bool InAttr) {
  QString out;
  out.reserve(Text.size());
  for (const QChar c : Text) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"':
        if (InAttr) out += QStringLiteral("&quot;");
        else out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

// A leaf with an empty value and no attributes is left out; containers always stand.
void Write(const TGisGmp::TNode& N, QString& Out) {
  if (N.Children.empty() && N.Text.isEmpty() && N.Attrs.isEmpty() && N.Name != QLatin1String("pir:Package")) return;
  Out += QLatin1Char('<') + N.Name;
  for (const auto& a : N.Attrs) Out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + Escaped(a.second, true) + QLatin1Char('"');
  if (N.Children.empty() && N.Text.isEmpty()) {
    Out += QStringLiteral("/>");
    return;
  }
  Out += QLatin1Char('>') + Escaped(N.Text, false);
  for (const auto& c : N.Children) Write(*c, Out);
  Out += QStringLiteral("</") + N.Name + QLatin1Char('>');
}

QByteArray Encode1251(const QString& Text) {
  const TTextCodec& codec = TTextCodec::Win1251();
  QByteArray out;
  out.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const char16_t c = Text.at(i).unicode();
    std::uint8_t b = 0;
    if (c < 0x80) {
      out.append(char(c));
    } else if (!QChar::isSurrogate(c) && codec.TryEncodeChar(c, b)) {
      out.append(char(b));
    } else {
      char32_t code = c;
      if (QChar::isHighSurrogate(c) && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
        code = QChar::surrogateToUcs4(c, Text.at(++i).unicode());
      out += "&#" + QByteArray::number(quint32(code)) + ';';
    }
  }
  return out;
}

using TRow = TGisGmp::TRow;
Variant At(const TRow& R, const char* Name) { return R.value(QString::fromLatin1(Name).toLower()); }
QString Str(const TRow& R, const char* Name) {
  const Variant v = At(R, Name);
  return v.IsNull() ? QString() : v.ToString().trimmed();
}
TDateTime Date(const TRow& R, const char* Name) {
  const Variant v = At(R, Name);
  return v.IsNull() ? TDateTime() : v.ToDateTime();
}
Currency Money(const TRow& R, const char* Name) {
  const Variant v = At(R, Name);
  return v.IsNull() ? Currency() : v.ToCurrency();
}
int Int(const TRow& R, const char* Name) {
  const Variant v = At(R, Name);
  return v.IsNull() ? 0 : v.ToInt();
}

QString DatabaseName() {
  if (TVirtualArm* arm = CurrentVirtualArm()) return arm->GetDatabaseName();
  return CurrentDatabaseName();
}

}  // namespace

QString GisDateTimeText(TDateTime Value) {
  int y, m, d, h, n, s, ms;
  Value.DecodeDateTime(y, m, d, h, n, s, ms);
  if (Value.TimePart().Value() == 0.0) return QString::asprintf("%.4d-%.2d-%.2d", y, m, d);
  return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.1dZ", y, m, d, h, n, s, 0);
}

int UinCheckDigit(const QString& Digits) {
  int sum = 0, weight = 1;
  for (const QChar c : Digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    sum += (c.unicode() - '0') * weight;
    weight = weight == 10 ? 1 : weight + 1;
  }
  const int rest = sum % 11;
  return rest == 10 ? 3 : rest;
}

QString AppendUinCheckDigit(const QString& Digits) { return Digits + QString::number(UinCheckDigit(Digits)); }

QString ChangeStatusText(int Meaning) {
  switch (Meaning) {
    case 1: return QStringLiteral("новое");
    case 2: return QStringLiteral("уточнение");
    case 3: return QStringLiteral("аннулирование");
    case 4: return QStringLiteral("деаннулирование");
    default: return QString();
  }
}

std::int64_t GisKopecks(Currency Sum) { return amb::DivRound(Sum.Raw(), 100, TRoundMode::HalfEven); }

// ---- TGisGmp ----

TGisGmp::TGisGmp(QObject* Owner) : QObject(Owner), FQuery(std::make_unique<TAmbQuery>()) {
  SchemaHost = QStringLiteral("roskazna.ru");
  SmevHost = QStringLiteral("smev.gosuslugi.ru");
  SampleHost = QStringLiteral("www.example.org");
  if (TAmbIniFile* ini = SettingsStore()) {
    SchemaHost = ini->ReadString(kSection, QStringLiteral("SchemaHost"), SchemaHost);
    SmevHost = ini->ReadString(kSection, QStringLiteral("SmevHost"), SmevHost);
    SampleHost = ini->ReadString(kSection, QStringLiteral("SampleHost"), SampleHost);
  }
  FQuery->SetDatabaseName(DatabaseName());
  FQuery->SetParamCheck(false);
  // One row per document: read whole, without the cursor round trips of a list.
  FQuery->AllResults = true;
  const QString t = TempTableName(QStringLiteral("#GisGmp"));
  RunQueryLines(FQuery.get(), false,
                {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                 QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (BilCode INTEGER NULL, BilNum VARCHAR(30) NULL,"),
                 QStringLiteral(" BilDate TIMESTAMP(3) NULL, TotalAmount BIGINT NULL, ChangeStatusMeaning SMALLINT NULL,"),
                 QStringLiteral(" ChangeStatusReason VARCHAR(512) NULL)")});
  FRoot = std::make_unique<TNode>();
  FRoot->Name = QStringLiteral("soapenv:Envelope");
}

TGisGmp::~TGisGmp() {
  if (FQuery) {
    FQuery->Close();
    DropTableQuiet(FQuery.get(), TempTableName(QStringLiteral("#GisGmp")));
  }
}

QString TGisGmp::Ns(const char* Path) const { return QStringLiteral("http://") + SchemaHost + QString::fromLatin1(Path); }

void TGisGmp::BeginMessage() {
  ErrorText.clear();
  FPending.clear();
  FRows.clear();
  FRoot->Children.clear();
  FRoot->Attrs.clear();
  const QString rev = QStringLiteral("http://") + SmevHost + QStringLiteral("/rev120315");
  FRoot->Attr(QStringLiteral("xmlns:inc"), QStringLiteral("http://www.w3.org/2004/08/xop/include"))
      ->Attr(QStringLiteral("xmlns:mes"), Ns("/gisgmp/xsd/116/Message"))
      ->Attr(QStringLiteral("xmlns:mes1"), Ns("/gisgmp/xsd/116/MessageData"))
      ->Attr(QStringLiteral("xmlns:rev"), rev)
      ->Attr(QStringLiteral("xmlns:smev"), Ns("/gisgmp/02000000/SmevGISGMPService/"))
      ->Attr(QStringLiteral("xmlns:soapenv"), QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"))
      ->Attr(QStringLiteral("xmlns:wsse"), QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"))
      ->Attr(QStringLiteral("xmlns:wsu"), QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"))
      ->Attr(QStringLiteral("xmlns:xd"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#"));
  TNode* body = FRoot->Add(QStringLiteral("soapenv:Body"))->Attr(QStringLiteral("wsu:Id"), QStringLiteral("body"));
  TNode* transfer = body->Add(QStringLiteral("smev:GISGMPTransferMsg"));
  TNode* message = transfer->Add(QStringLiteral("rev:Message"));
  TNode* sender = message->Add(QStringLiteral("rev:Sender"));
  sender->Add(QStringLiteral("rev:Code"), QStringLiteral("Amb0000000"));
  sender->Add(QStringLiteral("rev:Name"), QStringLiteral("Ambrel"));
  TNode* recipient = message->Add(QStringLiteral("rev:Recipient"));
  recipient->Add(QStringLiteral("rev:Code"), QStringLiteral("RKZN35001"));
  recipient->Add(QStringLiteral("rev:Name"), QStringLiteral("Казначейство России"));
  message->Add(QStringLiteral("rev:ServiceName"), QStringLiteral("GISGMP"));
  message->Add(QStringLiteral("rev:TypeCode"), QStringLiteral("GFNC"));
  message->Add(QStringLiteral("rev:Status"), QStringLiteral("REQUEST"));
  message->Add(QStringLiteral("rev:Date"), GisDateTimeText(GisGmpClock()));
  message->Add(QStringLiteral("rev:ExchangeType"), QStringLiteral("6"));
  TNode* data = transfer->Add(QStringLiteral("rev:MessageData"));
  TNode* app = data->Add(QStringLiteral("rev:AppData"))
                   ->Attr(QStringLiteral("xmlns:gisgmp"), Ns("/gisgmp/xsd/116/Message"))
                   ->Attr(QStringLiteral("xmlns:msgd"), Ns("/gisgmp/xsd/116/MessageData"))
                   ->Attr(QStringLiteral("xmlns:pdr"), Ns("/gisgmp/xsd/116/PGU_DataRequest"))
                   ->Attr(QStringLiteral("xmlns:smev"), rev)
                   ->Attr(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
  TNode* request = app->Add(QStringLiteral("gisgmp:RequestMessage"))
                       ->Attr(QStringLiteral("Id"), QStringLiteral("ID_1"))
                       ->Attr(QStringLiteral("senderIdentifier"), QStringLiteral("1479m2"))
                       ->Attr(QStringLiteral("timestamp"), GisDateTimeText(GisGmpClock()));
  TNode* import = request->Add(QStringLiteral("msgd:ImportRequest"))->Attr(QStringLiteral("xmlns:pir"), Ns("/gisgmp/xsd/116/PGU_ImportRequest"));
  FPackage = import->Add(QStringLiteral("pir:Package"));
}

void TGisGmp::AddDocument(int) {}

QStringList TGisGmp::DocumentSelect() const { return {}; }

QString TGisGmp::KeyColumn() const { return {}; }

void TGisGmp::Prefetch(const QList<int>& Keys) {
  const QStringList select = DocumentSelect();
  if (select.isEmpty()) return;
  // In slices, so one statement stays of a sensible size.
  for (qsizetype at = 0; at < Keys.size(); at += 1000) {
    QStringList keys;
    for (const int k : Keys.mid(at, 1000)) keys << SqlIntLiteral(k);
    FQuery->Close();
    RunQueryLines(FQuery.get(), true, QStringList(select) << QStringLiteral("WHERE ") + KeyColumn() + QStringLiteral(" IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')'));
    const int count = FQuery->FieldCount();
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
      TRow row;
      for (int i = 0; i < count; ++i) {
        const TField* f = FQuery->Fields(i);
        row.insert(f->FieldName().toLower(), f->IsNull() ? Variant::Null() : f->Value());
      }
      FRows.insert(FQuery->FieldByName(QStringLiteral("DocKey"))->AsInteger(), row);
    }
    FQuery->Close();
  }
}

bool TGisGmp::TakeRow(int Key, TRow& Row) {
  if (!FRows.contains(Key)) Prefetch({Key});
  if (!FRows.contains(Key)) return false;
  Row = FRows.take(Key);
  return true;
}

QByteArray TGisGmp::DocumentBytes() const {
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
  Write(*FRoot, text);
  return Encode1251(text);
}

void TGisGmp::FlushPending() {
  // In slices, so one statement stays of a sensible size.
  for (qsizetype at = 0; at < FPending.size(); at += 1000) {
    FQuery->Close();
    RunQueryLines(FQuery.get(), false,
                  {QStringLiteral("INSERT INTO ") + TempTableName(QStringLiteral("#GisGmp")) + QLatin1Char('('),
                   QStringLiteral("BilCode,BilNum,BilDate,TotalAmount,ChangeStatusMeaning,ChangeStatusReason"), QStringLiteral(") VALUES"),
                   FPending.mid(at, 1000).join(QLatin1Char(','))});
  }
  FPending.clear();
}

void TGisGmp::SaveAndLog(const QString& FileName) {
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(DocumentBytes()) < 0 || !file.commit())
    throw EAmbError(QStringLiteral("Ошибка записи файла ") + FileName + QStringLiteral(": ") + file.errorString());
  FlushPending();
  TCustomArm* arm = CurrentArm();
  const int user = arm ? arm->GetUserCode() : 0;
  const QString columns = QStringLiteral("BilCode,BilNum,BilDate,TotalAmount,ChangeStatusMeaning,ChangeStatusReason,");
  FQuery->Close();
  RunQueryLines(FQuery.get(), false,
                {QStringLiteral("INSERT INTO BilGisGmp("), columns, QStringLiteral("UserID,DateReg"), QStringLiteral(") SELECT"), columns,
                 SqlIntLiteral(user) + QStringLiteral(",LOCALTIMESTAMP"), QStringLiteral("FROM ") + TempTableName(QStringLiteral("#GisGmp"))});
}

QString TGisGmp::MakeDocumentId(int Key) { return QStringLiteral("ID_") + Zeros(QString::number(Key), 4); }

QString TGisGmp::MakeUnifiedPayerId(const QString& Inn, const QString& Kpp) {
  if (Inn.size() < 11) return QStringLiteral("2") + Inn + Kpp;
  return QStringLiteral("4") + Inn;
}

QString TGisGmp::MakeAltPayerId(const QString& Text) { return Text; }

QString TGisGmp::GetOriginatorId() { return QString(); }

QString TGisGmp::DocHead(const QString& NumReg, TDateTime DateReg) {
  return QStringLiteral("№ ") + NumReg + QStringLiteral(" от ") + (DateReg.IsZero() ? QString() : DateReg.ToDate().toString(QStringLiteral("dd.MM.yyyy"))) +
         QStringLiteral(": ");
}

void TGisGmp::Refuse(const QString& Head, const QStringList& Reasons) {
  QString block = Head.isEmpty() ? Reasons.join(kCrLf) : Head + kCrLf + Reasons.join(kCrLf);
  if (!ErrorText.isEmpty()) ErrorText += kCrLf;
  ErrorText += block;
}

void TGisGmp::AddBudgetIndex(TNode* Parent, const QString& Name) {
  TNode* b = Parent->Add(Name);
  b->Add(QStringLiteral("bdi:Status"), QStringLiteral("01"));
  for (const char* n : {"bdi:Purpose", "bdi:TaxPeriod", "bdi:TaxDocNumber", "bdi:TaxDocDate", "bdi:PaymentType"})
    b->Add(QString::fromLatin1(n), QStringLiteral("0"));
}

// ---- TGisGmpBil ----

QString TGisGmpBil::MakeSupplierBillId(int Key) {
  return AppendUinCheckDigit(Zeros(QStringLiteral("161"), 8) + Zeros(QString::number(Key), 16));
}

QStringList TGisGmpBil::DocumentSelect() const {
  return {QStringLiteral("SELECT Bil.KeyBill DocKey,"), QStringLiteral("Bil.FlgDir,Bil.NumReg,Bil.DateReg,"), QStringLiteral("Bil.DateTrb,Bil.SumPrc,Bil.BClasCode,"),
                 QStringLiteral("RecFirm.Name,RecFirm.Inn,RecFirm.KPP,RecFirm.Account,RecFirm.Mfo,RecFirm.OKTMO,"),
                 QStringLiteral("Ofk.Name OFKName,"), QStringLiteral("Bil.SprPay,Bil.CodePay,PayFirm.Inn InnPay,PayFirm.KPP KPPPay,"),
                 QStringLiteral("PayFlat.GisGmpInn"), QStringLiteral("FROM bill Bil"),
                 QStringLiteral("LEFT OUTER JOIN Firm RecFirm ON RecFirm.Code=Bil.CodeRec AND Bil.SprRec=1"),
                 QStringLiteral("LEFT OUTER JOIN Reference OFK ON RecFirm.OFKCode=OFK.code"),
                 QStringLiteral("LEFT OUTER JOIN Firm PayFirm ON PayFirm.Code=Bil.CodePay AND Bil.SprPay=1"),
                 QStringLiteral("LEFT OUTER JOIN Flat PayFlat ON PayFlat.KeyCnt=Bil.CodePay AND Bil.SprPay=2")};
}

QString TGisGmpBil::KeyColumn() const { return QStringLiteral("Bil.KeyBill"); }

void TGisGmpBil::AddDocument(int Key) {
  TRow row;
  if (!TakeRow(Key, row)) {
    Refuse(QString(), {QStringLiteral("Нет документа с кодом ") + QString::number(Key)});
    return;
  }
  const QString numReg = Str(row, "NumReg");
  const QString head = DocHead(numReg, Date(row, "DateReg"));
  if (Int(row, "FlgDir") != 0) {
    Refuse(head, {QStringLiteral("Не выставление!")});
    return;
  }
  const TDateTime dateTrb = Date(row, "DateTrb");
  const QString name = Str(row, "Name"), inn = Str(row, "Inn"), kpp = Str(row, "KPP"), account = Str(row, "Account"), bik = Str(row, "Mfo");
  const std::int64_t amount = GisKopecks(Money(row, "SumPrc"));
  QString kbk = Str(row, "BClasCode"), oktmo = Str(row, "OKTMO");
  if (kbk.isEmpty()) kbk = QStringLiteral("0");
  if (oktmo.isEmpty()) oktmo = QStringLiteral("0");
  QString unified, alt;
  switch (Int(row, "SprPay")) {
    case 1: unified = MakeUnifiedPayerId(Str(row, "InnPay"), Str(row, "KPPPay")); break;
    case 2: alt = MakeAltPayerId(Str(row, "GisGmpInn")); break;
    default: break;
  }
  const QString ofk = Str(row, "OFKName");

  QStringList reasons;
  if (dateTrb.IsZero()) reasons << QStringLiteral("Дата начисления - обязательна!");
  if (name.isEmpty()) reasons << QStringLiteral("Имя получателя средств - обязательно!");
  if (inn.isEmpty()) reasons << QStringLiteral("ИНН получателя средств - обязательно!");
  if (kpp.isEmpty()) reasons << QStringLiteral("КПП получателя средств - обязательно!");
  if (account.isEmpty()) reasons << QStringLiteral("Расчетный счет получателя средств - обязателен!");
  if (bik.isEmpty()) reasons << QStringLiteral("БИК банка получателя средств - обязателен!");
  if (amount == 0) reasons << QStringLiteral("Сумма начисления - обязательна!");
  if (unified.isEmpty() && alt.isEmpty()) reasons << QStringLiteral("Идентификатор плательщика (ИНН...) - обязателен!");
  if (ofk.isEmpty()) reasons << QStringLiteral("Сокращенное наименование ТОФК - обязательно!");
  if (!reasons.isEmpty()) {
    Refuse(head, reasons);
    return;
  }

  TNode* doc = FPackage->Add(QStringLiteral("pir:Document"))->Attr(QStringLiteral("originatorID"), GetOriginatorId());
  TNode* charge = doc->Add(QStringLiteral("chg:Charge"))
                      ->Attr(QStringLiteral("Id"), MakeDocumentId(Key))
                      ->Attr(QStringLiteral("billDate"), GisDateTimeText(dateTrb))
                      ->Attr(QStringLiteral("supplierBillID"), MakeSupplierBillId(Key))
                      ->Attr(QStringLiteral("xmlns:bdi"), Ns("/gisgmp/xsd/116/BudgetIndex"))
                      ->Attr(QStringLiteral("xmlns:chg"), Ns("/gisgmp/xsd/116/Charge"))
                      ->Attr(QStringLiteral("xmlns:com"), Ns("/gisgmp/xsd/116/Common"))
                      ->Attr(QStringLiteral("xmlns:org"), Ns("/gisgmp/xsd/116/Organization"));
  TNode* supplier = charge->Add(QStringLiteral("chg:SupplierOrgInfo"));
  supplier->Add(QStringLiteral("org:Name"), name);
  supplier->Add(QStringLiteral("org:INN"), inn);
  supplier->Add(QStringLiteral("org:KPP"), kpp);
  TNode* acc = supplier->Add(QStringLiteral("org:Account"));
  acc->Add(QStringLiteral("org:AccountNumber"), account);
  acc->Add(QStringLiteral("org:Bank"))->Add(QStringLiteral("org:BIK"), bik);
  charge->Add(QStringLiteral("chg:BillFor"), QStringLiteral("Штраф"));
  charge->Add(QStringLiteral("chg:TotalAmount"), QString::number(amount));
  charge->Add(QStringLiteral("com:ChangeStatus"))->Attr(QStringLiteral("meaning"), QStringLiteral("1"));
  charge->Add(QStringLiteral("chg:KBK"), kbk);
  charge->Add(QStringLiteral("chg:OKTMO"), oktmo);
  AddBudgetIndex(charge, QStringLiteral("chg:BudgetIndex"));
  if (!unified.isEmpty()) charge->Add(QStringLiteral("chg:UnifiedPayerIdentifier"), unified);
  else charge->Add(QStringLiteral("chg:AltPayerIdentifier"), alt);
  charge->Add(QStringLiteral("chg:TreasureBranch"), ofk);

  FPending << QLatin1Char('(') +
                  QStringList{SqlIntLiteral(Key), SqlStrLiteral(numReg.left(30)), SqlDateLiteral(dateTrb), QString::number(amount),
                              QStringLiteral("1"), SqlStrLiteral(QString())}
                      .join(QLatin1Char(',')) +
                  QLatin1Char(')');
}

// ---- TGisGmpPay ----

QString TGisGmpPay::GetUfkCode() { return QStringLiteral("Test"); }

QString TGisGmpPay::MakeSystemIdentifier(int Key) {
  return QStringLiteral("3") + Zeros(GetUfkCode(), 7) + Zeros(QString::number(Key), 25);
}

QStringList TGisGmpPay::DocumentSelect() const {
  return {QStringLiteral("SELECT Pay.KeyPay DocKey,"), QStringLiteral("Pay.FlgDir,Pay.NumReg,"), QStringLiteral("Pay.DateReg,"), QStringLiteral("Pay.SumPrc,"),
                 QStringLiteral("RecFirm.Name RecName,RecFirm.Inn RecInn,RecFirm.KPP RecKPP,RecFirm.Account RecAccount,RecFirm.OKTMO RecOKTMO,"),
                 QStringLiteral("RecFirm.NameBank RecNameBank,RecFirm.Mfo RecMfo,RecFirm.Kabank RecKabank,"),
                 QStringLiteral("Pay.SprPay,Pay.CodePay,PayFirm.Inn InnPay,PayFirm.KPP KPPPay,PayFirm.Name NamePay,"),
                 QStringLiteral("PayFlat.GisGmpInn"), QStringLiteral("FROM pay Pay"),
                 QStringLiteral("LEFT OUTER JOIN Firm RecFirm ON RecFirm.Code=Pay.CodeRec AND Pay.SprRec=1"),
                 QStringLiteral("LEFT OUTER JOIN Firm PayFirm ON PayFirm.Code=Pay.CodePay AND Pay.SprPay=1"),
                 QStringLiteral("LEFT OUTER JOIN Flat PayFlat ON PayFlat.KeyCnt=Pay.CodePay AND Pay.SprPay=2")};
}

QString TGisGmpPay::KeyColumn() const { return QStringLiteral("Pay.KeyPay"); }

void TGisGmpPay::AddDocument(int Key) {
  TRow row;
  if (!TakeRow(Key, row)) {
    Refuse(QString(), {QStringLiteral("Нет документа с кодом ") + QString::number(Key)});
    return;
  }
  const TDateTime dateReg = Date(row, "DateReg");
  const QString head = DocHead(Str(row, "NumReg"), dateReg);
  if (Int(row, "FlgDir") != 0) {
    Refuse(head, {QStringLiteral("Не приход денег!")});
    return;
  }
  const QString name = Str(row, "RecName"), inn = Str(row, "RecInn"), kpp = Str(row, "RecKPP"), account = Str(row, "RecAccount"),
                oktmo = Str(row, "RecOKTMO"), bank = Str(row, "RecNameBank"), bik = Str(row, "RecMfo"), corr = Str(row, "RecKabank");
  const std::int64_t amount = GisKopecks(Money(row, "SumPrc"));
  QString payer, payerName;
  switch (Int(row, "SprPay")) {
    case 1:
      payer = MakeUnifiedPayerId(Str(row, "InnPay"), Str(row, "KPPPay"));
      payerName = Str(row, "NamePay");
      break;
    case 2: payer = Str(row, "GisGmpInn"); break;
    default: break;
  }

  QStringList reasons;
  if (dateReg.IsZero()) reasons << QStringLiteral("Дата приема - обязательна!");
  if (name.isEmpty()) reasons << QStringLiteral("Имя получателя средств - обязательно!");
  if (inn.isEmpty()) reasons << QStringLiteral("ИНН получателя средств - обязательно!");
  if (kpp.isEmpty()) reasons << QStringLiteral("КПП получателя средств - обязательно!");
  if (account.isEmpty()) reasons << QStringLiteral("Расчетный счет получателя средств - обязателен!");
  if (bank.isEmpty()) reasons << QStringLiteral("Наименование банка получателя средств - обязателен!");
  if (bik.isEmpty()) reasons << QStringLiteral("БИК банка получателя средств - обязателен!");
  if (amount < 1) reasons << QStringLiteral("Сумма - обязательна!");
  if (oktmo.isEmpty()) reasons << QStringLiteral("Код ОКТМО - обязателен!");
  if (payer.isEmpty()) reasons << QStringLiteral("Идентификатор плательщика (ИНН...) - обязателен!");
  if (!reasons.isEmpty()) {
    Refuse(head, reasons);
    return;
  }

  TNode* doc = FPackage->Add(QStringLiteral("pir:Document"))->Attr(QStringLiteral("originatorID"), GetOriginatorId());
  TNode* p = doc->Add(QStringLiteral("pi:FinalPayment"))
                 ->Attr(QStringLiteral("Id"), MakeDocumentId(Key))
                 ->Attr(QStringLiteral("xmlns:bdi"), Ns("/gisgmp/xsd/116/BudgetIndex"))
                 ->Attr(QStringLiteral("xmlns:com"), Ns("/gisgmp/xsd/116/Common"))
                 ->Attr(QStringLiteral("xmlns:n1"), QStringLiteral("http://") + SampleHost + QStringLiteral("/samplexml/other-namespace"))
                 ->Attr(QStringLiteral("xmlns:org"), Ns("/gisgmp/xsd/116/Organization"))
                 ->Attr(QStringLiteral("xmlns:pi"), Ns("/gisgmp/xsd/116/PaymentInfo"));
  p->Add(QStringLiteral("pi:SupplierBillID"), QStringLiteral("0"));
  p->Add(QStringLiteral("pi:Narrative"), QStringLiteral("Оплата"));
  p->Add(QStringLiteral("pi:Amount"), QString::number(amount));
  p->Add(QStringLiteral("pi:PaymentDate"), GisDateTimeText(dateReg));
  AddBudgetIndex(p, QStringLiteral("pi:BudgetIndex"));
  TNode* ident = p->Add(QStringLiteral("pi:PaymentIdentificationData"));
  ident->Add(QStringLiteral("pi:UFK"), GetUfkCode());
  ident->Add(QStringLiteral("pi:SystemIdentifier"), MakeSystemIdentifier(Key));
  TNode* payerNode = p->Add(QStringLiteral("pi:Payer"));
  payerNode->Add(QStringLiteral("com:PayerIdentifier"), payer);
  payerNode->Add(QStringLiteral("pi:PayerName"), payerName.left(160));
  TNode* payee = p->Add(QStringLiteral("pi:Payee"));
  payee->Add(QStringLiteral("pi:PayeeName"), name.left(500));
  payee->Add(QStringLiteral("pi:payeeINN"), inn);
  payee->Add(QStringLiteral("pi:payeeKPP"), kpp);
  TNode* bankAcc = payee->Add(QStringLiteral("pi:PayeeBankAcc"));
  bankAcc->Add(QStringLiteral("org:AccountNumber"), account);
  TNode* bankNode = bankAcc->Add(QStringLiteral("org:Bank"));
  bankNode->Add(QStringLiteral("org:Name"), bank);
  bankNode->Add(QStringLiteral("org:BIK"), bik);
  bankNode->Add(QStringLiteral("org:CorrespondentBankAccount"), corr);
  p->Add(QStringLiteral("pi:ChangeStatus"))->Attr(QStringLiteral("meaning"), QStringLiteral("1"));
  p->Add(QStringLiteral("pi:KBK"), QStringLiteral("0"));
  p->Add(QStringLiteral("pi:OKTMO"), oktmo);
}

// ---- the export command ----

void ExportGisGmpFile(TAmbDBGrid* Grid, TDataSet* Rows, bool Payments) {
  if (!Rows || !Rows->Active() || Rows->IsEmpty()) return;
  const QString keyField = Payments ? QStringLiteral("KeyPay") : QStringLiteral("KeyBill");
  QList<int> keys;
  if (Grid && Grid->SelectedRows().Count() > 0) keys = MarkedRowKeys(Grid, Rows, keyField);
  else keys << Rows->FieldByName(keyField)->AsInteger();
  ExportGisGmpKeys(keys, Payments);
}

void ExportGisGmpKeys(const QList<int>& Keys, bool Payments) {
  if (Keys.isEmpty()) return;
  TAmbIniFile* usr = UserSettingsFile();
  const QString last = usr ? usr->ReadString(kSection, QStringLiteral("LastFile"), QString()) : QString();
  QString fileName, dir;
  if (!last.trimmed().isEmpty()) {
    fileName = last;
    dir = QFileInfo(last).absolutePath();
  } else {
    dir = TAmbLocalServer::UserDataFolder();
    fileName = QStringLiteral("GisGmp") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral(".xml");
  }
  if (!SelectFileName(fileName, QStringLiteral("Экспорт в файл ГИС ГМП"), dir, QStringLiteral("*.xml"),
                      QStringLiteral("Файлы ГИС ГМП (*.xml)|*.xml"), false))
    return;
  if (usr) usr->WriteString(kSection, QStringLiteral("LastFile"), fileName);

  std::unique_ptr<TGisGmp> writer;
  if (Payments) writer = std::make_unique<TGisGmpPay>();
  else writer = std::make_unique<TGisGmpBil>();
  writer->BeginMessage();
  writer->Prefetch(Keys);
  for (const int key : Keys) {
    QCoreApplication::processEvents();
    writer->AddDocument(key);
    if (!writer->ErrorText.isEmpty()) {
      ShowMessage(writer->ErrorText);
      return;
    }
  }
  writer->SaveAndLog(fileName);
  writer.reset();
  if (AskYesNo(QStringLiteral("Показать сформированный файл?"), QString(), true) &&
      !QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
    ShowMessage(QStringLiteral("Не найдена программа для просмотра файла.\rФайл записан: ") +
                QDir::toNativeSeparators(fileName));
}

#include "BookXml.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Currency.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FieldConvert.h"
#include "Firm.h"
#include "FldRec.h"
#include "FormDate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RecArmSection.h"
#include "SqlUtils.h"
#include "RecordStore.h"
#include "XmlWriter1251.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace BookXmlHooks {
std::function<bool(TDateTime& Date)> AskDate = [](TDateTime& Date) {
  return InputRequiredDate(QStringLiteral("Дата формирования"), Date);
};
std::function<QUuid()> NewGuid = [] { return QUuid::createUuid(); };
std::function<TDateTime()> Today = [] { return TDateTime::FromDate(QDate::currentDate()); };
std::function<QString()> TaxOfficeCode = [] {
  TVirtualArm* arm = CurrentVirtualArm();
  auto* s = arm ? dynamic_cast<TRecArmSection*>(arm->FindSection(QStringLiteral("Invoice"))) : nullptr;
  TFldRec* f = s ? s->FieldByName(QStringLiteral("CodNalog")) : nullptr;
  return f ? f->GetAsString() : QString();
};
}  // namespace BookXmlHooks

namespace {

enum class TBookFile { Sales, Purchase, Journal };

const QString kDirSection = QStringLiteral("NO_NDS_SaveDir");
const QString kDirKey = QStringLiteral("SaveDir");

QString Prefix(TBookFile Kind) {
  switch (Kind) {
    case TBookFile::Sales: return QStringLiteral("NO_NDS.9_");
    case TBookFile::Purchase: return QStringLiteral("NO_NDS.8_");
    default: return QStringLiteral("NO_NDS.12_");
  }
}

const char* Index(TBookFile Kind) {
  switch (Kind) {
    case TBookFile::Sales: return "0000090";
    case TBookFile::Purchase: return "0000080";
    default: return "0000120";
  }
}

QString BookName(const QString& BookTable) {
  static const QRegularExpression re(QStringLiteral("^#[A-Za-z_][A-Za-z0-9_]*$"));
  if (!re.match(BookTable).hasMatch()) throw EAmbError(QStringLiteral("Недопустимое имя таблицы: %1").arg(BookTable));
  return TempTableName(BookTable);
}

// The server's text of a field of the current row. A book's file reads each of its many cells
// once, and a plain number or date is read straight from that text rather than through the
// field's conversions; anything else goes through the field. The grouped rows are read
// unfiltered, so the current row is the store's row.
TCellRef CellOf(const TField* F) {
  const TDataSet* ds = F->DataSet();
  return ds->Store().Cell(ds->CurrentRow(), F->FieldNo() - 1);
}

// An empty sum reads as zero.
Currency Cur(const TField* F) {
  const TCellRef c = CellOf(F);
  if (c.Kind == TCellRef::ckNull) return Currency();
  if (c.Kind == TCellRef::ckText && c.Size > 0 && c.Size < 20) {
    const char* p = c.Data;
    const char* const end = p + c.Size;
    const bool neg = *p == '-';
    if (neg) ++p;
    std::int64_t units = 0;
    int digits = 0, decimals = -1;
    for (; p < end; ++p) {
      if (*p == '.' && decimals < 0) {
        decimals = 0;
        continue;
      }
      if (*p < '0' || *p > '9' || decimals == 4) break;
      units = units * 10 + (*p - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    }
    // Up to 18 digits once scaled to units fit the 64 bits of a sum.
    if (p == end && digits > 0 && digits + 4 - qMax(decimals, 0) <= 18) {
      for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) units *= 10;
      return Currency::FromRaw(neg ? -units : units);
    }
  }
  return F->AsCurrency();
}

QDate DateOf(const TField* F) {
  const TCellRef c = CellOf(F);
  if (c.Kind == TCellRef::ckNull) return QDate();
  // yyyy-mm-dd, alone or before hh:mm:ss.
  const char* t = c.Data;
  const auto digit = [t](int i) { return t[i] >= '0' && t[i] <= '9'; };
  if (c.Kind == TCellRef::ckText && (c.Size == 10 || (c.Size == 19 && t[10] == ' ')) && t[4] == '-' && t[7] == '-' && digit(0) &&
      digit(1) && digit(2) && digit(3) && digit(5) && digit(6) && digit(8) && digit(9)) {
    const QDate d((t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0'), (t[5] - '0') * 10 + (t[6] - '0'),
                  (t[8] - '0') * 10 + (t[9] - '0'));
    if (d.isValid()) return d;
  }
  const Variant v = F->Value();
  return v.IsNull() ? QDate() : v.ToDateTime().ToDate();
}

// A text field of the current row: the server's bytes as they came when the field would read
// them unchanged, else through the field.
void Text(TXmlWriter1251& W, const TXmlWriter1251::TName& Name, const TField* F) {
  const TCellRef c = CellOf(F);
  if (c.Kind == TCellRef::ckText && amb::FieldClassOf(F->DataType()) == amb::TFieldClass::String && F->DataType() != ftGuid)
    W.ValueUtf8(Name, c.Data, c.Size);
  else
    W.Value(Name, F->AsString());
}

void Open(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  RunQueryLines(&Q, true, Lines);
}

using TName = TXmlWriter1251::TName;

// Every element name of the three files, encoded once.
struct TNames {
  TName File{"Файл"}, FileId{"ИдФайл"}, ProgVer{"ВерсПрог"}, FormVer{"ВерсФорм"}, Doc{"Документ"}, Index{"Индекс"},
      CorrNo{"НомКорр"};
  TName SalesBook{"КнигаПрод"}, SalesRow{"КнПродСтр"}, PurchaseBook{"КнигаПокуп"}, PurchaseRow{"КнПокСтр"},
      Journal{"ВыстСчФ_173.5"};
  TName No{"НомерПор"}, SellerInvNo{"НомСчФПрод"}, SellerInvDate{"ДатаСчФПрод"}, InvNo{"НомСчФ"}, InvDate{"ДатаСчФ"},
      Okv{"ОКВ"}, OperCode{"КодВидОпер"};
  TName Seller{"СвПрод"}, Buyer{"СвПокуп"}, Ul{"СведЮЛ"}, UlInn{"ИННЮЛ"}, Kpp{"КПП"}, Ip{"СведИП"}, IpInn{"ИННФЛ"};
  TName SalesTotals[6] = {TName{"СтПродБезНДС18"}, TName{"СтПродБезНДС10"}, TName{"СтПродБезНДС0"},
                          TName{"СумНДСВсКПр18"},  TName{"СумНДСВсКПр10"},  TName{"СтПродОсвВсКПр"}};
  TName SalesAll{"СтоимПродСФ"}, Sales18{"СтоимПродСФ18"}, Nds18{"СумНДССФ18"}, Sales10{"СтоимПродСФ10"},
      Nds10{"СумНДССФ10"}, Sales0{"СтоимПродСФ0"}, SalesFree{"СтоимПродОсв"};
  TName PurchaseNds{"СумНДСВсКПк"}, PurchaseAll{"СтоимПокупВ"}, PurchaseDeduct{"СумНДСВыч"};
  TName JournalBase{"СтоимТовБНалВс"}, JournalNds{"СумНалПокуп"}, JournalAll{"СтоимТовСНалВс"};
};

const TNames& N() {
  static const TNames names;
  return names;
}

// The seller or buyer of a row: a legal entity with its INN and KPP, anyone else by INN.
// The columns every grouped row has, looked up once per query.
struct TSideFields {
  explicit TSideFields(TAmbQuery& Q)
      : NumReg(Q.FieldByName(QStringLiteral("NumReg"))), DateReg(Q.FieldByName(QStringLiteral("DateReg"))),
        Inn(Q.FieldByName(QStringLiteral("Inn"))), KPP(Q.FieldByName(QStringLiteral("KPP"))), SprRec(Q.FieldByName(QStringLiteral("SprRec"))) {}
  TField *NumReg, *DateReg, *Inn, *KPP, *SprRec;
};

void WriteSide(TXmlWriter1251& W, const TName& Name, const TSideFields& F) {
  W.Begin(Name);
  // A legal entity's reference number comes from the server as the text "1".
  const TCellRef spr = CellOf(F.SprRec);
  if (spr.Kind == TCellRef::ckText ? spr.Size == 1 && spr.Data[0] == '1' : F.SprRec->AsInteger() == 1) {
    W.Begin(N().Ul);
    Text(W, N().UlInn, F.Inn);
    Text(W, N().Kpp, F.KPP);
  } else {
    W.Begin(N().Ip);
    Text(W, N().IpInn, F.Inn);
  }
  W.End();
  W.End();
}

// One row per invoice however many payment rows of it the book holds; equal dates keep the
// order of the numbers, so that the same book always gives the same file. The book's Id
// already numbers its rows in that order: the invoices follow their first rows. The rows are
// grouped as they come day by day from the book's index: hashed all at once, a large book's
// sums outgrow the server's working memory and go to disk. Within a day they are sorted for
// the grouping by their bytes: equal texts are equal bytes under the database's collation, and
// the order of the groups is their Id's, so the language's slower order would buy nothing.
// The sums come first: a row's cells are found by walking it from its start.
QStringList GroupedRows(const QString& Book, const QString& Sums) {
  return {QStringLiteral("SELECT ") + Sums + QStringLiteral(",NumReg,DateReg,Inn,KPP,SprRec"),
          QStringLiteral("FROM (SELECT DateReg,NumReg COLLATE \"C\" NumReg,Inn COLLATE \"C\" Inn,KPP COLLATE \"C\" KPP,SprRec,Id,"
                         "SumAll,SumAll18,NDS18,SumAll10,NDS10,SumAll0,SumAll20,NDS20,SumFree FROM ") +
              Book + QStringLiteral(" ORDER BY DateReg,NumReg,Inn,KPP,SprRec) b"),
          QStringLiteral("GROUP BY DateReg,NumReg,Inn,KPP,SprRec"), QStringLiteral("ORDER BY MIN(Id)")};
}

const char* kNds = "SUM(COALESCE(NDS18,0)+COALESCE(NDS10,0)+COALESCE(NDS20,0)) SumNds";

// Each row is written as it is read.
void WriteSales(TXmlWriter1251& W, const QString& Book, TAmbQuery& Q) {
  const TNames& n = N();
  W.Begin(n.SalesBook);
  // The 20% columns have no place in the file.
  Open(Q, GroupedRows(Book, QStringLiteral("SUM(SumAll) SumAll,SUM(SumAll18) SumAll18,SUM(NDS18) NDS18,SUM(SumAll10) SumAll10,"
                                           "SUM(NDS10) NDS10,SUM(SumAll0) SumAll0,SUM(SumFree) SumFree")));
  long long no = 0;
  const TSideFields side(Q);
  TField* const fSumAll = Q.FieldByName(QStringLiteral("SumAll"));
  TField* const fSumAll18 = Q.FieldByName(QStringLiteral("SumAll18"));
  TField* const fNds18 = Q.FieldByName(QStringLiteral("NDS18"));
  TField* const fSumAll10 = Q.FieldByName(QStringLiteral("SumAll10"));
  TField* const fNds10 = Q.FieldByName(QStringLiteral("NDS10"));
  TField* const fSumAll0 = Q.FieldByName(QStringLiteral("SumAll0"));
  TField* const fSumFree = Q.FieldByName(QStringLiteral("SumFree"));
  // The book's totals are the sums of its invoices' rows, added up exactly here rather than
  // summed again on the server; they come before the rows in the file.
  TField* const totals[6] = {fSumAll18, fSumAll10, fSumAll0, fNds18, fNds10, fSumFree};
  Currency total[6];
  for (Q.First(); !Q.Eof(); Q.Next())
    for (int i = 0; i < 6; ++i) total[i] += Cur(totals[i]);
  for (int i = 0; i < 6; ++i) W.Money(n.SalesTotals[i], total[i]);
  for (Q.First(); !Q.Eof(); Q.Next()) {
    // Each sum read once: a field's text is parsed again on every read.
    const Currency sumAll = Cur(fSumAll), sumFree = Cur(fSumFree), sum18 = Cur(fSumAll18), sum10 = Cur(fSumAll10), sum0 = Cur(fSumAll0);
    W.Begin(n.SalesRow);
    W.Number(n.No, ++no);
    Text(W, n.SellerInvNo, side.NumReg);
    W.Date(n.SellerInvDate, DateOf(side.DateReg));
    W.Value(n.Okv, "643");
    if (sumFree < sumAll) W.Money(n.SalesAll, sumAll);
    if (!sum18.IsZero()) {
      W.Money(n.Sales18, sum18);
      W.Money(n.Nds18, Cur(fNds18));
    }
    if (!sum10.IsZero()) {
      W.Money(n.Sales10, sum10);
      W.Money(n.Nds10, Cur(fNds10));
    }
    if (!sum0.IsZero()) W.Money(n.Sales0, sum0);
    if (!sumFree.IsZero()) W.Money(n.SalesFree, sumFree);
    W.Value(n.OperCode, "01");
    WriteSide(W, n.Seller, side);
    W.End();
  }
  Q.Close();
  W.End();
}

void WritePurchase(TXmlWriter1251& W, const QString& Book, TAmbQuery& Q) {
  const TNames& n = N();
  W.Begin(n.PurchaseBook);
  Open(Q, {QStringLiteral("SELECT ") + QString::fromLatin1(kNds).section(QLatin1Char(' '), 0, 0) + QStringLiteral(" FROM ") + Book});
  W.Money(n.PurchaseNds, Cur(Q.Fields(0)));
  Open(Q, GroupedRows(Book, QStringLiteral("SUM(SumAll) SumAll,") + QLatin1String(kNds)));
  long long no = 0;
  const TSideFields side(Q);
  TField* sumAll = Q.FieldByName(QStringLiteral("SumAll"));
  TField* sumNds = Q.FieldByName(QStringLiteral("SumNds"));
  for (Q.First(); !Q.Eof(); Q.Next()) {
    W.Begin(n.PurchaseRow);
    W.Number(n.No, ++no);
    Text(W, n.SellerInvNo, side.NumReg);
    W.Date(n.SellerInvDate, DateOf(side.DateReg));
    W.Value(n.Okv, "643");
    W.Money(n.PurchaseAll, Cur(sumAll));
    W.Money(n.PurchaseDeduct, Cur(sumNds));
    W.Value(n.OperCode, "01");
    WriteSide(W, n.Seller, side);
    W.End();
  }
  Q.Close();
  W.End();
}

void WriteJournal(TXmlWriter1251& W, const QString& Book, TAmbQuery& Q) {
  const TNames& n = N();
  W.Begin(n.Journal);
  Open(Q, GroupedRows(Book, QStringLiteral("SUM(SumAll) SumAll,") + QLatin1String(kNds) +
                                QStringLiteral(",SUM(COALESCE(SumAll18,0)+COALESCE(SumAll10,0)+COALESCE(SumAll0,0)+COALESCE(SumAll20,0)"
                                               "+COALESCE(SumFree,0)) SumBase")));
  const TSideFields side(Q);
  TField* sumBase = Q.FieldByName(QStringLiteral("SumBase"));
  TField* sumNds = Q.FieldByName(QStringLiteral("SumNds"));
  TField* sumAll = Q.FieldByName(QStringLiteral("SumAll"));
  for (Q.First(); !Q.Eof(); Q.Next()) {
    W.Begin(n.SalesRow);
    Text(W, n.InvNo, side.NumReg);
    W.Date(n.InvDate, DateOf(side.DateReg));
    W.Value(n.Okv, "643");
    W.Money(n.JournalBase, Cur(sumBase));
    W.Money(n.JournalNds, Cur(sumNds));
    W.Money(n.JournalAll, Cur(sumAll));
    WriteSide(W, n.Buyer, side);
    W.End();
  }
  Q.Close();
  W.End();
}

bool WriteBookFile(TBookFile Kind, const QString& BookTable) {
  const QString book = BookName(BookTable);
  TDateTime date = BookXmlHooks::Today();
  if (!BookXmlHooks::AskDate(date)) return false;
  const QString code = BookXmlHooks::TaxOfficeCode().trimmed();
  if (code.isEmpty()) {
    ShowMessage(QStringLiteral("Не заполнен код налогового органа"));
    return false;
  }
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SetParamCheck(false);
  // Every row of the book is read: in few round trips.
  q.CursorBatch = 10000;
  Open(q, {QStringLiteral("SELECT Inn, KPP FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode())});
  if (q.IsEmpty()) {
    q.Close();
    ShowMessage(QStringLiteral("Не выбраны текущие реквизиты"));
    return false;
  }
  const QString innKpp = q.Fields(0)->AsString().trimmed() + q.Fields(1)->AsString().trimmed();
  q.Close();
  if (innKpp.size() < 19) {
    ShowMessage(QStringLiteral("Поля \"ИНН\" и \"КПП\" в параметрах предприятия должны в сумме давать 19 символов"));
    return false;
  }
  const QString name = Prefix(Kind) + code + QLatin1Char('_') + code + QLatin1Char('_') + innKpp + QLatin1Char('_') +
                       date.ToDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') +
                       BookXmlHooks::NewGuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".XML");
  TAmbSqlIniFile* ini = SettingsStore();
  const QString dir = ini ? ini->ReadString(kDirSection, kDirKey, QString()) : QString();
  QString path = dir.isEmpty() ? name : QDir(dir).filePath(name);
  if (!SelectFileName(path, QStringLiteral("Сохранить файл"), dir, QStringLiteral("xml"),
                      QStringLiteral("Файлы экспорта *.xml|*.xml"), false))
    return false;
  // The folder is stored only when it changed: each write is a statement of its own.
  const QString folder = QFileInfo(path).absolutePath();
  if (ini && folder != dir) ini->WriteString(kDirSection, kDirKey, folder);

  const TNames& n = N();
  TXmlWriter1251 w(path);
  w.Begin(n.File);
  w.Value(n.FileId, QFileInfo(path).fileName());
  w.Value(n.ProgVer, "1");
  w.Value(n.FormVer, "5.04");
  w.Begin(n.Doc);
  w.Value(n.Index, Index(Kind));
  w.Value(n.CorrNo, "0");
  switch (Kind) {
    case TBookFile::Sales: WriteSales(w, book, q); break;
    case TBookFile::Purchase: WritePurchase(w, book, q); break;
    case TBookFile::Journal: WriteJournal(w, book, q); break;
  }
  w.End();
  w.End();
  w.Commit();
  ShowMessage(QStringLiteral("Файл ") + path + QStringLiteral(" записан"));
  return true;
}

}  // namespace

bool WriteSalesBookXml(const QString& BookTable) { return WriteBookFile(TBookFile::Sales, BookTable); }
bool WritePurchaseBookXml(const QString& BookTable) { return WriteBookFile(TBookFile::Purchase, BookTable); }
bool WriteIssuedInvoicesJournalXml(const QString& BookTable) { return WriteBookFile(TBookFile::Journal, BookTable); }

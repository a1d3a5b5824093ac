#include "BookXml.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "Currency.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FldRec.h"
#include "FormDate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RecArmSection.h"
#include "SqlUtils.h"
#include "XmlDocument1251.h"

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

QString Index(TBookFile Kind) {
  switch (Kind) {
    case TBookFile::Sales: return QStringLiteral("0000090");
    case TBookFile::Purchase: return QStringLiteral("0000080");
    default: return QStringLiteral("0000120");
  }
}

QString BookName(const QString& BookTable) {
  static const QRegularExpression re(QStringLiteral("^#[A-Za-z_][A-Za-z0-9_]*$"));
  if (!re.match(BookTable).hasMatch()) throw EAmbError(QStringLiteral("Недопустимое имя таблицы: %1").arg(BookTable));
  return TempTableName(BookTable);
}

// An empty sum reads as zero.
Currency Cur(const TField* F) { return F->AsCurrency(); }
QString Money(const TField* F) { return Cur(F).ToString(2); }
// dd.MM.yyyy written by hand: a book has a date on every one of its many rows.
QString DateText(const TField* F) {
  const Variant v = F->Value();
  if (v.IsNull()) return QString();
  const QDate d = v.ToDateTime().ToDate();
  if (!d.isValid()) return QString();
  const int parts[3] = {d.day(), d.month(), d.year()};
  QString s(10, QLatin1Char('.'));
  QChar* c = s.data();
  c[0] = QLatin1Char(char('0' + parts[0] / 10));
  c[1] = QLatin1Char(char('0' + parts[0] % 10));
  c[3] = QLatin1Char(char('0' + parts[1] / 10));
  c[4] = QLatin1Char(char('0' + parts[1] % 10));
  if (parts[2] < 0 || parts[2] > 9999) return d.toString(QStringLiteral("dd.MM.yyyy"));
  for (int i = 9, y = parts[2]; i >= 6; --i, y /= 10) c[i] = QLatin1Char(char('0' + y % 10));
  return s;
}

void Open(TAmbQuery& Q, const QStringList& Lines) {
  Q.Close();
  RunQueryLines(&Q, true, Lines);
}

// The seller or buyer of a row: a legal entity with its INN and KPP, anyone else by INN.
// The columns every grouped row has, looked up once per query.
struct TSideFields {
  explicit TSideFields(TAmbQuery& Q)
      : NumReg(Q.FieldByName(QStringLiteral("NumReg"))), DateReg(Q.FieldByName(QStringLiteral("DateReg"))),
        Inn(Q.FieldByName(QStringLiteral("Inn"))), KPP(Q.FieldByName(QStringLiteral("KPP"))), SprRec(Q.FieldByName(QStringLiteral("SprRec"))) {}
  TField *NumReg, *DateReg, *Inn, *KPP, *SprRec;
};

void WriteSide(TXmlElement* Row, const QString& Name, const TSideFields& F) {
  TXmlElement* side = Row->Add(Name);
  if (F.SprRec->AsInteger() == 1) {
    TXmlElement* ul = side->Add(QStringLiteral("СведЮЛ"));
    WriteXmlValue(ul, QStringLiteral("ИННЮЛ"), F.Inn->AsString(), true);
    WriteXmlValue(ul, QStringLiteral("КПП"), F.KPP->AsString(), true);
  } else {
    TXmlElement* ip = side->Add(QStringLiteral("СведИП"));
    WriteXmlValue(ip, QStringLiteral("ИННФЛ"), F.Inn->AsString(), true);
  }
}

// One row per invoice however many payment rows of it the book holds; equal dates keep the
// order of the numbers, so that the same book always gives the same file.
QStringList GroupedRows(const QString& Book, const QString& Sums) {
  return {QStringLiteral("SELECT NumReg,DateReg,Inn,KPP,SprRec,") + Sums, QStringLiteral("FROM ") + Book,
          QStringLiteral("GROUP BY NumReg,DateReg,Inn,KPP,SprRec"), QStringLiteral("ORDER BY DateReg NULLS FIRST,NumReg NULLS FIRST")};
}

const char* kNds = "SUM(COALESCE(NDS18,0)+COALESCE(NDS10,0)+COALESCE(NDS20,0)) SumNds";

void FillSales(TXmlElement* Doc, const QString& Book, TAmbQuery& Q) {
  TXmlElement* book = Doc->Add(QStringLiteral("КнигаПрод"));
  Open(Q, {QStringLiteral("SELECT SUM(SumAll18),SUM(SumAll10),SUM(SumAll0),SUM(NDS18),SUM(NDS10),SUM(SumFree) FROM ") + Book});
  const char* totals[] = {"СтПродБезНДС18", "СтПродБезНДС10", "СтПродБезНДС0", "СумНДСВсКПр18", "СумНДСВсКПр10", "СтПродОсвВсКПр"};
  for (int i = 0; i < 6; ++i) WriteXmlValue(book, QString::fromUtf8(totals[i]), Money(Q.Fields(i)), true);
  Open(Q, GroupedRows(Book, QStringLiteral("SUM(SumAll) SumAll,SUM(SumAll18) SumAll18,SUM(NDS18) NDS18,SUM(SumAll10) SumAll10,"
                                           "SUM(NDS10) NDS10,SUM(SumAll0) SumAll0,SUM(SumAll20) SumAll20,SUM(NDS20) NDS20,"
                                           "SUM(SumFree) SumFree")));
  int n = 0;
  const TSideFields side(Q);
  TField* const fSumAll = Q.FieldByName(QStringLiteral("SumAll"));
  TField* const fSumAll18 = Q.FieldByName(QStringLiteral("SumAll18"));
  TField* const fNds18 = Q.FieldByName(QStringLiteral("NDS18"));
  TField* const fSumAll10 = Q.FieldByName(QStringLiteral("SumAll10"));
  TField* const fNds10 = Q.FieldByName(QStringLiteral("NDS10"));
  TField* const fSumAll0 = Q.FieldByName(QStringLiteral("SumAll0"));
  TField* const fSumFree = Q.FieldByName(QStringLiteral("SumFree"));
  for (Q.First(); !Q.Eof(); Q.Next()) {
    // Each sum read once: a field's text is parsed again on every read.
    const Currency sumAll = Cur(fSumAll), sumFree = Cur(fSumFree), sum18 = Cur(fSumAll18), sum10 = Cur(fSumAll10), sum0 = Cur(fSumAll0);
    TXmlElement* row = book->Add(QStringLiteral("КнПродСтр"));
    WriteXmlValue(row, QStringLiteral("НомерПор"), QString::number(++n), true);
    WriteXmlValue(row, QStringLiteral("НомСчФПрод"), side.NumReg->AsString(), true);
    WriteXmlValue(row, QStringLiteral("ДатаСчФПрод"), DateText(side.DateReg), true);
    WriteXmlValue(row, QStringLiteral("ОКВ"), QStringLiteral("643"), true);
    if (sumFree < sumAll) WriteXmlValue(row, QStringLiteral("СтоимПродСФ"), sumAll.ToString(2), true);
    if (!sum18.IsZero()) {
      WriteXmlValue(row, QStringLiteral("СтоимПродСФ18"), sum18.ToString(2), true);
      WriteXmlValue(row, QStringLiteral("СумНДССФ18"), Money(fNds18), true);
    }
    if (!sum10.IsZero()) {
      WriteXmlValue(row, QStringLiteral("СтоимПродСФ10"), sum10.ToString(2), true);
      WriteXmlValue(row, QStringLiteral("СумНДССФ10"), Money(fNds10), true);
    }
    if (!sum0.IsZero()) WriteXmlValue(row, QStringLiteral("СтоимПродСФ0"), sum0.ToString(2), true);
    if (!sumFree.IsZero()) WriteXmlValue(row, QStringLiteral("СтоимПродОсв"), sumFree.ToString(2), true);
    WriteXmlValue(row, QStringLiteral("КодВидОпер"), QStringLiteral("01"), true);
    WriteSide(row, QStringLiteral("СвПрод"), side);
  }
  Q.Close();
}

void FillPurchase(TXmlElement* Doc, const QString& Book, TAmbQuery& Q) {
  TXmlElement* book = Doc->Add(QStringLiteral("КнигаПокуп"));
  Open(Q, {QStringLiteral("SELECT ") + QString::fromLatin1(kNds).section(QLatin1Char(' '), 0, 0) + QStringLiteral(" FROM ") + Book});
  WriteXmlValue(book, QStringLiteral("СумНДСВсКПк"), Money(Q.Fields(0)), true);
  Open(Q, GroupedRows(Book, QStringLiteral("SUM(SumAll) SumAll,") + QLatin1String(kNds)));
  int n = 0;
  const TSideFields side(Q);
  TField* sumAll = Q.FieldByName(QStringLiteral("SumAll"));
  TField* sumNds = Q.FieldByName(QStringLiteral("SumNds"));
  for (Q.First(); !Q.Eof(); Q.Next()) {
    TXmlElement* row = book->Add(QStringLiteral("КнПокСтр"));
    WriteXmlValue(row, QStringLiteral("НомерПор"), QString::number(++n), true);
    WriteXmlValue(row, QStringLiteral("НомСчФПрод"), side.NumReg->AsString(), true);
    WriteXmlValue(row, QStringLiteral("ДатаСчФПрод"), DateText(side.DateReg), true);
    WriteXmlValue(row, QStringLiteral("ОКВ"), QStringLiteral("643"), true);
    WriteXmlValue(row, QStringLiteral("СтоимПокупВ"), Money(sumAll), true);
    WriteXmlValue(row, QStringLiteral("СумНДСВыч"), Money(sumNds), true);
    WriteXmlValue(row, QStringLiteral("КодВидОпер"), QStringLiteral("01"), true);
    WriteSide(row, QStringLiteral("СвПрод"), side);
  }
  Q.Close();
}

void FillJournal(TXmlElement* Doc, const QString& Book, TAmbQuery& Q) {
  TXmlElement* journal = Doc->Add(QStringLiteral("ВыстСчФ_173.5"));
  Open(Q, GroupedRows(Book, QStringLiteral("SUM(SumAll) SumAll,") + QLatin1String(kNds) +
                                QStringLiteral(",SUM(COALESCE(SumAll18,0)+COALESCE(SumAll10,0)+COALESCE(SumAll0,0)+COALESCE(SumAll20,0)"
                                               "+COALESCE(SumFree,0)) SumBase")));
  const TSideFields side(Q);
  TField* sumBase = Q.FieldByName(QStringLiteral("SumBase"));
  TField* sumNds = Q.FieldByName(QStringLiteral("SumNds"));
  TField* sumAll = Q.FieldByName(QStringLiteral("SumAll"));
  for (Q.First(); !Q.Eof(); Q.Next()) {
    TXmlElement* row = journal->Add(QStringLiteral("КнПродСтр"));
    WriteXmlValue(row, QStringLiteral("НомСчФ"), side.NumReg->AsString(), true);
    WriteXmlValue(row, QStringLiteral("ДатаСчФ"), DateText(side.DateReg), true);
    WriteXmlValue(row, QStringLiteral("ОКВ"), QStringLiteral("643"), true);
    WriteXmlValue(row, QStringLiteral("СтоимТовБНалВс"), Money(sumBase), true);
    WriteXmlValue(row, QStringLiteral("СумНалПокуп"), Money(sumNds), true);
    WriteXmlValue(row, QStringLiteral("СтоимТовСНалВс"), Money(sumAll), true);
    WriteSide(row, QStringLiteral("СвПокуп"), side);
  }
  Q.Close();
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
  if (ini) ini->WriteString(kDirSection, kDirKey, QFileInfo(path).absolutePath());

  TXmlDocument1251 doc(QStringLiteral("Файл"));
  TXmlElement* root = doc.Root();
  WriteXmlValue(root, QStringLiteral("ИдФайл"), QFileInfo(path).fileName(), true);
  WriteXmlValue(root, QStringLiteral("ВерсПрог"), QStringLiteral("1"), true);
  WriteXmlValue(root, QStringLiteral("ВерсФорм"), QStringLiteral("5.04"), true);
  TXmlElement* d = root->Add(QStringLiteral("Документ"));
  WriteXmlValue(d, QStringLiteral("Индекс"), Index(Kind), true);
  WriteXmlValue(d, QStringLiteral("НомКорр"), QStringLiteral("0"), true);
  switch (Kind) {
    case TBookFile::Sales: FillSales(d, book, q); break;
    case TBookFile::Purchase: FillPurchase(d, book, q); break;
    case TBookFile::Journal: FillJournal(d, book, q); break;
  }
  doc.SaveToFile(path);
  ShowMessage(QStringLiteral("Файл ") + path + QStringLiteral(" записан"));
  return true;
}

}  // namespace

bool WriteSalesBookXml(const QString& BookTable) { return WriteBookFile(TBookFile::Sales, BookTable); }
bool WritePurchaseBookXml(const QString& BookTable) { return WriteBookFile(TBookFile::Purchase, BookTable); }
bool WriteIssuedInvoicesJournalXml(const QString& BookTable) { return WriteBookFile(TBookFile::Journal, BookTable); }

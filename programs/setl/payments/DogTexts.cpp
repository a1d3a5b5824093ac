/*
 * Builds the text that sets a contract's bills beside their payments and penalties, and gives the
 * cell, line and file helpers such texts are made of. WriteRequirementsText reads the bills, and
 * for each one reads its payments, feeds them to a tCFines, prints the stretches it returns and
 * compares their sum with the penalty charged in listfine. Columns come from the data sets:
 * ShowOnly picks, titles and sizes the fields, then the title and row writers print whatever is
 * visible. Text gathers in a TDogText and reaches the disk at Save.
 */
#include "DogTexts.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CFines.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FieldConvert.h"
#include "FieldTypes.h"
#include "FormTextFile.h"
#include "GuardParams.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TextCodec.h"

#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <memory>

namespace {

// Strips blanks on the left only; tabs and trailing blanks stay.
QString TrimLeft(const QString& S) {
  int i = 0;
  while (i < S.size() && S[i] == QLatin1Char(' ')) ++i;
  return S.mid(i);
}

const QString kMoney = QStringLiteral("#,##0.##");
const QString kRate = QStringLiteral("#0.#");

// The display widths of the field kinds, frozen by the texts' golden files.
int KindWidth(const TField* F) {
  switch (amb::FieldClassOf(F->DataType())) {
    case amb::TFieldClass::Integer: return 6;
    // A plain ftFloat gets the narrow column, the other kinds of the float class the wide one.
    case amb::TFieldClass::Float: return F->DataType() == ftFloat ? 5 : 14;
    case amb::TFieldClass::Date: return 10;
    default: return 10;
  }
}

// A text longer than Width is not cut, so it pushes the rest of its row to the right; the added
// blank still keeps it apart from the next cell.
QString Pad(const QString& Text, int Width) { return Text.rightJustified(Width, QLatin1Char(' ')) + QLatin1Char(' '); }

QString Money(Currency C) { return FormatCurr(kMoney, C); }

QString Blanks(int N) { return QString(N, QLatin1Char(' ')); }

std::unique_ptr<TAmbQuery> NewQuery() {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  return q;
}

// Only the named fields show, titled, in the order of the data set.
void ShowOnly(TDataSet* Ds, std::initializer_list<std::pair<const char*, const char*>> Shown) {
  // Everything is hidden first, because the bills are read with "select *" and unlisted columns
  // would otherwise get into the text.
  for (int i = 0; i < Ds->FieldCount(); ++i) Ds->Fields(i)->SetVisible(false);
  for (const auto& [name, title] : Shown) {
    TField* f = Ds->FieldByName(QLatin1String(name));
    f->SetVisible(true);
    f->SetDisplayLabel(QString::fromUtf8(title));
  }
  SetCurrencyFieldsFormat(Ds, kMoney);
  // The widths come last, as they depend on the labels set above.
  SetDogTextWidths(Ds);
}

QString PayerName(int Payer) {
  auto q = NewQuery();
  RunQueryLines(q.get(), true, {QStringLiteral("select name from Firm where code = %1").arg(SqlIntLiteral(Payer))});
  // An unknown payer gives an empty name, and the heading is still written.
  const QString name = q->IsEmpty() ? QString() : q->Fields(0)->AsString();
  q->Close();
  return name;
}

}  // namespace

void TDogText::Save() const {
  // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves
  // an earlier file of that name as it was. A short write counts as a failure too.
  QSaveFile f(FFileName);
  const QByteArray bytes = TTextCodec::Win1251().Encode(FText);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw EAmbError(QStringLiteral("Ошибка записи файла %1").arg(FFileName));
}

void SetDogTextWidths(TDataSet* DataSet) {
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    // An integer field is 6 wide under a label of 5 characters and 9 wide under one of 9. The
    // length is in characters, not in UTF-8 bytes, so Cyrillic labels measure right.
    f->SetDisplayWidth(std::max<int>(KindWidth(f), f->DisplayLabel().size()));
  }
}

QString FieldTitleCell(const TField* Field) {
  if (!Field->Visible()) return {};
  return Pad(Field->DisplayLabel(), Field->DisplayWidth());
}

QString FieldValueCell(const TField* Field) {
  if (!Field->Visible()) return {};
  QString text;
  // A field's own OnGetText handler wins over its kind, so even a date or an integer with a
  // handler shows the handler's text.
  if (Field->OnGetText || amb::FieldClassOf(Field->DataType()) == amb::TFieldClass::Float) text = Field->DisplayText();
  else if (amb::FieldClassOf(Field->DataType()) == amb::TFieldClass::Date) text = DateToStrDmy(Field->AsDateTime());
  else text = Field->AsString();
  return Pad(text, Field->DisplayWidth());
}

void WriteTitleLine(TDogText& File, TDataSet* DataSet, int Indent) {
  QString line = Blanks(Indent);
  for (int i = 0; i < DataSet->FieldCount(); ++i) line += FieldTitleCell(DataSet->Fields(i));
  File.Line(line);
}

void WriteRowLine(TDogText& File, TDataSet* DataSet, int Indent) {
  QString line = Blanks(Indent);
  for (int i = 0; i < DataSet->FieldCount(); ++i) line += FieldValueCell(DataSet->Fields(i));
  File.Line(line);
}

QString ShortPlaceCaption(const QString& Place) {
  // Blanks around the place and its letter case do not matter to the comparisons below.
  const QString p = Place.trimmed().toLower();
  if (p == QLatin1String("guard")) return BilOnService ? QStringLiteral("Обсл.об.") : QStringLiteral("Охр.об.");
  if (p == QLatin1String("flat")) return BilOnService ? QStringLiteral("Обсл.кв.") : QStringLiteral("Охр.кв.");
  if (p == QLatin1String("errflat")) return QStringLiteral("Возмещ.кв.");
  if (p == QLatin1String("fine")) return QStringLiteral("Пеня");
  if (p == QLatin1String("errguard")) return QStringLiteral("Возмещ.об.");
  return {};
}

QString ContractBillsCondition(int Payer, const QString& NumDem, const QString& Place, TDateTime DateDem, TDateTime DateTo) {
  // One arg call fills all the places in a single pass, so a contract number that itself holds
  // something like %2 is not taken for a placeholder.
  return QStringLiteral("b.place=%1 and b.codepay=%2 and b.numdem=%3 and b.datedem=%4 and b.datereg<=%5")
      .arg(SqlStrLiteral(Place), SqlIntLiteral(Payer), SqlStrLiteral(NumDem), SqlDateLiteral(DateDem), SqlDateLiteral(DateTo));
}

bool WriteRequirementsText(const QString& FileName, int Payer, const QString& NumDem, const QString& Place, TDateTime DateDem,
                           TDateTime DateTo) {
  Currency charged, refused, paid, calculated, penalty;
  auto bills = NewQuery();
  bills->SQL().Assign({QStringLiteral("select * from bill b"),
                       QStringLiteral("where ") + ContractBillsCondition(Payer, NumDem, Place, DateDem, DateTo),
                       QStringLiteral("order by datereg, keybill")});
  // Leaving here, before any Save, is what makes the result "no file"; FormDogFlt tells an empty
  // contract from a failed query by that.
  if (!TryRunQuery(bills.get(), true) || bills->IsEmpty()) return false;
  ShowOnly(bills.get(), {{"numreg", "Номер"},
                         {"datereg", "Дата"},
                         {"sumprc", "Выставлено"},
                         {"sumpay", "Оплачено"},
                         {"sumstr", "Отказ"},
                         {"fine", "Пеня"},
                         {"datefine", "с даты"}});
  bills->FieldByName(QStringLiteral("fine"))->SetDisplayFormat(kRate);

  TDogText file(FileName);
  file.Line(QStringLiteral("       РАСШИФРОВКА ТРЕБОВАНИЙ ПО ОХРАНЕ по ") + DateToStrDmy(DateTo));
  file.Line();
  file.Line(QStringLiteral("       на ") + PayerName(Payer));
  // The number loses its leading blanks in the heading only; the query above compares it with
  // them.
  file.Line(QStringLiteral("       По договору № ") + TrimLeft(NumDem) + QStringLiteral(" от ") + DateToStrDmy(DateDem) +
            QLatin1Char('.'));
  file.Line();
  WriteTitleLine(file, bills.get(), 0);
  file.Line();

  int count = 0;
  // A failed inner query clears this flag, which ends the loop and drops the totals, as they would
  // cover only some of the bills.
  bool ok = true;
  for (bills->First(); !bills->Eof() && ok; bills->Next()) {
    ++count;
    WriteRowLine(file, bills.get(), 0);
    const Currency sumprc = bills->FieldByName(QStringLiteral("sumprc"))->AsCurrency();
    const Currency sumstr = bills->FieldByName(QStringLiteral("sumstr"))->AsCurrency();
    const TField* fine = bills->FieldByName(QStringLiteral("fine"));
    // A null rate becomes a zero one, which makes the tCFines invalid: it then ignores payments
    // and reports no stretches.
    const TFineRate rate = fine->IsNull() ? TFineRate{} : FineRateFromReal(fine->AsFloat());
    // The penalty starts from what was charged less what was refused. Payments are not taken off
    // here, since their dates decide which stretch they end.
    tCFines calc(DateTo, bills->FieldByName(QStringLiteral("datefine"))->AsDateTime(), rate, sumprc - sumstr);
    const QString key = SqlIntLiteral(bills->FieldByName(QStringLiteral("keybill"))->AsInteger());

    auto pays = NewQuery();
    // The order by datepay is needed by AddPay, which refuses a date earlier than the one before
    // it. The sum from listpay is the part given to this bill, while p.sumprc is the sum of the
    // whole payment document.
    pays->SQL().Assign({QStringLiteral("select l.keypay, l.keybill, l.datepay, l.sumpay,"), QStringLiteral("p.datereg,p.numreg,p.sumprc,p.sumstr"),
                        QStringLiteral("from listpay l, pay p where"), QStringLiteral("l.keybill=") + key,
                        QStringLiteral("and l.datepay<=") + SqlDateLiteral(DateTo), QStringLiteral("and p.keypay=l.keypay"),
                        QStringLiteral("order by l.datepay, l.keylsp")});
    if (!TryRunQuery(pays.get(), true)) {
      ok = false;
      break;
    }
    ShowOnly(pays.get(), {{"datepay", "Опл. от"}, {"sumpay", "На сумму"}, {"datereg", "От"}, {"numreg", "Рег. №"}, {"sumprc", "Оплачено"}});
    // The shown order: the allocation's date and sum, then the document's date, number and sum.
    pays->FieldByName(QStringLiteral("numreg"))->SetIndex(pays->FieldByName(QStringLiteral("datereg"))->Index() + 1);
    file.Line(Blanks(11) + QStringLiteral("Расшифровка оплаты"));
    if (pays->IsEmpty()) {
      file.Line(Blanks(11) + QStringLiteral("   -- НЕТ --"));
    } else {
      WriteTitleLine(file, pays.get(), 11);
      for (pays->First(); !pays->Eof(); pays->Next()) {
        WriteRowLine(file, pays.get(), 11);
        const Currency sum = pays->FieldByName(QStringLiteral("sumpay"))->AsCurrency();
        calc.AddPay(pays->FieldByName(QStringLiteral("datepay"))->AsDateTime(), sum);
        // Counted whatever AddPay did with it, so the paid total is right for bills without a
        // penalty as well.
        paid += sum;
      }
    }
    pays->Close();
    file.Line();
    // Must follow the last AddPay, because the stretches are cut at the stored payment days.
    calc.Calculate();

    Currency billCalc;
    // Append leaves the line open, so that "-- НЕТ --" can stand beside the caption; otherwise
    // Line below ends it.
    file.Append(Blanks(11) + QStringLiteral("Расчетная пеня"));
    if (calc.Count() == 0) {
      file.Line(QStringLiteral("  -- НЕТ --"));
    } else {
      file.Line();
      file.Line(Blanks(11) + QStringLiteral(" Пеня от    С суммы   за    %  Начислено"));
      for (int i = 0; i < calc.Count(); ++i) {
        // A stretch exists only when the rate is not zero, so fine is not null when its value is
        // printed here.
        file.Line(Blanks(11) + DateToStrDmy(calc.FromDate(i)).rightJustified(8) + QLatin1Char(' ') +
                  Money(calc.Base(i)).rightJustified(10) + QLatin1Char(' ') + QString::number(calc.Days(i)).rightJustified(4) +
                  QLatin1Char(' ') + FormatFloat(kRate, fine->AsFloat()).rightJustified(4) + QLatin1Char(' ') +
                  Money(calc.Sum(i)).rightJustified(10));
        billCalc += calc.Sum(i);
      }
    }

    auto fined = NewQuery();
    fined->SQL().Assign({QStringLiteral("select sum(l.sumcalc)"), QStringLiteral("from listfine l, bill f"),
                           QStringLiteral("where l.keybill=") + key, QStringLiteral("and l.datereg<=") + SqlDateLiteral(DateTo),
                           QStringLiteral("and f.keybill=l.keyfine")});
    if (!TryRunQuery(fined.get(), true)) {
      ok = false;
      break;
    }
    // A sum over no rows comes back as one row holding null, which counts as nothing charged.
    const Currency billPenalty = fined->IsEmpty() || fined->Fields(0)->IsNull() ? Currency() : fined->Fields(0)->AsCurrency();
    fined->Close();
    file.Line(Blanks(11) + QStringLiteral("Итого расчитано : ") + Money(billCalc));
    file.Line(Blanks(16) + QStringLiteral(" выставлено: ") + Money(billPenalty));
    // Positive when this reckoning finds more than was charged, negative when it finds less.
    file.Line(Blanks(16) + QStringLiteral(" разница   : ") + Money(billCalc - billPenalty));
    file.Line();
    calculated += billCalc;
    penalty += billPenalty;
    charged += sumprc;
    refused += sumstr;
  }
  if (ok) {
    file.Line();
    file.Line(Blanks(11) + QStringLiteral("Выставлено %1 требований").arg(count));
    // Charged 1000, refused 100 and paid 600 leave 300 as the remainder. The penalties are
    // totalled apart and do not enter it.
    const std::pair<const char*, Currency> totals[] = {{"на сумму", charged},
                                                       {"отказано", refused},
                                                       {"оплачено", paid},
                                                       {"остаток", charged - refused - paid},
                                                       {"Расчетная пеня", calculated},
                                                       {"выставлено", penalty},
                                                       {"разница", calculated - penalty}};
    for (const auto& [label, sum] : totals)
      file.Line(Blanks(11) + QString::fromUtf8(label).rightJustified(14) + QStringLiteral(" : ") + Money(sum));
  }
  // Reached after a failed query as well, so the file holds the text up to the failure and its
  // presence tells the caller that bills were found.
  file.Save();
  return ok;
}

namespace {
std::unique_ptr<QTemporaryDir>& Folder() {
  // The static lives until the program ends; its destructor then removes the folder with the files
  // in it.
  static std::unique_ptr<QTemporaryDir> dir;
  return dir;
}
}  // namespace

QString DogTextFolder() {
  // The folder is made at the first request, so a run that writes no text creates none.
  if (!Folder()) Folder() = std::make_unique<QTemporaryDir>();
  return Folder()->path();
}

std::function<void(const QString& FileName)> ShowDogTextHook;

void ShowDogTextFile(const QString& FileName) {
  if (ShowDogTextHook) ShowDogTextHook(FileName);
  else ShowTextFile(FileName);
}

/*
 * Writes the text that explains how a contract's bills were paid, using an outer query for payment
 * documents and an inner query, rerun per document, for that document's allocations. The bill
 * condition is built once and placed in both queries, so the documents and allocations concern the
 * same bills. A hidden form owns the two queries for one run, and PrepareDetail sets the titles,
 * order and display texts of the inner result before its rows are written. Sums and the document
 * count gather in the loop and reach the text only if each inner query succeeded.
 */
#include "PDogPay.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DataSetUtils.h"
#include "DisplayFormats.h"
#include "DogTexts.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {

const QString kMoney = QStringLiteral("#,##0.##");

// Reads the place from the row F belongs to, so a handler on another column can ask about it.
// Blanks and case don't matter: " Fine " counts as "fine".
bool IsFinePlace(const TField& F) { return F.DataSet()->FieldByName(QStringLiteral("place"))->AsString().trimmed().toLower() == QLatin1String("fine"); }

// Drops leading spaces only, so "  Д-7" prints as "Д-7". The query condition still gets the number
// with its spaces.
QString NumDemText(const QString& S) {
  int i = 0;
  while (i < S.size() && S[i] == QLatin1Char(' ')) ++i;
  return S.mid(i);
}

}  // namespace

TFormPDogPay::TFormPDogPay(QWidget* Parent)
    : TAmbForm(Parent), qPayHeader(std::make_unique<TAmbQuery>()), qPayDetail(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("FormPDogPay"));
  setWindowTitle(QStringLiteral("Расшифровка требования на пеню"));
  qPayHeader->SetDatabaseName(CurrentDatabaseName());
  qPayDetail->SetDatabaseName(CurrentDatabaseName());
}

// Defined here because the header only forward-declares TAmbQuery, and unique_ptr needs the
// complete type to delete it.
TFormPDogPay::~TFormPDogPay() = default;

void TFormPDogPay::PrepareDetail() {
  TAmbQuery* d = qPayDetail.get();
  // Everything is hidden first, so columns not listed below, such as keypay and keybill, stay out
  // of the text.
  for (int i = 0; i < d->FieldCount(); ++i) d->Fields(i)->SetVisible(false);
  const std::pair<const char*, const char*> shown[] = {{"datepay", "Опл. от"},   {"sumpay", "На сумму"}, {"place", "Расшифровка По треб"},
                                                       {"numreg", "Рег. №"},     {"datereg", "От"},       {"sumprc", "Выставлено"},
                                                       {"sumstr", "Отказ"},      {"fine", "Пеня"},        {"datefine", "От"}};
  int index = 0;
  for (const auto& [name, title] : shown) {
    TField* f = d->FieldByName(QLatin1String(name));
    f->SetVisible(true);
    f->SetDisplayLabel(QString::fromUtf8(title));
    // The order of the list becomes the column order: datepay gets 0 and sumpay 1, although the
    // select starts with keypay and keybill.
    f->SetIndex(index++);
  }
  // The place shows as its short caption; rate and start stay empty on a penalty bill.
  TField* header = d->FieldByName(QStringLiteral("place"));
  // Changes the displayed text only. The field's value remains the raw place, which IsFinePlace
  // compares.
  header->OnGetText = [](TField& F, QString& Text, bool) {
    Text = ShortPlaceCaption(F.AsString());
    if (Text.isEmpty()) Text = QStringLiteral("Требов.");
  };
  // A null rate gives an empty cell, not a number.
  d->FieldByName(QStringLiteral("fine"))->OnGetText = [](TField& F, QString& Text, bool) {
    Text = IsFinePlace(F) || F.IsNull() ? QString() : FormatFloat(QStringLiteral("#0.#"), F.AsFloat());
  };
  d->FieldByName(QStringLiteral("datefine"))->OnGetText = [](TField& F, QString& Text, bool) {
    Text = IsFinePlace(F) ? QString() : DateToStrDmy(F.AsDateTime());
  };
  SetCurrencyFieldsFormat(d, kMoney);
  SetDogTextWidths(d);
}

bool WriteContractPaymentsText(const QString& FileName, int Payer, const QString& NumDem, const QString& Place, TDateTime DateDem,
                               TDateTime DateTo) {
  TFormPDogPay form;
  // This text goes unchanged into both queries below, and both name the bill table b; keep that
  // alias the same in the two.
  const QString bills = ContractBillsCondition(Payer, NumDem, Place, DateDem, DateTo);
  TAmbQuery* h = form.qPayHeader.get();
  h->SQL().Assign({QStringLiteral("select keypay, numreg, datereg, sumprc, sumstr"), QStringLiteral("from pay where pay.keypay in"),
                   QStringLiteral("(select l.keypay from listpay l where (l.keybill in"),
                   QStringLiteral("(select b.keybill from bill b where ") + bills + QStringLiteral("))"),
                   QStringLiteral("and (l.datepay<=%1))").arg(SqlDateLiteral(DateTo)), QStringLiteral("order by datereg, keypay")});
  if (!TryRunQuery(h, true) || h->IsEmpty()) return false;
  // Hidden from the printed row, but still read in the loop to find the document's allocations.
  h->FieldByName(QStringLiteral("keypay"))->SetVisible(false);
  const std::pair<const char*, const char*> titles[] = {{"numreg", "Номер"}, {"datereg", "Дата"}, {"sumprc", "Сумма"}, {"sumstr", "Отказ"}};
  for (const auto& [name, title] : titles) h->FieldByName(QLatin1String(name))->SetDisplayLabel(QString::fromUtf8(title));
  SetCurrencyFieldsFormat(h, kMoney);
  SetDogTextWidths(h);

  QString payer;
  {
    // A payer code without a row in Firm leaves the name empty and the text goes on.
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("select name from Firm where code = %1").arg(SqlIntLiteral(Payer))});
    payer = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  }
  TDogText file(FileName);
  file.Line(QStringLiteral("       РАСШИФРОВКА ДОКУМЕНТОВ ОПЛАТЫ по ") + DateToStrDmy(DateTo));
  file.Line();
  file.Line(QStringLiteral("       на ") + payer);
  file.Line(QStringLiteral("       По договору № ") + NumDemText(NumDem) + QStringLiteral(" от ") + DateToStrDmy(DateDem) + QLatin1Char('.'));
  file.Line();
  WriteTitleLine(file, h, 0);
  file.Line();

  Currency paid;
  int count = 0;
  bool ok = true;
  // As wide as the 11 passed to the detail's title and row writers, so the "none" line starts
  // under the same indent.
  const QString blanks(11, QLatin1Char(' '));
  for (h->First(); !h->Eof(); h->Next()) {
    ++count;
    WriteRowLine(file, h, 0);
    TAmbQuery* d = form.qPayDetail.get();
    d->SQL().Assign({QStringLiteral("select l.keypay, l.keybill, l.datepay, l.sumpay,"), QStringLiteral("b.datereg,b.numreg,b.place,"),
                     QStringLiteral("b.sumprc,b.sumstr,b.fine,b.datefine"), QStringLiteral("from listpay l, bill b where"),
                     QStringLiteral("l.keypay=%1").arg(SqlIntLiteral(h->FieldByName(QStringLiteral("keypay"))->AsInteger())),
                     QStringLiteral("and (l.datepay<=%1)").arg(SqlDateLiteral(DateTo)), QStringLiteral("and b.keybill=l.keybill and"), bills,
                     QStringLiteral("order by l.datepay, l.keylsp")});
    if (!TryRunQuery(d, true)) {
      // Leaves the loop without the summary, since count and paid would cover only some of the
      // documents; Save below still runs.
      ok = false;
      break;
    }
    // The outer query already required an allocation under the same bill and date conditions, so
    // an empty result normally means the data changed between the two queries.
    if (d->IsEmpty()) {
      file.Line(blanks + QStringLiteral("   -- НЕТ --"));
    } else {
      form.PrepareDetail();
      WriteTitleLine(file, d, 11);
      for (d->First(); !d->Eof(); d->Next()) {
        WriteRowLine(file, d, 11);
        // Adds the allocated part, not the document's own sum: a document of 150 with 100
        // allocated to these bills adds 100.
        paid += d->FieldByName(QStringLiteral("sumpay"))->AsCurrency();
      }
    }
    d->Close();
    file.Line();
  }
  if (ok) {
    file.Line();
    file.Line(QStringLiteral("Договор оплачивался из %1 документов оплат").arg(count));
    file.Line(QStringLiteral("на сумму  ") + FormatCurr(kMoney, paid));
  }
  file.Save();
  return ok;
}

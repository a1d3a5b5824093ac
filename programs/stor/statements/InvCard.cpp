/*
 * Prints an inventory card for each chosen stock card, with its receipts, issues and running
 * balance by date. The constructor lays out the labels and hooks the handlers that run before a
 * band prints. SetDocKey then gives the title and detail queries their SQL for one card, and the
 * handlers copy the current row into the labels. PrintInvCards picks the keys and prints them as
 * one batch.
 */
#include "InvCard.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "Firm.h"
#include "GridStorCard.h"
#include "PreviewForm.h"
#include "PrintBands.h"
#include "PrinterPreview.h"
#include "StorUtils.h"

using namespace prband;

namespace {

// Full width of the bands. The header blocks fill it exactly: 265 + 265 + 130 + 60 = 720, so
// widening one means narrowing another.
constexpr int kW = 720;

}  // namespace

TInvCard::TInvCard() {
  Title = QStringLiteral("Инвентарная карточка ф.0511109");
  KeepLastRowWithFooter = false;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) SetupBand(band, kW, band->height());
  for (TAmbQuery* q : {TitleQR.get(), DetailQR.get()}) q->SetDatabaseName(CurrentDatabaseName());
  TPrintPanel* t = TitlePP;
  Lbl(t, 0, 0, 560, 18, QStringLiteral("Инвентарная карточка группового учета основных средств №"), 0, taCenter);
  Lbl(t, 600, 0, 120, 15, QStringLiteral("Коды"), kBox, taCenter);
  Lbl(t, 480, 15, 120, 15, QStringLiteral("Форма по ОКУД"), 0, taRightJustify);
  Lbl(t, 600, 15, 120, 15, QStringLiteral("0511109"), kBox, taCenter);
  Lbl(t, 480, 30, 120, 15, QStringLiteral("по ОКПО"), 0, taRightJustify);
  LOkpo = Lbl(t, 600, 30, 120, 15, QString(), kBox, taCenter);
  Lbl(t, 0, 30, 100, 15, QStringLiteral("учреждение"));
  // The three lines lie at 30, 45 and 60 and are filled by TitleBeforePrint, which splits the name
  // between them.
  for (int i = 0; i < 3; ++i) LFirm[i] = Lbl(t, 100, 30 + i * 15, 370, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 80, 200, 15, QStringLiteral("Структурное подразделение"));
  Lbl(t, 200, 80, 270, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 100, 200, 15, QStringLiteral("Наименование объекта (полное)"));
  LNomName = Lbl(t, 200, 100, 400, 15, QString(), AmbFrBottom);
  Lbl(t, 0, 120, 200, 15, QStringLiteral("Материально ответственное лицо"));
  LEmpName = Lbl(t, 200, 120, 270, 15, QString(), AmbFrBottom);
  Lbl(t, 480, 120, 120, 15, QStringLiteral("по ОКОФ"), 0, taRightJustify);
  Lbl(t, 600, 120, 120, 15, QString(), kBox);
  Lbl(t, 480, 135, 120, 15, QStringLiteral("Номер счета"), 0, taRightJustify);
  LAccount = Lbl(t, 600, 135, 120, 15, QString(), kBox, taCenter);
  Lbl(t, 0, 160, 360, 15, QStringLiteral("Первоначальная (восстановительная стоимость)"), kBox, taCenter);
  Lbl(t, 360, 160, 360, 15, QStringLiteral("Дата изменения"), kBox, taCenter);
  t->resize(kW, 185);
  t->BeforePrint = [this](TPrintPanel&) { TitleBeforePrint(); };
  TPrintPanel* h = PageHeaderPP;
  Lbl(h, 0, 0, 265, 15, QStringLiteral("Поступило"), kBox, taCenter);
  Lbl(h, 265, 0, 265, 15, QStringLiteral("Выбыло (передано)"), kBox, taCenter);
  Lbl(h, 530, 0, 130, 15, QStringLiteral("Остаток"), kBox, taCenter);
  Lbl(h, 660, 0, 60, 30, QStringLiteral("Инвентар- ный номер"), kBox, taCenter);
  // One table places both the lower header captions and the detail cells, which keeps them
  // aligned. The widths add up to the block above: 65 + 65 + 85 + 50 = 265 for receipts and for
  // issues, 60 + 70 = 130 for the balance.
  const struct {
    const char* Caption;
    int X, W;
  } cols[] = {{"дата", 0, 65},         {"количество", 65, 65},  {"сумма", 130, 85}, {"номер ж/o", 215, 50},
              {"дата", 265, 65},       {"количество", 330, 65}, {"сумма", 395, 85}, {"номер ж/o", 480, 50},
              {"количество", 530, 60}, {"сумма", 590, 70}};
  for (const auto& c : cols) {
    Lbl(h, c.X, 15, c.W, 15, QString::fromUtf8(c.Caption), kBox, taCenter);
    // The cells are appended in table order, and DetailBeforePrint fills them by that index. The
    // two date columns, at 0 and 265, are centred; the others are aligned right.
    FCols << Lbl(DetailPP, c.X, 0, c.W, 15, QString(), kBox, c.X == 0 || c.X == 265 ? taCenter : taRightJustify);
  }
  // This cell is not added to FCols, so it prints as an empty box on every row.
  Lbl(DetailPP, 660, 0, 60, 15, QString(), kBox);
  h->resize(kW, 30);
  DetailPP->resize(kW, 15);
  DetailPP->BeforePrint = [this](TPrintPanel&) { DetailBeforePrint(); };
  TPrintPanel* f = FooterPP;
  Lbl(f, 0, 10, 140, 15, QStringLiteral("Карточку заполнил"));
  const char* under[] = {"(должность)", "(подпись)", "(расшифровка подписи)"};
  for (int i = 0; i < 3; ++i) {
    Lbl(f, 140 + i * 180, 10, 170, 15, QString(), AmbFrBottom);
    Lbl(f, 140 + i * 180, 25, 170, 12, QString::fromUtf8(under[i]), 0, taCenter);
  }
  Lbl(f, 0, 45, 300, 15, QStringLiteral("«     »                    20    г."));
  f->resize(kW, 65);
  PageFooterPP->resize(kW, 0);
  PageFooterPP->hide();
}

// Both queries are closed before their text is replaced, so the same form can be given another key
// without keeping the rows of the previous card.
void TInvCard::SetDocKey(int Key) {
  TPrDetailForm::SetDocKey(Key);
  const QString k = QString::number(Key);
  TitleQR->Close();
  // The firm is joined by the current firm's code rather than by a column of the card. The outer
  // joins keep the title row, and with it the account, even when the firm or the nomenclature
  // entry is not found.
  TitleQR->SQL().Assign({QStringLiteral("SELECT Card.Account Account, Frm.name FirmName, Frm.Okpo FirmOkpo, Nom.Name NomName,"),
                         EmpNameSubselect(QStringLiteral("Emp"), QStringLiteral("Card.RspCode")) + QStringLiteral(" EmpName"),
                         QStringLiteral("FROM storcard Card"),
                         QStringLiteral("LEFT OUTER JOIN Firm Frm ON Frm.Code=") + QString::number(CurrentFirmCode()),
                         QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.keynom=Card.NomCode"),
                         QStringLiteral("WHERE Card.KeyCard=") + k});
  // One line per date; a side without lines on a date stays empty, and the balance runs over
  // the dates in order. Lines dated before the card's opening date are not its movements.
  DetailQR->Close();
  // Raw collects the opening balance, the issues and the receipts, and Dated folds them to one row
  // per date. With an opening of 10 for 1000 and, on a later date, 5 received for 500 and 3 issued
  // for 300, the balance runs 10 and 1000, then 12 and 1200. SUM over nothing but NULLs stays
  // NULL, which leaves an unused side blank, while COALESCE keeps such a side from turning the
  // whole difference into NULL. Documents dated on the opening date itself share its row.
  DetailQR->SQL().Assign(
      {QStringLiteral("WITH Raw AS ("),
       QStringLiteral("SELECT Card.RestDate DateReg,NULL::numeric CntSrc,NULL::numeric SumSrc,Card.RestCnt CntDst,Card.RestSum SumDst"),
       QStringLiteral("FROM storcard Card WHERE Card.KeyCard=") + k + QStringLiteral(" AND Card.RestCnt<>0 AND Card.RestSum<>0"),
       QStringLiteral("UNION ALL SELECT Doc.DateReg,Lsn.CntSrc,Lsn.SumSrc,NULL,NULL FROM storlsn Lsn"),
       QStringLiteral("JOIN stordoc Doc ON Doc.KeyDoc=Lsn.DocCode JOIN storcard Card ON Card.KeyCard=Lsn.CardSrc"),
       QStringLiteral("WHERE Lsn.CardSrc=") + k + QStringLiteral(" AND Doc.DateReg>=Card.RestDate"),
       QStringLiteral("UNION ALL SELECT Doc.DateReg,NULL,NULL,Lsn.Cnt,Lsn.SumDst FROM storlsn Lsn"),
       QStringLiteral("JOIN stordoc Doc ON Doc.KeyDoc=Lsn.DocCode JOIN storcard Card ON Card.KeyCard=Lsn.CardDst"),
       QStringLiteral("WHERE Lsn.CardDst=") + k + QStringLiteral(" AND Doc.DateReg>=Card.RestDate),"),
       QStringLiteral("Dated AS (SELECT DateReg,SUM(CntSrc) CntSrc,SUM(SumSrc) SumSrc,SUM(CntDst) CntDst,SUM(SumDst) SumDst FROM Raw GROUP BY DateReg)"),
       QStringLiteral("SELECT DateReg,CntSrc,SumSrc,CntDst,SumDst,"),
       QStringLiteral("SUM(COALESCE(CntDst,0)-COALESCE(CntSrc,0)) OVER (ORDER BY DateReg) CntOst,"),
       QStringLiteral("SUM(COALESCE(SumDst,0)-COALESCE(SumSrc,0)) OVER (ORDER BY DateReg) SumOst"),
       QStringLiteral("FROM Dated ORDER BY DateReg")});
}

void TInvCard::TitleBeforePrint() {
  TDataSet* q = TitleQR.get();
  // The institution's name over the three lines, broken at words.
  QStringList words = Text(q, "FirmName").split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QString lines[3];
  int line = 0;
  for (const QString& w : words) {
    // A line takes up to 60 characters including the space: 55 plus a word of 4 fits, a word of 5
    // moves down. The third line takes all that remains, however long, and a single word over 60
    // is never split.
    if (line < 2 && !lines[line].isEmpty() && lines[line].size() + 1 + w.size() > 60) ++line;
    lines[line] += (lines[line].isEmpty() ? QString() : QStringLiteral(" ")) + w;
  }
  for (int i = 0; i < 3; ++i) LFirm[i]->SetCaption(lines[i]);
  LNomName->SetCaption(Text(q, "NomName"));
  LEmpName->SetCaption(Text(q, "EmpName"));
  LOkpo->SetCaption(Text(q, "FirmOkpo"));
  LAccount->SetCaption(Text(q, "Account"));
}

void TInvCard::DetailBeforePrint() {
  TDataSet* q = DetailQR.get();
  const QString date = Date(q, "DateReg").ToDate().toString(QStringLiteral("dd.MM.yyyy"));
  // NULL means the side had no lines on this date and prints blank; a zero that was really summed
  // still goes through the formatter. The quantity helper below works the same way.
  const auto sum = [q](const char* F) {
    TField* f = q->FieldByName(QLatin1String(F));
    return f->IsNull() ? QString() : MoneyText(Money(q, F), true);
  };
  const auto qty = [q](const char* F) {
    TField* f = q->FieldByName(QLatin1String(F));
    return f->IsNull() ? QString() : QtyText(Num(q, F));
  };
  // A side counts as present when either its quantity or its sum has a value. The date is then
  // printed on that side only, so a day with nothing but issues leaves the receipt half empty.
  const bool in = !q->FieldByName(QStringLiteral("CntDst"))->IsNull() || !q->FieldByName(QStringLiteral("SumDst"))->IsNull();
  const bool out = !q->FieldByName(QStringLiteral("CntSrc"))->IsNull() || !q->FieldByName(QStringLiteral("SumSrc"))->IsNull();
  // The order must match the columns table in the constructor: four texts for receipts, four for
  // issues, two for the balance. The fourth of each side, the journal number, is left blank.
  const QString texts[] = {in ? date : QString(), qty("CntDst"), sum("SumDst"), QString(), out ? date : QString(), qty("CntSrc"),
                           sum("SumSrc"), QString(), qty("CntOst"), sum("SumOst")};
  // The loop is bounded by FCols, not by the array, so a column added in the constructor needs a
  // text here as well or the read runs past the end.
  for (int i = 0; i < FCols.size(); ++i) FCols[i]->SetCaption(texts[i]);
}

// Marked rows take precedence; the current row is used only when none are marked.
void PrintInvCards(TGridStorCard* Window) {
  TAmbDBGrid* grid = Window->DataGrid();
  QList<int> keys;
  if (grid && grid->SelectedRows().Count() > 0) {
    keys = MarkedRowKeys(grid, Window->GetDataSet(), QStringLiteral("KeyCard"));
  } else {
    Variant key;
    Window->GetCurrentKey(key);
    if (!key.IsNull()) keys << key.ToInt();
  }
  // Leaving before BeginBatch means that an empty list opens no batch.
  if (keys.isEmpty()) return;
  TPrinterPreview* printer = PreviewPrinter();
  printer->BeginBatch();
  try {
    // A factory is passed instead of a form, so the printing code creates the card form itself for
    // the key it is given.
    for (int k : keys) TPrTitleForm::PrintByKey([] { return std::make_unique<TInvCard>(); }, k);
  } catch (...) {
    // The batch has to be closed on failure too, otherwise the shared preview printer would stay
    // in batch mode for whatever is printed next.
    printer->EndBatch();
    throw;
  }
  printer->EndBatch();
}

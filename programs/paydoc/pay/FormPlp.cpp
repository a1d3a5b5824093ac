/*
 * Builds the editing window of a payment order, adapts it to whichever fields the current record
 * has, and saves the order. Editors post into the shared Record and fire hooks that recalculate
 * VAT, copy a party's requisites, or rewrite the basis documents for a chosen obligation. Because
 * a save posts the editors again, SetRecord notes the party and obligation codes first, and the
 * party and obligation hooks act only on a code that differs from the noted one. An order with an
 * obligation is saved through SaveWithRemainderCheck, which keeps the contract row locked while
 * the remainder is checked and the order written. VAT, the purpose text and the SQL texts are
 * worked out in free functions that need no window.
 */
#include "FormPlp.h"

#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BoundEditor.h"
#include "BrsRef.h"
#include "CntUslg.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DateEdit.h"
#include "AmbError.h"
#include "Firm.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldMemoEdit.h"
#include "FldRec.h"
#include "FormFileList.h"
#include "GridPlpOsnov.h"
#include "JPanel.h"
#include "LookupWithName.h"
#include "PayRequests.h"
#include "PaySection.h"
#include "RefClass.h"
#include "UsrRights.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SessionSettings.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <libpq-fe.h>
#include <cmath>

namespace {

QLabel* Label(const char* Text, QWidget* Parent) { return new QLabel(QString::fromUtf8(Text), Parent); }

// The lookup shows the name of its row in a label of its own beside it.
// A statement on the connection itself, inside whatever transaction it has open.
QString ExecScalar(TAmbDatabase* Db, const QString& Sql) {
  PGresult* r = PQexec(Db->Handle(), Sql.toUtf8().constData());
  const ExecStatusType st = PQresultStatus(r);
  // A statement that returns no rows counts as success too, so the same helper can run a plain
  // command and give back an empty string.
  if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
    // The message has to be copied before PQclear, because the pointer libpq returns belongs to
    // the result and dies with it.
    const QString msg = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    throw EAmbError(msg);
  }
  QString v;
  // No rows, a NULL in the first cell and a plain command all give an empty string. A caller that
  // needs a number must rule out NULL in its SQL, as CheckBoRemainder does with COALESCE.
  if (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) v = QString::fromUtf8(PQgetvalue(r, 0, 0));
  PQclear(r);
  return v;
}

void Exec(TAmbDatabase* Db, const char* Sql) { PQclear(PQexec(Db->Handle(), Sql)); }

// Every state but idle counts, including a transaction that has already failed. That is what lets
// the catch blocks below still send ROLLBACK after an SQL error.
bool InTransaction(TAmbDatabase* Db) {
  return Db && Db->Handle() && PQtransactionStatus(Db->Handle()) != PQTRANS_IDLE;
}

}  // namespace

// ---- values ----

Currency PlpVatSum(Currency Sum, double Rate) {
  // At a rate of -100 the divisor rate + 100 below would be zero, so the function returns a zero
  // sum instead.
  if (std::abs(Rate + 100.0) < 1e-10) return Currency();
  // The rate becomes a Currency before any arithmetic, so the multiplication and division run in
  // fixed point and not in binary fractions.
  const Currency rate = Currency::FromDouble(Rate, TRoundMode::HalfAway);
  // Sum already contains the VAT, so the share is Sum * rate / (100 + rate). For 1200.00 at 20
  // this is 24000 / 120 = 200.00; for 1000.00 at 18 it is 18000 / 118 = 152.5423..., rounded to
  // 152.54. Multiplying first keeps the rounding of the division from being magnified by the rate.
  return Sum.Mul(rate, TRoundMode::HalfAway).Div(rate + Currency::FromInt(100), TRoundMode::HalfAway).Round(2, TRoundMode::HalfAway);
}

QString PlpVatText(double Rate, Currency Vat) {
  // The choice rests on the VAT sum and not on the rate: an order with no sum yet reads as without
  // VAT even when a rate is entered.
  if (std::abs(Vat.ToDouble()) < 1e-10) return QStringLiteral("без НДС");
  // Raw() counts ten-thousandths, so dividing by 100 leaves kopecks. For 200.05, Raw() is 2000500,
  // kop is 20005, rub is 200 and rest is 5, printed as "200 руб. 05 коп.".
  const qint64 kop = Vat.Round(2, TRoundMode::HalfAway).Raw() / 100;
  const qint64 rub = kop / 100;
  // The remainder takes the sign of kop in C++; the absolute value keeps a second minus out of the
  // kopecks, so -105 gives -1 and 05.
  const int rest = int(std::llabs(kop % 100));
  return QStringLiteral("в т.ч. НДС %1% - %2 руб. %3 коп.")
      .arg(qint64(std::llround(Rate)), 2, 10, QLatin1Char(' '))
      .arg(rub)
      .arg(rest, 2, 10, QLatin1Char('0'));
}

// This one spelling is used both to search the purpose and to write into it. A change of format
// here would stop ReplaceSumInPurpose from finding sums that earlier clicks inserted.
QString PurposeSumText(Currency Sum) { return Sum.ToString(2, QLatin1Char('.')); }

// Replaces every occurrence of OldSum that stands as a number of its own. With OldSum "100.00" the
// text "Оплата 100.00, аванс" matches, since the comma is followed by a space, while "2100.00" and
// "100.005" stay untouched. Found tells the caller whether there was a match, which the returned
// text alone cannot show when both sums are equal.
QString ReplaceSumInPurpose(const QString& Purpose, const QString& OldSum, const QString& NewSum, bool& Found) {
  Found = false;
  // An empty pattern would match at nearly every position and scatter the new sum through the
  // text.
  if (OldSum.isEmpty()) return Purpose;
  // Not inside a longer number: no digit before, no digit or decimal digit after.
  const QRegularExpression re(QStringLiteral("(?<![0-9.,])") + QRegularExpression::escape(OldSum) + QStringLiteral("(?![0-9]|[.,][0-9])"),
                              QRegularExpression::CaseInsensitiveOption);
  QString out = Purpose;
  if (!re.match(out).hasMatch()) return Purpose;
  Found = true;
  out.replace(re, NewSum);
  return out;
}

// Tells whether Sum still fits into obligation CntCode, and shows the message itself when it does
// not. It must be called inside an open transaction that also writes the order: outside one, the
// row lock taken here would end with its own statement.
bool CheckBoRemainder(int CntCode, int KeyPlp, Currency Sum) {
  TAmbDatabase* db = CurrentDatabase();
  // An order without an obligation has no limit to keep, so it passes.
  if (!db || CntCode <= 0) return true;
  // Locking the contract row makes a second save on the same obligation wait until the first
  // transaction ends. The sum is read by a separate statement after the lock, so under read
  // committed isolation it sees the order that the first one has just committed.
  ExecScalar(db, QStringLiteral("SELECT KeyCnt FROM AmbContract WHERE KeyCnt = ") + SqlIntLiteral(CntCode) + QStringLiteral(" FOR UPDATE"));
  // The remainder is the contract sum less its other orders that are not removed. The order being
  // saved is left out, or saving it again would count it twice. With a contract of 1000 and other
  // orders of 700 the remainder is 300: 300.00 passes and 300.01 is refused. For a new order
  // KeyPlp is 0. A contract that is not found counts as 0.
  const QString rest = ExecScalar(
      db, QStringLiteral("SELECT COALESCE((SELECT SumRub FROM AmbContract WHERE KeyCnt = ") + SqlIntLiteral(CntCode) +
              QStringLiteral("),0) - COALESCE((SELECT SUM(SumDoc) FROM plp WHERE CntCode = ") + SqlIntLiteral(CntCode) +
              QStringLiteral(" AND keyplp <> ") + SqlIntLiteral(KeyPlp) + QStringLiteral(" AND COALESCE(FlgRemoved,0) = 0),0)"));
  Currency left;
  Currency::TryParse(rest, left);
  if (Sum > left) {
    ShowMessage(QStringLiteral("Сумма по платежному поручению больше, чем остаток по бюджетному обязательству"));
    return false;
  }
  return true;
}

// ---- the request frame ----

TFrameDemand::TFrameDemand(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FrameDemand"));
  auto* g = new QGridLayout(this);
  int row = 0, col = 0;
  // Lays out caption and editor pairs, two to a line: the pair at col 0 takes grid columns 0 and
  // 1, the pair at col 1 takes 2 and 3, and then row moves on. The order of the add calls is
  // therefore the order on screen.
  const auto add = [&](const char* Caption, QWidget* W) {
    g->addWidget(Label(Caption, this), row, col * 2);
    g->addWidget(W, row, col * 2 + 1);
    if (++col == 2) {
      col = 0;
      ++row;
    }
  };
  add("ГРБС", BoundEditor<TFldEdit>(this, "EGRBS", "GRBS"));
  add("Финансовый орган", BoundEditor<TFldEdit>(this, "EFinOrgan", "FinOrgan"));
  add("ОКПО фин.органа", BoundEditor<TFldEdit>(this, "EOkpoFo", "OkpoFo"));
  add("Приоритет исполнения", BoundEditor<TFldEdit>(this, "EPriorExec", "PriorExec"));
  add("Код валюты", BoundEditor<TFldEdit>(this, "ECodeMoney", "CodeMoney"));
  add("Сумма НДС", BoundEditor<TFldEdit>(this, "ESummaNDS", "SummaNDS"));
  // This lookup and the three other editors kept as members are set up or hooked by TFormPlp; the
  // remaining ones live only as bound children of the frame.
  EVidSrCode = BoundEditor<TAmbFldRefLookup>(this, "EVidSrCode", "VidSrCode");
  add("Вид средств", EVidSrCode);
  add("Сводный реестр", BoundEditor<TFldEdit>(this, "ESvodReg", "SvodReg"));
  add("Глава по БК", BoundEditor<TFldEdit>(this, "EGlavBK", "GlavBK"));
  add("Предельная дата исп.", BoundEditor<TDateEdit>(this, "EDateLastExec", "DateLastExec"));
  add("Учетный № обязательства", BoundEditor<TFldEdit>(this, "ENumObyaz", "NumObyaz"));
  add("Код ОКАТО", BoundEditor<TFldEdit>(this, "EOKATO", "OKATO"));
  add("Примечание", BoundEditor<TFldEdit>(this, "EDemComment", "DemComment"));
  EDemType = BoundEditor<TFldComboBox>(this, "EDemType", "DemType");
  EDemType->SetStyle(csDropDownList);
  EDemType->SetIsNumeric(true);
  EDemType->SetChoiceList({QStringLiteral("Заявка на кассовый расход;1"), QStringLiteral("Заявка на получение денег;2"),
                           QStringLiteral("Заявка на возврат;3")});
  add("Тип документа", EDemType);
  add("Руководитель: Должность", BoundEditor<TFldEdit>(this, "EBossDol", "BossDol"));
  add("Расшифровка подписи", BoundEditor<TFldEdit>(this, "EBossFIO", "BossFIO"));
  add("Гл.бухгалтер: Должность", BoundEditor<TFldEdit>(this, "EGlBuhDol", "GlBuhDol"));
  add("Расшифровка подписи", BoundEditor<TFldEdit>(this, "EGlBuhFIO", "GlBuhFIO"));
  ENaznPlp = BoundEditor<TFldEdit>(this, "ENaznPlp", "NaznPlp");
  add("Назначение платежа в расшифровке", ENaznPlp);
  ECntCode = BoundEditor<TAmbFldRefLookup>(this, "ECntCode", "CntCode");
  add("Договор услуг (БО)", ECntCode);
  auto* flags = new QHBoxLayout;
  for (auto [name, field, caption] : {std::tuple{"EPrAvans", "PrAvans", "Авансовый платеж"},
                                      std::tuple{"EPrTaxPay", "PrTaxPay", "Налоговый платеж"},
                                      std::tuple{"EFlgBudType", "FlgBudType", "Внебюджет"}}) {
    auto* c = BoundEditor<TFldCheckBox>(this, name, field);
    c->setText(QString::fromUtf8(caption));
    flags->addWidget(c);
  }
  flags->addStretch();
  g->addLayout(flags, row + 1, 0, 1, 4);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
}

// ---- the window ----

TFormPlp::TFormPlp(QWidget* Parent) : TChildFormAvto(Parent) {
  setWindowTitle(QStringLiteral("Платежное поручение"));
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* p1 = Pages->AddPage(QStringLiteral("Платежное поручение"), QStringLiteral("TabPlp"));
  auto* v = new QVBoxLayout(p1);

  auto* line = new QHBoxLayout;
  ENumDoc = BoundEditor<TFldEdit>(p1, "ENumDoc", "NumDoc");
  EDateReg = BoundEditor<TDateEdit>(p1, "EDateReg", "DateReg");
  EDateReg->Required = true;
  ESenderStatus = BoundEditor<TFldComboBox>(p1, "ESenderStatus", "SenderStatus");
  ESenderStatus->SetChoiceList({QStringLiteral("01;01"), QStringLiteral("02;02"), QStringLiteral("03;03"), QStringLiteral("04;04"),
                                QStringLiteral("05;05"), QStringLiteral("06;06"), QStringLiteral("07;07"), QStringLiteral("08;08")});
  EPost = BoundEditor<TFldComboBox>(p1, "EPost", "Post");
  EPost->SetStyle(csDropDown);
  EPost->SetChoiceList({QStringLiteral(";"), QStringLiteral("почтой;почтой"), QStringLiteral("телеграфом;телеграфом"),
                        QStringLiteral("электронно;электронно"), QStringLiteral("срочно;срочно")});
  line->addWidget(Label("№", p1));
  line->addWidget(ENumDoc);
  line->addWidget(Label("Дата", p1));
  line->addWidget(EDateReg);
  line->addWidget(Label("Статус плательщика", p1));
  line->addWidget(ESenderStatus);
  line->addWidget(Label("Вид платежа", p1));
  line->addWidget(EPost);
  v->addLayout(line);

  const auto party = [&](const char* Title, const char* Name, const char* Field, QLabel*& Bank) {
    auto* box = new QGroupBox(QString::fromUtf8(Title), p1);
    auto* g = new QGridLayout(box);
    auto* lookup = BoundEditor<TAmbFldRefLookup>(box, Name, Field);
    lookup->SetSysNo(kFirmRef);
    g->addWidget(LookupWithName(lookup), 0, 0, 1, 2);
    Bank = new QLabel(box);
    Bank->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Bank"));
    g->addWidget(Bank, 1, 0, 1, 2);
    v->addWidget(box);
    return std::pair{lookup, g};
  };
  auto [pay, payGrid] = party("Плательщик", "ECodePay", "CodePay", LPayBank);
  ECodePay = pay;
  ESumDoc = BoundEditor<TFldEdit>(p1, "ESumDoc", "SumDoc");
  ESumDoc->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ESumDoc->SetButtonHint(QStringLiteral("Нажатие на кнопку обновляет сумму в поле назначения"));
  payGrid->addWidget(Label("Сумма документа", p1), 2, 0);
  payGrid->addWidget(ESumDoc, 2, 1);
  auto [rec, recGrid] = party("Получатель", "ECodeRec", "CodeRec", LRecBank);
  ECodeRec = rec;
  BtnExpRec = new QPushButton(QStringLiteral("В юр.лица"), p1);
  BtnExpRec->setObjectName(QStringLiteral("BtnExpRec"));
  BtnExpRec->setToolTip(QStringLiteral("Занести получателя в справочник корреспондентов"));
  recGrid->addWidget(BtnExpRec, 2, 1, Qt::AlignRight);

  pText = new TJPanel(p1);
  pText->setObjectName(QStringLiteral("pText"));
  pText->MinCaption = QStringLiteral("Реквизиты получателя");
  auto* tg = new QGridLayout(pText);
  tg->setContentsMargins(22, 20, 4, 4);
  int r = 0;
  for (auto [name, field, caption] :
       {std::tuple{"EName_Rec", "Name_Rec", "Получатель"}, std::tuple{"EINN_Rec", "INN_Rec", "ИНН"},
        std::tuple{"EKPP_Rec", "KPP_Rec", "КПП"}, std::tuple{"EAccount_Rec", "Account_Rec", "Р/Счет"},
        std::tuple{"EBank_Rec", "Bank_Rec", "Банк"}, std::tuple{"EKabank_Rec", "Kabank_Rec", "Кор/Счет"},
        std::tuple{"EBIC_Rec", "BIC_Rec", "Бик"}}) {
    tg->addWidget(Label(caption, pText), r / 2, (r % 2) * 2);
    auto* e = BoundEditor<TFldEdit>(pText, name, field);
    // The test goes by position in the list above: index 0 is the name and index 4 the bank, both
    // free text, and the others accept numbers. Inserting or moving an entry means adjusting these
    // indexes.
    if (r > 0 && r != 4) e->IsNumeric = true;
    tg->addWidget(e, r / 2, (r % 2) * 2 + 1);
    ++r;
  }
  v->addWidget(pText);

  auto* fixRow = new QHBoxLayout;
  auto* fixBox = new QVBoxLayout;
  fixBox->addWidget(Label("Назначение", p1));
  EFix = BoundEditor<TFldMemoEdit>(p1, "EFix", "Fix");
  EFix->setMinimumHeight(60);
  fixBox->addWidget(EFix);
  fixRow->addLayout(fixBox, 1);
  auto* codes = new QGridLayout;
  int cr = 0;
  for (auto [name, field, caption] : {std::tuple{"EOperPay", "OperPay", "Вид опер."}, std::tuple{"EFixPay", "FixPay", "Наз.пл."},
                                      std::tuple{"EDatePay", "DatePay", "Срок плат."}, std::tuple{"ETurnPay", "TurnPay", "Очер.плат."},
                                      std::tuple{"ENgBank", "NgBank", "Код"}, std::tuple{"ERezField", "RezField", "Рез. поле"}}) {
    auto* e = BoundEditor<TFldEdit>(p1, name, field);
    // The first five editors are upper-cased and the sixth, ERezField, is not. This also depends
    // on the order of the list.
    if (cr < 5) e->SetCharCase(ecUpperCase);
    codes->addWidget(Label(caption, p1), cr / 2, (cr % 2) * 2);
    codes->addWidget(e, cr / 2, (cr % 2) * 2 + 1);
    ++cr;
  }
  EBCCFix = BoundEditor<TFldEdit>(p1, "EBCCFix", "BCCFix");
  EBCCFix->SetCharCase(ecUpperCase);
  EBCCFix->SetButtonEditStyle(TAmbButtonEditStyle(1));
  codes->addWidget(Label("КБК назн.", p1), 3, 0);
  codes->addWidget(EBCCFix, 3, 1, 1, 3);
  ECOSGU = BoundEditor<TAmbFldRefLookup>(p1, "ECOSGU", "COSGU");
  ECOSGU->Required = true;
  ECOSGU->SetSysNo(kBuhCosguRef);
  codes->addWidget(Label("КОСГУ", p1), 4, 0);
  codes->addWidget(LookupWithName(ECOSGU, 65), 4, 1, 1, 3);
  fixRow->addLayout(codes);
  v->addLayout(fixRow);

  auto* tax = new QGroupBox(QStringLiteral(" При перечислении налогов, сборов и иных  обязательных платежей в бюджетную систему РФ "), p1);
  auto* tx = new QGridLayout(tax);
  EBClasCode = BoundEditor<TFldEdit>(tax, "EBClasCode", "BClasCode");
  EBClasCode->SetCharCase(ecUpperCase);
  EBClasCode->SetButtonEditStyle(TAmbButtonEditStyle(1));
  auto* payOsn = BoundEditor<TFldComboBox>(tax, "EPayOsn", "PayOsn");
  QStringList osn;
  // Each code serves as both the shown text and the stored value, hence the same string on both
  // sides of the semicolon.
  for (const char* s : {"ТП", "ЗД", "ТР", "РС", "ОТ", "РТ", "ВУ", "ПР", "АП", "АР"}) osn << QString::fromUtf8(s) + QLatin1Char(';') + QString::fromUtf8(s);
  payOsn->SetChoiceList(osn);
  auto* payType = BoundEditor<TFldComboBox>(tax, "EPayType", "PayType");
  QStringList types;
  for (const char* s : {"НС", "АВ", "ПЕ", "ПЦ", "СА", "АШ", "ИШ"}) types << QString::fromUtf8(s) + QLatin1Char(';') + QString::fromUtf8(s);
  payType->SetChoiceList(types);
  const std::pair<const char*, QWidget*> taxItems[] = {
      {"КБК", EBClasCode},
      {"Код муницип.обр.", BoundEditor<TFldEdit>(tax, "EMOBCode", "MOBCode")},
      {"Осн.платежа", payOsn},
      {"Налоговый период", BoundEditor<TFldEdit>(tax, "ETaxPeriod", "TaxPeriod")},
      {"Номер требов.", BoundEditor<TFldEdit>(tax, "ETrbNum", "TrbNum")},
      {"Дата требования", BoundEditor<TFldEdit>(tax, "ETrbDate", "TrbDate")},
      {"Тип платежа", payType}};
  int ti = 0;
  for (const auto& [caption, w] : taxItems) {
    tx->addWidget(Label(caption, tax), ti / 4, (ti % 4) * 2);
    tx->addWidget(w, ti / 4, (ti % 4) * 2 + 1);
    ++ti;
  }
  v->addWidget(tax);

  GNds = new QGroupBox(QStringLiteral(" Расшифровка НДС "), p1);
  GNds->setObjectName(QStringLiteral("GNds"));
  auto* nx = new QHBoxLayout(GNds);
  EUseNDS = BoundEditor<TFldCheckBox>(GNds, "EUseNDS", "UseNDS");
  EUseNDS->setText(QStringLiteral("Использовать"));
  EPrcNDS = BoundEditor<TFldEdit>(GNds, "EPrcNDS", "PrcNDS");
  ESumNDS = BoundEditor<TFldEdit>(GNds, "ESumNDS", "SumNDS");
  EDopFix = BoundEditor<TFldEdit>(GNds, "EDopFix", "DopFix");
  nx->addWidget(EUseNDS);
  nx->addWidget(Label("Ставка НДС", GNds));
  nx->addWidget(EPrcNDS);
  nx->addWidget(Label("Сумма НДС", GNds));
  nx->addWidget(ESumNDS);
  nx->addWidget(Label("Расшифровка", GNds));
  nx->addWidget(EDopFix, 1);
  v->addWidget(GNds);

  auto* tline = new QHBoxLayout;
  ERegCode = BoundEditor<TFldComboBox>(p1, "ERegCode", "RegCode");
  ERegCode->SetIsNumeric(true);
  ENumSed = BoundEditor<TFldEdit>(p1, "ENumSed", "NumSed");
  tline->addWidget(Label("ЦОУ", p1));
  tline->addWidget(ERegCode, 1);
  tline->addWidget(Label("Казначейский №", p1));
  tline->addWidget(ENumSed);
  tline->addWidget(Label("по выписке от", p1));
  tline->addWidget(BoundEditor<TDateEdit>(p1, "EDateExec", "DateExec"));
  auto* flgExec = BoundEditor<TFldCheckBox>(p1, "EFlgExec", "FlgExec");
  flgExec->setText(QStringLiteral("Принято банком"));
  tline->addWidget(flgExec);
  tline->addWidget(Label("Дата получения", p1));
  tline->addWidget(BoundEditor<TFldEdit>(p1, "EDService", "DService"));
  v->addLayout(tline);

  // The draft box and the export state sit in the button bar.
  ECurStat = BoundEditor<TFldCheckBox>(PanelBtn, "ECurStat", "CurStat");
  ECurStat->setText(QStringLiteral("Черновик"));
  // Zero is given as the maximum and one as the minimum, so this box runs the opposite way to an
  // ordinary flag.
  ECurStat->MaxValue = 0;
  ECurStat->MinValue = 1;
  LExport = new QLabel(PanelBtn);
  LExport->setObjectName(QStringLiteral("LExport"));
  // The positions are counted from the left end of the bar, ahead of the controls already there.
  // The print button later goes in at 2 and relies on these two being in place.
  if (auto* bl = qobject_cast<QBoxLayout*>(PanelBtn->layout())) {
    bl->insertWidget(0, ECurStat);
    bl->insertWidget(1, LExport);
  }
  // The requests print this order; one being entered is saved first.
  QAction* cash = AddCashRequestMenu(this, {1, 2});
  QAction* refund = AddRefundRequestMenu(this, {1, 2});
  // Either action may be null, and with neither there is no print button at all. BtnPrint and
  // nPrints are created only in this branch.
  if (cash || refund) {
    nPrints = new QMenu(this);
    nPrints->setObjectName(QStringLiteral("nPrints"));
    for (QAction* a : {cash, refund})
      if (a) nPrints->addAction(a);
    BtnPrint = new QToolButton(PanelBtn);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    BtnPrint->setText(QStringLiteral("Печать"));
    BtnPrint->setMenu(nPrints);
    BtnPrint->setPopupMode(QToolButton::InstantPopup);
    if (auto* bl = qobject_cast<QBoxLayout*>(PanelBtn->layout())) bl->insertWidget(2, BtnPrint);
  }

  QWidget* p2 = Pages->AddPage(QStringLiteral("Заявка на к/р"), QStringLiteral("TabDemand"));
  auto* v2 = new QVBoxLayout(p2);
  FrameDemand = new TFrameDemand(p2);
  FrameDemand->EVidSrCode->SetSysNo(kVidSrRef);
  // The display field and the search by code come from the reference itself, so they are set only
  // when the lookup has one.
  if (TCustomRef* ref = FrameDemand->EVidSrCode->Ref()) {
    FrameDemand->EVidSrCode->SetDisplayFieldName(ref->FieldName(RefRoleName));
    FrameDemand->EVidSrCode->SetByShifr(ref->HasShifrField());
  }
  FrameDemand->ECntCode->SetSysNo(kCntUslgBORef);
  v2->addWidget(FrameDemand);
  auto* bar = new QLabel(QStringLiteral("Документы-основания"), p2);
  bar->setObjectName(QStringLiteral("LOsnov"));
  bar->setFixedHeight(26);
  bar->setFrameShape(QFrame::Panel);
  v2->addSpacing(2);
  v2->addWidget(bar);
  GridOsnov = new TGridPlpOsnov(p2);
  // Qt::Widget clears any window flags, so the grid is laid out as an ordinary child of the page.
  // The file list on the next page gets the same treatment.
  GridOsnov->setWindowFlags(Qt::Widget);
  FrameDemand->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  v2->addWidget(GridOsnov, 1);

  QWidget* p3 = Pages->AddPage(QStringLiteral("Документы"), QStringLiteral("TabFiles"));
  auto* v3 = new QVBoxLayout(p3);
  FileList = new TFormFileList(p3);
  FileList->setWindowFlags(Qt::Widget);
  FileList->SetSubTypeName(QStringLiteral("Files"));
  v3->addWidget(FileList);

  PageRemoved = Pages->AddPage(QStringLiteral("Снятие документа"), QStringLiteral("TabRemoved"));
  auto* g4 = new QGridLayout(PageRemoved);
  auto* flgRemoved = BoundEditor<TFldCheckBox>(PageRemoved, "EFlgRemoved", "FlgRemoved");
  flgRemoved->setText(QStringLiteral("Снятый платеж"));
  g4->addWidget(flgRemoved, 0, 1);
  g4->addWidget(Label("Дата снятия", PageRemoved), 1, 0);
  g4->addWidget(BoundEditor<TDateEdit>(PageRemoved, "EDateRemoved", "DateRemoved"), 1, 1);
  g4->addWidget(Label("Кем снята", PageRemoved), 2, 0);
  g4->addWidget(BoundEditor<TFldEdit>(PageRemoved, "EUserRemoved", "UserRemoved"), 2, 1);
  g4->addWidget(Label("Причина снятия", PageRemoved), 3, 0);
  g4->addWidget(BoundEditor<TFldEdit>(PageRemoved, "ECommRemoved", "CommRemoved"), 3, 1);
  g4->setRowStretch(4, 1);
  g4->setColumnStretch(1, 1);

  AddControl(Pages, 1);
  SetPageControl(Pages);

  ESumDoc->OnButtonClick = [this](QObject*) { eSumDocButtonClick(); };
  ENumDoc->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ENumDoc->OnButtonClick = [this](QObject*) {
    // The number check needs a table record, so a click does nothing when the record is of another
    // kind.
    if (auto* tableRec = dynamic_cast<TTableRec*>(Record)) CheckPayDocNumber(tableRec, QStringLiteral("CodePay"), ENumDoc, true);
  };
  EBCCFix->OnButtonClick = [this](QObject*) { ChoosePayDocCbc(Record, QStringLiteral("BCCFix"), EBCCFix); };
  EBClasCode->OnButtonClick = [this](QObject*) { ChoosePayDocCbc(Record, QStringLiteral("BClasCode"), EBClasCode); };
  // Keeps the text field VidSredstv in step with the chosen code. WriteRememberedValues later
  // stores that text, so a stale name would be remembered as well.
  FrameDemand->EVidSrCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (Record)
      if (TFldRec* f = Record->FindField(QStringLiteral("VidSredstv"))) {
        const QString name = FrameDemand->EVidSrCode->GetDisplayText();
        // Without a code the name is cleared, so that the text of an earlier choice does not stay
        // behind.
        if (IntValue("VidSrCode") == 0)
          f->Clear();
        else
          f->SetAsString(name);
      }
  };
  connect(BtnExpRec, &QPushButton::clicked, this, [this] { BtnExpRecClick(); });
  EFix->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(EFix, &QWidget::customContextMenuRequested, this, [this] { EFixContextPopup(); });
  // A post from any of these editors works the VAT out afresh. ESumNDS is among them, so its value
  // follows SumDoc and PrcNDS.
  for (TFldEdit* e : {ESumDoc, EPrcNDS, ESumNDS, ENumSed})
    e->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { eSumDocUpdateRecord(); };
  // Both calls read UseNDS from the record, so they hang on the hook that runs after the field is
  // updated. The first opens or closes the VAT editors, the second fills them.
  EUseNDS->OnAfterUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    ApplyModeToControls();
    eSumDocUpdateRecord();
  };
  ECodePay->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { PartyChosen(false); };
  ECodeRec->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { PartyChosen(true); };
  // The key is read back from the record; CntCodeChanged compares it with the one already handled.
  FrameDemand->ECntCode->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    CntCodeChanged(IntValue("CntCode"));
  };

  // The requisites panel keeps its collapsed state per user (collapsed by default).
  bool collapsed = true;
  // Without a settings file, or without the key, the panel stays collapsed.
  if (TAmbIniFile* ini = UserSettingsFile())
    collapsed = !ini->ReadBool(QStringLiteral("FormPlp"), QStringLiteral("TextVisible"), false);
  pText->SetMinimized(collapsed);
  resize(900, 760);
}

TFormPlp::~TFormPlp() {
  // The panel can still be asked here, because Qt deletes child widgets in the base destructor,
  // after this body has run.
  if (TAmbIniFile* ini = UserSettingsFile()) {
    // Only the expanded state is stored. Deleting the key stands for collapsed, which matches the
    // default used in the constructor.
    if (pText->Minimized())
      ini->DeleteKey(QStringLiteral("FormPlp"), QStringLiteral("TextVisible"));
    else
      ini->WriteBool(QStringLiteral("FormPlp"), QStringLiteral("TextVisible"), true);
  }
}

// Records shown in this window differ in their fields, and the methods below switch whole groups
// of controls by this test. It is false when there is no record.
bool TFormPlp::HasField(const char* Field) const { return Record && Record->FindField(QString::fromLatin1(Field)); }

// No record, no such field and NULL all give 0, which the callers read as nothing chosen.
// TextValue does the same with an empty string.
int TFormPlp::IntValue(const char* Field) const {
  TFldRec* f = Record ? Record->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

QString TFormPlp::TextValue(const char* Field) const {
  TFldRec* f = Record ? Record->FindField(QString::fromLatin1(Field)) : nullptr;
  return f && !f->IsNull() ? f->GetAsString() : QString();
}

void TFormPlp::BindControls() {
  // A record that has FixText edits the purpose there and not in Fix. The name has to be changed
  // before the base class binds the editors to their fields.
  if (HasField("FixText")) EFix->SetFieldName(QStringLiteral("FixText"));
  TChildFormAvto::BindControls();
  TFldRec* sum = Record ? Record->FindField(QStringLiteral("SumDoc")) : nullptr;
  // Remembers the spelling of the sum that the purpose is expected to contain. eSumDocButtonClick
  // searches for this text, and a NULL sum counts as zero.
  PurposeSum = PurposeSumText(sum && !sum->IsNull() ? sum->GetAsCurrency() : Currency());
}

void TFormPlp::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  ERegCode->SetChoiceList(CouDropDownLines(IntValue("RegCode"), 0, true, true, false));
  // The choice list depends on the record's RegCode and has just been replaced, after the base
  // class had already handed out the record. Handing it over again lets the combo box find its
  // value in the new list.
  ERegCode->SetRecord(Rec);
  if (!HasField("DateSend"))
    LExport->clear();
  else if (FromImported)
    LExport->setText(QStringLiteral("Импортировано"));
  else {
    TFldRec* f = Rec->FindField(QStringLiteral("DateSend"));
    // NULL and a zero date both mean that the order has not been exported; CntCodeChanged uses the
    // same test.
    LExport->setText(f->IsNull() || f->GetAsDateTime().IsZero()
                         ? QStringLiteral("Не экспортировано")
                         : QStringLiteral("Экспортировано ") + f->GetAsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")));
  }
  ShowPartyLabels();
  // These three values are the starting point for the change hooks. A save that posts the editors
  // again brings the same codes, so neither the requisites nor the basis rows are touched.
  ShownCntCode = IntValue("CntCode");
  ShownPartyCode[0] = IntValue("CodePay");
  ShownPartyCode[1] = IntValue("CodeRec");
  if (GridOsnov) GridOsnov->SetMasterRecord(Rec);
  if (FileList) {
    TPaySection* s = PaySection();
    // Without a payment section the folder is worked out from an empty image path.
    FileList->SetFolder(PlpFolder(s ? s->ImagePath : QString(), Rec));
  }
}

// Runs after the base class has set the general state of the controls and then narrows or
// overrides it, so the base call must stay first.
void TFormPlp::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool edit = IsEditMode(Mode);
  if (HasField("ImpCode")) {
    // Text in ImpCode locks the main details of the order even in edit mode. A record without that
    // field keeps what the base class decided.
    const bool free = edit && TextValue("ImpCode").isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{ECodePay, ECodeRec, ENumDoc, EDateReg, EPost, ESumDoc, ESenderStatus, EBCCFix,
                                                      EFix, ECurStat})
      SetControlEnabled(w, free);
  }
  SetControlEnabled(ENumSed, false);
  SetControlEnabled(ERegCode, false);
  const bool requisites = HasField("Name_Rec");
  pText->setVisible(requisites);
  BtnExpRec->setVisible(requisites);
  BtnExpRec->setEnabled(edit && MayExportReceiver());
  // The editors are found through the panel because most of them are not kept as members; an
  // editor added to the panel is covered without further work.
  for (QWidget* w : pText->findChildren<TFldEdit*>()) SetControlEnabled(w, edit);
  // The details of a removal are for viewing only, in every mode. Matching by class name reaches
  // the editors and passes over the labels.
  for (QWidget* w : PageRemoved->findChildren<QWidget*>())
    if (w->inherits("TFldEdit") || w->inherits("TDateEdit") || w->inherits("TFldCheckBox")) SetControlEnabled(w, false);
  const bool nds = HasField("UseNDS");
  GNds->setVisible(nds);
  const bool useNds = IntValue("UseNDS") != 0;
  // The VAT editors open only while the box is ticked, which is why the UseNDS hook calls this
  // method again.
  for (QWidget* w : std::initializer_list<QWidget*>{EPrcNDS, ESumNDS, EDopFix}) SetControlEnabled(w, edit && useNds);
  FrameDemand->ENaznPlp->setEnabled(edit && HasField("NaznPlp"));
  EFixEnter();
}

void TFormPlp::eSumDocButtonClick() {
  // Pressing the button does not have to take the focus from the editor, so the typed sum is
  // posted first; otherwise the record would still give the old one.
  ESumDoc->PostToField();
  TFldRec* sum = Record ? Record->FindField(QStringLiteral("SumDoc")) : nullptr;
  const QString text = PurposeSumText(sum && !sum->IsNull() ? sum->GetAsCurrency() : Currency());
  // This must be the same choice of field as in BindControls.
  const char* fixField = HasField("FixText") ? "FixText" : "Fix";
  bool found = false;
  const QString purpose = ReplaceSumInPurpose(TextValue(fixField), PurposeSum, text, found);
  // PurposeSum is left alone when its text is not in the purpose, so a later click still looks for
  // the last sum known to have been there.
  if (!found) return;
  if (TFldRec* f = Record->FindField(QString::fromLatin1(fixField))) f->SetAsString(purpose);
  // The inserted text becomes the next one to search for. From "100.00" and a new sum of 250.50,
  // "Оплата 100.00" turns into "Оплата 250.50", and the next click looks for "250.50".
  PurposeSum = text;
  EFix->setPlainText(purpose);
}

void TFormPlp::eSumDocUpdateRecord() {
  // isVisibleTo asks whether the group would show within the window, so the answer does not depend
  // on the window itself being on screen yet.
  if (!Record || !GNds->isVisibleTo(this) || IntValue("UseNDS") == 0) return;
  TFldRec* sum = Record->FindField(QStringLiteral("SumDoc"));
  TFldRec* prc = Record->FindField(QStringLiteral("PrcNDS"));
  // A missing rate counts as 0, which gives a zero VAT sum and the text "без НДС".
  const double rate = prc && !prc->IsNull() ? prc->GetAsFloat() : 0.0;
  const Currency vat = PlpVatSum(sum && !sum->IsNull() ? sum->GetAsCurrency() : Currency(), rate);
  if (TFldRec* f = Record->FindField(QStringLiteral("SumNDS"))) f->SetAsCurrency(vat);
  if (TFldRec* f = Record->FindField(QStringLiteral("DopFix"))) f->SetAsString(PlpVatText(rate, vat));
  // The editors show the new values, or the save would post their old texts back.
  ESumNDS->ShowFieldValue();
  EDopFix->ShowFieldValue();
}

// Copies the chosen party's requisites from Firm into the order's own fields, whose names end in
// _Rec or _Pay. Name_Rec serves as the sign that the record keeps such copies at all.
void TFormPlp::PartyChosen(bool Receiver) {
  if (!Record || !HasField("Name_Rec")) return;
  const QString suffix = Receiver ? QStringLiteral("_Rec") : QStringLiteral("_Pay");
  const int code = IntValue(Receiver ? "CodeRec" : "CodePay");
  // The save posts every editor again: requisites typed for the same party stay as typed.
  if (code == ShownPartyCode[Receiver ? 1 : 0]) return;
  ShownPartyCode[Receiver ? 1 : 0] = code;
  // The left name is the field of the order without its suffix, the right one the column of Firm.
  // For the receiver, Bank_Rec is filled from NameBank and Bic_Rec from Mfo.
  const char* pairs[][2] = {{"Name", "Name"}, {"INN", "INN"}, {"KPP", "KPP"}, {"Account", "Account"},
                            {"Bank", "NameBank"}, {"Bic", "Mfo"}, {"Kabank", "Kabank"}};
  TAmbQuery q;
  bool found = false;
  if (code != 0) {
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT Name, INN, KPP, Account, NameBank, Mfo, Kabank FROM Firm WHERE code = ") + SqlIntLiteral(code)});
    RunQuery(&q, true);
    found = !q.IsEmpty();
  }
  QStringList written;
  for (const auto& p : pairs) {
    TFldRec* f = Record->FindField(QString::fromLatin1(p[0]) + suffix);
    if (!f) continue;
    // With no party chosen, or none found, the fields are cleared, so the order never keeps the
    // requisites of the previous party under a new code.
    if (found)
      f->SetAsString(q.FieldByName(QString::fromLatin1(p[1]))->AsString().trimmed());
    else
      f->Clear();
    // The names are collected so that only editors of changed fields are refreshed below.
    written << f->FieldName();
  }
  if (found) q.Close();
  // The requisites' editors show what was written, or the save would post their old texts back.
  for (TFldEdit* e : findChildren<TFldEdit*>())
    if (written.contains(e->FieldName(), Qt::CaseInsensitive)) e->ShowFieldValue();
  ShowPartyLabels();
}

// The labels are read from the directory by code and not from the copies in the order, so they can
// differ from requisites typed by hand in the panel.
void TFormPlp::ShowPartyLabels() {
  for (bool receiver : {false, true}) {
    // Each arg call belongs to its own literal, which is why the placeholders start again at %1 in
    // the second one. The form with several arguments fills them in one pass, so a percent sign
    // inside a bank name is not taken for a placeholder.
    const TFirmRequisites r = ReadFirmRequisites(IntValue(receiver ? "CodeRec" : "CodePay"));
    (receiver ? LRecBank : LPayBank)
        ->setText(r.Found ? QStringLiteral("ИНН %1   КПП %2   Р/сч %3\n").arg(r.Inn, r.Kpp, r.Account) +
                                (receiver ? QString() : QStringLiteral("Банк плательщика: ")) +
                                QStringLiteral("%1   БИК %2   Кор/сч %3").arg(r.NameBank, r.Mfo, r.Kabank)
                          : QString());
  }
}

// Gives the WHERE text that picks the obligations open to an order. The query using it must name
// the contract table Cnt.
QString PlpObligationCondition(int RegCode, int CodeRec) {
  // When the own number is 20, obligations with any RegCode up to 20 qualify; otherwise only those
  // with exactly the order's RegCode.
  QString c = OwnCouNo() == 20 ? QStringLiteral("Cnt.RegCode<=20") : QStringLiteral("Cnt.RegCode=") + SqlIntLiteral(RegCode);
  const QString rec = SqlIntLiteral(CodeRec);
  // A contract matches if it names the receiver itself, or another undeleted Firm row with the
  // same INN. This covers a firm entered twice: with rows 5 and 9 sharing an INN, an order to 5
  // also finds contracts made with 9. Rows whose INN is NULL do not match each other in SQL.
  c += QStringLiteral(" AND COALESCE(Cnt.IsBO,0)<>0 AND Cnt.SprCor=1 AND (Cnt.CodeCor=") + rec +
       QStringLiteral(" OR EXISTS (SELECT 1 FROM Firm F1 JOIN Firm F2 ON F2.INN=F1.INN WHERE F1.code=") + rec +
       QStringLiteral(" AND F2.code=Cnt.CodeCor AND COALESCE(F1.Del,0)=0 AND COALESCE(F2.Del,0)=0))") +
       QStringLiteral(" AND COALESCE(Cnt.Del,0)=0");
  return c;
}

QString TFormPlp::ObligationCondition() const { return PlpObligationCondition(IntValue("RegCode"), IntValue("CodeRec")); }

void TFormPlp::EFixEnter() {
  TPaySection* s = PaySection();
  // The limit is only ever lowered, and 0 means no limit on either side. A section limit of 210
  // applies to an editor with 0 or 250, while an editor already at 160 keeps 160.
  if (s && s->FixMaxLength > 0 && (EFix->MaxLength() == 0 || s->FixMaxLength < EFix->MaxLength())) EFix->SetMaxLength(s->FixMaxLength);
}

bool TFormPlp::MayExportReceiver() {
  TAmbDatabase* db = CurrentDatabase();
  if (!db || !db->WithRights()) return false;
  const TUsrRight* r = db->Rights().FindRight(QStringLiteral("Справочники"), QStringLiteral("Экспорт в юр.лица из документа"));
  // It takes a single right, not a group of them, with a positive value. Without a database,
  // rights or such an entry the answer is no, and the button stays disabled.
  return r && r->IsGroup == false && r->Kind == 2 && r->GetIntValue() > 0;
}

// Opens a new directory entry filled from the receiver typed into the order and, once it is saved,
// makes that entry the order's receiver.
void TFormPlp::BtnExpRecClick() {
  auto* ref = dynamic_cast<TRefClass*>(FirmRef());
  if (!Record || !ref || !RefDialogHooks::RunEditWindow) return;
  // The record is owned here and lasts only for this call; what remains of it is the code copied
  // into the order.
  std::unique_ptr<TTableRec> firm = ref->CreateRecord();
  firm->ClearValues();
  const char* pairs[][2] = {{"Name", "Name_Rec"},     {"Inn", "INN_Rec"}, {"KPP", "KPP_Rec"},     {"Account", "Account_Rec"},
                            {"NameBank", "Bank_Rec"}, {"MFO", "BIC_Rec"}, {"Kabank", "Kabank_Rec"}};
  if (TFldRec* f = firm->FindField(QStringLiteral("Path"))) f->SetAsString(QStringLiteral("\\"));
  for (const auto& p : pairs)
    if (TFldRec* f = firm->FindField(QString::fromLatin1(p[0]))) f->SetAsString(TextValue(p[1]));
  if (TFldRec* f = firm->FindField(QStringLiteral("Kind"))) f->SetAsInteger(0);
  // If the window is cancelled, the order is left exactly as it was.
  if (!RefDialogHooks::RunEditWindow(*ref, actAdd, *firm)) return;
  TFldRec* code = firm->FindField(QStringLiteral("code"));
  if (!code || code->IsNull()) return;
  // ShownPartyCode is not changed here, so the next post of ECodeRec sees a new code and fills the
  // requisites from the saved directory entry.
  if (TFldRec* f = Record->FindField(QStringLiteral("CodeRec"))) f->SetAsInteger(code->GetAsInteger());
  ECodeRec->ShowFieldValue();
  ShowPartyLabels();
}

void TFormPlp::EFixContextPopup() {
  if (!EFix->isEnabled() || EFix->isReadOnly()) return;
  if (!AskYesNo(QStringLiteral("Вставить КВК назначения из поля КВК получ.?"), QStringLiteral("Назначение"), true)) return;
  // The text comes straight from the editor, posted or not, and goes in at the cursor, replacing
  // any selection.
  EFix->insertPlainText(EBCCFix->text().trimmed());
}

void TFormPlp::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // The three receiver editors are required only while a check is running and only if the record
  // has these fields; otherwise the hidden panel would hold up a save that the user could not put
  // right.
  for (const char* name : {"EName_Rec", "EAccount_Rec", "EBank_Rec"})
    if (auto* e = pText->findChild<TFldEdit*>(QString::fromLatin1(name))) e->Required = Active && HasField("Name_Rec");
}

// Handles a new obligation: takes over its number and, unless the order has been exported, swaps
// the basis rows of the old contract for those of the new one. Key 0 means that the obligation was
// taken away.
void TFormPlp::CntCodeChanged(int Key) {
  // The save posts every editor again: an obligation left as it was asks nothing.
  if (!Record || Key == ShownCntCode) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  if (Key > 0) {
    q.SQL().Assign({QStringLiteral("SELECT NumBOOFK FROM AmbContract WHERE KeyCnt = ") + SqlIntLiteral(Key)});
    RunQuery(&q, true);
    if (!q.IsEmpty())
      if (TFldRec* f = Record->FindField(QStringLiteral("NumObyaz"))) f->SetAsString(q.FieldByName(QStringLiteral("NumBOOFK"))->AsString());
    q.Close();
  }
  TFldRec* sent = Record->FindField(QStringLiteral("DateSend"));
  const bool exported = sent && !sent->IsNull() && !sent->GetAsDateTime().IsZero();
  // The basis rows of an exported order are left as they are, so no document kind is asked for
  // either.
  if (!exported) {
    int kind = 0;
    QString kindName;
    if (Key > 0) {
      Variant k;
      QString text;
      TCustomRef* ref = VidDocRef();
      // Without a kind there is nothing to write into the basis row. ShownCntCode keeps its old
      // value on this way out, so the next post of the same obligation asks again.
      if (!ref || !ref->SelectValue(k, text, true, true) || k.IsNull()) {
        ShowMessage(QStringLiteral("Не выбран вид документа основания"));
        return;
      }
      kind = k.ToInt();
      // The basis row names the kind, not its code.
      kindName = ref->GetNameText();
    }
    // ShownCntCode still holds the previous contract here, which tells the SQL whose rows to
    // delete. It may only move on after this call has succeeded.
    if (!UpdateOsnovFromContract(ShownCntCode, Key, kind, kindName)) return;
  }
  ShownCntCode = Key;
  // Rewritten basis rows cannot be taken back; an exported order's new obligation is only a
  // change of its fields, which "Выход" drops as any other.
  if (!exported) SetModified(true);
}

// Builds the statements without running them. Going from contract 5 to 8 gives an insert for 8 and
// a delete for 5; a first choice gives only the insert, a removed one only the delete, and two
// zero keys give an empty list.
QStringList OsnovFromContractSql(int KeyPlp, int OldKey, int NewKey, int KindCode, const QString& KindName) {
  const QString key = SqlIntLiteral(KeyPlp);
  QStringList sql;
  // The values are taken from AmbContract inside the statement, so a contract that no longer
  // exists adds no row. The kind's name and the subject are cut to 100 and 250 characters.
  if (NewKey > 0)
    sql << QStringLiteral("INSERT INTO PlpOsnovanie (KeyPlp, VidDoc, NumDoc, DateDoc, Predmet, VidDocCode, OSN_PLAT)") +
               QStringLiteral(" SELECT ") + key + QStringLiteral(", ") + SqlStrLiteral(KindName.left(100)) +
               QStringLiteral(", NumCnt, DateCnt, LEFT(Comm, 250), ") + SqlIntLiteral(KindCode) +
               QStringLiteral(", 1 FROM AmbContract WHERE KeyCnt = ") + SqlIntLiteral(NewKey) + QLatin1Char(';');
  // The insert above stores no contract key in the basis row, so the old one is recognised by its
  // number and date. IS NOT DISTINCT FROM also matches when both sides are NULL, where a plain
  // equals sign would leave the row behind.
  if (OldKey >= 1)
    sql << QStringLiteral("DELETE FROM PlpOsnovanie O USING AmbContract C WHERE O.KeyPlp = ") + key +
               QStringLiteral(" AND C.KeyCnt = ") + SqlIntLiteral(OldKey) +
               QStringLiteral(" AND O.NumDoc IS NOT DISTINCT FROM C.NumCnt AND O.DateDoc IS NOT DISTINCT FROM C.DateCnt;");
  return sql;
}

bool TFormPlp::UpdateOsnovFromContract(int OldKey, int NewKey, int KindCode, const QString& KindName) {
  if (!Record) return false;
  // The rows need the order's own key: a new order is written first.
  if (IntValue("keyplp") <= 0 && !SaveFromPage()) return false;
  // Both statements share one transaction, so the order does not end up with the old basis gone
  // and the new one missing, or the other way round.
  QStringList sql{QStringLiteral("BEGIN;")};
  sql << OsnovFromContractSql(IntValue("keyplp"), OldKey, NewKey, KindCode, KindName);
  sql << QStringLiteral("COMMIT;");
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(sql);
  try {
    RunQuery(&q, false);
  } catch (...) {
    TAmbDatabase* db = CurrentDatabase();
    // A failed statement leaves the transaction open, and PostgreSQL refuses further commands on
    // the connection until it is rolled back. The error itself then goes on to the caller.
    if (InTransaction(db)) Exec(db, "ROLLBACK");
    throw;
  }
  q.Close();
  // The rows were changed by SQL behind the grid's back, so it has to read them again.
  ReloadBasis();
  return true;
}

void TFormPlp::ReloadBasis() {
  if (GridOsnov) GridOsnov->SetMasterRecord(Record);
}

bool TFormPlp::ValidateRecord() { return TChildFormAvto::ValidateRecord(); }

// Runs the remainder check and the write as one unit, for both insert and update.
bool TFormPlp::SaveWithRemainderCheck(TFldsRec* Rec, bool Insert) {
  const int cnt = IntValue("CntCode");
  // Without an obligation there is nothing to lock or compare, so the base class saves the record
  // directly.
  if (!IsEditMode(Mode) || cnt <= 0) return Insert ? TChildFormAvto::InsertRecord(Rec) : TChildFormAvto::UpdateRecord(Rec);
  TAmbDatabase* db = CurrentDatabase();
  // InTransaction also counts a command still in progress as a transaction, so pending work has to
  // be finished before the state is read.
  db->FinishPending();
  // A transaction that was already open belongs to the caller. This method then neither commits
  // nor rolls back, and the contract row stays locked until the caller ends it.
  const bool own = !InTransaction(db);
  if (own) Exec(db, "BEGIN");
  bool ok = false;
  try {
    TFldRec* sum = Rec->FindField(QStringLiteral("SumDoc"));
    ok = CheckBoRemainder(cnt, IntValue("keyplp"), sum && !sum->IsNull() ? sum->GetAsCurrency() : Currency());
    // The write comes before the transaction ends, while the lock from the check still holds, so
    // no other save going through the same check can use up the remainder in between.
    if (ok) ok = Insert ? TChildFormAvto::InsertRecord(Rec) : TChildFormAvto::UpdateRecord(Rec);
  } catch (...) {
    if (own && InTransaction(db)) Exec(db, "ROLLBACK");
    throw;
  }
  // A refused check or a failed save is rolled back, which also frees the contract row. The state
  // is looked at again in case the transaction has already ended during the save.
  if (own && InTransaction(db)) Exec(db, ok ? "COMMIT" : "ROLLBACK");
  return ok;
}

bool TFormPlp::InsertRecord(TFldsRec* Rec) { return SaveWithRemainderCheck(Rec, true); }

bool TFormPlp::UpdateRecord(TFldsRec* Rec) { return SaveWithRemainderCheck(Rec, false); }

bool TFormPlp::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  // The values are remembered only once the save has succeeded, and not in modes other than
  // editing.
  if (IsEditMode(SaveMode)) WriteRememberedValues();
  return true;
}

void TFormPlp::WriteRememberedValues() {
  TAmbSqlIniFile* ini = SettingsStore();
  if (!ini || !Record) return;
  // The number becomes part of each key, so offices sharing the store keep separate values: for 5,
  // "UvedGRBS" is stored as "UvedGRBS5".
  const QString n = QString::number(OwnCouNo());
  const QString s = QStringLiteral("Уведомления");
  const struct {
    const char *Field, *Key;
  } items[] = {{"GRBS", "UvedGRBS"},         {"FinOrgan", "UvedFinOrgan"}, {"OkpoFo", "UvedOkpoFO"},   {"GlavBK", "UvedGlavBK"},
               {"CodeMoney", "UvedCodeMoney"}, {"VidSredstv", "UvedVidSredstv"}, {"OKATO", "UvedOKATO"},
               {"BossFIO", "UvedBossFIO"},   {"BossDol", "UvedBossDol"},   {"GlBuhDol", "UvedGlBuhDol"}, {"GlBuhFIO", "UvedGlBuhFIO"}};
  // The four signature values are kept or skipped together, depending on BossFIO. With BossFIO
  // empty, a filled GlBuhFIO is not stored either, so names from different sets of signatures are
  // not mixed.
  const bool signs = !TextValue("BossFIO").isEmpty();
  for (const auto& i : items) {
    const QString v = TextValue(i.Field);
    // Membership of that group goes by the start of the key, so a new key beginning with UvedBoss
    // or UvedGlBuh joins it; UvedGlavBK does not.
    const bool sign = QByteArray(i.Key).startsWith("UvedBoss") || QByteArray(i.Key).startsWith("UvedGlBuh");
    // An empty field never overwrites a remembered value, so clearing it in one order does not
    // lose the stored one.
    if (v.isEmpty() || (sign && !signs)) continue;
    ini->WriteString(s, QString::fromLatin1(i.Key) + n, v);
  }
  if (!TextValue("SvodReg").isEmpty())
    ini->WriteString(QStringLiteral("PlpSvodReg"), QStringLiteral("PlpSvodReg") + n, TextValue("SvodReg"));
}

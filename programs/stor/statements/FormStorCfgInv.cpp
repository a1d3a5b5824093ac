/*
 * Builds the modal window of print settings for the inventory statement and moves its texts
 * between the edits and two configurations, the general report one and the title page's. The
 * constructor creates the edits group by group and then fills them from both. Run shows the window
 * and tells only whether it was accepted; nothing is stored until the caller calls SaveToCfg. The
 * edits are not tied to the window's record, which has a single dummy field.
 */
#include "FormStorCfgInv.h"

#include "DateEdit.h"
#include "NewWidget.h"
#include "StorDef.h"
#include "StrUtils.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

TDateEdit* DateEdit(QWidget* Owner, const char* Name) {
  auto* e = NewNamed<TDateEdit>(Owner, QLatin1String(Name));
  e->setFixedWidth(110);
  return e;
}

// A group of rows "caption | position | name".
QGroupBox* PersonsBox(QWidget* Owner, const QString& Title, QGridLayout*& Grid) {
  auto* box = new QGroupBox(Title, Owner);
  // The grid goes back to the caller through the reference and belongs to the box. The headings
  // take row 0, so the caller's first person goes into row 1.
  Grid = new QGridLayout(box);
  Grid->addWidget(new QLabel(QStringLiteral("Должность"), box), 0, 1);
  Grid->addWidget(new QLabel(QStringLiteral("Фамилия И.О."), box), 0, 2);
  Grid->setColumnStretch(1, 1);
  Grid->setColumnStretch(2, 1);
  return box;
}

}  // namespace

TFormStorCfgInv::TFormStorCfgInv(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormStorCfgInv"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Параметры печати инвентаризационной ведомости");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("StorCfgInv"));
  FRec.DeclareFields({"Dummy INT"});

  QGridLayout* g = nullptr;
  QGroupBox* commission = PersonsBox(this, QStringLiteral("Комиссия"), g);
  int row = 1;
  // The row counter is captured by reference and advanced with the last cell, so successive calls
  // fill successive rows. Dol and Fio hand the new edits back, to be kept in a field or appended
  // to a list.
  auto person = [&](QGroupBox* Box, QGridLayout* Grid, const QString& Caption, const QString& DolName, const QString& FioName,
                    QLineEdit*& Dol, QLineEdit*& Fio) {
    Dol = NewNamed<QLineEdit>(Box, DolName);
    Fio = NewNamed<QLineEdit>(Box, FioName);
    Grid->addWidget(new QLabel(Caption, Box), row, 0);
    Grid->addWidget(Dol, row, 1);
    Grid->addWidget(Fio, row++, 2);
  };
  person(commission, g, QStringLiteral("Председатель комиссии"), QStringLiteral("EBossDol"), QStringLiteral("EBossFIO"), EBossDol,
         EBossFIO);
  const char* const dolNames[] = {"EFirstDol", "ESecondDol", "EThirdDol", "EDol4", "EDol5"};
  const char* const fioNames[] = {"EFirstFIO", "ESecondFIO", "EThirdFIO", "EFIO4", "EFIO5"};
  for (int i = 0; i < 5; ++i) {
    QLineEdit *dol = nullptr, *fio = nullptr;
    // With i = 0 this gives the caption "1-й член комиссии" and the edits EFirstDol and EFirstFIO.
    // Both name tables are indexed together, so they need the same length and order as the loop.
    person(commission, g, QString::number(i + 1) + QStringLiteral("-й член комиссии"), QLatin1String(dolNames[i]),
           QLatin1String(fioNames[i]), dol, fio);
    // The list index is the member's number less one; loading and saving rely on this order.
    EDol << dol;
    EFIO << fio;
  }
  AddControl(commission);

  // The counter is shared with the first box, so it starts again below this box's own headings.
  row = 1;
  QGroupBox* rsp = PersonsBox(this, QStringLiteral("Лица, ответственные за сохранность основных средств"), g);
  const char* const order[] = {"1-ый", "2-ой", "3-ий"};
  for (int i = 0; i < 3; ++i) {
    QLineEdit *dol = nullptr, *fio = nullptr;
    // The names run from eDol8 to eDol10 and from eFio8 to eFio10, the same numbers under which
    // the configuration keeps these persons.
    person(rsp, g, QString::fromUtf8(order[i]), QStringLiteral("eDol%1").arg(8 + i), QStringLiteral("eFio%1").arg(8 + i), dol, fio);
    eDolRsp << dol;
    eFioRsp << fio;
  }
  person(rsp, g, QStringLiteral("Проверил"), QStringLiteral("eRabDol"), QStringLiteral("eRabFio"), eRabDol, eRabFio);
  AddControl(rsp);

  auto* other = new QWidget(this);
  auto* o = new QGridLayout(other);
  o->setContentsMargins(0, 0, 0, 0);
  // This grid has no heading row, so its rows count from 0.
  row = 0;
  auto line = [&](const QString& Caption, QWidget* W) {
    o->addWidget(new QLabel(Caption, other), row, 0);
    o->addWidget(W, row++, 1, 1, 3);
  };
  eVidD = NewNamed<QLineEdit>(other, QStringLiteral("eVidD"));
  eTMC = NewNamed<QLineEdit>(other, QStringLiteral("eTMC"));
  eOsn = NewNamed<QLineEdit>(other, QStringLiteral("eOsn"));
  line(QStringLiteral("Вид деятельности"), eVidD);
  line(QStringLiteral("ВИД ТМЦ"), eTMC);
  line(QStringLiteral("Основание проведения"), eOsn);
  eNumPrik = NewNamed<QLineEdit>(other, QStringLiteral("eNumPrik"));
  eDatePrik = DateEdit(other, "eDatePrik");
  // The order's number and date share one row, so only the fourth cell advances the counter.
  o->addWidget(new QLabel(QStringLiteral("Приказ №"), other), row, 0);
  o->addWidget(eNumPrik, row, 1);
  o->addWidget(new QLabel(QStringLiteral("от"), other), row, 2);
  o->addWidget(eDatePrik, row++, 3);
  eDatBeg = DateEdit(other, "eDatBeg");
  eDatEnd = DateEdit(other, "eDatEnd");
  o->addWidget(new QLabel(QStringLiteral("Дата начала"), other), row, 0);
  o->addWidget(eDatBeg, row, 1, Qt::AlignLeft);
  o->addWidget(new QLabel(QStringLiteral("Дата окончания"), other), row, 2);
  o->addWidget(eDatEnd, row++, 3);
  EMesto = NewNamed<QLineEdit>(other, QStringLiteral("EMesto"));
  ENalich = NewNamed<QLineEdit>(other, QStringLiteral("ENalich"));
  eSbdInv = NewNamed<QLineEdit>(other, QStringLiteral("eSbdInv"));
  line(QStringLiteral("Место нахождения ценностей"), EMesto);
  line(QStringLiteral("Произвела проверку наличия..."), ENalich);
  line(QStringLiteral("Структурное подразделение"), eSbdInv);
  // Neither LoadFromCfg nor SaveToCfg touches this box, so it starts clear in each new window.
  cbZap = new QCheckBox(QStringLiteral("заполнить фактическое наличие по бухгалтерскому учету"), other);
  cbZap->setObjectName(QStringLiteral("cbZap"));
  o->addWidget(cbZap, row++, 0, 1, 4);
  o->setColumnStretch(1, 1);
  AddControl(other);
  // Loading writes to the edits and indexes the lists without checks, so it has to follow the
  // creation of them all.
  LoadFromCfg();
  resize(640, 10);
}

TFormStorCfgInv::~TFormStorCfgInv() = default;

// Accepting the window succeeds without writing a record.
bool TFormStorCfgInv::SaveRecord(int, TFldsRec*) { return true; }

void TFormStorCfgInv::LoadFromCfg() {
  const TStorRepCfg* cfg = StorRepCfg();
  const TStorInvTitRepCfg* tit = StorInvTitRepCfg();
  EBossDol->setText(cfg->MainDol());
  EBossFIO->setText(cfg->MainFIO());
  for (int i = 0; i < 5; ++i) {
    // Number 0 is the chairman's in SaveToCfg, so EDol[0] shows number 1 and EDol[4] number 5.
    EDol[i]->setText(cfg->DolOf(i + 1));
    EFIO[i]->setText(cfg->FioOf(i + 1));
  }
  for (int i = 0; i < 3; ++i) {
    eDolRsp[i]->setText(cfg->DolOf(8 + i));
    eFioRsp[i]->setText(cfg->FioOf(8 + i));
  }
  eRabDol->setText(cfg->RabDol());
  eRabFio->setText(cfg->RabFio());
  eVidD->setText(cfg->Vidd());
  eTMC->setText(cfg->TMC());
  eOsn->setText(tit->Osn());
  eNumPrik->setText(cfg->NumPrik());
  // The configuration keeps dates as text; they are parsed here and written back by DateToStrDmy,
  // so the two formats must stay a pair.
  eDatePrik->SetDate(StrToDateDmy(cfg->DatePrik()));
  eDatBeg->SetDate(StrToDateDmy(cfg->BegDate()));
  eDatEnd->SetDate(StrToDateDmy(cfg->EndDate()));
  EMesto->setText(tit->Mesto());
  ENalich->setText(tit->Nalich());
  eSbdInv->setText(tit->SbdInv());
}

void TFormStorCfgInv::SaveToCfg(bool WithTitle) {
  TStorRepCfg* cfg = StorRepCfg();
  const auto t = [](const QLineEdit* E) { return E->text().trimmed(); };
  cfg->SetDolOf(0, t(EBossDol));
  cfg->SetFioOf(0, t(EBossFIO));
  for (int i = 0; i < 5; ++i) {
    cfg->SetDolOf(i + 1, t(EDol[i]));
    cfg->SetFioOf(i + 1, t(EFIO[i]));
  }
  for (int i = 0; i < 3; ++i) {
    cfg->SetDolOf(8 + i, t(eDolRsp[i]));
    cfg->SetFioOf(8 + i, t(eFioRsp[i]));
  }
  // Who checked is kept as typed.
  cfg->SetValue(QStringLiteral("RabDol"), eRabDol->text());
  cfg->SetValue(QStringLiteral("RabFio"), eRabFio->text());
  cfg->SetValue(QStringLiteral("Vidd"), t(eVidD));
  cfg->SetValue(QStringLiteral("TMC"), t(eTMC));
  // Without the title page its texts, the order and the dates keep their stored values, even if
  // the edits were changed.
  if (!WithTitle) return;
  TStorInvTitRepCfg* tit = StorInvTitRepCfg();
  tit->SetOsn(t(eOsn));
  tit->SetMesto(t(EMesto));
  tit->SetNalich(t(ENalich));
  tit->SetSbdInv(t(eSbdInv));
  // The order and the dates belong to the general configuration, not the title page's, and
  // LoadFromCfg reads them from there.
  cfg->SetValue(QStringLiteral("NumPrik"), eNumPrik->text());
  cfg->SetValue(QStringLiteral("DatePrik"), DateToStrDmy(eDatePrik->Date()));
  cfg->SetValue(QStringLiteral("BegDate"), DateToStrDmy(eDatBeg->Date()));
  cfg->SetValue(QStringLiteral("EndDate"), DateToStrDmy(eDatEnd->Date()));
}

bool TFormStorCfgInv::Run() {
  // The window edits its own dummy record; a new call on the same window shows whatever the edits
  // last held, as the configuration is loaded only by the constructor.
  SetModeAndRecord(actChange, GetRecord());
  return ShowModal() == mrOk;
}

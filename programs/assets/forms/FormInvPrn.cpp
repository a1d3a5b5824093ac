#include "FormInvPrn.h"

#include "DateEdit.h"
#include "NewWidget.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QGroupBox* Panel(QWidget* Owner, const char* Name, const QString& Title) {
  auto* p = new QGroupBox(Title, Owner);
  p->setObjectName(QLatin1String(Name));
  return p;
}

// Rows of a position and a name under the captions "Должность" and "Расшифровка подписи".
void SignatoryRows(QWidget* Panel, const QStringList& Captions, const QString& Prefix, QList<QLineEdit*>& Dol,
                   QList<QLineEdit*>& Fio, int FirstNumber) {
  auto* g = new QGridLayout(Panel);
  g->addWidget(new QLabel(QStringLiteral("Должность"), Panel), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Расшифровка подписи"), Panel), 0, 2);
  for (int i = 0; i < Captions.size(); ++i) {
    g->addWidget(new QLabel(Captions[i], Panel), i + 1, 0);
    Dol << NewNamed<QLineEdit>(Panel, Prefix + QStringLiteral("Dol%1").arg(FirstNumber + i));
    Fio << NewNamed<QLineEdit>(Panel, Prefix + QStringLiteral("Fio%1").arg(FirstNumber + i));
    g->addWidget(Dol.last(), i + 1, 1);
    g->addWidget(Fio.last(), i + 1, 2);
  }
  g->setColumnStretch(1, 1);
  g->setColumnStretch(2, 1);
}

}  // namespace

TFormInvPrn::TFormInvPrn(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormInvPrn"));
  WritesRecord = false;
  FixedCaptions = true;
  DesignCaption = QStringLiteral("Параметры печати инвентаризационной ведомости");
  setWindowTitle(DesignCaption);
  FRec.SetRecName(QStringLiteral("InvPrn"));
  FRec.DeclareFields({"Dummy INT"});
  auto* body = new QWidget(this);
  auto* v = new QVBoxLayout(body);
  v->setContentsMargins(0, 0, 0, 0);

  pDate = new QWidget(body);
  pDate->setObjectName(QStringLiteral("pDate"));
  {
    auto* g = new QGridLayout(pDate);
    eDate = NewNamed<TDateEdit>(pDate, QStringLiteral("eDate"));
    eNum = NewNamed<QLineEdit>(pDate, QStringLiteral("eNum"));
    eSbdInv = NewNamed<QLineEdit>(pDate, QStringLiteral("eSbdInv"));
    g->addWidget(new QLabel(QStringLiteral("Дата ведомости"), pDate), 0, 0);
    g->addWidget(eDate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Номер ведомости"), pDate), 0, 2);
    g->addWidget(eNum, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Структурное подразделение"), pDate), 1, 0);
    g->addWidget(eSbdInv, 1, 1, 1, 3);
    ChkPrintCurDate = new QCheckBox(QStringLiteral("Печатать текущую дату"), pDate);
    ChkPrintCurDate->setObjectName(QStringLiteral("ChkPrintCurDate"));
    ChkPrintFlt = new QCheckBox(QStringLiteral("Печать условия фильтра"), pDate);
    ChkPrintFlt->setObjectName(QStringLiteral("ChkPrintFlt"));
    g->addWidget(ChkPrintCurDate, 2, 0, 1, 2);
    g->addWidget(ChkPrintFlt, 2, 2, 1, 2);
    g->setColumnStretch(3, 1);
  }
  v->addWidget(pDate);

  PInvVed = Panel(body, "PInvVed", QStringLiteral("Комиссия"));
  QStringList members{QStringLiteral("Председатель комиссии")};
  for (const char* m : {"1-й", "2-й", "3-й", "4-й", "5-й"}) members << QString::fromUtf8(m) + QStringLiteral(" член комиссии");
  SignatoryRows(PInvVed, members, QStringLiteral("eCom"), eComDol, eComFio, 0);
  v->addWidget(PInvVed);

  PInvVedTit = Panel(body, "PInvVedTit", QStringLiteral("Титульный лист"));
  {
    auto* g = new QGridLayout(PInvVedTit);
    EOsn = NewNamed<QLineEdit>(PInvVedTit, QStringLiteral("EOsn"));
    EMesto = NewNamed<QLineEdit>(PInvVedTit, QStringLiteral("EMesto"));
    ENalich = NewNamed<QLineEdit>(PInvVedTit, QStringLiteral("ENalich"));
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"На основании...", EOsn}, {"Место проверки...", EMesto}, {"Произвела проверку наличия...", ENalich}};
    int r = 0;
    for (const auto& [caption, edit] : rows) {
      g->addWidget(new QLabel(QString::fromUtf8(caption), PInvVedTit), r, 0);
      g->addWidget(edit, r++, 1);
    }
    g->setColumnStretch(1, 1);
  }
  v->addWidget(PInvVedTit);

  pOsn = Panel(body, "pOsn", QString());
  {
    auto* g = new QGridLayout(pOsn);
    eVidD = NewNamed<QLineEdit>(pOsn, QStringLiteral("eVidD"));
    eOsnov = NewNamed<QLineEdit>(pOsn, QStringLiteral("eOsnov"));
    eNom = NewNamed<QLineEdit>(pOsn, QStringLiteral("eNom"));
    eDat = NewNamed<TDateEdit>(pOsn, QStringLiteral("eDat"));
    eDatBeg = NewNamed<TDateEdit>(pOsn, QStringLiteral("eDatBeg"));
    eDatEnd = NewNamed<TDateEdit>(pOsn, QStringLiteral("eDatEnd"));
    eNah = NewNamed<QLineEdit>(pOsn, QStringLiteral("eNah"));
    ePlace = NewNamed<QLineEdit>(pOsn, QStringLiteral("ePlace"));
    eOC = NewNamed<QLineEdit>(pOsn, QStringLiteral("eOC"));
    eOC->hide();
    const auto label = [this](const char* Text) { return new QLabel(QString::fromUtf8(Text), pOsn); };
    g->addWidget(label("Вид деятельности"), 0, 0);
    g->addWidget(eVidD, 0, 1, 1, 3);
    g->addWidget(label("Основание проведения"), 1, 0);
    g->addWidget(eOsnov, 1, 1, 1, 3);
    g->addWidget(label("Номер"), 2, 0);
    g->addWidget(eNom, 2, 1);
    g->addWidget(label("Дата"), 2, 2);
    g->addWidget(eDat, 2, 3);
    g->addWidget(label("Дата начала"), 3, 0);
    g->addWidget(eDatBeg, 3, 1);
    g->addWidget(label("Дата окончания"), 3, 2);
    g->addWidget(eDatEnd, 3, 3);
    g->addWidget(label("Находящиеся"), 4, 0);
    g->addWidget(eNah, 4, 1, 1, 3);
    g->addWidget(label("Местонахождения"), 5, 0);
    g->addWidget(ePlace, 5, 1, 1, 3);
    cbZap = new QCheckBox(QStringLiteral("заполнить фактическое наличие по бухгалтерскому учету"), pOsn);
    cbZap->setObjectName(QStringLiteral("cbZap"));
    g->addWidget(cbZap, 6, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
  }
  v->addWidget(pOsn);

  pOtv = Panel(body, "pOtv", QStringLiteral("Лица, ответственные за сохранность основных средств"));
  SignatoryRows(pOtv, {QStringLiteral("1-ый"), QStringLiteral("2-ой"), QStringLiteral("3-ий")}, QStringLiteral("eOtv"), eOtvDol, eOtvFio, 1);
  {
    auto* g = static_cast<QGridLayout*>(pOtv->layout());
    eRabDol = NewNamed<QLineEdit>(pOtv, QStringLiteral("eRabDol"));
    eRabFio = NewNamed<QLineEdit>(pOtv, QStringLiteral("eRabFio"));
    g->addWidget(new QLabel(QStringLiteral("Проверил"), pOtv), 4, 0);
    g->addWidget(eRabDol, 4, 1);
    g->addWidget(eRabFio, 4, 2);
  }
  v->addWidget(pOtv);
  // The captions are fixed: the show leaves the button as it is.
  BtnOk->setText(QStringLiteral("Печать"));
  AddControl(body);
  SetUse(false, true);
}

TFormInvPrn::~TFormInvPrn() = default;

void TFormInvPrn::SetUse(bool Excel, bool WithTitle) {
  ChkPrintCurDate->setVisible(!Excel);
  ChkPrintFlt->setVisible(!Excel);
  PInvVedTit->setVisible(!Excel && WithTitle);
  pOsn->setVisible(Excel);
  pOtv->setVisible(Excel);
  FitHeight();
}

void TFormInvPrn::FitHeight() {
  if (QLayout* l = layout()) l->activate();
  resize(qMax(width(), 620), sizeHint().height());
}

bool TFormInvPrn::Run() {
  SetModeAndRecord(actChange, &FRec);
  FitHeight();
  return ShowModal() == mrOk;
}

#include "FormNakl_M11.h"

#include "AmbQuery.h"
#include "DataSet.h"
#include "Firm.h"
#include "MfRefs.h"
#include "MfRepCfg.h"
#include "XLReport.h"

#include <QtWidgets/QLineEdit>

namespace {
// Position and name stand 27 blanks apart on the form's signature line.
QString SignLine(const QString& Dol, const QString& Fio) { return Dol + QString(27, QLatin1Char(' ')) + Fio; }
}  // namespace

TMfNakl_M11::TMfNakl_M11(QObject* Owner) : TMfDocReport(QStringLiteral("OS_M11"), QStringLiteral("Требование-накладная (ф-М11)"), Owner) {}

void TMfNakl_M11::Prepare() {
  ClearAll();
  TAmbQuery* firm = OpenQuery({QStringLiteral("SELECT Name, Okpo FROM Firm WHERE Code = ") + QString::number(OwnFirmCode())});
  AddParam(QStringLiteral("FirmName"), CorrField(firm, QStringLiteral("Name")));
  AddParam(QStringLiteral("OKPO"), CorrField(firm, QStringLiteral("Okpo")));
  TMfNakl_M11RepCfg* cfg = NaklM11Cfg();
  AddParam(QStringLiteral("Treb"), cfg->Treb());
  AddParam(QStringLiteral("Razr"), cfg->Razr());
  AddParam(QStringLiteral("RazrG"), cfg->RazrG());
  AddParam(QStringLiteral("Otpustil"), SignLine(cfg->OtpustilDol(), cfg->OtpustilFio()));
  AddParam(QStringLiteral("Polutsil"), SignLine(cfg->PolutsilDol(), cfg->PolutsilFio()));
  AddParam(QStringLiteral("Kogo"), cfg->Kogo());
  const QString key = QString::number(DocKey);
  TAmbQuery* doc = OpenQuery({QStringLiteral("SELECT Doc.FlgDir, Doc.DocNum, Doc.DocDate FROM MfMoveDoc Doc WHERE Doc.i_key = ") + key});
  const QString side = RowInt(doc, QStringLiteral("FlgDir")) == 1 ? QStringLiteral("Kr") : QStringLiteral("Db");
  // A transfer or write-off reads its analytic code through the reference of the codes.
  TMfRefClass* anl = side == QLatin1String("Db") ? MfAnlRef() : nullptr;
  const QString anlJoin = anl ? anl->GetJoin(QStringLiteral("Anl"), QStringLiteral("Mov.DbAnlCode")) : QString();
  TAmbQuery* lst = OpenQuery(
      {QStringLiteral("SELECT Doc.DocNum DocNum, Doc.DocDate DocDate, Doc.DocMY DocMY, Doc.Comm, Card.Name Name, Card.InvNum InvNum, Card.OfcKey,"),
       QStringLiteral("Mov.") + side + QStringLiteral("Account Acc, Mov.") + side + QStringLiteral("Cost Cost, Mov.") + side +
           QStringLiteral("AnlCode Anl, InSbd.Name InSbd, OutSbd.Name OutSbd"),
       QStringLiteral("FROM MfMoveDoc Doc JOIN MFMove Mov ON Mov.DocCode = Doc.i_key LEFT OUTER JOIN MFCard Card ON Mov.OfcCode = Card.OfcKey"),
       QStringLiteral("LEFT OUTER JOIN subdivision InSbd ON InSbd.keysbd = Doc.DbOrgCode"),
       QStringLiteral("LEFT OUTER JOIN subdivision OutSbd ON OutSbd.keysbd = Doc.KrOrgCode"), anlJoin,
       QStringLiteral("WHERE Doc.i_key = ") + key, QStringLiteral("ORDER BY Mov.OfcNum, Mov.i_key")});
  AddSource(QStringLiteral("lst"), lst, QStringLiteral("lst_range"));
  lst->First();
  AddParam(QStringLiteral("DocNum"), CorrField(lst, QStringLiteral("DocNum")));
  AddParam(QStringLiteral("InSbd"), CorrField(lst, QStringLiteral("InSbd")));
  AddParam(QStringLiteral("OutSbd"), CorrField(lst, QStringLiteral("OutSbd")));
  AddParam(QStringLiteral("DateDoc"), DateTextDmy(RowValue(lst, QStringLiteral("DocDate"))));
  AddParam(QStringLiteral("Comm"), CorrField(lst, QStringLiteral("Comm")));
  Report()->MacroAfter = QStringLiteral("CalcHeight");
}

TFormNakl_M11::TFormNakl_M11(QWidget* Parent) : TFormMfAct(QStringLiteral("Требование-накладная форма № М11"), Parent) {
  setObjectName(QStringLiteral("FormNakl_M11"));
  QList<QLineEdit*> e;
  AddPanel(QStringLiteral("PTreb"), QString(),
           {{QStringLiteral("ETreb"), QStringLiteral("Затребовал")},
            {QStringLiteral("eRazr"), QStringLiteral("Разрешил руководитель")},
            {QStringLiteral("eRazrG"), QStringLiteral("Разрешил главный бухгалтер")}},
           e);
  AddPanel(QStringLiteral("POtpustil"), QStringLiteral("Отпустил"),
           {{QStringLiteral("EOtpustilDol"), QStringLiteral("Должность")}, {QStringLiteral("EOtpustilFIO"), QStringLiteral("Расшифровка подписи")}}, e);
  AddPanel(QStringLiteral("PPolutsil"), QStringLiteral("Получил"),
           {{QStringLiteral("EPolutsilDol"), QStringLiteral("Должность")}, {QStringLiteral("EPolutsilFIO"), QStringLiteral("Расшифровка подписи")}}, e);
  AddPanel(QStringLiteral("PKogo"), QString(), {{QStringLiteral("EKogo"), QStringLiteral("Через кого")}}, e);
  ETreb = e[0];
  eRazr = e[1];
  eRazrG = e[2];
  EOtpustilDol = e[3];
  EOtpustilFIO = e[4];
  EPolutsilDol = e[5];
  EPolutsilFIO = e[6];
  EKogo = e[7];
}

void TFormNakl_M11::ReadTexts() {
  TMfNakl_M11RepCfg* c = NaklM11Cfg();
  ETreb->setText(c->Treb());
  eRazr->setText(c->Razr());
  eRazrG->setText(c->RazrG());
  EOtpustilDol->setText(c->OtpustilDol());
  EOtpustilFIO->setText(c->OtpustilFio());
  EPolutsilDol->setText(c->PolutsilDol());
  EPolutsilFIO->setText(c->PolutsilFio());
  EKogo->setText(c->Kogo());
}

void TFormNakl_M11::WriteTexts() {
  TMfNakl_M11RepCfg* c = NaklM11Cfg();
  c->SetTreb(ETreb->text().trimmed());
  c->SetRazr(eRazr->text().trimmed());
  c->SetRazrG(eRazrG->text().trimmed());
  c->SetOtpustilDol(EOtpustilDol->text().trimmed());
  c->SetOtpustilFio(EOtpustilFIO->text().trimmed());
  c->SetPolutsilDol(EPolutsilDol->text().trimmed());
  c->SetPolutsilFio(EPolutsilFIO->text().trimmed());
  c->SetKogo(EKogo->text().trimmed());
}

void PrintNaklM11(int Kind, int DocKey) {
  TMfNakl_M11 rep;
  RunMfDocReport(rep, Kind, DocKey, [] { return std::make_unique<TFormNakl_M11>(); });
}

#include "FormOS_1.h"

#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BillPrint.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "Firm.h"
#include "MfRepCfg.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "XLReport.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

const QString kOS1Title = QStringLiteral("Акт приемки-передачи объектов основных средств (ОС-1)");

QString Text(TDataSet* D, const char* Field) { return CorrField(D, QLatin1String(Field)); }

Variant Value(TDataSet* D, const char* Field) { return RowValue(D, QLatin1String(Field)); }
int Int(TDataSet* D, const char* Field) { return RowInt(D, QLatin1String(Field)); }
TDateTime Date(TDataSet* D, const char* Field) { return RowDate(D, QLatin1String(Field)); }

// The columns of a card's line: the credit side for a receipt, the debit side otherwise.
QString CostExpr(const QString& Kr, const QString& Db) {
  return QStringLiteral("CASE Doc.FlgDir WHEN 1 THEN ") + Kr + QStringLiteral(" ELSE ") + Db + QStringLiteral(" END");
}

QStringList CardSelect(int DocKey, const QString& Columns, const QString& Order) {
  return {QStringLiteral("SELECT ") + Columns,
          QStringLiteral("FROM MfMoveDoc Doc JOIN MFMove Mov ON Mov.DocCode = Doc.i_key"),
          QStringLiteral("LEFT OUTER JOIN MFCard Card ON Mov.OfcCode = Card.OfcKey"),
          QStringLiteral("LEFT OUTER JOIN MfAmrGroups Grp ON Grp.Id = Card.AmrGroup"),
          QStringLiteral("WHERE Doc.i_key = ") + QString::number(DocKey), Order};
}

const QString kCardCost =
    CostExpr(QStringLiteral("Mov.KrCost"), QStringLiteral("Mov.DbCost")) + QStringLiteral(" Cost, ") +
    CostExpr(QStringLiteral("Mov.KrLoss"), QStringLiteral("Mov.DbLoss")) + QStringLiteral(" Loss, ") +
    CostExpr(QStringLiteral("COALESCE(Mov.KrCost,0)-COALESCE(Mov.KrLoss,0)"), QStringLiteral("COALESCE(Mov.DbCost,0)-COALESCE(Mov.DbLoss,0)")) +
    QStringLiteral(" SumRest");
const QString kActMY = QStringLiteral("CASE WHEN Mov.ActMY IS NULL THEN Mov.BegDate ELSE Mov.ActMY END ActMY");

}  // namespace

TMfOS_1::TMfOS_1(QObject* Owner) : TMfDocReport(QStringLiteral("OS_1"), kOS1Title, Owner) {}

TMfOS_1::TMfOS_1(const QString& ReportName, const QString& Title, QObject* Owner) : TMfDocReport(ReportName, Title, Owner) {}

QStringList TMfOS_1::CardsValues(const QString& Field, const QString& Source) {
  QString expr;
  if (Source.compare(QLatin1String("SbdRef"), Qt::CaseInsensitive) == 0)
    expr = QStringLiteral("Sbd.") + Field;
  else if (Source.compare(QLatin1String("EmpRef"), Qt::CaseInsensitive) == 0)
    expr = Field.compare(QLatin1String("Fio"), Qt::CaseInsensitive) == 0 ? EmployeeNameExpr(QStringLiteral("Emp")) : QStringLiteral("Emp.") + Field;
  else
    expr = QStringLiteral("Card.") + Field;
  // DISTINCT in the order of the first card that has each value, so that "the first" is stable.
  TAmbQuery* q = OpenQuery(
      {QStringLiteral("SELECT V FROM (SELECT ") + expr + QStringLiteral("::text V, MIN(MV.OfcNum) N"),
       QStringLiteral("FROM MFMove MV LEFT OUTER JOIN MFCard Card ON Card.OfcKey = MV.OfcCode"),
       QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd = Card.SbdCode"),
       QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp = Card.EmpCode"),
       QStringLiteral("WHERE MV.DocCode = ") + QString::number(DocKey) + QStringLiteral(" GROUP BY 1) T"),
       QStringLiteral("ORDER BY N NULLS FIRST, V NULLS FIRST")});
  QStringList values;
  for (q->First(); !q->Eof(); q->Next()) values << (q->Fields(0)->IsNull() ? QString() : q->Fields(0)->AsString().trimmed());
  return values;
}

QString TMfOS_1::GetCardsValue(const QString& Field, const QString& Source) {
  const QStringList v = CardsValues(Field, Source);
  return v.isEmpty() ? QString() : v.first();
}

void TMfOS_1::AddInOutSbdMolParams() {
  for (const QString& side : {QStringLiteral("Db"), QStringLiteral("Kr")}) {
    TAmbQuery* q = OpenQuery({QStringLiteral("SELECT DISTINCT Sbd.Name, ") + EmployeeNameExpr(QStringLiteral("Emp")) +
                                  QStringLiteral(" Fio, Emp.TabNum FROM MFMove MV"),
                              QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd = MV.") + side + QStringLiteral("SbdCode"),
                              QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp = MV.") + side + QStringLiteral("EmpCode"),
                              QStringLiteral("WHERE MV.DocCode = ") + QString::number(DocKey) + QStringLiteral(" ORDER BY 1, 2, 3")});
    const QString p = side == QLatin1String("Db") ? QStringLiteral("In") : QStringLiteral("Out");
    AddParam(p + QStringLiteral("Sbd"), Text(q, "Name"));
    AddParam(p + QStringLiteral("Emp"), PersonInitials(Text(q, "Fio")));
    AddParam(p + QStringLiteral("TabNum"), Text(q, "TabNum"));
  }
}

void TMfOS_1::PrepareCommon(bool Group) {
  ClearAll();
  FDoc = OpenQuery({QStringLiteral("SELECT Doc.FlgDir, Doc.DocNum, Doc.DocDate, Doc.DocMY, Doc.ExitMY, Doc.Comm, Doc.DbOrgSpr,"
                                   " Doc.DbOrgCode, Doc.KrOrgSpr, Doc.KrOrgCode"),
                    QStringLiteral("FROM MfMoveDoc Doc WHERE Doc.i_key = ") + QString::number(DocKey)});
  TMfOS_1RepCfg* cfg = OS1Cfg();
  // Each account is written in full before the group act joins them.
  QStringList accounts = CardsValues(QStringLiteral("Account"), QStringLiteral("MFCard"));
  for (QString& a : accounts) a = FullAccountText(QString(), a, QString());
  if (Group) accounts.removeAll(QString());
  AddParam(QStringLiteral("Account"), Group ? accounts.join(QLatin1Char(',')) : accounts.value(0));
  AddParam(QStringLiteral("Maker"), GetCardsValue(QStringLiteral("Maker"), QStringLiteral("MFCard")));
  AddParam(QStringLiteral("Osnov"), cfg->Osnovanie());
  AddParam(QStringLiteral("ResOsm"), cfg->ResOsm());
  AddParam(QStringLiteral("PerPrilDoc"), cfg->PerPrilDoc());
  AddParam(QStringLiteral("ResSpis"), cfg->ResSpis());
  if (Group) {
    AddParam(QStringLiteral("DocNum"), Text(FDoc, "DocNum"));
    AddParam(QStringLiteral("DocDate"), DateTextDmy(Value(FDoc, "DocDate")));
  }
  const QString sbd = GetCardsValue(QStringLiteral("Name"), QStringLiteral("SbdRef"));
  QString mol;
  if (Group) {
    QStringList names;
    for (const QString& n : CardsValues(QStringLiteral("Fio"), QStringLiteral("EmpRef")))
      if (!n.isEmpty()) names << PersonInitials(n);
    mol = names.join(QLatin1Char(','));
  } else {
    mol = PersonInitials(GetCardsValue(QStringLiteral("Fio"), QStringLiteral("EmpRef")));
  }
  const QString tab = GetCardsValue(QStringLiteral("TabNum"), QStringLiteral("EmpRef"));

  const int dir = Int(FDoc, "FlgDir");
  const int own = OwnFirmCode();
  const QString buh = MfRepCfg()->BuhFIO();
  auto cardSide = [&](const QString& P, bool Filled) {
    AddParam(P + QStringLiteral("Sbd"), Filled ? sbd : QString());
    AddParam(P + QStringLiteral("Emp"), Filled ? mol : QString());
    AddParam(P + QStringLiteral("Tabnum"), Filled ? tab : QString());
  };
  if (dir == 2) {
    AddActSideParams(*Report(), QStringLiteral("Out"), QStringLiteral("FirmOutName"), 1, own);
    AddActSideParams(*Report(), QStringLiteral("In"), QStringLiteral("FirmInName"), 1, own);
    AddInOutSbdMolParams();
    AddSignParam(QStringLiteral("InBuhFIO"), buh);
    AddSignParam(QStringLiteral("OutBuhFIO"), buh);
    if (Group) {
      AddParam(QStringLiteral("AddDate"), QString());
      AddParam(QStringLiteral("ExitDate"), QString());
    }
  } else if (dir == 3) {
    AddActSideParams(*Report(), QStringLiteral("Out"), QStringLiteral("FirmOutName"), 1, own);
    AddActSideParams(*Report(), QStringLiteral("In"), QStringLiteral("FirmInName"), Int(FDoc, "DbOrgSpr"), Int(FDoc, "DbOrgCode"));
    cardSide(QStringLiteral("Out"), true);
    cardSide(QStringLiteral("In"), false);
    AddSignParam(QStringLiteral("OutBuhFIO"), buh);
    AddParam(QStringLiteral("InBuhFIO"), QString());
    if (Group) {
      AddParam(QStringLiteral("AddDate"), QString());
      AddParam(QStringLiteral("ExitDate"), DateTextDmy(Value(FDoc, "ExitMY")));
    }
  } else if (dir == 1) {
    AddActSideParams(*Report(), QStringLiteral("Out"), QStringLiteral("FirmOutName"), Int(FDoc, "KrOrgSpr"), Int(FDoc, "KrOrgCode"));
    AddActSideParams(*Report(), QStringLiteral("In"), QStringLiteral("FirmInName"), 1, own);
    cardSide(QStringLiteral("In"), true);
    cardSide(QStringLiteral("Out"), false);
    AddSignParam(QStringLiteral("InBuhFIO"), buh);
    AddParam(QStringLiteral("OutBuhFIO"), QString());
    if (Group) {
      AddParam(QStringLiteral("AddDate"), DateTextDmy(Value(FDoc, "DocMY")));
      AddParam(QStringLiteral("ExitDate"), QString());
    }
  } else {
    AddActSideParams(*Report(), QStringLiteral("Out"), QStringLiteral("FirmOutName"), Int(FDoc, "KrOrgSpr"), Int(FDoc, "KrOrgCode"));
    AddActSideParams(*Report(), QStringLiteral("In"), QStringLiteral("FirmInName"), Int(FDoc, "DbOrgSpr"), Int(FDoc, "DbOrgCode"));
  }
  AddActCommissionParams(*Report());
}

void TMfOS_1::Prepare() {
  PrepareCommon(false);
  TAmbQuery* q1 = OpenQuery(CardSelect(
      DocKey, QStringLiteral("Doc.DocNum DocNum, Doc.DocDate DocDate, Doc.DocMY DocMY, Doc.Comm, Card.Name, Mov.OfType, Card.Location,"
                             " Mov.SerNum, extract(year FROM Mov.MnfDate)::int MnfDate, Card.InvNum, ") +
                  kCardCost +
                  QStringLiteral(", Card.FlgExit, Card.ExitMY ExitMY, Mov.AmrMY, Mov.MvDate, Grp.Shifr AmrGroup,"
                                 " Card.AmrMonth::text || ' мес.' AmrMonth, Mov.LastMY LastMY, Card.AmrNormCur, ") +
                  kActMY,
      QStringLiteral("ORDER BY Mov.OfcNum, Mov.i_key")));
  AddSource(QStringLiteral("q1"), q1, QString());
  const bool exit = Int(q1, "FlgExit") == 1;
  const TDateTime act = Date(q1, "ActMY");
  AddParam(QStringLiteral("exp"), exit ? ServiceTermText(act, Date(q1, "ExitMY")) : QString());
  AddParam(QStringLiteral("ExitMY"), exit ? DateTextDmy(Value(q1, "ExitMY")) : QString());
  AddParam(QStringLiteral("srok"), ServiceTermText(act, Date(q1, "LastMY")));
  AddSource(QStringLiteral("q"), OpenQuery(CharacteristicListSql(DocKey, QStringLiteral("Lst.Name7, Lst.Name8, Lst.Name9, Lst.Name10, Lst.Name11"))),
            QStringLiteral("q_range"));
}

TMfOS_1b::TMfOS_1b(QObject* Owner)
    : TMfOS_1(QStringLiteral("OS_1b"), OS1bCaption(), Owner) {}

QString TMfOS_1b::GetCardsValue(const QString& Field, const QString& Source) {
  QStringList v = CardsValues(Field, Source);
  v.removeAll(QString());
  return v.join(QLatin1Char(','));
}

void TMfOS_1b::Prepare() {
  PrepareCommon(true);
  Report()->MacroAfter = QStringLiteral("PrOs_1b");
  TAmbQuery* lst = OpenQuery(CardSelect(
      DocKey, QStringLiteral("row_number() OVER (ORDER BY Mov.OfcNum, Mov.i_key) ID, Card.Name, Grp.Shifr AmrGroup, Card.InvNum,"
                             " Mov.SerNum, extract(year FROM Mov.MnfDate)::int MnfDate, ") +
                  kActMY + QStringLiteral(", ") + kCardCost +
                  QStringLiteral(", Card.AmrMonth, Card.ExitMY, Mov.AmrMY, Card.LastMY, Card.FlgExit, ''::text Exp, ''::text Sroc"),
      QStringLiteral("ORDER BY 1")));
  // The service terms of each line, as the row is filled.
  if (TField* f = lst->FindField(QStringLiteral("Exp")))
    f->OnGetText = [lst](TField&, QString& Text, bool) {
      Text = Int(lst, "FlgExit") == 1 ? ServiceTermText(Date(lst, "ActMY"), Date(lst, "ExitMY")) : QString();
    };
  if (TField* f = lst->FindField(QStringLiteral("Sroc")))
    f->OnGetText = [lst](TField&, QString& Text, bool) { Text = ServiceTermText(Date(lst, "ActMY"), Date(lst, "LastMY")); };
  AddSource(QStringLiteral("Lst1"), lst, QStringLiteral("Lst_range1"), true);
  AddSource(QStringLiteral("Lst2"), lst, QStringLiteral("Lst_range2"), true);
  Report()->SetParam(QStringLiteral("Kol"), Variant(lst->RecordCount()));
  AddSource(QStringLiteral("Lst3"), OpenQuery(CharacteristicListSql(DocKey, QStringLiteral("Lst.Name7, Lst.Name8, Lst.Name10, Lst.Name11"))),
            QStringLiteral("Lst_range3"));
}

TFormOS_1::TFormOS_1(QWidget* Parent) : TFormCommissionAct(kOS1Title, QStringLiteral("Заключение комиссии"), 4, Parent) {
  setObjectName(QStringLiteral("FormOS_1"));
  // Members 3 and 4 are filled and saved, not shown.
  for (const char* p : {"P3", "P4"}) findChild<QFrame*>(QLatin1String(p))->hide();
}

TMfActRepCfg* TFormOS_1::ActCfg() const { return OS1Cfg(); }

void PrintActOS1(bool GroupFlag, int Kind, const QString& Title, const QString& ReportName, int DocKey) {
  std::unique_ptr<TMfOS_1> rep = GroupFlag ? std::make_unique<TMfOS_1b>() : std::make_unique<TMfOS_1>();
  if (!ReportName.isEmpty()) rep->SetNameAndTitle(ReportName, Title);
  const QString title = rep->Title();
  RunMfDocReport(*rep, Kind, DocKey, [GroupFlag, title] {
    auto form = std::make_unique<TFormOS_1>();
    form->SetRecordTitle(title);
    form->POsnovanie->setVisible(!GroupFlag);
    return form;
  });
}

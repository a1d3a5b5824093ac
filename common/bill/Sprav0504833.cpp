/*
 * Prints the certificate for one bill or a series of them from a list window or an edit window. A
 * menu click goes through one shared holder object, which works out the bill keys and runs a
 * report object on its stack once per key. Each run first rebuilds its data: a header query, two
 * text parameters, and a temporary table filled with the entries, the goods name and the taxes.
 * The rows are read from that table into a second query and the table is dropped before the
 * template is filled, so a run leaves nothing behind for the next bill.
 */
#include "Sprav0504833.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "FldRec.h"
#include "FormDataSet.h"
#include "GridCustomDataSet.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ReportConfig.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

namespace {

const char* const kCaption = "Справка по форме 0504833";
const QString kCfgName = QStringLiteral("Sprav0504833");

QString DopTable() { return TempTableName(QStringLiteral("#Dop")); }

// The debit and credit sides of the entry rows as account texts with their codes, one
// statement for all rows.
void FillSideTexts(TAmbQuery& Q, const QString& Table) {
  // Q serves twice: its rows are read into literals first, and it is closed before the update goes
  // out on it. The tax rows have a null N and stay without texts. Two entries give VALUES
  // (1,'…','…'),(2,'…','…'), matched back to their rows by N.
  Q.Close();
  RunQueryLines(&Q, true, {QStringLiteral("SELECT N,Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU FROM ") + Table + QStringLiteral(" WHERE N IS NOT NULL")});
  QStringList values;
  const auto t = [&Q](const char* F) { return Q.FieldByName(QString::fromLatin1(F))->AsString().trimmed(); };
  for (Q.First(); !Q.Eof(); Q.Next())
    values << QLatin1Char('(') + SqlIntLiteral(Q.FieldByName(QStringLiteral("N"))->AsInteger()) + QLatin1Char(',') +
                  SqlStrLiteral(FullAccountText(t("DebCBC"), t("Deb"), t("DebCOSGU"))) + QLatin1Char(',') +
                  SqlStrLiteral(FullAccountText(t("CreCBC"), t("Cre"), t("CreCOSGU"))) + QLatin1Char(')');
  Q.Close();
  // Without entries the VALUES list would be empty, which is a syntax error in SQL.
  if (values.isEmpty()) return;
  RunQueryLines(&Q, false,
                {QStringLiteral("UPDATE ") + Table + QStringLiteral(" x SET DebText=v.d, CreText=v.c FROM (VALUES ") + values.join(QLatin1Char(',')) +
                 QStringLiteral(") v(n,d,c) WHERE x.N=v.n")});
}

}  // namespace

TRepSprav0504833::TRepSprav0504833(QObject* Owner)
    : TXLObjectSimple(Owner), QHdr(std::make_unique<TAmbQuery>()), QLst(std::make_unique<TAmbQuery>()) {
  Arm = QStringLiteral("INVOICE");
  Comm = QString::fromUtf8(kCaption);
  SetReportName(Comm);
}

TRepSprav0504833::~TRepSprav0504833() = default;

void TRepSprav0504833::Prepare() {
  TXLReport* r = Report();
  // The same report object is prepared again for each bill of a series, so sources and parameters
  // of the previous bill must go before new ones are added.
  r->DataSources.clear();
  r->ClearParams();
  const QString db = CurrentDatabaseName();
  const QString key = SqlIntLiteral(KeyBill);
  QHdr->Close();
  QHdr->SetDatabaseName(db);
  QHdr->SetParamCheck(false);
  // Outer joins keep the bill's row when it has no centre or the centre has no firm; number and
  // date are then still found.
  RunQueryLines(QHdr.get(), true,
                {QStringLiteral("SELECT Pay.Name CrName, Pay.Okpo, Pay.BuhDol,Pay.BuhFio,Bil.NumReg,Bil.DateReg FROM bill Bil"),
                 QStringLiteral("LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Bil.Reg"), QStringLiteral("LEFT OUTER JOIN Firm Pay ON Pay.Code=Reg.FirmCode"),
                 QStringLiteral("WHERE Bil.KeyBill = ") + key});
  // A missing bill leaves a zero date and an empty number, and the title keeps its fixed words
  // with blanks in their places.
  const TDateTime date = QHdr->IsEmpty() ? TDateTime() : QHdr->FieldByName(QStringLiteral("DateReg"))->AsDateTime();
  const QString numReg = QHdr->IsEmpty() ? QString() : QHdr->FieldByName(QStringLiteral("NumReg"))->AsString().trimmed();
  const QDate d = date.ToDate();
  TitleText = QStringLiteral("к документу \"Счет\" от ") + (d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString()) +
              QStringLiteral(" № ") + numReg;
  // The day is written as a plain number: the 5th shows as 05 in the title but as 5 here. Without
  // a valid date the whole text is empty, so no lone "за" is printed.
  DateText = d.isValid() ? QStringLiteral("за ") + QString::number(d.day()) + QLatin1Char(' ') + MonthNameGenitive(d.month()) + QLatin1Char(' ') +
                               QString::number(d.year())
                         : QString();
  r->SetParam(QStringLiteral("Title"), Variant(TitleText));
  r->SetParam(QStringLiteral("Date"), Variant(DateText));

  const QString t = DopTable();
  // The account columns take the configured path length, or 30 characters when that length is not
  // positive.
  const QString acc = QStringLiteral("VARCHAR(") + QString::number(AccPathSize() > 0 ? AccPathSize() : 30) + QLatin1Char(')');
  TAmbQuery q;
  q.SetDatabaseName(db);
  q.SetParamCheck(false);
  try {
    // The drop comes first so that a table left under this name on the connection does not stop
    // the creation. N numbers the entries from 1 and stays null in the tax rows added later;
    // FillSideTexts depends on that difference.
    RunQueryLines(&q, false,
                  {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
                   QStringLiteral("CREATE TEMP TABLE ") + t + QStringLiteral(" (LstId INT NULL, Name VARCHAR(60) NULL, Cnt FLOAT NULL, ZhoName VARCHAR(10) NULL,"),
                   QStringLiteral(" Deb ") + acc + QStringLiteral(" NULL, DebCBC VARCHAR(25) NULL, DebCOSGU VARCHAR(3) NULL, Cre ") + acc +
                       QStringLiteral(" NULL, CreCBC VARCHAR(25) NULL, CreCOSGU VARCHAR(3) NULL, SumPrv NUMERIC(19,4) NULL,"),
                   QStringLiteral(" N INT NULL, DebText VARCHAR(80) NULL, CreText VARCHAR(80) NULL);")});
    // The certificate names the bill's first goods line: the one with the lowest key.
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO ") + t + QStringLiteral("(N,ZhoName,Deb,DebCBC,DebCOSGU,Cre,CreCBC,CreCOSGU,SumPrv)"),
                   QStringLiteral("SELECT row_number() OVER (),Zho.Shifr,Prv.Deb,Prv.DebCBC,Prv.DebCOSGU,Prv.Cre,Prv.CreCBC,Prv.CreCOSGU,Prv.SumPrv FROM bill Bil"),
                   QStringLiteral("JOIN BUHPROV Prv ON Prv.HDoc_Id=Bil.KeyBill AND lower(Prv.HTable_Id)='bill'"),
                   QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id=Prv.ZhoCode"), QStringLiteral("WHERE Bil.KeyBill=") + key + QLatin1Char(';'),
                   QStringLiteral("UPDATE ") + t + QStringLiteral(" SET LstId=(SELECT Src.KeyLsn FROM listnom Src WHERE Src.KeyBill=") + key +
                       QStringLiteral(" ORDER BY Src.KeyLsn LIMIT 1);"),
                   QStringLiteral("UPDATE ") + t + QStringLiteral(" Dst SET Name=left(COALESCE(Nom.Name,'')||' '||COALESCE(Src.Descr,''),60), Cnt=Src.Quantity"),
                   QStringLiteral("FROM listnom Src JOIN Nomenclature Nom ON Nom.KeyNom=Src.CodeNom WHERE Src.KeyLsn=Dst.LstId;"),
                   QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (Name) SELECT left(Ref.Name||' в том числе ',60) FROM ") + t + QStringLiteral(" Dst"),
                   QStringLiteral("JOIN listtax Src ON Src.KeyBill=") + key, QStringLiteral("LEFT OUTER JOIN Tax Ref ON Ref.KeyTax=Src.CodeTax;")});
    FillSideTexts(q, t);
    QLst->Close();
    QLst->SetDatabaseName(db);
    QLst->SetParamCheck(false);
    // The sort names Tmp.Deb and Tmp.Cre, the stored accounts, not the output columns Deb and Cre,
    // which carry the composed texts. Rows without a name come first.
    RunQueryLines(QLst.get(), true,
                  {QStringLiteral("SELECT Tmp.Cnt,Tmp.ZhoName Zho,Tmp.DebText Deb,Tmp.DebCBC,Tmp.DebCOSGU,Tmp.CreText Cre,Tmp.CreCBC,Tmp.CreCOSGU,Tmp.Name,Tmp.SumPrv"),
                   QStringLiteral("FROM ") + t + QStringLiteral(" Tmp"),
                   QStringLiteral("ORDER BY Tmp.Name NULLS FIRST,Tmp.Deb NULLS FIRST,Tmp.DebCBC NULLS FIRST,Tmp.DebCOSGU NULLS FIRST,"
                                  "Tmp.Cre NULLS FIRST,Tmp.CreCBC NULLS FIRST,Tmp.CreCOSGU NULLS FIRST")});
    // The table is dropped below, before the report reads this query, so the cursor is taken to
    // the end and back while the table still exists.
    QLst->Last();
    QLst->First();
  } catch (...) {
    // The drop must not replace the error being handled, which goes on to the caller.
    DropTableQuiet(&q, t);
    throw;
  }
  DropTableQuiet(&q, t);

  // The report gets bare pointers; the queries belong to this object and have to live until
  // Execute is done.
  r->AddSource(QHdr.get(), QStringLiteral("Hdr"), QStringLiteral("Hdr_Range"));
  r->AddSource(QLst.get(), QStringLiteral("Lst"), QStringLiteral("Lst_Range"));
}

void TRepSprav0504833::Execute(bool Print, bool Dialog) {
  // KeyBill must be set before this call, as the data is read anew on every run.
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

// ---- the menu ----

TpSprav0504833* Sprav0504833() {
  static QPointer<TpSprav0504833> holder;
  if (!holder) holder = new TpSprav0504833();
  return holder;
}

void TpSprav0504833::Sprav0504833MenuClick(int Kind) {
  TRepSprav0504833 rep;
  if (!StartXLReportKind(rep, Kind)) return;
  if (auto* list = qobject_cast<TFormDataSet*>(Holder.data())) {
    TDataSet* rows = list->GetDataSet();
    if (!rows || !rows->Active() || rows->IsEmpty()) return;
    if (Kind == 1 || Kind == 2) {
      rep.KeyBill = rows->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
      rep.Execute(Kind == 1, rep.DialogPrint);
      return;
    }
    QList<int> keys;
    if (Kind == 3) {
      auto* grid = list->findChild<TAmbDBGrid*>();
      if (grid) keys = MarkedRowKeys(grid, rows, QStringLiteral("KeyBill"));
    } else {
      // Collecting the keys moves the list's cursor through all rows, so its place is remembered
      // and restored, with the controls detached during the walk.
      const Variant at = list->CurrentKey();
      rows->DisableControls();
      for (rows->First(); !rows->Eof(); rows->Next()) keys << rows->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
      rows->EnableControls();
      list->LocateKey(at);
    }
    // Printing starts when the keys are complete, and a series runs without the print dialog for
    // each bill.
    for (const int key : keys) {
      rep.KeyBill = key;
      rep.Execute(true, false);
    }
    return;
  }
  if (auto* form = qobject_cast<TChildFormAvto*>(Holder.data())) {
    // A bill being added, changed or copied is saved first, because the report reads it from the
    // database; a failed save cancels the print. The key is taken after the save.
    if ((form->Mode == actAdd || form->Mode == actChange || form->Mode == actCopy) && !form->SaveFromPage()) return;
    if (!form->Record) return;
    rep.KeyBill = form->Record->FieldByName(QStringLiteral("KeyBill"))->GetAsInteger();
    rep.Execute(Kind != 2, rep.DialogPrint);
  }
}

QAction* AddSprav0504833Menu(QWidget* Holder, const QList<int>& Kinds) {
  if (!Holder || !XLReportTablesExist()) return nullptr;
  RegisterSprav0504833Config();
  TpSprav0504833* p = Sprav0504833();
  p->Holder = Holder;
  // The click may come after the window is gone, hence the guarded pointer. It also sets Holder
  // again, since all windows share one holder object and the last one to add its menu would
  // otherwise be printed.
  const QPointer<QWidget> owner(Holder);
  const TNotifyEvent click = [owner](QObject* Sender) {
    auto* item = dynamic_cast<TRepMenuItem*>(Sender);
    if (!item || !owner) return;
    Sprav0504833()->Holder = owner;
    Sprav0504833()->Sprav0504833MenuClick(item->Kind);
  };
  TRepMenuItem* item = RepCfgList().CreateMenuItem(Holder, kCfgName, click, Kinds);
  item->setObjectName(QStringLiteral("nSprav0504833"));
  return item;
}

void RegisterSprav0504833Config() { RegisterRepCfg(kCfgName, {.Caption = QString::fromUtf8(kCaption)}); }

/*
 * Builds the two Excel reports of an outgoing invoice's correction, the extra sheet of the sales
 * book and the corrective invoice, and hangs their commands on the corrections list. A menu click
 * carries its kind number to Run, which loads the template and serves the setup kinds first. For
 * printing or viewing it then takes the list's current correction and calls the report's Prepare.
 * Prepare opens the queries and hands them to the report as named sources, so they must stay open
 * until the output is done. Finish closes them afterwards, on failure as well.
 */
#include "BillFixReports.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BillFix.h"
#include "BillPrint.h"
#include "Budget.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "VatBookTable.h"
#include "XLReport.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>
#include <xlsxwriter.h>

namespace {

// Texts with Cyrillic letters must come through here: fromLatin1, used elsewhere for plain names,
// would garble their UTF-8 bytes.
QString U(const char* Text) { return QString::fromUtf8(Text); }
QString N(int Value) { return SqlIntLiteral(Value); }

// Report group of the two correction reports; stored templates may spell it in capitals.
const char* const kGroup = "Invoice";

// Reopens a query on the current database with a text made of ready literals. Parameter parsing is
// off, so the colons of a cast such as ::timestamp are not taken for a parameter.
void Open(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);
  RunQueryLines(Query, true, Lines);
}

TDateTime FirstOfMonth(TDateTime Date) {
  int y = 0, m = 0, d = 0;
  Date.DecodeDate(y, m, d);
  return TDateTime::EncodeDate(y, m, 1);
}

// Steps to the first of the next month and one day back, so month lengths and year ends need no
// table: 10.02.2024 gives 01.02, then 01.03, then 29.02.2024.
TDateTime LastOfMonth(TDateTime Date) {
  const QDate first = FirstOfMonth(Date).ToDate();
  return TDateTime::FromDate(first.addMonths(1).addDays(-1));
}

QString DateLit(TDateTime Date) { return SqlDateLiteral(Date); }

TDateTime FirstOfDay(TDateTime Date) { return TDateTime::FromDate(Date.ToDate()); }

// Serves as the exclusive upper bound of date ranges: with "< 01.03" an invoice registered at
// 15:40 on 29.02 still counts, which "<= 29.02" would lose.
TDateTime NextDay(TDateTime Date) { return TDateTime::FromDate(Date.ToDate().addDays(1)); }

// The menu of one report with its print, view, settings and template commands.
QAction* ReportMenu(QWidget* Owner, const char* Name, const QString& Caption, const std::function<void(int)>& Click) {
  auto* menu = new QMenu(Caption, Owner);
  menu->setObjectName(QString::fromLatin1(Name));
  static const QHash<int, QString> captions{{1, U("Печать")}, {2, U("Просмотр")}, {6, U("Настройка")}, {7, U("Редакция шаблона")}};
  // The explicit list fixes the order of the commands, since a QHash has none of its own.
  for (int kind : {1, 2, 6, 7}) {
    QAction* a = menu->addAction(captions.value(kind));
    a->setProperty("Kind", kind);
    // The menu is the connection's context, so the captured Click is dropped together with the
    // menu.
    QObject::connect(a, &QAction::triggered, menu, [Click, kind] { Click(kind); });
  }
  return menu->menuAction();
}

// The print items of the corrections list: they read the list's current correction.
class TDopList : public QObject {
public:
  // The list is made the parent, so this object lives as long as the list; the menu handlers hold
  // only a bare pointer to it.
  explicit TDopList(TGridBillFix* AList) : QObject(AList), List(AList) {}
  QPointer<TGridBillFix> List;

  // Reloads the list's record before reading its key. Gives 0 when the list is gone or has no
  // current key, and Run then stops without a message.
  int CurrentId() {
    if (!List) return 0;
    List->ReloadCurrentRecord();
    const Variant key = List->CurrentKey();
    return key.IsNull() ? 0 : key.ToInt();
  }

  // Runs one command for report class TRep. The setup commands come before the template check, so
  // a missing template is reported only for printing (1) and viewing (2).
  template <class TRep>
  void Run(int Kind) {
    TRep rep;
    const bool has = rep.LoadTemplate();
    if (RunXLSetupKind(rep, Kind, has)) return;
    if (Kind == 1 || Kind == 2) {
      if (!has) {
        ShowMessage(U("Нет шаблона"));
        return;
      }
      const int id = CurrentId();
      if (id <= 0) return;
      // Calls Finish on every way out from here: a refused Prepare, an exception, or a finished
      // report. Being declared after rep, it is destroyed first, while the report still exists.
      struct TEnd {
        TRep& R;
        ~TEnd() { R.Finish(); }
      } end{rep};
      if (!rep.Prepare(id)) return;
      if (Kind == 2) rep.BuildReport(true, QString(), false, false);
      else rep.Execute(true, rep.DialogPrint);
    }
  }
};

// The corrective invoice's item: a caption, a report name and a group of its own.
class TDopMenu : public TDopList {
public:
  TDopMenu(TGridBillFix* AList, const QString& ACaption) : TDopList(AList), Caption(ACaption) {}
  QString Caption;
  QString ReportName = U("Кор.счет-фак.");
  QString ReportGroup = QString::fromLatin1(kGroup);
};

}  // namespace

// Does nothing without the report tables, which leaves the list's nDopList and nDopMenu null.
void AddBillFixPrintItems(TGridBillFix* List) {
  if (!List || !XLReportTablesExist()) return;
  auto* dop = new TDopList(List);
  List->nDopList = ReportMenu(List, "nDopList", U("Дополнительный лист книги продаж"), [dop](int Kind) { dop->Run<TRepDopList>(Kind); });
  auto* menu = new TDopMenu(List, U("Корректирующая счет-фактура"));
  List->nDopMenu = ReportMenu(List, "nDopMenu", menu->Caption, [menu](int Kind) { menu->Run<TRepDopMenu>(Kind); });
  QAction* before = List->nPrintSel;
  QMenu* prints = List->nPrints;
  if (!prints) return;
  const QList<QAction*> items = prints->actions();
  const int at = items.indexOf(before);
  // The item after nPrintSel marks the place. Null makes insertAction append, which covers
  // nPrintSel being last or absent. Both inserts go before the same item, so they keep their
  // order: [A, nPrintSel, B] becomes [A, nPrintSel, nDopList, nDopMenu, B].
  QAction* next = at >= 0 && at + 1 < items.size() ? items.at(at + 1) : nullptr;
  prints->insertAction(next, List->nDopList);
  prints->insertAction(next, List->nDopMenu);
}

// ---- TRepDopList ----

TRepDopList::TRepDopList(QObject* Owner)
    : TXLObjectSimple(Owner),
      QTitle(std::make_unique<TAmbQuery>()),
      QItog(std::make_unique<TAmbQuery>()),
      QTotal(std::make_unique<TAmbQuery>()),
      QDet(std::make_unique<TAmbQuery>()) {
  Arm = QString::fromLatin1(kGroup);
  Comm = U("Дополнительный лист книги продаж");
  SetReportName(U("Доп.лист"));
}

TRepDopList::~TRepDopList() { Finish(); }

// BuildVatBookTable is given the name with "#", while the SQL written in this class must use the
// translated name from here.
QString TRepDopList::BookTable() const { return TempTableName(QStringLiteral("#TmpBil")); }

// Works with two months: the source invoice's month selects the book, the correction's month
// numbers the sheet. With corrections on the 3rd, twice on the 10th and on the 17th, one of the
// 10th gets sheet 2, because days are counted and not corrections. FixId is set first so that
// Finish drops the work table even if a later step fails.
bool TRepDopList::Prepare(int Id) {
  FixId = Id;
  TAmbQuery q;
  Open(&q, {QStringLiteral("SELECT Fix.DateReg, Src.DateReg AS SrcDate FROM AmbBillFix Fix JOIN bill Src ON Src.KeyBill=Fix.SrcBill"),
            QStringLiteral("WHERE Fix.ID=") + N(Id)});
  // The inner join gives no row either for an unknown Id or for a correction whose source invoice
  // does not exist.
  if (q.IsEmpty()) {
    q.Close();
    ShowMessage(U("Нет документа источника"));
    return false;
  }
  const TDateTime fixDate = q.FieldByName(QStringLiteral("DateReg"))->AsDateTime();
  const TDateTime srcDate = q.FieldByName(QStringLiteral("SrcDate"))->AsDateTime();
  q.Close();
  const TDateTime bookDate = FirstOfMonth(srcDate);
  QString where = QStringLiteral("Bil.FlgDir=0 AND Bil.DateReg>=") + DateLit(bookDate) + QStringLiteral(" AND Bil.DateReg<") +
                  DateLit(NextDay(LastOfMonth(srcDate)));
  // Budget code 0 means no restriction by budget.
  if (CurrentBudCode() != 0) where += QStringLiteral(" AND Bil.BudCode=") + N(CurrentBudCode());
  q.SetDatabaseName(CurrentDatabaseName());
  BuildVatBookTable(&q, where, QStringLiteral("#TmpBil"), true, 0, fixDate);
  const QString t = BookTable();

  // The sheet's number: the place of the correction's day among the days of its month that
  // have corrections.
  Open(QTitle.get(),
       {QStringLiteral("SELECT Ref.*, (SELECT n FROM (SELECT d, dense_rank() OVER (ORDER BY d) AS n FROM"),
        QStringLiteral("  (SELECT DISTINCT date_trunc('day', DateReg) AS d FROM AmbBillFix WHERE DateReg>=") + DateLit(FirstOfMonth(fixDate)) +
            QStringLiteral(" AND DateReg<") + DateLit(NextDay(LastOfMonth(fixDate))) + QStringLiteral(") days) r"),
        QStringLiteral("  WHERE d=date_trunc('day', ") + DateLit(fixDate) + QStringLiteral("::timestamp)) AS DopListNum"),
        QStringLiteral("FROM Firm Ref"), QStringLiteral("WHERE Ref.Code=") + N(CurrentFirmCode())});
  // Shared by the two totals queries. Having no GROUP BY, it returns one row even when nothing
  // matches, with null sums.
  const QStringList sums{QStringLiteral("SELECT"), QStringLiteral("  SUM(SumBill) SumAll, SUM(SumAll0) SumAll0, SUM(SumFree) SumFree,"),
                         QStringLiteral("  SUM(NDS18) NDS18, SUM(SumAll18) SumAll18, SUM(NDS10) NDS10, SUM(SumAll10) SumAll10,"),
                         QStringLiteral("  SUM(NDS20) NDS20, SUM(SumAll20) SumAll20"), QStringLiteral("FROM ") + t};
  // The book before the correction's day, and the whole month.
  Open(QItog.get(), QStringList(sums) << QStringLiteral("WHERE DateReg<") + DateLit(FirstOfDay(fixDate)));
  Open(QTotal.get(), QStringList(sums));
  TAmbQuery u;
  u.SetDatabaseName(CurrentDatabaseName());
  u.SetParamCheck(false);
  // The order of the two updates matters. The first gives every row its own date and number, as
  // "05.03.2024/№ 17", leaving out a half that is null. The second overwrites the storno rows with
  // the date and number of their source invoice, for any correction in the register, not just
  // FixId. Both must run before QDet reads NumBil.
  RunQueryLines(&u, false, {QStringLiteral("UPDATE ") + t +
                QStringLiteral(" SET NumBil = COALESCE(to_char(DateReg,'DD.MM.YYYY'),'')||COALESCE('/№ '||btrim(NumReg),'');"),
            QStringLiteral("UPDATE ") + t +
                QStringLiteral(" Dst SET NumBil = COALESCE(to_char(Src.DateReg,'DD.MM.YYYY'),'')||COALESCE('/№ '||btrim(Src.NumReg),'')"),
            QStringLiteral("FROM AmbBillFix Fix, bill Src WHERE Dst.KeyBill=Fix.StrBill AND Fix.SrcBill=Src.KeyBill;")});
  u.Close();
  // Takes the rows from the start of the correction's day, exactly where QItog stops, so no dated
  // row is in both. The left joins keep invoices without a matching recipient; INN and KPP are
  // filled only for recipients with SprRec=1.
  Open(QDet.get(),
       {QStringLiteral("SELECT"), QStringLiteral("  B.NumBil,"), QStringLiteral("  B.DateReg,B.NumReg,B.DateTrb,B.NumTrb,B.DateCom,B.DatePay,B.DateAcc,"),
        QStringLiteral("  B.SumBill SumAll,B.SumAll18,B.NDS18,B.SumAll10,B.NDS10,B.SumAll0,B.SumAll20,B.NDS20,B.SumFree,"),
        QStringLiteral("  Frm.Inn RecINN, Frm.KPP RecKPP, Rec.Name RecName"), QStringLiteral("FROM ") + t + QStringLiteral(" B"),
        QStringLiteral("LEFT OUTER JOIN Firm Frm ON Frm.Code=B.CodeRec AND B.SprRec=1"),
        QStringLiteral("LEFT OUTER JOIN AllRef Rec ON Rec.CodeSpr=B.SprRec AND Rec.Code=B.CodeRec"),
        QStringLiteral("WHERE B.DateReg>=") + DateLit(FirstOfDay(fixDate)), QStringLiteral("ORDER BY B.DateReg, B.KeyBill")});

  TXLReport* r = Report();
  // Emptied first, so that preparing again does not add the same sources twice.
  r->DataSources.clear();
  r->AddSource(QTitle.get(), QStringLiteral("QTitle"), QStringLiteral("QTitle"));
  r->AddSource(QItog.get(), QStringLiteral("QItog"), QStringLiteral("QItog"));
  r->AddSource(QTotal.get(), QStringLiteral("QTotal"), QStringLiteral("QTotal"));
  r->AddSource(QDet.get(), QStringLiteral("QDet"), QStringLiteral("QDet"));
  r->ClearParams();
  r->SetParam(QStringLiteral("RepDate"), Variant(fixDate));
  r->SetParam(QStringLiteral("BookDate"), Variant(bookDate));
  TCustomArm* arm = CurrentArm();
  r->SetParam(QStringLiteral("GlBuh"), Variant(arm ? arm->ChiefAccName : QString()));
  return true;
}

// May run repeatedly, as Run's guard and the destructor both call it: FixId is zeroed after the
// first drop. The queries are closed before the table they read is dropped. Errors of the drop are
// swallowed because an exception leaving a destructor would end the program.
void TRepDopList::Finish() {
  for (auto* q : {QTitle.get(), QItog.get(), QTotal.get(), QDet.get()})
    if (q) q->Close();
  if (FixId <= 0) return;
  try {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + BookTable()});
  } catch (...) {
  }
  FixId = 0;
}

// ---- TRepDopMenu ----

std::function<bool(QString&)> TRepDopMenu::EditName = [](QString& Text) {
  // Text changes only on OK; any other result leaves it alone and makes Prepare give up. The form
  // gets no record, as it edits just this text.
  TFormNameEd form;
  form.SetText(Text);
  form.SetModeAndRecord(actChange, nullptr);
  if (form.ShowModal() != mrOk) return false;
  Text = form.Text();
  return true;
};

TRepDopMenu::TRepDopMenu(QObject* Owner)
    : TXLObjectSimple(Owner),
      QSrc(std::make_unique<TAmbQuery>()),
      QCorr(std::make_unique<TAmbQuery>()),
      QListC(std::make_unique<TAmbQuery>()),
      QListS(std::make_unique<TAmbQuery>()),
      QRec(std::make_unique<TAmbQuery>()),
      QPay(std::make_unique<TAmbQuery>()) {
  Arm = QString::fromLatin1(kGroup);
  Comm = U("Корректирующая счет-фактура");
  SetReportName(U("Кор.счет-фак."));
}

TRepDopMenu::~TRepDopMenu() { Finish(); }

// Opens the source and destination invoices, their sums and the source's two parties, then asks
// the user to confirm the item's name. False means that the name was cancelled.
bool TRepDopMenu::Prepare(int Id) {
  FixId = Id;
  TAmbQuery q;
  Open(&q, {QStringLiteral("SELECT COALESCE(SrcBill,0) FROM AmbBillFix WHERE ID=") + N(Id)});
  const int src = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  Open(QSrc.get(), {QStringLiteral("SELECT * FROM bill"), QStringLiteral("WHERE KeyBill=") + N(src)});
  // Looks the destination up by the source invoice; the lowest ID wins if several rows share it,
  // and a null DstBill counts as 0.
  Open(&q, {QStringLiteral("SELECT COALESCE(DstBill,0) FROM AmbBillFix"), QStringLiteral("WHERE SrcBill=") + N(src), QStringLiteral("ORDER BY ID LIMIT 1")});
  const int dst = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  Open(QCorr.get(), {QStringLiteral("SELECT * FROM bill"), QStringLiteral("WHERE KeyBill=") + N(dst)});
  // Adds up an invoice's ListBlc lines. Because of the GROUP BY, an invoice without lines gives no
  // row at all, not a row of nulls.
  const auto list = [](int Key) {
    return QStringList{QStringLiteral("SELECT keybill, SUM(sumall) AS AllS, SUM(sumbase) AS BaseS, SUM(sumtax) AS TaxS FROM ListBlc"),
                       QStringLiteral("WHERE KeyBill=") + N(Key) + QStringLiteral(" GROUP BY keybill")};
  };
  Open(QListC.get(), list(dst));
  Open(QListS.get(), list(src));
  // Reads one party of the source invoice as a pair of directory and code; a missing field or an
  // empty QSrc gives 0.
  const auto side = [this](const char* Spr, const char* Code) {
    TField* s = QSrc->FindField(QString::fromLatin1(Spr));
    TField* c = QSrc->FindField(QString::fromLatin1(Code));
    return std::make_pair(s && !QSrc->IsEmpty() ? s->AsInteger() : 0, c && !QSrc->IsEmpty() ? c->AsInteger() : 0);
  };
  const auto rec = side("SprRec", "CodeRec");
  const auto pay = side("SprPay", "CodePay");
  // These two are opened by OpenCorrespondentQuery and not by Open, so their database has to be
  // set here.
  QRec->SetDatabaseName(CurrentDatabaseName());
  QPay->SetDatabaseName(CurrentDatabaseName());
  OpenCorrespondentQuery(QRec.get(), rec.first, rec.second);
  OpenCorrespondentQuery(QPay.get(), pay.first, pay.second);

  Open(&q, {QStringLiteral("SELECT lst.keybill, nmc.name, lst.Descr FROM listnom lst INNER JOIN nomenclature nmc ON lst.codenom = nmc.keynom"),
            QStringLiteral("WHERE lst.keybill=") + N(dst) + QStringLiteral(" ORDER BY lst.KeyLsn LIMIT 1")});
  // Proposes the destination's first line, by lowest KeyLsn, as "name. description"; without such
  // a line the user starts from an empty text.
  QString name;
  if (!q.IsEmpty())
    name = q.FieldByName(QStringLiteral("name"))->AsString().trimmed() + QStringLiteral(". ") +
           q.FieldByName(QStringLiteral("Descr"))->AsString().trimmed();
  q.Close();
  // The edited text comes back in name. An unset EditName counts as a cancel, and the queries
  // opened so far are left for Finish to close.
  if (!EditName || !EditName(name)) return false;
  Open(&q, {QStringLiteral("SELECT lst.keybill, lst.argument FROM listtax lst WHERE lst.keybill=") + N(dst) +
            QStringLiteral(" ORDER BY lst.keylst LIMIT 1")});
  // The rate comes from the tax row with the lowest keylst: an argument of "20 " is shown as
  // "20%".
  const QString nds = (q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("argument"))->AsString().trimmed()) + QLatin1Char('%');
  q.Close();

  TXLReport* r = Report();
  r->DataSources.clear();
  r->AddSource(QSrc.get(), QStringLiteral("QSrc"), QStringLiteral("QSrc"));
  r->AddSource(QCorr.get(), QStringLiteral("QCorr"), QStringLiteral("QCorr"));
  r->AddSource(QListC.get(), QStringLiteral("QListC"), QStringLiteral("QListC"));
  r->AddSource(QListS.get(), QStringLiteral("QListS"), QStringLiteral("QListS"));
  r->AddSource(QRec.get(), QStringLiteral("QRec"), QStringLiteral("QRec"));
  r->AddSource(QPay.get(), QStringLiteral("QPay"), QStringLiteral("QPay"));
  r->ClearParams();
  NameNom = name;
  Nds = nds;
  r->SetParam(QStringLiteral("NameNom"), Variant(name));
  r->SetParam(QStringLiteral("NDS"), Variant(nds));
  TCustomArm* arm = CurrentArm();
  r->SetParam(QStringLiteral("Boss"), Variant(arm ? arm->HeadName : QString()));
  r->SetParam(QStringLiteral("GlBuh"), Variant(arm ? arm->ChiefAccName : QString()));
  return true;
}

// Only closes queries, as this report makes no work table; Run's guard and the destructor both get
// here.
void TRepDopMenu::Finish() {
  for (auto* q : {QSrc.get(), QCorr.get(), QListC.get(), QListS.get(), QRec.get(), QPay.get()})
    if (q) q->Close();
}

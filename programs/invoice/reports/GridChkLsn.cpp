/*
 * Spreads the taxes and fees of an invoice block over its nomenclature lines and lists the lines
 * with their full sums. PrepareQuery drives the work: it turns the filter into a condition,
 * FillTable writes the working table from it, ReadTotals sums that table into the labels, and the
 * list is then opened on the SQL from BuildQuery, which reads the same table. QTmp runs the fill
 * and the totals, while qSelect holds the list. SetQueryActive sends outside openings back to
 * PrepareQuery, because the list's SQL has nothing to read before the table exists.
 */
#include "GridChkLsn.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "QueryUtils.h"
#include "StatementParts.h"
#include "TempTableBuild.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int kNomenclatureRef = 5;

// Closes the query first because QTmp is shared: FillTable runs a script through it that returns
// no rows, and ReadTotals, with Open set, leaves it open on a result.
void Run(TAmbQuery* Query, const QStringList& Lines, bool Open = false) {
  Query->Close();
  RunQueryLines(Query, Open, Lines);
}

}  // namespace

TGridChkLsn::TGridChkLsn(QWidget* Parent) : TGridToolBar(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridChkLsn"));
  DesignCaption = QStringLiteral("Сверка по номенклатуре");
  setWindowTitle(DesignCaption);
  UseWorkQuery(qSelect, QTmp.get());
  SetStoreColumns(true);
  // KeyLsn identifies a row of the list, so BuildQuery has to keep selecting it although
  // GetColumns adds no column for it.
  KeyFields = QStringLiteral("KeyLsn");
  SetActions(MakeActionSet({actFilter}));
  SetRights(MakeActionSet({actFilter}));

  TDBFlt* flt = EnsureDBFlt(this);
  // Counts the filter fields at the moment of the call, so a new field goes in after those already
  // made. A number taken once in advance would be out of date after the first addition.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  FltDateReg = AddBilDateRegFilter(flt, QStringLiteral("Bil.DateReg"));
  SetMainDateFilter(FltDateReg);
  AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Blc.CodeType"));
  // The reference may be missing. The filter is still made then, only without selection table
  // support, and BuildQuery has its own fallback for the join.
  const TCustomRef* nom = FindRefByNumber(kNomenclatureRef);
  FltCodeNom = AddFltSelect(flt, nullptr, at(), QStringLiteral("FltCodeNom"), QStringLiteral("Номенклатура"), QString(),
                            QStringLiteral("Lsn.CodeNom"), kNomenclatureRef, nom && nom->SelectionTableSupport);
  FltCost = static_cast<TFltReal*>(CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("Lsn.Cost"), QString(),
                                                  QStringLiteral("Цена"), QStringLiteral("FltCost"), at()));
  AddBilPayerFilter(flt, QStringLiteral("Bil."));
  AddBilRecipientFilter(flt, QStringLiteral("Bil."));
  AddBilConsigneeFilter(flt, QStringLiteral("Bil."));
  AddBilShipperFilter(flt, QStringLiteral("Bil."));
  CreateFltField(QStringLiteral("TFltBilFullPay"), flt, nullptr, QString(), QStringLiteral("Bil"), QStringLiteral("Неоплаченные"),
                 QStringLiteral("FltBilFullPay"), at());
  AddMonthFilter(flt, QStringLiteral("Bil.PMonth"));
  AddYearFilter(flt, QStringLiteral("Bil.PYear"));
  AddBilCommFilter(flt, QStringLiteral("Bil.Comm"));

  PTotals = new QWidget(this);
  PTotals->setObjectName(QStringLiteral("PTotals"));
  auto* row = new QHBoxLayout(PTotals);
  row->setContentsMargins(4, 2, 4, 2);
  auto total = [this, row](const char* Caption, const char* Name) { return AddTotal(PTotals, row, Caption, Name, 80); };
  ShowQnt = total("Количество", "ShowQnt");
  ShowAll = total("Сумма", "ShowAll");
  ShowTax = total("Налоги", "ShowTax");
  ShowFee = total("Начисления", "ShowFee");
  ShowAllSumPrc = total("Всего", "ShowAllSumPrc");
  ShowCount = total("Записей", "ShowCount");
  row->addStretch(1);
  // Inserts the totals just before PanelGrid in the window's box layout. If PanelGrid is not in
  // that layout, indexOf gives -1 and Qt appends the panel at the end.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid), PTotals);

  AskFilter = true;
  CollectActions();
  resize(1100, 520);
}

TGridChkLsn::~TGridChkLsn() = default;

// Narrows the base condition to the direction and the places of the current invoice section.
// Without a section the direction is taken as 0 and the places are not limited. The Bil prefix is
// the alias FillTable gives to the bill table, so the two must change together.
void TGridChkLsn::GetWhere(QString& Text) {
  TGridToolBar::GetWhere(Text);
  TBilCustomSection* s = BilSectionOrNull();
  AppendAndCond(Text, QStringLiteral("Bil.FlgDir=") + SqlIntLiteral(s ? s->FlgDirBill : 0));
  if (s) {
    const QString places = PlaceListCondition(QStringLiteral("Bil.Place"), s->FltPlaceBill);
    if (!places.trimmed().isEmpty()) AppendAndCond(Text, places);
  }
}

// Rebuilds the working table for one condition. The statements depend on their order: lines with
// their block's sum, then the block's taxes and fees, then the line's shares, then its full sum.
// For a block of 130 with taxes 20 and fees 10 the base is 100, so a line of 50 gets SumTax
// 20*50/100=10, SumFee 10*50/100=5 and SummAll 65.
void TGridChkLsn::FillTable(const QString& Where) {
  TBilCustomSection* s = BilSectionOrNull();
  // Chooses the correspondent: the recipient's SprRec and CodeRec when the section's direction is
  // not 0, otherwise the payer's SprPay and CodePay, also when there is no section.
  const bool incoming = s && s->FlgDirBill != 0;
  const QString t = WorkTable();
  // A block's sum is gross: its net part (sum less taxes and fees) is the base each line's share
  // is taken against. The shares are exact; a block whose taxes and fees make up its whole sum
  // has no base, and its lines, like those of a zero block, show their own sum in full.
  const QString base = QStringLiteral("(COALESCE(sumallblc,0)-COALESCE(sumtaxblc,0)-COALESCE(sumfeeblc,0))");
  // A block without tax rows gets NULL from the SUM subquery, which the share formula reads as 0,
  // so its lines get SumTax 0 and not NULL. A NULL SumTax thus marks lines the share update
  // skipped, and the last update gives these their own sumall. The test for a nonzero base also
  // keeps the division from failing. Inner joins leave out lines without an invoice or a block,
  // and LEFT fits the numbers to their VARCHAR(10) columns.
  Run(QTmp.get(),
      {QStringLiteral("DROP TABLE IF EXISTS ") + t + QLatin1Char(';'),
       QStringLiteral("CREATE TEMP TABLE ") + t +
           QStringLiteral("(datereg TIMESTAMP(0) NULL, numreg VARCHAR(10) NULL, numtrb VARCHAR(10) NULL, quantity DOUBLE PRECISION NULL,"),
       QStringLiteral("cost NUMERIC(19,4) NULL, sumall NUMERIC(19,4) NULL, SumFee NUMERIC(19,4) NULL, SumTax NUMERIC(19,4) NULL,"),
       QStringLiteral("SummAll NUMERIC(19,4) NULL, CodeNom INT NULL, KeyLsn INT NULL, KeyBlc INT NULL, KeyBill INT NULL,"),
       QStringLiteral("SprKorr INT NULL, CodeKorr INT NULL, sumallblc NUMERIC(19,4) NULL, sumfeeblc NUMERIC(19,4) NULL,"),
       QStringLiteral("sumtaxblc NUMERIC(19,4) NULL);"),
       QStringLiteral("INSERT INTO ") + t + QStringLiteral("(KeyLsn,KeyBlc,KeyBill,codenom,quantity,cost,sumall,numreg,numtrb,datereg,sumallblc,"),
       QStringLiteral("SprKorr,CodeKorr) SELECT Lsn.keylsn,Lsn.keyblc,Lsn.keybill,Lsn.codenom,Lsn.quantity,Lsn.cost,Lsn.sumall,"),
       QStringLiteral("LEFT(Bil.numreg,10),LEFT(Bil.numtrb,10),Bil.datereg,Blc.sumall,") +
           (incoming ? QStringLiteral("Bil.SprRec,Bil.CodeRec") : QStringLiteral("Bil.SprPay,Bil.CodePay")),
       QStringLiteral("FROM listnom Lsn JOIN bill Bil ON Lsn.keybill=Bil.keybill JOIN listblc Blc ON Lsn.KeyBlc=Blc.KeyBlc"),
       Where.trimmed().isEmpty() ? QStringLiteral(";") : QStringLiteral("WHERE ") + Where + QLatin1Char(';'),
       QStringLiteral("UPDATE ") + t + QStringLiteral(" SET sumtaxblc=(SELECT SUM(Lst.sumall) FROM listtax Lst WHERE Lst.keyblc=") + t +
           QStringLiteral(".KeyBlc),"),
       QStringLiteral("sumfeeblc=(SELECT SUM(Lsf.sumall) FROM listfee Lsf WHERE Lsf.keyblc=") + t + QStringLiteral(".KeyBlc);"),
       QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SumFee=COALESCE(sumfeeblc,0)*COALESCE(sumall,0)/") + base + QLatin1Char(','),
       QStringLiteral("SumTax=COALESCE(sumtaxblc,0)*COALESCE(sumall,0)/") + base,
       QStringLiteral("WHERE COALESCE(sumallblc,0)<>0 AND ") + base + QStringLiteral("<>0;"),
       QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SummAll=COALESCE(sumall,0)+SumTax+SumFee WHERE SumTax IS NOT NULL;"),
       QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SummAll=sumall WHERE COALESCE(SummAll,0)=0")});
}

// Must run while the working table exists. The fields are read by position, so the order of the
// select list is part of the contract: count, quantity, then the four money sums.
void TGridChkLsn::ReadTotals() {
  Run(QTmp.get(),
      {QStringLiteral("SELECT COUNT(*),SUM(quantity),SUM(sumall),SUM(SumTax),SUM(SumFee),SUM(SummAll) FROM ") + WorkTable()}, true);
  ShowCount->setText(QString::number(QTmp->Fields(0)->AsInteger()));
  ShowQnt->setText(FormatFloat(QStringLiteral("#,##0.###"), QTmp->Fields(1)->AsFloat()));
  // The labels stand in the order of the sums, label i taking field i+2: ShowTax, at index 1,
  // shows field 3, SUM(SumTax). Over an empty table SUM gives NULL, which is shown as a zero
  // amount.
  QLabel* sums[] = {ShowAll, ShowTax, ShowFee, ShowAllSumPrc};
  for (int i = 0; i < 4; ++i) {
    TField* f = QTmp->Fields(i + 2);
    sums[i]->setText(FormatCurr(QStringLiteral("#,##0.##"), f->IsNull() ? Currency() : f->AsCurrency()));
  }
  QTmp->Close();
}

// Runs the whole opening inside one FTmpBuild pass. The list is opened there too, since its SQL
// needs the table. The base SetQueryActive is called by name because this class's override is the
// one that leads back here.
void TGridChkLsn::PrepareQuery() {
  try {
    FTmpBuild.Run(QTmp.get(), WorkTable(), [this] {
      QString where;
      GetWhere(where);
      FillTable(where);
      ReadTotals();
      TGridToolBar::PrepareQuery();
      TGridToolBar::SetQueryActive(true);
    });
  } catch (...) {
    // A failure may leave QTmp open on the totals, so it is closed before the error goes on to the
    // caller.
    QTmp->Close();
    throw;
  }
}

// An opening from outside a build goes through the build: the list reads a table it makes.
void TGridChkLsn::SetQueryActive(bool Active) {
  // FTmpBuild decides from the requested state and the present one whether a build is needed;
  // other changes of state go straight to the base class.
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridToolBar::SetQueryActive(Active);
}

// Replaces whatever SQL the base class has set. No WHERE is needed here, since the condition was
// already applied when FillTable copied the lines.
void TGridChkLsn::BuildQuery() {
  TGridToolBar::BuildQuery();
  const TCustomRef* nom = FindRefByNumber(kNomenclatureRef);
  // The left join on Cor keeps a line whose correspondent is not found, with an empty name. NULLS
  // FIRST is written out because PostgreSQL puts NULLs last in ascending order, and KeyLsn at the
  // end settles the order of lines within one invoice.
  qSelect->SQL().Assign({QStringLiteral("SELECT"),
                         QStringLiteral("Src.KeyLsn,Src.datereg,Src.numreg,Src.numtrb,Cor.Name CorName,Src.quantity,Src.cost,"),
                         QStringLiteral("Src.sumall,Src.SumFee,Src.SumTax,Src.SummAll,Nom.Name NomName"),
                         QStringLiteral("FROM ") + WorkTable() + QStringLiteral(" Src"),
                         nom ? nom->GetJoin(QStringLiteral("Nom"), QStringLiteral("Src.CodeNom"))
                             : SqlLeftJoin(QStringLiteral("Nomenclature Nom"), QStringLiteral("Nom.KeyNom=Src.CodeNom")),
                         SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Src.SprKorr"), QStringLiteral("Src.CodeKorr")),
                         QStringLiteral("ORDER BY Src.datereg NULLS FIRST,Src.KeyBill NULLS FIRST,Src.KeyLsn")});
}

void TGridChkLsn::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  // An entry reads title;field;width, and the field must match a column or alias selected in
  // BuildQuery, such as CorName or NomName.
  List << QStringLiteral("Дата;datereg;10") << QStringLiteral("Номер;numreg;10") << QStringLiteral("№ счета;numtrb;10")
       << QStringLiteral("Корреспондент;CorName;30") << QStringLiteral("Количество;quantity;10") << QStringLiteral("Цена;cost;10")
       << QStringLiteral("Сумма;sumall;12") << QStringLiteral("Начисления;SumFee;12") << QStringLiteral("Налоги;SumTax;12")
       << QStringLiteral("Всего;SummAll;12") << QStringLiteral("Наименование;NomName;30");
}

void TGridChkLsn::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  // The lookup allows for a missing data set or field. The format shows up to three decimals and
  // drops trailing zeros, so 2.5 stays 2.5.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("quantity")) : nullptr) f->SetDisplayFormat(QStringLiteral("#,##0.###"));
}

void TGridChkLsn::AfterReopen() {
  TGridToolBar::AfterReopen();
  // Set after a reopening so that the title names the dates of the filter the rows were read with.
  setWindowTitle(QStringLiteral("Сверка по номенклатуре ") + FltDateReg->GetSqlCaption());
}

/*
 * Summarises the saved budget analysis rows of BuhAnIspBud for one year and period, over one
 * department or all of them. EditFilter fills the year, period and department together with the
 * report dates shared with other reports. PrepareQuery then builds a temporary table with a line
 * per CBC and COSGU, a total line and a control balance, and opens the grid on it through
 * BuildQuery. Line colours, headers and field display are borrowed from TGridAnIspBud. An import
 * from Excel only presets the filter, which then leads down the same path.
 */
#include "GridAnIspBudSvod.h"

#include "AccReportUtils.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDBGridView.h"
#include "AmbQuery.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CbcImport.h"
#include "PrAnIspBud.h"
#include "CheckQuarterPeriod.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "FormFltAnIspBud.h"
#include "GridAnIspBud.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "XLWorkbook.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <memory>

namespace {

const QString kTmp = QStringLiteral("tmp_AnIspBudSvod");
// kValues and kSums must name the same columns in the same order: the INSERTs pair them by
// position, so a mismatch would put sums into the wrong columns without any error.
const QString kValues = QStringLiteral("Kt304,S401,Otklon,Izvesh,VPer,DT210KT304,DT,KT,DTEnd,KTEnd");
const QString kSums = QStringLiteral("SUM(Kt304),SUM(S401),SUM(Otklon),SUM(Izvesh),SUM(VPer),SUM(DT210KT304),SUM(DT),SUM(KT),SUM(DTEnd),SUM(KTEnd)");

}  // namespace

TGridAnIspBudSvod::TGridAnIspBudSvod(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridAnIspBudSvod"));
  PresetAnIspBudList(*this);
  NiMP = MenuBar->addAction(QStringLiteral("ИМПОРТ"));
  NiMP->setObjectName(QStringLiteral("NiMP"));
  connect(NiMP, &QAction::triggered, this, [this] { NiMPClick(); });
  PrAnIspBud = new TprAnIspBud(this);
  // The report asks for the choice and the period through these callbacks when it needs them, so
  // it sees the filter as it stands then and not as it was at construction.
  PrAnIspBud->SummaryChoice = [this](bool& All, int& R) {
    All = AllRegs;
    R = Reg;
  };
  PrAnIspBud->PeriodOf = [](TDateTime& Beg, TDateTime& End) {
    Beg = BuhRepDateBeg();
    End = BuhRepDateEnd();
  };
  // The button is added only when an item was really created.
  if ((NAnIspBudReport = CreateAnalysisReportItem(PrAnIspBud, {1, 2, 6, 7}))) ButtonBar->addAction(NAnIspBudReport);
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  CollectActions();
  resize(900, 520);
}

TGridAnIspBudSvod::~TGridAnIspBudSvod() = default;

QStringList TGridAnIspBudSvod::WorkTables() { return {kTmp}; }

bool TGridAnIspBudSvod::EditFilter() {
  TFormFltAnIspBudSvod f(this);
  f.EDateBeg->SetDate(BuhRepDateBeg());
  f.EDateEnd->SetDate(BuhRepDateEnd());
  int year = 0, period = 0;
  // Year and period are preset only when the shared dates are filled and form one of the periods
  // the dialog offers; otherwise its year and buttons stay as created.
  if (BuhRepDateBeg().Value() != 0 && CheckQuarterPeriod(BuhRepDateBeg(), BuhRepDateEnd(), year, period)) {
    f.ECYear->setValue(year);
    f.SetCPeriod(period);
  }
  f.SetReg(Reg, RegName);
  // Nothing is written back before this point, so a cancelled dialog leaves the previous filter
  // and the shared dates as they were.
  if (f.exec() != QDialog::Accepted) return false;
  BuhRepDateBeg() = f.EDateBeg->Date();
  BuhRepDateEnd() = f.EDateEnd->Date();
  Year = f.ECYear->value();
  Period = f.CPeriod();
  Reg = f.RegValue();
  RegName = f.RegName;
  // Department 0 stands for all departments.
  AllRegs = Reg == 0;
  return true;
}

void TGridAnIspBudSvod::PrepareQuery() {
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // A table left from the previous opening would make the CREATE below fail.
  accrep::DropQuiet(q.get(), WorkTables());
  accrep::RunDroppingTables(q.get(), WorkTables(), [&] {
    const QString money = QStringLiteral(" NUMERIC(19,4) NULL");
    QStringList cols{QStringLiteral("NN SMALLINT NULL"), QStringLiteral("Acc VARCHAR(255) NULL"), QStringLiteral("CosGuStr VARCHAR(255) NULL"),
                     QStringLiteral("CGS VARCHAR(255) NULL"), QStringLiteral("COSGUOsn VARCHAR(3) NULL"), QStringLiteral("CBC VARCHAR(20) NULL"),
                     QStringLiteral("COSGU VARCHAR(3) NULL"), QStringLiteral("Chk") + money, QStringLiteral("CbcOld SMALLINT NULL")};
    // The value columns come from kValues, so a column added there is created here too.
    for (const QString& v : kValues.split(QLatin1Char(','))) cols << v + money;
    // Total rows of a report being built (department 0) are never summed in.
    const QString where = QStringLiteral(" WHERE CYear=") + SqlIntLiteral(Year) + QStringLiteral(" AND CMonth=") + SqlIntLiteral(Period) +
                          (AllRegs || Reg == 0 ? QStringLiteral(" AND Reg<>0") : QStringLiteral(" AND Reg=") + SqlIntLiteral(Reg));
    // NN separates detail lines (0) from the total (2) and sorts the total last. The total has no
    // CBC or COSGU, so none of the joins below touch it. Its SELECT has no GROUP BY and therefore
    // gives one row even when nothing matches the filter, with null sums.
    QStringList l{QStringLiteral("CREATE TEMP TABLE ") + kTmp + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(");"),
                  QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(NN,CBC,COSGU,") + kValues + QStringLiteral(") SELECT 0,CBC,COSGU,") + kSums +
                      QStringLiteral(" FROM BuhAnIspBud") + where + QStringLiteral(" GROUP BY CBC,COSGU;"),
                  QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral("(NN,") + kValues + QStringLiteral(") SELECT 2,") + kSums +
                      QStringLiteral(" FROM BuhAnIspBud") + where + QLatin1Char(';')};
    // The account settings are optional. Without their table Acc, CosGuStr and CGS stay null, and
    // each line is checked on its own.
    if (TableExists(QStringLiteral("BuhSetCbcAcc"), BuhDatabaseName())) {
      const QString plan = QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Src.Plan_Id"));
      l << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET Acc=Src.Acc FROM BuhSetCbcAcc Src WHERE Src.CBC=Dst.CBC AND Src.COSGU=Dst.COSGU"
                                                            " AND COALESCE(Src.Acc,'')<>''") + plan + QLatin1Char(';')
        << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET CosGuStr=Src.CosGuStr,CGS=Src.CosGuStr FROM BuhSetCbcAcc Src WHERE Src.CBC=Dst.CBC"
                                                            " AND Src.COSGU=Dst.COSGU AND COALESCE(Src.CosGuStr,'')<>''") + plan + QLatin1Char(';')
        << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET CGS=Src.CosGuStr,COSGUOsn=Src.COSGU FROM ") + kTmp +
               QStringLiteral(" Src WHERE Src.CBC=Dst.CBC AND COALESCE(Src.CosGuStr,'')<>'' AND COALESCE(Dst.CosGuStr,'')='' AND ") +
               TGridAnIspBud::CosguInListSql(QStringLiteral("Dst.COSGU"), QStringLiteral("Src.CosGuStr")) + QLatin1Char(';');
    }
    // Chk is zero when the line balances: Kt304 100 and KTEnd 20 against S401 120 give 100 + 20 -
    // 120 = 0. COALESCE is needed because one null would make the whole result null. Lines of one
    // group are then given the group's sum, so differences of 5 and -5 inside a group both turn
    // into 0. Last, a CBC whose end date is not after the start of the period is marked as old.
    l << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET Chk=COALESCE(DT,0)+COALESCE(Kt304,0)+COALESCE(Izvesh,0)+COALESCE(VPer,0)+COALESCE(KTEnd,0)"
                                                          "-COALESCE(KT,0)-COALESCE(S401,0)-COALESCE(DT210KT304,0)-COALESCE(DTEnd,0);")
      << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET Chk=G.Chk FROM (SELECT CBC,CGS,SUM(Chk) Chk FROM ") + kTmp +
             QStringLiteral(" WHERE COALESCE(CGS,'')<>'' GROUP BY CBC,CGS) G WHERE Dst.CBC=G.CBC AND Dst.CGS=G.CGS;")
      << QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET CbcOld=1 FROM CBCRef Cbc WHERE Cbc.Shifr=Dst.CBC AND Cbc.EndDate<=") +
             SqlDateLiteral(BuhRepDateBeg());
    accrep::Exec(q.get(), l);
    // Opened inside the callback, while the work table is sure to exist.
    PrepareAndOpenQuery();
  });
}

void TGridAnIspBudSvod::BuildQuery() {
  TGridPrint::BuildQuery();
  // The work table holds only the whole CBC, so its four parts are selected as empty strings to
  // give the grid fields for those columns.
  qSelect->SQL().Assign({QStringLiteral("SELECT '' PPP,'' FKR,'' KCSR,'' KVR,NN,CBC,COSGU,CosGuStr,CGS,CosGuOsn,Acc,DT,KT,DTend,KTend,"
                                        "Kt304,S401,Otklon,Izvesh,VPer,DT210KT304,Chk,CbcOld"),
                         QStringLiteral("FROM ") + kTmp, QStringLiteral("ORDER BY NN,CBC,COSGU")});
}

void TGridAnIspBudSvod::GetColumns(QStringList& List) {
  // The list is cleared because this grid defines its full set of columns itself.
  List.clear();
  List << QStringLiteral("ППП;PPP;6") << QStringLiteral("ФКР;FKR;7") << QStringLiteral("КЦСР;KCSR;13") << QStringLiteral("КВР;KVR;6")
       << QStringLiteral("КОСГУ;COSGU;8") << QStringLiteral("Счет;Acc;10") << QStringLiteral("ДТ;DT;15") << QStringLiteral("КТ;KT;15")
       << QStringLiteral("Кассовый расход;Kt304;15") << QStringLiteral("начислено расходов;S401;15") << QStringLiteral("отклонение;Otklon;15")
       << QStringLiteral("Извещения ") + RptAcc304_04() + QStringLiteral(";Izvesh;15")
       << QStringLiteral("Внутренние перемещения ") + RptAcc304_06() + QStringLiteral(";VPer;15")
       << QStringLiteral("Деньги прошлого периода;DT210KT304;15") << QStringLiteral("ДТ на конец;DTEnd;15") << QStringLiteral("КТ на конец;KTEnd;15")
       << QStringLiteral("Контроль;Chk;15");
}

void TGridAnIspBudSvod::RebuildColumns() {
  TGridPrint::RebuildColumns();
  // Put back after each rebuild, since the base class has just made the columns anew.
  TGridAnIspBud::SetLineHeader(Grid);
}

void TGridAnIspBudSvod::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  TGridAnIspBud::SetupLineFields(DataSet);
}

void TGridAnIspBudSvod::AfterReopen() {
  TGridPrint::AfterReopen();
  QString t = QStringLiteral("Анализ использования бюджета \rза период ") + PeriodText(false, BuhRepDateBeg(), BuhRepDateEnd());
  // The department is named only when one was chosen; a summary over all of them shows the period
  // alone.
  if (Reg > 0) t += QStringLiteral("  Отдел ") + RegName;
  setWindowTitle(t);
}

void TGridAnIspBudSvod::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = G->GridModel()->DataSet();
  // A row that maps to no data row is negative and is drawn with the default look.
  const int row = G->GridModel()->DataSetRow(Row);
  TGridAnIspBud::TLineLook look;
  if (ds && row >= 0) {
    // Painting goes over many rows, so the fields are read from the row being drawn for the length
    // of this scope, not from the one the user stands on.
    TActiveRowScope scope(*ds, row);
    TField* cgs = ds->FindField(QStringLiteral("CGS"));
    TField* chk = ds->FindField(QStringLiteral("Chk"));
    TField* old = ds->FindField(QStringLiteral("CbcOld"));
    look = TGridAnIspBud::LineLook(cgs && !cgs->IsNull() ? cgs->AsString() : QString(), chk && !chk->IsNull() && !chk->AsCurrency().IsZero(), false,
                                   old && !old->IsNull() && old->AsInteger() != 0);
  }
  TGridAnIspBud::DrawLineCell(G, Col, Row, P, R, State, look);
}

bool TGridAnIspBudSvod::ImportAnalysisFromExcel(int& OutReg, QString& OutRegName, TDateTime& DateBeg, TDateTime& DateEnd) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::ImportAnalysisFromExcel(OutReg, OutRegName, DateBeg, DateEnd);
}

void TGridAnIspBudSvod::NiMPClick() {
  int reg = 0;
  QString name;
  TDateTime beg, end;
  if (!ImportAnalysisFromExcel(reg, name, beg, end)) return;
  // The imported period and department are stored before the dialog opens, because EditFilter
  // takes its initial values from them. The data is read again only once the user accepts.
  BuhRepDateBeg() = beg;
  BuhRepDateEnd() = end;
  Reg = reg;
  RegName = name;
  if (EditFilter()) Reopen();
}

// ==== TFormFltAnIspBudSvod ====

TFormFltAnIspBudSvod::TFormFltAnIspBudSvod(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormFltAnIspBudSvod"));
  setWindowTitle(QStringLiteral("Фильтр \"Анализ использования бюджета\""));
  auto* g = new QGridLayout(this);
  AddAnIspBudPeriod(this, g, QStringLiteral("За период c"), EDateBeg, EDateEnd);
  ECYear = new QSpinBox(this);
  ECYear->setObjectName(QStringLiteral("ECYear"));
  ECYear->setRange(0, 9999);
  g->addWidget(new QLabel(QStringLiteral("Год"), this), 1, 0);
  g->addWidget(ECYear, 1, 1);
  auto* box = new QGroupBox(QStringLiteral("Период"), this);
  box->setObjectName(QStringLiteral("rgPeriod"));
  auto* bl = new QHBoxLayout(box);
  // The order of the captions sets the period number: CPeriod returns the index plus one, and
  // PeriodDates turns that into months.
  for (const char* t : {"1 квартал", "1 полугодие", "9 месяцев", "год"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), box);
    RGPeriod << r;
    bl->addWidget(r);
    // The signal also comes from the button being switched off, hence the test of On.
    connect(r, &QRadioButton::toggled, this, [this](bool On) {
      TDateTime b, e;
      if (On && PeriodDates(ECYear->value(), CPeriod(), b, e)) {
        EDateBeg->SetDate(b);
        EDateEnd->SetDate(e);
      }
    });
  }
  // A new year moves the dates only when a period is chosen; otherwise dates typed by hand stay.
  connect(ECYear, &QSpinBox::valueChanged, this, [this](int Y) {
    TDateTime b, e;
    if (PeriodDates(Y, CPeriod(), b, e)) {
      EDateBeg->SetDate(b);
      EDateEnd->SetDate(e);
    }
  });
  g->addWidget(box, 2, 0, 1, 4);
  EReg = new QComboBox(this);
  EReg->setObjectName(QStringLiteral("EReg"));
  // Department 0 is the first line, all departments; the rows saved under 0 are totals.
  EReg->addItem(QString(), 0);
  {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    // Only departments with saved analyses are offered. One saved under two names appears twice,
    // and SetReg then finds the first of them.
    RunQueryLines(q.get(), true, {QStringLiteral("SELECT DISTINCT Reg,RegName FROM BuhAnIspBud WHERE Reg<>0 ORDER BY Reg,RegName")});
    for (q->First(); !q->Eof(); q->Next())
      if (!q->Fields(0)->IsNull()) EReg->addItem(q->Fields(1)->AsString().trimmed(), q->Fields(0)->AsInteger());
    q->Close();
  }
  // Shows the whole list without scrolling.
  EReg->setMaxVisibleItems(EReg->count());
  connect(EReg, &QComboBox::currentIndexChanged, this, [this] { RegName = EReg->currentText(); });
  g->addWidget(new QLabel(QStringLiteral("Отдел"), this), 3, 0);
  g->addWidget(EReg, 3, 1, 1, 3);
  auto* ok = new QPushButton(QStringLiteral("Применить"), this);
  ok->setObjectName(QStringLiteral("BtnOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  cancel->setObjectName(QStringLiteral("BtnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  g->addLayout(buttons, 4, 0, 1, 4);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Each period runs from 1 January, so they are cumulative: period 3 of 2023 is 1 January to 30
// September, as 3 * 3 gives month 9. Year 0, the lowest the spin box allows, and a period outside
// 1 to 4 return false and leave both dates unchanged.
bool TFormFltAnIspBudSvod::PeriodDates(int Year, int Period, TDateTime& DateBeg, TDateTime& DateEnd) {
  if (Year < 1 || Period < 1 || Period > 4) return false;
  DateBeg = TDateTime::EncodeDate(Year, 1, 1);
  DateEnd = TDateTime::EncodeDate(Year, Period * 3, DaysOfMonth(Year, Period * 3));
  return true;
}

int TFormFltAnIspBudSvod::RegValue() const { return EReg->currentData().toInt(); }

void TFormFltAnIspBudSvod::SetReg(int Reg, const QString& Name) {
  int at = EReg->findData(Reg);
  // A department no saved analysis holds any more is kept as it was chosen.
  if (at < 0) {
    EReg->addItem(Name, Reg);
    at = EReg->count() - 1;
  }
  EReg->setCurrentIndex(at);
  // Set by hand as well, because choosing the index that is already current sends no signal.
  RegName = EReg->currentText();
}

// Returns 0 when no button is checked, a value PeriodDates refuses.
int TFormFltAnIspBudSvod::CPeriod() const {
  for (int i = 0; i < RGPeriod.size(); ++i)
    if (RGPeriod[i]->isChecked()) return i + 1;
  return 0;
}

void TFormFltAnIspBudSvod::SetCPeriod(int Value) {
  // Checking a button also recalculates the dates through its toggled handler, so the year should
  // be set first. Values outside 1 to 4 change nothing.
  if (Value >= 1 && Value <= 4) RGPeriod[Value - 1]->setChecked(true);
}

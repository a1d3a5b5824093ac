/*
 * Compares, payer by payer, bills with a nonzero flgvar and bills without one over a span of
 * months. Build checks the period, gathers both groups in tmp_tmplst, removes payers who have only
 * the first group and opens the result on FResult. The run button shows the grid only when Build
 * returns true, then closes the result.
 */
#include "VedHand.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "DataSet.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "ReportDialogControls.h"
#include "TempTableBuild.h"
#include "VHour.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Numbers months without a gap over the new year: December 2023 is 24288, January 2024 is 24289.
// Build uses the same formula in SQL on pyear and pmonth, and the two must stay alike.
int MonthNo(const QDate& D) { return D.year() * 12 + D.month(); }

}  // namespace

TVedHand::TVedHand(QWidget* Parent) : TAmbForm(Parent), FResult(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("VedHand"));
  setWindowTitle(QStringLiteral("Справка по внесенным вручную"));
  FResult->SetDatabaseName(CurrentDatabaseName());
  FResult->SetParamCheck(false);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  const QDate today = QDate::currentDate();
  DateBeg = ReportDateEdit(this, "DateBeg", QDate(today.year(), today.month(), 1));
  DateEnd = ReportDateEdit(this, "DateEnd", QDate(today.year(), today.month(), today.daysInMonth()));
  EKind = new QComboBox(this);
  EKind->setObjectName(QStringLiteral("EKind"));
  // The order is fixed: Build takes the index plus 1 as the sprpay value, 1 for the first item and
  // 2 for the second.
  EKind->addItems({QStringLiteral("С юр.лицами"), QStringLiteral("С физ.лицами")});
  g->addWidget(new QLabel(QStringLiteral("С"), this), 0, 0);
  g->addWidget(DateBeg, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("по"), this), 0, 2);
  g->addWidget(DateEnd, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("(В датах учитываются только месяц и год.)"), this), 1, 0, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("Вид договоров:"), this), 2, 0);
  g->addWidget(EKind, 2, 1, 1, 3);
  v->addLayout(g);
  AddReportButtons(this, v, BtnRun, BtnClose);
  connect(BtnRun, &QPushButton::clicked, this, [this] {
    if (Build()) ShowQueryGrid(FResult.get(), ReportTitle());
    FResult->Close();
  });
  connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

// Stands here, where TAmbQuery is complete, so that unique_ptr can delete it.
TVedHand::~TVedHand() = default;

QString TVedHand::ReportTitle() const {
  return QStringLiteral("Справка по внесенным вручную за период с ") + DateBeg->date().toString(QStringLiteral("dd.MM.yyyy")) +
         QStringLiteral(" по ") + DateEnd->date().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('.');
}

// Returns false for a refused period before a table is touched, and true once the result is open.
// A failed statement throws instead.
bool TVedHand::Build() {
  if (!MonthPeriodValid(DateBeg->date(), DateEnd->date())) return false;
  const QString spr = QString::number(EKind->currentIndex() + 1);
  // Begins with AND, so it can only follow a condition, and needs the alias b for bill. The days
  // do not count: 15 March to 10 May 2024 gives BETWEEN 24291 AND 24293, three whole months.
  QString cond = QStringLiteral(" AND b.sprpay=") + spr + QStringLiteral(" AND ((b.pyear*12+b.pmonth) BETWEEN ") +
                 QString::number(MonthNo(DateBeg->date())) + QStringLiteral(" AND ") + QString::number(MonthNo(DateEnd->date())) + QLatin1Char(')');
  const QString places = NonFinePlaceIds();
  // With no places the condition is left out, as an empty IN list is not valid SQL.
  if (!places.isEmpty()) cond += QStringLiteral(" AND b.place IN (") + places + QLatin1Char(')');
  TAmbQuery q;
  q.SetDatabaseName(FResult->DatabaseName());
  q.SetParamCheck(false);
  const auto run = [&q](const QString& Sql) {
    q.Close();
    RunQueryLines(&q, false, {Sql});
  };
  run(QStringLiteral("DROP TABLE IF EXISTS tmp_tmplst"));
  run(QStringLiteral("CREATE TEMP TABLE tmp_tmplst(athand VARCHAR(1) NULL, corspr SMALLINT NULL, corcode INTEGER NULL, mnscode INTEGER NULL,"
                     " lsum NUMERIC(19,4) NULL, cnt NUMERIC(28,3) NULL, e SMALLINT NULL)"));
  RunDroppingTable(&q, QStringLiteral("tmp_tmplst"), [&] {
    // Rows marked '*' hold one sum per payer and guard kind, added up from the bill lines. A line
    // without a match in listblc still counts, under a null kind.
    run(QStringLiteral("INSERT INTO tmp_tmplst(athand,corspr,corcode,mnscode,lsum,cnt) SELECT '*',b.sprpay,b.codepay,c.codetype,SUM(l.sumall),") +
        QStringLiteral("SUM(l.quantity) FROM listnom l LEFT OUTER JOIN listblc c ON c.keyblc=l.keyblc JOIN bill b ON b.keybill=l.keybill") +
        QStringLiteral(" WHERE COALESCE(b.flgvar,0)<>0") + cond + QStringLiteral(" GROUP BY b.sprpay,b.codepay,c.codetype"));
    // Rows with an empty mark hold one sum per payer, taken from the bills themselves, and leave
    // mnscode null. Null and 0 in flgvar both lead here.
    run(QStringLiteral("INSERT INTO tmp_tmplst(athand,corspr,corcode,lsum) SELECT '',b.sprpay,b.codepay,COALESCE(SUM(b.sumprc),0) FROM bill b") +
        QStringLiteral(" WHERE COALESCE(b.flgvar,0)=0") + cond + QStringLiteral(" GROUP BY b.sprpay,b.codepay"));
    // Payers without a bill entered by hand leave the statement.
    run(QStringLiteral("UPDATE tmp_tmplst t SET e=1 WHERE t.athand='*' AND NOT EXISTS (SELECT 1 FROM tmp_tmplst m WHERE m.athand=''") +
        QStringLiteral(" AND m.corspr=t.corspr AND m.corcode=t.corcode)"));
    // A payer with '*' 100 and an unmarked 20 keeps both rows; one with only '*' rows loses them;
    // one with only an unmarked row stays.
    run(QStringLiteral("DELETE FROM tmp_tmplst WHERE e=1"));
    FResult->Close();
    // Has to open inside the block, while the table exists. Kinds run in descending code with
    // nulls last, which puts the "Внесено вручную" row after the payer's coded kinds.
    RunQueryLines(FResult.get(), true,
                  {QStringLiteral("SELECT athand,c.name corname,CASE athand WHEN '' THEN 'Внесено вручную' ELSE n.name END nomname,"),
                   QStringLiteral("SUM(t.lsum) lsum FROM tmp_tmplst t LEFT OUTER JOIN reference n ON n.code=t.mnscode"),
                   QStringLiteral("LEFT OUTER JOIN allref c ON c.code=t.corcode AND c.codespr=t.corspr"),
                   QStringLiteral("GROUP BY t.corspr,t.corcode,c.name,t.mnscode,n.name,athand"),
                   QStringLiteral("ORDER BY t.corspr,t.corcode,c.name,t.mnscode DESC NULLS LAST,n.name NULLS FIRST")});
  });
  const std::pair<const char*, const char*> labels[] = {{"athand", "Ген."}, {"corname", "Корреспондент"}, {"nomname", "Вид охр."}, {"lsum", "Сумма"}};
  for (const auto& [field, label] : labels)
    if (TField* f = FResult->FindField(QLatin1String(field))) f->SetDisplayLabel(QString::fromUtf8(label));
  return true;
}

// One window serves all calls and keeps its dates; it is built again only after it has been
// destroyed, which QPointer shows by turning null.
void ShowVedHand(QWidget* Owner) {
  static QPointer<TVedHand> window;
  if (!window) {
    window = new TVedHand(Owner);
    window->setWindowFlag(Qt::Window, true);
  }
  window->ShowModal();
}

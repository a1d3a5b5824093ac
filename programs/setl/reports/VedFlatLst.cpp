/*
 * Lists flats with their contract, owner, sum and tax. The constructor lays out the choices, and
 * the run button calls Build, which collects the rows in the temp table tmp_flst, completes them
 * by updates and opens the sorted result on FResult. The grid reads FResult before the handler
 * closes it. The temp table lives only inside Build, so the result has to be opened before the
 * table is dropped.
 */
#include "VedFlatLst.h"

#include "AgrStates.h"
#include "AgrSums.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "ReportDialogControls.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "Workplace.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kFlst = QStringLiteral("tmp_flst");
// The state part of a contract's state word.
constexpr int kStateMask = 240;
// Caption and value of the state bits, in the order of CbState, since both are walked with one
// index. A curstat of 18 gives 18 & 240 = 16, so lower bits do not affect the choice.
const std::pair<const char*, int> kStates[] = {{"Заключение", 0}, {"На охране", 16}, {"Приостановлен", 32}, {"Расторгнут", 48}};

}  // namespace

TVedFlatLst::TVedFlatLst(QWidget* Parent) : TAmbForm(Parent), FResult(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("VedFlatLst"));
  setWindowTitle(QStringLiteral("Список договоров с физ.лицами"));
  FResult->SetDatabaseName(CurrentDatabaseName());
  FResult->SetParamCheck(false);
  auto* v = new QVBoxLayout(this);
  auto* states = new QGroupBox(QStringLiteral(" Состояние договора "), this);
  auto* sh = new QVBoxLayout(states);
  for (int i = 0; i < 4; ++i) {
    CbState[i] = new QCheckBox(QString::fromUtf8(kStates[i].first), states);
    CbState[i]->setObjectName(QStringLiteral("CbState%1").arg(i));
    // The first three states start ticked; "Расторгнут" has to be asked for.
    CbState[i]->setChecked(i < 3);
    sh->addWidget(CbState[i]);
  }
  v->addWidget(states);
  auto* g = new QGridLayout;
  ERegion = new QComboBox(this);
  ERegion->setObjectName(QStringLiteral("ERegion"));
  // The blank first item carries 0, which Build takes as no district. It is the only item when
  // there is no region reference.
  ERegion->addItem(QString(), 0);
  if (TCustomRef* r = RegionRef()) {
    TAmbQuery q;
    q.SetDatabaseName(FResult->DatabaseName());
    q.SetParamCheck(false);
    // The code is field 0 and the name field 1; ORDER BY 2 sorts the list by name.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT ") + r->FieldName(RefRoleCode) + QLatin1Char(',') + r->FieldName(RefRoleName) + QStringLiteral(" FROM ") +
                   r->GetTableName() + QStringLiteral(" ORDER BY 2")});
    for (q.First(); !q.Eof(); q.Next()) ERegion->addItem(q.Fields(1)->AsString(), q.Fields(0)->AsInteger());
    q.Close();
  }
  ESort = new QComboBox(this);
  ESort->setObjectName(QStringLiteral("ESort"));
  ESort->addItems({QStringLiteral("По номеру договора"), QStringLiteral("По фамилии собственника")});
  g->addWidget(new QLabel(QStringLiteral("Район объекта"), this), 0, 0);
  g->addWidget(ERegion, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Сортировка"), this), 1, 0);
  g->addWidget(ESort, 1, 1);
  v->addLayout(g);
  AddReportButtons(this, v, BtnRun, BtnClose);
  connect(BtnRun, &QPushButton::clicked, this, [this] {
    Build();
    ShowQueryGrid(FResult.get(), QStringLiteral("Список договоров с физ.лицами."));
    FResult->Close();
  });
  connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

// Defined here because the header only declares TAmbQuery, and unique_ptr needs the complete type
// to delete it.
TVedFlatLst::~TVedFlatLst() = default;

// Throws on a failed statement, as nothing is caught here. The choices are read from the controls
// on each call.
void TVedFlatLst::Build() {
  QStringList where{QStringLiteral("o.kind=2")};
  QStringList checked;
  for (int i = 0; i < 4; ++i)
    if (CbState[i]->isChecked()) checked << QString::number(kStates[i].second);
  // The default ticks give "((a.curstat & 240) IN (0,16,32))". With no tick the condition is left
  // out, as an empty IN list is not valid SQL, and all states pass. A flat without a contract row
  // has a null state, so it passes only in that case.
  if (!checked.isEmpty()) where << QStringLiteral("((a.curstat & %1) IN (").arg(kStateMask) + checked.join(QLatin1Char(',')) + QStringLiteral("))");
  if (const int region = ERegion->currentData().toInt(); region != 0) where << QStringLiteral("o.rgncode=") + SqlIntLiteral(region);
  TCustomRef* street = StreetRef();
  const QString streetJoin = street ? street->GetJoin(QStringLiteral("st"), QStringLiteral("t.strcode")) : QString();
  // Without a street reference the join is empty and the name is NULL, which leaves the address
  // with house and flat number alone.
  const QString streetName = street ? street->QualifiedName(QStringLiteral("st")) : QStringLiteral("NULL");

  TAmbQuery q;
  q.SetDatabaseName(FResult->DatabaseName());
  q.SetParamCheck(false);
  const auto run = [&q](const QString& Sql) {
    q.Close();
    RunQueryLines(&q, false, {Sql});
  };
  // Clears a table left in the session by an earlier run, on which CREATE would fail.
  run(QStringLiteral("DROP TABLE IF EXISTS ") + kFlst);
  run(QStringLiteral("CREATE TEMP TABLE ") + kFlst +
      QStringLiteral("(agrkey INTEGER NULL, HstCode INTEGER NULL, agrnum VARCHAR(30) NULL, strcode INTEGER NULL, aprnum VARCHAR(35) NULL,"
                     " oadr VARCHAR(70) NULL, ophone VARCHAR(30) NULL, fio VARCHAR(70) NULL, cphone VARCHAR(30) NULL, cadr VARCHAR(70) NULL,"
                     " lstsum NUMERIC(19,4) NULL, HdrSum NUMERIC(19,4) NULL, HdrTaxSum NUMERIC(19,4) NULL, TaxRate DOUBLE PRECISION NULL,"
                     " TaxSum NUMERIC(19,4) NULL, AllSum NUMERIC(19,4) NULL, agrstat INTEGER NULL, agrtype INTEGER NULL, ntype VARCHAR(70) NULL,"
                     " stname VARCHAR(15) NULL)"));
  // Everything that reads tmp_flst has to stay inside this block, because the table is gone once
  // it ends.
  RunDroppingTable(&q, kFlst, [&] {
    // left() trims each text to its column's width, as PostgreSQL refuses a longer value. House
    // "12" and flat "5" become "12  5"; if either is null, so is the whole. The phone of the
    // object comes from the schedule of the contract's current HstCode.
    run(QStringLiteral("INSERT INTO ") + kFlst +
        QStringLiteral("(agrkey,HstCode,agrnum,agrtype,strcode,aprnum,ophone,fio,cphone,cadr,lstsum,agrstat) SELECT a.agrkey,a.HstCode,") +
        QStringLiteral("left(a.agrnum,30),a.TypeCode,o.strcode,left(rtrim(ltrim(o.bldnum))||'  '||o.aprnum,35),left(sch.Phone,30),left(f.Name,70),") +
        QStringLiteral("left(fl.Phone,30),left(fl.Address,70),o.LstSum,a.curstat FROM AgrObj o LEFT OUTER JOIN AgrHdr a ON a.agrkey=o.agrcode") +
        QStringLiteral(" LEFT OUTER JOIN AgrObjSch sch ON sch.ObjCode=o.ObjKey AND sch.HstCode=a.HstCode") +
        QStringLiteral(" LEFT OUTER JOIN AllRef f ON f.CodeSpr=2 AND f.Code=a.CorCode LEFT OUTER JOIN Flat fl ON fl.keycnt=a.CorCode WHERE ") +
        where.join(QStringLiteral(" AND ")));
    // The street join is written for the alias t, so the inner select has to call the table t too.
    // IS NOT DISTINCT FROM lets rows with a null contract or street match as well. Several flats
    // of one contract in one street all find the same street name, and each adds its own number
    // from the outer row.
    run(QStringLiteral("UPDATE ") + kFlst + QStringLiteral(" t SET oadr=left(COALESCE(s.sname,'')||' '||COALESCE(t.aprnum,''),70) FROM (SELECT t.agrkey,") +
        QStringLiteral("t.strcode,") + streetName + QStringLiteral(" sname FROM ") + kFlst + QStringLiteral(" t ") + streetJoin +
        QStringLiteral(") s WHERE s.agrkey IS NOT DISTINCT FROM t.agrkey AND s.strcode IS NOT DISTINCT FROM t.strcode"));
    run(QStringLiteral("UPDATE ") + kFlst + QStringLiteral(" t SET ntype=left(y.Name,70) FROM AgrType y WHERE y.KeyAgrType=t.agrtype"));
    run(QStringLiteral("UPDATE ") + kFlst + QStringLiteral(" SET stname=left(") + AgrStateCaseSql(QStringLiteral("agrstat")) + QStringLiteral(",15)"));
    QStringList sums;
    // The tax is reckoned on LstSum, so this has to follow the insert and come before the final
    // select.
    AddTaxUpdateSql(sums, true, kFlst, QStringLiteral("agrkey"), QStringLiteral("HstCode"), QStringLiteral("HdrSum"), QStringLiteral("HdrTaxSum"),
                    QStringLiteral("LstSum"), QStringLiteral("TaxRate"), QStringLiteral("TaxSum"), QStringLiteral("AllSum"), false);
    q.Close();
    RunQueryLines(&q, false, sums);
    FResult->Close();
    // Contract numbers are aligned to 30, the width of the agrnum column. Under the same owner
    // name, agrkey settles the order.
    RunQueryLines(FResult.get(), true,
                  {QStringLiteral("SELECT agrnum,ntype,stname,fio,ophone,cphone,oadr,cadr,lstsum,TaxRate,TaxSum,AllSum FROM ") + kFlst,
                   ESort->currentIndex() == 1 ? QStringLiteral("ORDER BY fio NULLS FIRST,agrkey")
                                              // Padded to the full width, so that "9" comes before "10".
                                              : QStringLiteral("ORDER BY ") + SqlRightAlignExpr(QStringLiteral("agrnum"), 30) +
                                                    QStringLiteral(" NULLS FIRST")});
  });
  const std::pair<const char*, const char*> labels[] = {
      {"agrnum", "№ договора"}, {"ntype", "Тип договора"},   {"oadr", "Адрес объекта"}, {"ophone", "Тел.объекта"},
      {"cphone", "Тел.собств."}, {"lstsum", "Сумма"},        {"TaxRate", "Ставка НДС"}, {"TaxSum", "Сумма НДС"},
      {"AllSum", "Всего с НДС"}, {"fio", "Собственник"},     {"cadr", "Адрес собств."}, {"stname", "Ст.дог."}};
  // A column the result does not have is passed over.
  for (const auto& [field, label] : labels)
    if (TField* f = FResult->FindField(QLatin1String(field))) f->SetDisplayLabel(QString::fromUtf8(label));
  SetTaxFieldFormats(FResult.get(), QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
}

// Keeps one window between calls, so the ticks and choices last. QPointer becomes null if the
// window is destroyed with its owner, and the next call makes a new one.
void ShowVedFlatLst(QWidget* Owner) {
  static QPointer<TVedFlatLst> window;
  if (!window) {
    window = new TVedFlatLst(Owner);
    window->setWindowFlag(Qt::Window, true);
  }
  window->ShowModal();
}

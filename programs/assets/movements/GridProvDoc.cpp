/*
 * Shows the BUHPROV entries that belong to distribution lines, for viewing, filtering and sorting.
 * The constructor sets the table, key, order and filters, and BuildQuery then replaces the text
 * the base class put into qSelect. The limit to the current chart and the lines' table id comes
 * from FltSqlValue, which serves as the filter's handler and is also called by BuildQuery when the
 * where clause comes out empty.
 */
#include "GridProvDoc.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhRecords.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "FormProv.h"
#include "GridTemplate.h"
#include "PrvFilters.h"
#include "ShzPostings.h"
#include "SqlUtils.h"
#include "WindowActions.h"

TGridProvDoc::TGridProvDoc(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridProvDoc"));
  DesignCaption = QStringLiteral("Распределение проводок по документам");
  setWindowTitle(DesignCaption);
  GridTemplate->Version = 1;
  SetStoreColumns(true);
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BUHPROV");
  KeyFields = QStringLiteral("KeyProv");
  DefaultOrder = QStringLiteral("p.DateReg,p.KeyProv");
  EditFormClass = TFormClass::Of<TFormProv>();
  TDBFlt* flt = EnsureDBFlt(this);
  AddPrvDateRegFilter(flt, QStringLiteral("p.DateReg"));
  AddPrvDateDocFilter(flt, QStringLiteral("p.DateDoc"));
  AddPrvNumDocFilter(flt, QStringLiteral("p.NumDoc"));
  AddPrvZhoFilter(flt, QStringLiteral("p.ZhoCode"));
  AddPrvCommFilter(flt, QStringLiteral("p.Comm"));
  AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltDeb"), QStringLiteral("Дебет"), QStringLiteral("p"), QStringLiteral("Deb"), true);
  AddAccountFilter(flt, nullptr, -1, QStringLiteral("FltCre"), QStringLiteral("Кредит"), QStringLiteral("p"), QStringLiteral("Cre"), true);
  AddPrvSumFilter(flt, QStringLiteral("p.SumPrv"));
  flt->OnSqlValue = [this](TDBFlt*, QString& Value) { FltSqlValue(Value); };
  const TActionSet actions = MakeActionSet({actView, actFilter, actSort});
  SetActions(actions);
  SetRights(actions);
  CollectActions();
  if (Grid) Grid->SetMultiSelected(true);
  resize(1000, 480);
}

// Detaches the record first: FRec is destroyed before the base class that was given its bare
// pointer.
TGridProvDoc::~TGridProvDoc() { SetRecord(nullptr); }

TFldsRec* TGridProvDoc::CreateRecordFor(QObject*) { return new TProvRec(qSelect->DatabaseName()); }

// Brackets keep the clerk's condition in one piece: a OR b becomes (a OR b) AND own. Without them
// AND would bind tighter and entries of other charts or tables would slip in through a.
void TGridProvDoc::FltSqlValue(QString& Value) {
  const QString own = PlanIdCondSql(QStringLiteral("p.Plan_Id")) + QStringLiteral(" AND lower(p.Table_Id)=") + SqlStrLiteral(kShzLstTable);
  Value = Value.trimmed().isEmpty() ? own : QLatin1Char('(') + Value + QStringLiteral(") AND ") + own;
}

void TGridProvDoc::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // Without a filter the chart and the table id still hold.
  if (where.trimmed().isEmpty()) {
    QString own;
    FltSqlValue(own);
    where = QStringLiteral("WHERE ") + own;
  }
  // The outer join keeps an entry whose line is gone, with an empty Shz. The table id test belongs
  // to the join, since a Doc_ID from another table could equal a line's i_key.
  qSelect->SQL().Assign({QStringLiteral("SELECT p.*, l.Shz FROM BUHPROV p"),
                         QStringLiteral("LEFT OUTER JOIN MfShzLst l ON lower(p.Table_ID)=") + SqlStrLiteral(kShzLstTable) +
                             QStringLiteral(" AND p.Doc_ID=l.i_key"),
                         where, order});
}

void TGridProvDoc::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("№ Документа;NumDoc;10") << QStringLiteral("ШПЗ;Shz;40") << QStringLiteral("Дата проводки;DateReg;50")
       << QStringLiteral("Операция;Comm;100") << QStringLiteral("Дебет;Deb;15") << QStringLiteral("Кредит;Cre;15")
       << QStringLiteral("Сумма;SumPrv;40");
}

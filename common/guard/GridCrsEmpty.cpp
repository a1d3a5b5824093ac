/*
 * Finds the keys that can be given out: each run fills tmp_crs from the cross-connections, strikes
 * out the pairs of call sign and key number still held, and shows the rest. The filter works at
 * two levels. Date, key and call sign go into FreeKeyStatements and shape the table, while the
 * remaining fields restrict the final SELECT over it. SetDate and SetCallSign only set filter
 * fields, so they must be called before the list is opened, when PrepareQuery reads them.
 */
#include "GridCrsEmpty.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "FltConditions.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"

#include <tuple>
#include "NomOps.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

const QString kTmp = QStringLiteral("tmp_crs");

QString U(const char* S) { return QString::fromUtf8(S); }

}  // namespace

// Rows numbered 1 are cross-connections, rows numbered 2 the latest holdings of their pair. A pair
// never held has no holding to join, so its row 1 survives to the end; a held pair lives on
// through its rows 2 and stays only if the latest state of each of them is removal. For 10 May, a
// pair given out on 12 May is dropped at once, one given on 3 May with the latest state 48 is
// free, and one with state 32 is not.
QStringList FreeKeyStatements(TDateTime Date, const QString& KeyCond) {
  // An empty date is NULL: every comparison with it is false.
  const QString d = Date.IsZero() ? QStringLiteral("NULL::timestamp") : SqlDateLiteral(Date);
  // KeyCond is appended without brackets, so a condition with an OR at its top level has to bring
  // its own.
  const QString cond = KeyCond.isEmpty() ? QString() : QStringLiteral(" AND ") + KeyCond;
  // The steps depend on their order. BegDate first holds the pair's latest issue date, which picks
  // the holdings, and is then overwritten by the date of the latest state, which the final choice
  // between removals compares. The mask 240 keeps the upper four bits of the low byte: 50 & 240 is
  // 48, a removal, while 33 & 240 is 32, so the key is held. The choice between removals also
  // matches CrsCode, so a pair with two cross-connections keeps a row for each.
  return {
      QStringLiteral("CREATE TEMP TABLE ") + kTmp +
          QStringLiteral(" (No SMALLINT, CrsCode INT, CluCode INT DEFAULT 0, PswCode INT, Clue INT, BegDate TIMESTAMP(0), HstCode INT DEFAULT 0,"
                         " CluStat INT, Phone VARCHAR(30), Post VARCHAR(90), LPair INT, LRow VARCHAR(2), LFrame INT, LPCode INT, SPair INT,"
                         " SRow VARCHAR(2), SFrame INT, SPCode INT, AprCode INT, AtsCode INT, Comm VARCHAR(90), PswName VARCHAR(100),"
                         " LpName VARCHAR(100), LsName VARCHAR(100), AprName VARCHAR(255), AtsName VARCHAR(100));"),
      // Sound, unreserved cross-connections.
      QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral(" (No, CrsCode, PswCode, Clue) SELECT 1, c.CrsKey, c.PswCode, c.Clue FROM EngCross c") +
          QStringLiteral(" WHERE COALESCE(c.FlgErr,0)=0 AND COALESCE(c.FlgRez,0)=0") + cond + QLatin1Char(';'),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET BegDate=(SELECT max(k.BegDate) FROM EngObjClu k WHERE k.PswCode=t.PswCode AND k.Clue=t.Clue);"),
      // A key given to an object on the date or later is not free.
      QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" WHERE BegDate >= ") + d + QLatin1Char(';'),
      // The latest holdings; a pair whose holdings carry no date at all counts them all.
      QStringLiteral("INSERT INTO ") + kTmp +
          QStringLiteral(" (No, CrsCode, CluCode, PswCode, Clue, Phone, Post) SELECT 2, t.CrsCode, k.CluKey, k.PswCode, k.Clue, k.Phone, k.Post"
                         " FROM ") +
          kTmp +
          QStringLiteral(" t JOIN EngObjClu k ON k.PswCode=t.PswCode AND k.Clue=t.Clue AND k.BegDate IS NOT DISTINCT FROM t.BegDate"
                         " WHERE t.No=1;"),
      QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" t WHERE t.No=1 AND EXISTS (SELECT 1 FROM ") + kTmp +
          QStringLiteral(" h WHERE h.No=2 AND h.PswCode=t.PswCode AND h.Clue=t.Clue);"),
      // Each holding's latest state row: the latest date, on it the highest key.
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET BegDate=s.HstDate, HstCode=s.HstKey, CluStat=s.CluStat FROM (SELECT DISTINCT ON (h.CluCode) h.CluCode, h.HstDate,"
                         " h.HstKey, h.CluStat FROM EngHst h WHERE h.CluCode IN (SELECT CluCode FROM ") +
          kTmp + QStringLiteral(" WHERE No=2) ORDER BY h.CluCode, h.HstDate DESC, h.HstKey DESC) s WHERE t.No=2 AND s.CluCode=t.CluCode;"),
      // A holding whose latest state is not removal holds the key.
      QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" t WHERE t.No=2 AND EXISTS (SELECT 1 FROM ") + kTmp +
          QStringLiteral(" h WHERE h.No=2 AND h.PswCode=t.PswCode AND h.Clue=t.Clue AND COALESCE(h.HstCode,0)<>0"
                         " AND COALESCE(h.CluStat,0) & 240 <> 48);"),
      // So does a holding without any state row.
      QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" t WHERE EXISTS (SELECT 1 FROM ") + kTmp +
          QStringLiteral(" h WHERE h.PswCode=t.PswCode AND h.Clue=t.Clue AND COALESCE(h.CluCode,0)<>0 AND COALESCE(h.HstCode,0)=0);"),
      // A key removed from several objects is one free key: its latest removal stands for it.
      QStringLiteral("DELETE FROM ") + kTmp + QStringLiteral(" t WHERE t.No=2 AND EXISTS (SELECT 1 FROM ") + kTmp +
          QStringLiteral(" h WHERE h.No=2 AND h.PswCode=t.PswCode AND h.Clue=t.Clue AND h.CrsCode=t.CrsCode"
                         " AND (h.BegDate, h.HstCode) > (t.BegDate, t.HstCode));"),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET LPair=c.LPair, LRow=c.LRow, LFrame=c.LFrame, LPCode=c.LPCode, SPair=c.SPair, SRow=c.SRow, SFrame=c.SFrame,"
                         " SPCode=c.SPCode, AprCode=c.AprCode, AtsCode=c.AtsCode, Comm=c.Comm FROM EngCross c WHERE c.CrsKey=t.CrsCode;"),
      QStringLiteral("UPDATE ") + kTmp +
          QStringLiteral(" t SET PswName=(SELECT r.name FROM reference r WHERE r.code=t.PswCode),"
                         " LpName=(SELECT r.name FROM reference r WHERE r.code=t.LPCode), LsName=(SELECT r.name FROM reference r WHERE r.code=t.SPCode),"
                         " AtsName=(SELECT r.name FROM reference r WHERE r.code=t.AtsCode),"
                         " AprName=(SELECT n.name FROM Nomenclature n WHERE n.KeyNom=t.AprCode);")};
}

TgridCrsEmpty::TgridCrsEmpty(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("gridCrsEmpty"));
  setWindowTitle(U("Свободные ключи"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  QTmp = std::make_unique<TAmbQuery>();
  QTmp->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("CrsCode");
  SetStoreColumns(true);
  DefaultOrder = QStringLiteral("PswName, Clue");
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = U("Фильтр (") + windowTitle() + QLatin1Char(')');
  const auto atEnd = [flt] { return FltFieldCount(flt, nullptr); };
  FltDate = CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QStringLiteral("BegDate"), QString(), U("Дата"),
                           QStringLiteral("FltDate"), atEnd());
  // ToSQL stays off because the date feeds the build through PrepareQuery and is not a condition
  // on the final rows.
  FltDate->ToSQL = false;
  FltDate->UsrReadOnly = true;
  FltClue = CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("c.Clue"), QString(), U("Ключ"), QStringLiteral("FltClue"),
                           atEnd());
  // c is the alias of EngCross in FreeKeyStatements; the final SELECT has no such alias, so this
  // name may appear only in the build.
  FltClue->ToSQL = false;
  FltPswCode = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltPswCode"), U("Позывной"), QString(), QStringLiteral("c.PswCode"),
                            kCallSignRef, false);
  FltPswCode->ToSQL = false;
  // The pair groups filter the final rows.
  for (const auto& [title, name, p] : {std::tuple{"Линейная пара", "FltLPair", "L"}, std::tuple{"Станционная пара", "FltSPair", "S"}}) {
    TFltField* group = CreateFltField(QStringLiteral("TFltField"), flt, nullptr, QString(), QString(), U(title), QLatin1String(name), atEnd());
    // Its fields are applied one by one to the final rows.
    group->ToSQL = false;
    FPairGroups << group;
    // The letter completes the column names: L gives LPair, LRow, LFrame and LPCode, and S gives
    // the same four for the other group.
    const QString prefix = QLatin1String(p);
    const auto in = [flt, group] { return FltFieldCount(flt, group); };
    FPairFields << CreateFltField(QStringLiteral("TFltInteger"), flt, group, prefix + QStringLiteral("Pair"), QString(), U("Номер"),
                                  QLatin1String(name) + QStringLiteral("Num"), in())
                << AddFltString(flt, group, in(), QLatin1String(name) + QStringLiteral("Row"), U("Ряд"), QString(),
                                prefix + QStringLiteral("Row"), FltOpt(fsoUpCase))
                << CreateFltField(QStringLiteral("TFltInteger"), flt, group, prefix + QStringLiteral("Frame"), QString(), U("Рамка"),
                                  QLatin1String(name) + QStringLiteral("Frame"), in())
                << AddFltSelect(flt, group, in(), QLatin1String(name) + QStringLiteral("Rack"), U("Стойка"), QString(),
                                prefix + QStringLiteral("PCode"), kRackRef, false);
    // The last four entries are the ones just appended, 0 to 3 on the first pass and 4 to 7 on the
    // second. A fifth field in a group needs this number changed too.
    for (int i = FPairFields.size() - 4; i < FPairFields.size(); ++i) {
      FPairFields[i]->ToSQL = false;
      FPairFields[i]->SetIsOn(false);
    }
    group->SetIsOn(false);
  }
  // These two name plain columns of tmp_crs, so the ordinary WHERE clause can carry them.
  AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltAprCode"), U("Оконечн.устройство"), QString(), QStringLiteral("AprCode"), kDeviceNomRef,
               false);
  AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltAtsCode"), U("АТС"), QString(), QStringLiteral("AtsCode"), kAtsRef, false);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("pTop"));
  auto* tl = new QHBoxLayout(top);
  tl->setContentsMargins(4, 2, 4, 2);
  tl->addWidget(new QLabel(U("Всего свободных:"), top));
  lRecCount = new QLabel(top);
  lRecCount->setObjectName(QStringLiteral("lRecCount"));
  tl->addWidget(lRecCount);
  tl->addStretch(1);
  // The counter goes just above the grid. If PanelGrid were not in the layout, indexOf would give
  // -1 and Qt would append the panel at the end.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid), top);
  SetActions(MakeActionSet({actSelect, actFilter, actSort}));
  CollectActions();
  resize(900, 420);
}

TgridCrsEmpty::~TgridCrsEmpty() = default;

void TgridCrsEmpty::SetDate(TDateTime Date) {
  if (auto* d = qobject_cast<TFltNumeric*>(FltDate)) {
    d->SetMinValue(Date.Value());
    // A zero date switches the field off, and PrepareQuery then passes an empty date, so no key is
    // dropped for its issue date.
    d->SetMinOn(!Date.IsZero());
    d->SetIsOn(!Date.IsZero());
  }
}

void TgridCrsEmpty::SetCallSign(int PswCode) {
  if (auto* psw = qobject_cast<TFltSelect*>(FltPswCode)) {
    // Code 0 means any call sign. The text is just the number, as the caller gives no name.
    psw->SetValueWithText(Variant(PswCode), QString::number(PswCode));
    psw->SetIsOn(PswCode != 0);
  }
}

void TgridCrsEmpty::GetColumns(QStringList& List) {
  List.clear();
  List << U("Ключ;Clue;5") << U("Позывной;PswName;10") << U("Телефон;Phone;10") << U("Шкафные данные;Post;15") << U("ЛПара;LPair;6")
       << U("ЛРяд;LRow;5") << U("ЛРамка;LFrame;7") << U("ЛСтойка;LPName;10") << U("СПара;SPair;6") << U("СРяд;SRow;5") << U("СРамка;SFrame;7")
       << U("ССтойка;LSName;10") << U("Оконечн.устройство;AprName;10") << U("АТС;AtsName;10") << U("Комментарий;Comm;20");
}

void TgridCrsEmpty::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  QStringList pairs;
  for (int i = 0; i < FPairFields.size(); ++i) {
    TFltField* f = FPairFields[i];
    if (!f->GetIsOn()) continue;
    // ToSQL is on only while GetSql runs, so these fields enter the query here and not through
    // GetWhereClause. Conditions A and B with a blank clause give WHERE (A) AND (B); with a clause
    // already there they follow it after AND.
    f->ToSQL = true;
    const QString c = f->GetSql();
    f->ToSQL = false;
    if (!c.isEmpty()) pairs << QLatin1Char('(') + c + QLatin1Char(')');
  }
  if (!pairs.isEmpty()) {
    const QString cond = pairs.join(QStringLiteral(" AND "));
    where = where.trimmed().isEmpty() ? QStringLiteral("WHERE ") + cond : where + QStringLiteral(" AND ") + cond;
  }
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kTmp, where, order});
}

void TgridCrsEmpty::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    QTmp->Close();
    TDateTime date;
    if (auto* d = qobject_cast<TFltNumeric*>(FltDate); d && d->GetIsOn() && d->MinOn()) date = TDateTime(d->MinValue());
    RunQueryLines(QTmp.get(), false, FreeKeyStatements(date, OnItemsCondition({FltClue, FltPswCode})));
    // The grid's own preparation comes after the statements because its SELECT reads tmp_crs. The
    // open goes through this class's SetQueryActive, so OpensThroughBuild must answer false while
    // the build runs, or the call would come back here.
    TGridTools::PrepareQuery();
    SetQueryActive(true);
  });
}

void TgridCrsEmpty::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TgridCrsEmpty::AfterReopen() {
  TGridTools::AfterReopen();
  // Counted after the reopen, so the figure follows the filters on the final rows as well as those
  // of the build.
  lRecCount->setText(QString::number(GetRecordCount()));
}

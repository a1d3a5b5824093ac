/*
 * Turns marked fixed asset cards into lines of a stock document, one line for each card still
 * free. The first page of the window edits a template line, and the second lists the cards,
 * narrowed by the template's budget and credit account and by the document's receiving person. On
 * saving, ValidateRecord collects the marked cards, CheckBeforeSave completes the template's
 * receiving side, and SaveRecord hands both to InsertLinesFromAssetCards. Each new line is tied to
 * its card by a TblToTbl row, and that link is what makes a card count as taken in the list, in
 * the marking and in the insertion.
 */
#include "FormFromMFCard.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Employee.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "MfRec.h"
#include "MfUtils.h"
#include "Prompter.h"
#include "PrvFilters.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

const QString kNoCard = QStringLiteral("Надо отметить хотябы одну карточку");

// Links of lines that are gone free their cards.
const QString kDropDanglingLinks = QStringLiteral(
    "DELETE FROM TblToTbl Tbl WHERE Tbl.SrcTbl='mfcard' AND Tbl.DstTbl='storlsn'"
    " AND NOT EXISTS (SELECT 1 FROM StorLsn Lsn WHERE Lsn.KeyLsn=Tbl.DstID)");

// The index passed on is the number of fields the parent already has, so each call appends, and
// the order of the calls in the constructor is the order of the fields in the filter.
TFltField* Add(TDBFlt* Flt, TFltField* Parent, const char* Class, const QString& Column, const char* Title, const char* Name,
               const QString& Prefix = QStringLiteral("MF")) {
  // The title is decoded as UTF-8 because it is Russian text; class and object names are plain
  // ASCII.
  return CreateFltField(QLatin1String(Class), Flt, Parent, Column, Prefix, QString::fromUtf8(Title), QLatin1String(Name),
                        FltFieldCount(Flt, Parent));
}

// A boolean whose condition is the given pair of texts instead of the field's own.
void Replace(TFltField* F, const QString& WhenTrue, const QString& WhenFalse) {
  // Both texts are captured by value, as the handler runs long after the arguments are gone. The
  // field must really be a TFltBoolean, since the cast is not checked.
  F->OnSqlValue = [WhenTrue, WhenFalse](TFltField* Field, const QString&, QString& Value, TReplaceSql& How) {
    Value = static_cast<TFltBoolean*>(Field)->Value ? WhenTrue : WhenFalse;
    How = rsReplace;
  };
}

// Sets the value and also switches the field on; a false value is therefore a condition of its
// own, not the absence of one.
void SetBoolean(TFltField* F, bool Value) {
  static_cast<TFltBoolean*>(F)->Value = Value;
  F->SetIsOn(true);
}

}  // namespace

// ---- the cards page ----

_TAssetsCards::_TAssetsCards(QWidget* Parent) : TGridTools(Parent), FRec(std::make_unique<TMFCardRec>()) {
  setObjectName(QStringLiteral("AssetsCards"));
  DesignCaption = QStringLiteral("Карточки основных средств");
  setWindowTitle(DesignCaption);
  // The base form gets a bare pointer while FRec keeps the ownership, which is why the destructor
  // has to detach it.
  SetRecord(FRec.get());
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("MFCard");
  KeyFields = QStringLiteral("OfcKey");
  DefaultOrder = QStringLiteral("MF.OfcNum,MF.InvNum");
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр карточки основных средств");
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltName"), QStringLiteral("Наименование"), QStringLiteral("MF"),
               QStringLiteral("Name"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  TFltField* oper = Add(flt, nullptr, "TFltLook", QString(), "Операции", "FltOper", QString());
  AddFltSelect(flt, oper, FltFieldCount(flt, oper), QStringLiteral("FltBuhOper"), QStringLiteral("Шаблон операций"), QStringLiteral("MF"),
               QStringLiteral("BuhOper"), 126, false);
  // NULL and 0 both count as no operation template, so COALESCE folds them together before the
  // comparison.
  Replace(Add(flt, oper, "TFltBoolean", QStringLiteral("BuhOper"), "Не заданые", "FltBOZero"), QStringLiteral("COALESCE(MF.BuhOper,0)=0"),
          QStringLiteral("COALESCE(MF.BuhOper,0)<>0"));
  FltAccount = AddAccountFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAccount"), QStringLiteral("Балансовый счет"),
                                QStringLiteral("MF"), QStringLiteral("Account"), false);
  AddSubdivisionFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("MF.SbdCode"), QStringLiteral("FltSbd"));
  FltEmp = AddEmployeeFilter(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("MF.EmpCode"), QStringLiteral("Мат.-отв.лицо"),
                             QStringLiteral("FltEmp"));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltPlace"), QStringLiteral("Рабочее место"), QString(),
               QStringLiteral("mf.Place"), FltOpt(fsoUpCase));
  TFltField* cards = Add(flt, nullptr, "TFltLook", QString(), "Карточка", "FltCards", QString());
  Add(flt, cards, "TFltString", QStringLiteral("InvNum"), "Инвентарный №", "FltInvNum");
  Add(flt, cards, "TFltInteger", QStringLiteral("OfcNum"), "№ Карточки", "FltOfcNum");
  Add(flt, cards, "TFltString", QStringLiteral("Maker"), "Изготовитель", "FltMaker");
  Add(flt, cards, "TFltDate", QStringLiteral("MnfDate"), "Дата выпуска", "FltMnfDate");
  Add(flt, cards, "TFltString", QStringLiteral("Model"), "Модель", "FltModel");
  Add(flt, cards, "TFltString", QStringLiteral("Passport"), "Паспорт", "FltPassport");
  Add(flt, cards, "TFltString", QStringLiteral("SerNum"), "Серийный №", "FltSerNum");
  Add(flt, cards, "TFltString", QStringLiteral("Src"), "Источник приобретения", "FltSrc");
  Add(flt, cards, "TFltString", QStringLiteral("ActNum"), "Акт о вводе в эксплуатацию", "FltActNum");
  Add(flt, cards, "TFltPeriod", QStringLiteral("ActMY"), "Период акта о вводе в эксплуатацию", "FltActMY");
  TFltField* lo = Add(flt, nullptr, "TFltLook", QString(), "Износ", "FltLo", QString());
  Add(flt, lo, "TFltReal", QStringLiteral("Cost"), "Первоначальная стоимость", "FltCost");
  Add(flt, lo, "TFltReal", QStringLiteral("Loss"), "Общий износ", "FltLoss");
  // Both sides are rounded to two digits before they are compared, so stray fractions do not
  // matter: a Cost of 1000.00 with a Loss of 999.996 is fully worn. A card with neither value
  // compares 0 with 0 and is fully worn too.
  Replace(Add(flt, lo, "TFltBoolean", QStringLiteral("Loss"), "Полный износ", "FltFullLoss"),
          QStringLiteral("COALESCE(ROUND(MF.Loss,2),0) >= COALESCE(ROUND(MF.Cost,2),0)"),
          QStringLiteral("COALESCE(ROUND(MF.Loss,2),0) < COALESCE(ROUND(MF.Cost,2),0)"));
  FltPersLoss = Add(flt, lo, "TFltReal", QStringLiteral("Loss"), "% Износа", "FltPersLoss");
  // The field is built on the Loss column but the user types percentages, so its own comparison
  // would be meaningless; the bounds, with their on/off states, go to CardPersLossCondition and
  // its text replaces the condition.
  FltPersLoss->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& How) {
    auto* n = static_cast<TFltNumeric*>(F);
    Value = CardPersLossCondition(n->MinOn(), n->MinValue(), n->MaxOn(), n->MaxValue(), n->IncBounds);
    How = rsReplace;
  };
  // The column is an expression that carries its own MF aliases, hence the empty prefix.
  Add(flt, lo, "TFltReal", QStringLiteral("COALESCE(MF.Cost,0)-COALESCE(MF.Loss,0)"), "Остаточная стоимость", "FltTotCost", QString());
  Add(flt, lo, "TFltPeriod", QStringLiteral("LastMY"), "Период последнего начисления", "FltLastMY");
  Add(flt, lo, "TFltInteger", QStringLiteral("LastMon"), "Число месяцев (для начисления)", "FltLastMon");
  Add(flt, lo, "TFltReal", QStringLiteral("LastSum"), "Последнее начисление", "FltLastSum");
  TFltField* amort = Add(flt, nullptr, "TFltLook", QString(), "Амортизация", "FltAmort", QString());
  Add(flt, amort, "TFltPeriod", QStringLiteral("AmrMY"), "Период начала начисления амортизации", "FltAmrMY");
  // The caption asks whether depreciation is charged while the column says that it is not, so the
  // true text tests for 0 and the false one for anything else.
  Replace(Add(flt, amort, "TFltBoolean", QStringLiteral("FlgNoCalc"), "Начисляется", "FltNoCalc"), QStringLiteral("COALESCE(MF.FlgNoCalc,0)=0"),
          QStringLiteral("COALESCE(MF.FlgNoCalc,0)<>0"));
  Add(flt, amort, "TFltReal", QStringLiteral("AmrNorm"), "Поправочная норма", "FltAmrNorm");
  Add(flt, amort, "TFltBoolean", QStringLiteral("FlgNorm"), "Поправочная норма учитывается", "FltFlgNorm");
  TFltField* exits = Add(flt, nullptr, "TFltLook", QString(), "Выбывшие", "FltExit", QString());
  Add(flt, exits, "TFltPeriod", QStringLiteral("ExitMY"), "Период прекращения учета", "FltExitMY");
  FltFlgExit = Add(flt, exits, "TFltBoolean", QStringLiteral("FlgExit"), "Учет прекращен", "FltFlgExit");
  Replace(FltFlgExit, QStringLiteral("COALESCE(MF.FlgExit,0)<>0"), QStringLiteral("COALESCE(MF.FlgExit,0)=0"));
  // The page opens with this filter on and true, which leaves the cards whose FlgExit is not 0.
  SetBoolean(FltFlgExit, true);
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QStringLiteral("MF"),
               QStringLiteral("Comm"), FltOpt(fsoSubMStr) | FltOpt(fsoUpCase));
  Add(flt, nullptr, "TFltExist", QStringLiteral("(SELECT COUNT(*) FROM MFMove Mov WHERE Mov.OfcCode=MF.OfcKey)"), "Есть движение",
      "FltMoveExist", QString());
  // The condition relies on the Lsn alias that BuildQuery joins; renaming it there breaks this
  // filter.
  FltTbl = Add(flt, nullptr, "TFltBoolean", QStringLiteral("Lsn.KeyLsn"), "Импортированные", "FltTbl", QString());
  Replace(FltTbl, QStringLiteral("Lsn.KeyLsn IS NOT NULL"), QStringLiteral("Lsn.KeyLsn IS NULL"));
  // On with false: the page starts with the cards that have no stock line yet. Once the user
  // switches the filter off, taken cards show up as well, in italics.
  SetBoolean(FltTbl, false);
  // These two conditions are added whatever the user has set in the filter. BudCode is read when
  // the condition is built, not now, so InitPageForm can still assign it after the constructor.
  flt->OnSqlValue = [this](TDBFlt*, QString& Value) {
    AppendAndCond(Value, QStringLiteral("MF.BudCode=") + SqlIntLiteral(BudCode));
    AppendAndCond(Value, PlanIdCondSql(QStringLiteral("MF.Plan_Id")));
  };
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState State) {
    // Selected and focused cells keep the default drawing even on a taken row, so the highlight is
    // not painted over.
    if ((State & (gdSelected | gdFocused)) || !RowTaken(Row)) {
      G->DefaultDrawCell(P, {Col, Row}, R, State);
      return;
    }
    QFont f = G->font();
    f.setItalic(true);
    const QPalette& pal = G->palette();
    G->DrawCellStyled(P, {Col, Row}, R, pal.color(QPalette::Base), pal.color(QPalette::Text), f);
  };
  SetActions(MakeActionSet({actFilter, actSort}));
  CollectActions();
}

// FRec is destroyed after this body but before the base class, so the base must let go of the
// record here or be left with a dangling pointer.
_TAssetsCards::~_TAssetsCards() { SetRecord(nullptr); }

TFldsRec* _TAssetsCards::CreateRecordFor(QObject*) { return new TMFCardRec(); }

// Tells whether the card in a grid row already has a stock line. It is called from the cell
// painting, so it must work for a row other than the current one and answer false when there is no
// data.
bool _TAssetsCards::RowTaken(int Row) {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return false;
  // Grid rows and data set rows are numbered differently; a negative result means that the grid
  // row has no record behind it.
  const int row = Grid->GridModel()->DataSetRow(Row);
  if (row < 0) return false;
  // The scope makes the painted row the active one just for this read, so that the field gives its
  // value and not that of the current record.
  TActiveRowScope scope(*ds, row);
  TField* f = ds->FindField(QStringLiteral("KeyLsn"));
  return f && !f->IsNull() && f->AsInteger() != 0;
}

// Stale links are removed before the cards are read. Otherwise a card with a stale link and a live
// one would come out of the joins twice, and the stale copy, having no KeyLsn, would pass for a
// free card.
void _TAssetsCards::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  RunQueryLines(&q, false, {kDropDanglingLinks});
  TGridTools::PrepareQuery();
}

void _TAssetsCards::BuildQuery() {
  // The base goes first because the Assign below replaces the whole SQL text; called afterwards,
  // it could overwrite this query.
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // The aliases MF, Lsn, Emp, Sbd and Acc are used by the filters, the sort order and the column
  // list, so they cannot be renamed here alone. KeyLsn is taken from StorLsn and not from the
  // link, so it is NULL unless the line really exists. All joins are outer ones: a card without an
  // item, person or subdivision still appears.
  qSelect->SQL().Assign(QStringList{QStringLiteral("SELECT"), QStringLiteral("MF.OfcKey,MF.OfcGrp,MF.OfcNum,MF.BegDate,MF.Name MfName,MF.Maker,MF.Model,"),
       QStringLiteral("MF.Passport,MF.SerNum,MF.InvNum,MF.MnfDate,MF.ActNum,MF.FlgExit,"), QStringLiteral("MF.AmrMY,MF.Src,MF.LastMY,"),
       QStringLiteral("MF.Loss,MF.Cost,CAST(COALESCE(MF.Cost,0)-COALESCE(MF.Loss,0) AS NUMERIC(19,4)) TotCost,"), QStringLiteral("MF.Comm,"),
       QStringLiteral("Sbd.name SbdName,"), QStringLiteral("Nom.Name NomName,Nom.CodeIzm,"),
       SqlPersonNameExpr(QStringLiteral("Emp.")) + QStringLiteral(" EmpName,"), QStringLiteral("MF.Account,MF.Place,MF.ActMY,"),
       QStringLiteral("CASE COALESCE(MF.FlgNoCalc,0) WHEN 0 THEN 'Да' ELSE 'Нет' END StrFlgNoCalc"),
       QStringLiteral(",MF.BudCode,Bud.Name BudName"), QStringLiteral(",Acc.SrcFin"), QStringLiteral(",MF.AmrMonth,MF.AmrNormCur,MF.CodeNom,"),
       QStringLiteral("Lsn.KeyLsn"), QStringLiteral("FROM MFCard MF"),
       QStringLiteral("LEFT OUTER JOIN TblToTbl Tbl ON Tbl.SrcTbl='mfcard' AND Tbl.SrcID=MF.OfcKey AND Tbl.DstTbl='storlsn'"),
       QStringLiteral("LEFT OUTER JOIN StorLsn Lsn ON Lsn.KeyLsn=Tbl.DstID"), QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=MF.BudCode"),
       SqlLeftJoin(QStringLiteral("buhplan Acc"), QStringLiteral("Acc.Path=MF.Account AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id"))),
       QStringLiteral("LEFT OUTER JOIN employee Emp ON Emp.KeyEmp=MF.EmpCode"),
       QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd=MF.SbdCode"),
       QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.keyNom=MF.CodeNom"), where, order});
}

void _TAssetsCards::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The fields are made anew with every opening: the texts go back on each time.
  if (TField* f = DataSet->FindField(QStringLiteral("Account"))) {
    // The text object is made once and kept in the form, because the field it serves is replaced
    // at each opening; only the attachment is repeated.
    if (!FAccText) FAccText = std::make_unique<TAccGetText>();
    FAccText->AttachField(f);
  }
  if (TField* f = DataSet->FindField(QStringLiteral("SrcFin"))) {
    if (!FSrcFinText) FSrcFinText = std::make_unique<TSrcFinGetText>();
    FSrcFinText->AttachField(f);
  }
}

// Each entry is caption, field and width, parted by semicolons: "№ карт.;MF.OfcNum;8". Names
// without a prefix, such as MfName, TotCost and EmpName, are mostly aliases given in BuildQuery
// and must change together with it.
void _TAssetsCards::GetColumns(QStringList& List) {
  List = {QStringLiteral("№ карт.;MF.OfcNum;8"),          QStringLiteral("Инв.№;MF.InvNum;10"),
          QStringLiteral("Дата приобр. ОС;MF.BegDate;14"), QStringLiteral("Наименование;MfName;50"),
          QStringLiteral("Номенклатура;NomName;30"),       QStringLiteral("Перв.ст.;MF.Cost;15"),
          QStringLiteral("Начислять;StrFlgNoCalc;10"),     QStringLiteral("Начало амортизации;MF.AmrMY;10"),
          QStringLiteral("Последняя амортизация;MF.LastMY;10"), QStringLiteral("Износ;MF.Loss;15"),
          QStringLiteral("Остат.ст-ть;TotCost;15"),        QStringLiteral("М.О.Л.;EmpName;30"),
          QStringLiteral("Подразделение;SbdName;30"),      QStringLiteral("№ акта о вводе;MF.ActNum;20"),
          QStringLiteral("Дата ввода;MF.ActMY;11"),        QStringLiteral("Модель;MF.Model;8"),
          QStringLiteral("Изготовитель;MF.Maker;13"),      QStringLiteral("Сер.№;MF.SerNum;10"),
          QStringLiteral("Паспорт;MF.Passport;14"),        QStringLiteral("Источник приобр.;MF.Src;12"),
          QStringLiteral("Дата выпуска;MF.MnfDate;15"),    QStringLiteral("Балансовый счет;MF.Account;10"),
          QStringLiteral("Срок амортизации;MF.AmrMonth;15"), QStringLiteral("Годовая норма;AmrNormCur;15"),
          QStringLiteral("Раб.место;MF.Place;8"),          QStringLiteral("Комментарий;MF.Comm;10"),
          QStringLiteral("Бюджет;BudName;15"),             QStringLiteral("Ист.фин.;Acc.SrcFin;10")};
}

// Returns the OfcKey of each marked card that is still free and takes the marks off the others.
// The result is empty when there is no open data, no rows, or only taken cards were marked.
std::vector<int> _TAssetsCards::TakeMarkedCards() {
  TDataSet* ds = GetDataSet();
  std::vector<int> out;
  if (!ds || !ds->Active() || ds->IsEmpty()) return out;
  TBookmarkList& marks = Grid->SelectedRows();
  // With nothing marked the current row counts as the choice.
  if (marks.Count() == 0) marks.SetCurrentRowSelected(true);
  // The walk moves the data set from mark to mark, so the user's position is kept here and
  // restored at the end.
  const TBookmark here = ds->GetBookmark();
  // The index moves on only when a mark stays. With marks A, B, C and B taken, B is removed at
  // index 1, C slides into its place and is read next, giving A and C.
  for (int i = 0; i < marks.Count();) {
    const TBookmark bm = marks.Items(i);
    ds->GotoBookmark(bm);
    TField* lsn = ds->FindField(QStringLiteral("KeyLsn"));
    if (lsn && !lsn->IsNull() && lsn->AsInteger() != 0) {
      marks.Remove(bm);
      continue;
    }
    out.push_back(ds->FieldByName(QStringLiteral("OfcKey"))->AsInteger());
    ++i;
  }
  ds->GotoBookmark(here);
  return out;
}

// ---- the lines ----

std::vector<int> InsertLinesFromAssetCards(const TStorLsnRec& Line, const TStorDocType* Type, const std::vector<int>& Cards,
                                           bool NomFromCards) {
  std::vector<int> inserted;
  // Both checks come before the transaction, so a call that cannot succeed takes no locks.
  if (Cards.empty()) throw EAmbError(kNoCard);
  if (!Type) throw EAmbError(QStringLiteral("Тип документа не определен"));
  const QString db = Line.DatabaseName();
  TAmbQuery q;
  PrepareLineQuery(q, db);
  QStringList keys;
  // The keys are integers turned into literals, and the list is known not to be empty here; an
  // empty IN () would be a syntax error.
  for (int c : Cards) keys << SqlIntLiteral(c);
  // Locking, lines and links share one transaction, so no line is committed without its link. A
  // failure leaves as an exception, and the caller then gets no list of keys.
  RunInTransaction(&q, [&] {
    // The cards are held, and those another line took meanwhile dropped, before any line goes in.
    RunQueryLines(&q, true,
                  {QStringLiteral("SELECT MF.OfcKey, MF.Cost, MF.CodeNom, Nom.CodeIzm FROM MFCard MF LEFT JOIN Nomenclature Nom ON Nom.keyNom=MF.CodeNom"
                                  " WHERE MF.OfcKey IN (") +
                   keys.join(QLatin1Char(',')) +
                   QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM TblToTbl Tbl JOIN StorLsn Lsn ON Lsn.KeyLsn=Tbl.DstID"
                                  " WHERE Tbl.SrcTbl='mfcard' AND Tbl.SrcID=MF.OfcKey AND Tbl.DstTbl='storlsn') FOR UPDATE OF MF")});
    struct TCard {
      int Key;
      Currency Cost;
      int Nom, Unit;
    };
    std::vector<TCard> free;
    // The rows are copied out because the same query object later runs the link inserts. A NULL
    // cost becomes zero.
    for (q.First(); !q.Eof(); q.Next())
      free.push_back({q.Fields(0)->AsInteger(), q.Fields(1)->IsNull() ? Currency() : q.Fields(1)->AsCurrency(), q.Fields(2)->AsInteger(),
                      q.Fields(3)->AsInteger()});
    q.Close();
    // An error is raised only when no card is left. If cards 7, 3 and 9 were marked and 3 has been
    // taken meanwhile, lines for 7 and 9 go in and 3 is passed over without a message.
    if (free.empty()) throw EAmbError(kNoCard);
    // In the order the cards were marked.
    std::vector<TCard> ordered;
    // The SELECT has no ORDER BY, so the database may return the rows in any order; the caller's
    // list decides it instead. The order also decides which key comes last in the result.
    for (int c : Cards)
      for (const TCard& f : free)
        if (f.Key == c) ordered.push_back(f);
    for (const TCard& card : ordered) {
      TStorLsnRec rec(db);
      rec.ClearValues();
      // The template is copied field by field by name; a field that the new record does not know
      // is skipped.
      for (TFldRec* f : Line.Fields())
        if (TFldRec* to = rec.FindField(f->FieldName())) to->SetValue(f->Value());
      // The template's key must not travel along, since each insert has to create a line of its
      // own.
      rec.FieldByName(QStringLiteral("KeyLsn"))->Clear();
      if (NomFromCards) {
        // A card without an item or unit leaves the template's value in place, so what the user
        // typed serves as the fallback.
        if (card.Nom) rec.FieldByName(QStringLiteral("NomSrc"))->SetAsInteger(card.Nom);
        if (card.Unit) rec.FieldByName(QStringLiteral("PacSrc"))->SetAsInteger(card.Unit);
        // CheckBeforeSave has already copied source to destination, but with the template's item;
        // the source may have just changed to the card's, so the copy is repeated for item and
        // unit.
        if (!Type->NomEditable()) rec.FieldByName(QStringLiteral("NomDst"))->SetValue(rec.FieldByName(QStringLiteral("NomSrc"))->Value());
        if (!Type->CntSrcEditable()) rec.FieldByName(QStringLiteral("PacDst"))->SetValue(rec.FieldByName(QStringLiteral("PacSrc"))->Value());
      }
      Currency costSrc = rec.FieldByName(QStringLiteral("CostSrc"))->GetAsCurrency();
      Currency costDst = rec.FieldByName(QStringLiteral("CostDst"))->GetAsCurrency();
      // The card's cost replaces the template's only on the sides the document type lets be
      // edited. SyncCost then gets both values, destination first, and what it leaves in them is
      // what is stored.
      if (Type->CostSrcEditable()) costSrc = card.Cost;
      if (Type->CostDstEditable()) costDst = card.Cost;
      Type->SyncCost(costDst, costSrc);
      Currency sumSrc = rec.FieldByName(QStringLiteral("SumSrc"))->GetAsCurrency();
      Currency sumDst = rec.FieldByName(QStringLiteral("SumDst"))->GetAsCurrency();
      if (Type->CostSrcEditable()) sumSrc = card.Cost;
      if (Type->DstSumEditable()) sumDst = card.Cost;
      Type->SyncSum(sumDst, sumSrc);
      rec.FieldByName(QStringLiteral("CostSrc"))->SetAsCurrency(costSrc);
      rec.FieldByName(QStringLiteral("CostDst"))->SetAsCurrency(costDst);
      rec.FieldByName(QStringLiteral("SumSrc"))->SetAsCurrency(sumSrc);
      rec.FieldByName(QStringLiteral("SumDst"))->SetAsCurrency(sumDst);
      // Throwing leaves the loop at once, so the remaining cards are not tried.
      if (!rec.Insert()) throw EAmbError(QStringLiteral("Ошибка добавления строки"));
      const int key = rec.FieldByName(QStringLiteral("KeyLsn"))->GetAsInteger();
      // From this row on the card is taken: the NOT EXISTS above drops it in later calls, and the
      // cards page shows it with a KeyLsn.
      RunQueryLines(&q, false,
                    {QStringLiteral("INSERT INTO TblToTbl (SrcTbl, SrcID, DstTbl, DstID) VALUES ('mfcard',") + SqlIntLiteral(card.Key) +
                     QStringLiteral(",'storlsn',") + SqlIntLiteral(key) + QStringLiteral(")")});
      inserted.push_back(key);
    }
  });
  return inserted;
}

// ---- the window ----

TFormFromMFCard::TFormFromMFCard(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormFromMFCard"));
  // The template itself is not to be written by the base form; the real lines are inserted in
  // SaveRecord.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Номенклатура");
  setWindowTitle(DesignCaption);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  QWidget* main = Pages->AddPage(QStringLiteral("Номенклатура"), QStringLiteral("pgNom"));
  // This must stay the second page: CardsPage, GetPageFormClass, GetPageKeyFields, GetPageActions
  // and ValidateRecord all address it as index 1.
  Pages->AddPage(QStringLiteral("Карточки основных средств"), QStringLiteral("pgAssets"));
  auto* g = new QGridLayout(main);
  g->setColumnStretch(2, 1);
  int row = 0;
  // Builds one row of the grid: label, lookup and a box for the name of the chosen entry. The
  // lookup is stored through a reference to the member pointer, and row advances once the last
  // cell is placed.
  const auto lookup = [&](TAmbFldRefLookup*& E, const char* Name, const char* Field, const QString& Caption) {
    auto* l = new QLabel(Caption, main);
    // BindDocType finds the label again by this name, the lookup's own name plus "Label".
    l->setObjectName(QLatin1String(Name) + QStringLiteral("Label"));
    E = new TAmbFldRefLookup(main);
    E->setObjectName(QLatin1String(Name));
    E->SetFieldName(QLatin1String(Field));
    E->setFixedWidth(110);
    auto* name = new TAmbLabel(main);
    name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(240);
    E->SetDisplayControl(name);
    E->SetLabelControl(l);
    g->addWidget(l, row, 0);
    g->addWidget(E, row, 1);
    g->addWidget(name, row++, 2);
  };
  lookup(EBudCode, "EBudCode", "BudCode", QStringLiteral("Бюджет"));
  lookup(ENomSrc, "ENomSrc", "NomSrc", QStringLiteral("Наименование"));
  lookup(EPacSrc, "EPacSrc", "PacSrc", QStringLiteral("Ед.изм."));
  eNomAssets = new QCheckBox(QStringLiteral("Наименование и ед.изм. из карточки основного средства"), main);
  eNomAssets->setObjectName(QStringLiteral("eNomAssets"));
  g->addWidget(eNomAssets, row++, 1, 1, 2);
  lookup(EAccSrc, "EAccSrc", "AccSrc", QStringLiteral("Кредит"));
  lookup(EAccDst, "EAccDst", "AccDst", QStringLiteral("Дебет"));
  lookup(EOper, "EOper", "Oper", QStringLiteral("Шбл. проводок"));
  g->addWidget(new QLabel(QStringLiteral("Комментарий"), main), row, 0);
  EComm = new TFldEdit(main);
  EComm->setObjectName(QStringLiteral("EComm"));
  EComm->SetFieldName(QStringLiteral("comm"));
  g->addWidget(EComm, row++, 1, 1, 2);
  g->setRowStretch(row, 1);
  AddControl(Pages, 1);
  SetPageControl(Pages);
  ENomSrc->OnUpdateRecord = [this](QObject*, TFldsRec* Rec, TFldRec*, const QString&) {
    // A chosen item brings its unit.
    const int nom = FieldIntOf(Rec, "NomSrc");
    if (!nom) return;
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT CodeIzm FROM Nomenclature WHERE keyNom=") + SqlIntLiteral(nom)});
    // A failed query or an unknown item leaves the unit as it was, without a message.
    if (!TryRunQuery(&q, true) || q.IsEmpty()) return;
    // An item with no unit does not wipe the one already entered.
    if (const int unit = q.Fields(0)->AsInteger()) {
      Rec->FieldByName(QStringLiteral("PacSrc"))->SetAsInteger(unit);
      // The value was set in the record directly, so the lookup has to be told to show it.
      EPacSrc->ShowFieldValue();
    }
  };
  resize(900, 520);
}

// The record is detached while the window's own members still exist, not later in the base
// destructor.
TFormFromMFCard::~TFormFromMFCard() { SetRecord(nullptr); }

void TFormFromMFCard::RecordChanged() {
  TChildFormAvto::RecordChanged();
  // The lookups are bound once, at the first record change. The flag is set before the loop, so a
  // reference not found then is left unbound and not looked for again.
  if (FRefsBound) return;
  FRefsBound = true;
  const std::pair<TAmbFldRefLookup*, int> refs[] = {{EBudCode, 31}, {ENomSrc, 5}, {EPacSrc, 121}, {EAccSrc, 110}, {EAccDst, 110}, {EOper, 126}};
  for (const auto& [lookup, number] : refs)
    if (TCustomRef* ref = FindRefByNumber(number)) lookup->SetupForRef(ref, 110, nullptr, true, 4);
}

void TFormFromMFCard::SetDocRecord(TStorDocRec* DocRecord) {
  // Only the pointer is kept, and InitPageForm reads it later, so the document record must live at
  // least until the cards page is set up.
  FDoc = DocRecord;
  // Without a stock section no type is bound here, and SaveRecord refuses to save as long as FType
  // is null.
  if (TStorSection* s = StorSection()) BindDocType(s->DocDefs().FindDoc(FieldIntOf(DocRecord, "DefCode")));
}

// Keeps the type for the checks and the saving, and shows an account only if the type has an
// account list for that side. A null type hides both accounts and the posting template, which is
// shown when at least one account is.
void TFormFromMFCard::BindDocType(TStorDocType* DocType) {
  FType = DocType;
  const bool src = DocType && DocType->AccLstSrc();
  const bool dst = DocType && DocType->AccLstDst();
  const auto show = [](TAmbFldRefLookup* E, bool On) {
    E->setVisible(On);
    // Label and name box are separate widgets, so they must be hidden along with the lookup or
    // they would stay behind alone.
    if (QWidget* l = E->parentWidget()->findChild<QWidget*>(E->objectName() + QStringLiteral("Label"))) l->setVisible(On);
    if (QWidget* n = E->DisplayControl()) n->setVisible(On);
  };
  show(ENomSrc, true);
  show(EPacSrc, true);
  show(EAccSrc, src);
  show(EAccDst, dst);
  show(EOper, src || dst);
}

// Asking for the page creates its form if needed, so the cards can be read even if the user never
// opened that page. The result is null when the form is of another class.
_TAssetsCards* TFormFromMFCard::CardsPage() { return qobject_cast<_TAssetsCards*>(GetOrCreatePageForm(1)); }

void TFormFromMFCard::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  ENomSrc->Required = Active;
  // An account hidden by BindDocType cannot be filled in, so it must not be demanded.
  EAccSrc->Required = Active && EAccSrc->isVisible();
  EAccDst->Required = Active && EAccDst->isVisible();
}

TFormClass TFormFromMFCard::GetPageFormClass(int Index) { return Index == 1 ? TFormClass::Of<_TAssetsCards>() : TFormClass(); }

void TFormFromMFCard::GetPageKeyFields(int Index, QString& Names) {
  // The cards are no detail of the line.
  if (Index == 1) Names.clear();
  else TChildFormAvto::GetPageKeyFields(Index, Names);
}

bool TFormFromMFCard::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  if (Index != 1) return TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  // The cards are only picked here, so the page offers filter and sort and nothing that edits
  // them; the page's own constructor sets the same pair.
  Result = MakeActionSet({actFilter, actSort});
  return true;
}

void TFormFromMFCard::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  auto* cards = qobject_cast<_TAssetsCards*>(Form);
  if (!cards) return;
  // The page's fixed condition uses this value, so it must be set before the cards are queried.
  cards->BudCode = FieldIntOf(GetRecord(), "BudCode");
  // The line's credit account and the receiving person narrow the cards; neither is kept.
  if (cards->FltAccount) {
    const QString acc = FieldTextOf(GetRecord(), QStringLiteral("AccSrc")).trimmed();
    cards->FltAccount->SetValueText(0, acc);
    // Without a credit account the filter is switched off; left on, it would be a condition on an
    // empty text.
    cards->FltAccount->SetIsOn(!acc.isEmpty());
    cards->FltAccount->CanRestored = false;
  }
  if (cards->FltEmp) cards->FltEmp->CanRestored = false;
  // Without a document record the person filter keeps the state it has.
  if (cards->FltEmp && FDoc) {
    const int rsp = FieldIntOf(FDoc, "RspDst");
    // The person is a key of the reference, not a typed text.
    if (auto* emp = qobject_cast<TFltSelect*>(cards->FltEmp)) emp->SetValue(rsp ? Variant(rsp) : Variant());
    cards->FltEmp->SetIsOn(rsp != 0);
  }
}

bool TFormFromMFCard::ValidateRecord() {
  if (!TChildFormAvto::ValidateRecord()) return false;
  // Cards from an earlier, unfinished attempt are dropped first, so they cannot slip into this
  // one.
  FCards.clear();
  // The user is taken to the cards so that the choice, or the lack of one, is in view.
  Pages->setCurrentIndex(1);
  if (_TAssetsCards* page = CardsPage()) FCards = page->TakeMarkedCards();
  // As TakeMarkedCards falls back to the current row, this happens when the page is missing or
  // empty, or when the chosen cards all have lines already.
  if (FCards.empty()) {
    ShowMessage(kNoCard);
    return false;
  }
  return true;
}

bool TFormFromMFCard::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  TFldsRec* rec = GetRecord();
  // A missing type does not stop the save here; SaveRecord is the one to refuse it.
  if (!rec || !FType) return true;
  // Where the type gives the receiving side no item of its own, it repeats the source; unit and
  // EdpSrc follow the same rule below. This has to be done before SaveRecord, which copies the
  // template into each new line.
  if (!FType->NomEditable()) rec->FieldByName(QStringLiteral("NomDst"))->SetValue(rec->FieldByName(QStringLiteral("NomSrc"))->Value());
  if (!FType->CntSrcEditable()) {
    rec->FieldByName(QStringLiteral("PacDst"))->SetValue(rec->FieldByName(QStringLiteral("PacSrc"))->Value());
    rec->FieldByName(QStringLiteral("EdpDst"))->SetValue(rec->FieldByName(QStringLiteral("EdpSrc"))->Value());
  }
  return true;
}

bool TFormFromMFCard::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  // The template is the window's own record and not the Rec argument; it must be a TStorLsnRec, or
  // nothing is saved.
  auto* line = dynamic_cast<TStorLsnRec*>(GetRecord());
  if (!line || !FType) return false;
  try {
    // FCards was filled by ValidateRecord, so that must have run before. An EAmbError becomes a
    // message and a refused save; other exceptions pass through to the caller.
    FInserted = InsertLinesFromAssetCards(*line, FType, FCards, eNomAssets->isChecked());
  } catch (const EAmbError& e) {
    ShowMessage(e.Message());
    return false;
  }
  // The template takes over the key of the last new line: after inserting 101, 102 and 103 its
  // KeyLsn is 103. The full list stays in FInserted.
  if (!FInserted.empty()) line->FieldByName(QStringLiteral("KeyLsn"))->SetAsInteger(FInserted.back());
  return true;
}

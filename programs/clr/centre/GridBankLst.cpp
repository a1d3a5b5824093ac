/*
 * Shows the bank statement lines that belong to the settlement centre and runs the group work on
 * them: assigning operators, setting the unclear flag, distributing rests and generating entries.
 * The query is built from the filter, the chosen rest state and two conditions on computed
 * columns. The group commands start from the marked rows, or from the current row when none is
 * marked. Those that cannot take every line check the lines in the database first and narrow the
 * marks to the ones that fit. Dialogs are reached through replaceable callbacks, and after a
 * change the list is reopened.
 */
#include "GridBankLst.h"

#include "AmbDBGrid.h"
#include "AmbFldRefLookup.h"
#include "ClrListCells.h"
#include "ClrLists.h"
#include "MTable.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BankStatements.h"
#include "BnkRec.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BankLines.h"
#include "ClrArm.h"
#include "ClrPosting.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormAutoPay.h"
#include "FormBankLst.h"
#include "GridDBank.h"
#include "Firm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "SqlUtils.h"

#include <QtGui/QPainter>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

const QString kSettings = QStringLiteral("GridBankLst");
// The line's sum: a debit line keeps it in SumDeb, a credit line in SumCre.
const QString kSumExpr = QStringLiteral("CASE WHEN Lst.IsDeb=1 THEN Lst.SumDeb ELSE Lst.SumCre END");

// Keys 4, 7 and 9 give "(4,7,9)". An empty list gives "()", which is not valid after IN, so
// callers return before this point when they have no keys.
QString KeyList(const QList<int>& Keys) {
  QStringList keys;
  for (int k : Keys) keys << SqlIntLiteral(k);
  return QLatin1Char('(') + keys.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Null when the current workplace is of another class, so callers test the result before using it.
TClrArm* Arm() { return dynamic_cast<TClrArm*>(CurrentArm()); }

TFltBoolean* AddYesNo(TDBFlt* Flt, const char* Name, const char* Title, const char* Column) {
  auto* f = static_cast<TFltBoolean*>(AddFltOff(Flt, nullptr, "TFltBoolean", Name, Title, QString::fromLatin1(Column)));
  // "Да" keeps a value other than 0, NULL taken as 0: built here, not by the filter.
  f->ToSQL = false;
  return f;
}

// A filter that is off gives an empty condition. For Lst.NotOk, "yes" gives
// COALESCE(Lst.NotOk,0)<>0 and "no" gives COALESCE(Lst.NotOk,0)=0, so a line with NULL falls under
// "no".
QString YesNoCond(const TFltBoolean* F, const QString& Column) {
  if (!F || !F->GetIsOn()) return {};
  return QStringLiteral("COALESCE(") + Column + (F->Value ? QStringLiteral(",0)<>0") : QStringLiteral(",0)=0"));
}

// The user's display name: the short name, and the comment when it says more.
QString UserNameExpr(const QString& Alias) {
  // ShrName "op1" with Comm "Shift 2" gives "op1 Shift 2". A Comm that is empty or equal to
  // ShrName gives "op1" alone. Each %1 is replaced by the same alias.
  return QStringLiteral("CAST(CASE WHEN COALESCE(%1.Comm,'')<>'' AND COALESCE(%1.Comm,'')<>COALESCE(%1.ShrName,'')"
                        " THEN COALESCE(%1.ShrName,'') || ' ' || %1.Comm ELSE %1.ShrName END AS VARCHAR(250))")
      .arg(Alias);
}

bool DefaultChooseOperators(bool Several, QList<int>& Users) {
  TCustomRef* ref = FindRefByNumber(98);
  if (!ref) return false;
  // The reference object is not created here, so its Where may serve other callers too. It is
  // narrowed to operators for the time of the dialog and put back afterwards, on the normal path
  // and on an exception alike.
  const QString old = ref->Where;
  AppendAndCond(ref->Where, OperatorUsersCondition());
  bool chosen = false;
  try {
    if (Several) {
      TMTable table;
      QString text;
      chosen = ref->SelectMultiple(true, &table, text);
      if (chosen)
        for (table.First(); !table.Eof(); table.Next()) Users << table.Fields(0)->AsInteger();
    } else {
      Variant key;
      QString text;
      chosen = ref->SelectValue(key, text, false, true) && !key.IsNull();
      if (chosen) Users << key.ToInt();
    }
  } catch (...) {
    ref->Where = old;
    throw;
  }
  ref->Where = old;
  // True promises at least one user in the list. SetOperClick depends on that when it takes the
  // first one.
  return chosen && !Users.isEmpty();
}

}  // namespace

QString OperatorUsersCondition() {
  // Starting from NULL keeps the SQL valid without a settlement centre workplace: UsrCode IN
  // (NULL) is true for no row, so no user is offered.
  QString list = QStringLiteral("NULL");
  if (TClrArm* arm = Arm()) arm->OperatorUserCodes(list);
  return QStringLiteral("UsrCode IN (") + list + QLatin1Char(')');
}

TGridBankLst::TGridBankLst(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Выписки"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BANKDORDER");
  KeyFields = QStringLiteral("code");
  // BuildQuery gives its outer select the alias Lst as well, so this order works on the wrapped
  // result.
  DefaultOrder = QStringLiteral("Lst.Code");
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormBankLst>();

  TDBFlt* flt = Filter();
  flt->Title = QStringLiteral("Фильтр по выпискам");
  flt->AutoSaveConfig = true;
  SetMainDateFilter(AddFltOff(flt, nullptr, "TFltDate", "FltHdrDateReg", "Дата выписки", QStringLiteral("Hdr.DateReg")));
  // The source of the offered values carries the same Clr condition that BuildQuery puts on the
  // list. The two should be changed together, or the filter would offer values of lines the list
  // does not show.
  AddFltValues(flt, nullptr, "FltAccount", "Кор.счет", "Lst.KorrAcc", FltOpt(fsoSubMStr), QStringLiteral("BANKDORDER Lst"), QStringLiteral("COALESCE(Lst.Clr,0)<>0"));
  AddFltValues(flt, nullptr, "FltComm", "Основание", "Lst.Comm", FltOpt(fsoSubMStr), QStringLiteral("BANKDORDER Lst"), QStringLiteral("COALESCE(Lst.Clr,0)<>0"));
  // A parent field that groups the four payer filters below; they are created with pay as their
  // parent and have conditions of their own.
  TFltField* pay = CreateFltField(QStringLiteral("TFltLook"), flt, nullptr, QString(), QString(), QStringLiteral("Плательщик"),
                                  QStringLiteral("FltPay"), FltFieldCount(flt, nullptr));
  pay->Visible = true;
  AddFltValues(flt, pay, "FltPayName", "Наименование", "Lst.C_NAME", FltOpt(fsoSubMStr), QStringLiteral("BANKDORDER Lst"), QStringLiteral("COALESCE(Lst.Clr,0)<>0"));
  AddFltValues(flt, pay, "FltPayINN", "ИНН", "Lst.C_INN", FltOpt(fsoSubMStr), QStringLiteral("BANKDORDER Lst"), QStringLiteral("COALESCE(Lst.Clr,0)<>0"));
  AddFltValues(flt, pay, "FltPayKPP", "КПП", "Lst.C_KPP", FltOpt(fsoSubMStr), QStringLiteral("BANKDORDER Lst"), QStringLiteral("COALESCE(Lst.Clr,0)<>0"));
  AddFltValues(flt, pay, "FltPayAccount", "Р/Счет", "Lst.C_Account", FltOpt(fsoSubMStr), QStringLiteral("BANKDORDER Lst"), QStringLiteral("COALESCE(Lst.Clr,0)<>0"));
  AddFltValues(flt, nullptr, "FltNumDoc", "№Документа", "Lst.NumDoc", FltOpt(fsoSubMStr), QStringLiteral("BANKDORDER Lst"), QStringLiteral("COALESCE(Lst.Clr,0)<>0"));
  AddFltOff(flt, nullptr, "TFltDate", "FltLstDateReg", "Дата документа", QStringLiteral("Lst.DateReg"));
  AddFltOff(flt, nullptr, "TFltReal", "FltSum", "Сумма", kSumExpr);
  // PrvCount and PrvEqualCount are computed by the query and are not columns of the table.
  // BuildQuery therefore tests them in the outer select, while FlgErr and NotOk go into the inner
  // one.
  FltPrvCount = AddYesNo(flt, "FltPrvCount", "Есть проводки", "Lst.PrvCount");
  FltPrvEqualCount = AddYesNo(flt, "FltPrvEqualCount", "Есть одинаковые проводки", "Lst.PrvEqualCount");
  FltOperCode = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltOperCode"), QStringLiteral("Оператор"), QString(),
                             QStringLiteral("Lst.OperCode"), 98, false);
  FltOperCode->CanRestored = false;
  FltOperCode->SetIsOn(false);
  TFltSelect* last = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltLastOper"),
                                  QStringLiteral("Последний работавший с разносками"), QString(), QStringLiteral("Lst.LastOper"), 98, false);
  last->SetIsOn(false);
  FltFlgErr = AddYesNo(flt, "FltFlgErr", "Необходимо удаление", "Lst.FlgErr");
  FltNotOk = AddYesNo(flt, "FltNotOk", "Не выясненные", "Lst.NotOk");
  // A plain operator sees his own lines only, whatever a saved filter says.
  if (TClrArm* arm = Arm(); arm && !arm->IsMainOperator()) {
    // The value is set first, then the filter is switched on and closed to editing. Code 0 is used
    // when there is no current database.
    FltOperCode->SetValue(Variant(CurrentDatabase() ? CurrentDatabase()->GetUserCode() : 0));
    FltOperCode->SetIsOn(true);
    FltOperCode->UsrEdit = false;
    FltOperCode->UsrReadOnly = true;
  }

  // An action group is exclusive by default, so checking one state button unchecks the other two.
  auto* states = new QActionGroup(this);
  const auto state = [&](const char* Name, const char* Caption, const char* Hint, TClrState Value) {
    auto* a = new QAction(QString::fromUtf8(Caption), this);
    a->setObjectName(QString::fromLatin1(Name));
    if (Hint) a->setToolTip(QString::fromUtf8(Hint));
    a->setCheckable(true);
    states->addAction(a);
    // The handler outlives the constructor, hence the copied Value. It is tied to triggered, which
    // setChecked does not emit, so SetClrState can check its button without calling itself again.
    connect(a, &QAction::triggered, this, [this, Value] { RunCommand([this, Value] { SetClrState(Value); }); });
    return a;
  };
  BtnRest = state("BtnRest", "Есть остатки", "Входящие", csRest);
  BtnNoRest = state("BtnNoRest", "Без остатка", "Исходящие", csNoRest);
  BtnAll = state("BtnAll", "Все", nullptr, csAll);
  BtnChangeOper = new QAction(QStringLiteral("Смена оператора"), this);
  BtnChangeOper->setObjectName(QStringLiteral("BtnChangeOper"));
  BtnAutoPay = AddButton("BtnAutoPay", QStringLiteral("Разнести остатки"), QStringLiteral("Автоматичесик разнести остатки"), 0);
  BtnPosting = AddButton("BtnPosting", QStringLiteral("Проводки"), QStringLiteral("Генерация проводок по отмеченным"), 0);
  if (ButtonBar) {
    ButtonBar->addSeparator();
    ButtonBar->addActions({BtnRest, BtnNoRest, BtnAll, BtnChangeOper});
  }
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nSetOper = AddMenuItem(nUtils, "nSetOper", QStringLiteral("Проставить оператора"), 0);
  nSplitOper = AddMenuItem(nUtils, "nSplitOper", QStringLiteral("Разделить между операторами"), 0);
  nSetNotOk = AddMenuItem(nUtils, "nSetNotOk", QStringLiteral("Проставить \"Невыясненные\""), 0);
  nDelNotOk = AddMenuItem(nUtils, "nDelNotOk", QStringLiteral("Убрать \"Невыясненные\""), 0);
  // The toolbar button and the first item of the utilities menu run the same handler.
  connect(BtnChangeOper, &QAction::triggered, this, [this] { RunCommand([this] { SetOperClick(); }); });
  connect(nSetOper, &QAction::triggered, this, [this] { RunCommand([this] { SetOperClick(); }); });
  connect(nSplitOper, &QAction::triggered, this, [this] { RunCommand([this] { SplitOperClick(); }); });
  connect(nSetNotOk, &QAction::triggered, this, [this] { RunCommand([this] { NotOkClick(true); }); });
  connect(nDelNotOk, &QAction::triggered, this, [this] { RunCommand([this] { NotOkClick(false); }); });
  connect(BtnAutoPay, &QAction::triggered, this, [this] { RunCommand([this] { AutoPayClick(); }); });
  connect(BtnPosting, &QAction::triggered, this, [this] { RunCommand([this] { PostingClick(); }); });

  // These three callbacks stand between the commands and their dialogs, so another chooser or
  // window can be put in. The handlers test them for being empty before the call. A replacement
  // for ChooseOperators must return true only with at least one user in the list.
  ChooseOperators = DefaultChooseOperators;
  RunAutoPay = [](TGridBankLst* Source) { return ShowAutoPay(Source); };
  EditTemplate = EditPostingTemplate;

  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };

  TAmbIniFile* ini = UserSettingsFile();
  const int stored = ini ? ini->ReadInteger(kSettings, QStringLiteral("DefClrState"), 0) : 0;
  // The destructor stores int(FState), so this reading needs csNoRest to be 1 and csAll to be 2.
  // Any other stored number opens the list on lines with a rest.
  FState = stored == 1 ? csNoRest : stored == 2 ? csAll : csRest;
  (FState == csRest ? BtnRest : FState == csNoRest ? BtnNoRest : BtnAll)->setChecked(true);

  SetActions(MakeActionSet({actChange, actView, actFilter, actSort, actRefresh}));
  SetRights(MakeActionSet({actChange, actView, actFilter, actSort, actRefresh}));
  resize(1100, 560);
}

TGridBankLst::~TGridBankLst() {
  if (TAmbIniFile* ini = UserSettingsFile()) ini->WriteIntegerUnlessDefault(kSettings, QStringLiteral("DefClrState"), int(FState), 0);
}

TDBFlt* TGridBankLst::Filter() {
  return EnsureDBFlt(this);
}

TFldsRec* TGridBankLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // Owner is not passed to the record, so its lifetime is up to the caller.
  return new TBnkDRec(qSelect->DatabaseName());
}

void TGridBankLst::SetClrState(TClrState Value) {
  // The state is stored before the reopening because BuildQuery reads it. A closed list takes the
  // new state when it is first opened.
  FState = Value;
  (FState == csRest ? BtnRest : FState == csNoRest ? BtnNoRest : BtnAll)->setChecked(true);
  if (qSelect->Active()) ReopenHere();
}

void TGridBankLst::ReopenHere() {
  // The key is read before Reopen, while the old rows are still there to give it.
  Variant key;
  GetCurrentKey(key);
  LocateKey(key);
  Reopen();
}

void TGridBankLst::UpdateCommands() {
  TGridTools::UpdateCommands();
  // The base method must run first, since this reads the visibility of the change button that it
  // has settled. The utilities menu and the change of operator need both the change right and a
  // main operator; posting needs the change right alone.
  const bool change = BtnChange && BtnChange->isVisible();
  const bool main = Arm() && Arm()->IsMainOperator();
  nUtils->menuAction()->setVisible(change && main);
  BtnChangeOper->setVisible(change && main);
  nSetOper->setEnabled(change);
  nSplitOper->setEnabled(change);
  BtnPosting->setVisible(change);
  BtnPosting->setEnabled(change);
}

void TGridBankLst::BuildQuery() {
  TGridTools::BuildQuery();
  QString where;
  GetWhere(where);
  QString cond = QStringLiteral("COALESCE(Lst.Clr,0)<>0");
  // The brackets keep an OR inside the filter from getting round the Clr condition: without them,
  // "a OR b AND c" would let a line through on a alone.
  if (!where.trimmed().isEmpty()) cond = QLatin1Char('(') + where + QStringLiteral(") AND ") + cond;
  // A NULL on either side counts as 0. A line of 100.00 with 40.00 distributed leaves 60.00 and is
  // listed under csRest; with 100.00 distributed it leaves 0.00 and moves to csNoRest.
  const QString rest = QStringLiteral("round(COALESCE(") + kSumExpr + QStringLiteral(",0)-COALESCE(Lst.SumClr,0),2)");
  if (FState == csRest) cond += QStringLiteral(" AND ") + rest + QStringLiteral(">0.01");
  else if (FState == csNoRest) cond += QStringLiteral(" AND ") + rest + QStringLiteral("<0.01");
  AppendAndCond(cond, YesNoCond(FltFlgErr, QStringLiteral("Lst.FlgErr")));
  AppendAndCond(cond, YesNoCond(FltNotOk, QStringLiteral("Lst.NotOk")));
  // Looking for equal entries groups the entries of each line, so it is done only when its filter
  // is on. Otherwise the column is a typed NULL and the result keeps the same set of columns.
  const bool equal = FltPrvEqualCount && FltPrvEqualCount->GetIsOn();
  QString outer;
  AppendAndCond(outer, YesNoCond(FltPrvCount, QStringLiteral("Lst.PrvCount")));
  AppendAndCond(outer, YesNoCond(FltPrvEqualCount, QStringLiteral("Lst.PrvEqualCount")));
  QString order;
  GetOrderByClause(order);
  // The inner select does the joins and the filtering, the outer one adds the correspondent and
  // the conditions on computed columns. PrvEqualCount is the size of the largest group of
  // identical entries: three alike and two alike give 3, and no repeats give NULL. The lateral
  // subquery counts live parts and returns one row even for a line without parts, so it does not
  // drop or repeat lines. CouCode is filled when there is exactly one live part; with two or more
  // it stays NULL, even if their regions agree.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Lst.*, Cor.Name AS CorName, Cor.Shifr AS CorShifr FROM ("),
       QStringLiteral("SELECT Hdr.Code AS HCode, Hdr.DateReg AS HDateReg, Acc.Account AS HAcc, Lst.Code, CAST(Lst.NumDoc AS VARCHAR(10)) AS NumDoc,"),
       QStringLiteral("  Lst.DateReg, Lst.KorrType, Lst.KorrCode, Lst.KorrAcc, ") + kSumExpr + QStringLiteral(" AS SumBnk, Lst.SumClr,"),
       QStringLiteral("  COALESCE(") + kSumExpr + QStringLiteral(",0)-COALESCE(Lst.SumClr,0) AS SumOst, CAST(Lst.Comm AS VARCHAR(250)) AS Comm,"),
       QStringLiteral("  Lst.OperCode, Lst.LastOper, Uo.UslKey AS OperUslKey, Lst.C_INN, Lst.C_Account, Lst.C_NAME,"),
       QStringLiteral("  ") + UserNameExpr(QStringLiteral("Uo")) + QStringLiteral(" AS UslName, ") + UserNameExpr(QStringLiteral("Ul")) +
           QStringLiteral(" AS UslLast,"),
       QStringLiteral("  (SELECT count(*) FROM BUHPROV P WHERE P.Table_Id='border' AND P.Doc_Id=Lst.Code)::int AS PrvCount,"),
       equal ? QStringLiteral("  (SELECT max(n) FROM (SELECT count(*) AS n FROM BUHPROV P WHERE P.Table_Id='border' AND P.Doc_Id=Lst.Code"
                              " GROUP BY P.Deb, P.Cre, P.DebCBC, P.DebCOSGU, P.CreCBC, P.CreCOSGU, P.BudCode, P.DebReg, P.CreReg, P.Reg,"
                              " P.ZhoCode, P.SumPrv HAVING count(*)>1) g)::int AS PrvEqualCount,")
             : QStringLiteral("  NULL::int AS PrvEqualCount,"),
       QStringLiteral("  C.CouCount, CASE WHEN C.CouCount=1 THEN C.CouCode END AS CouCode, Lst.FlgErr, Lst.NotOk"),
       QStringLiteral("FROM BANKDORDER Lst JOIN BANKHORDER Hdr ON Hdr.Code=Lst.HCode LEFT JOIN BANKACC Acc ON Acc.Id=Hdr.AccCode"),
       QStringLiteral("LEFT JOIN UsrList Uo ON Uo.UsrCode=Lst.OperCode LEFT JOIN UsrList Ul ON Ul.UsrCode=Lst.LastOper"),
       QStringLiteral("LEFT JOIN LATERAL (SELECT count(*)::int AS CouCount, min(P.RegionCode) AS CouCode FROM ClrPay P"),
       QStringLiteral("  WHERE P.BnkCode=Lst.Code AND COALESCE(P.Del,0)=0) C ON true"),
       QStringLiteral("WHERE ") + cond + QStringLiteral(") Lst"),
       SqlLeftJoinAllRef(QStringLiteral("Cor"), QStringLiteral("Lst.KorrType"), QStringLiteral("Lst.KorrCode")),
       outer.isEmpty() ? QString() : QStringLiteral("WHERE ") + outer, order});
}

void TGridBankLst::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("PrvCount"))) f->SetDisplayFormat(QStringLiteral("###0;; "));
  for (const char* name : {"SumBnk", "SumClr", "SumOst"})
    if (TField* f = DataSet->FindField(QString::fromLatin1(name))) f->SetDisplayFormat(QStringLiteral("0.00"));
}

void TGridBankLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Some field names here differ in case from those in the query, such as numdoc and korracc.
  // DrawCell therefore compares names without regard to case.
  List << QStringLiteral("Дата выписки;HDateReg;15") << QStringLiteral("№ док-та;numdoc;10") << QStringLiteral("Дата док-та;DateReg;10")
       << QStringLiteral("Кор.счет;korracc;30") << QStringLiteral("Кор.шифр;CorShifr;10") << QStringLiteral("Корреспондент;CorName;30")
       << QStringLiteral("Сумма;SumBnk;10") << QStringLiteral("Разнесено;SumClr;10") << QStringLiteral("Разница;SumOst;10")
       << QStringLiteral("Проводки;PrvCount;15") << QStringLiteral("Основание;comm;40") << QStringLiteral("Оператор;UslName;20")
       << QStringLiteral("Необходимо удаление;FlgErr;12") << QStringLiteral("Не выясненные;NotOk;10")
       << QStringLiteral("Работал с разносками;UslLast;20");
}

bool TGridBankLst::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* f = qobject_cast<TFormBankLst*>(Form)) {
    TDataSet* ds = GetDataSet();
    if (ds && ds->Active() && !ds->IsEmpty()) {
      // The date and account belong to the statement header and come from the list row. They are
      // given to the form before the base method goes on with its setup. On an empty list the form
      // keeps its default values.
      f->HdrDate = ds->FieldByName(QStringLiteral("HDateReg"))->AsDateTime();
      f->HdrAccount = ds->FieldByName(QStringLiteral("HAcc"))->AsString().trimmed();
    }
  }
  return TGridTools::SetupEditForm(Action, Form);
}

void TGridBankLst::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = GetDataSet();
  DrawClrListCell(G, ds, Col, Row, P, R, State, [&](TColumn& column) {
    const QString name = column.FieldName();
    // Marked rows count as selected here even when the grid's own state does not say so; they get
    // the default drawing and lose the bold or italic font.
    const bool selected = (State & gdSelected) || G->SelectedRows().RowSelected(Row);
    for (const char* flag : {"PrvCount", "FlgErr", "NotOk"}) {
      if (name.compare(QLatin1String(flag), Qt::CaseInsensitive) != 0 || !DMBmp) continue;
      TField* f = ds->FindField(name);
      const bool on = f && !f->IsNull() && f->AsInteger() != 0;
      // FlgErr and NotOk are drawn with the fill argument on, PrvCount with it off. In all three a
      // NULL counts as not set.
      const bool fill = qstrcmp(flag, "PrvCount") != 0;
      DMBmp->DrawImageCell(P, R, fill, on, QBrush(G->palette().color(State & (gdSelected | gdFocused) ? QPalette::Highlight : QPalette::Base)));
      return;
    }
    if (selected) {
      G->DefaultDrawCell(P, {Col, Row}, R, TGridDrawState(State));
      return;
    }
    // Bold: nothing distributed yet; italic: partly distributed; plain: all of it.
    const double clr = ds->FieldByName(QStringLiteral("SumClr"))->IsNull() ? 0.0 : ds->FieldByName(QStringLiteral("SumClr"))->AsFloat();
    // The sums are compared as doubles, hence the tolerance instead of plain equality. For a line
    // of 100, a distributed 0 is bold, 40 is italic and 100 is plain; 120 is italic too, since the
    // test is only for a difference.
    const double bnk = ds->FieldByName(QStringLiteral("SumBnk"))->IsNull() ? 0.0 : ds->FieldByName(QStringLiteral("SumBnk"))->AsFloat();
    QFont f = G->font();
    if (qAbs(clr) < 1e-10) f.setBold(true);
    else if (qAbs(clr - bnk) >= 1e-10) f.setItalic(true);
    G->DrawCellStyled(P, {Col, Row}, R, G->palette().color(QPalette::Base), G->palette().color(QPalette::Text), f);
  });
}

QList<int> TGridBankLst::MarkedLines() {
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  // Marks win over the current row. With no marks the result is the one current key, and with a
  // closed or empty list it is empty, which the commands take as nothing to do.
  if (grid && grid->SelectedRows().Count() > 0) return MarkedRowKeys(grid, ds, QStringLiteral("code"));
  return {ds->FieldByName(QStringLiteral("code"))->AsInteger()};
}

void TGridBankLst::SetOperClick() {
  const QList<int> lines = MarkedLines();
  QList<int> users;
  // The lines are collected before the dialog opens. A cancelled choice ends here with nothing
  // written. Reading the first user below is valid only because a true answer comes with a filled
  // list.
  if (lines.isEmpty() || !ChooseOperators || !ChooseOperators(false, users)) return;
  RunWorkLines(CurrentDatabaseName(), {QStringLiteral("UPDATE BANKDORDER SET OperCode=") + SqlIntLiteral(users.first()) + QStringLiteral(" WHERE code IN ") + KeyList(lines)});
  ShowMessage(QStringLiteral("Замена произведена"));
  ReopenHere();
}

void TGridBankLst::SplitOperClick() {
  const QList<int> lines = MarkedLines();
  QList<int> users;
  if (lines.isEmpty() || !ChooseOperators || !ChooseOperators(true, users)) return;
  // The sharing out and the SQL are two separate steps, and both get the users in the same order,
  // so the shares can be matched to them by position.
  const QStringList sql = OperatorSharesSql(SplitLinesBetweenOperators(lines, users), users);
  // One batch, so every share is written or none.
  if (!sql.isEmpty()) RunWorkLines(CurrentDatabaseName(), sql);
  ShowMessage(QStringLiteral("Операторы проставлены"));
  ReopenHere();
}

void TGridBankLst::NotOkClick(bool Set) {
  const QList<int> lines = MarkedLines();
  if (lines.isEmpty()) return;
  // Lines already in the wanted state are left out.
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // A NULL flag counts as not set. Of lines with NULL, 0 and 1, setting takes the first two and
  // clearing takes the third.
  RunQueryLines(&q, true, {QStringLiteral("SELECT code FROM BANKDORDER WHERE code IN ") + KeyList(lines) +
                               (Set ? QStringLiteral(" AND COALESCE(NotOk,0)=0") : QStringLiteral(" AND COALESCE(NotOk,0)<>0"))});
  QList<int> left;
  for (q.First(); !q.Eof(); q.Next()) left << q.Fields(0)->AsInteger();
  q.Close();
  // The marks are narrowed before the check for an empty result, so when no line fits, the marks
  // are cleared as well. The update below then touches the same lines that stay marked.
  MarkOnly(left);
  if (left.isEmpty()) {
    ShowMessage(QStringLiteral("Нет подходящих документов"));
    return;
  }
  RunWorkLines(CurrentDatabaseName(), {QStringLiteral("UPDATE BANKDORDER SET NotOk=") + (Set ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" WHERE code IN ") +
            KeyList(left)});
  ReopenHere();
}

void TGridBankLst::MarkOnly(const QList<int>& Keys) {
  TAmbDBGrid* grid = DataGrid();
  TDataSet* ds = GetDataSet();
  if (!grid || !ds || !ds->Active()) return;
  grid->SelectedRows().Clear();
  // Marks are kept as row bookmarks, so the loaded rows are walked to find the given keys. The
  // scope points the fields at the row being checked for one pass of the loop. Keys that are not
  // among the loaded rows are passed over.
  for (int row = 0; row < ds->RecordCount(); ++row) {
    TActiveRowScope scope(*ds, row);
    if (Keys.contains(ds->FieldByName(QStringLiteral("code"))->AsInteger())) grid->SelectedRows().Insert(ds->RowBookmark(row));
  }
}

void TGridBankLst::AutoPayClick() {
  const QList<int> lines = MarkedLines();
  if (lines.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Leaves the lines that still have a positive rest and are not flagged for deletion. The state
  // is read from the database, so changes made since the list was opened count.
  RunQueryLines(&q, true, {QStringLiteral("SELECT Lst.code FROM BANKDORDER Lst WHERE Lst.code IN ") + KeyList(lines),
                           QStringLiteral(" AND COALESCE(") + kSumExpr + QStringLiteral(",0)-COALESCE(Lst.SumClr,0)>0 AND COALESCE(Lst.FlgErr,0)=0")});
  QList<int> left;
  for (q.First(); !q.Eof(); q.Next()) left << q.Fields(0)->AsInteger();
  q.Close();
  // The window distributes the marked rows: the list keeps the order it shows.
  QList<int> ordered;
  for (int k : lines)
    if (left.contains(k)) ordered << k;
  MarkOnly(ordered);
  if (ordered.isEmpty()) {
    ShowMessage(QStringLiteral("Нечего разносить"));
    return;
  }
  // RunAutoPay is given just the list, so the keys are put into the member before the call. The
  // list is reopened only when the callback answers true.
  FAutoPayLines = ordered;
  if (RunAutoPay && RunAutoPay(this)) ReopenHere();
}

void TGridBankLst::PostingClick() {
  QList<int> lines = MarkedLines();
  if (lines.isEmpty()) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The fields are read by position below: 0 code, 1 document number, 2 statement date, 3 deletion
  // flag, 4 live parts, 5 lowest region of those parts, 6 existing entries, 7 sum, 8 document
  // date. A column added in the middle shifts the numbers after it.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Lst.code, Lst.NumDoc, Hdr.DateReg, COALESCE(Lst.FlgErr,0),"),
                 QStringLiteral("  (SELECT count(*) FROM ClrPay P WHERE P.BnkCode=Lst.code AND COALESCE(P.Del,0)=0),"),
                 QStringLiteral("  (SELECT min(P.RegionCode) FROM ClrPay P WHERE P.BnkCode=Lst.code AND COALESCE(P.Del,0)=0),"),
                 QStringLiteral("  (SELECT count(*) FROM BUHPROV P WHERE P.Table_Id='border' AND P.Doc_Id=Lst.code),"),
                 QStringLiteral("  ") + kSumExpr + QStringLiteral(", Lst.DateReg"),
                 QStringLiteral("FROM BANKDORDER Lst LEFT JOIN BANKHORDER Hdr ON Hdr.Code=Lst.HCode WHERE Lst.code IN ") + KeyList(lines)});
  struct TLine {
    QString NumDoc;
    TDateTime HDate;
    int CouCount = 0;
    int CouCode = 0;
    Currency Sum;
    TDateTime Date;
  };
  QMap<int, TLine> info;
  QStringList posted;
  QList<int> left;
  for (q.First(); !q.Eof(); q.Next()) {
    const int code = q.Fields(0)->AsInteger();
    // The values follow the order of the members of TLine. Fields 3 and 6 are left out, since they
    // are used only for the checks below.
    TLine l{q.Fields(1)->AsString().trimmed(), q.Fields(2)->AsDateTime(), q.Fields(4)->AsInteger(), q.Fields(5)->AsInteger(), q.Fields(7)->AsCurrency(),
            q.Fields(8)->AsDateTime()};
    // A line with several live parts has no single region to post to, so it is left out, as is one
    // flagged for deletion. A line without parts stays in. This test comes before the one for
    // entries, so a line left out here cannot stop the others.
    if (l.CouCount > 1 || q.Fields(3)->AsInteger() != 0) continue;
    // A line that has entries already is both reported and kept in info. It therefore stays
    // marked, and the user can see which rows the message means.
    if (q.Fields(6)->AsInteger() != 0)
      posted << QStringLiteral("№ ") + l.NumDoc + QStringLiteral(" от ") + l.HDate.ToDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    info.insert(code, l);
  }
  q.Close();
  // Walks the marked keys rather than the map, which is sorted by key, so the order of the marked
  // lines is kept for the posting.
  for (int k : lines)
    if (info.contains(k)) left << k;
  MarkOnly(left);
  // One line with entries stops the whole run before the template is shown, so nothing has been
  // written at this point.
  if (!posted.isEmpty()) {
    ShowMessage(QStringLiteral("Данные выписки уже содержат проводки. Генерация невозможна\r\n") + posted.join(QStringLiteral("\r\n")));
    return;
  }
  if (left.isEmpty()) {
    ShowMessage(QStringLiteral("Нет записей для генерации проводок"));
    return;
  }
  TTableRec tpl;
  // One template serves the whole run: it is filled and edited once, and number, date, sum and
  // region then come from the line.
  FillPostingTemplate(tpl);
  if (!EditTemplate || !EditTemplate(tpl)) return;
  // From the last marked line to the first; each line with its entries and log row in one
  // transaction, so a failure shows with the lines before it posted and this one untouched.
  TClrPostResult result = TClrPostResult::Posted;
  try {
    // The loop goes on only while the last result is Posted; any other result ends it, and the
    // lines not yet reached are left alone.
    for (auto it = left.rbegin(); it != left.rend() && result == TClrPostResult::Posted; ++it) {
      const TLine& l = info[*it];
      // With exactly one live part its region is passed on, with none 0 is passed. The entry gets
      // the date of the document, not that of the statement, which serves only the message above.
      result = PostClrEntries(tpl, *it, {TClrEntry{l.NumDoc, l.Date, l.Sum, PostingRegion(l.CouCount == 1 ? l.CouCode : 0)}}, true);
    }
  } catch (...) {
    // Lines handled before the failure are already posted, so the list is refreshed to show them
    // before the exception goes on to the caller.
    ReopenHere();
    throw;
  }
  // NotPosted ends without a message. AlreadyPosted can still come back here although the query
  // above found no entries, since PostClrEntries gives its own answer for the line.
  if (result != TClrPostResult::NotPosted)
    ShowMessage(result == TClrPostResult::AlreadyPosted ? QStringLiteral("Есть проводки") : QStringLiteral("Проводки добавлены"));
  ReopenHere();
}

/*
 * Builds the list of contract objects as two nested SELECTs and opens the object's or the
 * contract's form for the current row. Filter fields write their conditions against the aliases o
 * (AgrObj) and a (AgrHdr), so those conditions belong in the inner statement of ListSql; the
 * owner's name exists only as a computed column and is filtered outside, in BuildQuery, together
 * with the order. SetKind switches between objects and flats, and the filters, captions, rights
 * and SQL follow the stored kind. The filter fields and buttons must exist before it is called.
 * Commands find the row's keys in the open query and rebuild the list after a change.
 */
#include "GridAgo.h"

#include "AgrDisting.h"
#include "AgrFilters.h"
#include "AgrRecords.h"
#include "AgrRights.h"
#include "AgrStates.h"
#include "AgrSums.h"
#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Colors.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormAgo.h"
#include "FormAgrHead.h"
#include "Prompter.h"
#include "SetlOpeners.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtGui/QPainter>

namespace {

// Ignores case because one column is spelled differently from place to place: GetColumns gives
// "agrnum", while the tests here use "AgrNum".
bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// Joins a column description as title;field;width, so Col("Дом", "BldNum", 5) gives
// "Дом;BldNum;5". A semicolon inside a title would shift the parts after it.
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// Reads the contract afresh by its key and hands the record to the form. False means that the
// contract was not found or that the form reported no success, and in both cases OpenContract
// leaves the list as it is.
bool ShowContract(int Key, int Mode) {
  TAgrHRec rec;
  if (!rec.ReadByKey(Variant(std::int64_t(Key)))) return false;
  return ShowAgrHeadForm(Mode, &rec);
}

}  // namespace

// The order of the last steps matters: SetKind uses the filter fields and BtnChgAgr, so it comes
// after both have been made.
TGridAgo::TGridAgo(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridAgo"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrObj");
  KeyFields = QStringLiteral("ObjKey");
  SetStoreColumns(true);
  SetAutoSave(true);
  DefaultOrder = QStringLiteral("name");
  BtnChgAgr = AddButton("BtnChgAgr", QStringLiteral("Изм.дог."), QStringLiteral("Изменить договор"), 0);
  BtnViewAgr = AddButton("BtnViewAgr", QStringLiteral("Просм.дог."), QStringLiteral("Просмотр договора"), 0);
  connect(BtnChgAgr, &QAction::triggered, this, [this] { RunCommand([this] { OpenContract(actChange); }); });
  connect(BtnViewAgr, &QAction::triggered, this, [this] { RunCommand([this] { OpenContract(actView); }); });
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) {
    DrawCell(G, Col, Row, P, R, S);
  };
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    // Numbers of contracts line up on the right, which matches the way AddColumn sorts them.
    if (Same(Column->FieldName(), "AgrNum")) Alignment = taRightJustify;
  };
  CreateFilterFields();
  CollectActions();
  // FKind starts at 0, so this first call is not taken for a repeat of the current kind and sets
  // up captions, rights and filters in full.
  SetKind(1);
}

TGridAgo::~TGridAgo() = default;

// Adds the filter fields in the order in which they are to appear. A field without a parent tests
// a column of o or a directly; a field under a group tests a column of the group's related table.
void TGridAgo::CreateFilterFields() {
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  // Counting the fields already under the parent gives the position after the last one, so the
  // order of the statements below is the order of the fields.
  const auto atEnd = [flt](TFltField* Parent = nullptr) { return FltFieldCount(flt, Parent); };
  // The class is chosen by name and the result comes back as the base type. Callers that cast it
  // must cast to the very class they named, because static_cast checks nothing.
  const auto make = [&](const char* Class, TFltField* Parent, const QString& Field, const char* Title, const char* Name) {
    return CreateFltField(QLatin1String(Class), flt, Parent, Field, QString(), QString::fromUtf8(Title), QLatin1String(Name),
                          atEnd(Parent));
  };
  // Makes a lookup from the object's key to the objcode column of a table that can hold several
  // rows for one object. Fields put under it name the columns of that table without an alias.
  const auto group = [&](const char* Table, const char* Title, const char* Name) {
    auto* g = static_cast<TFltLook*>(make("TFltLook", nullptr, QStringLiteral("o.ObjKey"), Title, Name));
    g->RelTab = QLatin1String(Table);
    g->RelFld = QStringLiteral("objcode");
    g->SelectInJoin = false;
    g->Visible = true;
    return g;
  };
  // Keeps the condition that the field builds itself and adds Text after it, which is why the
  // texts passed in begin with AND. Text is captured by value, since the handler outlives this
  // method.
  const auto append = [](TFltField* F, const QString& Text) {
    F->OnSqlValue = [Text](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
      Value = Text;
      Replace = rsAppend;
    };
  };

  make("TFltBoolean", nullptr, QStringLiteral("O.PrmFlg"), "Только помещения", "FltPrmFlg");
  AddAgrNumFilter(flt, nullptr, atEnd(), QStringLiteral("A.AgrNum"));
  FltTypeCode = AddAghTypeFilter(flt, nullptr, atEnd(), QStringLiteral("A.TypeCode"));
  FltCorCode = AddFltSelect(flt, nullptr, atEnd(), QStringLiteral("FltCorCode"), QStringLiteral("Собственник из списка"), QString(),
                            QStringLiteral("a.corcode"), 1, false);
  // An owner's code means something only together with its reference: code 5 in reference 1 and
  // code 5 in reference 2 are different owners. The filter therefore gets the column that holds
  // the reference number as well.
  FltCorCode->FldSprNum = QStringLiteral("a.corspr");
  // "corname" is an alias of the inner SELECT list, and SQL does not let a WHERE clause of the
  // same SELECT use such an alias.
  FltName = AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltName"), QStringLiteral("Название собственника"), QString(),
                         QStringLiteral("corname"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  // The owner's name is in the work table only: the outer query applies it.
  FltName->ToSQL = false;
  FltAgrState = AddAgrStateFilter(flt, nullptr, atEnd(), QStringLiteral("A.CurStat"));
  FltObjState = AddAgoStateFilter(flt, nullptr, atEnd(), QStringLiteral("O.CurStat"));
  // An object's state depends on two columns, the contract's state and its own, so the usual test
  // of one column is replaced by terms built from the ticked codes.
  FltObjState->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    auto* bits = static_cast<TFltBits*>(F);
    std::vector<int> codes;
    for (int i = 0; i < bits->GetItemCount(); ++i)
      if (bits->GetItem(i).Checked) codes.push_back(bits->GetItem(i).Code);
    Value = ObjectStateTermsSql(codes, QStringLiteral("a.CurStat"), QStringLiteral("o.CurStat"), true);
    // The handler supplies the whole condition, so it has to apply the inversion too. Empty text
    // is left alone, because "(NOT )" would break the statement.
    if (!Value.isEmpty() && F->GetInverted()) Value = QStringLiteral("(NOT ") + Value + QLatin1Char(')');
    Replace = rsReplace;
  };
  auto* motv = static_cast<TFltBits*>(make("TFltBits", nullptr, QStringLiteral("o.Motv"), "Мат.ответственность", "FltMotv"));
  const QStringList motvItems{QStringLiteral("Нет;0"), QStringLiteral("Частичная;1"), QStringLiteral("Полная;2")};
  motv->SetChoiceList(&motvItems);
  // The witnesses' flag lives in the object's terms of the contract's current step.
  auto* needM = make("TFltBoolean", nullptr, QStringLiteral("o.ObjKey"), "Вскрытие с понятыми", "FltNeedM");
  // Yes gives "o.ObjKey IN (...)" and No gives "o.ObjKey NOT IN (...)". No thus also finds objects
  // that have no terms in the current step, which a plain comparison of the flag would miss. A
  // contract without a current step is matched with the rows of step 0.
  needM->OnSqlValue = [](TFltField* F, const QString&, QString& Value, TReplaceSql& Replace) {
    const bool on = static_cast<TFltBoolean*>(F)->Value;
    Value = QStringLiteral("(o.ObjKey ") + (on ? QString() : QStringLiteral("NOT ")) +
            QStringLiteral("IN (SELECT s.ObjCode FROM AgrObjSch s WHERE COALESCE(s.NeedM,0)<>0 AND s.HstCode=COALESCE(a.HstCode,0)))");
    Replace = rsReplace;
  };
  // This lookup starts from the contract's key, not the object's, so a matching privilege brings
  // in all listed objects of that contract.
  auto* priv = static_cast<TFltLook*>(make("TFltLook", nullptr, QStringLiteral("A.AgrKey"), "Дог. по льготам", "FltAgrKey"));
  priv->RelTab = QStringLiteral("agrprvlg");
  priv->RelFld = QStringLiteral("agrcode");
  priv->SelectInJoin = false;
  priv->Visible = true;
  AddPrvFilter(flt, priv, atEnd(priv), QStringLiteral("prvcode"));
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltObjName"), QStringLiteral("Наименование объекта"), QString(),
               QStringLiteral("o.Name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  AddRgnFilter(flt, nullptr, atEnd(), QStringLiteral("O.RgnCode"));
  AddStrFilter(flt, nullptr, atEnd(), QStringLiteral("O.StrCode"));
  AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltFlrNum"), QStringLiteral("Этаж"), QString(), QStringLiteral("O.FlrNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  make("TFltReal", nullptr, QStringLiteral("o.LstSum"), "Сумма по объекту", "FltLstSum");
  auto* prp = group("agrobjprp", "Код по свойствам", "FltPrp");
  AddPrpFilter(flt, prp, atEnd(prp), QStringLiteral("prpcode"));
  auto* lst = group("AgrObjLst", "Виды охраны", "FltObjKeyLst");
  // Guard lines are kept for each step of a contract. Without this condition a line of an earlier
  // step would match although the object no longer has it. Both fields of the group carry it,
  // because either can be switched on alone.
  const QString currentLines = QStringLiteral(" AND (AgrObjLst.hstcode=a.hstcode)");
  append(AddMnsFilter(flt, lst, atEnd(lst), QStringLiteral("mnscode")), currentLines);
  append(make("TFltBoolean", lst, QStringLiteral("ClcAlways"), "Есть всегда оплачиваемый вид охраны", "FltClcAlways"), currentLines);
  auto* cost = group("AgrObjSch", "Об. по сумме оц.", "FltObjKeySch");
  // The valuation is compared for the contract's current step alone. A missing step counts as 0 on
  // both sides, since NULL = NULL would not be true in SQL.
  append(make("TFltReal", cost, QStringLiteral("ObjCost"), "Сумма оценки", "FltObjCost"),
         QStringLiteral(" AND COALESCE(AgrObjSch.hstcode,0)=COALESCE(a.hstcode,0)"));
  make("TFltDate", nullptr, QStringLiteral("a.CurDate"), "Дата послед.изменений", "FltCurDate");
  // Uses the same table as the valuation group but adds no step condition, so the date, operation
  // and cause are looked for through the whole history of the object.
  auto* sch = group("AgrObjSch", "Изменения", "FltObjKey");
  make("TFltDate", sch, QStringLiteral("SgnDate"), "Дата изменения", "FltSgnDate");
  auto* oper = static_cast<TFltBits*>(make("TFltBits", sch, QStringLiteral("Oper"), "Операция", "FltOper"));
  // Items are written as text;code. The first one is put together from two pieces and reads
  // "Принят под охрану;1".
  const QStringList operItems{QStringLiteral("Принят ") + QStringLiteral("Под охрану").toLower() + QStringLiteral(";1"),
                              QStringLiteral("Изм.сост.;2"), QStringLiteral("Нов.перечень;3")};
  oper->SetChoiceList(&operItems);
  // A lookup inside a lookup: from the object to its terms in AgrObjSch, and from their hstcode to
  // the step in AgrHst, where the cause and the comment are kept.
  auto* hst = static_cast<TFltLook*>(make("TFltLook", sch, QStringLiteral("hstcode"), "Причина и комментарий", "FltSchHst"));
  hst->RelTab = QStringLiteral("AgrHst");
  hst->RelFld = QStringLiteral("hstkey");
  hst->SelectInJoin = false;
  hst->Visible = true;
  AddAgrCauseFilter(flt, hst, atEnd(hst), QStringLiteral("caucode"));
  AddFltString(flt, hst, atEnd(hst), QStringLiteral("FltHstComm"), QStringLiteral("Комментарий к изменениям"), QString(),
               QStringLiteral("comm"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  auto* key = AddFltString(flt, nullptr, atEnd(), QStringLiteral("FltAgrCode"), QStringLiteral("Код договора"), QString(),
                           QStringLiteral("o.agrcode"), 0);
  // The user types text, but o.agrcode holds an integer key, so the field is marked as numeric.
  key->IsNumeric = true;
}

// Any value except 2 becomes 1. A repeated call with the current kind returns at once and so keeps
// the owner filter and the caption as they are.
void TGridAgo::SetKind(int Kind) {
  if (Kind == FKind) return;
  FKind = Kind == 2 ? 2 : 1;
  FltTypeCode->SetKind(FKind);
  // The kind doubles as the number of the owner reference: 1 for Firm and 2 for Flat, as in
  // ListSql. An owner picked from the other reference would now point at an unrelated record, so
  // the filter is switched off first.
  if (FltCorCode->SprNum() != FKind) FltCorCode->SetIsOn(false);
  FltCorCode->SetSprNum(FKind);
  DesignCaption = QStringLiteral("Список ") + (FKind == 1 ? QStringLiteral("объектов") : QStringLiteral("квартир"));
  setWindowTitle(DesignCaption);
  static_cast<TDBFlt*>(Flt)->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  SetSubType(QString::number(FKind));
  const TAgrRights* rights = AgrRights();
  // Without a rights object nothing can be edited. The right is taken from the legal contracts for
  // kind 1 and from the individual ones for kind 2.
  const bool edit = rights && (FKind == 1 ? rights->LegalContractsAbove(1) : rights->IndividualContractsAbove(1));
  TActionSet set = MakeActionSet({actView, actFilter, actSort});
  if (edit) set.set(size_t(actChange));
  // Flats can be changed from this list but not deleted, whatever the user's rights are.
  if (edit && FKind == 1) set.set(size_t(actDelete));
  SetRights(set);
  SetActions(set);
  BtnChgAgr->setVisible(edit);
}

// Field names must match the aliases of ListSql apart from case; a column added here needs its
// counterpart there.
void TGridAgo::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Наименование", "name", 20) << Col("№ дог.", "agrnum", 30) << Col("Дата подп.", "sgndate", 10)
       << Col("Дата изм.", "curdate", 10) << Col("Сумма итого", "lstsum", 12) << Col("Ставка НДС", "TaxRate", 10)
       << Col("Сумма НДС", "TaxSum", 10) << Col("Всего с НДС", "AllSum", 12) << Col("Сумма повр.", "timesum", 10)
       << Col("Сумма УУ", "Plnsum", 10) << Col("Комментарий", "comm", 20) << Col("Собственник", "corname", 20)
       << Col("Телефон", "Phone", 20) << Col("Ст.дог.", "AgStName", 10) << Col("Ст.об.", "ObStName", 10) << Col("Улица", "StrName", 10)
       << Col("Город", "TwnName", 10) << Col("Район", "RgnName", 10) << Col("Дом", "BldNum", 5) << Col("Кв.(ком.)", "AprNum", 5)
       << Col("Этаж", "FlrNum", 5);
}

void TGridAgo::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // Contract numbers sort by value: "9" before "10".
  if (Same(FieldName, "AgrNum") || Same(FieldName, "DeptNum")) {
    // The width of 30 equals the length to which ListSql casts AgrNum, so the longest number still
    // fits.
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(FieldName, 30));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

// The kind is added to the user's conditions here, so it stays in force when no filter is on. The
// alias o ties the text to the inner statement.
void TGridAgo::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("o.Kind=") + SqlIntLiteral(FKind));
}

// Stat combines bits 4 and 8 of the object with bits 16 and 32 of the contract: an object with 4
// under a contract with 16 gives 20, and 0 means that neither has been signed. ExecuteAction and
// DrawCell rely on this packing. AllSum treats a missing VAT as 0, so 1000 with a VAT of 200 gives
// 1200, and without VAT stays 1000.
QString TGridAgo::ListSql() {
  QString where;
  GetWhereClause(where);
  // The columns keep the types a work table of the list once gave them, so that fields, formats
  // and saved layouts stay as they were.
  QString sql =
      QStringLiteral("SELECT CAST(o.ObjKey AS INT) ObjKey, CAST(o.PrmFlg AS SMALLINT) PrmFlg, CAST(o.Name AS VARCHAR(255)) Name,"
                     " CAST(o.AgrCode AS INT) AgrCode, CAST(a.AgrNum AS VARCHAR(30)) AgrNum, CAST(o.TwnCode AS INT) TwnCode,"
                     " CAST(o.RgnCode AS INT) RgnCode, CAST(o.StrCode AS INT) StrCode, CAST(") +
      AgrStateCaseSql(QStringLiteral("a.CurStat")) + QStringLiteral(" AS VARCHAR(15)) AgStName, CAST(") +
      ObjectOrContractStateCaseSql(QStringLiteral("x.Stat")) +
      QStringLiteral(" AS VARCHAR(15)) ObStName, CAST(st.name AS VARCHAR(100)) StrName, CAST(o.BldNum AS VARCHAR(15)) BldNum,"
                     " CAST(o.FlrNum AS VARCHAR(15)) FlrNum, CAST(o.AprNum AS VARCHAR(15)) AprNum, CAST(a.CorSpr AS SMALLINT) CorSpr,"
                     " CAST(CASE WHEN COALESCE(a.CorSpr,0)=0 THEN a.AppCode ELSE a.CorCode END AS INT) CorCode,") +
      // Owners of the two common kinds read by their keys, named as AllRef names them; the view
      // itself for any other reference. Each is looked up only for the rows of its kind.
      QStringLiteral(" CAST(CASE COALESCE(a.CorSpr,0) WHEN 0 THEN (SELECT ap.Name FROM AgrAPP ap WHERE ap.AppKey=a.AppCode)"
                     " WHEN 1 THEN (SELECT fm.name FROM Firm fm WHERE fm.code=a.CorCode)"
                     " WHEN 2 THEN (SELECT COALESCE(NULLIF(fl.FIO,''), NULLIF(concat_ws(' ', fl.family, fl.name, fl.patronymic),''))"
                     " FROM Flat fl WHERE fl.keycnt=a.CorCode)"
                     " ELSE (SELECT f.name FROM allref f WHERE f.codespr=a.corspr AND f.code=a.corcode LIMIT 1) END AS VARCHAR(200)) CorName,"
                     " CAST(a.CurStat AS INT) AgrStat, CAST(x.Stat AS INT) CurStat, CAST(o.LstSum AS NUMERIC(19,4)) LstSum,"
                     " CAST(tx.HdrSum AS NUMERIC(19,4)) HdrSum, CAST(tx.HdrTaxSum AS NUMERIC(19,4)) HdrTaxSum,"
                     " CAST(tx.TaxRate AS DOUBLE PRECISION) TaxRate, CAST(tx.TaxSum AS NUMERIC(19,4)) TaxSum,"
                     " CAST(COALESCE(tx.TaxSum,0)+COALESCE(o.LstSum,0) AS NUMERIC(19,4)) AllSum, CAST(o.TimeSum AS NUMERIC(19,4)) TimeSum,"
                     " CAST(o.PlnSum AS NUMERIC(19,4)) PlnSum, CAST(NULL AS DOUBLE PRECISION) PlnQnt, CAST(a.SgnDate AS TIMESTAMP(0)) SgnDate,"
                     " CAST(a.CurDate AS TIMESTAMP(0)) CurDate, CAST(tw.name AS VARCHAR(100)) TwnName, CAST(rg.name AS VARCHAR(100)) RgnName,"
                     " CAST(o.Comm AS VARCHAR(255)) Comm, CAST(a.HstCode AS INT) HstCode, CAST(") +
      (FKind == 2 ? QStringLiteral("ph.Phone") : QStringLiteral("NULL")) +
      QStringLiteral(" AS VARCHAR(50)) Phone"
                     " FROM AgrObj o LEFT OUTER JOIN AgrHdr a ON a.agrkey=o.agrcode"
                     " CROSS JOIN LATERAL (SELECT (COALESCE(o.CurStat,0) & 12) | (COALESCE(a.CurStat,0) & 48) AS Stat) x") +
      // The contract's sums of its current step (the pending ones while it was never signed)
      // and the object's share of its VAT.
      StepTaxJoinsSql(QStringLiteral("a"), QStringLiteral("a.HstCode"), QStringLiteral("o.LstSum"), QStringLiteral("tx")) +
      QStringLiteral(" LEFT OUTER JOIN reference tw ON tw.code=o.TwnCode LEFT OUTER JOIN reference rg ON rg.code=o.RgnCode"
                     " LEFT OUTER JOIN reference st ON st.code=o.StrCode");
  // A flat's phone is in its terms of the contract's current step (the pending ones while the
  // contract was never signed), not in whichever step's row comes first.
  if (FKind == 2)
    sql += QStringLiteral(" LEFT OUTER JOIN LATERAL (SELECT s.Phone FROM AgrObjSch s WHERE s.AgrCode=o.AgrCode AND s.ObjCode=o.ObjKey"
                          " AND COALESCE(s.HstCode,0)=COALESCE(a.HstCode,0) LIMIT 1) ph ON true");
  // The conditions have to follow the last join. The alias ph exists for flats alone, so the
  // SELECT list and the join must test the same kind. LIMIT 1 with ON true leaves one row per flat
  // and keeps a flat that has no phone.
  return sql + QLatin1Char(' ') + where;
}

// Assign at the end replaces the text that the base class has built.
void TGridAgo::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // One statement, sorted and read as it comes: the rows are not written to a table first.
  QStringList sql{QStringLiteral("SELECT * FROM (") + ListSql() + QStringLiteral(") t")};
  // Works on the finished rows of t, where corname is an ordinary column. A filter that is on but
  // yields no text must not leave a bare WHERE behind.
  if (FltName && FltName->GetIsOn())
    if (const QString c = FltName->GetSql(); !c.isEmpty()) sql << QStringLiteral("WHERE ") + c;
  // Sorting outside the inner statement allows computed columns such as AllSum or CorName in the
  // order.
  sql << order;
  qSelect->SQL().Assign(sql);
}

void TGridAgo::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (DataSet) SetTaxFieldFormats(DataSet, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
}

// True tells the caller that the action has been dealt with, even if the list was empty, a message
// was shown or the form was cancelled.
bool TGridAgo::ExecuteAction(int Action) {
  if (Action != actChange && Action != actDelete && Action != actView) return TGridTools::ExecuteAction(Action);
  if (!qSelect->Active() || qSelect->IsEmpty()) return true;
  // Contract or object bits set: the object was signed and lives on in the history.
  if (Action != actView && qSelect->FieldByName(QStringLiteral("CurStat"))->AsInteger() != 0) {
    ShowMessage((Action == actChange ? QStringLiteral("Изменить") : QStringLiteral("Удалить")) +
                QStringLiteral(" объект можно только до подписания."));
    return true;
  }
  const int key = qSelect->FieldByName(QStringLiteral("ObjKey"))->AsInteger();
  // The list shows a selection of columns with converted types, so the form gets a full record
  // read from the table. The row may have gone since the list was opened, hence the message below.
  TAgrObjRec obj(qSelect->DatabaseName());
  SetFieldOf(&obj, QStringLiteral("ObjKey"), Variant(std::int64_t(key)));
  if (!obj.Read()) {
    ShowMessage(QStringLiteral("Запись не найдена."));
    return true;
  }
  if (ShowAgoForm(Action, &obj, qSelect->FieldByName(QStringLiteral("HstCode"))->AsInteger()) && Action != actView) {
    // The key is noted before the list is rebuilt so that the cursor can return to the row. After
    // a deletion there is no row to return to.
    if (Action == actChange) LocateKey(Variant(std::int64_t(key)));
    Reopen();
  }
  return true;
}

void TGridAgo::OpenContract(int Mode) {
  if (!qSelect->Active() || qSelect->IsEmpty()) return;
  // One contract can have several objects in the list, so the object's key, not the contract's,
  // leads back to the same row.
  const int key = qSelect->FieldByName(QStringLiteral("ObjKey"))->AsInteger();
  if (ShowContract(qSelect->FieldByName(QStringLiteral("AgrCode"))->AsInteger(), Mode)) {
    LocateKey(Variant(std::int64_t(key)));
    Reopen();
  }
}

void TGridAgo::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  DrawDistinctionRowCell(G, {Col, Row}, P, R, State, [](TDataSet& Rec) -> TDistinctionLook {
    const TField* stat = Rec.FindField(QStringLiteral("CurStat"));
    const int packed = stat ? stat->AsInteger() : 0;
    // A guarded contract shows its object's state; any other its own.
    const int part = (packed & 240) == 16 ? 1 : 2;
    // Both parts contribute to the font, but one part gives the colour. For 20 (16+4) the contract
    // part is 16, so the object decides; for 36 (32+4) it is 32, so the contract decides.
    return {AgrDisting().FontStyleFor(packed, 1) | AgrDisting().FontStyleFor(packed, 2), AgrDisting().ColorFor(packed, part)};
  });
}

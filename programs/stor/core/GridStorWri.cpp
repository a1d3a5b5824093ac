/*
 * Lists stock lines written off against act lines, one row for each tie in StorLsnJoin, by way of
 * a temporary table rebuilt at each query. PrepareQuery sends one batch that creates the table,
 * fills it, removes rows outside the contract and address filters, and blanks repeated sums.
 * BuildQuery then reads the table, adds the reference names and sorts. The steps depend on that
 * order, and they must share one connection, since a temporary table is not visible to another.
 * From a row the user can open the stock document or, through StorActHooks, the act.
 */
#include "GridStorWri.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CouSection.h"
#include "CustomMainForm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormStorDoc.h"
#include "GridSMLsnEdit.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "StorFlt.h"
#include "StorListWindows.h"
#include "StorRec.h"
#include "WindowActions.h"

#include <QtCore/QPointer>

namespace {

// The titles are Cyrillic in UTF-8, which a Latin-1 conversion would garble; the plain ASCII keys
// go through QLatin1String instead.
QString L(const char* S) { return QString::fromUtf8(S); }

// Appends a date filter: the current field count is passed as its position, so the order of the
// calls is the order of the fields.
TFltField* AddDate(TDBFlt* Flt, const char* Title, const char* Key, const QString& Field) {
  auto* f = static_cast<TFltField*>(CreateFltField(QStringLiteral("TFltDate"), Flt, nullptr, Field, QString(), L(Title),
                                                   QLatin1String(Key), FltFieldCount(Flt, nullptr)));
  return f;
}

}  // namespace

TGridStorWri::TGridStorWri(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridStorWri"));
  DesignCaption = L("Журнал списания");
  setWindowTitle(DesignCaption);
  FTmp = StorWorkTableName(QStringLiteral("tmp_storwri_"));
  TDBFlt* flt = EnsureDBFlt(this);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The record behind a row is its stock document.
  KeyFields = QStringLiteral("KeyDoc");
  SetActions(MakeActionSet({actChange, actView, actFilter, actSort}));
  AskFilter = true;
  SetStoreColumns(true);
  // These names belong to the final SELECT, where l is the temporary table; the filters below use
  // the aliases of the filling query instead.
  DefaultOrder = QStringLiteral("NomName,l.LsnCode");
  // Doc, Nom, Sma and Def are aliases in the FROM list of FillTmp, and renaming one there breaks
  // the filters that use it.
  AddStorPlaceFilter(flt, QStringLiteral("Doc.Place"));
  AddStorNomShifrFilter(flt, QStringLiteral("Nom.Shifr"));
  AddStorNomNameFilter(flt, QStringLiteral("Nom.Name"));
  AddDate(flt, "Дата акта", "FltSmaRegDate", QStringLiteral("Sma.RegDate"));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltSmaRegNum"), L("Акт"), QString(), QStringLiteral("Sma.RegNum"),
               FltOpt(fsoSubLStr));
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltDocName"), L("Тип док-та"), QString(), QStringLiteral("Def.Name"),
               FltOpt(fsoSubMStr));
  // The cast is unchecked and relies on the date filter being derived from TFltNumeric.
  if (auto* d = static_cast<TFltNumeric*>(AddDate(flt, "Дата док-та", "FltDocDateReg", QStringLiteral("Doc.DateReg")))) d->SetMinOn(true);
  if (TFltField* n = AddStorDocNumFilter(flt, QStringLiteral("Doc.NumReg"))) n->Title = L("Документ");
  AddStorRspSrcFilter(nullptr, flt, QStringLiteral("Doc."), QStringLiteral("RspSrc"));
  AddStorSklSrcFilter(nullptr, flt, QStringLiteral("Doc."), QStringLiteral("SklSrc"));
  // These narrow the filled table: their columns exist only there.
  FltCntRegDate = AddDate(flt, "Дата договора", "FltCntRegDate", QStringLiteral("CntRegDate"));
  // COALESCE matters because FillTmp negates the condition to delete rows. On a null number the
  // test would give null, its negation null again, and the row would stay; as an empty string it
  // gives a plain true or false.
  FltCntRegNum = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltCntRegNum"), L("Договор"), QString(),
                              QStringLiteral("COALESCE(CntRegNum,'')"), FltOpt(fsoSubLStr));
  FltAddress = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAddress"), L("Адрес"), QString(),
                            QStringLiteral("COALESCE(Address,'')"), FltOpt(fsoSubMStr));
  // Kept out of the general condition, these three are read one by one in FillTmp for its DELETE.
  for (TFltField* f : {FltCntRegDate, FltCntRegNum, FltAddress}) f->ToSQL = false;
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltObjName"), L("Объект"), QString(), QStringLiteral("Sma.ObjName"),
               FltOpt(fsoSubMStr));
  AddCouFilter(flt, QStringLiteral("Doc.Reg"));
  // The two standard buttons get new meanings: change opens the stock document, view opens the
  // act.
  BtnChange->setText(L("Документ"));
  BtnChange->setToolTip(L("Просмотр документа STOR"));
  BtnChange->setProperty("tag", 2004);
  BtnView->setText(L("Акт"));
  BtnView->setToolTip(L("Просмотр акта выполненных работ"));
  CollectActions();
  // "Акт" shows the act, not the row's record.
  disconnect(BtnView, &QAction::triggered, nullptr, nullptr);
  connect(BtnView, &QAction::triggered, this, [this] { RunCommand([this] { ShowAct(); }); });
  // The hook may be unset, so it is tested before the call; unset or answering false, it leaves
  // the act button hidden and disabled.
  const bool acts = StorActHooks::ActsInUse && StorActHooks::ActsInUse();
  BtnView->setVisible(acts);
  BtnView->setEnabled(acts);
  resize(1100, 480);
}

// Closing comes first because PostgreSQL will not drop a table that an open query of the session
// is reading. IF EXISTS allows for a window that never ran its query.
TGridStorWri::~TGridStorWri() {
  try {
    qSelect->Close();
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + FTmp});
  } catch (...) {
    // A lost connection took the temporary table with it.
  }
}

TFldsRec* TGridStorWri::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TStorDocRec(CurrentDatabaseName());
}

bool TGridStorWri::ShowEditForm(int Action, TAmbForm* Form) {
  (void)Form;
  // Change and view are both accepted and both end in viewing the document; other actions are
  // refused.
  if (Action != actChange && Action != actView) return false;
  auto* doc = dynamic_cast<TStorDocRec*>(DataRec);
  // The journal shows what was written off; the document itself is only looked at here.
  return doc && TFormStorDoc::EditDocument(actView, doc, this);
}

void TGridStorWri::ShowAct() {
  TDataSet* ds = GetDataSet();
  // A missing, closed or empty data set gives 0, the same value that stands for a row without an
  // act.
  const int key = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("HSrcId"))->AsInteger() : 0;
  if (key == 0) {
    ShowMessage(L("Нет акта"));
    return;
  }
  // An unset hook and a hook that returns false lead to the same message.
  if (!StorActHooks::ShowAct || !StorActHooks::ShowAct(key, this)) ShowMessage(L("Невозможно прочитать акт"));
}

// Adds statements to the batch without running them. The table is dropped and made anew at each
// query, so the type of DocNumReg follows the current section's number format.
void TGridStorWri::DeclareTmp(QStringList& Sql) const {
  TStorSection* s = FindStorSection();
  const QString numType = s ? s->NumRegSqlType() : QStringLiteral("VARCHAR(20)");
  Sql << QStringLiteral("DROP TABLE IF EXISTS ") + FTmp + QLatin1Char(';')
      << QStringLiteral("CREATE TEMP TABLE ") + FTmp +
             QStringLiteral("(DocCode INT,LsnCode INT,HSrcId INT,SrcId INT,LsjCnt NUMERIC(28,3),SmaRegNum VARCHAR(20),"
                            "SmaRegDate TIMESTAMP(0),SmaCloseDate TIMESTAMP(0),ObjName VARCHAR(255),Address VARCHAR(300),"
                            "CntRegNum VARCHAR(20),CntRegDate TIMESTAMP(0),SmaCorSpr INT,SmaCorCode INT,SmaRspCode INT,"
                            "SmnCnt NUMERIC(28,3),SmnCost NUMERIC(19,4),SmnSum NUMERIC(19,4),DefCode INT,PacSrc INT,"
                            "CostSrc NUMERIC(19,4),SumSrc NUMERIC(19,4),CostDst NUMERIC(19,4),SumDst NUMERIC(19,4),DocNumReg ") +
             numType +
             QStringLiteral(",DocDateReg TIMESTAMP(0),DocName VARCHAR(70),RspName VARCHAR(120),SklName VARCHAR(120),NomShifr VARCHAR(30),"
                            "NomName VARCHAR(255),AccSrc VARCHAR(30),AccDst VARCHAR(30));");
}

// Adds three steps to the batch: insert the ties, delete those outside the contract and address
// filters, then blank repeated sums. Blanking must come last. If a stock line is tied to acts 1
// and 2 and the filter keeps only act 2, blanking first would leave the sum on the deleted row and
// nothing on the one shown.
void TGridStorWri::FillTmp(QStringList& Sql) {
  QString where;
  GetWhere(where);
  // Columns and expressions pair up by position, so both lists must change together. Address parts
  // are joined with fixed separators: town T, no district, street S, building 5, flat 7 give
  // "T,,S,5-7", and no parts at all give ",,,-", which NULLIF turns into null. The outer joins
  // keep a tie whose act, contract or reference is absent. The user's filter is bracketed so that
  // an OR in it cannot let in ties to tables other than smlsn.
  Sql << QStringLiteral("INSERT INTO ") + FTmp +
             QStringLiteral("(DocCode,LsnCode,HSrcId,SrcId,LsjCnt,SmaRegNum,SmaRegDate,SmaCloseDate,ObjName,SmaCorSpr,SmaCorCode,"
                            "SmaRspCode,SmnCnt,SmnCost,SmnSum,Address,CntRegNum,CntRegDate,DefCode,PacSrc,CostSrc,SumSrc,CostDst,SumDst,"
                            "DocNumReg,DocDateReg,DocName,RspName,SklName,NomShifr,NomName,AccSrc,AccDst)")
      << QStringLiteral("SELECT Lsj.DocCode,Lsj.LsnCode,Lsj.HSrcId,Lsj.SrcId,Lsj.Cnt,Sma.RegNum,Sma.RegDate,Sma.CloseDate,Sma.ObjName,")
      << QStringLiteral("Sma.CorSpr,Sma.CorCode,Sma.RspCode,Smn.Cnt,Smn.Cost,Smn.AllSum,")
      // Town, district, street and building-flat; nothing at all gives no address.
      << QStringLiteral("NULLIF(COALESCE(Twn.Name,'')||','||COALESCE(Rgn.Name,'')||','||COALESCE(Str.Name,'')||','||"
                        "rtrim(COALESCE(Sma.BldNum,''))||'-'||rtrim(COALESCE(Sma.AprNum,'')),',,,-'),")
      << QStringLiteral("Cnt.RegNum,Cnt.RegDate,Lsn.DefCode,Lsn.PacSrc,Lsn.CostSrc,Lsn.SumSrc,Lsn.CostDst,Lsn.SumDst,Doc.NumReg,Doc.DateReg,")
      << QStringLiteral("Def.Name,'('||COALESCE(Rsp.Shifr,'')||')'||COALESCE(Rsp.Name,''),'('||COALESCE(Skl.Shifr,'')||')'||COALESCE(Skl.Name,''),")
      << QStringLiteral("Nom.Shifr,Nom.Name,Lsn.AccSrc,Lsn.AccDst")
      << QStringLiteral("FROM StorLsnJoin Lsj") << QStringLiteral("LEFT OUTER JOIN SmLsn Smn ON Lsj.SrcId=Smn.LsnKey")
      << QStringLiteral("LEFT OUTER JOIN SmHdr Sma ON Lsj.HSrcId=Sma.HdrKey")
      << QStringLiteral("LEFT OUTER JOIN Reference Twn ON Sma.TwnCode=Twn.Code")
      << QStringLiteral("LEFT OUTER JOIN Reference Rgn ON Sma.RgnCode=Rgn.Code")
      << QStringLiteral("LEFT OUTER JOIN Reference Str ON Sma.StrCode=Str.Code")
      << QStringLiteral("LEFT OUTER JOIN SmCnt Cnt ON Sma.CntCode=Cnt.CntKey")
      << QStringLiteral("LEFT OUTER JOIN stordoc Doc ON Lsj.DocCode=Doc.KeyDoc")
      << QStringLiteral("LEFT OUTER JOIN AllRef Rsp ON Rsp.codespr=3 AND Doc.RspSrc=Rsp.Code")
      << QStringLiteral("LEFT OUTER JOIN Reference Skl ON Doc.SklSrc=Skl.Code")
      << QStringLiteral("LEFT OUTER JOIN storlsn Lsn ON Lsj.LsnCode=Lsn.KeyLsn")
      << QStringLiteral("LEFT OUTER JOIN stordocdef Def ON Def.keydoc=Lsn.DefCode")
      << QStringLiteral("LEFT OUTER JOIN Nomenclature Nom ON Nom.KeyNom=Lsn.NomSrc")
      << QStringLiteral("WHERE lower(Lsj.SrcTbl)='smlsn'") + (where.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + where + QLatin1Char(')')) +
             QLatin1Char(';');
  QStringList after;
  for (TFltField* f : {FltCntRegDate, FltCntRegNum, FltAddress})
    if (const QString c = OnFieldCondition(f); !c.isEmpty()) after << QLatin1Char('(') + c + QLatin1Char(')');
  // A row must meet every switched-on condition to stay: with number and address both set, one
  // that matches the number but fails the address is deleted. With none set there is no DELETE.
  if (!after.isEmpty()) Sql << QStringLiteral("DELETE FROM ") + FTmp + QStringLiteral(" WHERE NOT (") + after.join(QStringLiteral(" AND ")) + QStringLiteral(");");
  // A row is a tie: a stock line written off for two act lines (or an act line from two stock
  // lines) keeps its own quantity and sums on its first row only, so that no total counts them twice.
  const auto once = [&](const char* Line, const char* Cols) {
    Sql << QStringLiteral("UPDATE ") + FTmp + QStringLiteral(" t SET ") + QLatin1String(Cols) +
               QStringLiteral(" FROM (SELECT ctid c,row_number() OVER (PARTITION BY %1 ORDER BY DocCode,LsnCode,HSrcId,SrcId,ctid) n FROM ")
                   .arg(QLatin1String(Line)) +
               FTmp + QStringLiteral(" WHERE %1 IS NOT NULL) d WHERE t.ctid=d.c AND d.n>1;").arg(QLatin1String(Line));
  };
  // Prices stay on each row, and so does LsjCnt, which is the quantity of the tie itself and may
  // be added up.
  once("LsnCode", "SumSrc=NULL,SumDst=NULL");
  // The act line's quantity is cleared along with its sum, since both belong to the line and not
  // to the tie.
  once("SrcId", "SmnCnt=NULL,SmnSum=NULL");
}

void TGridStorWri::DropTmp(QStringList& Sql) const { Sql << QStringLiteral("DROP TABLE IF EXISTS ") + FTmp + QLatin1Char(';'); }

void TGridStorWri::PrepareQuery() {
  QStringList sql;
  DeclareTmp(sql);
  FillTmp(sql);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The batch runs on the database name of qSelect, which reads the table afterwards; the base
  // class is called once the rows are in place.
  RunQueryLines(&q, false, sql);
  TGridToolBar::PrepareQuery();
}

void TGridStorWri::GetOrderBy(QString& Text) {
  TGridToolBar::GetOrderBy(Text);
  // BuildQuery appends more sort columns after a comma, so an empty order here would produce
  // invalid SQL.
  if (Text.trimmed().isEmpty()) Text = DefaultOrder;
}

void TGridStorWri::BuildQuery() {
  TGridToolBar::BuildQuery();
  QString order;
  GetOrderBy(order);
  // Replaces whatever text the base class built. DocCode is renamed KeyDoc to match KeyFields, and
  // HSrcId is selected for ShowAct. The alias appears as both l and L, which PostgreSQL treats
  // alike because unquoted names fold to lower case.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT l.LsnCode,l.DocCode KeyDoc,L.HSrcId,L.SmaRegNum,L.SmaRegDate,L.ObjName,L.NomShifr,L.NomName,Ei.Name EiName,"),
       QStringLiteral("L.SmnCnt,L.SmnCost,L.SmnSum,l.LsjCnt,L.CostSrc,L.SumSrc,L.CostDst,L.SumDst,l.DocNumReg,l.DocDateReg,L.DocName,"),
       QStringLiteral("L.RspName,L.SklName,L.AccSrc,L.AccDst,L.SmaCloseDate,L.Address,L.CntRegNum,L.CntRegDate,"),
       QStringLiteral("rtrim(COALESCE(Cor.Shifr,''))||COALESCE(Cor.Name,'') CorName,rtrim(COALESCE(Mat.Shifr,''))||COALESCE(Mat.Name,'') MatName"),
       QStringLiteral("FROM ") + FTmp + QStringLiteral(" l"), QStringLiteral("LEFT OUTER JOIN Reference Ei ON l.PacSrc=Ei.Code"),
       QStringLiteral("LEFT OUTER JOIN AllRef Cor ON l.SmaCorSpr=Cor.codespr AND l.SmaCorCode=Cor.Code"),
       QStringLiteral("LEFT OUTER JOIN AllRef Mat ON Mat.codespr=3 AND L.SmaRspCode=Mat.Code"),
       // Rows equal in the order follow the ties, so that a tie's first row is the one with its sums.
       QStringLiteral("ORDER BY ") + order + QStringLiteral(",l.DocCode,l.LsnCode,L.HSrcId,L.SrcId")});
}

void TGridStorWri::GetColumns(QStringList& List) {
  List.clear();
  // Items are title, field and width, and each field must be a name from the SELECT of BuildQuery.
  // The credit column shows the source account and the debit column the destination account.
  // KeyDoc and HSrcId have no column, though opening the document or the act depends on them.
  for (const char* c :
       {"Акт;SmaRegNum;10", "Дата(акт);SmaRegDate;10", "Шифр;NomShifr;9", "Наименование;NomName;30", "Кол-во(акт);SmnCnt;10",
        "Цена(акт);SmnCost;10", "Сумма(акт);SmnSum;10", "Списано;LsjCnt;10", "ЕИ;EiName;4", "Цена(карт);CostSrc;12", "Сумма(карт);SumSrc;12",
        "Цена(док);CostDst;12", "Сумма(док);SumDst;12", "Документ;DocNumReg;10", "Дата(док);DocDateReg;10", "Тип док.;DocName;10",
        "Выдал;RspName;15", "Склад;SklName;15", "Кредит;AccSrc;10", "Дебет;AccDst;10", "Закрыт(акт);SmaCloseDate;10", "Объект;ObjName;15",
        "Адрес;Address;15", "Договор;CntRegNum;10", "Дата(дог);CntRegDate;10", "Собственник;CorName;15", "Мат.ответ.;MatName;15"})
    List << QString::fromUtf8(c);
}

TGridStorWri* OpenStorWri() { return RunKeptList<TGridStorWri>(0); }

/*
 * Lists the notices of AmbNotice with the sums of their entries, and prints a single notice as a
 * report. Opening a list goes through SetQueryActive to PrepareQuery, which fills a temporary
 * table under the where clause, totals it and then opens the select that BuildQuery writes over
 * that table; hence filters speak of Doc and columns of Tmp. An added notice is stored before its
 * window opens, and FCreatedId carries that fact from CheckAction to SetupEditForm and
 * AfterEditForm. The variants at the end change which notices are picked, which actions are
 * offered and what deletion means. Printing stands apart, with two temporary tables of its own.
 */
#include "GridNotice.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BillKinds.h"
#include "Budget.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FltField.h"
#include "FltString.h"
#include "FltSelect.h"
#include "FormNotice.h"
#include "Notice.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "ReportConfig.h"
#include "TempTableBuild.h"
#include "XLObject.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

#include <QtCore/QDate>
#include <QtWidgets/QMenu>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>

namespace {

// A temporary table belongs to one database session, so the fixed name does not clash with the
// tables of other sessions. Within a session the lists share it.
const QString kTmp = QStringLiteral("tmp_notice");

QString N(int V) { return SqlIntLiteral(V); }
QString S(const QString& V) { return SqlStrLiteral(V); }

// The text starts with a space so that it can be appended to a FROM clause directly. Without the
// reference it is empty, and RefName then selects a NULL that needs no join.
QString RefJoin(int Number, const QString& Alias, const QString& Key) {
  TCustomRef* ref = CurrentRefList().FindOrCreate(Number);
  return ref ? QStringLiteral(" ") + ref->GetJoin(Alias, Key) : QString();
}
// The column exists under the name As even when the reference cannot be had, so the grid's column
// list and sorting stay valid. The leading comma lets the result follow another column.
QString RefName(int Number, const QString& Alias, const QString& As) {
  TCustomRef* ref = CurrentRefList().FindOrCreate(Number);
  return ref ? QStringLiteral(",") + ref->QualifiedName(Alias) + QStringLiteral(" ") + As : QStringLiteral(",NULL::text ") + As;
}

const QString kReportName = QStringLiteral("Изв.");
const QString kLstTmp = QStringLiteral("tmp_noticeprnlst");
const QString kPrvTmp = QStringLiteral("tmp_noticeprnprv");

// The registration runs while the program's static objects are initialized; the returned flag only
// gives the lambda a variable to initialize. kReportName has to stay above it, because objects in
// one source file are initialized from top to bottom.
const bool GCfgRegistered = [] {
  RegisterRepCfg(kReportName, {.Caption = QStringLiteral("Извещение")});
  return true;
}();

// The printed notice: its header, the centres' people, and each line with the entries matched to
// it (a stock document's by material and sum, an asset movement's also by the card's number, any
// other notice's by position).
class TDopReport : public TXLObjectSimple {
public:
  explicit TDopReport(QObject* Owner = nullptr)
      : TXLObjectSimple(Owner), FHdr(std::make_unique<TAmbQuery>()), FList(std::make_unique<TAmbQuery>()) {
    Arm = QStringLiteral("invoice");
    Comm = QStringLiteral("Извещение");
    SetReportName(kReportName);
  }
  // Must be set before Prepare or Execute, which take the notice from here.
  int NoticeId = 0;

  // False when the clerk declines to print an asset notice with lines lacking entries.
  bool Prepare() {
    const QString id = N(NoticeId);
    const QString db = CurrentDatabaseName();
    FHdr->Close();
    FHdr->SetDatabaseName(db);
    FHdr->SQL().Assign({QStringLiteral("SELECT Doc.Id,Doc.NumReg,Doc.DateReg,Doc.NumBil,Doc.MY,Doc.Comm,Doc.SrcReg,Doc.DstReg,Doc.Doc_Id,"
                                       "Doc.Table_Id,Doc.BudCode FROM AmbNotice Doc WHERE Doc.Id=") + id});
    RunQuery(FHdr.get(), true);
    // A notice that is not found also gives false, and Execute then does nothing.
    if (FHdr->IsEmpty()) return false;
    const QString table = FHdr->FieldByName(QStringLiteral("Table_Id"))->AsString().toLower();
    const QString doc = N(FHdr->FieldByName(QStringLiteral("Doc_Id"))->AsInteger());
    TXLReport* r = Report();
    // Parameters and sources of an earlier run are dropped first, so preparing the same report
    // twice does not pile them up.
    r->ClearParams();
    r->DataSources.clear();
    const QString comm = FHdr->FieldByName(QStringLiteral("Comm"))->AsString().trimmed();
    r->SetParam(QStringLiteral("Comm"), Variant(comm.isEmpty() ? QString() : QStringLiteral("Примечание: ") + comm));
    TAmbQuery q;
    q.SetDatabaseName(db);
    // The side is the prefix of both the column and the parameters: "Src" reads SrcReg and sets
    // SrcFIO, SrcBuhFIO, SrcBuhDol and SrcName. A centre that is not found sets them to empty
    // strings, so nothing is left unset for the template.
    for (const char* side : {"Src", "Dst"}) {
      q.Close();
      RunQueryLines(&q, true, {QStringLiteral("SELECT Frm.FIO,Frm.BuhFIO,Frm.BuhDol,Frm.Name FROM AmbReg Cou LEFT JOIN Firm Frm ON Frm.Code=Cou.FirmCode "
                                              "WHERE Cou.Id=") +
                               N(FHdr->FieldByName(QLatin1String(side) + QStringLiteral("Reg"))->AsInteger())});
      for (const char* f : {"FIO", "BuhFIO", "BuhDol", "Name"})
        r->SetParam(QLatin1String(side) + QLatin1String(f), Variant(q.IsEmpty() ? QString() : q.FieldByName(QLatin1String(f))->AsString().trimmed()));
    }
    q.Close();
    const TDateTime my = FHdr->FieldByName(QStringLiteral("MY"))->AsDateTime();
    r->SetParam(QStringLiteral("ZaPer"), Variant(QStringLiteral("за ") + (my.IsZero() ? QString() : FormatDateTime(QStringLiteral("mmmm yyyy"), my))));
    // Stays empty when there is no budget reference, the code is not found or the record has no
    // name field; the parameter is set in each case.
    QString bud;
    if (TCustomRef* ref = BudgetRef(); ref && ref->ReadByCode(Variant(FHdr->FieldByName(QStringLiteral("BudCode"))->AsInteger())))
      if (const TFldRec* name = ref->Record()->FindField(QStringLiteral("name"))) bud = name->GetAsString().trimmed();
    r->SetParam(QStringLiteral("Bud"), Variant(bud));

    // Each branch below must select the same ten columns in the same order, because they get their
    // names by position in E(NomCode,Descr,...) further down. The match text is a condition
    // between a notice line, Src, and an entry, Dst.
    QString entries, match;
    if (table == kNoticeStorDoc) {
      entries = QStringLiteral("SELECT Lsn.NomSrc,Nom.Name,Prv.SumPrv,Prv.Deb,Prv.Cre,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,Prv.KeyProv "
                               "FROM storlsn Lsn LEFT JOIN Nomenclature Nom ON Nom.KeyNom=Lsn.NomSrc JOIN BUHPROV Prv ON Lsn.KeyLsn=Prv.Doc_Id "
                               "AND Prv.Table_Id='storlsn' WHERE Lsn.DocCode=") + doc;
      match = QStringLiteral("Src.NomCode=Dst.NomCode AND Src.SumBase=Dst.SumPrv");
    } else if (table == kNoticeMfMoveDoc) {
      // The material is the KrCodeNom of the movement, or DbCodeNom when that is null or zero: 0
      // and 17 give 17, 12 and 17 give 12. The card's number travels in the Descr column for the
      // match below.
      entries = QStringLiteral("SELECT CASE WHEN COALESCE(Mov.KrCodeNom,0)=0 THEN COALESCE(Mov.DbCodeNom,0) ELSE Mov.KrCodeNom END,"
                               "Mov.OfcNum::text,Prv.SumPrv,Prv.Deb,Prv.Cre,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,Prv.KeyProv "
                               "FROM MFMove Mov JOIN BUHPROV Prv ON Mov.i_key=Prv.Doc_Id AND Prv.Table_Id='mfmove' WHERE Mov.DocCode=") + doc;
      // The line's description has to begin with the card's number and a space. Card 104 thus
      // matches "104 Table" but not "1045 Table", which a pattern without the space would let
      // through.
      match = QStringLiteral("Src.NomCode=Dst.NomCode AND Src.SumBase=Dst.SumPrv AND Src.Descr LIKE Dst.Descr||' %'");
    } else {
      entries = QStringLiteral("SELECT NULL::int,NULL::text,Prv.SumPrv,Prv.Deb,Prv.Cre,Prv.DebCBC,Prv.DebCOSGU,Prv.CreCBC,Prv.CreCOSGU,Prv.KeyProv "
                               "FROM BUHPROV Prv WHERE Prv.HDoc_Id=") + id + QStringLiteral(" AND Prv.HTable_Id='notice'");
      // Here Id is the row number given when the temporary tables are filled. The third line by
      // material, description and sum is paired with the third entry by KeyProv, whatever their
      // amounts are.
      match = QStringLiteral("Src.Id=Dst.Id");
    }
    // A return inside the lambdas leaves only the innermost one, so the clerk's refusal is carried
    // out to the end of Prepare in this flag.
    bool go = true;
    RunDroppingTable(&q, kLstTmp, [&] {
      RunDroppingTable(&q, kPrvTmp, [&] {
        // Tables left over in the session from an earlier run would make the CREATE statements
        // below fail.
        DropTableQuiet(&q, kLstTmp);
        DropTableQuiet(&q, kPrvTmp);
        RunQueryLines(&q, false,
                      {QStringLiteral("CREATE TEMP TABLE ") + kLstTmp +
                           QStringLiteral(" AS SELECT row_number() OVER (ORDER BY NomCode,Descr,SumBase)::int Id,NomCode,SumBase,Descr FROM "
                                          "(SELECT DISTINCT COALESCE(NomCode,0) NomCode,SumBase,left(Descr,100) Descr FROM AmbNoticeLst WHERE HdrCode=") +
                           id + QStringLiteral(") L;"),
                       QStringLiteral("CREATE TEMP TABLE ") + kPrvTmp +
                           QStringLiteral(" AS SELECT row_number() OVER (ORDER BY E.KeyProv)::int Id,NULL::int LstCode,E.* FROM (") + entries +
                           QStringLiteral(") E(NomCode,Descr,SumPrv,Deb,Cre,DebCBC,DebCOSGU,CreCBC,CreCOSGU,KeyProv);"),
                       QStringLiteral("UPDATE ") + kPrvTmp + QStringLiteral(" Dst SET LstCode=(SELECT MIN(Src.Id) FROM ") + kLstTmp +
                           QStringLiteral(" Src WHERE ") + match + QStringLiteral(");")});
        // Only asset movements are checked. One line without an entry is enough to ask, hence the
        // LIMIT 1.
        if (table == kNoticeMfMoveDoc) {
          q.Close();
          RunQueryLines(&q, true, {QStringLiteral("SELECT Lst.Id FROM ") + kLstTmp + QStringLiteral(" Lst LEFT JOIN ") + kPrvTmp +
                                   QStringLiteral(" Prv ON Prv.LstCode=Lst.Id WHERE Prv.Id IS NULL LIMIT 1")});
          const bool missing = !q.IsEmpty();
          q.Close();
          if (missing && !AskYesNo(QStringLiteral("Есть позиции без проводок, печатаем?"), QString(), false)) {
            go = false;
            return;
          }
        }
        FList->Close();
        FList->SetDatabaseName(db);
        // The full join prints lines without entries as well as entries without a line; the latter
        // sort under 9999, after the numbered lines below that. A line with two entries appears
        // twice, once with each sum. Empty parts of an account are skipped together with their
        // dash: '', '20' and '340' give "20 - 340".
        FList->SQL().Assign(
            {QStringLiteral("SELECT lst.Descr,prv.SumPrv SumBase,prv.DebCBC,prv.Deb,prv.DebCOSGU,prv.CreCBC,prv.Cre,prv.CreCOSGU,"
                            "concat_ws(' - ',NULLIF(prv.DebCBC,''),NULLIF(prv.Deb,''),NULLIF(prv.DebCOSGU,'')) debet,"
                            "concat_ws(' - ',NULLIF(prv.CreCBC,''),NULLIF(prv.Cre,''),NULLIF(prv.CreCOSGU,'')) credit FROM ") +
                 kLstTmp + QStringLiteral(" lst FULL OUTER JOIN ") + kPrvTmp +
                 QStringLiteral(" prv ON lst.Id=prv.LstCode ORDER BY CASE WHEN lst.Id IS NULL THEN 9999 ELSE lst.Id END,prv.Id")});
        // Has to be opened in here, while both temporary tables exist; the report reads the rows
        // later.
        RunQuery(FList.get(), true);
      });
    });
    if (!go) return false;
    r->AddSource(FHdr.get(), QStringLiteral("Hdr"), QStringLiteral("Hdr"));
    r->AddSource(FList.get(), QStringLiteral("List"), QStringLiteral("Lst"));
    return true;
  }

  void Execute(bool Print, bool Dialog) override {
    // The base class builds the report from the sources Prepare has added, so a false result must
    // stop it here.
    if (Prepare()) TXLObjectSimple::Execute(Print, Dialog);
  }

private:
  // Both queries are members because the report is handed plain pointers to them and reads them
  // after Prepare has returned.
  std::unique_ptr<TAmbQuery> FHdr;
  std::unique_ptr<TAmbQuery> FList;
};

}  // namespace

// False means that no report was built: the template did not load, the notice was not found or the
// clerk declined. For an asset movement Prepare may put its question on the screen, so a caller
// should not expect this to run silently.
bool PrepareNoticePrint(int NoticeId, const QString& FileName) {
  TDopReport rep;
  rep.NoticeId = NoticeId;
  if (!rep.LoadTemplate() || !rep.Prepare()) return false;
  rep.BuildReport(false, FileName, false, false);
  return true;
}

// Kind comes from the menu item made in the constructor. Kind 1 runs Execute with Print set;
// another kind that StartXLReportKind lets through runs it without. With no current row the key is
// null and nothing is printed.
void TGridNotice::NoticeReportClick(int Kind) {
  TDopReport rep;
  if (!StartXLReportKind(rep, Kind, {1, 2})) return;
  Variant key;
  GetCurrentKey(key);
  if (key.IsNull()) return;
  ReloadCurrentRecord();
  rep.NoticeId = key.ToInt();
  rep.Execute(Kind == 1, rep.DialogPrint);
}

TGridNotice::TGridNotice(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridNotice"));
  DesignCaption = QStringLiteral("Извещения");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The temporary table is filled through QTmp and read through qSelect, so both must work on the
  // same database.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  QTmp->SetParamCheck(false);
  qSelect->SetParamCheck(false);
  KeyFields = QStringLiteral("Id");
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormNotice>();
  // The list's own record, there also when the list is shown without Execute.
  FRec = std::make_unique<TNoticeRec>(qSelect->DatabaseName());
  // The list gets a plain pointer, while FRec keeps the ownership.
  SetRecord(FRec.get());
  // The full set applies unless the current arm has a Notice section, whose own rights then
  // replace it. Filter and refresh are granted either way and selection is taken away;
  // TGridNoticeSelByDst puts it back for itself.
  TActionSet rights = MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actRefresh});
  if (TVirtualArm* arm = CurrentVirtualArm(); arm && arm->FindSection(QStringLiteral("Notice"))) {
    rights = NoticeSection()->Rights;
    rights.set(actFilter);
  }
  rights.reset(actSelect);
  rights.set(actRefresh);
  SetRights(rights);

  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  // Counted anew at each call, so every field is added behind those already present and the order
  // of the statements is the order in the filter.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  const auto make = [&](const char* Class, const char* Column, const char* Title, const char* Name) {
    TFltField* f = CreateFltField(QLatin1String(Class), flt, nullptr, QLatin1String(Column), QString(), QString::fromUtf8(Title),
                                  QLatin1String(Name), at());
    f->SetIsOn(false);
    return f;
  };
  AddFltString(flt, nullptr, at(), QStringLiteral("FltNumReg"), QStringLiteral("Рег.№"), QString(), QStringLiteral("Doc.NumReg"),
               FltOpt(fsoUpCase));
  make("TFltDate", "Doc.DateReg", "Рег.дата", "FltDateReg");
  make("TFltDate", "Doc.MY", "Период", "FltMY");
  AddFltString(flt, nullptr, at(), QStringLiteral("FltNumBil"), QStringLiteral("№ счета"), QString(), QStringLiteral("Doc.NumBil"),
               FltOpt(fsoUpCase));
  make("TFltDate", "Doc.DateBil", "Дата счета", "FltDateBil");
  AddFltString(flt, nullptr, at(), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("Doc.Comm"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  make("TFltNumeric", "Doc.SumAll", "Сумма", "FltSumAll");
  AddSrcFinFilter(flt, nullptr, at(), QStringLiteral("Doc.SrcFin"));
  AddCbcFilter(flt, nullptr, QStringLiteral("Doc.BClasCode"), QStringLiteral("Код бюдж.класс."), QStringLiteral("FltCBC"));
  // The nomenclature of the lines: a notice is kept when one of its lines matches.
  TFltField* nom = CreateFltField(QStringLiteral("TFltField"), flt, nullptr, QString(), QString(), QStringLiteral("Номенклатура"),
                                  QStringLiteral("FltNom"), at());
  // The two children name the alias Lsn, not Doc, because their conditions end up inside the
  // subselect that the group writes below.
  TFltField* code = AddFltSelect(flt, nom, FltFieldCount(flt, nom), QStringLiteral("FltNomCode"), QStringLiteral("Из справочника"), QString(),
                                 QStringLiteral("Lsn.NomCode"), 5, true);
  TFltField* name = AddFltString(flt, nom, FltFieldCount(flt, nom), QStringLiteral("FltNomName"), QStringLiteral("Расшифровка"), QString(),
                                 QStringLiteral("Lsn.Descr"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  code->SetIsOn(false);
  name->SetIsOn(false);
  nom->SetIsOn(false);
  // The group writes one condition over a line: each child's own condition, and together.
  nom->OnSqlValue = [nom](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
    Replace = rsReplace;
    QString cond;
    for (int i = 0; i < nom->GetChildCount(); ++i)
      if (TFltField* child = nom->GetChild(i); child->GetIsOn()) AppendAndCond(cond, child->GetSql());
    // Both conditions sit in one subselect, so with both children on a single line must satisfy
    // them together; material 17 on one line and the wording on another do not count. Inversion
    // turns IN into NOT IN, which keeps the notices without such a line. With no child switched on
    // the value is empty.
    Value = cond.isEmpty() ? QString()
                           : (nom->GetInverted() ? QStringLiteral("Doc.Id NOT") : QStringLiteral("Doc.Id")) +
                                 QStringLiteral(" IN (SELECT DISTINCT Lsn.HdrCode FROM AmbNoticeLst Lsn WHERE ") + cond + QStringLiteral(" )");
  };
  // Kept in a member because GetWhere passes it to CouCondition for the sender and again for the
  // recipient.
  FltHeadCou = AddHeadCouFilter(flt, QStringLiteral("Doc.SrcReg"));

  // Must exist before the list is first opened, since PrepareQuery writes the total into it
  // without a check.
  LTotals = new QLabel(this);
  LTotals->setObjectName(QStringLiteral("LTotals"));
  LTotals->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  LTotals->setFrameStyle(QFrame::Panel | QFrame::Raised);
  LTotals->setMinimumHeight(LTotals->fontMetrics().height() + 4);
  if (QLayout* l = layout()) l->addWidget(LTotals);
  if (nPrints && XLReportTablesExist()) {
    TRepMenuItem* item = RepCfgList().CreateMenuItem(this, kReportName, [this](QObject* Sender) {
      if (auto* i = dynamic_cast<TRepMenuItem*>(Sender)) RunCommand([this, i] { NoticeReportClick(i->Kind); });
    }, {1, 2, 6, 7});
    item->setObjectName(QStringLiteral("nNoticeReport"));
    // The item goes in front of the first one. For an empty menu value(0) is a null pointer, and
    // insertAction then appends.
    nPrints->insertAction(nPrints->actions().value(0), item);
  }
  CollectActions();
  resize(1000, 480);
}

// Defined here, where the classes held by the smart pointers are complete.
TGridNotice::~TGridNotice() = default;

TFldsRec* TGridNotice::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TNoticeRec(qSelect->DatabaseName());
}

// Lower case, to agree with the table names compared in the SQL, such as 'stordoc'. Empty without
// a master record.
QString TGridNotice::MasterTableId() const { return MasterRecord ? MasterRecord->RecName().toLower() : QString(); }

// Returns three statements that must run in this order: create the table, copy the notices, add up
// their entries. With ByDst there is a row for each attachment in AmbNoticeDst, and Where may use
// the alias Lst; otherwise there is a row for each notice, and Lst is not in the query.
QStringList TGridNotice::FillStatements(const QString& Where, bool ByDst) {
  const QString w = Where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where;
  // A notice takes its sender's sum from exactly one of the first three branches, chosen by
  // Table_Id; COALESCE keeps a notice with no table in the first, as NULL NOT IN (...) is not
  // true. The recipient's three branches add up. UNION ALL matters: two entries of 100 make 200,
  // while UNION would merge them into one. A notice without entries is not touched by the update
  // and keeps NULL in both sums.
  const QString sumSql = QStringLiteral(
      "UPDATE %1 Dst SET PrvSumSrc=Src.PrvSumSrc,PrvSumDst=Src.PrvSumDst FROM ("
      "SELECT Id,SUM(PrvSumSrc) PrvSumSrc,SUM(PrvSumDst) PrvSumDst FROM ("
      // The sender's entries: on the notice itself, or on its source document.
      "SELECT Tmp.Id,Prv.SumPrv PrvSumSrc,NULL::numeric PrvSumDst FROM %1 Tmp JOIN BUHPROV Prv ON Prv.HDoc_Id=Tmp.Id "
      "AND Prv.HTable_Id='notice' WHERE COALESCE(Tmp.Table_Id,'') NOT IN ('stordoc','mfmovedoc') "
      "UNION ALL SELECT Tmp.Id,Prv.SumPrv,NULL FROM %1 Tmp JOIN BUHPROV Prv ON Prv.HDoc_Id=Tmp.Doc_Id "
      "AND Prv.HTable_Id='stordoc' WHERE Tmp.Table_Id='stordoc' "
      "UNION ALL SELECT Tmp.Id,Prv.SumPrv,NULL FROM %1 Tmp JOIN MFMove Mov ON Mov.DocCode=Tmp.Doc_Id "
      "JOIN BUHPROV Prv ON Prv.HDoc_Id=Mov.i_key AND Prv.HTable_Id='mfmove' WHERE Tmp.Table_Id='mfmovedoc' "
      // The recipient's: on the notice, or on the documents attached to it.
      "UNION ALL SELECT Tmp.Id,NULL,Prv.SumPrv FROM %1 Tmp JOIN BUHPROV Prv ON Prv.HDoc_Id=Tmp.Id AND Prv.HTable_Id='dstnotice' "
      "UNION ALL SELECT Tmp.Id,NULL,Prv.SumPrv FROM %1 Tmp JOIN AmbNoticeDst D ON D.HdrCode=Tmp.Id AND D.Table_Id='stordoc' "
      "JOIN BUHPROV Prv ON Prv.HDoc_Id=D.Doc_Id AND Prv.HTable_Id='stordoc' "
      "UNION ALL SELECT Tmp.Id,NULL,Prv.SumPrv FROM %1 Tmp JOIN AmbNoticeDst D ON D.HdrCode=Tmp.Id AND D.Table_Id='mfmovedoc' "
      "JOIN MFMove Mov ON Mov.DocCode=D.Doc_Id JOIN BUHPROV Prv ON Prv.HDoc_Id=Mov.i_key AND Prv.HTable_Id='mfmove'"
      ") S GROUP BY Id) Src WHERE Dst.Id=Src.Id");
  // The insert leaves PrvSumSrc and PrvSumDst out, so they are NULL until the update. A new column
  // of the list has to be added to the table, to both lists of the insert and to the select in
  // BuildQuery.
  return {QStringLiteral("CREATE TEMP TABLE ") + kTmp +
              QStringLiteral(" (Id INT, Doc_Id INT, Table_Id VARCHAR(30), NumReg VARCHAR(30), DateReg TIMESTAMP(0), NumBil VARCHAR(30),"
                             " DateBil TIMESTAMP(0), Place VARCHAR(8), BudCode INT, SrcFin INT, CodeType INT, Comm VARCHAR(150),"
                             " MY TIMESTAMP(0), SumAll NUMERIC(19,4), BClasCode VARCHAR(30), SrcReg INT, DstReg INT,"
                             " PrvSumSrc NUMERIC(19,4), PrvSumDst NUMERIC(19,4), LstId INT, UserID INT, ChgDate TIMESTAMP(3))"),
          QStringLiteral("INSERT INTO ") + kTmp +
              QStringLiteral(" (Id,Doc_Id,Table_Id,NumReg,DateReg,NumBil,DateBil,MY,Place,BudCode,SrcFin,CodeType,Comm,SumAll,BClasCode,"
                             "SrcReg,DstReg,LstId,UserID,ChgDate) SELECT Doc.Id,Doc.Doc_Id,Doc.Table_Id,Doc.NumReg,Doc.DateReg,Doc.NumBil,"
                             "Doc.DateBil,Doc.MY,Doc.Place,Doc.BudCode,Doc.SrcFin,Doc.CodeType,Doc.Comm,Doc.SumAll,Doc.BClasCode,Doc.SrcReg,"
                             "Doc.DstReg,") +
              (ByDst ? QStringLiteral("Lst.Id") : QStringLiteral("NULL")) + QStringLiteral(",Doc.UserID,Doc.ChgDate FROM AmbNotice Doc") +
              (ByDst ? QStringLiteral(" JOIN AmbNoticeDst Lst ON Doc.Id=Lst.HdrCode") : QString()) + w,
          sumSql.arg(kTmp)};
}

// The order inside is fixed: the where clause is read, the table is filled, the total is taken,
// and only then is the select opened over it. The total is summed in the database, so it covers
// all the rows that pass the filter and not just those the grid has fetched. It also means that a
// changed filter shows only after the table is filled again.
void TGridNotice::PrepareQuery() {
  FTmpBuild.Run(QTmp.get(), kTmp, [this] {
    QString where;
    GetWhere(where);
    DropTableQuiet(QTmp.get(), kTmp);
    RunQueryLines(QTmp.get(), false, {FillStatements(where, ByDstDoc).join(QStringLiteral(";\r\n"))});
    QTmp->Close();
    RunQueryLines(QTmp.get(), true, {QStringLiteral("SELECT SUM(SumAll) FROM ") + kTmp});
    const Currency total = QTmp->IsEmpty() ? Currency() : QTmp->Fields(0)->AsCurrency();
    QTmp->Close();
    LTotals->setText(QStringLiteral("Итого: ") + FormatFloat(QStringLiteral("#,##0.00"), total.ToDouble()));
    TGridTools::PrepareQuery();
    // Comes back into SetQueryActive while the build is still running. There FTmpBuild has to let
    // the call through to the base class, or the two methods would call each other without end.
    SetQueryActive(true);
  });
}

// An open that needs the temporary table is turned into PrepareQuery, which fills it and then
// opens the list itself; hence the return. Other calls, closing among them, go to the base class.
void TGridNotice::SetQueryActive(bool Active) {
  if (FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

// There is no WHERE here, because the condition was applied when the temporary table was filled.
// The joins are LEFT, so a notice stays listed when its sender, recipient or user is missing.
// Without a chosen sort the rows go by number, and Id settles the order of equal numbers.
void TGridNotice::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderBy(order);
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Tmp.Id,Tmp.NumReg,Tmp.DateReg,Tmp.NumBil,Tmp.DateBil,Tmp.MY,Tmp.Place,Tmp.SrcFin,Tmp.BudCode") +
           RefName(kBudgetRef, QStringLiteral("Bud"), QStringLiteral("BudName")) + QStringLiteral(",Tmp.CodeType") +
           RefName(kBillKindRef, QStringLiteral("Typ"), QStringLiteral("TypName")) +
           QStringLiteral(",Tmp.Comm,Tmp.SumAll,Tmp.BClasCode,Tmp.SrcReg,Src.Name SrcName,Tmp.DstReg,Dst.Name DstName,"
                          "Tmp.PrvSumSrc,Tmp.PrvSumDst,Tmp.LstId,Tmp.UserID,Tmp.ChgDate,Usr.UsrName,Tmp.Table_Id,Tmp.Doc_Id"),
       QStringLiteral("FROM ") + kTmp + QStringLiteral(" Tmp") + RefJoin(kBudgetRef, QStringLiteral("Bud"), QStringLiteral("Tmp.BudCode")) +
           RefJoin(kBillKindRef, QStringLiteral("Typ"), QStringLiteral("Tmp.CodeType")) +
           QStringLiteral(" LEFT JOIN AmbReg Src ON Src.Id=Tmp.SrcReg LEFT JOIN AmbReg Dst ON Dst.Id=Tmp.DstReg"
                          " LEFT JOIN UsrList Usr ON Usr.UsrCode=Tmp.UserID"),
       order.isEmpty() ? QStringLiteral("ORDER BY ") + SqlRightAlignExpr(QStringLiteral("Tmp.NumReg"), 30) + QStringLiteral(",Tmp.Id")
                       : order});
}

// Names with Tmp. are columns of the temporary table; the bare ones, such as SrcName and BudName,
// are aliases from the select in BuildQuery and must be spelled as they are there.
void TGridNotice::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Рег.№;Tmp.NumReg;15") << QStringLiteral("Рег.дата;Tmp.DateReg;10") << QStringLiteral("Период;Tmp.MY;8")
       << QStringLiteral("№ счета;Tmp.NumBil;15") << QStringLiteral("Дата счета;Tmp.DateBil;10") << QStringLiteral("Тип;TypName;12")
       << QStringLiteral("Место;Tmp.Place;10") << QStringLiteral("Отправитель;SrcName;15") << QStringLiteral("Получатель;DstName;15")
       << QStringLiteral("Сумма;Tmp.SumAll;12") << QStringLiteral("Бюджет;BudName;10") << QStringLiteral("Ист.фин.;Tmp.SrcFin;8")
       << QStringLiteral("КБК;Tmp.BClasCode;12") << QStringLiteral("Пров.отправителя;Tmp.PrvSumSrc;12")
       << QStringLiteral("Пров.получателя;Tmp.PrvSumDst;12") << QStringLiteral("Комментарий;Tmp.Comm;30")
       << QStringLiteral("Изменил;UsrName;20");
}

void TGridNotice::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // Numbers sort as numbers: "9" before "10".
  if (FieldName.compare(QLatin1String("Tmp.NumReg"), Qt::CaseInsensitive) == 0 ||
      FieldName.compare(QLatin1String("Tmp.NumBil"), Qt::CaseInsensitive) == 0) {
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(FieldName, 30));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

void TGridNotice::GetWhere(QString& Text) {
  Text.clear();
  // Under a master document the link alone decides: the filter, the budget and the centre are all
  // passed over. For a master named StorDoc with key 15 the text asks for Doc_Id=15 and Table_Id
  // 'stordoc', on the notice itself or, with ByDstDoc, on its attachment.
  if (MasterRecord) {
    const int key = MasterKey.ToInt();
    Text = ByDstDoc ? QStringLiteral("Lst.Doc_Id=") + N(key) + QStringLiteral(" AND Lst.Table_Id=") + S(MasterTableId())
                    : QStringLiteral("Doc.Doc_Id=") + N(key) + QStringLiteral(" AND Doc.Table_Id=") + S(MasterTableId());
    return;
  }
  TGridTools::GetWhere(Text);
  if (const int bud = CurrentBudCode(); bud != 0) AppendAndCond(Text, QStringLiteral("Doc.BudCode=") + N(bud));
  QString src, dst;
  CouCondition(QString(), OwnCouNo(), FltHeadCou, src, QStringLiteral("Doc.SrcReg"));
  // An empty condition for the sender means no limit by centre, and the recipient is then not
  // asked about. Otherwise a notice is listed when either side qualifies; the outer brackets keep
  // the OR from loosening the conditions joined before it.
  if (!src.isEmpty()) {
    CouCondition(QString(), OwnCouNo(), FltHeadCou, dst, QStringLiteral("Doc.DstReg"));
    AppendAndCond(Text, QStringLiteral("((") + src + QStringLiteral(") OR (") + dst + QStringLiteral("))"));
  }
}

// Action is changed in place: actNone calls the command off, and actView lowers a change or a
// deletion to looking.
void TGridNotice::CheckAction(int& Action, const Variant& Key) {
  // Cleared on each command, so that an earlier add cannot mark this one as stored already.
  FCreatedId = 0;
  if (Action == actAdd) {
    TGridTools::CheckAction(Action, Key);
    if (Action == actNone) return;
    auto* rec = dynamic_cast<TNoticeRec*>(DataRec);
    if (!rec) return;
    // Null when the list has no master record or the master is not a table record; the notice is
    // then made without a source document.
    auto* source = dynamic_cast<TTableRec*>(MasterRecord);
    if (!CreateNoticeFromDocument(QTmp.get(), *rec, source)) {
      Action = actNone;
      return;
    }
    // The notice is stored already: the window edits it, and a cancel takes it away again.
    FCreatedId = rec->FieldByName(QStringLiteral("ID"))->GetAsInteger();
    return;
  }
  TGridTools::CheckAction(Action, Key);
  auto* rec = dynamic_cast<TTableRec*>(DataRec);
  if (!rec || Action == actNone) return;
  const int id = Key.ToInt();
  const int bud = rec->FieldByName(QStringLiteral("BudCode"))->GetAsInteger();
  const TDateTime date = rec->FieldByName(QStringLiteral("DateReg"))->GetAsDateTime();
  // The copy drops the user and the change date of the notice it came from, takes the own centre
  // as sender and gets a new number.
  if (Action == actCopy) {
    rec->FieldByName(QStringLiteral("UserID"))->Clear();
    rec->FieldByName(QStringLiteral("ChgDate"))->Clear();
    rec->FieldByName(QStringLiteral("SrcReg"))->SetAsInteger(OwnCouNo());
    NoticeSetNextNumber(*rec);
    if (auto* log = dynamic_cast<TLogRecCustom*>(rec)) log->StampChanges = true;
  } else if (Action == actChange) {
    // Both conditions must hold to lock the notice: one without entries can be edited whatever its
    // date.
    if (NoticeHasEntries(QTmp.get(), id) && !BuhSection()->CheckDateOpen(bud, QStringLiteral("Дата регистрации"), date)) Action = actView;
  } else if (Action == actDelete) {
    if (NoticeHasEntries(QTmp.get(), id)) {
      const TDateTime first = BuhSection()->FirstOpenDate(bud);
      // An early date alone does not stop the deletion; an entry before the first open date must
      // exist as well, on the sender's side or the recipient's. If the open period starts on 1
      // April, a notice of 20 March with an entry of 25 March is only shown, while one whose
      // entries are all from April may be deleted.
      if (date < first && (CountDocEntriesBefore(QTmp.get(), kNoticeTable, id, kNoticeTable, id, first) > 0 ||
                           CountDocEntriesBefore(QTmp.get(), kDstNoticeTable, id, kDstNoticeTable, id, first) > 0)) {
        ShowMessage(QStringLiteral("Дата документа \rменьше даты последнего закрытого периода проводок"));
        Action = actView;
      }
    }
  }
}

bool TGridNotice::SetupEditForm(int Action, TAmbForm* Form) {
  // Tells the window that the row exists in the database although the action is an add. It is set
  // before the base class goes on with the form.
  if (auto* edit = qobject_cast<TChildFormAvto*>(Form)) edit->RecordStored = Action == actAdd && FCreatedId != 0;
  return TGridTools::SetupEditForm(Action, Form);
}

void TGridNotice::AfterEditForm(bool Result, int Action) {
  TGridTools::AfterEditForm(Result, Action);
  // Remembers the source of finance only from an add that was confirmed. FCreatedId is what
  // identifies such an add, so it is cleared after the test.
  if (FCreatedId != 0 && Result)
    if (auto* rec = dynamic_cast<TFldsRec*>(DataRec)) LastNoticeSrcFin = rec->FieldByName(QStringLiteral("SrcFin"))->GetAsInteger();
  FCreatedId = 0;
}

void TGridNotice::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("MY"))) f->SetDisplayFormat(QStringLiteral("mm.yyyy"));
  // The text is put together from two fields, so ChgDate must stay in the select although no
  // column shows it. Trimming removes the space left over when the date or the name is missing.
  if (TField* f = DataSet->FindField(QStringLiteral("UsrName")))
    f->OnGetText = [](TField& F, QString& Text, bool) {
      TField* date = F.DataSet() ? F.DataSet()->FindField(QStringLiteral("ChgDate")) : nullptr;
      const QString when = date && !date->IsNull() ? FormatDateTime(QStringLiteral("dd.mm.yyyy"), date->AsDateTime()) : QString();
      Text = (when + QLatin1Char(' ') + PersonInitials(F.AsString())).trimmed();
    };
}

// Gives 0 when there is no data set or no such field. TGridNoticeByDstDoc answers with the
// recipient instead.
int TGridNotice::RowCentre() {
  TDataSet* ds = GetDataSet();
  TField* f = ds ? ds->FindField(QStringLiteral("SrcReg")) : nullptr;
  return f ? f->AsInteger() : 0;
}

// Can only take away what the base class allows, never add to it. Copying and deleting need a row
// whose centre is allowed to the user; without rows there is no centre to test and the base answer
// stands.
void TGridNotice::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (!Enabled || !HasRecords()) return;
  const int action = GetControlAction(Control);
  if (action == actCopy || action == actDelete) Enabled = CouAllowed(RowCentre());
}

void TGridNotice::AfterReopen() {
  TGridTools::AfterReopen();
  // Starts again from DesignCaption each time, so reopening does not append the budget's name
  // twice.
  QString caption = DesignCaption;
  if (!ByDstDoc) {
    const QString name = CurrentBudName();
    if (CurrentBudCode() != 0 && !name.isEmpty()) caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  setWindowTitle(caption);
}

// ---- variants ----

TGridNoticeByDoc::TGridNoticeByDoc(QWidget* Parent) : TGridNotice(Parent) { setProperty("NoticePage", true); }

// The base constructor removes selection, so it is added back here to the rights and to the
// actions alike, leaving the rest of both sets as they were.
TGridNoticeSelByDst::TGridNoticeSelByDst(QWidget* Parent) : TGridNotice(Parent) {
  TActionSet rights = Rights;
  rights.set(actSelect);
  SetRights(rights);
  TActionSet actions;
  GetActions(actions);
  actions.set(actSelect);
  SetActions(actions);
}

// Narrows whatever the base class picked to the notices addressed to the own centre.
void TGridNoticeSelByDst::GetWhere(QString& Text) {
  TGridNotice::GetWhere(Text);
  AppendAndCond(Text, QStringLiteral("Doc.DstReg=") + N(OwnCouNo()));
}

TGridNoticeByDstDoc::TGridNoticeByDstDoc(QWidget* Parent) : TGridNotice(Parent) {
  // Makes GetWhere and FillStatements work on the attachments, which is also what fills LstId for
  // RunEditForm.
  ByDstDoc = true;
  DesignCaption = QStringLiteral("Извещения получателя");
  setWindowTitle(DesignCaption);
  SetActions(MakeActionSet({actDelete, actView}));
}

// Whatever set is asked for, at most delete and view remain: add, delete and view become delete
// and view. Calls made while the base constructor runs do not reach this override, so the
// constructor above calls it again.
void TGridNoticeByDstDoc::SetActions(const TActionSet& Set) {
  TActionSet cut = Set & MakeActionSet({actDelete, actView});
  TGridNotice::SetActions(cut);
  if (BtnDelete) BtnDelete->setText(QStringLiteral("Отцепить"));
}

// Deleting here removes only the link between the notice and the document; the notice itself
// stays. The base class is not called for it, so this method asks the question, runs the statement
// and marks the data as changed itself.
bool TGridNoticeByDstDoc::RunEditForm(int Action, Variant& Key) {
  if (Action != actDelete) return TGridNotice::RunEditForm(Action, Key);
  if (!AskYesNo(QStringLiteral("Отцепить документ?"), QString(), true)) return false;
  TDataSet* ds = GetDataSet();
  TField* lst = ds ? ds->FindField(QStringLiteral("LstId")) : nullptr;
  if (!lst) return false;
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // LstId is the key of the link row, not of the notice.
  RunQueryLines(&q, false, {QStringLiteral("DELETE FROM AmbNoticeDst WHERE Id=") + N(lst->AsInteger())});
  DataChanged = true;
  return true;
}

void TGridNoticeByDstDoc::AfterReopen() {
  TGridNotice::AfterReopen();
  setWindowTitle(DesignCaption);
}

// The list belongs to the receiving side, so the right to detach is judged by the recipient's
// centre.
int TGridNoticeByDstDoc::RowCentre() {
  TDataSet* ds = GetDataSet();
  TField* f = ds ? ds->FindField(QStringLiteral("DstReg")) : nullptr;
  return f ? f->AsInteger() : 0;
}

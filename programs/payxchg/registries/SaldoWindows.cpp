/*
 * Shows the saldo registries and their debt lines, each as a grid with a record form, and starts
 * the export to the bank. The registry grid gathers line counts and sums into a temporary table
 * and selects from that, while the line grid reads its table directly, limited to one registry.
 * The registry form offers the line grid as its page, and the line grid takes the registry's key
 * and branch code from its master record, not from its own rows. The filter fields are created
 * switched off.
 */
#include "SaldoWindows.h"

#include "AccrualKind.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CbTpWindows.h"
#include "ClrRef.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FieldGrid.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "PayxchgArm.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SaldoExport.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "TempTableBuild.h"

#include <QtCore/QDir>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

const QString kTmp = QStringLiteral("tmp_Tmp");

// The current field count serves as the index, so the new field goes after those already there.
// The options are set only when the factory really returned a TFltString.
TFltField* AddTextFilter(TDBFlt* Flt, const char* Field, const char* Title, const char* Name) {
  TFltField* f = CreateFltField(QStringLiteral("TFltString"), Flt, nullptr, QString::fromLatin1(Field), QString(), QString::fromUtf8(Title),
                                QString::fromLatin1(Name), FltFieldCount(Flt, nullptr));
  if (auto* s = qobject_cast<TFltString*>(f)) s->SetOptions(FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  f->SetIsOn(false);
  return f;
}

}  // namespace

// ==== TSaldoHdr ====

TSaldoHdr::TSaldoHdr(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Реестр сальдо"));
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр реестра сальдо");
  // The column is named through Hdr because the filter text goes into the INSERT of PrepareQuery,
  // where flSaldoSmsHdr has that alias. The sort order goes into the later SELECT and needs the
  // alias s instead.
  FltRegData = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Hdr.DateReg"), QString(), QStringLiteral("Дата сальдовки"),
                              QStringLiteral("FltRegData"), FltFieldCount(flt, nullptr));
  FltRegData->SetIsOn(false);
  FltCouCode = AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltCouCode"), QStringLiteral("ЦОУ"), QString(),
                            QStringLiteral("Hdr.CodeCou"), kClrRegionRef, true);
  FltCouCode->SetIsOn(false);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("flSaldoSmsHdr");
  KeyFields = QStringLiteral("ID");
  DefaultOrder = QStringLiteral("s.DateReg DESC,s.DateIncome,CouName");
  EditFormClass = TFormClass::Of<TFormSaldoHdr>();
  AskFilter = true;
  SetAutoSave(true);
  SetStoreColumns(true);
  SetActions(MakeActionSet({actDelete, actView, actFilter, actSort}));
  SetRights(RecordActionSet());
  if (Grid) Grid->SetOptions(Grid->Options() | dgMultiSelect);
  BtnExport = AddButton("BtnExport", QStringLiteral("Экспорт в Сбербанк"), QStringLiteral("Экспорт в Сбербанк"), 0);
  if (DMBmp) BtnExport->setIcon(DMBmp->ImageList.Icon(51));
  if (ButtonBar && BtnFilter) {
    // Removing the action and inserting it again moves it to just before the filter button;
    // without the bar or that button it stays where AddButton put it.
    ButtonBar->removeAction(BtnExport);
    ButtonBar->insertAction(BtnFilter, BtnExport);
  }
  connect(BtnExport, &QAction::triggered, this, [this] { RunCommand([this] { ExportToBank(); }); });
  CollectActions();
  resize(820, 420);
}

// release() hands ownership to the caller; Owner is not used, so the record is not tied to it
// here.
TFldsRec* TSaldoHdr::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("flSaldoSmsHdr"), QStringLiteral("Id"), QString()).release();
}

// Works in two steps: a separate query fills the temporary table with one row per registry that
// passes the filter, then qSelect receives a SELECT over that table, but is not opened here. The
// outer join keeps registries without lines: COUNT(Lst.Id) passes over nulls and gives 0, and
// their sum is null. Because the totals are plain columns by then, the grid can sort by them like
// by a date.
void TSaldoHdr::PrepareQuery() {
  QString where, order;
  GetWhere(where);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // A temporary table outlives the statement that made it, so one left by an earlier call on this
  // connection has to go before CREATE. The pg_temp prefix keeps the DROP from reaching a
  // permanent table of the same name.
  QStringList lines{QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kTmp + QLatin1Char(';'),
                    QStringLiteral("CREATE TEMP TABLE ") + kTmp +
                        QStringLiteral(" (ID INT, DateReg TIMESTAMP(3), DateIncome TIMESTAMP(3), CodeCou INT, LstCnt INT, LstSum NUMERIC(19,4));"),
                    QStringLiteral("INSERT INTO ") + kTmp + QStringLiteral(" (ID,DateReg,DateIncome,CodeCou,LstCnt,LstSum)"),
                    QStringLiteral("SELECT Hdr.ID,Hdr.DateReg,Hdr.DateIncome,Hdr.CodeCou,COUNT(Lst.Id),SUM(Lst.SumRests)"),
                    QStringLiteral("FROM flSaldoSmsHdr Hdr"), QStringLiteral("LEFT OUTER JOIN flSaldoSmsLst Lst ON Lst.IDHdr=Hdr.Id")};
  if (!where.isEmpty()) lines << QStringLiteral("WHERE ") + where;
  lines << QStringLiteral("GROUP BY Hdr.ID,Hdr.DateReg,Hdr.DateIncome,Hdr.CodeCou;");
  q.SQL().Assign(lines);
  RunQuery(&q, false);
  GetOrderByClause(order);
  TClrRegionRef* ref = ClrRegionRef();
  // Without the branch reference the column is still selected, as NULL CouName, so the grid column
  // and the default order that use this name remain valid.
  QStringList select{QStringLiteral("SELECT s.ID,s.DateReg,s.DateIncome,s.LstCnt,s.LstSum,"),
                     QStringLiteral("  s.CodeCou,") + (ref ? ref->NameSelectItem(QStringLiteral("Cou")) : QStringLiteral("NULL CouName")),
                     QStringLiteral("FROM ") + kTmp + QStringLiteral(" s")};
  if (ref) select << ref->GetJoin(QStringLiteral("Cou"), QStringLiteral("s.CodeCou"));
  select << order;
  qSelect->Close();
  qSelect->SQL().Assign(select);
}

void TSaldoHdr::Reopen() {
  RunDroppingTable(qSelect->DatabaseName(), QStringLiteral("#Tmp"), [this] { TGridTools::Reopen(); });
}

// Each entry joins a caption, a column and a number with semicolons. The columns must exist in the
// final SELECT of PrepareQuery; CouName has no s prefix because it is not a column of the
// temporary table.
void TSaldoHdr::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("№ реестра;s.ID;12") << QStringLiteral("Дата сальдовки;s.DateReg;15") << QStringLiteral("Дата получения;s.DateIncome;15")
       << QStringLiteral("Филиал;CouName;40") << QStringLiteral("Кол-во;s.LstCnt;15") << QStringLiteral("Сумма;s.LstSum;15");
}

// Exports the lines of all registries, whatever filter or selection the grid has, since
// ExportSaldoRegistry runs its own text without a condition. With no folder configured it stops
// before an export number is taken. A failed export leaves by exception, so the closing message
// appears only once the archive has its final name.
void TSaldoHdr::ExportToBank() {
  QString folder;
  PayxchgSection()->GetExportFolder(folder);
  if (folder.isEmpty()) {
    ShowMessage(QStringLiteral("В конфигурации не определена \"Папка экспорта в Сбербанк\""));
    return;
  }
  const TSaldoExportResult result = ExportSaldoRegistry(qSelect, folder);
  // The clerk takes the archive to the bank: the message names it.
  ShowMessage(QStringLiteral("Ок\nЗаписан файл ") + QDir::toNativeSeparators(result.ArchivePath));
}

// ==== TFormSaldoHdr ====

TFormSaldoHdr::TFormSaldoHdr(QWidget* Parent) : TFormRegistryHdr(Parent) {
  setObjectName(QStringLiteral("FormSaldoHdr"));
  DesignCaption = QStringLiteral("Реестр сальдо");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  TFieldGrid g{PMain, new QGridLayout(PMain)};
  EDateReg = g.Add<TDateEdit>(QStringLiteral("Дата сальдовки"), "EDateReg", "DateReg");
  EID = g.Add<TFldEdit>(QStringLiteral("Номер реестра"), "EID", "ID");
  EID->setReadOnly(true);
  EDateIncome = g.Add<TDateEdit>(QStringLiteral("Дата экспорта"), "EDateIncome", "DateIncome");
  ECodeCou = g.Add<TAmbFldRefLookup>(QStringLiteral("ЦОУ"), "ECodeCou", "CodeCou", &LCodeCou);
  g.Grid->setColumnStretch(2, 1);
  AddControl(PMain, 0);
  AddLinesPage();
  resize(900, 520);
}

// Deletes the panel and the editors on it before the base destructors run. Qt takes a deleted
// child off its parent, so the panel is not deleted a second time.
TFormSaldoHdr::~TFormSaldoHdr() {
  delete PMain;
  PMain = nullptr;
}

// The lookup is set up after the base has taken the record, and is left alone when Rec is null.
void TFormSaldoHdr::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (Rec) ECodeCou->SetupForRef(ClrRegionRef(), 260, LCodeCou, true, 4);
}

// Disabling the panel closes the editors on it while a record is viewed or deleted. The number is
// made read-only again after the base call, so it stays closed to typing in the other modes too.
void TFormSaldoHdr::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  PMain->setEnabled(Mode != actDelete && Mode != actView);
  EID->setReadOnly(true);
}

// Both dates are marked as required only while checking is on; switching it off clears the mark
// again.
void TFormSaldoHdr::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  EDateReg->Required = Active;
  EDateIncome->Required = Active;
}

// Page 0 holds the registry's lines; another index gets an empty form class.
TFormClass TFormSaldoHdr::GetPageFormClass(int Index) { return Index == 0 ? TFormClass::Of<TSaldoLst>() : TFormClass(); }

// ==== TSaldoLst ====

TSaldoLst::TSaldoLst(QWidget* Parent) : TGridTools(Parent) {
  setWindowTitle(QStringLiteral("Расшифровка"));
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр");
  // The filter columns need no alias here, because BuildQuery selects from flSaldoSmsLst alone.
  FltNamePay = AddTextFilter(flt, "NamePay", "Плательщик", "FltNamePay");
  FltAddressPay = AddTextFilter(flt, "AddressPay", "Адрес", "FltAddressPay");
  FltSumRests = CreateFltField(QStringLiteral("TFltReal"), flt, nullptr, QStringLiteral("SumRests"), QString(), QStringLiteral("Долг"),
                               QStringLiteral("FltSumRests"), FltFieldCount(flt, nullptr));
  FltSumRests->SetIsOn(false);
  FltTipRests = CreateFltField(QStringLiteral("TFltSelectValue"), flt, nullptr, QStringLiteral("TipRests"), QString(), QStringLiteral("Услуга"),
                               QStringLiteral("FltTipRests"), FltFieldCount(flt, nullptr));
  if (auto* v = qobject_cast<TFltSelectValue*>(FltTipRests)) {
    v->SQLType = vtpString;
    v->SetStrings(ServiceKindFilterLines());
    // Preselects flat for the moment the user turns this filter on; until then the value limits
    // nothing.
    v->Value = Variant(QStringLiteral("flat"));
  }
  FltTipRests->SetIsOn(false);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("flSaldoSmsLst");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("NamePay");
  EditFormClass = TFormClass::Of<TFormSaldoLst>();
  SetStoreColumns(true);
  // The set has no action to add, change or delete: lines can be viewed, filtered and sorted.
  SetActions(MakeActionSet({actView, actFilter, actSort}));
  SetRights(RecordActionSet());
  if (Grid) Grid->SetOptions(Grid->Options() | dgMultiSelect);
  CollectActions();
}

TFldsRec* TSaldoLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return CreateTableRec(qSelect->DatabaseName(), QStringLiteral("flSaldoSmsLst"), QStringLiteral("Id"), QString()).release();
}

// Without a master key the result is 0, and BuildQuery then asks for IDHdr=0. Dropping the
// condition instead would list the lines of all registries together.
int TSaldoLst::MasterKeyValue() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() ? 0 : key.ToInt();
}

// Gives 0 when there is no master record, when it lacks the field or when the field is null.
int TSaldoLst::MasterCodeCou() {
  const TFldRec* f = MasterRecord ? MasterRecord->FindField(QStringLiteral("CodeCou")) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// Replaces the SQL text after the base call. The registry condition is always there, and the
// filter's own condition is added to it with AND, so a filter can narrow the registry but not
// leave it.
void TSaldoLst::BuildQuery() {
  TGridTools::BuildQuery();
  QString where = QStringLiteral("IDHdr=") + SqlIntLiteral(MasterKeyValue());
  QString cond, order;
  GetWhere(cond);
  AppendAndCond(where, cond);
  GetOrderByClause(order);
  // CodePay is renamed to CbPayCode, the name by which GetColumns and SetupFields find it; a
  // rename has to be made in all three places.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Id,NamePay,AddressPay,SumRests,TipRests,CodePay CbPayCode"),
                         QStringLiteral("FROM flSaldoSmsLst"), QStringLiteral("WHERE ") + where, order});
}

void TSaldoLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Код;CbPayCode;10") << QStringLiteral("Плательщик;NamePay;40") << QStringLiteral("Адрес;AddressPay;40")
       << QStringLiteral("Долг;SumRests;20") << QStringLiteral("Услуга;TipRests;10");
}

// Changes only the text shown, so filters and sorting still work on the stored values in SQL. The
// account code needs a branch, which the selected rows do not carry, so it comes from the master
// record. That is looked up at each call and follows a change of master. The handler holds this,
// so the grid must outlive the fields that use it.
void TSaldoLst::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (TField* f = DataSet->FindField(QStringLiteral("TipRests")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = AccrualKindShortName(F.AsString().trimmed()); };
  if (TField* f = DataSet->FindField(QStringLiteral("CbPayCode")))
    f->OnGetText = [this](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : PayerAccountCode(MasterCodeCou(), F.AsInteger()); };
}

// The base goes first, as it receives Action by reference and may turn it into actNone. A record
// that goes ahead is then tied to the current registry, whose key is not among the columns of the
// grid's SELECT.
void TSaldoLst::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (!DataRec || Action == actNone) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("IDHdr"))) f->SetAsInteger(MasterKeyValue());
}

// ==== TFormSaldoLst ====

TFormSaldoLst::TFormSaldoLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSaldoLst"));
  DesignCaption = QStringLiteral("Задолженность плательщика");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  TFieldGrid g{PMain, new QGridLayout(PMain)};
  ENamePay = g.Add<TFldEdit>(QStringLiteral("Плательщик"), "ENamePay", "NamePay");
  EAddressPay = g.Add<TFldEdit>(QStringLiteral("Адрес"), "EAddressPay", "AddressPay");
  ESumRests = g.Add<TFldEdit>(QStringLiteral("Остаток"), "ESumRests", "SumRests");
  // Phonesms is not selected by the grid; it belongs to the record, which CreateRecordFor builds
  // on the whole table.
  EPhonesms = g.Add<TFldEdit>(QStringLiteral("Тел. для оповещения"), "EPhonesms", "Phonesms");
  ETipRests = g.Add<TAmbFldLookup>(QStringLiteral("За что"), "ETipRests", "TipRests");
  ETipRests->setReadOnly(true);
  FillServiceKindLookup(ETipRests);
  g.Grid->setColumnStretch(1, 1);
  AddControl(PMain, 1);
  resize(520, 10);
}

// Same order as in TFormSaldoHdr: the panel goes first, then the base classes.
TFormSaldoLst::~TFormSaldoLst() {
  delete PMain;
  PMain = nullptr;
}

/*
 * Shows the incoming bills of one place, or of one contract when a master key is set, and runs the
 * commands on them. Reopen settles filters and rights, BuildQuery composes the row query and a
 * leaner FROM and WHERE for the totals, and AfterOpen reads those totals. When a bank filter is
 * on, the opening passes through a temporary table of payers that must exist for both queries.
 * FPlace and the payer reference behind PayerRef steer the joins, rights and visible commands, so
 * SetPlace comes before Execute.
 */
#include "GridBil.h"
#include "BillSql.h"
#include "PaketSend.h"

#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbFormat.h"
#include "AmbQuery.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "BilPlace.h"
#include "BilRecords.h"
#include "BilUtils.h"
#include "BillRenumber.h"
#include "BillStorno.h"
#include "BillKinds.h"
#include "BillListPrint.h"
#include "Budget.h"
#include "Firm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "Employee.h"
#include "FldRec.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FltVigoPlace.h"
#include "FormAgrBil.h"
#include "FormBilMin.h"
#include "FormBudSel.h"
#include "FormDate.h"
#include "FormGridFineBill.h"
#include "FormSetCargo.h"
#include "GridFineHst.h"
#include "GridFineLst.h"
#include "GridPacket.h"
#include "PackPrintGridForm.h"
#include "PacketTable.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "XLReportPoints.h"

#include <QtCore/QDate>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>

namespace {

const QString kTmpFirm = QStringLiteral("tmp_TmpFirm");
const QString kCrLf = QStringLiteral("\r\n");

bool Same(const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; }

// A missing record or field yields null, and the three setters below then do nothing. CheckAction
// relies on this to offer defaults without asking which fields the record has.
TFldRec* F(TFldsRec* Rec, const char* Name) { return Rec ? Rec->FindField(QLatin1String(Name)) : nullptr; }
void SetInt(TFldsRec* Rec, const char* Name, int Value) {
  if (TFldRec* f = F(Rec, Name)) f->SetAsInteger(Value);
}
void SetText(TFldsRec* Rec, const char* Name, const QString& Value) {
  if (TFldRec* f = F(Rec, Name)) f->SetAsString(Value);
}
void SetDate(TFldsRec* Rec, const char* Name, TDateTime Value) {
  if (TFldRec* f = F(Rec, Name)) f->SetAsDateTime(Value);
}

// The place filter's condition (Folded: Column's case-folded comparison with Id) made cheap
// for a scan of every bill: a bill holding Id as it is needs no folding, and an ASCII value
// can equal an ASCII id ignoring case only at the id's length, folded then without the
// collation. A value with other letters is folded under the collation, which may change its
// length. An id with other letters keeps the folded test alone.
QString PlaceScanCondition(const QString& Column, const QString& Id, const QString& Folded) {
  const QString exact = Column + QLatin1Char('=') + SqlStrLiteral(Id);
  bool ascii = !Id.isEmpty();
  for (QChar c : Id) ascii = ascii && c.unicode() > 0 && c.unicode() < 0x80;
  if (!ascii) return QStringLiteral("(%1 OR %2)").arg(exact, Folded);
  // For the id "fine" a stored "FINE" has 4 octets and 4 characters, passes the length test with
  // 4, and its plain upper case equals 'FINE'. A stored "fines" stops at the length 5. Equal octet
  // and character counts are what marks a value as ASCII in a multibyte encoding.
  return QStringLiteral("(%1 OR CASE WHEN octet_length(%2)=length(%2) THEN octet_length(%2)=%3 AND upper(%2 COLLATE \"C\")=%4 ELSE %5 END)")
      .arg(exact, Column, QString::number(Id.size()), SqlStrLiteral(Id.toUpper()), Folded);
}

// Switches fields out of the main WHERE for the life of the object, also when it fails.
class TFieldsOutOfSql {
public:
  // Null pointers are skipped, so optional filters may be listed. The fields must outlive this
  // object, since the destructor writes to them.
  explicit TFieldsOutOfSql(std::initializer_list<TFltField*> Fields) {
    for (TFltField* f : Fields)
      if (f) {
        FSaved.emplace_back(f, f->ToSQL);
        f->ToSQL = false;
      }
  }
  // The remembered value goes back, not simply true, because Reopen may have switched a field off
  // for its own reasons.
  ~TFieldsOutOfSql() {
    for (auto& [f, v] : FSaved) f->ToSQL = v;
  }

private:
  std::vector<std::pair<TFltField*, bool>> FSaved;
};

// The totals line shows its sums as money fields do: grouped, with both decimals.
QString Money(const Currency& C) { return FormatCurr(QStringLiteral("#,##0.00"), C.Round(2, TRoundMode::HalfAway)); }

}  // namespace

TGridBil::TGridBil(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridBil"));
  DesignCaption = QStringLiteral("Требования");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  // The statement carries its values as literals and contains a "::NUMERIC" cast, whose colons
  // must not be read as parameters.
  qSelect->SetParamCheck(false);
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  QTmp->SetParamCheck(false);
  TableName = QStringLiteral("bill");
  KeyFields = QStringLiteral("KeyBill");
  DefaultOrder = QStringLiteral("Bil.DateReg");
  SetStoreColumns(true);
  SetAutoSave(true);
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort, actRefresh}));
  // These columns are looked up because not every database has them. Without CorFirm the temporary
  // payer table is not used, and without BranchBank its filter cannot be edited.
  FHasCorFirm = ColumnExists(qSelect->DatabaseName(), QStringLiteral("Firm"), QStringLiteral("CorFirm"));
  FHasBranchBank = ColumnExists(qSelect->DatabaseName(), QStringLiteral("Firm"), QStringLiteral("BranchBank"));
  const bool hasActSpr = ColumnExists(qSelect->DatabaseName(), QStringLiteral("bill"), QStringLiteral("DateSdActSpr"));

  // ---- filter ----
  TDBFlt* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр (Требования)");
  // The count is taken afresh at each call, so a field added with at() lands after all those made
  // before it. The order of the statements below is therefore the order in the filter window.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  const auto make = [&](const char* Class, const QString& Column, const char* Title, const char* Name, int Index) {
    TFltField* f = CreateFltField(QLatin1String(Class), flt, nullptr, Column, QString(), QString::fromUtf8(Title), QLatin1String(Name), Index);
    f->SetIsOn(false);
    return f;
  };
  const auto text = [&](const char* Name, const char* Title, const QString& Column) {
    return AddFltString(flt, nullptr, at(), QLatin1String(Name), QString::fromUtf8(Title), QString(), Column, FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  };
  Fltflgdir = static_cast<TFltBoolean*>(make("TFltBoolean", QStringLiteral("bil.flgdir"), "Исходящие", "Fltflgdir", at()));
  Fltdatereg = static_cast<TFltDate*>(make("TFltDate", QStringLiteral("bil.datereg"), "Дата СФ", "Fltdatereg", at()));
  Fltnumreg = text("Fltnumreg", "№ СФ", QStringLiteral("bil.numreg"));
  Fltcodetype = AddFltSelect(flt, nullptr, at(), QStringLiteral("Fltcodetype"), QStringLiteral("Тип документа из справочника"), QString(),
                             QStringLiteral("bil.codetype"), kBillKindRef, false);
  Fltcodetype->SetIsOn(false);
  Fltnumtrb = text("Fltnumtrb", "№ требования", QStringLiteral("bil.numtrb"));
  Fltnumdem = text("Fltnumdem", "№ договора", QStringLiteral("bil.numdem"));
  FltEmpCode = AddEmployeeFilter(flt, nullptr, at(), QStringLiteral("Bil.EmpCode"), QStringLiteral("Инспектор"), QStringLiteral("FltEmpCode"));
  FltEmpCode->SetIsOn(false);
  FltPayFromSpr = AddCorRefSelect(flt, nullptr, at(), QStringLiteral("FltPayFromSpr"), QStringLiteral("Плательщик из справочника"),
                                  QStringLiteral("bil.sprpay"), QStringLiteral("bil.codepay"), false);
  FltPayFromSpr->SetIsOn(false);
  FltMFO = AddFltString(flt, nullptr, at(), QStringLiteral("FltMFO"), QStringLiteral("Список БИКов плательщика"), QString(),
                        QStringLiteral("Frm.mfo"), FltOpt(fsoUpCase));
  FltBranchBank = text("FltBranchBank", "Филиал банка", QStringLiteral("COALESCE(Frm.BranchBank,'')"));
  // The flag keeps this decision for SetPlace, which sets the same property again for every place
  // and would otherwise unlock the filter.
  if (!FHasBranchBank) FltBranchBank->SetUsrEdit(false);
  FBranchEditable = FHasBranchBank;
  Fltpmonth = static_cast<TFltIntSimple*>(make("TFltIntSimple", QStringLiteral("bil.pmonth"), "Месяц", "Fltpmonth", at()));
  Fltpyear = static_cast<TFltIntSimple*>(make("TFltIntSimple", QStringLiteral("bil.pyear"), "Год", "Fltpyear", at()));
  Fltcomm = text("Fltcomm", "Комментарий", QStringLiteral("bil.comm"));
  // The same remainder is written out in the sumrest column of BuildQuery and in RefreshTotals.
  // The three have to change together, or the filter, the rows and the totals would disagree.
  FltSumRest = static_cast<TFltReal*>(make("TFltReal", QStringLiteral("COALESCE(bil.sumprc,0)-COALESCE(bil.sumpay,0)-COALESCE(bil.sumstr,0)"),
                                           "Неоплаченный остаток", "FltSumRest", at()));
  Fltpacket = AddPacketFilter(flt, QStringLiteral("Bil.packet"));
  Fltflgvar = static_cast<TFltBoolean*>(make("TFltBoolean", QStringLiteral("bil.flgvar"), "Сгенерированные", "Fltflgvar", at()));
  FltCodePay = AddBilPayerFilter(flt, QStringLiteral("Bil."));
  FltCodeRec = AddBilRecipientFilter(flt, QStringLiteral("Bil."));
  FltCodeDst = AddBilConsigneeFilter(flt, QStringLiteral("Bil."));
  FltCodeSrc = AddBilShipperFilter(flt, QStringLiteral("Bil."));
  for (TFltSelect* s : {FltCodePay, FltCodeRec, FltCodeDst, FltCodeSrc}) s->SetIsOn(false);
  FltPlace = AddVigoPlaceFilter(flt, nullptr, at(), QStringLiteral("Bil.Place"));
  FltPlace->SetPayerFilter(FltPayFromSpr);
  // These two are inserted, not appended. Position 3 comes right after the direction, the invoice
  // date and the invoice number; the number then takes 4, which directly follows the date only
  // because the date went in first.
  FltDateTrb = static_cast<TFltDate*>(make("TFltDate", QStringLiteral("Bil.DateTrb"), "Дата счета", "FltDateTrb", 3));
  FltNumTrb = AddFltString(flt, nullptr, 4, QStringLiteral("FltNumTrb"), QStringLiteral("№ счета"), QString(), QStringLiteral("Bil.NumTrb"),
                           FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  if (hasActSpr)
    FltDateSdActSpr = static_cast<TFltDate*>(make("TFltDate", QStringLiteral("Bil.DateSdActSpr"), "Дата сдачи акт-справки", "FltDateSdActSpr", at()));
  FltBudCode = AddBudgetFilter(flt, nullptr, QStringLiteral("Hdr.BudCode"));
  FltBudCode->setObjectName(QStringLiteral("FltBudCode"));
  FltBudCode->SetTitle(QStringLiteral("Бюджет собственника"));
  FltBudCode->SetIsOn(false);
  FltAgrEmail = static_cast<TFltBoolean*>(make("TFltBoolean", QStringLiteral("Hdr.Agreeemail"), "Согласен с рассылкой", "FltAgrEmail", at()));

  // For payers from reference 1 the typed list is replaced by the condition of BicListSql; for
  // other references the filter's own text stands.
  FltMFO->OnSqlValue = [this](TFltField*, const QString&, QString& Value, TReplaceSql& Replace) {
    if (PayerRef() != 1) return;
    Value = BicListSql();
    Replace = rsReplace;
  };
  // The packet selector starts from the date filter when that is on. Each end is copied
  // separately, so a range open on one side leaves the other bound as the selector had it.
  Fltpacket->OnSelectorRange = [this](TDateTime& From, TDateTime& To, QString& Place) {
    if (Fltdatereg->GetIsOn()) {
      if (Fltdatereg->MinOn()) From = TDateTime(Fltdatereg->MinValue());
      if (Fltdatereg->MaxOn()) To = TDateTime(Fltdatereg->MaxValue());
    }
    Place = FPlace;
  };
  // The list of a budget shows the bills of that budget only.
  flt->OnSqlValue = [](TDBFlt*, QString& Value) {
    // With budgets not in use, or none chosen, the filter text passes unchanged. Otherwise the
    // budget is added with AND, or stands alone if the filter was empty.
    if (!AgrSets().HasBudCode || CurrentBudCode() == 0) return;
    const QString cond = QStringLiteral("Bil.BudCode=") + SqlIntLiteral(CurrentBudCode());
    Value = Value.trimmed().isEmpty() ? cond : Value + QStringLiteral(" AND ") + cond;
  };

  // ---- menus ----
  nUtils = AddMenu("nUtils", QStringLiteral("Утилиты"), 0);
  nRenum = AddMenuItem(nUtils, "nRenum", QStringLiteral("Нумерация ..."), 0);
  nPacket = AddMenuItem(nUtils, "nPacket", QStringLiteral("Пакетная печать ..."), 0);
  nRests = AddMenuItem(nUtils, "nRests", QStringLiteral("Остатки ..."), 0);
  nUtils->addSeparator();
  nFineLst = AddMenuItem(nUtils, "nFineLst", QStringLiteral("Расшифровка требования на пеню"), 0);
  nFineHst = AddMenuItem(nUtils, "nFineHst", QStringLiteral("История начисления пени"), 0);
  nUtils->addSeparator();
  nSetCargo = AddMenuItem(nUtils, "nSetCargo", QStringLiteral("Установить получателей"), 0);
  if (hasActSpr) nActSprDate = AddMenuItem(nUtils, "nActSprDate", QStringLiteral("Проставить дату сдачи акт-справки"), 0);
  nDelMarked = AddMenuItem(nSelect ? nSelect : nUtils, "nDelMarked", QStringLiteral("Удалить отмеченные"), 0);
  nBudget = AddMenuItem(nActions ? nActions : nUtils, "nBudget", QStringLiteral("Бюджет"), 0);
  nBudget->setVisible(AgrSets().HasBudCode);
  BtnStorno = new QAction(QStringLiteral("Сторно"), this);
  BtnStorno->setObjectName(QStringLiteral("BtnStorno"));
  BtnStorno->setToolTip(QStringLiteral("Сторно требования"));
  ButtonBar->addAction(BtnStorno);
  connect(BtnStorno, &QAction::triggered, this, [this] { RunCommand([this] { Storno(); }); });
  connect(nRenum, &QAction::triggered, this, [this] { RunCommand([this] { Renumber(); }); });
  connect(nPacket, &QAction::triggered, this, [this] { RunCommand([this] { PacketPrint(false); }); });
  connect(nRests, &QAction::triggered, this, [this] { RunCommand([this] { PacketPrint(true); }); });
  if (nActSprDate) connect(nActSprDate, &QAction::triggered, this, [this] { RunCommand([this] { StampActSprDate(); }); });
  connect(nBudget, &QAction::triggered, this, [this] { RunCommand([this] { ChangeBudget(); }); });
  connect(nSetCargo, &QAction::triggered, this, [this] { RunCommand([this] { SetRecipients(); }); });
  // Nothing happens without marked rows, and the list is reread only if the deletion reports
  // success. RunEditForm reaches the same routine from the ordinary delete action.
  connect(nDelMarked, &QAction::triggered, this, [this] {
    RunCommand([this] {
      if (Grid->SelectedRows().Count() == 0) return;
      TAmbQuery q;
      q.SetDatabaseName(qSelect->DatabaseName());
      if (DeleteMarkedBills(&q, Grid)) ReopenAtCurrentRow();
    });
  });
  connect(nFineLst, &QAction::triggered, this, [this] { RunCommand([this] { ShowFineLines(); }); });
  connect(nFineHst, &QAction::triggered, this, [this] { RunCommand([this] { ShowFineHistory(); }); });
  // "Печать списка акт-справок" stays hidden: no print is defined behind it.
  Print = new TBillListPrint(this);
  nMail = AddMenu("nMail", QStringLiteral("Рассылка"), 0);
  nMailCur = AddMenuItem(nMail, "nMailCur", QStringLiteral("Текущий документ"), 0);
  nMailSel = AddMenuItem(nMail, "nMailSel", QStringLiteral("Выбранные документы"), 0);
  // The marks change while the window is open, so the item is checked each time the menu drops
  // down.
  connect(nMail, &QMenu::aboutToShow, this, [this] { nMailSel->setEnabled(Grid->SelectedRows().Count() > 0); });
  connect(nMailCur, &QAction::triggered, this, [this] { RunCommand([this] { SendCurrentBill(this); }); });
  connect(nMailSel, &QAction::triggered, this, [this] { RunCommand([this] { SendMarkedBills(this); }); });
  nExcelSep = nPrints ? nPrints->addSeparator() : nullptr;
  nExcelPrint = AddMenuItem(nPrints, "nExcelPrint", QStringLiteral("Печать Excel"), 0);
  // Both stay hidden until Execute has bound the report point and knows whether there is anything
  // to print.
  nExcelPrint->setVisible(false);
  if (nExcelSep) nExcelSep->setVisible(false);

  LAllSum = new QLabel(this);
  LAllSum->setObjectName(QStringLiteral("LAllSum"));
  if (layout()) layout()->addWidget(LAllSum);

  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    const QString f = Column ? Column->FieldName() : QString();
    if (Same(f, "NumReg") || Same(f, "numtrb") || Same(f, "numdem")) Alignment = taRightJustify;
  };
  CollectActions();
  resize(1100, 560);
}

TGridBil::~TGridBil() = default;

// A key that is null or 0 means the general list. The answer changes the WHERE, the columns and
// the order, so the key has to be set before the query is built.
bool TGridBil::HasMaster() const { return !MasterKey.IsNull() && MasterKey.ToInt() != 0; }

bool TGridBil::IsFine() const { return FPlace.compare(QStringLiteral("fine"), Qt::CaseInsensitive) == 0; }

// The value 1 stands for payers held in Firm: BuildQuery joins that table for it and allref for
// the rest. 0 is returned while the payer filter does not exist yet.
int TGridBil::PayerRef() const { return FltPayFromSpr ? FltPayFromSpr->SprNum() : 0; }

// The place is fixed as a filter the user cannot edit. DoChange runs before PayerRef is read,
// since the place filter is linked to the payer filter and the bank filters below depend on the
// reference it ends up with.
void TGridBil::SetPlace(const QString& Id) {
  FPlace = Id.trimmed();
  SetSubType(FPlace);
  FltPlace->Value = Variant(FPlace);
  FltPlace->SetIsOn(true);
  FltPlace->DoChange();
  FltPlace->SetUsrEdit(false);
  const bool legal = PayerRef() == 1;
  FltMFO->SetUsrEdit(legal);
  FltBranchBank->SetUsrEdit(legal && FBranchEditable);
}

// The value "1, 2," gives IN ('1','2'): blanks and empty items are dropped. A single item gives an
// equality, and an empty list asks for payers with no code at all, NULL included.
QString TGridBil::BicListSql() {
  QStringList bics;
  for (const QString& b : FltMFO->Value.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!b.trimmed().isEmpty()) bics << SqlStrLiteral(b.trimmed());
  QString cond = QStringLiteral("COALESCE(Frm.mfo,'') ");
  if (bics.isEmpty()) cond += QStringLiteral("= ''");
  else if (bics.size() == 1) cond += QStringLiteral("=") + bics.first();
  else cond += QStringLiteral(" IN (") + bics.join(QLatin1Char(',')) + QLatin1Char(')');
  // In SQL, NOT binds more loosely than = and IN, so it negates the whole comparison without
  // brackets.
  return FltMFO->GetInverted() ? QStringLiteral(" NOT ") + cond : cond;
}

// Four statements to be run in this order. The first fill stores the firms passing BankWhere under
// Code; the next two add rows under ID, the only ones a bill can join. If firm 11 has CorFirm 10
// and both passed, 10 appears with its own bank and 11 with the bank of 10. HasBranchBank false
// puts an empty text in that column, so the later statements stay the same.
QStringList TGridBil::TmpFirmStatements(const QString& BankWhere, bool HasBranchBank) {
  const QString where = BankWhere.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + BankWhere;
  return {QStringLiteral("CREATE TEMP TABLE ") + kTmpFirm + QStringLiteral("(") + kCrLf + QStringLiteral("ID INT NULL,") + kCrLf +
              QStringLiteral("Code INT NULL,") + kCrLf + QStringLiteral("CorFirm INT NULL,") + kCrLf + QStringLiteral("Name VARCHAR(255) NULL,") + kCrLf +
              QStringLiteral("MFO VARCHAR(30) NULL,") + kCrLf + QStringLiteral("BranchBank VARCHAR(100) NULL)"),
          QStringLiteral("INSERT INTO ") + kTmpFirm + QStringLiteral("(Code,CorFirm,Name,MFO,BranchBank) SELECT Frm.Code,Frm.CorFirm,Frm.Name,Frm.MFO,") +
              (HasBranchBank ? QStringLiteral("Frm.BranchBank") : QStringLiteral("''")) + QStringLiteral(" FROM Firm Frm") + where,
          QStringLiteral("INSERT INTO ") + kTmpFirm + QStringLiteral("(ID,Name,MFO,BranchBank) SELECT Code,Name,MFO,BranchBank FROM ") + kTmpFirm +
              QStringLiteral(" WHERE COALESCE(CorFirm,0)=0"),
          QStringLiteral("INSERT INTO ") + kTmpFirm + QStringLiteral("(ID,Name,MFO,BranchBank) SELECT Frm.Code,Frm.Name,Cor.MFO,Cor.BranchBank FROM ") +
              kTmpFirm + QStringLiteral(" Cor JOIN ") + kTmpFirm +
              QStringLiteral(" Frm ON Frm.CorFirm=Cor.Code WHERE COALESCE(Frm.CorFirm,0)<>0 AND COALESCE(Cor.CorFirm,0)=0")};
}

void TGridBil::BuildQuery() {
  TGridTools::BuildQuery();
  const bool bicOn = FltMFO->GetIsOn();
  const bool branchOn = FltBranchBank->UsrVisible && FltBranchBank->GetIsOn();
  const bool legal = PayerRef() == 1;
  // The temporary table is needed only if a bank filter is on, the payers come from Firm and
  // CorFirm exists. PrepareQuery and SetQueryActive later act on this flag, so it is settled anew
  // with every build.
  FUseTmpFirm = legal && FHasCorFirm && (bicOn || branchOn);
  FTmpFirmSql.clear();
  QString join;
  QString where;
  if (FUseTmpFirm) {
    QStringList bank;
    for (TFltField* f : {static_cast<TFltField*>(FltMFO), static_cast<TFltField*>(FltBranchBank)})
      if (f->GetIsOn()) {
        const QString c = f->GetSql();
        if (!c.trimmed().isEmpty()) bank << c;
      }
    FTmpFirmSql = TmpFirmStatements(bank.join(QStringLiteral(" AND ")), FHasBranchBank);
    join = QStringLiteral("JOIN ") + kTmpFirm + QStringLiteral(" frm ON (Frm.ID=Bil.CodePay)");
    // The bank conditions already went into the fill of the temporary table, so they are kept out
    // of the WHERE here. The inner join then does the filtering, dropping bills whose payer is not
    // in the table. The switches return at the end of this block.
    TFieldsOutOfSql out{FltMFO, FltBranchBank};
    GetWhere(where);
  } else {
    // An outer join keeps bills whose payer is not found. In allref a code is unique only within
    // its reference, hence the second key.
    join = legal ? QStringLiteral("LEFT OUTER JOIN Firm frm ON (Frm.code=Bil.CodePay)")
                 : QStringLiteral("LEFT OUTER JOIN allref frm ON (Frm.codespr=Bil.sprpay AND Frm.code=Bil.CodePay)");
    GetWhere(where);
  }
  if (HasMaster()) {
    const QString cnt = QStringLiteral("Bil.KeyCnt=") + SqlIntLiteral(MasterKey.ToInt());
    where = where.trimmed().isEmpty() ? cnt : where + QStringLiteral(" AND ") + cnt;
  }
  TBudgetRef* bud = BudgetRef();
  // The totals below take the contract join by its position, from.at(2), so it must remain third.
  // Parts that do not apply stay in the list as empty strings, which keeps the positions fixed,
  // and are skipped when the text is put together.
  const QStringList from{QStringLiteral("FROM bill Bil"), QStringLiteral("LEFT OUTER JOIN Reference Typ ON Typ.Code = Bil.CodeType"),
                         QStringLiteral("LEFT OUTER JOIN AgrHdr Hdr ON Hdr.AgrKey=Bil.KeyCnt"),
                         bud ? bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Hdr.BudCode")) : QString(), join,
                         where.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + where};
  FFromWhere.clear();
  for (const QString& l : from)
    if (!l.isEmpty()) FFromWhere += l + kCrLf;
  // The totals join only what their condition reads (the names and the type change no sum);
  // the work table of the bank filters narrows the rows and stays.
  QString w = where.trimmed();
  // The totals read every bill of the place: case folding under the database's collation
  // costs more than the sums themselves.
  const QString placeSql = FltPlace->GetIsOn() && !FltPlace->GetInverted() ? FltPlace->GetSql().trimmed() : QString();
  // The swap is made only if the place condition occurs exactly once in the text; otherwise the
  // totals use the WHERE as it is. An inverted filter is left alone too, because the cheaper form
  // expresses only the positive test.
  if (!placeSql.isEmpty() && w.count(placeSql) == 1)
    w.replace(placeSql, PlaceScanCondition(QStringLiteral("Bil.Place"), FltPlace->Value.ToString(), placeSql));
  FTotalsFrom = QStringLiteral("FROM bill Bil") + kCrLf;
  // The joins are chosen by looking for the alias in the condition text. A new filter on another
  // joined table needs a test of its own here, or the totals query would name an alias it does not
  // have.
  if (w.contains(QStringLiteral("Hdr."), Qt::CaseInsensitive)) FTotalsFrom += from.at(2) + kCrLf;
  if (FUseTmpFirm || w.contains(QStringLiteral("Frm."), Qt::CaseInsensitive)) FTotalsFrom += join + kCrLf;
  if (!w.isEmpty()) FTotalsFrom += QStringLiteral("WHERE ") + w + kCrLf;
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT"),
                  QStringLiteral("Bil.KeyBill,"),
                  (bud ? bud->NameSelectItem(QStringLiteral("Bud")) : QStringLiteral("NULL BudName")) + QLatin1Char(','),
                  QStringLiteral("Bil.DateReg,Bil.NumReg NumReg,"),
                  QStringLiteral("Bil.datetrb,Bil.numtrb numtrb,"),
                  QStringLiteral("Bil.dateDem,Bil.numdem numdem,"),
                  QStringLiteral("Bil.fine,Bil.datefine,"),
                  QStringLiteral("Bil.pmonth,Bil.pyear,") + amb::bill::sql::MonthNameCase(QStringLiteral("Bil.pmonth")) + QStringLiteral(" monname,"),
                  QStringLiteral("Bil.packet,"),
                  QStringLiteral("(COALESCE(Bil.SumPrc,0)-COALESCE(Bil.sumpay,0)-COALESCE(Bil.sumstr,0))::NUMERIC(19,4) sumrest,"),
                  QStringLiteral("Bil.sumpre,Bil.SumPrc,Bil.sumpay,Bil.sumstr,"),
                  QStringLiteral("Bil.Comm,Bil.Place,"),
                  QStringLiteral("Hdr.Agreeemail,"),
                  QStringLiteral("Frm.name PayName, Typ.Name TypeName")};
  sql << FFromWhere.trimmed() << order;
  qSelect->SQL().Assign(sql);
}

// Without the temporary table the base class does all the work. With it, this method also opens
// the rows, because they can be read only while the table exists.
void TGridBil::PrepareQuery() {
  TGridTools::PrepareQuery();
  if (!FUseTmpFirm) return;
  // The payers with their bank of the opening live in tmp_TmpFirm until the rows and their
  // totals are read.
  FTmpBuild.Run(QTmp.get(), kTmpFirm, [this] {
    // A table left from an earlier opening would make CREATE fail, so it is dropped first.
    // Temporary tables belong to a database session: QTmp, the row query and the totals query have
    // to share one, and all three use the same database name.
    DropTableQuiet(QTmp.get(), kTmpFirm);
    for (const QString& s : FTmpFirmSql) {
      QTmp->Close();
      QTmp->SQL().SetText(s);
      RunQuery(QTmp.get(), false);
    }
    // The base method is called by name because this class's own version could lead back into the
    // build.
    TGridTools::SetQueryActive(true);
  });
}

// Opening a list with bank filters goes through PrepareQuery, so the payer table is filled again
// each time. Closing, and any opening that needs no table, goes straight to the base class.
void TGridBil::SetQueryActive(bool Active) {
  if (Active && FUseTmpFirm && FTmpBuild.OpensThroughBuild(Active, IsDataSetActive())) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridBil::AfterOpen() {
  TGridTools::AfterOpen();
  RefreshTotals();
}

void TGridBil::RefreshTotals() {
  if (FTotalsFrom.isEmpty()) return;
  // One statement over the list's own condition: every row counts, read or not yet fetched.
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SetParamCheck(false);
  // Each amount is made 0 if NULL before the subtraction. A bill of 100 with 30 paid and sumstr
  // NULL then adds 70; without this the difference would be NULL and SUM would pass over the bill.
  // The outer COALESCE turns the sums of an empty list into 0.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT count(*),COALESCE(SUM(Bil.SumPrc),0),COALESCE(SUM(Bil.sumpay),0),COALESCE(SUM(Bil.sumstr),0),"),
                 QStringLiteral("COALESCE(SUM(COALESCE(Bil.SumPrc,0)-COALESCE(Bil.sumpay,0)-COALESCE(Bil.sumstr,0)),0)"), FTotalsFrom});
  LAllSum->setText(QStringLiteral(" Кол-во требований : ") + q.Fields(0)->AsString() + QStringLiteral(" на сумму : ") +
                   Money(q.Fields(1)->AsCurrency()) + QStringLiteral(" разнесено : ") + Money(q.Fields(2)->AsCurrency()) +
                   QStringLiteral(" остаток : ") + Money(q.Fields(4)->AsCurrency()));
  q.Close();
}

QString TGridBil::TotalsText() const { return LAllSum->text(); }

QString TGridBil::TotalsFrom() const { return FTotalsFrom; }

// Each entry is title, field and width, split by semicolons. NumReg, numtrb and numdem are given
// without the "Bil." prefix on purpose: AddColumn recognises only the bare names.
void TGridBil::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  if (HasMaster()) {
    List << QStringLiteral("Рег.дата;Bil.DateReg;10") << QStringLiteral("Рег.№;NumReg;10") << QStringLiteral("За месяц;monname;15")
         << QStringLiteral("Год;Bil.pyear;5") << QStringLiteral("Сумма;Bil.SumPrc;14") << QStringLiteral("Оплачено;Bil.sumpay;14")
         << QStringLiteral("Сторнир.;Bil.sumstr;14") << QStringLiteral("№ треб.;numtrb;10") << QStringLiteral("Дата треб.;Bil.datetrb;10")
         << QStringLiteral("Пеня(%);Bil.fine;5") << QStringLiteral("Дата пени;Bil.datefine;10") << QStringLiteral("Пакет;packet;10")
         << QStringLiteral("Тип;TypeName;15") << QStringLiteral("Комментарий;Bil.Comm;35");
  } else {
    List << QStringLiteral("№ договора;numdem;10") << QStringLiteral("№ Счета;NumTrb;10") << QStringLiteral("Дата счета;Bil.DateTrb;10")
         << QStringLiteral("№ СФ;NumReg;10") << QStringLiteral("Дата СФ;Bil.DateReg;10") << QStringLiteral("Плательщик;PayName;35")
         << QStringLiteral("Остаток;sumrest;14") << QStringLiteral("Сумма треб.;Bil.SumPrc;14") << QStringLiteral("Месяц;Bil.pmonth;5")
         << QStringLiteral("Год;Bil.pyear;4") << QStringLiteral("Пакет;Bil.packet;10") << QStringLiteral("Тип;TypeName;15")
         << QStringLiteral("Оплачено;Bil.sumpay;14") << QStringLiteral("Сторниров.;Bil.sumstr;14") << QStringLiteral("Предоплата;Bil.sumpre;14")
         << QStringLiteral("Комментарий;Bil.Comm;35");
  }
  List << QStringLiteral("Место;Bil.Place;8") << QStringLiteral("Бюджет собственника;BudName;15");
}

// A name written as "Bil.NumReg" would not match here and would sort as plain text, "10" before
// "9".
void TGridBil::AddColumn(QStringList& List, const QString& Title, const QString& FieldName) {
  // Numbers kept as text sort by value: "9" before "10".
  if (Same(FieldName, "NumReg") || Same(FieldName, "NumDem") || Same(FieldName, "NumTrb")) {
    TGridTools::AddColumn(List, Title, SqlRightAlignExpr(QStringLiteral("Bil.") + FieldName, 30));
    return;
  }
  TGridTools::AddColumn(List, Title, FieldName);
}

// The list of a contract is ordered by date whatever sorting was chosen. The general list takes
// the chosen order and falls back on the date if there is none.
void TGridBil::GetOrderBy(QString& Text) {
  if (HasMaster()) {
    Text = QStringLiteral("Bil.DateReg");
    return;
  }
  TGridTools::GetOrderBy(Text);
  if (Text.trimmed().isEmpty()) Text = QStringLiteral("Bil.DateReg");
}

void TGridBil::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  // The third section of the format is for zero, so a bill without a penalty rate shows a blank
  // cell and not 0.00.
  if (TField* f = DataSet ? DataSet->FindField(QStringLiteral("fine")) : nullptr) f->SetDisplayFormat(QStringLiteral("#,##0.00;; "));
}

void TGridBil::SetRights(const TActionSet& Set) {
  TGridTools::SetRights(Set);
  const bool change = InActionSet(actChange, Set);
  nSetCargo->setVisible(change);
  nRenum->setVisible(change);
  BtnStorno->setVisible(change);
  nDelMarked->setVisible(InActionSet(actDelete, Set));
}

// Packet printing is offered only for payers held in Firm. The reversal button needs a row to act
// on, and its visibility was already decided by SetRights.
void TGridBil::UpdateCommands() {
  TGridTools::UpdateCommands();
  const bool legal = PayerRef() == 1;
  nPacket->setVisible(legal);
  nRests->setVisible(legal);
  BtnStorno->setEnabled(BtnStorno->isVisible() && !qSelect->IsEmpty());
  if (Print) Print->UpdateVisibility(legal);
}

// A new bill takes the current budget in CheckAction, so adding is barred until one is chosen. A
// refusal from the base class is never lifted here.
void TGridBil::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridTools::GetCommandEnabled(Control, Enabled);
  if (Enabled && GetControlAction(Control) == actAdd && AgrSets().HasBudCode && CurrentBudCode() == 0) Enabled = false;
}

// Everything the query depends on is set before the base class reopens, since BuildQuery reads the
// filters as they are at that moment.
void TGridBil::Reopen() {
  const bool legal = PayerRef() == 1;
  // The bank conditions refer to columns of Firm, so for payers from allref they are kept out of
  // the SQL even if the user left them on.
  FltMFO->ToSQL = legal;
  FltBranchBank->ToSQL = legal;
  // The list shows incoming bills only.
  Fltflgdir->Value = false;
  Fltflgdir->IsNull = false;
  Fltflgdir->SetIsOn(true);
  if (TAgrRights* r = AgrRights()) {
    // Only the four editing actions come from the user's rights for this kind of payer; filtering,
    // sorting and refreshing are granted regardless. Since Reopen repeats this, a right set
    // elsewhere on the list lasts only until the next reopening.
    const TActionSet own = r->PaymentActionsByKind(PayerRefOfPlace(FPlace)) & MakeActionSet({actAdd, actChange, actDelete, actView});
    SetRights(own | MakeActionSet({actFilter, actSort, actRefresh}));
    ApplyRights();
  }
  nFineLst->setVisible(IsFine());
  nFineHst->setVisible(IsFine());
  if (TBilCustomSection* section = BilSection()) {
    section->FltPlaceBill = FPlace;
    section->SetBillPlace(FPlace);
  }
  TGridTools::Reopen();
}

void TGridBil::AfterReopen() {
  TGridTools::AfterReopen();
  QString caption = PlaceCaption(QStringLiteral("Требования"), FPlace);
  if (AgrSets().HasBudCode && CurrentBudCode() != 0 && !CurrentBudName().isEmpty())
    caption += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(caption);
}

TFldsRec* TGridBil::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBilRec(qSelect->DatabaseName());
}

// Adding uses the short form, all other actions the full one. SetupEditForm tells the two apart by
// type to pass the place on.
TFormClass TGridBil::GetEditFormClass(int Action) {
  return Action == actAdd ? TFormClass::Of<TFormBilMin>() : TFormClass::Of<TFormAgrBil>();
}

bool TGridBil::SetupEditForm(int Action, TAmbForm* Form) {
  if (!TGridTools::SetupEditForm(Action, Form)) return false;
  if (auto* min = qobject_cast<TFormBilMin*>(Form)) min->SetPlace(FPlace);
  else if (auto* bil = qobject_cast<TFormAgrBil*>(Form)) bil->PlaceId = FPlace;
  return true;
}

// The base class may turn the action into actNone, in which case the record is left alone. For a
// new bill the defaults follow the place: its document type, and its payer reference for payer and
// consignee alike. The period is the current month, so a bill added on 5 March gets pmonth 3.
void TGridBil::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action == actNone || !DataRec) return;
  if (Action == actAdd) {
    if (AgrSets().HasBudCode) SetInt(DataRec, "BudCode", CurrentBudCode());
    SetInt(DataRec, "flgdir", 0);
    SetText(DataRec, "Place", FPlace);
    if (TBilPlace* p = PlaceList().FindPlace(FPlace)) SetInt(DataRec, "CodeType", p->DocType());
    SetInt(DataRec, "flgcmp", 1);
    SetInt(DataRec, "SprRec", 1);
    SetInt(DataRec, "SprSrc", 1);
    SetInt(DataRec, "codesrc", CurrentFirmCode());
    SetInt(DataRec, "coderec", AgrSets().CodeRec != 0 ? AgrSets().CodeRec : CurrentFirmCode());
    const int payer = PayerRefOfPlace(FPlace);
    SetInt(DataRec, "sprpay", payer);
    SetInt(DataRec, "sprdst", payer);
    SetDate(DataRec, "DateRec", LastBillDateReg);
    SetDate(DataRec, "DateTrb", LastBillDateTrb);
    const QDate today = QDate::currentDate();
    SetDate(DataRec, "DateReg", TDateTime::FromDate(today));
    SetInt(DataRec, "pmonth", today.month());
    SetInt(DataRec, "pyear", today.year());
  }
  // This check runs for every action, not just adding. An existing bill whose consignor is unset
  // or from another reference gets the current firm in the record being opened; a new bill already
  // has 1 and passes through.
  const TFldRec* src = F(DataRec, "sprsrc");
  if (src && (src->IsNull() || src->GetAsInteger() != 1)) {
    SetInt(DataRec, "sprsrc", 1);
    SetInt(DataRec, "codesrc", CurrentFirmCode());
  }
}

// Two or more marks delete the marked bills together. With a single mark the ordinary path
// applies, as it does with none.
bool TGridBil::RunEditForm(int Action, Variant& Key) {
  if (Action == actDelete && Grid && Grid->SelectedRows().Count() > 1) {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    return DeleteMarkedBills(&q, Grid);
  }
  return TGridTools::RunEditForm(Action, Key);
}

int TGridBil::Execute() {
  // The Excel reports of the bills come through the point "GridBillPoint".
  nExcelPrint->setVisible(false);
  if (TXLReportPointData* points = XLReportPoints()) {
    // Unbinding first keeps a second Execute of the same window from binding the menu item twice.
    points->UnbindControl(QStringLiteral("GridBillPoint"), nExcelPrint);
    points->BindControl(QStringLiteral("GridBillPoint"), nExcelPrint, nullptr, nullptr, false, nullptr, true);
  }
  if (nExcelSep) nExcelSep->setVisible(nExcelPrint->isVisible());
  return TGridTools::Execute();
}

void TGridBil::closeEvent(QCloseEvent* Event) {
  // The report points keep a reference to the menu item, and the window may free itself on
  // closing, so the binding is removed before the base class handles the event.
  if (TXLReportPointData* points = XLReportPoints()) points->UnbindControl(QStringLiteral("GridBillPoint"), nExcelPrint);
  TGridTools::closeEvent(Event);
}

void TGridBil::SetRecipients() {
  QList<int> keys = MarkedRowKeys(Grid, qSelect, QStringLiteral("KeyBill"));
  // With nothing marked the command applies to the current row.
  if (keys.isEmpty() && !qSelect->IsEmpty()) keys << qSelect->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
  if (keys.isEmpty()) return;
  QStringList text;
  for (int k : keys) text << QString::number(k);
  if (SetBillRecipients(text.join(QLatin1Char(',')))) ReopenAtCurrentRow();
}

void TGridBil::ShowFineLines() {
  if (qSelect->IsEmpty()) return;
  ShowPenaltyBreakdown(qSelect->FieldByName(QStringLiteral("KeyBill"))->AsInteger());
}

// Walks the whole result, which also fetches rows not yet read, and returns the keys in the order
// of the list. The controls are switched off so the grid does not follow the cursor, and the
// bookmark is restored before they come back on.
QList<int> TGridBil::AllRowKeys() {
  QList<int> keys;
  if (qSelect->IsEmpty()) return keys;
  const TBookmark here = qSelect->GetBookmark();
  qSelect->DisableControls();
  for (qSelect->First(); !qSelect->Eof(); qSelect->Next()) keys << qSelect->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
  qSelect->GotoBookmark(here);
  qSelect->EnableControls();
  return keys;
}

// The full record is read by key because the list selects only part of the bill's columns. A
// cancelled or failed reversal leaves the list as it was.
void TGridBil::Storno() {
  if (qSelect->IsEmpty()) return;
  TBilRec rec(qSelect->DatabaseName());
  if (!rec.ReadByKey(Variant(qSelect->FieldByName(QStringLiteral("KeyBill"))->AsInteger()))) return;
  if (!BillStorno(&rec, TDateTime())) return;
  // The key is taken from the record after the reversal, not from the grid, so the cursor goes to
  // whichever bill the record now holds. It is given before Reopen, which rereads the rows.
  LocateKey(Variant(rec.FindField(QStringLiteral("keybill"))->GetAsInteger()));
  Reopen();
}

// Needs at least two marked bills. The keys are collected after the dialog, so a cancel costs
// nothing.
void TGridBil::Renumber() {
  if (Grid->SelectedRows().Count() <= 1) return;
  TBillRenumbering r;
  if (!AskBillRenumbering(r)) return;
  const QList<int> keys = MarkedRowKeys(Grid, qSelect, QStringLiteral("KeyBill"));
  if (RenumberBills(qSelect->DatabaseName(), keys, r)) ReopenAtCurrentRow();
}

// Works on every bill in the list, not on the marks. The chosen date is kept for the next run. The
// first callback fills the packet set, and the second shows it while it still exists; Rests adds
// the remainder rows and opens the grid with the opposite flag.
void TGridBil::PacketPrint(bool Rests) {
  TDateTime date = PacketRegDate();
  if (!InputRequiredDate(QStringLiteral("Регистрационная дата"), date)) return;
  PacketRegDate() = date;
  const QList<int> keys = AllRowKeys();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  WithPacketSet(
      &q,
      [&] {
        FillPacketSet(&q, keys, date, FPlace);
        if (Rests) MakeRestRows(&q);
      },
      [&] { ShowPackPrintGrid(!Rests); });
}

void TGridBil::StampActSprDate() {
  if (qSelect->IsEmpty()) return;
  TDateTime date = BillPrintChoices().BillPrintDate;
  if (!InputRequiredDate(QStringLiteral("Дата сдачи акт-справки"), date)) return;
  BillPrintChoices().BillPrintDate = date;
  QList<int> keys;
  // Only two or more marks count as a selection; with one mark the date goes to the current row.
  // The marks are cleared once the keys are copied, and the repaint removes them from view.
  if (Grid->SelectedRows().Count() > 1) {
    keys = MarkedRowKeys(Grid, qSelect, QStringLiteral("KeyBill"));
    Grid->SelectedRows().Clear();
    Grid->viewport()->update();
  } else {
    keys << qSelect->FieldByName(QStringLiteral("KeyBill"))->AsInteger();
  }
  QStringList list;
  for (int k : keys) list << QString::number(k);
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  q.SetParamCheck(true);
  q.SQL().SetText(QStringLiteral("UPDATE bill SET DateSdActSpr=:DateSdActSpr WHERE KeyBill = ANY(CAST(:Keys AS INTEGER[]))"));
  q.SetParamValue(QStringLiteral("DateSdActSpr"), Variant(date));
  q.SetParamValue(QStringLiteral("Keys"), Variant(QLatin1Char('{') + list.join(QLatin1Char(',')) + QLatin1Char('}')));
  TryRunQuery(&q, false);
  q.Close();
}

void TGridBil::ChangeBudget() {
  if (!ChangeBudgetDialog()) return;
  ReopenAtCurrentRow();
}

void TGridBil::ShowFineHistory() {
  if (qSelect->IsEmpty()) return;
  OpenFineHistory(qSelect->FieldByName(QStringLiteral("KeyBill"))->AsInteger());
}

// Index is a position in the place list, and one outside it is ignored. With a form list, a window
// already open for that index is found and shown again; without one, each call makes a new window.
void OpenBillList(QWidget* Main, int Index) {
  (void)Main;
  const TPlaceList& places = PlaceList();
  if (Index < 0 || Index >= places.Count()) return;
  TGridBil* w = nullptr;
  bool made = true;
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, Index, nullptr, false, w);
  else w = new TGridBil();
  // Only a new window is given its place. One found again keeps the filters the user has set.
  if (made) {
    w->NonModal = true;
    w->FreeOnClose = true;
    w->SetPlace(places.Places(Index)->Id());
  }
  w->Execute();
}

// A positive key opens a modal history fixed to that penalty bill, with an empty action set. A key
// of 0 or less opens the general history as an independent window. Either way the window frees
// itself on closing, so no pointer to it is kept.
void OpenFineHistory(int KeyFine) {
  auto* w = new TGridFineHst();
  w->FreeOnClose = true;
  if (KeyFine > 0) {
    w->SetSubType(QStringLiteral("1"));
    w->FltKeyBill->SetValue(KeyFine);
    w->FltKeyBill->SetIsOn(true);
    w->SetActions(TActionSet());
    w->NonModal = false;
  } else {
    w->NonModal = true;
  }
  w->Execute();
}

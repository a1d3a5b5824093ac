/*
 * Keeps the register of invoice corrections, where a row of AmbBillFix ties a source invoice to
 * the storno that reverses it and, optionally, to a replacement invoice. The grid lists the rows
 * and fills the defaults of a new one; its edit form holds the three keys in the record and shows
 * the invoice behind each in a panel. Choosing a source looks up its storno and the other way
 * round, after which the panels are read again from the database. Saving and deleting both run in
 * a transaction that first takes the register's lock, and the check for invoices already in use is
 * repeated under that lock. Deleting a correction also deletes its storno and replacement invoices
 * and gives the source back its refused sums. Two small text windows at the end are independent of
 * the register.
 */
#include "BillFix.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbSpeedButton.h"
#include "AmbQuery.h"
#include "BilFlt.h"
#include "BilRecords.h"
#include "BilSides.h"
#include "BillFixReports.h"
#include "BillPosting.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FltNumeric.h"
#include "GridBilInv.h"
#include "InvoiceArm.h"
#include "LogRecCustom.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StornoBill.h"
#include "UserRef.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {

QString N(int Value) { return SqlIntLiteral(Value); }

QString U(const char* Text) { return QString::fromUtf8(Text); }

const char* const kRoleFields[3] = {"SrcBill", "StrBill", "DstBill"};

// The statements carry their values as literals, so parameter parsing is switched off; otherwise a
// colon in the text, as in "NULL::int", could be taken for a parameter. Closing first drops the
// previous result, so read what you need from a query before handing it over again. With Open the
// result stays open and the caller closes it.
void Run(TAmbQuery* Query, const QStringList& Lines, bool Open = false) {
  Query->Close();
  Query->SetParamCheck(false);
  RunQueryLines(Query, Open, Lines);
}

// A missing record gives 0, the same value the callers treat as "no invoice in this role".
int Key(const TFldsRec* Rec, const char* Field) { return Rec ? FieldIntOf(Rec, QString::fromLatin1(Field)) : 0; }

}  // namespace

// ---- register routines ----

void LockBillFixRegister(TAmbQuery* Query) {
  // A statement of its own: a lock taken inside the checking statement would come after its snapshot.
  Run(Query, {QStringLiteral("SELECT AmbSerialize('AmbBillFix register')")});
  Query->Close();
}

// Returns an empty text when the invoices are free, otherwise the message to show. Everything is
// counted in one statement, so the answers come from the same state of the table. A storno or
// replacement of 0 is not looked up, since several corrections may lack one; the source is looked
// up unconditionally, so callers make sure first that it is set.
QString BillFixRegisterConflict(TAmbQuery* Query, int Id, int Src, int Str, int Dst) {
  // The correction being edited must not conflict with itself, so its own ID is left out. A new
  // one has no ID yet and is compared with NULL: IS DISTINCT FROM then keeps the saved rows,
  // whereas a plain <> would give NULL and match nothing.
  const QString other = QStringLiteral("SELECT COUNT(*) FROM AmbBillFix WHERE ID IS DISTINCT FROM ") +
                        (Id > 0 ? N(Id) : QStringLiteral("NULL::int")) + QStringLiteral(" AND ");
  // An invoice counts as used whatever role it has in the other row. If invoice 40 is the
  // replacement in one correction, it can't become the source of another, and the message names
  // the role it was meant for here.
  const auto used = [&](int S) {
    return QLatin1Char('(') + other + QStringLiteral("(SrcBill=") + N(S) + QStringLiteral(" OR StrBill=") + N(S) +
           QStringLiteral(" OR DstBill=") + N(S) + QStringLiteral("))");
  };
  Run(Query,
      {QStringLiteral("SELECT ") + used(Src) + QStringLiteral(" AS src, ") +
           (Dst > 0 ? used(Dst) : QStringLiteral("0")) + QStringLiteral(" AS dst, ") +
           (Str > 0 ? used(Str) : QStringLiteral("0")) + QStringLiteral(" AS stn, ") + QLatin1Char('(') + other +
           QStringLiteral("SrcBill IS NOT DISTINCT FROM ") + N(Src) + QStringLiteral(" AND COALESCE(StrBill,0)=") + N(Str) +
           QStringLiteral(" AND COALESCE(DstBill,0)=") + N(Dst) + QStringLiteral(") AS same")},
      true);
  QStringList roles;
  if (Query->FieldByName(QStringLiteral("src"))->AsInteger() > 0) roles << U("\"Источник\"");
  if (Query->FieldByName(QStringLiteral("dst"))->AsInteger() > 0) roles << U("\"Приемник\"");
  if (Query->FieldByName(QStringLiteral("stn"))->AsInteger() > 0) roles << U("\"Сторно\"");
  const bool same = Query->FieldByName(QStringLiteral("same"))->AsInteger() > 0;
  Query->Close();
  if (!roles.isEmpty()) return roles.join(QStringLiteral(", ")) + U(" уже задействован(ы) в других документах");
  if (same) return U("Для данных документов уже есть запись");
  return QString();
}

// Lock, read, build one list of statements, run it: all in a single transaction, so a failure on
// the way leaves the register and the invoices as they were. If the row no longer exists, the
// three keys stay 0 and the only statement left is a DELETE that matches nothing.
void DeleteBillFix(TAmbQuery* Query, int Id) {
  RunInTransaction(Query, [&] {
    LockBillFixRegister(Query);
    // Whether the storno was made by lines is recognised by what hangs on it: links in ListStr or
    // lines of its own in listtax or listfee. This has to be read now, because the statements
    // built below remove that evidence. FOR UPDATE holds the register row until the transaction
    // ends.
    Run(Query, {QStringLiteral("SELECT COALESCE(SrcBill,0) AS srcbill, COALESCE(StrBill,0) AS strbill, COALESCE(DstBill,0) AS dstbill,"
                               " EXISTS(SELECT 1 FROM ListStr WHERE billdst=f.StrBill) OR EXISTS(SELECT 1 FROM listtax WHERE keybill=f.StrBill)"
                               " OR EXISTS(SELECT 1 FROM listfee WHERE keybill=f.StrBill) AS bylines"
                               " FROM AmbBillFix f WHERE ID=") +
                    N(Id) + QStringLiteral(" FOR UPDATE")},
        true);
    const int src = Query->IsEmpty() ? 0 : Query->FieldByName(QStringLiteral("srcbill"))->AsInteger();
    const int str = Query->IsEmpty() ? 0 : Query->FieldByName(QStringLiteral("strbill"))->AsInteger();
    const int dst = Query->IsEmpty() ? 0 : Query->FieldByName(QStringLiteral("dstbill"))->AsInteger();
    const bool byLines = !Query->IsEmpty() && Query->FieldByName(QStringLiteral("bylines"))->AsBoolean();
    Query->Close();
    QStringList lines{QStringLiteral("DELETE FROM AmbBillFix WHERE ID=") + N(Id) + QLatin1Char(';')};
    // The source takes back what its storno refused: a storno by lines through its links and the
    // lines it marked, a storno of the bill's sum through that sum.
    if (src > 0 && str > 0) {
      // The links between the two invoices go, and source lines that were refused in full are
      // cleared. A line with sumall 500 and sumstr 500 returns to sumstr 0; one with sumstr 200
      // doesn't match the condition and isn't touched by this update.
      if (byLines) {
        lines << QStringLiteral("DELETE FROM ListStr WHERE billsrc=") + N(src) + QStringLiteral(" AND billdst=") + N(str) + QLatin1Char(';');
        for (const char* t : {"listtax", "listfee"})
          lines << QStringLiteral("UPDATE %1 SET sumstr=0, sumstrval=0 WHERE keybill=").arg(QLatin1String(t)) + N(src) +
                       QStringLiteral(" AND sumstr=sumall;");
      } else {
        // The storno's sum is added, not subtracted, so a negative one lowers the refusal: SumStr
        // 1000 and a storno of -1000 leave 0. The statement reads the storno from bill and must
        // therefore stand before the statements that delete it.
        lines << QStringLiteral("UPDATE bill b SET SumStr=COALESCE(b.SumStr,0)+COALESCE(s.SumPrc,0),"
                                " SumStrVal=COALESCE(b.SumStrVal,0)+COALESCE(s.SumPrcVal,0) FROM bill s WHERE s.keybill=") +
                     N(str) + QStringLiteral(" AND b.keybill=") + N(src) + QLatin1Char(';');
      }
    }
    // The invoice's own delete, so that its lines, allocations and entries go with it.
    for (int key : {str, dst}) {
      // Both roles may be empty. The source isn't in this list: it outlives the correction.
      if (key <= 0) continue;
      TBilRec bill(Query->DatabaseName());
      bill.FieldByName(QStringLiteral("keybill"))->SetAsInteger(key);
      // The record is read before its delete is built, and an invoice that can't be read adds no
      // statements. BuildSql appends to the shared list, so the deletes run after the source has
      // been given its sums back.
      if (bill.Read()) bill.BuildSql(3, lines);
    }
    // Appended last, so that it works on the source with the links, the marks and the storno
    // already gone. The branch for a storno of the whole sum has corrected SumStr directly and
    // doesn't add it.
    if (src > 0 && str > 0 && byLines) AddCalcBillSql(lines, src);
    Run(Query, lines);
    Query->Close();
    return true;
  });
}

// ---- TGridBillFix ----

TGridBillFix::TGridBillFix(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridBillFix"));
  setWindowTitle(U("Корректировки с/ф"));
  // The grid owns this record through FRec; SetRecord is given the bare pointer, which is why the
  // destructor detaches it again.
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  auto* flt = EnsureDBFlt(this);
  flt->Title = U("Фильтр корректировок с/ф");
  FltFixDateReg = AddBilDateRegFilter(flt, QStringLiteral("Fix.DateReg"));
  FltFixDateReg->setObjectName(QStringLiteral("FltFixDateReg"));
  FltFixDateReg->SetTitle(U("Дата корректировки"));
  SetMainDateFilter(FltFixDateReg);
  // The source's date is there to narrow the list, not on by default.
  AddBilDateRegFilter(flt, QStringLiteral("Src.DateReg"))->SetIsOn(false);
  AddMonthFilter(flt, QStringLiteral("Src.PMonth"));
  AddYearFilter(flt, QStringLiteral("Src.PYear"));
  AddBilCodeTypeFilter(flt, nullptr, QStringLiteral("Src.CodeType"));
  AddBilPlaceFilter(flt, nullptr, QStringLiteral("Src.Place"));
  AddBilCorNameFilter(flt, QStringLiteral("Src.FlgDir"));
  // Without a section, or with one that has no correspondent names, the plain payer and consignee
  // filters are used instead of the group ones. The prefix "Src." in these filters is the alias of
  // the source invoice in BuildQuery, so the two must change together.
  TBilCustomSection* section = BilSectionOrNull();
  const bool names = section && section->HasCorNames();
  if (names) AddBilPayerGroupFilter(flt, QStringLiteral("Src."));
  else AddBilPayerFilter(flt, QStringLiteral("Src."));
  AddBilRecipientFilter(flt, QStringLiteral("Src."));
  if (names) AddBilConsigneeGroupFilter(flt, QStringLiteral("Src."));
  else AddBilConsigneeFilter(flt, QStringLiteral("Src."));
  AddBilShipperFilter(flt, QStringLiteral("Src."));
  AddBilNumRegFilter(flt, QStringLiteral("Src.NumReg"));
  AddBilNumTrbFilter(flt, QStringLiteral("Src.NumTrb"));
  AddBilNumRecFilter(flt, QStringLiteral("Src.NumRec"));
  AddBilNumDemFilter(flt, QStringLiteral("Src.NumDem"));

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AmbBillFix");
  KeyFields = QStringLiteral("ID");
  DefaultOrder = QStringLiteral("Fix.DateReg,Fix.ID");
  EditFormClass = TFormClass::Of<TFormBillFix>();
  TActionSet actions = Actions;
  // Select, copy and refresh are taken away. A copied correction would name invoices that the
  // register already holds for the first one.
  for (int a : {actSelect, actCopy, actRefresh}) actions.reset(size_t(a));
  SetActions(actions);
  AskFilter = true;
  AddBillFixPrintItems(this);
  CollectActions();
  resize(1000, 480);
}

// The base class outlives the members of this one, so the record is detached before FRec deletes
// it; otherwise the base would be left with a dangling pointer while it is being destroyed.
TGridBillFix::~TGridBillFix() { SetRecord(nullptr); }

// Hands over a new object that the caller must delete; the constructor puts it into FRec.
TFldsRec* TGridBillFix::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBilFixRec(qSelect ? qSelect->DatabaseName() : CurrentDatabaseName());
}

TAmbForm* TGridBillFix::CreateEditForm(int Action) { return TGridTools::CreateEditForm(Action); }

// The base class goes first because it receives Action by reference and may change it; the test
// below must see the final value. Only a new correction gets defaults: the next number, today's
// dates and the current user, or user 0 when there is no database.
void TGridBillFix::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  auto* rec = dynamic_cast<TTableRec*>(DataRec);
  if (Action != actAdd || !rec) return;
  SetNextFieldNumber(*rec, QStringLiteral("NumReg"), QString(), true, true);
  rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::Today());
  TAmbDatabase* db = CurrentDatabase();
  rec->FieldByName(QStringLiteral("UserID"))->SetAsInteger(db ? db->GetUserCode() : 0);
  rec->FieldByName(QStringLiteral("ChgDate"))->SetAsDateTime(TDateTime::Today());
}

// The statement set by the base class is replaced completely, with the filter and order clauses
// fetched again. Outer joins keep a correction in the list when it has no replacement, or when an
// invoice or user it names can't be found. The aliases Fix, Src, Dst and Stn are relied on by the
// filters, the default order and the columns.
void TGridBillFix::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  if (order.isEmpty()) order = QStringLiteral("ORDER BY ") + DefaultOrder;
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT"), QStringLiteral("  Fix.ID, Fix.NumReg, Fix.DateReg, Fix.ChgDate,"),
       QStringLiteral("  COALESCE(NULLIF(Usl.ShrName,''),Usl.UsrName) UsrName,"),
       QStringLiteral("  Src.DateReg SrcDateReg,Src.NumReg SrcNumReg,Src.SumPrc SrcSumPrc,Src.SumPay SrcSumPay,Src.SumStr SrcSumStr,"),
       QStringLiteral("  Dst.DateReg DstDateReg,Dst.NumReg DstNumReg,Dst.SumPrc DstSumPrc,Dst.SumPay DstSumPay,Dst.SumStr DstSumStr,"),
       QStringLiteral("  Stn.DateReg StnDateReg,Stn.NumReg StnNumReg,Stn.SumPrc StnSumPrc,Stn.SumPay StnSumPay,Stn.SumStr StnSumStr,"),
       QStringLiteral("  ") + BilCorNameSql(QStringLiteral("Src.FlgDir")) + QStringLiteral(" SrcCorName"), QStringLiteral("FROM AmbBillFix Fix"),
       QStringLiteral("LEFT OUTER JOIN bill Src ON Src.KeyBill=Fix.SrcBill"), QStringLiteral("LEFT OUTER JOIN bill Dst ON Dst.KeyBill=Fix.DstBill"),
       QStringLiteral("LEFT OUTER JOIN bill Stn ON Stn.KeyBill=Fix.StrBill"), QStringLiteral("LEFT OUTER JOIN UsrList Usl ON Usl.UsrCode=Fix.UserID"),
       CorPayRecJoinsSql(QStringLiteral("Src.")), where, order});
}

// The second part of an entry is a field of the query above: either a column of Fix or an alias
// such as SrcNumReg. Renaming an alias there means renaming it here.
void TGridBillFix::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // "Отказ" shows what the storno invoice reversed.
  List << U("Дата;Fix.DateReg;10") << U("Номер;Fix.NumReg;8") << U("Документ;SrcNumReg;10") << U("Дата док.;SrcDateReg;10")
       << U("Корреспондент;SrcCorName;30") << U("Сумма;SrcSumPrc;10") << U("Разнесено;SrcSumPay;10") << U("Отказ;StnSumStr;10")
       << U("Пользователь;UsrName;20") << U("Последнее изменение;Fix.ChgDate;10");
}

// ---- TFormBillFix ----

struct TFormBillFix::TPanel {
  // The invoice as last read for this role; null when the role is empty or the invoice couldn't be
  // read.
  std::unique_ptr<TBilRec> Bill;
  QLabel* Captions[12] = {};
  QLabel* Values[12] = {};
  QString Names[12];
};

namespace {

// The rows of a panel after its number edit: the caption, or empty for the side captions that
// follow the invoice's direction.
const char* const kPanelRows[] = {"Дата", "Счет №", "Дата счета", "Вид", "", "", "Через кого", "Сумма", "Сторнировано", "Оплачено",
                                  "Остаток"};
// Must equal the number of captions above and stay within the 12 places of the TPanel arrays.
// ShowPanel fills the rows by position, so inserting a caption shifts the indexes there and the
// row from which sums are aligned to the right.
constexpr int kPanelRowCount = 11;

// Halves go away from zero, so 2.345 gives 2.35 and -2.345 gives -2.35.
QString Money(const Currency& Value) {
  // "0.##": no trailing zeros.
  return Value.Round(2, TRoundMode::HalfAway).ToString();
}

// A missing field, a null and a zero date all come out as empty text, so a panel doesn't show a
// meaningless date.
QString DateText(const TFldRec* F) {
  if (!F || F->IsNull() || F->GetAsDateTime().IsZero()) return QString();
  return F->GetAsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Gives the code with its name after two spaces, the bare code when no directory is given or no
// name is found, and nothing for code 0. It reuses the caller's query and closes it, so no result
// may be open there when it is called.
QString RefText(TAmbQuery* Query, int Spr, int Code) {
  if (Code == 0) return QString();
  QString name;
  if (Spr > 0) {
    Run(Query, {QStringLiteral("SELECT Name FROM AllRef WHERE CodeSpr=") + N(Spr) + QStringLiteral(" AND Code=") + N(Code)}, true);
    if (!Query->IsEmpty()) name = Query->Fields(0)->AsString().trimmed();
    Query->Close();
  }
  return QString::number(Code) + (name.isEmpty() ? QString() : QStringLiteral("  ") + name);
}

}  // namespace

// The choice of an invoice is a replaceable function, so another one can be put in place of this
// modal list. It returns false when nothing was selected, leaving Key alone; a null selection
// comes back as true with key 0, which ChooseClick treats like a cancel.
std::function<bool(TFormBillFix*, TBillFixRole, int, int&)> TFormBillFix::ChooseBill = [](TFormBillFix* Form, TBillFixRole Role,
                                                                                             int Current, int& Key) {
  (void)Form;
  (void)Role;
  TGridBilInv list;
  list.SetSubType(QStringLiteral("Select"));
  list.AskFilter = true;
  // The list opens with the direction filter preset to 0 and switched on, and below it is narrowed
  // to the places of the current section, if there is one.
  if (list.FltBilFlgDir) {
    list.FltBilFlgDir->Value = Variant(0);
    list.FltBilFlgDir->SetIsOn(true);
  }
  if (TBilCustomSection* s = BilSectionOrNull()) {
    if (list.FltBilPlace) list.FltBilPlace->SetPlaces(s->FltPlaceBill);
    list.PayPlaces = s->FltPlacePay;
  }
  // The existing actions are kept and selection is added to them.
  TActionSet actions = list.Actions;
  actions.set(size_t(actSelect));
  list.SetActions(actions);
  if (Current > 0) list.LocateKey(Variant(Current));
  Variant key;
  if (!list.ExecuteSelect(key)) return false;
  Key = key.IsNull() ? 0 : key.ToInt();
  return true;
};

TFormBillFix::TFormBillFix(QWidget* Parent) : TChildFormAvto(Parent), FQuery(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("FormBillFix"));
  DesignCaption = U("Корректировка с/ф");
  setWindowTitle(DesignCaption);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PTop"));
  auto* tl = new QHBoxLayout(top);
  tl->setContentsMargins(6, 6, 6, 2);
  auto* lNum = new QLabel(U("Рег.№"), top);
  ENumReg = new TFldEdit(top);
  ENumReg->setObjectName(QStringLiteral("ENumReg"));
  ENumReg->SetFieldName(QStringLiteral("NumReg"));
  ENumReg->SetLabelControl(lNum);
  ENumReg->setFixedWidth(110);
  ENumReg->SetButtonEditStyle(AmbBESCustom);
  ENumReg->SetButtonHint(U("Следующий номер"));
  ENumReg->OnButtonClick = [this](QObject*) { ENumRegButtonClick(); };
  auto* lDate = new QLabel(U("от"), top);
  EDateReg = new TDateEdit(top);
  EDateReg->setObjectName(QStringLiteral("EDateReg"));
  EDateReg->SetFieldName(QStringLiteral("DateReg"));
  EDateReg->SetLabelControl(lDate);
  lUserName = new QLabel(top);
  lUserName->setObjectName(QStringLiteral("lUserName"));
  tl->addWidget(lNum);
  tl->addWidget(ENumReg);
  tl->addWidget(lDate);
  tl->addWidget(EDateReg);
  tl->addStretch(1);
  tl->addWidget(lUserName);
  AddControl(top);

  auto* panels = new QWidget(this);
  panels->setObjectName(QStringLiteral("PPanels"));
  auto* pl = new QHBoxLayout(panels);
  pl->setContentsMargins(6, 2, 6, 2);
  // These arrays, kRoleFields and the edit arrays further down share one order: source, storno,
  // replacement. The loop index is cast to TBillFixRole, so the order has to match the enumeration
  // as well.
  const char* titles[3] = {" Источник ", " Сторно ", " Приемник "};
  const char* boxes[3] = {"PSrc", "PStr", "PDst"};
  const char* edits[3] = {"ESrcBill", "eStrBill", "eDstBill"};
  QGroupBox** boxOut[3] = {&PSrc, &PStr, &PDst};
  TFldEdit** editOut[3] = {&ESrcBill, &eStrBill, &eDstBill};
  for (int r = 0; r < 3; ++r) {
    FPanels[r] = std::make_unique<TPanel>();
    auto* box = new QGroupBox(U(titles[r]), panels);
    box->setObjectName(QString::fromLatin1(boxes[r]));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setColumnStretch(1, 1);
    auto* lNo = new QLabel(U("Номер"), box);
    auto* edit = new TFldEdit(box);
    edit->setObjectName(QString::fromLatin1(edits[r]));
    // The number can't be typed. An invoice gets in through the button and out through the keys
    // that eventFilter catches, which keeps the displayed number in step with the key in the
    // record.
    edit->setReadOnly(true);
    edit->SetButtonEditStyle(AmbBESCustom);
    edit->SetButtonHint(U("Выбрать счет"));
    edit->installEventFilter(this);
    // The role is captured by value, because the handler runs long after this pass of the loop has
    // ended.
    const auto role = TBillFixRole(r);
    edit->OnButtonClick = [this, role](QObject*) { ChooseClick(role); };
    grid->addWidget(lNo, 0, 0);
    grid->addWidget(edit, 0, 1);
    for (int i = 0; i < kPanelRowCount; ++i) {
      auto* c = new QLabel(U(kPanelRows[i]), box);
      auto* v = new QLabel(box);
      v->setObjectName(QString::fromLatin1(edits[r]) + QStringLiteral("_") + QString::number(i));
      v->setFrameShape(QFrame::StyledPanel);
      v->setMinimumWidth(150);
      // From row 7 on, the panel shows sums.
      if (i >= 7) v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      FPanels[r]->Captions[i] = c;
      FPanels[r]->Values[i] = v;
      grid->addWidget(c, i + 1, 0);
      grid->addWidget(v, i + 1, 1);
    }
    // Only the source can be reversed from here, so the other two panels have no such button.
    if (r == 0) {
      BtnStorno = new QPushButton(U("Сторно"), box);
      BtnStorno->setObjectName(QStringLiteral("BtnStorno"));
      BtnStorno->setToolTip(U("Сторнировать счет"));
      connect(BtnStorno, &QPushButton::clicked, this, [this] { BtnStornoClick(); });
      grid->addWidget(BtnStorno, kPanelRowCount + 1, 1, Qt::AlignRight);
    }
    grid->setRowStretch(kPanelRowCount + 2, 1);
    *boxOut[r] = box;
    *editOut[r] = edit;
    pl->addWidget(box);
  }
  AddControl(panels, 1);
  resize(900, 420);
}

TFormBillFix::~TFormBillFix() = default;

// The pointer belongs to the panel and is valid only until the next ShowPanel for the same role,
// which drops the invoice and reads it anew.
TBilRec* TFormBillFix::Bill(TBillFixRole Role) const { return FPanels[Role]->Bill.get(); }

int TFormBillFix::RoleKey(TBillFixRole Role) const { return Key(Record, kRoleFields[Role]); }

QString TFormBillFix::PanelCaption(TBillFixRole Role, int Row) const {
  return Row >= 0 && Row < kPanelRowCount ? FPanels[Role]->Captions[Row]->text() : QString();
}

// Searches by the caption as it is shown now. Rows 4 and 5 are renamed with the invoice's
// direction, so a caption valid for one invoice may find nothing for another; the result is then
// empty, as it is for a row without a value.
QString TFormBillFix::PanelText(TBillFixRole Role, const QString& Caption) const {
  for (int i = 0; i < kPanelRowCount; ++i)
    if (FPanels[Role]->Captions[i]->text() == Caption) return FPanels[Role]->Values[i]->text();
  return QString();
}

// Changes the record and marks it modified, but redraws nothing: callers must follow it with
// ShowPanel, and with UpdateStorno when the source or storno changed.
void TFormBillFix::SetRoleKey(TBillFixRole Role, int Value) {
  if (!Record) return;
  TFldRec* f = Record->FieldByName(QString::fromLatin1(kRoleFields[Role]));
  f->SetAsInteger(Value);
  RecordModified = true;
  SetModified(true);
}

// Rereads the invoice each time rather than keeping the old copy, so sums changed by a storno show
// up at once. If it can't be read, the panel goes blank although the key stays in the record.
void TFormBillFix::ShowPanel(TBillFixRole Role) {
  TPanel& p = *FPanels[Role];
  const int key = RoleKey(Role);
  p.Bill.reset();
  if (key > 0 && Record) {
    auto* rec = dynamic_cast<TTableRec*>(Record);
    p.Bill = std::make_unique<TBilRec>(rec ? rec->DatabaseName() : CurrentDatabaseName());
    p.Bill->FieldByName(QStringLiteral("keybill"))->SetAsInteger(key);
    if (!p.Bill->Read()) p.Bill.reset();
  }
  TFldEdit* edits[3] = {ESrcBill, eStrBill, eDstBill};
  TBilRec* b = p.Bill.get();
  const auto f = [b](const char* Name) { return b ? b->FindField(QString::fromLatin1(Name)) : nullptr; };
  const auto text = [&](const char* Name) {
    const TFldRec* x = f(Name);
    return x && !x->IsNull() ? x->GetAsString().trimmed() : QString();
  };
  const auto money = [&](const char* Name) {
    const TFldRec* x = f(Name);
    return x && !x->IsNull() ? x->GetAsCurrency() : Currency();
  };
  edits[Role]->setText(text("NumReg"));
  // An empty panel uses direction 0, so its two side captions still get a text.
  const int dir = b ? FieldIntOf(b, QStringLiteral("FlgDir")) : 0;
  QString pay, dst, paySpr, payCode, dstSpr, dstCode;
  PayRecCaption(dir, true, pay);
  DstSrcCaption(dir, true, dst);
  PayRecSprField(dir, true, paySpr);
  PayRecCodeField(dir, true, payCode);
  DstSrcSprField(dir, true, dstSpr);
  DstSrcCodeField(dir, true, dstCode);
  p.Captions[4]->setText(pay);
  p.Captions[5]->setText(dst);
  QString values[kPanelRowCount];
  if (b) {
    values[0] = DateText(f("DateReg"));
    values[1] = text("NumTrb");
    values[2] = DateText(f("DateTrb"));
    values[3] = RefText(FQuery.get(), 101, FieldIntOf(b, QStringLiteral("CodeType")));
    // The invoice itself says which directory its payer and recipient come from. The names of both
    // fields depend on the direction, hence the lookups above.
    values[4] = RefText(FQuery.get(), FieldIntOf(b, paySpr), FieldIntOf(b, payCode));
    values[5] = RefText(FQuery.get(), FieldIntOf(b, dstSpr), FieldIntOf(b, dstCode));
    values[6] = RefText(FQuery.get(), 3, FieldIntOf(b, QStringLiteral("EmpCode")));
    values[7] = Money(money("SumPrc"));
    values[8] = Money(money("SumStr"));
    values[9] = Money(money("SumPay"));
    // What is left to pay: a sum of 1000 with 200 reversed and 300 paid leaves 500.
    values[10] = Money(money("SumPrc") - money("SumStr") - money("SumPay"));
  }
  // All rows are written, including empty ones, so nothing of the previous invoice remains.
  for (int i = 0; i < kPanelRowCount; ++i) p.Values[i]->setText(values[i]);
}

// A storno can be made only while editing, with a source chosen and no storno yet. The answer
// depends on the mode and both keys, so it has to be asked again after a change of any of them.
void TFormBillFix::UpdateStorno() {
  BtnStorno->setEnabled(!ModeIn(Mode, {actView, actDelete}) && RoleKey(bfrSource) > 0 && RoleKey(bfrStorno) <= 0);
}

void TFormBillFix::BindControls() {
  TChildFormAvto::BindControls();
  if (auto* rec = dynamic_cast<TTableRec*>(Record)) {
    // The query must point to the record's database before the panels are drawn, since they fetch
    // the directory names through it.
    FQuery->Close();
    FQuery->SetDatabaseName(rec->DatabaseName());
  }
  // A correction not yet saved shows the current time instead of a stored change date.
  const bool fresh = ModeIn(Mode, {actAdd, actCopy});
  if (Record) {
    const TFldRec* date = Record->FindField(QStringLiteral("ChgDate"));
    lUserName->setText(DateAndUserText(Key(Record, "UserID"),
                                       fresh || !date ? TDateTime::Now() : date->GetAsDateTime()));
  }
  for (int r = 0; r < 3; ++r) ShowPanel(TBillFixRole(r));
  UpdateStorno();
}

// Runs after the base class to override its state for the three invoice fields: they stay enabled
// in every mode, being read-only anyway, and just their buttons follow the mode.
void TFormBillFix::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool edit = !ModeIn(Mode, {actView, actDelete});
  for (TFldEdit* e : {ESrcBill, eStrBill, eDstBill}) {
    e->setEnabled(true);
    if (e->Button()) e->Button()->setEnabled(edit);
  }
  UpdateStorno();
}

// The number and date are mandatory only while checking is active, so the requirement is lifted
// again when it ends.
void TFormBillFix::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  ENumReg->Required = Active;
  EDateReg->Required = Active;
}

// Backspace, Space and Delete empty the role of the focused invoice field. When viewing or
// deleting, the keys are swallowed without effect; other keys go on to the base class.
bool TFormBillFix::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    TFldEdit* edits[3] = {ESrcBill, eStrBill, eDstBill};
    for (int r = 0; r < 3; ++r)
      if (Watched == edits[r] && (key == Qt::Key_Backspace || key == Qt::Key_Space || key == Qt::Key_Delete)) {
        if (!ModeIn(Mode, {actView, actDelete})) ClearRole(TBillFixRole(r));
        return true;
      }
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}

// The key is stored before the handler is called, because the handlers take it from the record
// through RoleKey.
void TFormBillFix::ChooseClick(TBillFixRole Role) {
  int key = 0;
  if (!ChooseBill || !ChooseBill(this, Role, RoleKey(Role), key) || key == 0) return;
  SetRoleKey(Role, key);
  switch (Role) {
    case bfrSource: eSrcBillUpdateRecord(); break;
    case bfrStorno: eStrBillUpdateRecord(); break;
    case bfrDest: eDstBillUpdateRecord(); break;
  }
}

// Goes through the same handlers as a choice, so emptying the source also empties the storno and
// the reverse, as neither lookup finds anything for 0. The replacement is cleared alone.
void TFormBillFix::ClearRole(TBillFixRole Role) {
  SetRoleKey(Role, 0);
  switch (Role) {
    case bfrSource: eSrcBillUpdateRecord(); break;
    case bfrStorno: eStrBillUpdateRecord(); break;
    case bfrDest: eDstBillUpdateRecord(); break;
  }
}

// Finds the storno belonging to the chosen source: an invoice in its group that isn't the head of
// it. With source 40 and invoices 55 and 61 both in group 40, the lowest key, 55, is taken. The
// storno role is overwritten even when none is found, so a storno left from another source can't
// remain.
void TFormBillFix::eSrcBillUpdateRecord() {
  const int src = RoleKey(bfrSource);
  int str = 0;
  if (src > 0) {
    Run(FQuery.get(), {QStringLiteral("SELECT keybill FROM bill WHERE keybill<>keygroup AND keygroup=") + N(src) +
                       QStringLiteral(" ORDER BY keybill LIMIT 1")},
        true);
    if (!FQuery->IsEmpty()) str = FQuery->Fields(0)->AsInteger();
    FQuery->Close();
  }
  SetRoleKey(bfrStorno, str);
  ShowPanel(bfrSource);
  ShowPanel(bfrStorno);
  UpdateStorno();
}

// The reverse lookup, to the head of the storno's group: storno 55 in group 40 gives source 40.
// For an ordinary invoice the source becomes 0, and ValidateRecord then refuses to save.
void TFormBillFix::eStrBillUpdateRecord() {
  const int str = RoleKey(bfrStorno);
  int src = 0;
  if (str > 0) {
    // Only a storno invoice leads to a source: an ordinary invoice is not its own source.
    Run(FQuery.get(), {QStringLiteral("SELECT s.keybill FROM bill s JOIN bill t ON t.keybill=") + N(str) +
                       QStringLiteral(" WHERE s.keybill=s.keygroup AND s.keygroup=t.keygroup AND s.keybill<>t.keybill"
                                      " ORDER BY s.keybill LIMIT 1")},
        true);
    if (!FQuery->IsEmpty()) src = FQuery->Fields(0)->AsInteger();
    FQuery->Close();
  }
  SetRoleKey(bfrSource, src);
  ShowPanel(bfrSource);
  ShowPanel(bfrStorno);
  UpdateStorno();
}

void TFormBillFix::eDstBillUpdateRecord() { ShowPanel(bfrDest); }

// The guards repeat the button's own condition on the keys. A result below 1 means there is no
// storno to link, and the form stays unchanged. The entries are generated as soon as the storno
// exists, and the source is read again to show its new sums.
void TFormBillFix::BtnStornoClick() {
  const int src = RoleKey(bfrSource);
  if (src <= 0 || RoleKey(bfrStorno) > 0) return;
  const int str = StornoBill(FQuery.get(), src);
  if (str < 1) return;
  GenerateBillEntries(str);
  SetRoleKey(bfrStorno, str);
  ShowPanel(bfrSource);
  ShowPanel(bfrStorno);
  UpdateStorno();
}

// The number goes into the record, not into the edit, so RecordChanged has to follow.
void TFormBillFix::ENumRegButtonClick() {
  auto* rec = dynamic_cast<TTableRec*>(Record);
  if (!rec || ModeIn(Mode, {actView, actDelete})) return;
  SetNextFieldNumber(*rec, QStringLiteral("NumReg"), QString(), true, true);
  RecordModified = true;
  SetModified(true);
  RecordChanged();
}

// Always returns false, so a check can report and leave in one statement. The focus is set first,
// so the user is back at the offending field once the message is closed.
bool TFormBillFix::Fail(QWidget* Focus, const QString& Text) {
  if (Focus) Focus->setFocus();
  ShowMessage(Text);
  return false;
}

// The checks run in a fixed order and stop at the first failure, so the user sees one message at a
// time. Conflicts found here are an early warning without the lock; WriteChecked asks again before
// writing.
bool TFormBillFix::ValidateRecord() {
  if (!ModeIn(Mode, {actAdd, actChange, actCopy})) return true;
  const int src = RoleKey(bfrSource), str = RoleKey(bfrStorno), dst = RoleKey(bfrDest);
  // Takes the group from the invoice already read for the panel; 0 means there is no invoice or no
  // group.
  const auto group = [this](TBillFixRole Role) {
    TBilRec* b = Bill(Role);
    return b ? FieldIntOf(b, QStringLiteral("keygroup")) : 0;
  };
  if (src <= 0) return Fail(ESrcBill, U("Обязательный ввод"));
  // An ordinary invoice has group 0 or its own key. Invoice 55 in group 40 is itself a storno of
  // 40 and can't be corrected as a source.
  if (group(bfrSource) != 0 && group(bfrSource) != src) return Fail(ESrcBill, U("Документ источник не должен быть сторнирующим"));
  const int id = Key(Record, "ID");
  const QString conflict = BillFixRegisterConflict(FQuery.get(), id, src, str, dst);
  if (!conflict.isEmpty() && conflict != U("Для данных документов уже есть запись")) return Fail(ESrcBill, conflict);
  if (str <= 0) return Fail(eStrBill, U("Обязательный ввод"));
  // The storno must be another invoice whose group is the source.
  if (group(bfrStorno) != src || str == src) return Fail(eStrBill, U("Необходимо указать сторнирующий документ"));
  // The replacement is optional, so both checks on it are skipped at 0. If given, it must be a
  // third invoice and not a storno.
  if (dst > 0 && (dst == src || dst == str)) return Fail(eDstBill, U("Документ приемник не должен совпадать с другими документами"));
  if (dst > 0 && group(bfrDest) != 0 && group(bfrDest) != dst) return Fail(eDstBill, U("Документ приемник не должен быть сторнирующим"));
  if (!conflict.isEmpty()) return Fail(ESrcBill, conflict);
  return true;
}

bool TFormBillFix::InsertRecord(TFldsRec* Rec) { return WriteChecked(Rec, true); }
bool TFormBillFix::UpdateRecord(TFldsRec* Rec) { return WriteChecked(Rec, false); }

// A record that isn't a table record goes to the base class without the check. For the rest, the
// lock comes before the check and the check before the write; in another order two users could
// both find the same invoice free.
bool TFormBillFix::WriteChecked(TFldsRec* Rec, bool Insert) {
  auto* rec = dynamic_cast<TTableRec*>(Rec);
  if (!rec) return Insert ? TChildFormAvto::InsertRecord(Rec) : TChildFormAvto::UpdateRecord(Rec);
  const int src = Key(Rec, "SrcBill");
  // The other corrections are read again under the register's lock, so that two clerks never
  // register one invoice twice.
  QString conflict;
  // A conflict leaves the block with false and without a write, while its text is carried out
  // through the captured variable. The message is shown after the transaction, so the register
  // isn't locked while a window waits for the user.
  const bool written = RunInTransaction(FQuery.get(), [&] {
    LockBillFixRegister(FQuery.get());
    if (src > 0) conflict = BillFixRegisterConflict(FQuery.get(), Key(Rec, "ID"), src, Key(Rec, "StrBill"), Key(Rec, "DstBill"));
    if (!conflict.isEmpty()) return false;
    return Insert ? rec->Insert() : rec->Update();
  });
  if (!conflict.isEmpty()) return Fail(ESrcBill, conflict);
  return written;
}

// A record without an ID was not saved, so there is nothing to delete and the action counts as
// done.
bool TFormBillFix::DeleteRecord(TFldsRec* Rec) {
  const int id = Key(Rec, "ID");
  if (id <= 0) return true;
  // EAbort is caught first and passed on, so that a deliberate cancel isn't reported as a query
  // error by the second handler.
  try {
    DeleteBillFix(FQuery.get(), id);
  } catch (const EAbort&) {
    throw;
  } catch (const EAmbError& e) {
    // Nothing was deleted: the window stays open.
    ShowQueryError(e);
    return false;
  }
  return true;
}

// ---- TFormComm ----

TFormComm::TFormComm(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormComm"));
  // The text isn't tied to a record: the caller puts it in with SetText and takes it back with
  // Text.
  WritesRecord = false;
  NoModeCheck = true;
  DesignCaption = U("Комментарий");
  setWindowTitle(DesignCaption);
  EComm = new QPlainTextEdit(this);
  EComm->setObjectName(QStringLiteral("EComm"));
  AddControl(EComm, 1);
  // One spare line is added to the text, within 2 to 12: an empty text gets 2 lines, five lines
  // get 6, twenty get 12 and scroll.
  connect(EComm, &QPlainTextEdit::textChanged, this, [this] {
    // As high as the text, within reason.
    const int lines = qBound(2, EComm->document()->lineCount() + 1, 12);
    EComm->setMinimumHeight(EComm->fontMetrics().lineSpacing() * lines + 10);
  });
  resize(480, 10);
}

QString TFormComm::Text() const { return EComm->toPlainText(); }

// Replacing the text also fires textChanged, so the height adapts to a text set from code just as
// it does to typing.
void TFormComm::SetText(const QString& Text) { EComm->setPlainText(Text); }

// Behaves exactly like TFormComm; the object name and the caption are what differ.
TFormNameEd::TFormNameEd(QWidget* Parent) : TFormComm(Parent) {
  setObjectName(QStringLiteral("FormNameEd"));
  DesignCaption = U("Содержание");
  setWindowTitle(DesignCaption);
}

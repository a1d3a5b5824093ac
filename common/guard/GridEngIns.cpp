/*
 * Builds the list and window of inspection acts and the list and window of their suggestions, over
 * the tables EngInspect and EngSug. Each list turns its master record into a key, and that key
 * decides the columns, the SQL and the first values of a new record. A restricted list selects by
 * key alone, while an unrestricted one uses its filter. The act window shows the suggestion list
 * as its page, and that page rereads the act's key before each query or record action, because a
 * new act has none until it is stored. The free functions hold the rules for the proposed
 * contract, the next number and overdue suggestions.
 */
#include "GridEngIns.h"

#include "AgrRef.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "EngFormControls.h"
#include "EngObjSql.h"
#include "EngRecords.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Flat.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridEngAgh.h"
#include "GridEngObj.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Joins a column description with semicolons: Col("Акт", "Src.DocNum", 10) gives
// "Акт;Src.DocNum;10". The title is read as UTF-8 and the field as Latin-1, so field names must
// stay plain ASCII, and neither may contain a semicolon.
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

// Returns the first field of the first row; no row and NULL both give 0, so a caller can't tell
// them from a stored 0. The query is closed before and after, which lets a caller use the same
// object for several look-ups.
int IntOf(TAmbQuery* Q, const QString& Sql) {
  Q->Close();
  RunQueryLines(Q, true, {Sql});
  const int v = Q->IsEmpty() || Q->Fields(0)->IsNull() ? 0 : Q->Fields(0)->AsInteger();
  Q->Close();
  return v;
}

void SetInt(TFldsRec* Rec, const char* Name, int Value) { SetFieldOf(Rec, QLatin1String(Name), Variant(std::int64_t(Value))); }

// The filter fields acts and suggestions share, after their own: contract, owner, object and
// its address.
void AddObjectFilters(TDBFlt* Flt) {
  // The count is asked anew for each field, so every field lands behind those already there,
  // including the ones the calling list added first. The conditions name the aliases Agh and obj,
  // so a query that uses this filter must join AgrHdr and EngObj under those names.
  const auto end = [Flt] { return FltFieldCount(Flt, nullptr); };
  AddFltString(Flt, nullptr, end(), QStringLiteral("FltAgrNum"), QStringLiteral("Договор"), QStringLiteral("Agh"), QStringLiteral("AgrNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  CreateFltField(QStringLiteral("TFltDate"), Flt, nullptr, QStringLiteral("SgnDate"), QStringLiteral("Agh"), QStringLiteral("Дата договора"),
                 QStringLiteral("FltSgnDate"), end());
  AddFltSelect(Flt, nullptr, end(), QStringLiteral("FltOwner"), QStringLiteral("Собственник..."), QString(), QStringLiteral("obj.OwnCode"),
               kFirmRef, false)
      ->FldSprNum = QStringLiteral("obj.Kind");
  AddFltString(Flt, nullptr, end(), QStringLiteral("FltObjName"), QStringLiteral("Наименование объекта"), QStringLiteral("obj"),
               QStringLiteral("name"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
  AddFltSelect(Flt, nullptr, end(), QStringLiteral("FltPcnCode"), QStringLiteral("ПЦН"), QString(), QStringLiteral("Obj.PcnCode"), kPcnRef, false);
  AddFltSelect(Flt, nullptr, end(), QStringLiteral("FltPrtCode"), QStringLiteral("Участок"), QString(), QStringLiteral("Obj.PrtCode"), kSiteRef,
               false);
  // The address filter comes through a hook that may be unset; the filter then simply has no
  // address field.
  if (EngObjHooks::AddAddressFilter) EngObjHooks::AddAddressFilter(Flt, end(), QStringLiteral("obj"));
}

QLabel* Label(QWidget* Parent, const char* Text) { return new QLabel(QString::fromUtf8(Text), Parent); }

}  // namespace

// The min() over no links still yields one row holding NULL, which IntOf turns into 0. With
// contracts 12 and 7 linked to the object the result is 7. Links that carry a non-zero EngCluCode
// are left out. Object 0 is answered without a query.
int ProposedAgreement(TAmbQuery* Query, int ObjCode) {
  if (ObjCode == 0) return 0;
  return IntOf(Query, QStringLiteral("SELECT min(h.AgrKey) FROM EngObjCluMns m JOIN AgrObj ao ON ao.ObjKey=m.AgrObjLstCode"
                                     " JOIN AgrHdr h ON h.AgrKey=ao.AgrCode WHERE m.EngObjCode=") +
                          SqlIntLiteral(ObjCode) + QStringLiteral(" AND COALESCE(m.EngCluCode,0)=0"));
}

// Numbers 1, 2 and 5 give 6, so gaps are not filled. For an act without suggestions max() is NULL,
// COALESCE makes it 0 and the result is 1. The number is only read here and nothing reserves it.
int NextSuggestionNumber(TAmbQuery* Query, int InsCode) {
  return IntOf(Query, QStringLiteral("SELECT COALESCE(max(SugNum),0)+1 FROM EngSug WHERE InsCode=") + SqlIntLiteral(InsCode));
}

// With control date 5 March and D 10 March, a suggestion without execution date is overdue (10 >
// 5), one executed on 4 March is not, and one executed on 8 March is, whatever D is. Equal dates
// are not overdue. Without a control date the comparison is NULL, and so is its negation, so such
// a row matches neither form. The brackets keep the condition whole when it is joined by AND.
QString OverdueSql(const QString& Alias, TDateTime D, bool Inverted) {
  const QString d = SqlDateBoundLiteral(D);
  const QString cond = QStringLiteral("COALESCE(%1.ExcDate, %2) > %1.CntDate").arg(Alias, d);
  return Inverted ? QStringLiteral("NOT (") + cond + QLatin1Char(')') : QLatin1Char('(') + cond + QLatin1Char(')');
}

// Gives an empty text for code 0 and for a key with no row. The number is trimmed first, so an
// unsigned contract shows the bare number. The query is closed again at the end, and the caller
// may go on using it.
QString AgreementCodeText(TAmbQuery* Query, int AgrCode) {
  if (AgrCode == 0) return {};
  Query->Close();
  RunQueryLines(Query, true, {QStringLiteral("SELECT AgrNum, SgnDate FROM AgrHdr WHERE AgrKey=") + SqlIntLiteral(AgrCode)});
  QString text;
  if (!Query->IsEmpty()) {
    text = Query->Fields(0)->AsString().trimmed();
    if (!Query->Fields(1)->IsNull())
      text = QStringLiteral("Дог.№ ") + text + QStringLiteral(" от ") + DateToStrDmy(Query->Fields(1)->AsDateTime());
  }
  Query->Close();
  return text;
}

// ---- acts ----

TGridEngIns::TGridEngIns(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridEngIns"));
  DesignCaption = QStringLiteral("Акты обследований");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("InsKey");
  TableName = QStringLiteral("EngInspect");
  EditFormClass = TFormClass::Of<TformEngIns>();
  SetStoreColumns(true);
  // The order names the alias Src, so the query in BuildQuery must keep that alias for EngInspect.
  // DocNum settles the order of acts of one day.
  DefaultOrder = QStringLiteral("Src.DocDate,Src.DocNum");
  // The filter must exist before the cast below, since the fields are added to it and BuildQuery
  // later takes its condition from the same object.
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  const auto end = [flt] { return FltFieldCount(flt, nullptr); };
  AddFltString(flt, nullptr, end(), QStringLiteral("FltDocNum"), QStringLiteral("Акт"), QStringLiteral("src"), QStringLiteral("DocNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DocDate"), QStringLiteral("Src"), QStringLiteral("Дата акта"),
                 QStringLiteral("FltDocDate"), end());
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltActCode"), QStringLiteral("Тип"), QString(), QStringLiteral("Src.ActCode"),
               kInspectActTypeRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltEmpCode"), QStringLiteral("Инспектор"), QString(), QStringLiteral("Src.EmpCode"), 3, false);
  // Added after the act's own fields, so the shared ones follow them in the filter.
  AddObjectFilters(flt);
  CollectActions();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
}

// The object comes first: a record with both ObjKey and AgrKey restricts the list to the object
// only. FindField tests that the field exists before it is read. A null record, or one with
// neither field, leaves the keys as they were, and both start at 0, which means unrestricted.
void TGridEngIns::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  if (!Rec) return;
  if (Rec->FindField(QStringLiteral("ObjKey"))) ObjKey = FieldIntOf(Rec, QStringLiteral("ObjKey"));
  else if (Rec->FindField(QStringLiteral("AgrKey"))) AgrKey = FieldIntOf(Rec, QStringLiteral("AgrKey"));
}

TFldsRec* TGridEngIns::CreateRecord() { return new TEngInsRec(qSelect->DatabaseName()); }

void TGridEngIns::GetColumns(QStringList& List) {
  List.clear();
  List << Col("Акт", "Src.DocNum", 10) << Col("От", "Src.DocDate", 8) << Col("Тип", "ActName", 10) << Col("Инспектор", "EmpName", 20);
  // Columns that would repeat the same value in every row are dropped: the object's name and
  // address in an object's list, the contract in a contract's list. An object's list keeps the
  // contract columns, because its acts may belong to different contracts.
  if (ObjKey == 0) AddObjectAddressColumns(List, false, QStringLiteral("ObjName"), QStringLiteral("AprNum"), QStringLiteral("BldNum"),
                                           QStringLiteral("StrName"), QStringLiteral("OwnName"));
  if (AgrKey == 0) List << Col("Договор", "Agh.AgrNum", 10) << Col("От", "Agh.SgnDate", 8);
  List << Col("Комментарий", "Src.Comm", 30);
}

void TGridEngIns::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  QString cond;
  // The restriction replaces the filter and is not combined with it: the filter's condition is
  // used only when both keys are 0. The order of the tests matches SetMasterRecord, so the object
  // wins.
  if (ObjKey != 0) cond = QStringLiteral("Src.ObjCode=") + SqlIntLiteral(ObjKey);
  else if (AgrKey != 0) cond = QStringLiteral("Src.AgrCode=") + SqlIntLiteral(AgrKey);
  else cond = static_cast<TDBFlt*>(Flt)->GetSqlWhere();
  // ObjCode and AgrCode are selected although no column shows them, because ReadRecordForAction
  // takes them from the current row for a new act. The outer joins keep an act in the list when
  // its object, contract, type or inspector is not found.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT Src.InsKey, Src.ObjCode, Src.AgrCode, Src.ActCode, Src.DocDate, Src.DocNum, Src.EmpCode, Src.Comm,"
                      " Agh.AgrNum, Agh.SgnDate, act.name AS ActName, ") +
           EmployeeNameExpr(QStringLiteral("emp")) + QStringLiteral(" AS EmpName, obj.Name AS ObjName, ") + OwnerNameExpr(QStringLiteral("obj")) +
           QStringLiteral(" AS OwnName, str.name AS StrName, obj.BldNum, obj.AprNum FROM EngInspect Src"
                          " LEFT OUTER JOIN EngObj obj ON obj.ObjKey=Src.ObjCode LEFT OUTER JOIN reference str ON str.code=obj.StrCode"
                          " LEFT OUTER JOIN AgrHdr Agh ON Agh.AgrKey=Src.AgrCode LEFT OUTER JOIN reference act ON act.code=Src.ActCode"
                          " LEFT OUTER JOIN Employee emp ON emp.keyemp=Src.EmpCode") +
           (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond),
       order});
}

// Fills a new act with an object and a contract. The base call comes first because it may change
// Action, which it gets by reference, and because the values are written into DataRec, which may
// be null afterwards.
void TGridEngIns::ReadRecordForAction(int& Action, const Variant& Key) {
  TGridTools::ReadRecordForAction(Action, Key);
  if (!DataRec) return;
  if (Action == actAdd) {
    const bool row = qSelect->Active() && !qSelect->IsEmpty();
    // The keys of the restriction go first and the current row only fills what they leave at 0.
    int obj = ObjKey, agr = AgrKey;
    if (obj == 0 && row) obj = qSelect->FieldByName(QStringLiteral("ObjCode"))->AsInteger();
    // In an object's list the row's contract is not taken over. With ObjKey 5 and the cursor on an
    // act of contract 9, agr stays 0 here and ProposedAgreement(5) chooses below. In the
    // unrestricted list the new act would take 9 from the row.
    if (agr == 0 && row && ObjKey == 0) agr = qSelect->FieldByName(QStringLiteral("AgrCode"))->AsInteger();
    if (agr == 0 && obj != 0) {
      // A query of its own leaves the list's open rows and position alone.
      TAmbQuery q;
      q.SetDatabaseName(qSelect->DatabaseName());
      agr = ProposedAgreement(&q, obj);
    }
    SetInt(DataRec, "ObjCode", obj);
    SetInt(DataRec, "AgrCode", agr);
  }
  // A copy gets today's date as well, not the date of the act it was made from.
  if (Action == actAdd || Action == actCopy) DataRec->FieldByName(QStringLiteral("DocDate"))->SetAsDateTime(TDateTime::Today());
}

bool TGridEngIns::SetupEditForm(int Action, TAmbForm* Form) {
  // Set before the base goes on with the window, since BindControls reads the flag to decide
  // whether the contract button works.
  if (auto* f = qobject_cast<TformEngIns*>(Form)) f->AgreementFixed = AgrKey != 0;
  return TGridTools::SetupEditForm(Action, Form);
}

// Starts empty; PickAgreement puts in SelectObjectAgreement at its first use unless something was
// assigned before.
std::function<int(int ObjKey, QWidget* Parent)> TformEngIns::ChooseAgreement;

TformEngIns::TformEngIns(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("formEngIns"));
  DesignCaption = QStringLiteral("Акт обследования");
  setWindowTitle(DesignCaption);
  NoModeCheck = true;
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PnlAct"));
  auto* g = new QGridLayout(w);
  g->setContentsMargins(0, 0, 0, 0);
  // The last widget of each line advances row, so a new line can be put in between without
  // renumbering the others.
  int row = 0;
  g->addWidget(Label(w, "Тип"), row, 0);
  g->addWidget(EngLookupWithName(w, EActCode, "EActCode", "ActCode", kInspectActTypeRef), row++, 1, 1, 4);
  EDocNum = EngFieldEdit(w, "EDocNum", "DocNum");
  EDocNum->Required = true;
  EDocDate = EngDateEdit(w, "EDocDate", "DocDate");
  EDocDate->Required = true;
  g->addWidget(Label(w, "Номер"), row, 0);
  g->addWidget(EDocNum, row, 1);
  g->addWidget(Label(w, "Дата"), row, 2);
  g->addWidget(EDocDate, row++, 3);
  g->addWidget(Label(w, "Инспектор"), row, 0);
  g->addWidget(EngLookupWithName(w, EEmpCode, "EEmpCode", "EmpCode", 3), row++, 1, 1, 4);
  // EngLookupWithName assigns EEmpCode through its reference parameter, so the mark can only be
  // set after that call.
  EEmpCode->Required = true;
  // Makes a read-only text with a "..." button and stores both through the references. The text is
  // given no record field: ShowCodes fills it from the codes in Record, so typing can't change the
  // contract or the object.
  const auto codeEdit = [&](const char* Caption, QLineEdit*& E, QPushButton*& B, const char* Name, const char* Btn) {
    E = new QLineEdit(w);
    E->setObjectName(QLatin1String(Name));
    E->setReadOnly(true);
    B = new QPushButton(QStringLiteral("..."), w);
    B->setObjectName(QLatin1String(Btn));
    B->setMaximumWidth(30);
    g->addWidget(Label(w, Caption), row, 0);
    g->addWidget(E, row, 1, 1, 3);
    g->addWidget(B, row++, 4);
  };
  codeEdit("Договор", EAgr, BtnAgr, "EAgr", "BtnAgr");
  codeEdit("Объект", EObj, BtnObj, "EObj", "BtnObj");
  EComm = EngFieldEdit(w, "EComm", "comm");
  g->addWidget(Label(w, "Комментарий"), row, 0);
  g->addWidget(EComm, row++, 1, 1, 4);
  g->setColumnStretch(1, 1);
  AddControl(w);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->AddPage(QStringLiteral("Предложения"), QStringLiteral("PageSugs"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  connect(BtnAgr, &QPushButton::clicked, this, [this] { PickAgreement(); });
  connect(BtnObj, &QPushButton::clicked, this, [this] { PickAgreement(); });
  resize(620, 480);
}

// Replaces the act's contract by one chosen for its object. Key 0 and the contract already set
// both leave the record untouched, so the act is not marked as changed for nothing.
void TformEngIns::PickAgreement() {
  if (!Record) return;
  if (!ChooseAgreement) ChooseAgreement = [](int Obj, QWidget* P) { return SelectObjectAgreement(Obj, P); };
  const int key = ChooseAgreement(FieldIntOf(Record, QStringLiteral("ObjCode")), this);
  if (key == 0 || key == FieldIntOf(Record, QStringLiteral("AgrCode"))) return;
  // The code goes straight into the record and not through an edit control, so the window has to
  // be marked as modified and the text refreshed by hand.
  SetInt(Record, "AgrCode", key);
  SetModified(true);
  ShowCodes();
}

void TformEngIns::BindControls() {
  TChildFormAvto::BindControls();
  // The contract and object texts are not filled by the base, so they are written here each time
  // the controls are bound.
  ShowCodes();
  const bool edit = Mode != actView && Mode != actDelete;
  // The object can't be changed in this window in any mode. The contract can be, except when
  // viewing or deleting, or when the list is restricted to one contract.
  BtnObj->setEnabled(false);
  BtnAgr->setEnabled(edit && !AgreementFixed);
}

// Turns the two codes into readable text. Without a record, or with code 0, the text is emptied,
// so nothing of an earlier act stays visible. One query serves both look-ups, which is why it is
// closed after the first.
void TformEngIns::ShowCodes() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  const int obj = Record ? FieldIntOf(Record, QStringLiteral("ObjCode")) : 0;
  QString name;
  if (obj) {
    RunQueryLines(&q, true, {QStringLiteral("SELECT Name FROM EngObj WHERE ObjKey=") + SqlIntLiteral(obj)});
    if (!q.IsEmpty()) name = q.Fields(0)->AsString();
    q.Close();
  }
  EObj->setText(name);
  EAgr->setText(AgreementCodeText(&q, Record ? FieldIntOf(Record, QStringLiteral("AgrCode")) : 0));
}

// The base checks come first and their refusal ends the save. The two codes are then tested in the
// record, because their read-only texts are plain line edits without a Required mark.
bool TformEngIns::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  // The act must name its object and contract.
  if (Record && (FieldIntOf(Record, QStringLiteral("ObjCode")) == 0 || FieldIntOf(Record, QStringLiteral("AgrCode")) == 0)) {
    ShowMessage(QStringLiteral("Обязательный ввод!"));
    return false;
  }
  return true;
}

// The index is ignored since the window has a single page; a second page would need a choice here.
TFormClass TformEngIns::GetPageFormClass(int Index) {
  (void)Index;
  return TFormClass::Of<TGridEngSug>();
}

void TformEngIns::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

// ---- suggestions ----

TGridEngSug::TGridEngSug(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridEngSug"));
  DesignCaption = QStringLiteral("Предложения");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("SugKey");
  TableName = QStringLiteral("EngSug");
  EditFormClass = TFormClass::Of<TformEngSug>();
  SetStoreColumns(true);
  // SugNum needs no alias, as both forms of the query in BuildQuery select it from EngSug.
  DefaultOrder = QStringLiteral("SugNum");
  EnsureDBFlt(this);
  auto* flt = static_cast<TDBFlt*>(Flt);
  flt->Title = QStringLiteral("Фильтр (") + DesignCaption + QLatin1Char(')');
  const auto end = [flt] { return FltFieldCount(flt, nullptr); };
  // This filter also names the alias Ins, which exists only in the query over all acts; the query
  // of an act's page never uses the filter.
  AddFltString(flt, nullptr, end(), QStringLiteral("FltDocNum"), QStringLiteral("Акт"), QStringLiteral("Ins"), QStringLiteral("DocNum"),
               FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("DocDate"), QStringLiteral("Ins"), QStringLiteral("Дата акта"),
                 QStringLiteral("FltDocDate"), end());
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltActCode"), QStringLiteral("Тип"), QString(), QStringLiteral("Ins.ActCode"),
               kInspectActTypeRef, false);
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltInsEmp"), QStringLiteral("Инспектор"), QString(), QStringLiteral("Ins.EmpCode"), 3, false);
  CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("SugNum"), QStringLiteral("src"), QStringLiteral("Номер"),
                 QStringLiteral("FltSugNum"), end());
  FltOverdue = static_cast<TFltDateSimple*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QString(), QString(),
                                                           QStringLiteral("Просроченные на"), QStringLiteral("FltOverdue"), end()));
  // The overdue test compares two columns with the chosen date, so the field stays out of the
  // generated condition and BuildQuery adds it through OverdueSql.
  FltOverdue->ToSQL = false;
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("CntDate"), QStringLiteral("Src"), QStringLiteral("Контрольная дата"),
                 QStringLiteral("FltCntDate"), end());
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("ExcDate"), QStringLiteral("Src"), QStringLiteral("Дата исполнения"),
                 QStringLiteral("FltExcDate"), end());
  AddFltSelect(flt, nullptr, end(), QStringLiteral("FltExeCode"), QStringLiteral("Проверил"), QString(), QStringLiteral("Src.EmpCode"), 3, false);
  AddObjectFilters(flt);
  CollectActions();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
}

// An act's page is recognised by the presence of the field InsKey, not by its value, because a new
// act has the field while its key is still 0. The base call comes first, as FollowAct reads
// MasterRecord.
void TGridEngSug::SetMasterRecord(TFldsRec* Rec) {
  TGridTools::SetMasterRecord(Rec);
  ActPage = Rec && Rec->FindField(QStringLiteral("InsKey"));
  FollowAct();
}

// Runs before each query and each record action, not just once when the master is set. For a new
// act InsKey is 0 at first; once the act is stored with key 31, say, the next call picks up 31. In
// a list that is not an act's page InsKey stays as it is.
void TGridEngSug::FollowAct() {
  // A new act gets its key when a page stores it: its suggestions are keyed by it from then on.
  if (ActPage && MasterRecord) InsKey = FieldIntOf(MasterRecord, QStringLiteral("InsKey"));
}

TFldsRec* TGridEngSug::CreateRecord() { return new TEngSugRec(qSelect->DatabaseName()); }

void TGridEngSug::GetColumns(QStringList& List) {
  List.clear();
  // The same test, turned round, chooses the query in BuildQuery. The two must stay in step, since
  // the act, contract and object columns exist only in the query over all acts.
  const bool allActs = InsKey == 0 && !ActPage;
  if (allActs) List << Col("Акт", "DocNum", 10) << Col("От", "DocDate", 8) << Col("Тип", "ActName", 10) << Col("Инспектор", "EmpName", 20);
  List << Col("Номер", "SugNum", 10) << Col("Контр.дата", "CntDate", 8) << Col("Дата исп.", "ExcDate", 8) << Col("Предложение", "Suggest", 20)
       << Col("Проверил", "ExeName", 20) << Col("Комментарий", "Comm", 20);
  if (allActs) {
    List << Col("Договор", "AgrNum", 10) << Col("От", "SgnDate", 8);
    AddObjectAddressColumns(List, false, QStringLiteral("ObjName"), QStringLiteral("AprNum"), QStringLiteral("BldNum"), QStringLiteral("StrName"),
                            QStringLiteral("OwnName"));
  }
}

void TGridEngSug::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // Must come before the condition is made; otherwise the page of an act stored a moment ago would
  // still select nothing.
  FollowAct();
  QString cond;
  if (InsKey != 0 || ActPage) {
    // A new act has no suggestions before it is stored.
    cond = InsKey != 0 ? QStringLiteral("Src.InsCode=") + SqlIntLiteral(InsKey) : QStringLiteral("FALSE");
  } else {
    cond = static_cast<TDBFlt*>(Flt)->GetSqlWhere();
    // Added only when the user has switched the field on; the single date in MinValue serves as D.
    if (FltOverdue->GetIsOn())
      AppendAndCond(cond, OverdueSql(QStringLiteral("Src"), TDateTime(FltOverdue->MinValue()), FltOverdue->GetInverted()));
  }
  // The part both queries share. Src.EmpCode is renamed ExeCode because the longer query also
  // selects Ins.EmpCode, the act's inspector; InsComm keeps the act's comment apart from the
  // suggestion's in the same way.
  const QString head = QStringLiteral("SELECT Src.SugKey, Src.InsCode, Src.SugNum, Src.CntDate, Src.ExcDate, Src.Suggest, Src.Comm,"
                                      " Src.EmpCode AS ExeCode, ") +
                       EmployeeNameExpr(QStringLiteral("exe")) + QStringLiteral(" AS ExeName");
  // An act's page needs no joins to the act, its contract or its object, since those values are
  // the same for each row and are not shown.
  if (InsKey != 0 || ActPage) {
    qSelect->SQL().Assign({head + QStringLiteral(" FROM EngSug Src LEFT OUTER JOIN Employee exe ON exe.keyemp=Src.EmpCode WHERE ") + cond, order});
    return;
  }
  // The act is joined by an inner join, so a suggestion appears here only with its act; the outer
  // joins keep rows whose contract, object, type or employees are not found.
  qSelect->SQL().Assign(
      {head + QStringLiteral(", Ins.DocDate, Ins.DocNum, Ins.EmpCode, Ins.Comm AS InsComm, act.name AS ActName, ") +
           EmployeeNameExpr(QStringLiteral("emp")) + QStringLiteral(" AS EmpName, Agh.AgrNum, Agh.SgnDate, obj.Name AS ObjName, ") +
           OwnerNameExpr(QStringLiteral("obj")) +
           QStringLiteral(" AS OwnName, str.name AS StrName, obj.BldNum, obj.AprNum FROM EngSug Src JOIN EngInspect Ins ON Ins.InsKey=Src.InsCode"
                          " LEFT OUTER JOIN AgrHdr Agh ON Agh.AgrKey=Ins.AgrCode LEFT OUTER JOIN EngObj obj ON obj.ObjKey=Ins.ObjCode"
                          " LEFT OUTER JOIN reference str ON str.code=obj.StrCode LEFT OUTER JOIN reference act ON act.code=Ins.ActCode"
                          " LEFT OUTER JOIN Employee emp ON emp.keyemp=Ins.EmpCode LEFT OUTER JOIN Employee exe ON exe.keyemp=Src.EmpCode") +
           (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond),
       order});
}

// Prepares a new or copied suggestion. The act's key is refreshed before the base call, so an act
// stored just before already counts. Other actions leave the record as the base read it.
void TGridEngSug::ReadRecordForAction(int& Action, const Variant& Key) {
  FollowAct();
  TGridTools::ReadRecordForAction(Action, Key);
  if (!DataRec || (Action != actAdd && Action != actCopy)) return;
  // Only a new suggestion takes the list's act; a copy keeps the InsCode already in its record,
  // which matters in the list of all acts, where InsKey is 0.
  if (Action == actAdd) SetInt(DataRec, "InsCode", InsKey);
  // On an act's page the act's inspector is proposed for the new suggestion. The list of all acts
  // may have no master record, hence the tests.
  if (Action == actAdd && MasterRecord && MasterRecord->FindField(QStringLiteral("EmpCode")))
    SetInt(DataRec, "EmpCode", FieldIntOf(MasterRecord, QStringLiteral("EmpCode")));
  // The act is read back from the record, so a copy is numbered within its own act: copying
  // suggestion 2 of an act whose greatest number is 5 gives 6. Without an act no number is
  // proposed.
  const int act = FieldIntOf(DataRec, QStringLiteral("InsCode"));
  if (act != 0) {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    SetInt(DataRec, "SugNum", NextSuggestionNumber(&q, act));
  }
}

TformEngSug::TformEngSug(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("formEngSug"));
  DesignCaption = QStringLiteral("Предложение");
  setWindowTitle(DesignCaption);
  QWidget* w = nullptr;
  // EngOkOnlyGrid sets w through its reference, so the controls can only be created after this
  // call.
  QGridLayout* g = EngOkOnlyGrid(this, w);
  ECntDate = EngDateEdit(w, "ECntDate", "CntDate");
  ECntDate->Required = true;
  ESugNum = EngFieldEdit(w, "ESugNum", "SugNum");
  ESugNum->Required = true;
  ESugNum->setMaximumWidth(80);
  EExcDate = EngDateEdit(w, "EExcDate", "ExcDate");
  // The grid has four columns, label and field twice. The suggestion, inspector and comment fields
  // span the last three, and column 1 takes the spare width.
  g->addWidget(Label(w, "Контр.дата"), 0, 0);
  g->addWidget(ECntDate, 0, 1);
  g->addWidget(Label(w, "Номер"), 0, 2);
  g->addWidget(ESugNum, 0, 3);
  g->addWidget(Label(w, "Дата исполн."), 1, 0);
  g->addWidget(EExcDate, 1, 1);
  ESuggest = EngFieldEdit(w, "ESuggest", "Suggest");
  g->addWidget(Label(w, "Предложение"), 2, 0);
  g->addWidget(ESuggest, 2, 1, 1, 3);
  g->addWidget(Label(w, "Инспектор"), 3, 0);
  g->addWidget(EngLookupWithName(w, EEmpCode, "EEmpCode", "EmpCode", 3), 3, 1, 1, 3);
  EEmpCode->Required = true;
  EComm = EngFieldEdit(w, "EComm", "comm");
  g->addWidget(Label(w, "Комментарий"), 4, 0);
  g->addWidget(EComm, 4, 1, 1, 3);
  g->setColumnStretch(1, 1);
  AddControl(w);
}

/*
 * Builds and runs the book of accounting entries: a filtered grid over BUHPROV with its columns,
 * cell colours, totals and commands, plus filters, an edit runner and hooks that other entry lists
 * share. BuildQuery and FilterTotals take their joins from FromLines and the same WHERE clause, so
 * the list and its sums describe the same entries. The filters name the aliases Prv, Deb, Cre,
 * GrpDeb and GrpCre, which FromLines must keep providing. Opening the query works out the caption
 * and the total first, and DoAfterReopen then displays them. Settings such as the current budget
 * code, last entry date and "show sum" switch live in the shared BuhState. The hooks must be
 * installed before the commands that rely on them can do anything.
 */
#include "GridProv.h"
#include "FormProvs.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhGetText.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "Colors.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "DocCounterparty.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormBudSel.h"
#include "FormProv.h"
#include "GridChange.h"
#include "GridParProv.h"
#include "GridTemplate.h"
#include "IAmbDBGrid.h"
#include "Prompter.h"
#include "PrvAll_.h"
#include "PrvFilters.h"
#include "SqlUtils.h"
#include "TableIds.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

// Shows the window for an operation, that is, several entries of one document; Mode carries the
// act... code. While it is unset, RunEntryAction returns false for such entries instead of falling
// back to the single-entry form.
std::function<bool(int Mode, TFldsRec* Record)> ShowOperationWindowHook;
// Called by the NZhoChg command with this list as its argument. While it is unset, the command
// does nothing.
std::function<bool(TGridCustomDataSet* List)> ChangeMarkedEntriesHook;

namespace {

const QString kBuhSection = QStringLiteral("buh");
const QString kShowSumKey = QStringLiteral("BuhGridProvShowSum");
// 8421440: blue 128, green 128, red 64.
const TColor kCbcColor = 8421440;
// A system colour, not an RGB value, so ColorToQColor is given the grid's palette wherever this
// constant is converted.
const TColor kDesktopColor = clSystemColor | 1;

QString Q(const QString& S) { return SqlStrLiteral(S); }

// A missing data set, a missing field and a null value all read as 0. Callers use 0 as "none", so
// code that must tell null from 0 has to ask the field itself, as CellColor does for the regions.
int IntOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Trims the value and turns null or a missing field into an empty string, so padded and unpadded
// codes compare equal.
QString TextOf(TDataSet* Ds, const char* Field) {
  TField* f = Ds ? Ds->FindField(QLatin1String(Field)) : nullptr;
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

bool Same(const QString& Field, const char* Name) { return Field.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; }

// Appends a yes/no filter after the existing fields of its parent and leaves it switched off.
// GetIsOn tells whether the filter applies at all, while Value tells which of the two answers is
// wanted.
TFltBoolean* AddBoolean(TDBFlt* Flt, TFltField* Parent, const QString& Key, const QString& Title, const QString& Prefix,
                        const QString& Column) {
  // The cast is unchecked: it holds because the class name passed to CreateFltField is the same
  // type.
  auto* f = static_cast<TFltBoolean*>(
      CreateFltField(QStringLiteral("TFltBoolean"), Flt, Parent, Column, Prefix, Title, Key, FltFieldCount(Flt, Parent)));
  f->SetIsOn(false);
  return f;
}

// The debit or credit group of filter fields, in the order the book shows them.
struct TSideFields {
  TFltField* Group = nullptr;
  TFltSelect* Account = nullptr;
  TFltBits* SrcFin = nullptr;
  TFltSelect* Cbc = nullptr;
  TFltSelect* Cosgu = nullptr;
  TFltBoolean* TypeSub = nullptr;
  // Stays null when the list is built without account groups, so users of this field must test it
  // first, as GroupJoinNeeded does.
  TFltSelect* AccGroup = nullptr;
};

// Creates one side's group and its fields, deriving keys and columns from the side's name. For the
// debit, side is "Deb", which gives the key "FltDebCBC" and the columns "Prv.Deb" and
// "Deb.SrcFin"; the credit gives the same with "Cre". Changing a key would detach the field from
// saved configurations, which find fields by key.
TSideFields AddSide(TDBFlt* Flt, bool Debit, bool WithGroups) {
  const QString side = Debit ? QStringLiteral("Deb") : QStringLiteral("Cre");
  TSideFields s;
  s.Group = CreateFltField(QStringLiteral("TFltLook"), Flt, nullptr, QString(), QString(),
                           Debit ? QStringLiteral("Дебет") : QStringLiteral("Кредит"), QStringLiteral("FltGrp") + side,
                           FltFieldCount(Flt, nullptr));
  // Fields under a group take the group's (empty) prefix: their columns are written qualified.
  s.Account = AddAccountFilter(Flt, s.Group, -1, QStringLiteral("Flt") + side, QStringLiteral("Счет"), QString(), QStringLiteral("Prv.") + side, false);
  s.SrcFin = AddSrcFinFilter(Flt, s.Group, -1, side + QStringLiteral(".SrcFin"));
  s.SrcFin->setObjectName(QStringLiteral("FltSrcFin") + side);
  s.SrcFin->SetTitle(Debit ? QStringLiteral("Ист.фин.дебета") : QStringLiteral("Ист.фин.кредита"));
  s.SrcFin->SetIsOn(false);
  const QString cbcKey = QStringLiteral("Flt") + side + QStringLiteral("CBC");
  const QString cbcTitle = QStringLiteral("Код бюдж.класс.");
  // The two helpers differ in argument order: AddAccCbcFilter takes the key before the title,
  // AddCbcFilter the title before the key. Both are strings, so a swap would compile.
  if (Debit) {
    s.Cbc = AddAccCbcFilter(Flt, s.Group, QStringLiteral("Prv.DebCBC"), cbcKey, cbcTitle);
  } else {
    s.Cbc = AddCbcFilter(Flt, s.Group, QStringLiteral("Prv.CreCBC"), cbcTitle, cbcKey);
    s.Cbc->SetIsOn(false);
  }
  s.Cosgu = AddCosguFilter(Flt, s.Group, QStringLiteral("Flt") + side + QStringLiteral("COSGU"), QStringLiteral("Prv.") + side + QStringLiteral("COSGU"));
  s.TypeSub = AddBoolean(Flt, s.Group, QStringLiteral("Flt") + side + QStringLiteral("TypeSub"), QStringLiteral("Есть субсчета"), QString(),
                         side + QStringLiteral(".TypeSub"));
  if (WithGroups) {
    TBuhGrpRefClass* ref = BuhGrpRef();
    // The column becomes GrpDeb.Grp or GrpCre.Grp. Those aliases exist in the query only when
    // FromLines adds the group join, so the names here and there must stay in step.
    s.AccGroup = AddAccGrpFilterEx(Flt, s.Group, -1, QStringLiteral("Flt") + side + QStringLiteral("Grp"), QStringLiteral("Группа счетов"),
                                   QString(), QStringLiteral("Grp") + side + QStringLiteral(".Grp"), ref && ref->SelectionTableSupport);
  }
  return s;
}

TBuhSection* SectionOrNull() { return BuhSection(); }

// The table id condition of the entries of the same document; entries written without a
// document may hold an empty or a null table id.
QString TableIdCond(const QString& TableId) {
  if (TableId.isEmpty()) return QStringLiteral("(Table_Id='' OR Table_Id IS NULL)");
  return QStringLiteral("Table_Id=") + Q(TableId.toLower());
}

}  // namespace

// ==== shared by the lists of entries ====

QString BudgetNameOf(int Code) {
  // Puts the code into a one-row derived table called Prv, so the usual budget join can be used
  // without reading any entries. With a left join an unknown code still gives a row, but with a
  // null name, and the result is an empty string.
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  TBudgetRef* bud = BudgetRef();
  RunQueryLines(q.get(), true,
                {QStringLiteral("SELECT Bud.Name"), QStringLiteral("FROM (SELECT ") + SqlIntLiteral(Code) + QStringLiteral(" AS BudCode) Prv"),
                 bud ? bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Prv.BudCode"))
                     : SqlLeftJoin(QStringLiteral("BuhSrcFin Bud"), QStringLiteral("Prv.BudCode=Bud.Id"))});
  const QString name = q->IsEmpty() || q->Fields(0)->IsNull() ? QString() : q->Fields(0)->AsString().trimmed();
  q->Close();
  return name;
}

// Adds the common filters and returns pointers to them, so that each list can keep the ones it
// needs. The creation order is also the display order. DateReg and Shuser get a bare column plus
// the prefix Prv, while the other entry columns are already written qualified.
TEntryListFilters AddEntryListFilters(TDBFlt* Flt, bool WithGroups) {
  TEntryListFilters f;
  f.DateReg = AddPrvDateRegFilter(Flt, QStringLiteral("DateReg"));
  f.DateReg->SetPrefix(QStringLiteral("Prv"));
  f.Place = AddPrvPlaceFilter(Flt, QStringLiteral("Prv.Place"));
  auto* user = AddPrvUserFilter(Flt, QStringLiteral("Shuser"));
  user->SetPrefix(QStringLiteral("Prv"));
  // Ties the user filter to the registration date filter, which therefore has to be created
  // earlier.
  user->DateFilter = f.DateReg;
  f.Shuser = user;
  f.DateDoc = AddPrvDateDocFilter(Flt, QStringLiteral("Prv.DateDoc"));
  f.NumDoc = AddPrvNumDocFilter(Flt, QStringLiteral("Prv.NumDoc"));
  f.Zho = AddPrvZhoFilter(Flt, QStringLiteral("Prv.ZhoCode"));
  f.Comm = AddPrvCommFilter(Flt, QStringLiteral("Prv.Comm"));
  const TSideFields deb = AddSide(Flt, true, WithGroups);
  f.GrpDeb = deb.Group;
  f.Deb = deb.Account;
  f.SrcFinDeb = deb.SrcFin;
  f.DebCBC = deb.Cbc;
  f.DebCOSGU = deb.Cosgu;
  f.DebTypeSub = deb.TypeSub;
  f.DebGrp = deb.AccGroup;
  const TSideFields cre = AddSide(Flt, false, WithGroups);
  f.GrpCre = cre.Group;
  f.Cre = cre.Account;
  f.SrcFinCre = cre.SrcFin;
  f.CreCBC = cre.Cbc;
  f.CreCOSGU = cre.Cosgu;
  f.CreTypeSub = cre.TypeSub;
  f.CreGrp = cre.AccGroup;
  f.Sum = AddPrvSumFilter(Flt, QStringLiteral("Prv.SumPrv"));
  f.TableId = AddPrvTableIdFilter(Flt, QStringLiteral("Prv.Table_Id"));
  return f;
}

// ==== the edit-form runner ====

bool RunEntryAction(int Action, TFldsRec* Record, TDataSet* Row, int BudgetLimit, Variant& Key) {
  // Fills Record for the action, chooses between the entry form and the operation window, and
  // returns whether the user saved. Key is written only after a save; on refusal or cancel the
  // caller's value is left alone.
  if (!Record) return false;
  // Skips names the record does not have, so records with different sets of fields can share these
  // defaults.
  auto set = [Record](const char* Name, const Variant& V) {
    if (TFldRec* f = Record->FindField(QLatin1String(Name))) f->SetValue(V);
  };
  // The record object is reused, so values of the previous entry must go before defaults are set
  // or a row is read.
  Record->ClearValues();
  const int own = OwnCouNo();
  bool saved = false;
  // A new entry needs no current row. It starts with the own region on both sides and with the
  // last used date, budget, code and journal; the form may change them.
  if (Action == actAdd || Action == actAddOperation) {
    for (const char* name : {"Reg", "DebReg", "CreReg"}) set(name, Variant(own));
    for (const char* name : {"DateDoc", "DateReg"})
      if (TFldRec* f = Record->FindField(QLatin1String(name))) f->SetAsDateTime(BuhState().LastEntryDate);
    set("BudCode", Variant(BudgetLimit));
    set("DebCBC", Variant(BuhState().CurCBC));
    set("CreCBC", Variant(BuhState().CurCBC));
    set("ZhoCode", Variant(BuhState().CurZhoCode));
    if (Action == actAdd) {
      saved = ShowEntryForm(actAdd, Record, true, false);
    } else {
      if (!ShowOperationWindowHook) return false;
      saved = ShowOperationWindowHook(actAdd, Record);
    }
  } else {
    // The remaining actions work on an existing entry and need an open data set with a current
    // row.
    if (!Row || !Row->Active() || Row->IsEmpty()) return false;
    int key = IntOf(Row, "KeyProv");
    // Taken from the row before the record is read, because the record may be loaded from a
    // different entry of the same document.
    const Currency rowSum = Row->FindField(QStringLiteral("SumPrv")) ? Row->FieldByName(QStringLiteral("SumPrv"))->AsCurrency() : Currency();
    bool operation = false;
    TField* doc = Row->FindField(QStringLiteral("Doc_Id"));
    // Finds out whether the entry belongs to an operation. If document 7 has entries 41, 42 and 43
    // and the user stands on 42, the query returns MIN 41 and COUNT 3, so the whole operation is
    // opened by key 41. With a count of 1 the row's own key is kept and the entry form is used. A
    // null or zero Doc_Id skips the query.
    if (doc && !doc->IsNull() && doc->AsInteger() != 0) {
      std::unique_ptr<TAmbQuery> q(NewBuhQuery());
      RunQueryLines(q.get(), true,
                    {QStringLiteral("SELECT"), QStringLiteral("MIN(KeyProv),COUNT(*)"), QStringLiteral("FROM BUHPROV"),
                     QStringLiteral("WHERE ") + TableIdCond(TextOf(Row, "Table_Id")), QStringLiteral("AND Doc_ID=") + SqlIntLiteral(doc->AsInteger())});
      if (!q->IsEmpty() && q->Fields(1)->AsInteger() > 1) {
        operation = true;
        key = q->Fields(0)->AsInteger();
      }
      q->Close();
    }
    // Reading by key needs a table record. Another kind of record ends in the same message as an
    // entry that can no longer be read.
    auto* rec = dynamic_cast<TTableRec*>(Record);
    if (!rec || !rec->ReadByKey(Variant(key))) {
      ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
      return false;
    }
    // Puts back the sum of the row the user stands on; for an operation the record just read is
    // the one with the lowest key and may hold another sum.
    Record->FieldByName(QStringLiteral("SumPrv"))->SetAsCurrency(rowSum);
    if (Action == actCopy) set("Reg", Variant(own));
    const QString tableId = Record->FieldByName(QStringLiteral("Table_Id"))->GetAsString().trimmed();
    // Entries with a table id belong to a document and are not changed or copied from here.
    // Viewing passes, and so does every action on entries without a table id.
    if ((Action == actChange || Action == actDelete || Action == actCopy) && !tableId.isEmpty()) {
      bool refuse = true;
      // An entry whose header document is gone (or never had one) may be deleted here.
      if (Action == actDelete) {
        std::unique_ptr<TAmbQuery> q(NewBuhQuery());
        const TFldRec* hdoc = Record->FindField(QStringLiteral("HDoc_Id"));
        // A null or absent HDoc_Id is looked up as 0.
        refuse = DocumentExists(q.get(), Record->FieldByName(QStringLiteral("HTable_Id"))->GetAsString().trimmed(),
                                hdoc ? hdoc->GetAsInteger() : 0);
      }
      if (refuse) {
        ShowMessage(QStringLiteral("Проводка добавлена из документа"));
        return false;
      }
    }
    if (operation) {
      if (!ShowOperationWindowHook) return false;
      saved = ShowOperationWindowHook(Action, Record);
    } else {
      // Without its key the copy is not tied to the entry it was read from. The key is cleared
      // only here, after the read that needed it.
      if (Action == actCopy) Record->FieldByName(QStringLiteral("KeyProv"))->Clear();
      saved = ShowEntryForm(Action, Record, true, false);
    }
  }
  // The key is read after the form has closed, so a key assigned during saving is the one
  // returned. A null key gives 0.
  if (saved) {
    const TFldRec* k = Record->FindField(QStringLiteral("KeyProv"));
    Key = k && !k->IsNull() ? Variant(k->GetAsInteger()) : Variant(0);
  }
  return saved;
}

// ==== the book ====

TGridProv::TGridProv(QWidget* Parent) : TGridEntryOps(Parent) {
  // The filter fields come first: a saved configuration finds them by their keys.
  TDBFlt* flt = EnsureDBFlt(this);
  // The section may be absent. The list then has no account group filters, and FltDebGrp and
  // FltCreGrp are null.
  TBuhSection* section = SectionOrNull();
  const TEntryListFilters f = AddEntryListFilters(flt, section && section->UsesAccountGroups());
  FltDateReg = f.DateReg;
  FltPlace = f.Place;
  FltShuser = f.Shuser;
  FltDateDoc = f.DateDoc;
  FltNumDoc = f.NumDoc;
  FltZho = f.Zho;
  FltComm = f.Comm;
  FltGrpDeb = f.GrpDeb;
  FltDeb = f.Deb;
  FltSrcFinDeb = f.SrcFinDeb;
  FltDebCBC = f.DebCBC;
  FltDebCOSGU = f.DebCOSGU;
  FltDebTypeSub = f.DebTypeSub;
  FltDebGrp = f.DebGrp;
  FltGrpCre = f.GrpCre;
  FltCre = f.Cre;
  FltSrcFinCre = f.SrcFinCre;
  FltCreCBC = f.CreCBC;
  FltCreCOSGU = f.CreCOSGU;
  FltCreTypeSub = f.CreTypeSub;
  FltCreGrp = f.CreGrp;
  FltSum = f.Sum;
  FltTableId = f.TableId;
  SetMainDateFilter(FltDateReg);
  FltColor = AddBoolean(flt, nullptr, QStringLiteral("FltColor"), QStringLiteral("Цветные проводки"), QString(), QStringLiteral("Color"));
  // "Color" is not a table column. The filter must stay out of the generated SQL; GetWhere writes
  // its condition by hand. The same goes for FltDifCosgu below.
  FltColor->ToSQL = false;
  FltDifCosgu = AddBoolean(flt, nullptr, QStringLiteral("FltDifCosgu"), QStringLiteral("Разные КОСГУ"), QString(), QStringLiteral("DifCosgu"));
  FltDifCosgu->ToSQL = false;
  AddHeadCouFilterOn(flt);
  FltKeyProv = CreateFltField(QStringLiteral("TFltInteger"), flt, nullptr, QStringLiteral("KeyProv"), QStringLiteral("Prv"),
                              QStringLiteral("Код"), QStringLiteral("FltKeyProv"), FltFieldCount(flt, nullptr));
  FltKeyProv->SetIsOn(false);
  // Adds the chart, budget and region limits to what the filter generates, through FltSqlValue.
  flt->OnSqlValue = [this](TDBFlt* Sender, QString& Value) { FltSqlValue(Sender, Value); };
  flt->SetCanSave(true);
  flt->SetAutoRead(true);

  setWindowTitle(QStringLiteral("КНИГА УЧЕТА ХОЗЯЙСТВЕННЫХ ОПЕРАЦИЙ"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  KeyFields = QStringLiteral("KeyProv");
  TableName = QStringLiteral("BUHPROV");
  // KeyProv comes last to settle ties, so entries of one document with the same date and number
  // keep a fixed order.
  DefaultOrder = QStringLiteral("Prv.DateDoc,Prv.NumDoc,Prv.Table_Id,Prv.Doc_Id,Prv.KeyProv");
  GridTemplate->Version = 6;
  SetAutoSave(true);
  SetStoreColumns(true);

  AddOperationButton();
  LAllSumProv = new QLabel(this);
  LAllSumProv->setObjectName(QStringLiteral("LAllSumProv"));
  LAllSumProv->setContentsMargins(4, 2, 4, 2);
  LAllSumProv->setVisible(false);
  // Takes the grid panel's own index, which places the total line directly before it in the
  // layout.
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid), LAllSumProv);

  NSumAll = AddMenu("NSumAll", QStringLiteral("Сумма"), 0);
  NAllSum = AddMenuItem(NSumAll, "NAllSum", QStringLiteral("Общая сумма"), 0);
  NAccSum = AddMenuItem(NSumAll, "NAccSum", QStringLiteral("Сумма по счетам"), 0);
  NSubSum = AddMenuItem(NSumAll, "NSubSum", QStringLiteral("Сумма по аналитике"), 0);
  GrupProv = AddMenuItem(NSumAll, "GrupProv", QStringLiteral("Группировать проводки"), 0);
  NSumAll->addSeparator();
  NBuhGridProvShowSum = AddMenuItem(NSumAll, "NBuhGridProvShowSum", QStringLiteral("Всегда показывать сумму"), 0);
  NBuhGridProvShowSum->setCheckable(true);
  NUtils = AddMenu("NUtils", QStringLiteral("Утилиты"), 0);
  NZhoChg = AddMenuItem(NUtils, "NZhoChg", QStringLiteral("Изменение отмеченных..."), 0);
  AddBudgetMenu();
  NDoc = MenuBar->addAction(QStringLiteral("Документ"));
  NDoc->setObjectName(QStringLiteral("NDoc"));
  connect(NAllSum, &QAction::triggered, this, [this] { RunCommand([this] { NAllSumClick(); }); });
  connect(NAccSum, &QAction::triggered, this, [this] { RunCommand([this] { NAccSumClick(); }); });
  connect(NSubSum, &QAction::triggered, this, [this] { RunCommand([this] { NSubSumClick(); }); });
  connect(GrupProv, &QAction::triggered, this, [this] { RunCommand([this] { GrupProvClick(); }); });
  connect(NBuhGridProvShowSum, &QAction::triggered, this, [this] { RunCommand([this] { NBuhGridProvShowSumClick(); }); });
  connect(NZhoChg, &QAction::triggered, this, [this] { RunCommand([this] { NZhoChgClick(); }); });
  connect(NDoc, &QAction::triggered, this, [this] { RunCommand([this] { NDocClick(); }); });

  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  // The region numbers are displayed as text by SetupFields, so they are aligned left like text,
  // not right like numbers.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (!Column) return;
    const QString name = Column->FieldName();
    if (Same(name, "DebReg") || Same(name, "CreReg") || Same(name, "Reg")) Alignment = taLeftJustify;
  };

  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actFilter, actSort}));
  // Without a rights object the set passed is a default one; FormShow applies the entry rights
  // again when the window opens.
  SetRights(BuhRights() ? BuhRights()->EntryRights : RecordActionSet());
  CollectActions();
  resize(980, 520);
}

TGridProv::~TGridProv() = default;

// ---- query ----

bool TGridProv::GroupJoinNeeded(TFltSelect* Group) {
  // Tells whether the conditions can mention the group table, either through a switched-on filter
  // with a non-empty condition or through fixed SQL text. Joining it otherwise would cost time and
  // could repeat an entry for each group its account matches.
  if (!Group) return false;
  TBuhSection* s = SectionOrNull();
  if (!s || !s->UsesAccountGroups()) return false;
  return (Group->GetIsOn() && !Group->GetSql().isEmpty()) || !Group->GetFixSQLText().isEmpty();
}

// Builds the FROM part for both the list and the totals. Budget and Log add joins that serve
// displayed columns only, so the totals leave them out. The journal and both accounts are joined
// in every case, because filter conditions may name Zho, Deb and Cre.
QStringList TGridProv::FromLines(bool Budget, bool Log) {
  QStringList lines{QStringLiteral("FROM BUHPROV Prv")};
  if (Budget) {
    TBudgetRef* bud = BudgetRef();
    lines << (bud ? bud->GetJoin(QStringLiteral("Bud"), QStringLiteral("Prv.BudCode"))
                  : SqlLeftJoin(QStringLiteral("BuhSrcFin Bud"), QStringLiteral("Prv.BudCode=Bud.Id")));
  }
  if (Log && DataRec) {
    if (HasChangeLogFields(*DataRec)) lines << SqlLeftJoin(QStringLiteral("UsrList Usr"), QStringLiteral("Usr.UsrCode=Prv.UserID"));
    if (HasExeIdField(*DataRec)) lines << QStringLiteral("LEFT OUTER JOIN AmbSqlIniFile ExeId ON Prv.ExeId=ExeId.Id");
  }
  TZhoRefClass* zho = BuhZhoRef();
  lines << (zho ? zho->GetJoin(QStringLiteral("Zho"), QStringLiteral("Prv.ZhoCode"))
                : SqlLeftJoin(QStringLiteral("BUHZHO Zho"), QStringLiteral("Zho.Id=Prv.ZhoCode")));
  // Matches the account within the entry's own chart. An account that exists only in another chart
  // leaves Deb.Code null, which the grid paints as a missing account.
  lines << SqlLeftJoin(QStringLiteral("buhplan Deb"), QStringLiteral("Deb.Path=Prv.Deb AND Prv.Plan_Id=Deb.Plan_Id"));
  lines << SqlLeftJoin(QStringLiteral("buhplan Cre"), QStringLiteral("Cre.Path=Prv.Cre AND Prv.Plan_Id=Cre.Plan_Id"));
  if (GroupJoinNeeded(FltDebGrp))
    lines << QStringLiteral("LEFT OUTER JOIN BuhAccGrp GrpDeb ON ") + AccOrSubAccCondSqlExpr(QStringLiteral("Prv.Deb"), QStringLiteral("GrpDeb.Acc")) +
                 QStringLiteral(" AND Prv.Plan_Id=GrpDeb.Plan_Id");
  if (GroupJoinNeeded(FltCreGrp))
    lines << QStringLiteral("LEFT OUTER JOIN BuhAccGrp GrpCre ON ") + AccOrSubAccCondSqlExpr(QStringLiteral("Prv.Cre"), QStringLiteral("GrpCre.Acc")) +
                 QStringLiteral(" AND Prv.Plan_Id=GrpCre.Plan_Id");
  return lines;
}

QString TGridProv::WhereClause() {
  QString where;
  GetWhereClause(where);
  return where;
}

void TGridProv::BuildQuery() {
  TGridTools::BuildQuery();
  // Every line before the Deb.Code line ends with a comma, including the optional ones, so the
  // list stays valid whichever of them are added.
  QStringList sql{QStringLiteral("SELECT"),
                  QStringLiteral("Prv.KeyProv,Prv.DateDoc,Prv.NumDoc,"),
                  QStringLiteral("Prv.SumPrv,Prv.Comm,"),
                  QStringLiteral("Prv.Doc_Id,Prv.Table_Id,"),
                  QStringLiteral("Prv.DateReg,"),
                  QStringLiteral("Prv.Deb,Prv.Cre,"),
                  QStringLiteral("Prv.Place,Prv.Shuser,"),
                  QStringLiteral("Prv.ZhoCode,Zho.Shifr ZhoShifr,Zho.Plan_Id ZhoPlan_Id,")};
  // These tests must match those in FromLines and GetColumns: a column selected without its join,
  // or displayed without being selected, would fail.
  if (DataRec && HasChangeLogFields(*DataRec)) sql << QStringLiteral("Usr.UsrName,Prv.ChgDate,");
  if (DataRec && HasExeIdField(*DataRec)) sql << QStringLiteral("Prv.ExeId,ExeId.Section,");
  sql << QStringLiteral("Deb.Code DebCode,Deb.TypeSub DebTypeSub,") << QStringLiteral("Cre.Code CreCode,Cre.TypeSub CreTypeSub")
      << QStringLiteral(",Prv.DebCBC,Prv.DebCOSGU,Deb.SrcFin DebSrcFin") << QStringLiteral(",Prv.CreCBC,Prv.CreCOSGU,Cre.SrcFin CreSrcFin")
      << QStringLiteral(",Prv.BudCode,Bud.Name BudName") << QStringLiteral(",Prv.DebReg,Prv.CreReg,Prv.Reg");
  sql << FromLines(true, true);
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  sql << where << order;
  qSelect->SQL().Assign(sql);
}

// Replaces the incoming text with the limits that hold whatever the user picks in the filter. With
// BudgetLimit 3 it is the chart condition followed by "AND Prv.BudCode=3"; 0 means no budget
// limit.
void TGridProv::FltSqlValue(TDBFlt* Sender, QString& Value) {
  (void)Sender;
  Value = PlanIdCondSql(QStringLiteral("Prv.Plan_Id"));
  if (BudgetLimit != 0) AppendAndCond(Value, QStringLiteral("Prv.BudCode=") + SqlIntLiteral(BudgetLimit));
  QString deb, cre;
  // An entry is listed if either of its sides falls in a permitted region, hence the OR in
  // brackets. An empty condition for the debit means no region limit, and the credit is then not
  // examined.
  CouCondition(QString(), OwnCouNo(), FltHeadCou, deb, QStringLiteral("Prv.DebReg"));
  if (!deb.isEmpty()) {
    CouCondition(QString(), OwnCouNo(), FltHeadCou, cre, QStringLiteral("Prv.CreReg"));
    AppendAndCond(Value, QLatin1Char('(') + deb + QStringLiteral(" OR ") + cre + QLatin1Char(')'));
  }
}

void TGridProv::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  // The brackets keep an OR inside ExtraWhere from weakening the conditions joined by AND.
  if (!ExtraWhere.trimmed().isEmpty()) AppendAndCond(Text, QLatin1Char('(') + ExtraWhere + QLatin1Char(')'));
  // The condition describes a row without faults, and the "yes" answer negates it. Each COALESCE
  // matters: with a plain null the comparison would be unknown, NOT would leave it unknown, and
  // the row would appear under neither answer. A missing debit account gives
  // COALESCE(Deb.Code,0)=0, so the row is found under "yes".
  if (FltColor && FltColor->GetIsOn()) {
    // The rows the grid paints: an account missing or with sub-accounts, sources of finance or
    // codes that differ, or a journal of another chart.
    const QString sound = QStringLiteral("COALESCE(Deb.Code,0)<>0 AND COALESCE(Cre.Code,0)<>0") +
                          QStringLiteral(" AND COALESCE(Deb.TypeSub,0)=0 AND COALESCE(Cre.TypeSub,0)=0") +
                          QStringLiteral(" AND COALESCE(Zho.Plan_Id,'')=") + Q(CurrentPlanId()) +
                          QStringLiteral(" AND COALESCE(Deb.SrcFin,0)=COALESCE(Cre.SrcFin,0)") +
                          QStringLiteral(" AND upper(COALESCE(Prv.DebCBC,''))=upper(COALESCE(Prv.CreCBC,''))");
    AppendAndCond(Text, FltColor->Value ? QStringLiteral("(NOT (") + sound + QStringLiteral("))") : QLatin1Char('(') + sound + QLatin1Char(')'));
  }
  // Null and an empty string count as the same code, so two entries sides without a code are
  // equal, not different.
  if (FltDifCosgu && FltDifCosgu->GetIsOn())
    AppendAndCond(Text, FltDifCosgu->Value ? QStringLiteral("COALESCE(Prv.DebCOSGU,'')<>COALESCE(Prv.CreCOSGU,'')")
                                           : QStringLiteral("COALESCE(Prv.DebCOSGU,'')=COALESCE(Prv.CreCOSGU,'')"));
}

void TGridProv::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Дата док.;Prv.DateDoc;10") << QStringLiteral("№ док-та;Prv.NumDoc;10") << QStringLiteral("Дата пров.;Prv.DateReg;10");
  List << AccountColumn(QStringLiteral("Дебет"), QStringLiteral("Prv.Deb")) << AccountColumn(QStringLiteral("Кредит"), QStringLiteral("Prv.Cre"));
  List << QStringLiteral("Сумма;Prv.SumPrv;14") << QStringLiteral("Содержание операции;Prv.Comm;30") << QStringLiteral("АРМ;Prv.Place;8")
       << QStringLiteral("Польз-ль;Prv.Shuser;8") << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8") << QStringLiteral("Источник;Table_Id;10")
       << QStringLiteral("Бюджет;BudName;15") << QStringLiteral("Дебет ЦОУ;Prv.DebReg;12") << QStringLiteral("Кредит ЦОУ;Prv.CreReg;12")
       << QStringLiteral("Добавил ЦОУ;Prv.Reg;12");
  // Shown under the same tests by which BuildQuery selects these fields.
  if (DataRec && HasExeIdField(*DataRec)) List << QStringLiteral("Id;ExeId.Section;15;v");
  if (DataRec && HasChangeLogFields(*DataRec)) List << QStringLiteral("Последнее изменение;UsrName;15");
  List << QStringLiteral("Код;Prv.KeyProv;10;v");
}

void TGridProv::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // The text helpers are members because they must live as long as the fields use them; a new data
  // set replaces the earlier ones.
  FTableIdText = std::make_unique<TTableIdGetText>();
  FTableIdText->FieldNames = QStringLiteral("Table_Id");
  FTableIdText->SetQuery(DataSet);
  FDebText = TAccGetText::ForSide(DataSet, "Deb");
  FCreText = TAccGetText::ForSide(DataSet, "Cre");
  for (const char* name : {"Reg", "DebReg", "CreReg"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      ShowCouNumberText(f);
  if (TField* f = DataSet->FindField(QStringLiteral("UsrName"))) {
    // Both fields belong to the same data set, so when the handler runs the date it reads is that
    // of the row being displayed. In the mask "mm" is the month and "nn" the minutes.
    TField* date = DataSet->FindField(QStringLiteral("ChgDate"));
    f->OnGetText = [date](TField& F, QString& Text, bool) {
      Text = F.IsNull() ? QString() : PersonInitials(F.AsString().trimmed());
      if (date && !date->IsNull()) Text += QLatin1Char(',') + FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), date->AsDateTime());
    };
  }
}

// ---- rights and actions ----

void TGridProv::GetCommandEnabled(QObject* Control, bool& Enabled) {
  // The inherited answer comes first and can only be narrowed here: both commands also need a
  // current entry with a non-zero key.
  TGridEntryOps::GetCommandEnabled(Control, Enabled);
  if (Enabled && (Control == NDoc || Control == NZhoChg)) Enabled = IsDataSetActive() && HasRecords() && IntOf(GetDataSet(), "KeyProv") != 0;
}

bool TGridProv::CanChangeReg(int Reg) { return CouAllowed(Reg); }

// ---- showing ----

void TGridProv::FormShow() {
  // Rights are applied first, since the next line reads them. The label's visibility and the
  // budget limit are set before the inherited step, because opening the query uses both for the
  // total, the caption and the conditions.
  ApplyEntryRights();
  NUtils->menuAction()->setVisible(InActionSet(actChange, Rights));
  bool showSum = BuhState().BuhGridProvShowSum;
  // The stored setting wins; the value in BuhState serves as the default when nothing is stored.
  // Text that is not a number counts as off.
  if (TAmbSqlIniFile* ini = SettingsStore()) showSum = ini->ReadString(kBuhSection, kShowSumKey, showSum ? QStringLiteral("1") : QStringLiteral("0")).toInt() != 0;
  BuhState().BuhGridProvShowSum = showSum;
  NBuhGridProvShowSum->setChecked(showSum);
  LAllSumProv->setVisible(showSum);
  LimitToCurrentBudget();
  TGridTools::FormShow();
}

// Appends the period and, under a budget limit, the budget's name. Looking up the name runs a
// query, so the result is kept in FCaption.
QString TGridProv::ListCaption() {
  QString caption = QStringLiteral("КНИГА УЧЕТА ХОЗЯЙСТВЕННЫХ ОПЕРАЦИЙ ");
  if (FltDateReg) caption += FltDateReg->GetValueCaption();
  if (BudgetLimit != 0) {
    const QString name = BudgetNameOf(BudgetLimit);
    if (!name.isEmpty()) caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  return caption;
}

// Prepares the caption and the total on the step from closed to open only, so a repeated call on
// an open list costs no extra queries. isVisibleTo also works while the window itself is not on
// screen yet, where isVisible would be false.
void TGridProv::SetQueryActive(bool Active) {
  if (Active && !IsDataSetActive()) {
    FCaption = ListCaption();
    FShowSumText = LAllSumProv->isVisibleTo(this) ? ShowSumText() : QString();
  }
  TGridTools::SetQueryActive(Active);
}

void TGridProv::DoAfterReopen() {
  TGridTools::DoAfterReopen();
  // Set after the inherited step so that this caption is the one that remains.
  setWindowTitle(FCaption);
  if (LAllSumProv->isVisibleTo(this)) LAllSumProv->setText(FShowSumText);
}

// Sums in the database over everything the filter admits, not over the rows the grid has loaded.
// An aggregate without GROUP BY returns one row even for an empty list: the count is then 0 and
// the null sum becomes zero.
void TGridProv::FilterTotals(int& Count, Currency& Sum) {
  QStringList sql{QStringLiteral("SELECT COUNT(*),SUM(Prv.SumPrv)")};
  sql << FromLines(false, false) << WhereClause();
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, sql);
  Count = q->Fields(0)->AsInteger();
  Sum = q->Fields(1)->IsNull() ? Currency() : q->Fields(1)->AsCurrency();
  q->Close();
}

QString TGridProv::ShowSumText() {
  int count = 0;
  Currency sum;
  FilterTotals(count, sum);
  return QStringLiteral(" Кол-во проводок : ") + QString::number(count) + QStringLiteral(" на сумму : ") +
         EntriesSumText(sum);
}

// Does nothing while the label is hidden or the list is closed, which saves the totals query.
void TGridProv::RefreshShowSum() {
  if (!LAllSumProv->isVisibleTo(this) || !IsDataSetActive()) return;
  FShowSumText = ShowSumText();
  LAllSumProv->setText(FShowSumText);
}

// ---- colours ----

QColor TGridProv::CellColor(const QString& FieldName) {
  // Returns an invalid colour when the cell needs no highlighting. The tests run from the gravest
  // down and the first match wins.
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  const bool deb = Same(FieldName, "Deb"), cre = Same(FieldName, "Cre");
  if (deb || cre) {
    const char* code = deb ? "DebCode" : "CreCode";
    const char* sub = deb ? "DebTypeSub" : "CreTypeSub";
    // A cell is red for its own account only: missing, or with sub-accounts. If the debit account
    // is missing and the credit has source 2, the debit cell is red, while the credit cell
    // compares 0 with 2 and turns green.
    if (IntOf(ds, code) == 0 || IntOf(ds, sub) != 0) return ColorToQColor(clRed);
    if (IntOf(ds, "DebSrcFin") != IntOf(ds, "CreSrcFin")) return ColorToQColor(clGreen);
    if (TextOf(ds, "DebCBC").compare(TextOf(ds, "CreCBC"), Qt::CaseInsensitive) != 0) return ColorToQColor(kCbcColor);
    return {};
  }
  if (Same(FieldName, "DebReg") || Same(FieldName, "CreReg")) {
    TField* d = ds->FindField(QStringLiteral("DebReg"));
    TField* c = ds->FindField(QStringLiteral("CreReg"));
    // The null test is separate because IntOf reads null as 0, and a null region would otherwise
    // equal region 0.
    if (d && c && (d->IsNull() != c->IsNull() || IntOf(ds, "DebReg") != IntOf(ds, "CreReg"))) return ColorToQColor(kDesktopColor, &Grid->palette());
    return {};
  }
  if (Same(FieldName, "ZhoShifr")) {
    if (TextOf(ds, "ZhoPlan_Id").compare(CurrentPlanId(), Qt::CaseInsensitive) != 0) return ColorToQColor(clRed);
  }
  return {};
}

void TGridProv::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  G->DrawCellOnRowColour(P, {Col, Row}, R, State, [this](TColumn* C) { return CellColor(C->FieldName()); });
}

// Lists the colours in CellColor's terms and returns how many entries were filled. Red appears
// twice, as it means different things in the account and journal columns. A new colour in
// CellColor needs an entry here and a free slot in Legend.
int TGridProv::FillLegend() {
  const struct {
    QString Text;
    QColor Color;
  } items[] = {{QStringLiteral("Нет счета в плане счетов"), ColorToQColor(clRed)},
               {QStringLiteral("Разные ист.финансирования"), ColorToQColor(clGreen)},
               {QStringLiteral("Разные КБК"), ColorToQColor(kCbcColor)},
               {QStringLiteral("Разные регионы"), ColorToQColor(kDesktopColor, &Grid->palette())},
               {QStringLiteral("План счетов ") + ZhoNumCaption() + QStringLiteral(" отличается от текущего"), ColorToQColor(clRed)}};
  int n = 0;
  for (const auto& i : items) {
    Legend[size_t(n)].Text = i.Text;
    Legend[size_t(n)].Style = 0;
    Legend[size_t(n)].Color = i.Color;
    Legend[size_t(n)].FontColor = Qt::white;
    ++n;
  }
  return n;
}

// ---- commands ----

void TGridProv::NAllSumClick() {
  // Counts afresh on each click, so it works with the total line switched off.
  int count = 0;
  Currency sum;
  FilterTotals(count, sum);
  ShowMessage(QStringLiteral("Сумма проводок по фильтру: ") + EntriesSumText(sum));
}

// The window receives this list as its source and is destroyed when Execute returns. ByAccount
// selects sums by account; false selects the breakdown by analytics.
void TGridProv::ShowAccountSums(bool ByAccount, const QString& Caption) {
  std::unique_ptr<TPrvAll_> w(new TPrvAll_(this));
  w->Setup(this, ByAccount, Caption + QLatin1Char(' ') + (FltDateReg ? FltDateReg->GetValueCaption() : QString()));
  w->Execute();
}

void TGridProv::NAccSumClick() { ShowAccountSums(true, NAccSum->text()); }

void TGridProv::NSubSumClick() { ShowAccountSums(false, NSubSum->text()); }

void TGridProv::GrupProvClick() {
  std::unique_ptr<TGridChange> w(new TGridChange(this));
  w->Setup(this);
  w->Execute();
}

void TGridProv::NBuhGridProvShowSumClick() {
  // Qt flips a checkable action before it emits triggered, so this is already the new state.
  const bool on = NBuhGridProvShowSum->isChecked();
  BuhState().BuhGridProvShowSum = on;
  if (TAmbSqlIniFile* ini = SettingsStore()) ini->WriteString(kBuhSection, kShowSumKey, on ? QStringLiteral("1") : QStringLiteral("0"));
  // Visibility must be set before RefreshShowSum, which skips a hidden label and would leave it
  // without text.
  LAllSumProv->setVisible(on);
  RefreshShowSum();
}

void TGridProv::NZhoChgClick() {
  if (ChangeMarkedEntriesHook) ChangeMarkedEntriesHook(this);
}

void TGridProv::NDocClick() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int doc = IntOf(ds, "Doc_Id");
  const QString table = TextOf(ds, "Table_Id");
  // Without a current section a temporary one stands in; it lives until ShowEntryDocument returns.
  if (TBuhSection* s = SectionOrNull()) {
    ShowEntryDocument(*s, doc, table);
    return;
  }
  TBuhSection plain;
  ShowEntryDocument(plain, doc, table);
}

void ShowBuhProvGrid() {
  TGridProv* w = nullptr;
  bool made = true;
  if (FormList()) made = FormList()->FindOrCreateForm(nullptr, 0, nullptr, false, w);
  else w = new TGridProv();
  // The options are set only when the window was newly made; one found in the form list keeps its
  // own. With FreeOnClose the window disposes of itself, so nothing is deleted here.
  if (made) {
    w->AskFilter = true;
    w->NonModal = true;
    w->FreeOnClose = true;
  }
  w->Execute();
}

void InstallEntryBookHooks() {
  InstallOperationWindowHooks();
  // Opens the book as a selector and returns the keys of the chosen entries. Keys is emptied
  // first, so a cancelled choice never leaves earlier keys behind.
  SelectEntriesHook = [](TGridParProv* List, int BudCode, std::vector<int>& Keys) {
    (void)List;
    Keys.clear();
    // The period, workplace and accounts the selector's filter may change are the caller's.
    const TBuhState saved = BuhState();
    // Puts back these fields one by one instead of the whole state, so other changes made
    // meanwhile, such as the "show sum" switch, are kept.
    const auto restore = [&saved] {
      TBuhState& s = BuhState();
      s.ReportPeriodFrom = saved.ReportPeriodFrom;
      s.ReportPeriodTo = saved.ReportPeriodTo;
      s.BuhPlace = saved.BuhPlace;
      s.ReportAccount = saved.ReportAccount;
      s.ReportAccountList = saved.ReportAccountList;
    };
    TGridProv book;
    book.SetSubType(QStringLiteral("Select"));
    book.SetActions(MakeActionSet({actView, actSelect, actFilter}));
    book.AskFilter = true;
    // The marked rows are read after the window has closed, so the query has to stay open until
    // then.
    book.KeepQueryOpen = true;
    book.BudgetLimit = BudCode;
    Variant key;
    bool chosen = false;
    try {
      // The saved state is restored on both ways out, after a normal return and before an
      // exception is passed on.
      chosen = book.ExecuteSelect(key);
    } catch (...) {
      restore();
      throw;
    }
    restore();
    if (!chosen) return false;
    TDataSet* ds = book.GetDataSet();
    IAmbDBGrid* grid = book.GetGridIntf();
    if (!ds || !ds->Active()) return false;
    // Marked rows take precedence over the current one. With rows 11, 12 and 15 listed, 11 and 15
    // marked and the cursor on 12, the result is 11 and 15; with no marks it is 12.
    if (grid && grid->GetSelectedCount() > 0) {
      for (int i = 0; i < grid->GetSelectedCount(); ++i) {
        const QByteArray mark = grid->GetSelectedBookmark(i);
        // A mark whose row can no longer be found is skipped. The result may therefore be true
        // with Keys empty, as it also is when the user confirms an empty list.
        if (!ds->BookmarkValid(mark)) continue;
        ds->GotoBookmark(mark);
        Keys.push_back(IntOf(ds, "KeyProv"));
      }
    } else if (!ds->IsEmpty()) {
      Keys.push_back(IntOf(ds, "KeyProv"));
    }
    return true;
  };
}

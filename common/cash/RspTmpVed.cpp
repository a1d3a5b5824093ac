/*
 * Lists and edits the columns of an issue-statement template and gives new columns their numbers.
 * The list prepares a new column record with its template and a proposed number, and the window
 * lets the user change it. On insert the record compares the number with the proposal: if they are
 * equal, the server computes the number afresh under a lock, otherwise the user's number is
 * stored. The proposal is therefore for display, and the number that counts is the one that comes
 * back from the insert.
 */
#include "RspTmpVed.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "BuhCombos.h"
#include "BuhRefs.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RspFormControls.h"
#include "RspRecords.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"
#include "NewWidget.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtCore/QScopeGuard>

namespace {

// No row and NULL both give 0. The query is closed before and after, so callers can use one query
// for several questions, but a result they had open in it is lost.
int ScalarInt(TAmbQuery* Query, const QString& Sql) {
  Query->Close();
  RunQueryLines(Query, true, {Sql});
  const int value = Query->IsEmpty() || Query->Fields(0)->IsNull() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return value;
}

// In brackets, so that it serves both as a select item and as a value inside an INSERT. A template
// without columns gives 1; numbers 1, 2 and 5 give 6, so gaps are not filled.
QString NextNumberSql(const QString& HdrLiteral) {
  return QStringLiteral("(SELECT COALESCE(MAX(NN),0)+1 FROM RspTmpVedCol WHERE HdrCode=") + HdrLiteral + QLatin1Char(')');
}

QLabel* Label(QWidget* Parent, const QString& Text) { return new QLabel(Text, Parent); }

}  // namespace

int NextTemplateColumnNumber(TAmbQuery* Query, int HdrCode) {
  return ScalarInt(Query, QStringLiteral("SELECT ") + NextNumberSql(SqlIntLiteral(HdrCode)));
}

// A row found yields the constant 1, no row yields 0 through ScalarInt; LIMIT 1 ends the search at
// the first amount.
bool TemplateColumnUsed(TAmbQuery* Query, int ColCode) {
  return ScalarInt(Query, QStringLiteral("SELECT 1 FROM RspVedCol WHERE ColCode=") + SqlIntLiteral(ColCode) +
                              QStringLiteral(" LIMIT 1")) != 0;
}

// ---- the column record ----

void TRspTmpVedColRec::GetValueLiteral(const TFldRec* Field, QString& Text) {
  // During a numbered insert the field's own value is passed over and the subquery goes into the
  // statement in its place. At other times NN is written like the other fields.
  if (FNumbering && Field->FieldName().compare(QStringLiteral("NN"), Qt::CaseInsensitive) == 0) {
    const TFldRec* hdr = FindField(QStringLiteral("HdrCode"));
    Text = NextNumberSql(SqlIntLiteral(hdr ? hdr->GetAsInteger() : 0));
    return;
  }
  TTableRec::GetValueLiteral(Field, Text);
}

void TRspTmpVedColRec::GetReturningList(QString& Text) const {
  TTableRec::GetReturningList(Text);
  // The number the server gave comes back into the record.
  if (FNumbering && !TokenInList(Text.toUpper(), QStringLiteral(","), QStringLiteral("NN"))) AppendDelimited(Text, QStringLiteral(","), QStringLiteral("NN"));
}

// The plain insert runs when numbering is off or the user typed another number. Example: two
// windows both propose 4; the first insert stores 4, the second waits for the lock, sees 4 as the
// highest and stores 5. Had the second user typed 9, 9 would be stored without the lock.
bool TRspTmpVedColRec::DoInsert() {
  const TFldRec* nn = FindField(QStringLiteral("NN"));
  const TFldRec* hdr = FindField(QStringLiteral("HdrCode"));
  if (!AutoNumber || !nn || !hdr || nn->GetAsInteger() != PresetNN) return TTableRec::DoInsert();
  // Runs on an exception too; a flag left set would make a later statement of this record compute
  // NN again.
  const auto numbered = qScopeGuard([this] { FNumbering = false; });
  const bool ok = RunRecordTransaction(*this, [&] {
    // Its own statement: the MAX of the insert must be read after the lock is held.
    RunStep({QStringLiteral("SELECT AmbSerialize(") +
                 SqlStrLiteral(QStringLiteral("amb counter rsptmpvedcol ") + QString::number(hdr->GetAsInteger())) +
                 QStringLiteral(")")},
            false);
    FNumbering = true;
    return TTableRec::DoInsert();
  });
  // Cleared on success alone, so a failed insert can be repeated and is numbered again.
  if (ok) AutoNumber = false;
  return ok;
}

// ---- the column list ----

TGridRspTmpCol::TGridRspTmpCol(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridRspTmpCol"));
  setWindowTitle(QStringLiteral("Колонки"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  GridTemplate->Version = 2;
}

TGridRspTmpCol::~TGridRspTmpCol() = default;

// A null or empty master key becomes 0, which CheckAction reads as a template not stored yet.
int TGridRspTmpCol::TemplateKey() {
  Variant key;
  GetMasterKey(key);
  return key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
}

void TGridRspTmpCol::BuildQuery() {
  TGridTools::BuildQuery();
  // The outer joins keep a column in the list when it has no operation template or its code is not
  // found.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Col.Id,Col.NN,Col.Name,Col.CBC,Col.COSGU,"),
                         QStringLiteral("HboI.Name HboIName,HboO.Name HboOName"), QStringLiteral("FROM RspTmpVedCol Col"),
                         QStringLiteral("LEFT OUTER JOIN buhhoper HboI ON HboI.Code=Col.InOperCode"),
                         QStringLiteral("LEFT OUTER JOIN buhhoper HboO ON HboO.Code=Col.OuOperCode"),
                         QStringLiteral("WHERE Col.HdrCode=") + SqlIntLiteral(TemplateKey()), QStringLiteral("ORDER BY Col.NN")});
}

void TGridRspTmpCol::GetColumns(QStringList& List) {
  List << QStringLiteral("№№;Col.NN;4") << QStringLiteral("Наименование;Col.Name;30") << QStringLiteral("КБК;Col.CBC;23")
       << QStringLiteral("КОСГУ;Col.COSGU;8") << QStringLiteral("Шаблон прихода;HboIName;15")
       << QStringLiteral("Шаблон расхода;HboOName;15");
}

// CheckAction casts DataRec back to this type; with another record type a new column would get
// neither its template nor its number.
TFldsRec* TGridRspTmpCol::CreateRecord() { return new TRspTmpVedColRec(CurrentDatabaseName()); }

TFormClass TGridRspTmpCol::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormRspTmpCol>();
}

// The order matters: refusals come first, then the template is stored, then the base class runs,
// and the new record is filled last. Setting Action to actNone cancels the action.
void TGridRspTmpCol::CheckAction(int& Action, const Variant& Key) {
  // Not the list's own query: it holds the rows shown.
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  if (Action == actDelete && !Key.IsNull() && !Key.IsEmpty() && TemplateColumnUsed(&q, Key.ToInt())) {
    ShowMessage(QStringLiteral("Колонка используется"));
    Action = actNone;
    return;
  }
  // A template not stored yet is stored first: its column needs its key.
  if (Action == actAdd && TemplateKey() == 0 && !SaveMaster()) {
    Action = actNone;
    return;
  }
  TGridTools::CheckAction(Action, Key);
  // Action is passed by reference, so it is tested again after the base class had it.
  if (Action != actAdd) return;
  auto* rec = dynamic_cast<TRspTmpVedColRec*>(DataRec);
  if (!rec) return;
  // Read again here, because storing the template above may just have given it its key.
  const int hdr = TemplateKey();
  rec->FieldByName(QStringLiteral("HdrCode"))->SetAsInteger(hdr);
  // PresetNN and NN get the same value; their equality at insert time tells that the user left the
  // number alone.
  rec->PresetNN = NextTemplateColumnNumber(&q, hdr);
  rec->FieldByName(QStringLiteral("NN"))->SetAsInteger(rec->PresetNN);
  rec->AutoNumber = true;
}

// ---- the column window ----

TFormRspTmpCol::TFormRspTmpCol(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRspTmpCol"));
  DesignCaption = QStringLiteral("Колонка");
  setWindowTitle(DesignCaption);
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(PMain);
  ENN = NewFieldEditor<TFldEdit>(PMain, "ENN", "NN");
  ENN->setFixedWidth(60);
  EName = NewFieldEditor<TFldEdit>(PMain, "EName", "Name");
  EName->setMaxLength(100);
  const TCbcRow cbc = NewCbcRow(PMain, 25);
  ECBC = cbc.ECBC;
  BtnCBC = cbc.BtnCBC;
  ECOSGU = NewFldRefLookup(PMain, QStringLiteral("ECOSGU"), QStringLiteral("COSGU"), 60);
  EInOperCode = NewFldRefLookup(PMain, QStringLiteral("EInOperCode"), QStringLiteral("InOperCode"), 100);
  EOuOperCode = NewFldRefLookup(PMain, QStringLiteral("EOuOperCode"), QStringLiteral("OuOperCode"), 100);
  // A row with a Name control puts it in the third grid column; a row without one lets its editor
  // span the second and third. ENN has a fixed width and is aligned left within that span.
  const struct {
    const char* Caption;
    QWidget* Editor;
    QWidget* Name;
  } rows[] = {{"№", ENN, nullptr},
              {"Наименование", EName, nullptr},
              {"КБК", cbc.Row, nullptr},
              {"КОСГУ", ECOSGU, ECOSGU->DisplayControl()},
              {"Шаблон прихода", EInOperCode, EInOperCode->DisplayControl()},
              {"Шаблон расхода", EOuOperCode, EOuOperCode->DisplayControl()}};
  int row = 0;
  for (const auto& r : rows) {
    g->addWidget(Label(PMain, QString::fromUtf8(r.Caption)), row, 0);
    if (r.Name) {
      g->addWidget(r.Editor, row, 1);
      g->addWidget(r.Name, row, 2);
    } else {
      g->addWidget(r.Editor, row, 1, 1, 2, r.Editor == ENN ? Qt::AlignLeft : Qt::Alignment());
    }
    ++row;
  }
  g->setColumnStretch(2, 1);
  AddControl(PMain, 1);
  // A lookup is set up just when its reference exists, so the window can also be built without the
  // references.
  if (TCOSGURef* ref = BuhCosguRef()) ECOSGU->SetupForRef(ref, ECOSGU->width(), nullptr, true, 4);
  if (THboRefClass* ref = BuhHboRef()) {
    EInOperCode->SetupForRef(ref, EInOperCode->width(), nullptr, true, 4);
    EOuOperCode->SetupForRef(ref, EOuOperCode->width(), nullptr, true, 4);
  }
  connect(BtnCBC, &QPushButton::clicked, this, [this] { ECBCButtonClick(); });
  resize(520, 10);
}

void TFormRspTmpCol::ECBCButtonClick() { SelectCbcForEdit(ECBC, false); }

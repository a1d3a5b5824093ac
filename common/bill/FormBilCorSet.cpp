/*
 * Searches the legal entities or the individuals for rows that match the requisites received with
 * an invoice, and writes the key of a found or newly added row into that invoice. AfterRecordShown
 * picks the reference, fills the boxes and opens the list; after that a toggled box stores its
 * setting and reopens the list, whose query is built from Condition. OK goes through
 * CheckBeforeSave and SaveRecord, while the add button does its own writing, sets FAdded and
 * closes the window. Both ways meet in SetCorrespondent. The index into kBoxes ties together the
 * boxes, the received values and the compared columns.
 */
#include "FormBilCorSet.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BilFormControls.h"
#include "BilSides.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "Firm.h"
#include "Flat.h"
#include "FldRec.h"
#include "Prompter.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Box caption, settings key, received column, reference column.
const struct {
  const char* Caption;
  const char* Key;
  const char* Received;
  // Differs from the received name for some requisites: BIC_Recv is compared with MFO, and
  // Bank_Recv with NameBank.
  const char* Column;
} kBoxes[] = {{"ИНН", "INN", "INN_Recv", "INN"},         {"КПП", "KPP", "KPP_Recv", "KPP"},
              {"Р/Счет", "Account", "Account_Recv", "Account"}, {"Имя", "Name", "Name_Recv", "Name"},
              {"Бик", "BIC", "BIC_Recv", "MFO"},         {"Банк", "Bank", "Bank_Recv", "NameBank"},
              {"Кор/Счет", "Kabank", "Kabank_Recv", "Kabank"}};
// Must follow the position of "Имя" in kBoxes. AfterRecordShown also relies on that order, as it
// ticks the entries 0 to 2 by default for legal entities.
constexpr int kNameBox = 3;

// The invoice's direction, FlgDir, decides which column holds the first side, so the column name
// is asked for on each call. Code chooses between the correspondent's code and the number of its
// reference.
int FirstSideInt(TFldsRec* Rec, bool Code) {
  QString field;
  const int dir = FieldIntOf(Rec, QStringLiteral("FlgDir"));
  if (Code) PayRecCodeField(dir, true, field);
  else PayRecSprField(dir, true, field);
  return FieldIntOf(Rec, field);
}

// A number other than 1 means individuals, the same rule by which AfterRecordShown sets FRef. The
// cast gives both branches one type.
TCustomRef* RefOf(int Number) { return Number == 1 ? FirmRef() : static_cast<TCustomRef*>(FlatRef()); }

}  // namespace

// ==== TGridBilCorSet_ ====

TGridBilCorSet_::TGridBilCorSet_(TFormBilCorSet* Owner) : TGridTools(Owner), FOwner(Owner) {
  setObjectName(QStringLiteral("_TGrid"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("Code");
  SetActions(MakeActionSet({actView, actSort, actRefresh}));
  SetRights(MakeActionSet({actView, actSort, actRefresh}));
  // "Установить" takes the one marked row.
  Grid->SetMultiSelected(true);
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  CollectActions();
}

// The text takes the owner's present reference and ticks, so a change of either shows only after
// Reopen. With no box ticked there is no WHERE and the whole table is listed.
void TGridBilCorSet_::BuildQuery() {
  TGridTools::BuildQuery();
  const QString where = FOwner->Condition();
  QStringList sql{QStringLiteral("SELECT * FROM ") + FOwner->RefTable()};
  if (!where.isEmpty()) sql << QStringLiteral("WHERE ") + where;
  sql << QStringLiteral("ORDER BY Name");
  qSelect->SQL().Assign(sql);
}

void TGridBilCorSet_::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  if (FOwner->RefNumber() == 1)
    List << QStringLiteral("ИНН;INN;10") << QStringLiteral("КПП;KPP;10") << QStringLiteral("Р/Счет;Account;15") << QStringLiteral("Шифр;Shifr;10")
         << QStringLiteral("Наименование;Name;30") << QStringLiteral("БИК;MFO;10") << QStringLiteral("Банк;NameBank;30")
         << QStringLiteral("Кор/Счет;Kabank;15") << QStringLiteral("Лиц.счет;SubAccount;15");
  else
    List << QStringLiteral("Шифр;Shifr;10") << QStringLiteral("Наименование;Name;30") << QStringLiteral("Адрес;Address;30")
         << QStringLiteral("Документ;Passport;30") << QStringLiteral("Телефон;Phone;15") << QStringLiteral("Лиц.счет;Account;15");
}

// Viewing rereads the row by its key into the reference's own record, because the window needs
// that record and not the row of the list's query. An empty list or a row that can no longer be
// read gives false.
bool TGridBilCorSet_::ExecuteAction(int Action) {
  if (Action != actView) return TGridTools::ExecuteAction(Action);
  TCustomRef* ref = RefOf(FOwner->RefNumber());
  TTableRec* rec = ref ? ref->Record() : nullptr;
  if (!rec || !HasRecords()) return false;
  if (!rec->ReadByKey(CurrentKey())) return false;
  return EditRefRecord(ref, actView, rec);
}

// Marks two things at once: a deleted row in italics, and in red a value that differs from the
// received one. The red does not depend on the ticks, so a row found by "ИНН" alone still shows
// that its "КПП" is another.
void TGridBilCorSet_::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TColumn* column = G->GridModel()->Column(Col);
  TDataSet* ds = G->GridModel()->DataSet();
  const int row = G->GridModel()->DataSetRow(Row);
  bool deleted = false, differs = false;
  if (column && ds && row >= 0) {
    // Fields give the values of the active row, so the row being painted is made active while they
    // are read.
    TActiveRowScope scope(*ds, row);
    // FindField lets a table without the column "Del" pass as having no deleted rows.
    if (TField* del = ds->FindField(QStringLiteral("Del"))) deleted = !del->IsNull() && del->AsInteger() != 0;
    for (int i = 0; i < int(std::size(kBoxes)); ++i) {
      if (column->FieldName().compare(QLatin1String(kBoxes[i].Column), Qt::CaseInsensitive) != 0) continue;
      const TField* f = ds->FindField(column->FieldName());
      // Both sides are trimmed and case is ignored, so "abc " against "ABC" stays unmarked.
      differs = f && f->AsString().trimmed().compare(FOwner->ReceivedValue(i), Qt::CaseInsensitive) != 0;
    }
  }
  // Ordinary cells keep the grid's own drawing; the code below has to choose the selection colours
  // itself.
  if (!deleted && !differs) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  QFont font = G->font();
  font.setItalic(deleted);
  const bool selected = State & (gdSelected | gdFocused);
  const QColor back = G->palette().color(selected ? QPalette::Highlight : QPalette::Base);
  const QColor pen = differs ? QColor(Qt::red) : G->palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
  G->DrawCellStyled(P, {Col, Row}, R, back, pen, font);
}

// ==== TFormBilCorSet ====

TFormBilCorSet::TFormBilCorSet(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBilCorSet"));
  DesignCaption = QStringLiteral("Поиск/добавление корреспондентов");
  setWindowTitle(DesignCaption);
  WritesRecord = false;

  QGridLayout* g = NewBilTopGrid(this);
  QWidget* top = g->parentWidget();
  for (int i = 0; i < int(std::size(kBoxes)); ++i) {
    auto* box = new QCheckBox(QString::fromUtf8(kBoxes[i].Caption), top);
    box->setObjectName(QStringLiteral("Cb") + QLatin1String(kBoxes[i].Key));
    auto* value = new QLineEdit(top);
    value->setObjectName(QStringLiteral("E") + QLatin1String(kBoxes[i].Received));
    value->setReadOnly(true);
    // Two pairs of box and value share a row: entry 3 lands in row 1, columns 2 and 3, and entry 6
    // in row 3, columns 0 and 1.
    g->addWidget(box, i / 2, (i % 2) * 2);
    g->addWidget(value, i / 2, (i % 2) * 2 + 1);
    Boxes << box;
    Received << value;
    connect(box, &QCheckBox::toggled, this, [this, i] { BoxToggled(i); });
  }
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  AddControl(top);
  _TGrid = new TGridBilCorSet_(this);
  // The explicit Qt::Widget flag makes the grid form an embedded child and not a window of its
  // own.
  _TGrid->setParent(this, Qt::Widget);
  _TGrid->SetMasterWindow(this);
  AddControl(_TGrid, 1);
  BtnAdd = new QPushButton(QStringLiteral("Добавить"), this);
  BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
  BtnAdd->setToolTip(QStringLiteral("Добавить корреспондента по текстовым полям"));
  BtnAdd->setAutoDefault(false);
  if (auto* bar = BtnOk->parentWidget())
    if (auto* box = qobject_cast<QBoxLayout*>(bar->layout())) box->insertWidget(box->indexOf(BtnOk), BtnAdd);
  connect(BtnAdd, &QPushButton::clicked, this, &TFormBilCorSet::BtnAddClick);
  SetMode(actChange);
  resize(900, 500);
}

TFormBilCorSet::~TFormBilCorSet() = default;

void TFormBilCorSet::GetOkCaption(QString& Text) { Text = QStringLiteral("Установить"); }

QString TFormBilCorSet::RefColumn(int Index) { return QLatin1String(kBoxes[Index].Column); }

QString TFormBilCorSet::ReceivedValue(int Index) const { return FieldTextOf(Record, QLatin1String(kBoxes[Index].Received)).trimmed(); }

// Joins the ticked boxes with AND, so each further tick narrows the list. With INN "123" and Name
// "Abc" ticked the result is LTRIM(RTRIM(INN))='123' AND LTRIM(RTRIM(Name))='Abc'. A ticked box
// whose received value is empty still adds its comparison.
QString TFormBilCorSet::Condition() const {
  QStringList parts;
  for (int i = 0; i < Boxes.size(); ++i)
    if (Boxes[i]->isChecked())
      parts << QStringLiteral("LTRIM(RTRIM(") + RefColumn(i) + QStringLiteral("))=") + SqlStrLiteral(ReceivedValue(i));
  return parts.join(QStringLiteral(" AND "));
}

// The reference is settled first, because the settings section, the usable boxes and the list's
// table and columns depend on FRef.
void TFormBilCorSet::AfterRecordShown() {
  FRef = FirstSideInt(GetRecord(), false) == 1 ? 1 : 2;
  for (int i = 0; i < Received.size(); ++i) Received[i]->setText(FieldTextOf(GetRecord(), QLatin1String(kBoxes[i].Received)));
  const QString section = QStringLiteral("FormBilCorSet_") + QString::number(FRef);
  TAmbIniFile* ini = SettingsStore();
  // setChecked fires BoxToggled; the flag keeps it from writing the settings back and reopening
  // the list for each box. The list is opened once, after the loop.
  FLoading = true;
  for (int i = 0; i < Boxes.size(); ++i) {
    // Individuals are found by name only.
    const bool used = FRef == 1 || i == kNameBox;
    const bool byDefault = FRef == 1 ? i < 3 : true;
    Boxes[i]->setEnabled(used);
    // A box that is not used stays unticked whatever the settings hold, so Condition never takes
    // it in. Without a settings store the defaults apply.
    Boxes[i]->setChecked(used && (ini ? ini->ReadBool(section, QLatin1String(kBoxes[i].Key), byDefault) : byDefault));
  }
  FLoading = false;
  _TGrid->Reopen();
}

void TFormBilCorSet::BoxToggled(int Index) {
  if (FLoading) return;
  // The choice is kept separately for each reference, under the section name that AfterRecordShown
  // reads.
  if (TAmbIniFile* ini = SettingsStore())
    ini->WriteBool(QStringLiteral("FormBilCorSet_") + QString::number(FRef), QLatin1String(kBoxes[Index].Key), Boxes[Index]->isChecked());
  const Variant key = _TGrid->HasRecords() ? _TGrid->CurrentKey() : Variant();
  if (!key.IsNull()) _TGrid->LocateKey(key);
  _TGrid->Reopen();
}

bool TFormBilCorSet::CheckBeforeSave() {
  // After an addition the list need not have a marked row, so the check for one is passed over.
  if (FAdded) return true;
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  if (_TGrid->Grid->SelectedRows().Count() != 1) {
    _TGrid->Grid->setFocus();
    ShowMessage(QStringLiteral("Необходимо отметить одну запись для простановки"));
    return false;
  }
  return true;
}

bool TFormBilCorSet::SaveRecord(int SaveMode, TFldsRec* Rec) {
  (void)SaveMode;
  (void)Rec;
  // A correspondent added is written already.
  return FAdded || SetCorrespondent(_TGrid->CurrentKey().ToInt());
}

// The same key goes into two columns, both chosen by the invoice's direction: the correspondent's
// code and the consignee's or consignor's. The result is true only when the invoice is a table
// record and its update succeeds.
bool TFormBilCorSet::SetCorrespondent(int Key) {
  TFldsRec* rec = GetRecord();
  const int dir = FieldIntOf(rec, QStringLiteral("FlgDir"));
  QString payRec, dstSrc;
  PayRecCodeField(dir, true, payRec);
  DstSrcCodeField(dir, true, dstSrc);
  SetFieldOf(rec, payRec, Variant(Key));
  SetFieldOf(rec, dstSrc, Variant(Key));
  auto* table = dynamic_cast<TTableRec*>(rec);
  return table && table->UpdateRaising();
}

void TFormBilCorSet::BtnAddClick() {
  TCustomRef* ref = RefOf(FRef);
  TTableRec* rec = ref ? ref->Record() : nullptr;
  if (!rec) return;
  // The record belongs to the reference and may still hold the row read last, so it is emptied
  // before the requisites go in.
  rec->ClearValues();
  TFldsRec* bill = GetRecord();
  const auto put = [rec, bill](const char* Column, const char* From) {
    SetFieldOf(rec, QLatin1String(Column), Variant(FieldTextOf(bill, QLatin1String(From)).trimmed()));
  };
  put("Name", "Name_Recv");
  // An individual gets nothing but the name from the invoice; the bank and tax requisites are
  // filled in for a legal entity.
  if (FRef == 1) {
    SetFieldOf(rec, QStringLiteral("Path"), Variant(QStringLiteral("\\")));
    put("Inn", "INN_Recv");
    put("KPP", "KPP_Recv");
    put("Account", "Account_Recv");
    put("NameBank", "Bank_Recv");
    put("MFO", "BIC_Recv");
    put("Kabank", "Kabank_Recv");
    SetFieldOf(rec, QStringLiteral("Kind"), Variant(0));
  }
  // Cancelling the edit window leaves the invoice as it was. The new key is read only afterwards,
  // and 0 counts as no row.
  if (!EditRefRecord(ref, actAdd, rec)) return;
  const int key = FieldIntOf(rec, QStringLiteral("Code"));
  if (key == 0 || !SetCorrespondent(key)) return;
  // Set before the window closes with mrOk, so that CheckBeforeSave and SaveRecord accept the
  // result and do not write the invoice again.
  FAdded = true;
  SetModalResult(mrOk);
}

void TFormBilCorSet::DoClosed() {
  if (TDataSet* ds = _TGrid->GetDataSet()) ds->Close();
  TChildFormAvto::DoClosed();
}

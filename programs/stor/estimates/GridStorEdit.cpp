/*
 * Turns cards picked in the stock window into rows of an in-memory table, where the user corrects
 * quantity and price. RunPicking leads the way: PickCards runs the selector, FillFromSelection
 * copies the marked cards while the selector's query is still open, and then this window is shown.
 * FBusy and the read-only flags keep the table closed to new rows and to edits of other fields
 * except during the copy. The result stays in Table, and the section chosen above the grid goes
 * through the record given to SetSections.
 */
#include "GridStorEdit.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbError.h"
#include "DataSet.h"
#include "FldComboBox.h"
#include "GridSmLsn.h"
#include "GridStor.h"
#include "IAmbDBGrid.h"
#include "MTable.h"
#include "SmControls.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

TGridStorEdit::TGridStorEdit(QWidget* Parent) : TGridToolBar(Parent), Table(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("GridStorEdit"));
  DesignCaption = QStringLiteral("Добавление с картотеки");
  setWindowTitle(DesignCaption);
  SetStoreColumns(true);
  QHBoxLayout* l = nullptr;
  QWidget* top = SmTopStrip(PanelGrid, l);
  l->addWidget(new QLabel(QStringLiteral("Раздел"), top));
  eIssNum = new TFldComboBox(top);
  eIssNum->setObjectName(QStringLiteral("eIssNum"));
  eIssNum->SetFieldName(QStringLiteral("IssNum"));
  eIssNum->SetStyle(csDropDownList);
  eIssNum->SetIsNumeric(true);
  l->addWidget(eIssNum, 1);
  // The reservation dates are shown as the window always had them; nothing reads them.
  l->addWidget(new QLabel(QStringLiteral("Начало резервирования"), top));
  l->addWidget(new QDateEdit(top));
  l->addWidget(new QLabel(QStringLiteral("Окончание"), top));
  l->addWidget(new QDateEdit(top));
  // The grid works on the memory table and not on a query of its own.
  SetDataSet(Table.get());
  SetActions(MakeActionSet({actDelete, actSelect}));
  CollectActions();
  resize(860, 420);
}

TGridStorEdit::~TGridStorEdit() {
  // The table is a member and is destroyed before the base class part of the window, so the base
  // must let go of it first. The handlers are cleared too, since one of them captures this window.
  SetDataSet(nullptr);
  Table->BeforePost = nullptr;
  Table->BeforeInsert = nullptr;
}

void TGridStorEdit::SetSections(const QStringList& Choices, TFldsRec* Line) {
  eIssNum->SetChoiceList(Choices);
  // The section box edits the IssNum field of Line and no field of the picked rows, so one section
  // holds for all of them.
  eIssNum->SetRecord(Line);
}

void TGridStorEdit::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Материал;NomName;40") << QStringLiteral("Кол-во;Cnt;8") << QStringLiteral("Ед.изм.;NomEdIzm;8")
       << QStringLiteral("Цена;Cost;10") << QStringLiteral("Сумма;AllSum;10") << QStringLiteral("Подотчетник;EmpName;20")
       << QStringLiteral("Склад;SklName;20") << QStringLiteral("Бал.счет;Account;12");
}

void TGridStorEdit::SetQueryActive(bool Active) {
  // The picked rows are the data; nothing is read again.
  if (!Active) return;
  if (!Table->Active()) MakeFields();
}

void TGridStorEdit::MakeFields() {
  // The field definitions may be added just once. An open table already has them, and repeated
  // calls change nothing.
  if (Table->Active()) return;
  TFieldDefs& defs = Table->FieldDefs();
  for (const char* name : {"CardCode", "DefCode", "BudCode", "SklCode", "RspCode", "NomCode"}) defs.Add(QLatin1String(name), ftInteger);
  defs.Add(QStringLiteral("NomName"), ftString, 70);
  defs.Add(QStringLiteral("Cnt"), ftFloat);
  defs.Add(QStringLiteral("NomEdIzm"), ftString, 20);
  defs.Add(QStringLiteral("Cost"), ftCurrency);
  defs.Add(QStringLiteral("AllSum"), ftCurrency);
  defs.Add(QStringLiteral("EmpName"), ftString, 70);
  defs.Add(QStringLiteral("SklName"), ftString, 70);
  defs.Add(QStringLiteral("Account"), ftString, 30);
  Table->Open();
  const QStringList shown = QStringLiteral("Cnt,Cost,AllSum,NomName,NomEdIzm,EmpName,SklName,Account").split(QLatin1Char(','));
  // The code fields stay in the table but are hidden; they carry the keys of the card for whoever
  // reads the rows later.
  for (int i = 0; i < Table->FieldCount(); ++i) Table->Fields(i)->SetVisible(shown.contains(Table->Fields(i)->FieldName()));
  Table->FieldByName(QStringLiteral("Cnt"))->SetDisplayFormat(QStringLiteral("###0.###;; "));
  Table->FieldByName(QStringLiteral("Cost"))->SetDisplayFormat(QStringLiteral("###0.##;;0"));
  Table->FieldByName(QStringLiteral("AllSum"))->SetDisplayFormat(QStringLiteral("###0.##;;0"));
  // The sum is worked out again from price and quantity at each post, both while rows are filled
  // in and after an edit by the user. AllSum is read-only once filling is over, so the lock is
  // lifted for the assignment and then put back as it was.
  Table->BeforePost = [](TDataSet& Ds) {
    TField* sum = Ds.FieldByName(QStringLiteral("AllSum"));
    const bool locked = sum->ReadOnly();
    sum->SetReadOnly(false);
    sum->SetAsCurrency(SmLsnSum(Ds.FieldByName(QStringLiteral("Cost"))->AsCurrency(), Quantity::FromDouble(Ds.FieldByName(QStringLiteral("Cnt"))->AsFloat())));
    sum->SetReadOnly(locked);
  };
  // Rows come from the cards only.
  Table->BeforeInsert = [this](TDataSet&) {
    // FBusy is set only during FillFromSelection, so an insert started from the grid is aborted
    // there, before a blank row appears.
    if (!FBusy) throw EAbort();
  };
}

void TGridStorEdit::SetEditable(bool Filling) {
  for (int i = 0; i < Table->FieldCount(); ++i) {
    TField* f = Table->Fields(i);
    // While filling, all fields can be written. Afterwards only Cnt and Cost can, and AllSum
    // follows through BeforePost.
    f->SetReadOnly(!Filling && f->FieldName() != QLatin1String("Cnt") && f->FieldName() != QLatin1String("Cost"));
  }
}

bool TGridStorEdit::PickCards() {
  // The selector window is created once and used again for later picks. This window is its parent
  // and deletes it.
  if (!Stor) {
    Stor = new TGridStor(this);
    Stor->setWindowFlag(Qt::Window, true);
  }
  // The window is reused, so the answer of the previous run has to be cleared.
  Stor->SetModalResult(mrNone);
  const bool chosen = RunSelector ? RunSelector(Stor) : [this] {
    Variant key;
    return Stor->ExecuteSelect(key);
  }();
  // After a choice the query stays open on purpose: FillFromSelection still has to read the cards
  // and closes it itself.
  if (!chosen) Stor->SetQueryActive(false);
  return chosen;
}

void TGridStorEdit::AppendCardRow(TDataSet& Card) {
  auto text = [&Card](const char* Name) { return Card.FieldByName(QLatin1String(Name))->AsString().trimmed(); };
  // Needs an open table and FBusy set; otherwise BeforeInsert aborts the append.
  Table->Append();
  const std::pair<const char*, const char*> codes[] = {{"CardCode", "KeyCard"}, {"DefCode", "DefCode"}, {"BudCode", "BudCode"},
                                                       {"SklCode", "SklCode"},  {"RspCode", "RspCode"}, {"NomCode", "NomCode"}};
  for (const auto& [to, from] : codes) Table->FieldByName(QLatin1String(to))->SetAsInteger(Card.FieldByName(QLatin1String(from))->AsInteger());
  const QString shifr = text("NomShifr"), name = text("NomName");
  // The shown name joins code and name: code A1 and name Bolt give (A1)Bolt. A card without a name
  // shows the code alone.
  Table->FieldByName(QStringLiteral("NomName"))->SetAsString(name.isEmpty() ? shifr : QLatin1Char('(') + shifr + QLatin1Char(')') + name);
  Table->FieldByName(QStringLiteral("NomEdIzm"))->SetAsString(text("PacName"));
  Table->FieldByName(QStringLiteral("EmpName"))->SetAsString(text("EmpName"));
  Table->FieldByName(QStringLiteral("SklName"))->SetAsString(text("SklName"));
  Table->FieldByName(QStringLiteral("Account"))->SetAsString(text("Account"));
  // The quantity offered is the pack quantity, which matches the pack unit stored in NomEdIzm. A
  // negative stock is offered as 0. AllSum is not set here, because Post fills it in.
  Table->FieldByName(QStringLiteral("Cnt"))->SetAsFloat(std::max(0.0, Card.FieldByName(QStringLiteral("cntpac"))->AsFloat()));
  Table->FieldByName(QStringLiteral("Cost"))->SetAsCurrency(Card.FieldByName(QStringLiteral("Cost"))->AsCurrency());
  Table->Post();
}

void TGridStorEdit::FillFromSelection() {
  MakeFields();
  // Rows can be added and all fields written only between here and the matching lines below. Rows
  // of an earlier pick are dropped first.
  FBusy = true;
  SetEditable(true);
  Table->DeleteAllRecords();
  TDataSet* cards = Stor ? Stor->GetDataSet() : nullptr;
  if (cards && cards->Active() && !cards->IsEmpty()) {
    IAmbDBGrid* g = Stor->GetGridIntf();
    const int marked = g ? g->GetSelectedCount() : 0;
    if (marked == 0) {
      AppendCardRow(*cards);
    } else {
      for (int i = 0; i < marked; ++i) {
        const TBookmark b = g->GetSelectedBookmark(i);
        // A mark whose card can no longer be found is skipped and the rest are still taken.
        if (!cards->BookmarkValid(b)) continue;
        cards->GotoBookmark(b);
        AppendCardRow(*cards);
      }
    }
  }
  // The cards are copied by now, so the selector's query can be closed.
  if (Stor) Stor->SetQueryActive(false);
  SetEditable(false);
  FBusy = false;
  Table->First();
}

bool TGridStorEdit::RunPicking() {
  if (!PickCards()) return false;
  FillFromSelection();
  // Editing is switched on after the rows are in place and just before the window is shown.
  if (IAmbDBGrid* g = GetGridIntf()) g->SetAllowEdit(true);
  GridEdit = true;
  return ShowModal() == mrOk;
}

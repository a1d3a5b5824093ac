/*
 * Lists the supplementary agreements of one procurement with a totals row, and edits a single
 * agreement in a window that also holds its breakdown. PrepareQuery copies the agreements into a
 * temporary table, adds their sum and then opens the query whose text BuildQuery supplies. The
 * column IsAll, 0 for an agreement and 1 for the total, steers both the sorting and the displayed
 * text. The edit form binds its editors by name to fields of the ZakDopHdr record that
 * CreateRecordFor makes.
 */
#include "GridZakDop.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridZakLst.h"
#include "LogRecAvto.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"
#include "ZakRules.h"
#include "ZakSection.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

const QString kTmp = QStringLiteral("tmp_ZakDop");

// NumReg is text, and compared as plain text "10" comes before "9". Right alignment to 10
// characters, the column's full width, is there to put the shorter number first.
QString NumOrder() { return SqlRightAlignExpr(QStringLiteral("Hdr.NumReg"), 10); }

}  // namespace

// The codes and texts must stay in step with the choice list of ESoglRast below. Code 0 and
// unknown codes give an empty text.
QString ZakSoglRastText(int Code) {
  if (Code == 1) return QStringLiteral("по соглашению сторон");
  if (Code == 2) return QStringLiteral("по решению суда");
  return QString();
}

// ---- TGridZakDop ----

TGridZakDop::TGridZakDop(QWidget* Parent) : TGridZakPage(Parent) {
  setObjectName(QStringLiteral("GridZakDop"));
  setWindowTitle(QStringLiteral("Дополнительные соглашения"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("ZakDopHdr");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Hdr.DateReg,") + NumOrder();
  SetAutoSave(true);
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormZakDop>();
  if (Grid) {
    Grid->SetMultiSelected(true);
    // SoglRast is a numeric field, but SetupFields makes it show words, so it is aligned as text.
    Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
      if (Column && Column->FieldName().compare(QStringLiteral("SoglRast"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
    };
  }
  ZakDropChooseAndRefresh(*this);
  // Without the procurement section (a program without it) the page keeps the window's rights.
  if (TZakSection* zak = FindZakSection()) SetRights(zak->ZakRights);
}

TFldsRec* TGridZakDop::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TLogRecAvto(QStringLiteral("ZakDopHdr"), QStringLiteral("Id"), CurrentDatabaseName());
}

void TGridZakDop::CheckAction(int& Action, const Variant& Key) {
  TGridZakPage::CheckAction(Action, Key);
  // Only a new agreement gets defaults; for other actions the record stays as the base class left
  // it.
  if (Action != actAdd || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("DateReg"))) f->SetAsDateTime(TDateTime::Today());
  // ZakCode ties the agreement to its procurement. PrepareQuery selects by it, so a row saved
  // without it would not appear on this page.
  if (TFldRec* f = DataRec->FindField(QStringLiteral("ZakCode"))) f->SetAsInteger(OwnerCode());
}

void TGridZakDop::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // A table left from the previous refresh would make CREATE TEMP TABLE fail.
  DropTableQuiet(&q, kTmp);
  RunDroppingTable(&q, kTmp, [&] {
    RunQueryLines(&q, false,
                  {QStringLiteral("CREATE TEMP TABLE tmp_ZakDop (IsAll SMALLINT NULL, Id INT NULL, NumReg VARCHAR(10) NULL,"
                                  " DateReg TIMESTAMP(0) NULL, SoglRast SMALLINT NULL, SumAll NUMERIC(19,4) NULL, Comm VARCHAR(255) NULL,"
                                  " UserID INT NULL, ChgDate TIMESTAMP(0) NULL)")});
    RunQueryLines(&q, false, {QStringLiteral("CREATE INDEX ON tmp_ZakDop (Id)")});
    RunQueryLines(&q, false,
                  {QStringLiteral("INSERT INTO tmp_ZakDop (IsAll,Id,NumReg,DateReg,SoglRast,SumAll,Comm,UserID,ChgDate)"
                                  " SELECT 0,Hdr.Id,Hdr.NumReg,Hdr.DateReg,Hdr.SoglRast,Hdr.SumAll,Hdr.Comm,Hdr.UserID,Hdr.ChgDate"
                                  " FROM ZakDopHdr Hdr WHERE Hdr.ZakCode=") +
                   SqlIntLiteral(OwnerCode())});
    // This must follow the insert of the agreements, because the sum is read from the same table.
    // With amounts 100 and 250 the added row has IsAll 1 and SumAll 350. Without agreements the
    // aggregate still returns one row, so the total is there with a NULL sum and a NULL Id.
    RunQueryLines(&q, false, {QStringLiteral("INSERT INTO tmp_ZakDop (IsAll,SumAll) SELECT 1,SUM(SumAll) FROM tmp_ZakDop")});
    // The query reads tmp_ZakDop, so it is opened inside the callback, after the table has been
    // filled.
    PrepareAndOpenQuery();
  });
}

void TGridZakDop::BuildQuery() {
  TGridZakPage::BuildQuery();
  QString order;
  GetOrderBy(order);
  // The temporary table takes the alias Hdr, so the column list and the sort text can go on using
  // names such as Hdr.DateReg. The outer join keeps agreements without a known user, and the
  // totals row, whose UserID is NULL.
  qSelect->SQL().Assign({QStringLiteral("SELECT Hdr.Id,Hdr.IsAll,Hdr.NumReg,Hdr.DateReg,Hdr.SoglRast,Hdr.SumAll,Hdr.Comm,"),
                         QStringLiteral("Usr.Comm UsrName,Hdr.ChgDate"), QStringLiteral("FROM tmp_ZakDop Hdr"),
                         // The users reference names a user by its column Comm (the full name).
                         QStringLiteral("LEFT OUTER JOIN UsrList Usr ON Usr.UsrCode=Hdr.UserID"), QStringLiteral("ORDER BY ") + order});
}

void TGridZakDop::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Согл. о расторжении;Hdr.SoglRast;15") << QStringLiteral("Номер;Hdr.NumReg;10")
       << QStringLiteral("Дата;Hdr.DateReg;10") << QStringLiteral("Сумма;Hdr.SumAll;12") << QStringLiteral("Основание;Hdr.Comm;40")
       << QStringLiteral("Последнее изменение;UsrName;15");
}

void TGridZakDop::GetOrderBy(QString& Text) {
  TGridZakPage::GetOrderBy(Text);
  Text.replace(QStringLiteral("Hdr.NumReg"), NumOrder(), Qt::CaseInsensitive);
  // IsAll leads whatever order the user chose, which keeps the totals row (1) below the agreements
  // (0).
  Text = QStringLiteral("Hdr.IsAll,") + (Text.trimmed().isEmpty() ? DefaultOrder : Text);
}

void TGridZakDop::SetupFields(TDataSet* DataSet) {
  TGridZakPage::SetupFields(DataSet);
  if (!DataSet) return;
  TField* all = DataSet->FindField(QStringLiteral("IsAll"));
  // The total's label is shown in SoglRast, the first column. The handler reads IsAll when a cell
  // is drawn, so both fields refer to the same current row.
  if (TField* f = DataSet->FindField(QStringLiteral("SoglRast")); f && all)
    f->OnGetText = [all](TField& F, QString& Text, bool) {
      Text = all->AsInteger() == 1 ? QStringLiteral("ИТОГО:") : ZakSoglRastText(F.IsNull() ? 0 : F.AsInteger());
    };
  ShowZakLastChange(DataSet);
}

bool TGridZakDop::RunEditForm(int Action, Variant& Key) {
  // The scope is a named local so that it lasts for the whole edit; as an unnamed temporary it
  // would end before the form opens.
  TNomOrderScope scope(ZakOrderOfWindow(MasterWindow.data()));
  return TGridZakPage::RunEditForm(Action, Key);
}

// ---- TFormZakDop ----

TFormZakDop::TFormZakDop(QWidget* Parent) : TFormZakWindow(Parent, QStringLiteral("Дополнительное соглашение")) {
  FitToButtons = true;
  auto* v = new QVBoxLayout(PMain);
  auto* top = new QWidget(PMain);
  auto* grid = new QGridLayout(top);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  // Adds one captioned row to the grid and returns the editor with its own type, so the result can
  // go straight into the typed member. The counter row is captured by reference and moves on with
  // each call.
  auto add = [&](auto* Editor, const QString& Caption, const char* Name, const char* Field) {
    Editor->setObjectName(QString::fromLatin1(Name));
    Editor->SetFieldName(QString::fromLatin1(Field));
    grid->addWidget(new QLabel(Caption, top), row, 0);
    grid->addWidget(Editor, row, 1);
    ++row;
    return Editor;
  };
  ESumAll = add(new TFldEdit(top), QStringLiteral("Сумма"), "ESumAll", "SumAll");
  EDateReg = add(new TDateEdit(top), QStringLiteral("Рег.дата"), "EDateReg", "DateReg");
  ENumReg = add(new TFldEdit(top), QStringLiteral("Рег.№"), "ENumReg", "NumReg");
  EComm = add(new TFldEdit(top), QStringLiteral("Основание"), "EComm", "Comm");
  ESoglRast = add(new TFldComboBox(top), QStringLiteral("Соглашение о расторжении"), "ESoglRast", "SoglRast");
  ESoglRast->SetStyle(csDropDownList);
  ESoglRast->SetIsNumeric(true);
  // Each choice is the shown text and the stored number, separated by a semicolon. The first one
  // has no text and stores 0, an ordinary agreement.
  ESoglRast->SetChoiceList({QStringLiteral(";0"), QStringLiteral("по соглашению сторон;1"), QStringLiteral("по решению суда;2")});
  grid->setColumnStretch(1, 1);
  v->addWidget(top);
  Pages = new TAmbPageControl(PMain);
  Pages->setObjectName(QStringLiteral("Pages"));
  PgLst = Pages->AddPage(QStringLiteral("Расшифровка"), QStringLiteral("PgLst"));
  v->addWidget(Pages, 1);
  AddControl(PMain, 1);
  SetPageControl(Pages);
  resize(760, 480);
}

TFormClass TFormZakDop::GetPageFormClass(int Index) {
  // The page is recognised by its widget and not by its position, so adding pages before it
  // changes nothing here. Other pages get an empty form class.
  if (Pages->widget(Index) == PgLst) return TFormClass::Of<TGridZakLstDop>();
  return {};
}

void TFormZakDop::InitPageForm(TAmbForm* Form, int Index) {
  TFormZakWindow::InitPageForm(Form, Index);
  // Gives the breakdown list its owning window; forms that are not data-set lists are left alone.
  if (auto* list = qobject_cast<TFormDataSet*>(Form)) list->MasterWindow = this;
}

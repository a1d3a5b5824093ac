/*
 * Runs the Excel form of an asset document and supplies the queries and row readers that such
 * forms share. RunMfDocReport loads the template, lets the signatory window collect and save its
 * texts, then calls Execute, where the subclass's Prepare fills parameters and sources before the
 * base class builds the workbook. Sources hold plain pointers to data sets, so the report owns its
 * queries and drops the sources before them. The row readers turn a missing row, column or value
 * into null, 0 or the zero date.
 */
#include "MfDocReport.h"

#include "DialogButtons.h"
#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "Firm.h"
#include "MfRepCfg.h"
#include "Prompter.h"
#include "XLObjectSimple.h"
#include "XLReport.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

std::function<int(TFormMfAct& Form)> MfActExecHook;

TMfDocReport::TMfDocReport(const QString& ReportName, const QString& Title, QObject* Owner) : TXLObjectSimple(Owner) {
  Arm = QStringLiteral("Assets");
  SetNameAndTitle(ReportName, Title);
}

// Members of this class die before the base part, so the sources have to be emptied here, while
// the queries they point to still exist.
TMfDocReport::~TMfDocReport() { ClearAll(); }

void TMfDocReport::SetNameAndTitle(const QString& ReportName, const QString& Title) {
  Comm = Title;
  SetReportName(ReportName);
}

void TMfDocReport::AddParam(const QString& Name, const QString& Value) { Report()->SetParam(Name, Variant(Value)); }

void TMfDocReport::AddSignParam(const QString& Name, const QString& Value) { AddParam(Name, SlashWrap(Value)); }

// Nothing is cleared here and AddSource appends, so ClearAll is what drops the entries of an
// earlier run.
void TMfDocReport::Execute(bool Print, bool Dialog) {
  Prepare();
  TXLObjectSimple::Execute(Print, Dialog);
}

TAmbQuery* OpenHeldQuery(std::vector<std::unique_ptr<TAmbQuery>>& Held, const QStringList& Lines) {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(CurrentDatabaseName());
  q->SQL().Assign(Lines);
  RunQuery(q.get(), true);
  // The query joins Held only once it has run; if running it throws, the local pointer frees it.
  // The returned pointer stays valid as Held grows, since the vector moves the owning pointers and
  // not the queries.
  Held.push_back(std::move(q));
  return Held.back().get();
}

TAmbQuery* TMfDocReport::OpenQuery(const QStringList& Lines) { return OpenHeldQuery(FQueries, Lines); }

// Only the pointer is stored: DataSet must stay alive until ClearAll or the end of the report.
// Sets from OpenQuery meet this.
void TMfDocReport::AddSource(const QString& Alias, TDataSet* DataSet, const QString& RangeName, bool DisplayTexts) {
  TXLDataSource s;
  s.Alias = Alias;
  s.DataSet = DataSet;
  s.RangeName = RangeName;
  s.DisplayTexts = DisplayTexts;
  Report()->DataSources.push_back(s);
}

void TMfDocReport::ClearAll() {
  Report()->ClearParams();
  // Sources go before FQueries, or they would briefly point to freed queries.
  Report()->DataSources.clear();
  Report()->MacroAfter.clear();
  FQueries.clear();
}

TFormMfAct::TFormMfAct(const QString& Caption, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  LRecordTitle = new QLabel(this);
  LRecordTitle->setObjectName(QStringLiteral("LRecordTitle"));
  QFont f = LRecordTitle->font();
  f.setBold(true);
  LRecordTitle->setFont(f);
  LRecordTitle->setWordWrap(true);
  LRecordTitle->hide();
  layout->addWidget(LRecordTitle);
  // AddPanel fills this nested layout later, which keeps panels between the title and the buttons
  // in the order they are added.
  FPanels = new QVBoxLayout;
  layout->addLayout(FPanels);
  AddDialogButtonRow(this, layout, QStringLiteral("Печать"), QStringLiteral("Отмена"), BtnOk, BtnCancel);
  // The window follows its layout's size hint, so it grows and shrinks as panels or the title are
  // shown and hidden, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormMfAct::SetRecordTitle(const QString& Title) {
  LRecordTitle->setText(Title);
  LRecordTitle->setVisible(!Title.isEmpty());
}

// Picks one of two arrangements: a caption whose edits all lack labels goes on one line, anything
// else becomes a grid with one edit per row. Made is appended to, not cleared, so one list can
// collect the edits of several panels in order.
QFrame* TFormMfAct::AddPanel(const QString& ObjectName, const QString& Caption, const QList<std::pair<QString, QString>>& Edits,
                             QList<QLineEdit*>& Made) {
  auto* panel = new QFrame(this);
  panel->setObjectName(ObjectName);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 2, 0, 2);
  int row = 0;
  bool unlabelled = !Caption.isEmpty();
  for (const auto& e : Edits) unlabelled = unlabelled && e.second.isEmpty();
  // A signatory's position and name stand on one line after the caption.
  if (unlabelled) {
    auto* l = new QLabel(Caption, panel);
    l->setMinimumWidth(170);
    grid->addWidget(l, 0, 0);
    int c = 1;
    for (const auto& e : Edits) {
      auto* ed = new QLineEdit(panel);
      ed->setObjectName(e.first);
      // Two edits take columns 1 and 2 at 210 each; a single one spans both columns at 425, about
      // the same total width.
      ed->setMinimumWidth(Edits.size() > 1 ? 210 : 425);
      grid->addWidget(ed, 0, c, 1, Edits.size() > 1 ? 1 : 2);
      c += Edits.size() > 1 ? 1 : 2;
      Made << ed;
    }
    FPanels->addWidget(panel);
    return panel;
  }
  // With a caption the edits start at row 1, without one at row 0. In the loop the label uses row
  // first and the edit then advances it, so both share a line.
  if (!Caption.isEmpty()) grid->addWidget(new QLabel(Caption, panel), row++, 0, 1, 2);
  for (const auto& [name, label] : Edits) {
    auto* e = new QLineEdit(panel);
    e->setObjectName(name);
    e->setMinimumWidth(360);
    if (!label.isEmpty()) grid->addWidget(new QLabel(label, panel), row, 0);
    grid->addWidget(e, row++, 1);
    Made << e;
  }
  FPanels->addWidget(panel);
  return panel;
}

void RunMfDocReport(TMfDocReport& Report, int Kind, int DocKey, const std::function<std::unique_ptr<TFormMfAct>()>& MakeForm) {
  if (Kind != 1 && Kind != 2 && Kind != 6 && Kind != 7) return;
  const bool has = Report.LoadTemplate();
  // A missing template does not end the call before this point, so the setup kinds can still be
  // handled without one.
  if (RunXLSetupKind(Report, Kind, has)) return;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return;
  }
  {
    // The block destroys the window before the report runs, so WriteTexts must have taken
    // everything needed out of it. Any result but Accepted leaves without saving or printing. A
    // set MfActExecHook replaces exec() and its result is judged the same way.
    std::unique_ptr<TFormMfAct> form = MakeForm();
    form->ReadTexts();
    const int result = MfActExecHook ? MfActExecHook(*form) : form->exec();
    if (result != QDialog::Accepted) return;
    form->WriteTexts();
  }
  // DocKey must be set before Execute, because Prepare runs inside it. Kind 1 passes Print as
  // true, kind 2 as false.
  Report.DocKey = DocKey;
  Report.Execute(Kind != 2, Report.DialogPrint);
}

QString DateTextDmy(const Variant& V) {
  if (V.IsEmptyOrNull()) return QString();
  const TDateTime d = V.ToDateTime();
  return d.IsZero() ? QString() : d.ToDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Returns the lines of one statement. Columns is pasted in as SQL and can use the fields of Lst,
// including the running number Id.
QStringList CharacteristicListSql(int DocKey, const QString& Columns) {
  const QString key = QString::number(DocKey);
  // Each part is wrapped in COALESCE because || with a NULL makes the whole text NULL. Name1 "A",
  // an empty Name2 and Name3 "B" give "A, B".
  auto name1 = [](const QString& A) {
    QString s = QStringLiteral("COALESCE(") + A + QStringLiteral(".Name1,'')");
    for (int i = 2; i <= 6; ++i) {
      const QString n = A + QStringLiteral(".Name") + QString::number(i);
      s += QStringLiteral("||CASE WHEN COALESCE(") + n + QStringLiteral(",'')<>'' THEN ', '||") + n + QStringLiteral(" ELSE '' END");
    }
    return s;
  };
  QString names;
  for (int i = 1; i <= 11; ++i) names += QStringLiteral(", MCL.Name") + QString::number(i);
  // Both halves of the UNION ALL must line up in 14 columns: Part, Ord, OrdCard and eleven names.
  // The metal half therefore pads with NULLs to put its values at Name8, Name10 and Name11, and
  // casts the weight to text; adding a name means changing both. Since its Name1 to Name6 are
  // NULL, a metal row's joined Name1 is empty. row_number fixes the order by Part, then Ord, then
  // OrdCard as Id, which the outer query sorts by.
  return {QStringLiteral("WITH Lst0 AS ("),
          QStringLiteral("  SELECT 0 Part, MCL.NN Ord, MV.OfcNum OrdCard") + names,
          QStringLiteral("  FROM MFMove MV JOIN MFCardLst MCL ON MCL.OfcCode = MV.OfcCode WHERE MV.DocCode = ") + key,
          QStringLiteral("  UNION ALL"),
          QStringLiteral("  SELECT 1, Lst.ID, MV.OfcNum, NULL, NULL, NULL, NULL, NULL, NULL, NULL, Ref.Name, NULL, Ref.Shifr,"
                         " Lst.Weight::text"),
          QStringLiteral("  FROM MFMove MV JOIN MFDragMet Lst ON Lst.CardKey = MV.OfcCode"),
          QStringLiteral("  LEFT OUTER JOIN reference Ref ON Ref.Code = Lst.VidMet WHERE MV.DocCode = ") + key + QStringLiteral(")"),
          QStringLiteral("SELECT ") + name1(QStringLiteral("Lst")) + QStringLiteral(" Name1, ") + Columns,
          QStringLiteral("FROM (SELECT row_number() OVER (ORDER BY Part, Ord NULLS FIRST, OrdCard NULLS FIRST) Id, * FROM Lst0) Lst"),
          QStringLiteral("ORDER BY Lst.Id")};
}

// KeyExpr is evaluated inside the subquery, where an unqualified name that is also a column of
// subdivision binds to S; qualify it with the outer table's alias.
QString SubdivisionNameOf(const QString& KeyExpr) {
  return QStringLiteral("(SELECT S.Name FROM subdivision S WHERE S.keysbd = ") + KeyExpr + QStringLiteral(")");
}

Variant RowValue(TDataSet* D, const QString& Field) {
  // FindField runs only on an active set with a current row. An unknown column also reads as null,
  // so a misspelt name shows up as a blank and not as an error.
  if (!D || !D->Active() || D->IsEmpty() || D->Eof()) return Variant::Null();
  const TField* f = D->FindField(Field);
  return f ? f->AsVariant() : Variant::Null();
}

int RowInt(TDataSet* D, const QString& Field) {
  const Variant v = RowValue(D, Field);
  return v.IsEmptyOrNull() ? 0 : v.ToInt();
}

TDateTime RowDate(TDataSet* D, const QString& Field) {
  const Variant v = RowValue(D, Field);
  return v.IsEmptyOrNull() ? TDateTime() : v.ToDateTime();
}

int OwnFirmCode() {
  // 0 means not loaded yet; while it stays 0, each call tries the settings again.
  if (CurrentFirmCode() == 0) LoadCurrentFirmCode();
  return CurrentFirmCode();
}

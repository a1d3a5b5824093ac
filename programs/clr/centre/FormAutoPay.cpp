/*
 * Proposes a region and an amount for the remainder of selected statement lines, lets the clerk
 * correct them and writes the parts. SetLines stores the line codes and reopens the grid, whose
 * SetQueryActive calls back into Propose to fill the memory table mtPay. Typed cells pass through
 * SetCell, which keeps amount and remainder in step. ValidateRecord finally turns the rows into a
 * plan and hands it over for writing. The grid and the form share mtPay, and until that last step
 * corrections exist nowhere else.
 */
#include "FormAutoPay.h"

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "AutoPay.h"
#include "BnkRec.h"
#include "DataSet.h"
#include "FormBankLst.h"
#include "FormClrPay.h"
#include "GridBankLst.h"
#include "IAmbDBGrid.h"
#include "MTable.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>

namespace {

const QString kSettings = QStringLiteral("FormAutoPay");

// A missing field and a null both read as 0, so a row without a region looks the same as region 0
// to the checks below.
int Int(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

Currency Money(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

bool IsField(const TField* F, const char* Name) { return F && F->FieldName().compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; }

}  // namespace

// Spaces and letters are dropped before parsing: "1 234,5" becomes "1234.5" and gives 1234.50.
// Text with nothing usable left is refused, and Sum is untouched on failure.
bool ParsePaySum(const QString& Text, Currency& Sum) {
  QString clean;
  for (QChar c : Text) {
    if (c.isDigit() || c == QLatin1Char('-')) clean += c;
    else if (c == QLatin1Char(',') || c == QLatin1Char('.')) clean += QLatin1Char('.');
  }
  Currency value;
  if (clean.isEmpty() || !Currency::TryParse(clean, value)) return false;
  // Halves are rounded away from zero, so "12,345" gives 12.35 and "-12,345" gives -12.35.
  Sum = value.Round(2, TRoundMode::HalfAway);
  return true;
}

// ==== TGridAutoPay ====

TGridAutoPay::TGridAutoPay(TFormAutoPay* Form, QWidget* Parent) : TGridDBGridView(Parent), FForm(Form) {
  setObjectName(QStringLiteral("_TGrid"));
  KeyFields = QStringLiteral("Code");
  EditFormClass = TFormClass::Of<TFormBankLst>();
  SetStoreColumns(true);
  Grid->OnDrawCell = [this](TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, TGridDrawState S) { DrawCell(G, Col, Row, P, R, S); };
  // Typed text goes to the form instead of straight into the field, because changing one field of
  // the row may require changing others.
  Grid->GridModel()->OnSetText = [this](TField* Field, const QString& Text) { return FForm->SetCell(Field, Text); };
  // While typing an amount: digits, one decimal mark and a leading minus.
  Grid->InplaceEditorClass = [](TAmbDBGrid* G, TColumn* Column, QWidget* Owner) {
    // The pattern also accepts unfinished input such as empty text or "12,", so ParsePaySum still
    // has to judge the final text. The validator is a child of the editor and is deleted with it.
    auto* e = new TAmbDBInplaceEdit(G, Column, Owner);
    if (Column && Column->FieldName().compare(QLatin1String("ResSum"), Qt::CaseInsensitive) == 0)
      e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*([.,][0-9]*)?")), e));
    return e;
  };
  SetActions(MakeActionSet({actView, actSort, actRefresh}));
  SetRights(MakeActionSet({actView, actSort, actRefresh}));
  CollectActions();
}

TFldsRec* TGridAutoPay::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TBnkDRec(CurrentDatabaseName());
}

bool TGridAutoPay::SetupEditForm(int Action, TAmbForm* Form) {
  // The statement's date and account come from the proposal's current row, so an empty or closed
  // table must be skipped. They are handed over before the base class goes on with the setup.
  if (auto* f = qobject_cast<TFormBankLst*>(Form); f && FForm->mtPay->Active() && FForm->mtPay->RecordCount() > 0) {
    f->HdrDate = FForm->mtPay->FieldByName(QStringLiteral("HDateReg"))->AsDateTime();
    f->HdrAccount = FForm->mtPay->FieldByName(QStringLiteral("HAcc"))->AsString().trimmed();
  }
  return TGridDBGridView::SetupEditForm(Action, Form);
}

void TGridAutoPay::GetColumns(QStringList& List) {
  TGridDBGridView::GetColumns(List);
  // The names ResSum and ResRegion are also tested in RebuildColumnsIfNeeded and SetCell, so
  // renaming a field here means changing it there as well.
  List << QStringLiteral("ИНН;INN;10") << QStringLiteral("Р/Счет;Account;15") << QStringLiteral("ЦОУ;Region;5") << QStringLiteral("Остаток;SumOst;10")
       << QStringLiteral("Район;ResRegion;10") << QStringLiteral("Сумма;ResSum;10") << QStringLiteral("№ док-та;NumDoc;10")
       << QStringLiteral("Дата док-та;DateReg;10") << QStringLiteral("Плательщик (банк);Name;20") << QStringLiteral("Район перечня;AgrReg;10")
       << QStringLiteral("Плательщик (перечень);AgrName;20") << QStringLiteral("Сумма перечня;AgrSum;10") << QStringLiteral("Примечание;ResName;15");
}

void TGridAutoPay::RebuildColumnsIfNeeded() {
  TGridDBGridView::RebuildColumnsIfNeeded();
  TDBGridColumns& cols = Grid->Columns();
  QStringList names;
  // These names fill the region column's pick list, and SetCell translates a chosen name back into
  // its code.
  for (const auto& r : FForm->Regions) names << r.first;
  for (int i = 0; i < cols.Count(); ++i) {
    const QString f = cols[i]->FieldName();
    const bool sum = f.compare(QLatin1String("ResSum"), Qt::CaseInsensitive) == 0;
    const bool region = f.compare(QLatin1String("ResRegion"), Qt::CaseInsensitive) == 0;
    cols[i]->SetReadOnly(!sum && !region);
    if (region) cols[i]->PickList = names;
    if (region || f.compare(QLatin1String("Region"), Qt::CaseInsensitive) == 0 || f.compare(QLatin1String("AgrReg"), Qt::CaseInsensitive) == 0)
      cols[i]->SetAlignment(taCenter);
  }
}

void TGridAutoPay::SetQueryActive(bool Active) {
  if (!Active) {
    FForm->mtPay->Close();
    return;
  }
  // Opening means computing the proposal anew, not running a query of the grid. The base method is
  // not called, so the count of openings and the first-open step are handled here.
  FForm->Propose();
  if (++OpenCount == 1) AfterFirstOpen();
}

void TGridAutoPay::DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State) {
  TDataSet* ds = G->GridModel()->DataSet();
  // The row being painted need not be the current one. Res is therefore read with that row made
  // active for the inner block, which ends before any drawing.
  const int row = G->GridModel()->DataSetRow(Row);
  if (!ds || row < 0) {
    G->DefaultDrawCell(P, {Col, Row}, R, State);
    return;
  }
  int res = 0;
  {
    TActiveRowScope scope(*ds, row);
    res = Int(ds, "Res");
  }
  const bool selected = State & (gdSelected | gdFocused);
  QFont font = G->font();
  QColor pen = G->palette().color(QPalette::Text);
  // Results not listed here, among them 0 and 1, keep the normal look, as does a row whose Res is
  // null.
  switch (res) {
    case 2: pen = QColor(0, 128, 0); break;
    case 4: font.setItalic(true); pen = QColor(128, 128, 0); break;
    case 5: font.setUnderline(true); pen = Qt::red; break;
    case 6:
    case -1: font.setBold(true); pen = Qt::red; break;
    default: break;
  }
  // Selection replaces the colour but not the font, so italic, underline or bold still tells the
  // result on a highlighted row.
  if (selected) pen = G->palette().color(QPalette::HighlightedText);
  G->DrawCellStyled(P, {Col, Row}, R, G->palette().color(selected ? QPalette::Highlight : QPalette::Base), pen, font);
}

// ==== TFormAutoPay ====

TFormAutoPay::TFormAutoPay(QWidget* Parent) : TChildFormAvto(Parent), mtPay(std::make_unique<TMTable>()) {
  setObjectName(QStringLiteral("FormAutoPay"));
  // The window has no record to save; the writing is done by ValidateRecord.
  WritesRecord = false;
  DesignCaption = QStringLiteral("Автоматическая разноска платежей");
  setWindowTitle(DesignCaption);
  eClrOnly = new QCheckBox(QStringLiteral("Поиск только по ЦОУ в основании"), this);
  eClrOnly->setObjectName(QStringLiteral("eClrOnly"));
  if (TAmbIniFile* ini = UserSettingsFile()) eClrOnly->setChecked(ini->ReadInteger(kSettings, QStringLiteral("ClrOnly"), 0) != 0);
  AddControl(eClrOnly, 0);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Code, Name FROM ClrRegion ORDER BY Code")});
  // The regions have to be loaded before the grid is created, since the grid builds its pick list
  // from them.
  for (q.First(); !q.Eof(); q.Next()) Regions << qMakePair(q.Fields(1)->AsString().trimmed(), q.Fields(0)->AsInteger());
  q.Close();
  _TGrid = new TGridAutoPay(this, this);
  // Qt::Widget makes the grid an embedded child of this form instead of a window of its own.
  _TGrid->setParent(this, Qt::Widget);
  _TGrid->SetMasterWindow(this);
  _TGrid->SetDataSet(mtPay.get());
  _TGrid->GridEdit = true;
  AddControl(_TGrid, 1);
  // The clicked signal comes from the user's action and not from setChecked, so restoring the
  // saved state does not trigger a reopen. A click recomputes the proposal, and corrections typed
  // so far are lost.
  connect(eClrOnly, &QCheckBox::clicked, this, [this](bool On) {
    if (TAmbIniFile* ini = UserSettingsFile()) ini->WriteIntegerUnlessDefault(kSettings, QStringLiteral("ClrOnly"), On ? 1 : 0, 0);
    _TGrid->Reopen();
  });
  SetMode(actChange);
  resize(1100, 480);
}

// The member mtPay is destroyed before the base class deletes the child widgets, so the grid must
// let go of the table first.
TFormAutoPay::~TFormAutoPay() { _TGrid->SetDataSet(nullptr); }

void TFormAutoPay::GetOkCaption(QString& Text) { Text = QStringLiteral("Разнести"); }

void TFormAutoPay::SetLines(const QList<int>& Lines) {
  // The codes must be stored before the reopen, because that leads to Propose, which reads them.
  FLines = Lines;
  _TGrid->Reopen();
  if (IAmbDBGrid* g = _TGrid->GetGridIntf()) g->SetAllowEdit(true);
  _TGrid->setVisible(true);
}

void TFormAutoPay::Propose() {
  mtPay->Close();
  QList<int> regions;
  // An empty list would produce "IN ()", which is not valid SQL.
  if (!FLines.isEmpty()) {
    QStringList keys;
    for (int k : FLines) keys << SqlIntLiteral(k);
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT code, Comm FROM BANKDORDER WHERE code IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')')});
    QHash<int, int> parsed;
    for (q.First(); !q.Eof(); q.Next()) parsed.insert(q.Fields(0)->AsInteger(), ParseCouCode(q.Fields(1)->AsString()));
    q.Close();
    for (int k : FLines) regions << parsed.value(k);
  }
  QStringList names;
  // The result names are built into the SQL as CASE branches. There is no ELSE, so a value outside
  // this list gives a null ResName.
  for (int res : {-1, 0, 1, 2, 4, 5, 6}) names << QStringLiteral("WHEN ") + SqlIntLiteral(res) + QStringLiteral(" THEN ") + SqlStrLiteral(AutoPayResName(res));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // With parameter checking off, a colon in the assembled text is not taken for a parameter.
  q.SetParamCheck(false);
  // The statement header and the account are left-joined, so a line without them stays in the
  // proposal with null HDateReg or HAcc.
  q.SQL().Assign({QStringLiteral("SELECT P.*, H.DateReg AS HDateReg, CAST(A.Account AS VARCHAR(20)) AS HAcc,"),
                  QStringLiteral("  CAST(CASE P.Res ") + names.join(QLatin1Char(' ')) + QStringLiteral(" END AS VARCHAR(100)) AS ResName"),
                  QStringLiteral("FROM (") + AutoPayProposalSql(FLines, regions, eClrOnly->isChecked()).join(QLatin1Char('\n')) + QStringLiteral(") P"),
                  QStringLiteral("JOIN BANKDORDER D ON D.code=P.Code LEFT JOIN BANKHORDER H ON H.Code=D.HCode LEFT JOIN BANKACC A ON A.Id=H.AccCode"),
                  QStringLiteral("ORDER BY P.Code")});
  RunQuery(&q, true);
  // The rows are copied into memory, so the clerk's changes do not touch the database and the
  // query can be closed.
  mtPay->CopyDataSet(&q);
  q.Close();
  for (const char* name : {"SumBnk", "SumDoc", "SumOst", "ResSum", "AgrSum"})
    if (TField* f = mtPay->FindField(QString::fromLatin1(name))) f->SetDisplayFormat(QStringLiteral("0.00"));
  mtPay->First();
}

bool TFormAutoPay::SetCell(TField* Field, const QString& Text) {
  if (!mtPay->Active() || mtPay->RecordCount() == 0) return false;
  // SumDoc is the fixed limit of the row, and accepted changes keep ResSum plus SumOst equal to
  // it. With SumDoc 100, typing 30 leaves 70 in SumOst.
  const Currency doc = Money(mtPay.get(), "SumDoc");
  if (IsField(Field, "ResSum")) {
    Currency sum;
    if (!ParsePaySum(Text, sum)) {
      ShowMessage(QStringLiteral("Неверное значение"));
      return false;
    }
    // Just the upper limit is checked here. Zero and negative amounts are accepted for the moment
    // and judged in ValidateRecord together with the region.
    if (sum > doc) {
      ShowMessage(QStringLiteral("Сумма не должна превышать остаток"));
      return false;
    }
    mtPay->Edit();
    mtPay->FieldByName(QStringLiteral("ResSum"))->SetAsCurrency(sum);
    mtPay->FieldByName(QStringLiteral("SumOst"))->SetAsCurrency(doc - sum);
    mtPay->Post();
    return true;
  }
  if (!IsField(Field, "ResRegion")) return false;
  const QString text = Text.trimmed();
  int region = 0;
  for (const auto& r : Regions)
    if (r.first == text) region = r.second;
  // Text that is no exact region name is reduced to its digits, so a typed "5" or "N 5" selects
  // code 5 if the list has it. Text without digits or with an unknown code is refused, while empty
  // text passes on as 0 and clears the region.
  if (region == 0 && !text.isEmpty()) {
    QString digits;
    for (QChar c : text)
      if (c.isDigit()) digits += c;
    bool known = false;
    for (const auto& r : Regions)
      if (!digits.isEmpty() && r.second == digits.toInt()) known = true;
    if (!known) {
      ShowMessage(QStringLiteral("Неверный район"));
      return false;
    }
    region = digits.toInt();
  }
  mtPay->Edit();
  if (region != 0) {
    mtPay->FieldByName(QStringLiteral("ResRegion"))->SetAsInteger(region);
    // A positive amount survives a change of region. Otherwise the full remainder is proposed:
    // with SumDoc 100 and ResSum 0, choosing a region sets ResSum to 100 and SumOst to 0.
    if (!(Money(mtPay.get(), "ResSum") > Currency())) {
      mtPay->FieldByName(QStringLiteral("ResSum"))->SetAsCurrency(doc);
      mtPay->FieldByName(QStringLiteral("SumOst"))->SetAsCurrency(Currency());
    }
  } else {
    // Removing the region also resets the amount, which takes the row out of the distribution
    // without breaking the check for an amount that has no region.
    mtPay->FieldByName(QStringLiteral("ResRegion"))->Clear();
    mtPay->FieldByName(QStringLiteral("ResSum"))->SetAsCurrency(Currency());
    mtPay->FieldByName(QStringLiteral("SumOst"))->SetAsCurrency(doc);
  }
  mtPay->Post();
  return true;
}

bool TFormAutoPay::ValidateRecord() {
  // A row still being edited is posted first, so that the loop sees its latest values.
  if (mtPay->Active() && (mtPay->State() == dsEdit || mtPay->State() == dsInsert)) mtPay->Post();
  std::vector<TClrPayPlan> plan;
  if (mtPay->Active()) {
    for (int row = 0; row < mtPay->RecordCount(); ++row) {
      TActiveRowScope scope(*mtPay, row);
      const int region = Int(mtPay.get(), "ResRegion");
      const Currency sum = Money(mtPay.get(), "ResSum");
      // Region and amount must come as a pair: a region needs an amount above zero, and a row
      // without a region needs exactly zero. Rows with neither are skipped, so part of the lines
      // can be left undistributed.
      if (region != 0 && !(sum > Currency())) {
        mtPay->SetCurrentRow(row);
        _TGrid->setFocus();
        ShowMessage(QStringLiteral("Должны быть указаны положительные суммы для разноски"));
        return false;
      }
      if (region == 0 && sum != Currency()) {
        mtPay->SetCurrentRow(row);
        _TGrid->setFocus();
        ShowMessage(QStringLiteral("Нужно указать район"));
        return false;
      }
      if (region != 0) plan.push_back({Int(mtPay.get(), "Code"), region, sum});
    }
  }
  // Nothing to write counts as a refusal, not as success.
  if (plan.empty()) {
    ShowMessage(QStringLiteral("Необходимо указать район/сумму для разноски"));
    return false;
  }
  // The whole plan is handed over in one call. An empty string means success; other text is shown
  // to the clerk and validation fails, leaving the proposal as it was.
  const QString refusal = ClrPayWriteDistribution(plan);
  if (!refusal.isEmpty()) {
    ShowMessage(refusal);
    return false;
  }
  return true;
}

bool ShowAutoPay(TGridBankLst* Source) {
  TFormAutoPay form(Source);
  // Without a source the window gets an empty list of lines.
  form.SetLines(Source ? Source->AutoPayLines() : QList<int>());
  return form.ShowModal() == mrOk;
}

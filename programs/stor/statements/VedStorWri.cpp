/*
 * Shows the write-off rows grouped and summed by a layout chosen at run time. A run is one script:
 * BuildQuery declares and fills the journal's temporary table and lets Groups add the grouping
 * that reads it. Once the result is open, the grid's columns are rebuilt from its fields and the
 * temporary table is dropped. The filter dialog works on the window's own filter and Groups, so it
 * must either write both back or restore both before it returns.
 */
#include "VedStorWri.h"

#include "AmbApplication.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "CustomMainForm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "FltForm.h"
#include "GridTemplate.h"
#include "AmbDBGridModel.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "StorListWindows.h"
#include "WindowActions.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>

namespace {

QString L(const char* S) { return QString::fromUtf8(S); }

// Prices group as text with two decimals, as they read on the card.
QString PriceText(const char* Field) { return SqlMoneyTextExpr(QStringLiteral("L.") + QLatin1String(Field)); }
// As text without the time, rows of one day fall into one group: 09:30 and 15:00 on 5 March 2026
// both give 05.03.2026.
QString DateText(const char* Field) { return QStringLiteral("to_char(L.") + QLatin1String(Field) + QStringLiteral(",'DD.MM.YYYY')"); }

}  // namespace

TVedStorWri::TVedStorWri(QWidget* Parent) : TGridStorWri(Parent) {
  setObjectName(QStringLiteral("VedStorWri"));
  // The set of columns follows the layout of the latest run, so it is not kept between openings.
  SetStoreColumns(false);
  SetAutoWidth(true);
  SetActions(MakeActionSet({actFilter}));
  // A row of the result is a group, not a document.
  KeyFields = QStringLiteral("tmp_id");
  DesignCaption = L("Ведомость списания");
  setWindowTitle(DesignCaption);
  BtnView->setVisible(false);
  // The engine reads the journal's own temporary table ("#x" is tmp_x).
  Groups.BaseTable = QLatin1Char('#') + TmpName().mid(4) + QStringLiteral(" L");
  Groups.SetReportId(QStringLiteral("VedStorWri"));
  try {
    // On is the initial visibility and Join an optional table the field needs. Field expressions
    // use the alias L, which BaseTable gives to the journal's table.
    const struct {
      const char* Title;
      QString Field;
      const char* Alias;
      bool On;
      const char* Join;
    } lines[] = {
        {"Акт", QStringLiteral("L.SmaRegNum"), "SmaRegNum", true, nullptr},
        {"Дата(акт)", DateText("SmaRegDate"), "SmaRegDate", true, nullptr},
        {"Шифр", QStringLiteral("L.NomShifr"), "NomShifr", false, nullptr},
        {"Наименование", QStringLiteral("L.NomName"), "NomName", true, nullptr},
        {"Цена(акт)", PriceText("SmnCost"), "SmnCost", false, nullptr},
        {"Цена(карт)", PriceText("CostSrc"), "CostSrc", true, nullptr},
        {"Цена(док)", PriceText("CostDst"), "CostDst", false, nullptr},
        {"Документ", QStringLiteral("CAST(L.DocNumReg AS VARCHAR(20))"), "DocNumReg", true, nullptr},
        {"Дата(док)", DateText("DocDateReg"), "DocDateReg", true, nullptr},
        {"Тип док.", QStringLiteral("L.DocName"), "DocName", true, nullptr},
        {"Выдал", QStringLiteral("L.RspName"), "RspName", true, nullptr},
        {"Склад", QStringLiteral("L.SklName"), "SklName", true, nullptr},
        {"Кредит", QStringLiteral("L.AccSrc"), "AccSrc", false, nullptr},
        {"Дебет", QStringLiteral("L.AccDst"), "AccDst", false, nullptr},
        {"Объект", QStringLiteral("L.ObjName"), "ObjName", false, nullptr},
        {"Адрес", QStringLiteral("L.Address"), "Address", false, nullptr},
        {"Договор", QStringLiteral("L.CntRegNum"), "CntRegNum", true, nullptr},
        {"Дата(дог)", DateText("CntRegDate"), "CntRegDate", true, nullptr},
        {"Собственник", QStringLiteral("Cor.Name"), "CorName", false,
         "LEFT OUTER JOIN AllRef Cor ON l.SmaCorSpr=Cor.codespr AND l.SmaCorCode=Cor.Code"},
        {"Мат.ответ.", QStringLiteral("Mat.Name"), "MatName", false, "LEFT OUTER JOIN AllRef Mat ON Mat.codespr=3 AND L.SmaRspCode=Mat.Code"},
    };
    QStringList grp;
    for (const auto& l : lines) {
      // The engine takes one text per field, title;expression;alias with an optional join as a
      // fourth part, for example "Акт;L.SmaRegNum;SmaRegNum". A semicolon inside any part would
      // split it wrongly.
      QString s = L(l.Title) + QLatin1Char(';') + l.Field + QLatin1Char(';') + QLatin1String(l.Alias);
      if (l.Join) s += QLatin1Char(';') + QLatin1String(l.Join);
      grp << s;
    }
    Groups.GrpFields().LoadFromStrings(grp);
    // Visibility is matched by position, so the loaded fields must keep the order and number of
    // the entries in lines.
    for (int i = 0; i < Groups.GrpFields().Count(); ++i) Groups.GrpFields().Items(i)->Visible = lines[i].On;
    const QString qty = QtyDisplayFormat();
    const QString money = MoneyDisplayFormat();
    // The sums use the same layout of parts, but the fourth one is the display format: quantities
    // take qty, amounts take money.
    Groups.SumFields().LoadFromStrings({L("Кол-во(акт);SmnCnt;SmnCnt;") + qty, L("Сумма(акт);SmnSum;SmnSum;") + money,
                                        L("Списано;LsjCnt;LsjCnt;") + qty, L("Сумма(карт);SumSrc;SumSrc;") + money,
                                        L("Сумма(док);SumDst;SumDst;") + money});
  } catch (const std::exception& e) {
    // The error is shown and then thrown on, so a window with a half-loaded layout is never handed
    // to the caller.
    ShowMessage(QString::fromUtf8(e.what()));
    throw;
  }
}

// Names TGridToolBar directly to pass over the preparation of TGridStorWri.
void TVedStorWri::PrepareQuery() {
  // The fill is part of the statement's own script.
  TGridToolBar::PrepareQuery();
}

void TVedStorWri::BuildQuery() {
  // The order is fixed: the table is declared, then filled, and Groups.BuildQuery comes last
  // because its grouping reads the filled rows.
  qSelect->SQL().Clear();
  QStringList sql;
  DeclareTmp(sql);
  FillTmp(sql);
  qSelect->SQL().Assign(sql);
  Groups.BuildQuery(*qSelect);
}

void TVedStorWri::GetColumns(QStringList& List) {
  // The result's own fields, as the engine formats them.
  List.clear();
}

void TVedStorWri::SetupFields(TDataSet* DataSet) {
  TGridStorWri::SetupFields(DataSet);
  AlignPrices();
}

// A layout may leave out any of the prices; the lookup then gives no column and the name is
// skipped. Repeated calls change nothing, so both SetupFields and AfterOpen can use it.
void TVedStorWri::AlignPrices() {
  // Grouped as text, the prices still read as numbers.
  for (const char* name : {"SmnCost", "CostSrc", "CostDst"})
    if (auto* c = dynamic_cast<TColumn*>(FindColumnByFieldName(GetGridIntf(), QLatin1String(name)))) c->SetAlignment(taRightJustify);
}

void TVedStorWri::RebuildColumnsIfNeeded() {
  // Every run may group by other columns: the engine names and formats them, one column each.
  if (!qSelect->Active()) return;
  // Formatting and hiding come before the columns are filled, because the columns are made from
  // the fields as they stand then.
  Groups.FormatFields(*qSelect);
  // The engine's service fields stay in the result, where tmp_id serves as the row key, but are
  // not shown.
  for (const char* name : {"tmp_id", "tmp_level", "tmp_min", "tmp_type"})
    if (TField* f = qSelect->FindField(QLatin1String(name))) f->SetVisible(false);
  FillViewColumnsFromFields(GetGridIntf());
}

void TVedStorWri::AfterOpen() {
  TGridStorWri::AfterOpen();
  AlignPrices();
  // The rows now live in the result; the journal's table is not needed until the next run.
  try {
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    // With the connection gone there is nothing to drop, as a temporary table ends with its
    // session.
    if (!q.IsConnectionLost()) {
      QStringList sql;
      DropTmp(sql);
      q.SQL().Assign(sql);
      q.ExecSQL();
    }
  } catch (...) {
    // The next run drops it before it makes it anew.
  }
}

bool TVedStorWri::EditFilter() {
  TVedStorWriFlt form;
  form.SetModeAndRecord(2, nullptr);
  // The dialog receives the window's own objects, not copies, so what it applies is what the next
  // BuildQuery uses.
  form.Bind(static_cast<TDBFlt*>(Flt), &Groups);
  return form.Run();
}

// ---- the filter dialog ----

TVedStorWriFlt::TVedStorWriFlt(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("VedStorWriFlt"));
  // The dialog edits a filter and a layout and is run without a record, so there is nothing to
  // write on OK.
  WritesRecord = false;
  DesignCaption = L("Фильтр списания");
  setWindowTitle(DesignCaption);
  PageControl1 = new TAmbPageControl(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PgFlt = PageControl1->AddPage(L("Фильтр"), QStringLiteral("PgFlt"));
  PgGrp = PageControl1->AddPage(L("Вид ведомости"), QStringLiteral("PgGrp"));
  for (QWidget* p : {PgFlt, PgGrp}) (new QVBoxLayout(p))->setContentsMargins(0, 0, 0, 0);
  FltForm = new TFltForm(nullptr);
  FltForm->Embed(PgFlt);
  GrpEdtForm = new TQGrpEdtForm(nullptr);
  GrpEdtForm->Embed(PgGrp);
  PageControl1->setCurrentIndex(0);
  AddControl(PageControl1, 1);
  resize(640, 460);
}

TVedStorWriFlt::~TVedStorWriFlt() {
  // The filter and the groups belong to the statement window and outlive the dialog; both embedded
  // forms let go of them before they are destroyed.
  if (FltForm) FltForm->SetFilter(nullptr);
  if (GrpEdtForm) GrpEdtForm->SetGroups(nullptr);
}

void TVedStorWriFlt::GetOkCaption(QString& Text) { Text = L("Применить"); }

// Must be called before Run, which relies on both forms having their objects.
void TVedStorWriFlt::Bind(TDBFlt* Filter, TQGroups* Groups) {
  FltForm->SetFilter(Filter);
  GrpEdtForm->SetGroups(Groups);
}

bool TVedStorWriFlt::Run() {
  const bool ok = ShowModal() == mrOk;
  // Pressing OK is not enough: if CheckFields refuses the filter, the run ends like a cancel, with
  // both pages restored and false returned. The layout is written back only after the filter has
  // passed, so the two change together.
  if (ok && FltForm->CheckFields()) {
    GrpEdtForm->WriteBack();
    return true;
  }
  // Both as they were before the dialog.
  FltForm->CancelChanges();
  GrpEdtForm->BtnCancelClick();
  return false;
}

TVedStorWri* OpenVedStorWri() { return RunKeptList<TVedStorWri>(0); }

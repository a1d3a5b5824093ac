/*
 * Edits which accounts the budget reports use, as one settings record per chart of accounts.
 * EditReportAccountSettings loads or starts the record, binds it to the form and marks the cached
 * report accounts stale after OK. The form creates an editor for each entry of kLines, so the
 * table drives both the layout and ReportAccountCaption. The field SpisAcc_999 is different: it
 * holds a comma-separated list of account paths, which the form translates to codes for the picker
 * and back.
 */
#include "FormSetAccFoAnIspBud.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SelLstForm.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

// When set, replaces the list dialog in ChooseSpisAccounts. It receives the current codes in
// Selected, changes them in place and returns false for a cancelled choice.
std::function<bool(QString& Selected)> SelectSpisAccountsHook;

namespace {

// Column is both the record's field name and, after an "E", the editor's object name. Page counts
// from 1.
struct TAccountLine {
  const char* Column;
  const char* Caption;
  int Page;
};

// Entries appear on their page in this order. A new entry needs a field of the same name in the
// BuhSetAnIspBud record, because its editor is bound by that name.
const TAccountLine kLines[] = {
    {"Acc40101", "Финансовый результат, расходы", 1},
    {"Acc201_01", "Денежные средства учреждения на банковских счетах", 1},
    {"Acc304_04", "Внутренние расчеты между главными распорядителями и получателями средств", 1},
    {"Acc304_04_5", "Внутренние расчеты распорядителя средств (ЛИМИТЫ)", 1},
    {"Acc304_04_3", "Внутренние расчеты вышестоящего органа", 1},
    {"Acc304_05", "Расчеты по платежам из бюджета с органами, организующими исполнение бюджетов", 1},
    {"Acc304_05_1", "Расчеты по платежам из бюджета с органами, организующими исполнение бюджетов ЛБО", 1},
    {"Acc304_05_2", "Расчеты по платежам из бюджета с органами, организующими исполнение бюджетов БА", 1},
    {"Acc304_06", "Перемещения Город", 1},
    {"Acc304_062", "Внутренние расчеты ", 1},
    {"Acc503_05", "Полученные бюджетные ассигнования", 1},
    {"Acc_503_14", "Переданные бюджетные ассигнования", 1},
    {"Acc_503_12", "Бюджетные ассигнования к распределению", 1},
    {"Acc210_2", "Деньги прошлого периода ", 1},
    {"Acc_999", "Закрытие внебюджета (кт)", 1},
    {"Acc_304_izv", "Извещения", 1},
    {"Acc501_03", "Лимиты бюджетных обязательств получателей бюджетных средств", 2},
    {"Acc_501_14", "Переданные лимиты бюджетных обязательств", 2},
    {"Acc501_05", "Полученные лимиты бюджетных обязательств", 2},
    {"Acc_501_12", "Лимиты бюджетных обязательств к распределению", 2},
    {"Acc502_01", "Принятые бюджетные обязательства текущего года", 2},
    {"Acc502_12", "Принятые денежные обязательства на текущий финансовый год", 2},
    {"Acc401", "Финансовый результат", 2},
    {"Acc503_03", "бюджетные ассигнования", 2},
    {"Acc201_34", "Остаток по кассе", 2},
    {"Acc502_17", "Принимаемые обязательства", 2},
    {"Acc106", "Перевод м-ов в ОСН", 2},
    {"Acc304_04_7", "Извещения обеспечивающего учреждения", 2},
    {"AccZabDt", "Счет дебета для ПОФ(предельный объем финансирования)", 2},
    {"AccZabKt", "Счет кредита для ПОФ", 2},
    {"AccZabDtR", "Счет дебета для ПОФ(предельный объем финансирования(расп)", 2},
};

// Where is pasted in front of further AND conditions, so a caller has to bracket an OR of its own
// and quote its values. The plan condition keeps accounts of other charts with the same path out.
QStringList SpisSql(const QString& Where) {
  return {QStringLiteral("SELECT Code,Path, Path||' '||Name Name FROM buhplan Acc"), QStringLiteral("WHERE ") + Where,
          QStringLiteral("  AND TypeSub = 1 AND ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")), QStringLiteral("ORDER BY Path")};
}

}  // namespace

// Ignores case and trims the caption, since some entries end in a blank: "acc210_2" gives "Деньги
// прошлого периода". An unknown column comes back as its own name.
QString ReportAccountCaption(const QString& Column) {
  for (const TAccountLine& l : kLines)
    if (Column.compare(QLatin1String(l.Column), Qt::CaseInsensitive) == 0) return QString::fromUtf8(l.Caption).trimmed();
  return Column;
}

TFormSetAccFoAnIspBud::TFormSetAccFoAnIspBud(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormSetAccFoAnIspBud"));
  DesignCaption = QStringLiteral("Настройка счетов для отчетов");
  setWindowTitle(DesignCaption);
  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  QWidget* page[2];
  QGridLayout* grid[2];
  // Each page counts its own rows, because the entries of both pages are placed in one pass.
  int row[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    page[i] = new QWidget(Pages);
    grid[i] = new QGridLayout(page[i]);
    Pages->addTab(page[i], QStringLiteral("Страница ") + QString::number(i + 1));
  }
  TPlanRefClass* plan = BuhPlanRef();
  for (const TAccountLine& l : kLines) {
    const int p = l.Page - 1;
    auto* label = new QLabel(QString::fromUtf8(l.Caption), page[p]);
    label->setWordWrap(true);
    auto* e = new TAmbFldRefLookup(page[p]);
    e->setObjectName(QStringLiteral("E") + QLatin1String(l.Column));
    e->SetFieldName(QLatin1String(l.Column));
    e->setFixedWidth(110);
    auto* name = new TAmbLabel(page[p]);
    name->SetBevelInner(bvLowered);
    name->setMinimumWidth(200);
    e->SetDisplayControl(name);
    e->SetLabelControl(label);
    // Without a chart reference the editors are still created and bound, only without a lookup
    // behind them.
    if (plan) e->SetupForRef(plan, 110, nullptr, true, 4);
    grid[p]->addWidget(label, row[p], 0);
    grid[p]->addWidget(e, row[p], 1);
    grid[p]->addWidget(name, row[p], 2);
    ++row[p];
    AccountEdits << e;
  }
  // After the loop row[1] is the first free row of the second page, so this editor lands below the
  // accounts there.
  auto* spisLabel = new QLabel(QStringLiteral("Списано-получено через доход"), page[1]);
  ESpisAcc_999 = new TFldEdit(page[1]);
  ESpisAcc_999->setObjectName(QStringLiteral("ESpisAcc_999"));
  ESpisAcc_999->SetFieldName(QStringLiteral("SpisAcc_999"));
  ESpisAcc_999->SetLabelControl(spisLabel);
  ESpisAcc_999->SetButtonEditStyle(AmbBESCustom);
  ESpisAcc_999->OnButtonClick = [this](QObject*) { ChooseSpisAccounts(); };
  grid[1]->addWidget(spisLabel, row[1], 0);
  grid[1]->addWidget(ESpisAcc_999, row[1], 1, 1, 2);
  for (QGridLayout* g : grid) g->setColumnStretch(2, 1);
  Pages->setCurrentIndex(1);
  AddControl(Pages);
  resize(760, 10);
}

TFormSetAccFoAnIspBud::~TFormSetAccFoAnIspBud() {
  // The editors are bound to the record, which may go before the base class frees them.
  delete Pages;
  Pages = nullptr;
}

// Derives SpisCodes from the paths in the record. It is cleared first, so a failing query leaves
// no codes of an earlier record. A path that the current chart does not have yields no code,
// though it stays in the field's text.
void TFormSetAccFoAnIspBud::RebuildSpisCodes() {
  SpisCodes.clear();
  TFldsRec* rec = GetRecord();
  const QString text = rec ? rec->FieldByName(QStringLiteral("SpisAcc_999"))->GetAsString().trimmed() : QString();
  QStringList quoted;
  for (const QString& p : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) quoted << SqlStrLiteral(p.trimmed());
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  // An empty list would give "IN ()", which is not valid SQL, so 1=0 is used to select nothing.
  RunQueryLines(q.get(), true, SpisSql(quoted.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("Path IN (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')')));
  QStringList codes;
  for (q->First(); !q->Eof(); q->Next()) codes << q->FieldByName(QStringLiteral("Code"))->AsString();
  SpisCodes = codes.join(QLatin1Char(','));
}

bool TFormSetAccFoAnIspBud::ChooseSpisAccounts() {
  // The picker works on a copy, so cancelling leaves SpisCodes and the record as they were.
  QString selected = SpisCodes;
  bool ok = false;
  if (SelectSpisAccountsHook) {
    ok = SelectSpisAccountsHook(selected);
  } else {
    const QStringList sql{QStringLiteral("SELECT Code,Path, Path||' '||Name Name FROM buhplan"),
                          QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND TypeSub = 1"),
                          QStringLiteral("ORDER BY Path")};
    ok = SelectListFromSql(false, TLstTempl{QStringLiteral("Code"), QStringLiteral("Name")}, selected, {}, sql, QStringLiteral("Список счетов"));
  }
  SpisCancelled = !ok;
  if (!ok) return false;
  QStringList codes;
  // Each code passes through toInt and SqlIntLiteral, so only numbers reach the IN list.
  for (const QString& c : selected.split(QLatin1Char(','), Qt::SkipEmptyParts)) codes << SqlIntLiteral(c.trimmed().toInt());
  QStringList paths;
  // Confirming with nothing chosen is a valid answer: the query is skipped, the field is emptied
  // and the method returns true.
  if (!codes.isEmpty()) {
    std::unique_ptr<TAmbQuery> q(NewBuhQuery());
    RunQueryLines(q.get(), true, SpisSql(QStringLiteral("Code IN (") + codes.join(QLatin1Char(',')) + QLatin1Char(')')));
    for (q->First(); !q->Eof(); q->Next()) paths << q->FieldByName(QStringLiteral("Path"))->AsString().trimmed();
  }
  if (TFldsRec* rec = GetRecord()) rec->FieldByName(QStringLiteral("SpisAcc_999"))->SetAsString(paths.join(QLatin1Char(',')));
  // The codes are read again from the stored paths, so the next opening of the picker starts from
  // what the record now holds.
  RebuildSpisCodes();
  return true;
}

void TFormSetAccFoAnIspBud::BindControls() {
  // The base class binds first; the codes are then rebuilt for the record that is now bound.
  TChildFormAvto::BindControls();
  RebuildSpisCodes();
}

bool TFormSetAccFoAnIspBud::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  TFldsRec* rec = GetRecord();
  const bool empty = !rec || rec->FieldByName(QStringLiteral("SpisAcc_999"))->GetAsString().trimmed().isEmpty();
  if (empty || !SpisCancelled) return true;
  if (ChooseSpisAccounts()) return true;
  ShowMessage(QStringLiteral("Не введены счета!"));
  return false;
}

bool EditReportAccountSettings() {
  std::unique_ptr<TTableRec> rec = CreateTableRec(BuhDatabaseName(), QStringLiteral("BuhSetAnIspBud"), QStringLiteral("Plan_Id"), QString());
  std::unique_ptr<TAmbQuery> q(NewBuhQuery());
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT * FROM BuhSetAnIspBud"), QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id"))});
  int mode = actAdd;
  if (q->IsEmpty()) {
    rec->ClearValues();
    // A chart without settings starts a new record, which needs the chart's key before it can be
    // saved.
    rec->FieldByName(QStringLiteral("Plan_Id"))->SetAsString(CurrentPlanId());
  } else {
    rec->LoadFromDataSet(*q);
    rec->SaveKeyValues();
    mode = actChange;
  }
  q->Close();
  // Only the head centre edits the settings.
  if (OwnCouNo() != HeadCouNo()) mode = actView;
  // The form is declared after rec and is therefore destroyed before it, while the record its
  // editors are bound to still exists.
  TFormSetAccFoAnIspBud form;
  form.SetModeAndRecord(mode, rec.get());
  form.CheckModeOrAbort();
  const bool ok = form.ShowModal() == mrOk;
  // Cancelling changes nothing, so the accounts already read by the reports stay valid and are
  // marked only after OK.
  if (ok) MarkReportAccountsStale();
  return ok;
}

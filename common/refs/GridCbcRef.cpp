/*
 * Extends the generic reference list for budget classification codes with validity dates, two
 * special filters and a menu of bulk operations. The filter fields are created once by
 * EnsureFilterFields, and GetWhere later turns two of them into SQL conditions. The user's
 * selection of codes travels through the settings store: nCreFltClick writes it and
 * StoredCbcUserFilter reads it back for the query. Bulk delete and closing take their rows from
 * MarkedKeys, run one generated batch of SQL and reopen the list so that it shows the result.
 */
#include "GridCbcRef.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "CbcLoad.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FormDate.h"
#include "FormDbfExport.h"
#include "MessageForm.h"
#include "Prompter.h"
#include "SelLstForm.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QMenu>

namespace {
// Section and key under which the selection is both written and read; the two sides must use the
// same pair.
const QString kBoot = QStringLiteral("Boot");
const QString kFltUsrCbc = QStringLiteral("FltUsrCbc");
}  // namespace

QString StoredCbcUserFilter() {
  TAmbSqlIniFile* store = SettingsStore();
  return store ? store->ReadString(kBoot, kFltUsrCbc, QString()) : QString();
}

TGridCbcRef::TGridCbcRef(QWidget* Parent) : TGridSpr(Parent) {
  nUtil = AddMenu("nUtil", QStringLiteral("Утилиты"), 0);
  nCreFlt = AddMenuItem(nUtil, "nCreFlt", QStringLiteral("Создать фильтр по выделенным записям"), 0);
  nSetEndDate = AddMenuItem(nUtil, "nSetEndDate", QStringLiteral("Поставить дату окончания по выделенным"), 0);
  nUtil->addSeparator();
  nZagrCbc = AddMenuItem(nUtil, "nZagrCbc", QStringLiteral("Загрузить справочник КВК из файла "), 0);
  connect(nCreFlt, &QAction::triggered, this, [this] { nCreFltClick(); });
  connect(nSetEndDate, &QAction::triggered, this, [this] { nSetEndDateClick(); });
  connect(nZagrCbc, &QAction::triggered, this, [this] { nZagrCbcClick(); });
}

void TGridCbcRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  const QString a = Ref()->GetAliasPrefix();
  // Each entry is caption, field and width separated by semicolons. The three fields are also
  // requested in GetSelectFields, so the two methods have to change together.
  List << QStringLiteral("Кор.имя;") + a + QStringLiteral("UsrName;20")
       << QStringLiteral("Начало действия;") + a + QStringLiteral("BegDate;15")
       << QStringLiteral("Конец действия;") + a + QStringLiteral("EndDate;15");
}

QString TGridCbcRef::GetSelectFields() {
  const QString a = Ref()->GetAliasPrefix();
  return TGridSpr::GetSelectFields() + QLatin1Char(',') + a + QStringLiteral("UsrName,") + a + QStringLiteral("BegDate,") + a +
         QStringLiteral("EndDate");
}

void TGridCbcRef::EnsureFilterFields() {
  // Taken before the base call, because the base may add fields and the count would then no longer
  // tell a first call from a repeated one.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  const QString a = Ref()->GetAliasPrefix();
  FltBegDate = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, a + QStringLiteral("BegDate"), QString(),
                              QStringLiteral("Дата начала действия"), QStringLiteral("FltBegDate"), flt->GetFieldCount());
  FltBegDate->SetIsOn(false);
  FltActual = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QString(), QString(),
                                                       QStringLiteral("Действующие "), QStringLiteral("FltActual"),
                                                       flt->GetFieldCount()));
  // The field is given no column name: its condition is written by GetWhere through
  // CbcActualCondition. It starts switched on, so a newly opened list is already restricted to
  // codes in force.
  FltActual->ToSQL = false;
  FltActual->Value = true;
  FltActual->SetIsOn(true);
  FltUsr = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr, QStringLiteral("ID"),
                                                    QString(), QStringLiteral("Пользовательский"), QStringLiteral("FltUsr"),
                                                    flt->GetFieldCount()));
  FltUsr->ToSQL = false;
  FltUsr->SetIsOn(false);
}

void TGridCbcRef::GetWhere(QString& Text) {
  TGridSpr::GetWhere(Text);
  // The two filters differ: the user's selection restricts the list only when it is on and its
  // value is true, whereas FltActual, once on, applies with either value and hands that value to
  // CbcActualCondition. The null checks cover a filter set that already had fields, where
  // EnsureFilterFields creates neither.
  if (FltUsr && FltUsr->GetIsOn() && FltUsr->Value) AppendAndCond(Text, CbcUserCondition(StoredCbcUserFilter()).trimmed());
  if (FltActual && FltActual->GetIsOn()) AppendAndCond(Text, CbcActualCondition(FltActual->Value).trimmed());
}

QList<int> TGridCbcRef::MarkedKeys() {
  QList<int> keys;
  TDataSet* ds = GetDataSet();
  TAmbDBGrid* grid = DataGrid();
  if (!ds || !grid || !ds->Active()) return keys;
  // Finding the marked rows means walking the whole data set, so the current row is remembered and
  // restored, with the controls detached to keep the grid from following each step. Keys come back
  // in list order; a missing or closed data set gives an empty list.
  const TBookmark at = ds->GetBookmark();
  ds->DisableControls();
  for (ds->First(); !ds->Eof(); ds->Next())
    if (grid->SelectedRows().Contains(ds->GetBookmark())) keys << ds->FieldByName(QStringLiteral("Id"))->AsInteger();
  ds->GotoBookmark(at);
  ds->EnableControls();
  return keys;
}

bool TGridCbcRef::ExecuteAction(int Action) {
  if (Action != actDelete) return TGridSpr::ExecuteAction(Action);
  const QList<int> keys = MarkedKeys();
  // No marked row or a single one is left to the ordinary delete; from two on, one question covers
  // them all, and refusing it returns false with nothing changed.
  if (keys.size() <= 1) return TGridSpr::ExecuteAction(Action);
  if (!AskYesNo(QStringLiteral("Удалить ") + QString::number(keys.size()) + QStringLiteral(" запись(и,ей)?"),
                QStringLiteral("Удаление списком"), true))
    return false;
  TAmbQuery q;
  q.SetDatabaseName(Ref()->GetDatabaseName());
  q.SQL().Assign(CbcFlipDelSql(Ref()->GetTableName(), Ref()->FieldName(RefRoleCode), keys));
  RunQuery(&q, false);
  Reopen();
  DoDataChanged();
  return true;
}

void TGridCbcRef::UpdateCommands() {
  TGridSpr::UpdateCommands();
  auto visible = [this](int Action) {
    // An action without a control, or whose control is not a QAction, counts as not visible.
    auto* a = qobject_cast<QAction*>(FindActionControl(Action));
    return a && a->isVisible();
  };
  // The load follows the visibility of the add command and closing follows that of change, so the
  // base call must have updated those commands first.
  nZagrCbc->setVisible(visible(actAdd));
  nSetEndDate->setVisible(visible(actChange));
}

void TGridCbcRef::nCreFltClick() {
  // Serves as both input and output: the dialog opens with the stored selection and leaves the new
  // one here.
  QString selected = StoredCbcUserFilter();
  const TLstTempl templ{QStringLiteral("Id"), QStringLiteral("Name")};
  if (!SelectListFromSql(false, templ, selected, nullptr,
                         {QStringLiteral("SELECT Id, Shifr||' '||COALESCE(UsrName,'') Name FROM CBCRef"),
                          QStringLiteral("ORDER BY Shifr")},
                         QStringLiteral("Коды бюджетной классификации")))
    return;
  QStringList keys;
  // Parsing and joining again stores plain numbers separated by commas, for example "5,12" for
  // keys 5 and 12.
  for (int k : ParseCbcKeyList(selected)) keys << QString::number(k);
  if (TAmbSqlIniFile* store = SettingsStore()) store->WriteString(kBoot, kFltUsrCbc, keys.join(QLatin1Char(',')));
  Reopen();
}

void TGridCbcRef::nSetEndDateClick() {
  const QList<int> keys = MarkedKeys();
  TDateTime date = TDateTime::Now();
  if (!InputDate(QStringLiteral("Дата окончания действия КВК "), date, true)) return;
  const QStringList sql = CbcEndDateSql(keys, date);
  // With no statements to run, the update is skipped but the list is still reopened.
  if (!sql.isEmpty()) {
    TAmbQuery q;
    q.SetDatabaseName(Ref()->GetDatabaseName());
    q.SQL().Assign(sql);
    TryRunQuery(&q, false);
  }
  Reopen();
}

void TGridCbcRef::nZagrCbcClick() {
  TFormDbfExport form;
  form.SetLoadMode(true);
  form.setWindowTitle(QStringLiteral("Загрузка справочника КВК"));
  form.SetWinFormat(false);
  if (form.ShowModal() != mrOk) return;
  // Declared outside the try block because the callback holds it by reference and counts up one
  // for each call.
  int step = 0;
  TCbcLoadResult result;
  try {
    result = LoadCbcFromDbf(
        form.FileName(), form.WinFormat(), [](int Max) { ShowProgressForm(Max); },
        [&step] {
          if (MessageForm) MessageForm->SetProgress(++step);
        });
  } catch (...) {
    // The progress window has to be closed on failure as well, before the exception goes on to the
    // caller.
    CloseProgressForm();
    throw;
  }
  CloseProgressForm();
  // Messages collected during the load are shown one at a time, after the progress window is gone.
  for (const QString& m : result.Messages) ShowMessage(m);
  Reopen();
}

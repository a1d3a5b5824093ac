/*
 * Two grids over the bank's transfer registries: one lists the registries and imports new ones
 * from files, the other lists their lines. Both open with a date filter that starts at the first
 * day of the current month. In the registry grid one rule, CurrentChangeable, decides both whether
 * the change control is enabled and what a change request turns into. The import takes the client
 * code and commission from the shared settings and the starting folder from the workstation
 * section.
 */
#include "GridCbTpHdr.h"

#include "AmbDBGrid.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "DBFlt.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "ExchangeConfig.h"
#include "FltNumeric.h"
#include "PayxchgArm.h"
#include "Prompter.h"
#include "TransferImport.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QToolBar>

namespace {

// A file mask that matches whatever the case of its letters.
QString AnyCaseMask(const QString& Mask) {
  // With the code ab1 the mask TP*.ab1 becomes [Tt][Pp]*.[Aa][Bb]1; digits, signs and letters
  // without a case pair are copied as they are.
  QString out;
  for (QChar c : Mask) {
    if (c.isLetter() && c.toLower() != c.toUpper()) out += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
    else out += c;
  }
  return out;
}

}  // namespace

// ==== TGridCbTpHdr ====

TGridCbTpHdr::TGridCbTpHdr(QWidget* Parent) : TGridCbTpHdr_(Parent) {
  SetAutoSave(true);
  AskFilter = true;
  if (auto* date = qobject_cast<TFltNumeric*>(FltRegData)) {
    const TDateTime today = TDateTime::Today();
    int y = 0, m = 0, d = 0;
    today.DecodeDate(y, m, d);
    // Opened on 17 May, the filter starts at 1 May; no upper bound is set here.
    date->SetMinValue(TDateTime::EncodeDate(y, m, 1).Value());
    date->SetMinOn(true);
  }
  // Kept in a variable because the same set has to be put back after CollectActions.
  TActionSet actions = MakeActionSet({actChange, actDelete, actView, actFilter, actSort});
  if (DeveloperMode()) actions.set(size_t(actAdd));
  SetActions(actions);
  if (Grid) Grid->SetOptions(Grid->Options() | dgMultiSelect);
  // It carries the add action, so it is there only where adding is offered.
  BtnFromFile = AddButton("BtnFromFile", QStringLiteral("Из файла"), QStringLiteral("Импорт из файла"), 1000 + actAdd);
  if (DMBmp) BtnFromFile->setIcon(DMBmp->ImageList.Icon(22));
  if (ButtonBar) {
    // Taken out and put back so that the button comes first on the bar; with no other action left,
    // the null position appends it.
    ButtonBar->removeAction(BtnFromFile);
    const QList<QAction*> items = ButtonBar->actions();
    ButtonBar->insertAction(items.isEmpty() ? nullptr : items.first(), BtnFromFile);
  }
  // The button runs the import, not the generic add.
  disconnect(BtnFromFile, &QAction::triggered, this, nullptr);
  connect(BtnFromFile, &QAction::triggered, this, [this] { RunCommand([this] { ImportTransferRegistry(); }); });
  CollectActions();
  // Collecting counts the button's add action as offered; only developer mode offers it.
  SetActions(actions);
  // "Изменить" follows the current row.
  DataSource->OnDataChange = [this](TDataSource&, TField*) { RefreshActionControls(); };
}

void TGridCbTpHdr::GetColumns(QStringList& List) {
  TGridCbTpHdr_::GetColumns(List);
  // Relies on the base class adding the payer column last; a column added after it there would be
  // dropped instead.
  List.removeLast();  // no payer column here
}

void TGridCbTpHdr::ApplyRights() {
  TGridCbTpHdr_::ApplyRights();
  // The button needs both the offer and the user's right to add, so outside developer mode it
  // stays hidden whatever the rights are.
  if (BtnFromFile) BtnFromFile->setVisible(InActionSet(actAdd, Actions) && InActionSet(actAdd, Rights));
}

void TGridCbTpHdr::FormShow() {
  TGridCbTpHdr_::FormShow();
  ApplyRights();
}

// False for a missing, closed or empty dataset. A null or zero DayNn means not numbered, while a
// missing or null IsClr counts as not distributed: DayNn 3 with a null IsClr may be changed, DayNn
// 0 may not.
bool TGridCbTpHdr::CurrentChangeable() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  const TField* day = ds->FindField(QStringLiteral("DayNn"));
  const TField* clr = ds->FindField(QStringLiteral("IsClr"));
  return day && !day->IsNull() && day->AsInteger() != 0 && (!clr || clr->IsNull() || clr->AsInteger() == 0);
}

void TGridCbTpHdr::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridCbTpHdr_::GetCommandEnabled(Control, Enabled);
  // Only narrows the base class's answer: a control it has disabled stays disabled.
  if (Enabled && Control && Control == FindActionControl(actChange)) Enabled = CurrentChangeable();
}

// Action is rewritten before the base class sees it, so a change asked for on a locked registry
// goes on as a view.
void TGridCbTpHdr::CheckAction(int& Action, const Variant& Key) {
  // The same rule when the change comes from a key or a double click.
  if (Action == actChange && !CurrentChangeable()) Action = actView;
  TGridCbTpHdr_::CheckAction(Action, Key);
}

void TGridCbTpHdr::ImportTransferRegistry() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const TExchangeConfig config = ReadExchangeConfig(&q);
  TPayxchgSection* section = PayxchgSection();
  QString file;
  const QString mask = QStringLiteral("TP*.") + config.CbCode;
  if (!SelectFileName(file, QStringLiteral("Выберите файл"), section->ImportFolder(), config.CbCode,
                      QStringLiteral("Реестры переводов Сбербанка ") + mask + QLatin1Char('|') + AnyCaseMask(mask), true))
    return;
  // Remembered before the import runs, so the next choice starts in this folder even if the import
  // fails.
  section->SetImportFolder(QFileInfo(file).absolutePath());
  const TDateTime today = ImportToday.Value() != 0 ? ImportToday : TDateTime::Today();
  const int id = ImportTransferRegistryFile(&q, file, config.CbCode, config.PrcImpFromCB, today);
  // Zero means there is no new registry to show, so the list is left as it is and no success
  // message appears.
  if (id == 0) return;
  LocateKey(Variant(id));
  Reopen();
  ShowMessage(QStringLiteral("Ok!"));
}

// ==== TGridCbTpLstAll ====

TGridCbTpLstAll::TGridCbTpLstAll(QWidget* Parent) : TGridCbTpLst(Parent) {
  setWindowTitle(QStringLiteral("Расшифровка реестров переводов Сбербанка"));
  DefaultOrder = QStringLiteral("Hdr.DateReg,Hdr.DayNn,Lst.NamePay");
  // Neither adding nor changing is offered for lines here.
  SetActions(MakeActionSet({actDelete, actView, actFilter, actSort}));
  AskFilter = true;
  KeepAskFilter = true;
  CollectActions();
}

void TGridCbTpLstAll::SetupFilter() {
  auto* flt = static_cast<TDBFlt*>(Flt);
  FltRegData = CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Hdr.DateReg"), QString(), QStringLiteral("Дата"),
                              QStringLiteral("FltRegData"), FltFieldCount(flt, nullptr));
  if (auto* date = qobject_cast<TFltNumeric*>(FltRegData)) {
    int y = 0, m = 0, d = 0;
    TDateTime::Today().DecodeDate(y, m, d);
    date->SetMinValue(TDateTime::EncodeDate(y, m, 1).Value());
    date->SetMinOn(true);
  }
  TGridCbTpLst::SetupFilter();
}

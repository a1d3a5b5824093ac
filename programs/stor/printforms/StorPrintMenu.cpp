/*
 * Turns the print variants text of a stock document type into menus and prints the variant that is
 * picked. A build parses the text into entries, ties plain ones to the caller's handlers and has
 * registered factories make the Excel items. Plain variants are printed by report number, while an
 * Excel click takes the document keys from its source window and runs the report once per key.
 * Factories are kept in one table under lowercased variant names. Configurations and factories
 * must be registered before a menu is built, because a number without a configuration is dropped.
 */
#include "StorPrintMenu.h"

#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "BillPrint.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "Firm.h"
#include "FormFirmCode.h"
#include "GridTools.h"
#include "XLObjectSimple.h"
#include "PrKartM17.h"
#include "PrNaklForm.h"
#include "PrStorExcel.h"
#include "PrStorForms.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StorDef.h"
#include "WindowActions.h"
#include "XLObject.h"
#include "XLReportGrid.h"

#include "PayInform.h"

#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

// Built on the first call, so a form may register at any moment, even during static
// initialisation.
QHash<QString, TStorExcelItemFactory>& ExcelForms() {
  static QHash<QString, TStorExcelItemFactory> forms;
  return forms;
}

const TRepCfgList::TKinds kSetA{1, 2, 6, 7};
const TRepCfgList::TKinds kSetB{1, 2, 3, 5, 6, 7};

// The kinds of an Excel form by its variant name; empty for a band form.
TRepCfgList::TKinds ExcelKinds(const QString& Name, bool MayEdit) {
  TRepCfgList::TKinds kinds;
  for (const char* n : {"fos_1b", "ActSpMC", "TrNklM11"})
    if (Name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) kinds = kSetA;
  for (const char* n : {"PayInform", "SpravHead", "Vedomost"})
    if (Name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) kinds = kSetB;
  // Kind 7 needs the change right; the other kinds stay without it.
  if (!MayEdit) kinds.removeAll(7);
  return kinds;
}

// Everything an earlier build put on the item goes: its handler, its menu and the menu's items.
void ClearItem(QAction* Item) {
  // The binding is the context object of the old connections, so deleting it cuts the handlers.
  // Its destroyed signal also queues deleteLater for the menu; the direct delete below takes the
  // menu at once, and Qt discards the queued event.
  if (auto* old = Item->findChild<QObject*>(QStringLiteral("StorPrintBinding"), Qt::FindDirectChildrenOnly)) delete old;
  if (QMenu* menu = Item->menu()) {
    Item->setMenu(nullptr);
    delete menu;
  }
  Item->setProperty("Tag", -1);
}

QAction* ExcelItem(const TStorPrintEntry& Entry, QObject* Owner) {
  const TStorExcelItemFactory factory = ExcelForms().value(PrintVariantName(Entry.Variant).toLower());
  return factory ? factory(Owner, Entry.Kinds) : nullptr;
}

}  // namespace

std::function<bool(int BillKey, bool Preview, bool AskCopies)> StorPrintBill = [](int BillKey, bool Preview, bool AskCopies) {
  return PrintBillSchFac(BillKey, Preview, AskCopies);
};

void RegisterStorExcelPrintForm(const QString& VariantName, const TStorExcelItemFactory& Factory) {
  if (Factory)
    ExcelForms().insert(VariantName.toLower(), Factory);
  else
    ExcelForms().remove(VariantName.toLower());
}

QList<TStorPrintEntry> StorPrintEntries(const QString& PrtDefs) {
  QList<TStorPrintEntry> entries;
  bool mayEdit = false;
  const bool excel = XLReportTablesExist();
  if (excel) mayEdit = GetXLReportRights(kStorRightsGroup).test(size_t(actChange));
  QString text = PrtDefs;
  while (!text.isEmpty()) {
    // With "!6;!9;" the mark is at 0, end stops at 2, digits is "6", and removing three characters
    // leaves "!9;" for the next pass. Text in front of a mark goes with it.
    const int mark = text.indexOf(QLatin1Char('!'));
    if (mark < 0) break;
    int end = mark + 1;
    while (end < text.size() && text.at(end).isDigit()) ++end;
    const QString digits = text.mid(mark + 1, end - mark - 1);
    // The separator after the digits goes with them.
    text.remove(0, end + 1);
    bool ok = false;
    const int number = digits.toInt(&ok);
    // A number too large for int ends here as well, and the entries gathered so far are discarded.
    if (!ok) {
      ShowMessage(QStringLiteral("Ош. в описателе возможных вариантов печати."));
      return {};
    }
    const QString name = PrintVariantName(number);
    if (TRepCfg* cfg = name.isEmpty() ? nullptr : RepCfgList().FindCfg(name)) {
      TStorPrintEntry entry;
      entry.Caption = cfg->Caption;
      entry.Variant = number;
      if (excel) {
        entry.Kinds = ExcelKinds(name, mayEdit);
        entry.Excel = !entry.Kinds.isEmpty() && ExcelForms().contains(name.toLower());
      }
      entries << entry;
    }
    // If 6 is unknown, "!6;!9;" gives nothing; if only 9 is unknown, it still gives 6.
    if (entries.isEmpty()) break;
  }
  return entries;
}

void BuildPrintMenu(TStorDocType* DocType, const QList<QAction*>& Items, const QList<StorPrintHooks::TPrintClick>& Handlers) {
  const QList<TStorPrintEntry> entries =
      DocType ? StorPrintEntries(FieldTextOf(DocType->Record(), QStringLiteral("prtdefs"))) : QList<TStorPrintEntry>();
  for (int i = 0; i < Items.size(); ++i) {
    QAction* item = Items.at(i);
    if (!item) continue;
    ClearItem(item);
    // A handler list shorter than the items yields an empty function, and the item then gets a Tag
    // but no connection.
    const StorPrintHooks::TPrintClick handler = Handlers.value(i);
    // Owns the connections of this build, so that the next build drops them.
    auto* binding = new QObject(item);
    binding->setObjectName(QStringLiteral("StorPrintBinding"));
    auto bind = [&](QAction* Target, int Variant) {
      Target->setProperty("Tag", Variant);
      if (handler) QObject::connect(Target, &QAction::triggered, binding, [handler, Target] { handler(Target); });
    };
    if (entries.isEmpty()) continue;
    if (entries.size() == 1 && !entries.first().Excel) {
      bind(item, entries.first().Variant);
      continue;
    }
    auto* menu = new QMenu();
    // The menu has no parent, so the binding stands in for one: when the item dies with its
    // children, the menu goes too.
    QObject::connect(binding, &QObject::destroyed, menu, &QObject::deleteLater);
    // The Excel items print the rows or the record of the window the item belongs to.
    auto* component = new TStorPrintComponent(menu);
    component->setObjectName(QStringLiteral("StorPrintComponent"));
    // The nearest list or edit window above the item wins; without one Source stays null and an
    // Excel click prints nothing.
    for (QObject* o = item->parent(); o; o = o->parent())
      if (qobject_cast<TGridTools*>(o) || qobject_cast<TChildFormAvto*>(o)) {
        component->Source = static_cast<QWidget*>(o);
        break;
      }
    for (const TStorPrintEntry& e : entries) {
      if (e.Excel) {
        if (QAction* x = ExcelItem(e, menu)) menu->addAction(x);
        continue;
      }
      QAction* sub = menu->addAction(e.Caption);
      sub->setObjectName(QStringLiteral("NPrintVariant") + QString::number(e.Variant));
      bind(sub, e.Variant);
    }
    item->setMenu(menu);
  }
}

bool PrintByReportNo(int ReportNo, int DocKey, bool DirectPrint, bool First) {
  const QString name = PrintVariantName(ReportNo);
  // This variant needs no configuration: it prints a bill found through the document, not the
  // document itself.
  if (name.compare(QLatin1String("SchFac"), Qt::CaseInsensitive) == 0) {
    int key = 0;
    try {
      TAmbQuery q;
      q.SetDatabaseName(CurrentDatabaseName());
      // The newest linked bill, provided it is still there.
      RunQueryLines(&q, true,
                    {QStringLiteral("SELECT COALESCE((SELECT b.KeyBill FROM bill b WHERE b.KeyBill ="),
                     QStringLiteral("  (SELECT MAX(r.KeyBill) FROM BillRefs r WHERE r.Tbl_Id = 'stordoc' AND r.Doc_Id = ") +
                         SqlIntLiteral(DocKey) + QStringLiteral(")), 0) AS keybill")});
      key = q.Eof() ? 0 : q.FieldByName(QStringLiteral("keybill"))->AsInteger();
    } catch (const EQueryException& e) {
      // The query error window first, then the message below.
      if (AmbHooks::ShowDatabaseError) AmbHooks::ShowDatabaseError(e);
      key = 0;
    }
    if (key > 0) return StorPrintBill(key, !DirectPrint, First);
    ShowMessage(QStringLiteral("Печать возможна только по созданным Счет-фактурам."));
    return false;
  }
  TRepCfg* cfg = RepCfgList().CfgByName(name);
  if (!cfg->FormClass) return false;
  // The forms name the workstation's legal entity: one not chosen yet is asked for first, once a
  // series; without it nothing is printed.
  if (First && CurrentFirmCode() == 0 && !ChooseCurrentFirm()) return false;
  return cfg->PrintReport(cfg->FormClass, DocKey, !DirectPrint, First);
}

TStorPrintComponent* StorPrintComponentOf(QObject* Owner) {
  return Owner ? Owner->findChild<TStorPrintComponent*>(QStringLiteral("StorPrintComponent"), Qt::FindDirectChildrenOnly) : nullptr;
}

void StorExcelFormClick(QObject* Sender, TXLObjectSimple& Report, QWidget* Source, const std::function<void(int Key)>& SetKey,
                        const std::function<bool()>& OwnDialog) {
  auto* item = dynamic_cast<TRepMenuItem*>(Sender);
  if (!item) return;
  const int kind = item->Kind;
  if (!StartXLReportKind(Report, kind, {1, 2, 3, 5})) return;
  // Asked once per click, ahead of the keys, so a series of documents shares one answer.
  if (OwnDialog && !OwnDialog()) return;
  const auto run = [&](const Variant& Key, bool Print) {
    if (Key.IsNull()) return;
    if (SetKey) SetKey(Key.ToInt());
    Report.Execute(Print, Report.DialogPrint);
  };
  // In an edit window kinds 1, 3 and 5 come to the same thing, since there is just one record;
  // kind 2 alone passes Print as false.
  if (auto* edit = qobject_cast<TChildFormAvto*>(Source)) {
    // A record being added, changed or copied is written first.
    if ((edit->Mode == actAdd || edit->Mode == actChange || edit->Mode == actCopy) && !edit->SaveFromPage()) return;
    Variant key;
    edit->GetKeyValue(key);
    run(key, kind != 2);
    return;
  }
  auto* list = qobject_cast<TGridTools*>(Source);
  if (!list) return;
  if (kind == 1 || kind == 2) {
    Variant key;
    list->GetCurrentKey(key);
    run(key, kind != 2);
    return;
  }
  TDataSet* data = list->GetDataSet();
  if (!data) return;
  Variant current;
  // Taken before the walk below moves the dataset, since TRestore needs it to return to the user's
  // row.
  list->GetCurrentKey(current);
  QList<int> keys;
  if (kind == 3) {
    keys = MarkedRowKeys(list->DataGrid(), data, list->KeyFields);
  } else {
    data->DisableControls();
    for (data->First(); !data->Eof(); data->Next()) {
      Variant key;
      list->GetCurrentKey(key);
      if (!key.IsNull()) keys << key.ToInt();
    }
    data->EnableControls();
  }
  data->DisableControls();
  // As a destructor this also runs when a report throws, so the controls are enabled again and the
  // cursor goes back in that case too.
  struct TRestore {
    TGridTools* List;
    TDataSet* Data;
    Variant Key;
    ~TRestore() {
      Data->EnableControls();
      if (!Key.IsNull()) Data->Locate(List->KeyFields, Key, {});
    }
  } restore{list, data, current};
  for (int key : keys) run(Variant(key), true);
}

void InstallStorPrintForms() {
  RegisterStorDocForms();
  RegisterKartM17();
  RegisterStorExcelForms();
  RegisterWaybillForms();
  InstallPayInform();
  // The hooks come after the registrations: a menu built through them earlier would lack the
  // variants still unregistered.
  StorPrintHooks::BuildPrintMenu = BuildPrintMenu;
  StorPrintHooks::PrintByReportNo = PrintByReportNo;
}

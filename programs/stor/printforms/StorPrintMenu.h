#pragma once
#include "ReportConfig.h"
#include "StorPrintHooks.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>

class QAction;
class QObject;
class TStorDocType;

// One entry of a print menu: the variant's caption and number; an Excel form carries its kinds.
struct TStorPrintEntry {
  QString Caption;
  int Variant = 0;
  bool Excel = false;
  TRepCfgList::TKinds Kinds;
};

// The entries of a type's print variants text "!n;!m;…" in its order. A "!" without digits
// shows "Ош. в описателе возможных вариантов печати." and gives none; a number without a
// registered configuration is skipped, and in first place ends the parse with none.
QList<TStorPrintEntry> StorPrintEntries(const QString& PrtDefs);

// The report menu item of an Excel form: (Owner, Kinds) → the item, or nullptr.
using TStorExcelItemFactory = std::function<QAction*(QObject* Owner, const TRepCfgList::TKinds& Kinds)>;
// The unit of an Excel form of stock documents registers its factory under the variant's name
// (an empty one takes it back).
void RegisterStorExcelPrintForm(const QString& VariantName, const TStorExcelItemFactory& Factory);

// Fills each item from the variants of the type: no entries Tag -1, one plain entry the item
// itself (Tag = the variant), one Excel entry its report item under the item, more a submenu.
void BuildPrintMenu(TStorDocType* DocType, const QList<QAction*>& Items, const QList<StorPrintHooks::TPrintClick>& Handlers);
// Prints the document DocKey with variant ReportNo; true when printed.
bool PrintByReportNo(int ReportNo, int DocKey, bool DirectPrint, bool First);

// The invoice print of the "SchFac" variant (tests look at which bill it is given).
extern std::function<bool(int BillKey, bool Preview, bool AskCopies)> StorPrintBill;

class QWidget;
class TXLObjectSimple;

// The object of an Excel form's menu handler: the window whose current, selected or all rows
// (a list) or whose record (an edit window) the form prints.
class TStorPrintComponent : public QObject {
  Q_OBJECT
public:
  explicit TStorPrintComponent(QObject* Owner = nullptr) : QObject(Owner) {}
  QPointer<QWidget> Source;
};

// The print component of the Excel items an Owner (a print menu) holds: the window that built
// the menu. Null for an owner of no print menu.
TStorPrintComponent* StorPrintComponentOf(QObject* Owner);

// The click of an Excel form of stock documents (Sender: the report menu item clicked). Kinds
// 1, 2, 3 and 5 need the template ("Нет шаблона") and OwnDialog's consent, then print the
// source window's current, selected or every row, or its record (written first while edited);
// SetKey hands the report each key before its run. Kind 6 is the print settings, 7 the
// template editor.
void StorExcelFormClick(QObject* Sender, TXLObjectSimple& Report, QWidget* Source, const std::function<void(int Key)>& SetKey,
                        const std::function<bool()>& OwnDialog = {});

// Registers the band forms' configurations and fills the core's print hooks (once).
void InstallStorPrintForms();

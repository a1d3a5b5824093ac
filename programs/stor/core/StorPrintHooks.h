#pragma once
#include <QtCore/QList>
#include <functional>

class QAction;
class TGridStorCard;
class TStorDocType;

// The print forms of stock documents live above the core; the journal and the document window
// reach them through these, filled when the print forms' library loads. Unfilled, the windows
// keep their print items hidden.
namespace StorPrintHooks {
using TPrintClick = std::function<void(QAction* Item)>;
// Fills each item from the variants of the type; Handlers[i] runs when a plain entry under
// Items[i] is clicked (the entry carries its variant number in the property "Tag").
inline std::function<void(TStorDocType* Type, const QList<QAction*>& Items, const QList<TPrintClick>& Handlers)>
    BuildPrintMenu;
// Prints one document with variant ReportNo; true when printed.
inline std::function<bool(int ReportNo, int DocKey, bool DirectPrint, bool First)> PrintByReportNo;
// Puts the card forms' items into a new card file window's print menu.
inline std::function<void(TGridStorCard* Window)> CardPrintItems;
}  // namespace StorPrintHooks

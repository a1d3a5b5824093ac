/*
 * Offers remembered prefixes while a receipt number is typed in the payment window and records the
 * prefix of the number when the field is updated. Two free functions are plugged into static hooks
 * of TFormPay at load time; they find or create the history object owned by the form and hand the
 * call on to it. The list is read on the first completion that passes the key and text checks, and
 * until then Remember does nothing, so the stored list is not overwritten by one that was not
 * read.
 */
#include "NumRecHistory.h"

#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "FldEdit.h"
#include "FormPay.h"
#include "TableRec.h"

#include <QtWidgets/QLineEdit>

namespace {

const QString kSection = QStringLiteral("AutoChoice");
constexpr int kMaxItems = 10;
// Also used as the selection length: QLineEdit stops a selection at the end of the text, so the
// exact length of the tail is not needed.
constexpr int kMaxCompletion = 255;

const bool GNumRecHooksInstalled = [] {
  TFormPay::NumRecKeyUpHook = NumRecKeyUp;
  TFormPay::NumRecUpdateHook = NumRecUpdate;
  return true;
}();

// Completing after Backspace or Delete would bring back the tail just removed, and after an arrow
// key would move the cursor.
bool SkippedKey(int Key) {
  switch (Key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_CapsLock:
    case Qt::Key_Escape:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete: return true;
    default: return false;
  }
}

}  // namespace

TAmbIniFile* TNumRecHistory::Store = nullptr;

TNumRecHistory::TNumRecHistory(QObject* Owner, const QString& Key) : QObject(Owner), FKey(Key) {
  setObjectName(QStringLiteral("NumRecHistory"));
}

TAmbIniFile* TNumRecHistory::ActiveStore() const { return Store ? Store : UserSettingsFile(); }

void TNumRecHistory::Load() {
  FItems.clear();
  if (TAmbIniFile* ini = ActiveStore()) {
    const QString stored = ini->ReadString(kSection, FKey, QString());
    // A missing key reads as an empty string, which splits into one empty piece; dropping it
    // leaves the list empty.
    for (const QString& item : stored.split(QLatin1Char('\t')))
      if (!item.isEmpty()) FItems << item;
  }
  // Set even without a store, so the history then works in memory alone.
  FLoaded = true;
}

void TNumRecHistory::Complete(QLineEdit* Edit, int Key) {
  if (!Edit || SkippedKey(Key)) return;
  const QString typed = Edit->text();
  if (typed.isEmpty() || typed.contains(QLatin1Char(' '))) return;
  if (!FLoaded) Load();
  QString rest;
  // The first match ends the search even if it adds nothing: with ПЛ before ПЛАТ, typing "пл"
  // stays "пл".
  for (const QString& item : FItems)
    if (item.left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0) {
      rest = item.mid(typed.size(), kMaxCompletion);
      break;
    }
  Edit->setText(typed + rest);
  // The tail is selected so that the next typed character replaces it.
  if (!rest.isEmpty()) Edit->setSelection(int(typed.size()), kMaxCompletion);
}

void TNumRecHistory::Remember(const QString& Text) {
  if (!FLoaded) return;
  const qsizetype blank = Text.indexOf(QLatin1Char(' '));
  if (blank < 0) return;
  const QString prefix = Text.left(blank);
  if (prefix.isEmpty() || (!FItems.isEmpty() && FItems.first() == prefix)) return;
  // Removed before the trimming, so moving a known prefix up in a full list pushes nothing out.
  // The comparison is exact, so prefixes differing in case are separate items.
  FItems.removeAll(prefix);
  while (FItems.size() > kMaxItems - 1) FItems.removeLast();
  FItems.prepend(prefix);
  if (TAmbIniFile* ini = ActiveStore()) ini->WriteString(kSection, FKey, FItems.join(QLatin1Char('\t')));
}

TNumRecHistory* NumRecHistoryOf(TFormPay* Form) {
  if (!Form) return nullptr;
  // The object name set in the constructor is the lookup key; the form as parent frees the history
  // with itself.
  if (auto* h = Form->findChild<TNumRecHistory*>(QStringLiteral("NumRecHistory"), Qt::FindDirectChildrenOnly)) return h;
  auto* rec = dynamic_cast<TTableRec*>(Form->GetRecord());
  const QString table = rec && !rec->GetTableName().isEmpty() ? rec->GetTableName() : QStringLiteral("pay");
  return new TNumRecHistory(Form, table + QStringLiteral(".NumRec"));
}

void NumRecKeyUp(TFormPay* Form, int Key) {
  if (TNumRecHistory* h = NumRecHistoryOf(Form)) h->Complete(Form->ENumRec, Key);
}

void NumRecUpdate(TFormPay* Form) {
  if (TNumRecHistory* h = NumRecHistoryOf(Form)) h->Remember(Form->ENumRec->text());
}

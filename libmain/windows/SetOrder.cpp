/*
 * Keeps a list of sortable fields whose sequence is the sort priority, and converts it to and from
 * text. SetFields builds the items; ApplyOrder switches on those named in a text and moves them to
 * the front, and OrderText writes the active ones back. The SQL form uses commas and NULLS
 * clauses, the stored form semicolons without them. FLoaded tells whether the order for the
 * current sub type is already settled, so that saved settings are read late and do not replace an
 * order set by code.
 */
#include "SetOrder.h"

#include "AmbIniFile.h"
#include "GridOrderBy.h"
#include "ShellSettings.h"

#include <algorithm>

namespace {

QString TrimRight(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s.at(n - 1).isSpace()) --n;
  return s.left(n);
}

// A trailing " DESC" (on a name longer than 5 characters) goes and sets Desc.
QString SplitDesc(const QString& name, bool& desc) {
  QString s = TrimRight(name);
  desc = false;
  // "Sum desc" has 8 characters, so the first 3 remain as the name and desc becomes true.
  if (s.size() > 5 && s.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
    s = TrimRight(s.left(s.size() - 5));
    desc = true;
  }
  return s;
}

// What GetOrderBy adds for the NULL order is not part of a name.
QString WithoutNulls(const QString& piece) {
  QString s = TrimRight(piece);
  for (const char* suffix : {" NULLS FIRST", " NULLS LAST"})
    if (s.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) return TrimRight(s.left(s.size() - qstrlen(suffix)));
  return s;
}

}  // namespace

// ==== TOrderItem ====

int TOrderItem::Position() const {
  // Searched anew at each call because moves change it; -1, for an item no longer in the set,
  // makes MoveItem do nothing.
  for (int i = 0; i < FOrder->GetCount(); ++i)
    if (FOrder->Items(i) == this) return i;
  return -1;
}

void TOrderItem::MoveTo(int NewIndex) { FOrder->MoveItem(Position(), NewIndex); }

// ==== TSetOrder ====

TSetOrder::TSetOrder(QObject* Owner) : QObject(Owner) {}

TSetOrder::~TSetOrder() = default;

void TSetOrder::SetFields(const QStringList& Lines) {
  QStringList lines;
  for (const QString& line : Lines) {
    const QString s = TrimRight(line);
    if (!s.isEmpty()) lines << s;
  }
  // Blank lines are already dropped, so the number in BuildItems' error counts the remaining lines
  // from 0.
  FFields = lines;
  BuildItems();
}

void TSetOrder::BuildItems() {
  FItems.clear();
  for (int i = 0; i < FFields.size(); ++i) {
    // "Сумма;Sum DESC" gives the caption "Сумма", the field "Sum" and a descending order. Parts
    // after the second are not read.
    const QString& line = FFields[i];
    const QStringList parts = line.split(QLatin1Char(';'));
    const QString name = parts.size() > 1 ? TrimRight(parts[1]) : QString();
    if (name.isEmpty())
      throw EOrderErr(QStringLiteral("Ош. в элементе %1. Формат:").arg(i) + QStringLiteral("\"Caption;FieldName[;Other]\""));
    auto item = std::make_unique<TOrderItem>(this);
    item->Caption = parts[0];
    item->FieldName = SplitDesc(name, item->Desc);
    FItems.push_back(std::move(item));
  }
}

// To is the final index: in A, B, C, D, moving 0 to 2 gives B, C, A, D. Only the owning pointers
// move, so TOrderItem pointers held elsewhere stay valid.
void TSetOrder::MoveItem(int From, int To) {
  const int n = GetCount();
  if (From < 0 || From >= n) return;
  To = std::clamp(To, 0, n - 1);
  if (From == To) return;
  auto item = std::move(FItems[size_t(From)]);
  FItems.erase(FItems.begin() + From);
  FItems.insert(FItems.begin() + To, std::move(item));
}

void TSetOrder::SetSubType(const QString& Value) {
  if (FSubType.compare(Value, Qt::CaseInsensitive) == 0) return;
  // The settings key contains the sub type, so the old order is saved before FSubType changes.
  // Clearing FLoaded afterwards lets the next GetOrderBy read the new one's settings.
  if (AutoSave && !FSubType.isEmpty())
    if (TAmbIniFile* file = ShellUserSettingsFile()) SaveToIni(*file);
  FSubType = Value;
  FLoaded = false;
}

// With items A, B, C, D the text "C DESC,A" gives C (descending) and A as active, then B and D
// inactive in their former sequence. Unknown names are skipped.
void TSetOrder::ApplyOrder(const QString& Text, QChar Separator) {
  for (auto& item : FItems) item->Active = false;
  const QStringList pieces = Text.split(Separator);
  const int used = std::min(int(pieces.size()), GetCount());
  int next = 0;
  for (int p = 0; p < used; ++p) {
    bool desc = false;
    // The NULLS clause stands last, so it has to go before SplitDesc can find " DESC" at the end.
    const QString name = SplitDesc(WithoutNulls(pieces[p]).trimmed(), desc);
    if (name.isEmpty()) continue;
    for (int i = 0; i < GetCount(); ++i) {
      TOrderItem* item = FItems[size_t(i)].get();
      if (item->FieldName.compare(name, Qt::CaseInsensitive) != 0) continue;
      // A name given twice keeps its first place.
      if (i < next) break;
      item->Active = true;
      item->Desc = desc;
      MoveItem(i, next++);
      break;
    }
  }
}

QString TSetOrder::OrderText(QChar Separator, bool Sql) const {
  QString text;
  for (const auto& item : FItems) {
    if (!item->Active || item->FieldName.isEmpty()) continue;
    if (!text.isEmpty()) text += Separator;
    text += item->FieldName;
    if (item->Desc) text += QLatin1String(" DESC");
    // The old server sorted NULL first: keep its order on PostgreSQL.
    if (Sql) text += item->Desc ? QLatin1String(" NULLS LAST") : QLatin1String(" NULLS FIRST");
  }
  return text;
}

void TSetOrder::GetOrderBy(QString& Text) {
  // An order set by code has FLoaded true and is not overwritten from the settings.
  if (AutoSave && !FLoaded)
    if (TAmbIniFile* file = ShellUserSettingsFile()) LoadFromIni(*file);
  Text = OrderText(QLatin1Char(','), true);
}

void TSetOrder::SetOrderBy(const QString& Text) {
  ApplyOrder(Text, QLatin1Char(','));
  FLoaded = true;
}

void TSetOrder::GetOrderText(QString& Text) const { Text = OrderText(QLatin1Char(';'), false); }

void TSetOrder::SetOrderText(const QString& Text) {
  ApplyOrder(Text, QLatin1Char(';'));
  FLoaded = true;
}

// With no parent, the object name "Ord" and the sub type "A", the key is "NoOwner.Ord_A".
void TSetOrder::SettingsKey(QString& Key) const {
  Key = parent() ? ClassNameWithoutT(parent()) : QStringLiteral("NoOwner");
  Key += QLatin1Char('.') + objectName();
  if (!FSubType.isEmpty()) Key += QLatin1Char('_') + FSubType;
}

void TSetOrder::SaveToIni(TAmbIniFile& File) {
  QString key, text;
  SettingsKey(key);
  GetOrderText(text);
  File.WriteString(QLatin1String(SortTablesSection), key, text);
  FLoaded = true;
}

void TSetOrder::LoadFromIni(TAmbIniFile& File) {
  QString key, current;
  SettingsKey(key);
  GetOrderText(current);
  // The current order is the default, so a missing entry leaves it in force.
  SetOrderText(File.ReadString(QLatin1String(SortTablesSection), key, current));
  FLoaded = true;
}

bool ShowSortOrder(TSetOrder* Order, const std::function<TGridOrderBy*()>& MakeWindow) {
  if (!Order) return false;
  // The window from MakeWindow is owned and deleted here.
  std::unique_ptr<TGridOrderBy> window(MakeWindow ? MakeWindow() : new TGridOrderBy());
  TAmbIniFile* file = ShellUserSettingsFile();
  // Loaded before SetOrder, so that the window starts from the saved order.
  if (Order->AutoSave && !Order->Loaded() && file) Order->LoadFromIni(*file);
  window->SetOrder(Order);
  const bool ok = window->ShowModal() == mrOk;
  if (Order->AutoSave && file) Order->SaveToIni(*file);
  return ok;
}

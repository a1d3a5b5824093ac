#include "SqlMonitor.h"
#include "SqlMonForm.h"

#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "StrUtils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <atomic>

namespace {

std::atomic<bool> GHooksOn{false};
bool GAutoStartChecked = false;
// Guarded by the data's lock.
ISqlMonitorView* GView = nullptr;
bool GRecording = false;

const QString kRunning = QStringLiteral("(Выполняется ...)");

QString DateTimeText(const QDateTime& T) { return T.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

bool SameTextLocale(const QString& A, const QString& B) {
  return QString::localeAwareCompare(A.toUpper(), B.toUpper()) == 0;
}

// The first place of :Name in Text that is not the start of a longer name (case-sensitive).
qsizetype ParamRef(const QString& Text, const QString& Name) {
  const QString ref = QLatin1Char(':') + Name;
  for (qsizetype i = Text.indexOf(ref); i >= 0; i = Text.indexOf(ref, i + 1)) {
    const qsizetype end = i + ref.size();
    if (end < Text.size() && (Text[end].isLetterOrNumber() || Text[end] == QLatin1Char('_'))) continue;
    if (i > 0 && Text[i - 1] == QLatin1Char(':')) continue;
    return i;
  }
  return -1;
}

// Tells the window of Change: at once on its own thread (after the lock is left), else
// through its event queue.
class TNotice {
public:
  void Post(ISqlMonitorView* View, ISqlMonitorView::TChange Change, quint64 Serial) {
    if (!View) return;
    QObject* target = View->ViewObject();
    if (QThread::currentThread() == target->thread()) {
      FView = View;
      FChange = Change;
      FSerial = Serial;
      return;
    }
    QPointer<QObject> guard(target);
    QMetaObject::invokeMethod(
        target,
        [guard, View, Change, Serial] {
          if (!guard) return;
          // The window may have been replaced meanwhile: only the current one hears it.
          TSqlData& d = SqlMonitorData();
          {
            QMutexLocker lock(&d.Lock);
            if (GView != View) return;
          }
          View->SqlItemChanged(Change, Serial);
        },
        Qt::QueuedConnection);
  }
  void Deliver() {
    if (FView) FView->SqlItemChanged(FChange, FSerial);
  }

private:
  ISqlMonitorView* FView = nullptr;
  ISqlMonitorView::TChange FChange = ISqlMonitorView::chStarted;
  quint64 FSerial = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

bool TFltRec::Active() const {
  return !Kind.isEmpty() || !Name.isEmpty() || !Action.isEmpty() || !Find.isEmpty() || !Numbers.isEmpty() || TimeComp > 0;
}

TFltRec& FltRec() {
  static TFltRec filter;
  return filter;
}

bool ExpandNumberList(const QString& Text, QString& List) {
  List.clear();
  if (Text.trimmed().isEmpty()) return true;
  QList<int> numbers;
  auto add = [&numbers](int n) {
    if (n > 0 && !numbers.contains(n)) numbers << n;
  };
  for (QString item : Text.split(QLatin1Char(','))) {
    item = item.trimmed();
    for (QChar c : item)
      if (!c.isDigit() && c != QLatin1Char('-')) return false;
    while (item.startsWith(QLatin1Char('-'))) item.remove(0, 1);
    if (item.isEmpty()) continue;
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    if (dash < 0) {
      add(item.toInt());
      continue;
    }
    const int a = item.left(dash).toInt();
    const int b = item.mid(dash + 1).toInt();
    add(a);
    for (int n = a + 1; n <= b; ++n) add(n);
  }
  QStringList texts;
  for (int n : numbers) texts << QString::number(n);
  List = texts.join(QLatin1Char(','));
  return true;
}

bool PassesFilter(const TFltRec& Filter, const TSqlItem& Item, int Number) {
  if (!Filter.Kind.isEmpty() && !SameTextLocale(Filter.Kind, Item.Kind)) return false;
  if (!Filter.Name.isEmpty() && !SameTextLocale(Filter.Name, Item.Name)) return false;
  if (!Filter.Action.isEmpty() && !SameTextLocale(Filter.Action, Item.Action)) return false;
  if (!Filter.NumberList.isEmpty() && !Filter.NumberList.split(QLatin1Char(',')).contains(QString::number(Number))) return false;
  if (!Filter.Find.isEmpty()) {
    const bool occurs = StrFind(Item.SqlText, Filter.Find, 1, Filter.CaseSensitive, Filter.WholeWords) > 0;
    if (occurs != Filter.Equals) return false;
  }
  return true;
}

bool PassesTime(const TFltRec& Filter, qint64 DurationMs) {
  const qint64 s = (DurationMs + 500) / 1000;
  const qint64 t = Filter.Time;
  switch (Filter.TimeComp) {
    case 1: return s == t;
    case 2: return s != t;
    case 3: return s > t;
    case 4: return s < t;
    case 5: return s >= t;
    case 6: return s <= t;
    default: return true;
  }
}

// ---------------------------------------------------------------------------------------------

std::function<QDateTime()> TSqlData::Clock = [] { return QDateTime::currentDateTime(); };

TSqlData::TSqlData() : TDataCollection([] { return std::make_unique<TSqlItem>(); }) { Sorted = false; }

TSqlData& SqlMonitorData() {
  static TSqlData data;
  return data;
}

int TSqlData::IndexOfSerial(quint64 Serial) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (Item(i)->Serial == Serial) return i;
  return -1;
}

TSqlItem* TSqlData::LastOf(const TAmbQuery* Query) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (Item(i)->Query == Query) return Item(i);
  return nullptr;
}

QString TSqlData::StatementText(TAmbQuery* Query, bool ExpandParams, bool InsertComments) {
  QString text = Query->ShownText();
  if (Query->ParamCount() == 0) return text;
  if (ExpandParams || !InsertComments) {
    for (int i = 0; i < Query->ParamCount(); ++i) {
      const TQueryParameter& p = Query->ParamAt(i);
      const qsizetype at = ParamRef(text, p.Name);
      if (at >= 0) text.replace(at, p.Name.size() + 1, Query->ShownLiteral(p.Value));
    }
    return text;
  }
  QString block = QStringLiteral("/* Параметры \n");
  for (int i = 0; i < Query->ParamCount(); ++i) {
    const TQueryParameter& p = Query->ParamAt(i);
    block += p.Name + QStringLiteral(" : ") + Query->ShownLiteral(p.Value) + QLatin1Char('\n');
  }
  return block + QStringLiteral("*/\n") + text;
}

TSqlItem* TSqlData::RecordStart(TAmbQuery* Query, const TQueryRec& Context) {
  auto owned = std::make_unique<TSqlItem>();
  TSqlItem* item = owned.get();
  item->Serial = FNextSerial++;
  item->StartTime = Clock();
  item->Query = Query;
  item->Connection = Query->Connection();
  item->SqlText = Query->ShownText();
  item->Kind = Context.Kind;
  item->Name = Context.Name;
  item->Action = Context.Action;
  Add(std::move(owned));
  const int number = Count();
  item->Visible = PassesFilter(FltRec(), *item, number);
  const QString firstLine = item->SqlText.section(QLatin1Char('\n'), 0, 0).left(200);
  item->Caption = DateTimeText(item->StartTime) + QStringLiteral("  ") + kRunning + QStringLiteral("  ") + firstLine;
  item->StartCaption = item->Caption;
  const QString statement = StatementText(Query, ExpandParams, InsertComments);
  if (!InsertComments) {
    item->DisplayText = statement;
    return item;
  }
  QString head = QStringLiteral("/* Запрос № ") + QString::number(number) + QStringLiteral("  ") + DateTimeText(item->StartTime);
  if (Query->Connection()) head += QStringLiteral("  Алиас ") + Query->Connection()->AliasName();
  head += QStringLiteral(" */\n");
  if (!Context.Kind.isEmpty() || !Context.Name.isEmpty() || !Context.Action.isEmpty()) {
    head += QStringLiteral("/*\n");
    if (!Context.Kind.isEmpty()) head += QStringLiteral("Kind  : ") + Context.Kind + QLatin1Char('\n');
    if (!Context.Name.isEmpty()) head += QStringLiteral("Name  : ") + Context.Name + QLatin1Char('\n');
    if (!Context.Action.isEmpty()) head += QStringLiteral("Action  : ") + Context.Action + QLatin1Char('\n');
    head += QStringLiteral("*/\n");
  }
  item->DisplayText = head + statement;
  return item;
}

TSqlItem* TSqlData::RecordEnd(const TAmbQuery* Query) {
  TSqlItem* item = LastOf(Query);
  if (!item || item->Finished()) return nullptr;
  item->EndTime = Clock();
  const qint64 ms = std::max<qint64>(0, item->DurationMs());
  item->Visible = item->Visible && PassesTime(FltRec(), ms);
  const QString took = QStringLiteral("(Время выполнения ") +
                       QString::asprintf("%02lld:%02lld:%02lld:%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000) +
                       QLatin1Char(')');
  QString caption = item->Caption;
  caption.replace(kRunning, took);
  item->Caption = QStringLiteral(" Запрос № ") + QString::number(IndexOfSerial(item->Serial) + 1) + QStringLiteral("   ") + caption;
  return item;
}

TSqlItem* TSqlData::RecordError(const TAmbQuery* Query, const QString& Message) {
  TSqlItem* item = LastOf(Query);
  if (!item || item->Failed()) return nullptr;
  item->EndTime = Clock();
  item->Visible = true;
  item->ErrorText = Message;
  // From the start caption: a statement that ended before (a later batch of its rows failed)
  // has lost "(Выполняется ...)" already.
  QString rest = item->StartCaption;
  rest.replace(kRunning, QString());
  item->Caption = QStringLiteral(" Запрос № ") + QString::number(IndexOfSerial(item->Serial) + 1) + QStringLiteral("   ") +
                  QStringLiteral(" !Ошибка! ") + rest;
  return item;
}

TSqlItem* TSqlData::RecordNotice(const TAmbVirtualDatabase* Connection, const QString& Text) {
  TSqlItem* target = nullptr;
  for (int i = Count() - 1; i >= 0 && !target; --i)
    if (Item(i)->Connection == Connection && !Item(i)->Finished()) target = Item(i);
  for (int i = Count() - 1; i >= 0 && !target; --i)
    if (Item(i)->Connection == Connection) target = Item(i);
  if (target) target->Notices << Text;
  return target;
}

void TSqlData::DeleteItem(int Index) { Delete(Index); }

void TSqlData::ClearItems() {
  Clear();
  SavedCaptions.clear();
  SavedSerials.clear();
}

// ---------------------------------------------------------------------------------------------

void SetSqlMonitorView(ISqlMonitorView* View) {
  QMutexLocker lock(&SqlMonitorData().Lock);
  GView = View;
}

void SetSqlMonitorRecording(bool On) {
  QMutexLocker lock(&SqlMonitorData().Lock);
  GRecording = On;
}

bool SqlMonitorRecording() {
  QMutexLocker lock(&SqlMonitorData().Lock);
  return GRecording;
}

bool SqlMonitorHooksOn() { return GHooksOn; }
void SetSqlMonitorHooksOn(bool On) { GHooksOn = On; }
void ResetSqlMonitorAutoStart() { GAutoStartChecked = false; }

void MonitorBeforeStatement() {
  if (GAutoStartChecked) return;
  // Windows are made on the main thread, once the program has its main window.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread() || !TAmbApplication::MainForm()) return;
  GAutoStartChecked = true;
  // Without a settings store there is no setting that asks for it: the monitor stays off.
  TAmbSqlIniFile* store = SettingsStore();
  if (!store || !store->ReadBool(QStringLiteral("boot"), QStringLiteral("Monitor"), false)) return;
  if (GHooksOn || ExistingSqlMonitorForm()) return;
  SqlMonitorForm();
  SetSqlMonitorRecording(true);
  GHooksOn = true;
}

void MonitorStatementStart(TAmbQuery* Query) {
  TQueryRec& context = SqlMonContext();
  if (GHooksOn && Query && !Query->SQL().IsEmpty()) {
    TNotice notice;
    try {
      TSqlData& d = SqlMonitorData();
      QMutexLocker lock(&d.Lock);
      if (GView && GRecording) notice.Post(GView, ISqlMonitorView::chStarted, d.RecordStart(Query, context)->Serial);
    } catch (...) {
      // The monitor never disturbs the statement.
    }
    notice.Deliver();
  }
  context = TQueryRec();
}

void MonitorStatementEnd(TAmbQuery* Query) {
  if (!GHooksOn) return;
  TNotice notice;
  try {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    if (!GView) return;
    if (TSqlItem* item = d.RecordEnd(Query)) notice.Post(GView, ISqlMonitorView::chFinished, item->Serial);
  } catch (...) {
  }
  notice.Deliver();
}

void MonitorStatementError(TAmbQuery* Query, const QString& Message) {
  if (!GHooksOn || Message.isEmpty()) return;
  TNotice notice;
  try {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    if (!GView) return;
    if (TSqlItem* item = d.RecordError(Query, Message)) notice.Post(GView, ISqlMonitorView::chFailed, item->Serial);
  } catch (...) {
  }
  notice.Deliver();
}

void MonitorNotice(TAmbVirtualDatabase* Connection, const QString& Text) {
  if (!GHooksOn || Text.isEmpty()) return;
  TNotice notice;
  try {
    TSqlData& d = SqlMonitorData();
    QMutexLocker lock(&d.Lock);
    if (!GView || !GRecording) return;
    if (TSqlItem* item = d.RecordNotice(Connection, Text)) notice.Post(GView, ISqlMonitorView::chNotice, item->Serial);
  } catch (...) {
  }
  notice.Deliver();
}

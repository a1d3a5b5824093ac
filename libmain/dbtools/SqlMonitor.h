#pragma once
#include "DataCollection.h"
#include "TableRec.h"

#include <QtCore/QDateTime>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

class TAmbQuery;
class TAmbVirtualDatabase;

// One recorded statement.
class TSqlItem : public TDataItem {
public:
  // Only compared, never followed: the query may be gone by the time it is looked for.
  const TAmbQuery* Query = nullptr;
  const TAmbVirtualDatabase* Connection = nullptr;
  QString Caption;
  QString StartCaption;
  QString SqlText;
  QString DisplayText;
  QString ErrorText;
  // Server notices received while the statement ran.
  QStringList Notices;
  QString Kind, Name, Action;
  QDateTime StartTime;
  QDateTime EndTime;
  bool Visible = true;
  // Identifies the item across deletions of others (numbers shift, this does not).
  quint64 Serial = 0;

  bool Finished() const { return EndTime.isValid(); }
  bool Failed() const { return !ErrorText.isEmpty(); }
  qint64 DurationMs() const { return Finished() ? StartTime.msecsTo(EndTime) : 0; }
};

// The filter of the monitor's list.
struct TFltRec {
  QString Kind, Name, Action, Find, Numbers;
  // Numbers expanded ("2,5,6,7").
  QString NumberList;
  bool WholeWords = false;
  bool CaseSensitive = false;
  bool Equals = true;
  // 0 none, 1 "=", 2 "<>", 3 ">", 4 "<", 5 ">=", 6 "<=".
  int TimeComp = 0;
  // Seconds of the day.
  int Time = 0;

  bool Active() const;
};
TFltRec& FltRec();

// Expands "2,5-7" into "2,5,6,7"; false for a list holding anything but digits, "-" and ",".
bool ExpandNumberList(const QString& Text, QString& List);
// The item (number Number) passes the filter's texts, numbers and Find.
bool PassesFilter(const TFltRec& Filter, const TSqlItem& Item, int Number);
// A duration passes the filter's time test (whole seconds, 500 ms and more round up).
bool PassesTime(const TFltRec& Filter, qint64 DurationMs);

// Every statement the monitor recorded, in recording order (an item's number is its position
// + 1). One per program; recording runs on the statement's thread under Lock.
class TSqlData : public TDataCollection {
public:
  TSqlData();

  bool ExpandParams = false;
  bool InsertComments = true;
  // The list window's rows (item serials and captions), kept while the window is gone.
  QStringList SavedCaptions;
  std::vector<quint64> SavedSerials;

  QMutex Lock;

  TSqlItem* Item(int Index) const { return static_cast<TSqlItem*>(Items(Index)); }
  // Index of the item with Serial; -1 when gone.
  int IndexOfSerial(quint64 Serial) const;

  // The three recording steps (the caller holds Lock). Start answers the new item; End and
  // Error the item they changed, or null when the query has none.
  TSqlItem* RecordStart(TAmbQuery* Query, const TQueryRec& Context);
  TSqlItem* RecordEnd(const TAmbQuery* Query);
  TSqlItem* RecordError(const TAmbQuery* Query, const QString& Message);
  // The running (else newest) item of Connection; null when none.
  TSqlItem* RecordNotice(const TAmbVirtualDatabase* Connection, const QString& Text);
  void DeleteItem(int Index);
  void ClearItems();

  // The text a statement is shown and saved with (parameters expanded or listed).
  static QString StatementText(TAmbQuery* Query, bool ExpandParams, bool InsertComments);

  // Now, for the recording steps; tests set it to a clock of their own.
  static std::function<QDateTime()> Clock;

private:
  TSqlItem* LastOf(const TAmbQuery* Query) const;
  quint64 FNextSerial = 1;
};
TSqlData& SqlMonitorData();

// What the monitor window hears of the recording, on the window's own thread.
class ISqlMonitorView {
public:
  enum TChange { chStarted, chFinished, chFailed, chNotice };
  virtual ~ISqlMonitorView() = default;
  virtual QObject* ViewObject() = 0;
  virtual void SqlItemChanged(TChange Change, quint64 Serial) = 0;
};
// The window that records (null: none) and its recording status.
void SetSqlMonitorView(ISqlMonitorView* View);
void SetSqlMonitorRecording(bool On);
bool SqlMonitorRecording();

// The hooks the query layer calls (filled by InstallDbToolsHooks).
void MonitorBeforeStatement();
void MonitorStatementStart(TAmbQuery* Query);
void MonitorStatementEnd(TAmbQuery* Query);
void MonitorStatementError(TAmbQuery* Query, const QString& Message);
void MonitorNotice(TAmbVirtualDatabase* Connection, const QString& Text);

// The monitor records (switched on by the auto-start, ToggleSqlMonitor or showing the window).
bool SqlMonitorHooksOn();
void SetSqlMonitorHooksOn(bool On);
// Lets the auto-start check run again (tests).
void ResetSqlMonitorAutoStart();

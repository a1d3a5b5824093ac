#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <functional>

// The three messages of an exchange with the settlement centre's synchronisation server: the
// request the client writes, the reply it reads back, and the call-back the server later writes
// on a connection of its own to the client's listener.

inline constexpr int kSyncRequestSize = 282;
inline constexpr int kSyncReplySize = 204;
// The line that follows the log lines of each call-back group.
inline const QString kSyncLogSeparator = QString(30, QLatin1Char('-'));

// Kinds of a request as the server tells them apart: what is exchanged and in which mode.
enum TSyncKind : qint32 {
  skPaymentsAuto = 0,
  skPaymentsManual = 1,
  skContractsAuto = 2,
  skContractsManual = 3,
};
// Direction: the client hands a packet over, or asks for the one left for it.
enum TSyncDirection : qint32 { sdFetch = 0, sdHandOver = 1 };

struct TSyncRequest {
  QString ComputerName;
  QString Host;
  qint32 Kind = 0;
  qint32 Direction = 0;
  qint32 RegionCode = 0;
  qint32 CallBackPort = 0;
  QUuid Guid;
  // Empty: the 200 bytes stay zero.
  QString Parameter;
};

// The 282 bytes; text fields in windows-1251, each cut so that its terminating zero fits.
QByteArray EncodeSyncRequest(const TSyncRequest& Request);

struct TSyncReply {
  qint32 Status = 0;
  QString Message;
};

// Reads a reply of exactly kSyncReplySize bytes; the message ends at the first zero byte.
TSyncReply DecodeSyncReply(const QByteArray& Bytes);

// Reads the call-back stream as it arrives, in pieces of any size: a result line, a big-endian
// count, that many log lines, and again from the result line. Lines end at LF, a CR before it
// dropped. The parser keeps only the unfinished line; a line of more than MaxLineLength bytes (its
// CR counted), or counts that add up to more than MaxLogLines log lines over the groups of one
// stream, put it in the failed state, in which it takes nothing more (the caller then closes the
// connection; what was reported before stays).
class TSyncCallBackParser {
public:
  TSyncCallBackParser(int MaxLineLength, int MaxLogLines);

  // A result line arrived (empty or not).
  std::function<void(const QString& Result)> OnResult;
  // One log line of the current group.
  std::function<void(const QString& Line)> OnLogLine;
  // The current group's last log line arrived (not called for a count of 0 or less).
  std::function<void()> OnGroupEnd;

  // False once the stream broke a bound.
  bool Feed(const QByteArray& Bytes);
  bool Failed() const { return FFailed; }
  // Nothing of a group is pending: the stream may end here.
  bool AtGroupStart() const { return FState == TState::Result && FLine.isEmpty(); }

private:
  enum class TState { Result, Count, Lines };
  void TakeLine(const QByteArray& Line);
  int FMaxLineLength;
  int FMaxLogLines;
  TState FState = TState::Result;
  QByteArray FLine;
  QByteArray FCount;
  qint64 FLinesLeft = 0;
  qint64 FLogLines = 0;
  bool FFailed = false;
};

/*
 * Turns a request into its fixed 282-byte form, reads the fixed 204-byte reply and parses the
 * call-back stream piece by piece. Integers in the request and the reply are little-endian, but
 * the counts in the call-back stream are big-endian. The parser cycles through result line, count
 * and log lines, keeping its state between Feed calls and reporting through callbacks as soon as a
 * line is complete.
 */
#include "SyncProtocol.h"

#include "TextCodec.h"

#include <QtCore/QtEndian>
#include <cstring>

namespace {

// The fields lie without gaps, so a changed width moves all that follow. The last ones add up to
// the message size: the GUID takes 66 to 81, and the parameter takes 82 to 281.
constexpr int kEventOffset = 0, kEventWidth = 10;
constexpr int kComputerOffset = 10, kComputerWidth = 20;
constexpr int kHostOffset = 30, kHostWidth = 20;
constexpr int kKindOffset = 50;
constexpr int kDirectionOffset = 54;
constexpr int kRegionOffset = 58;
constexpr int kPortOffset = 62;
constexpr int kGuidOffset = 66;
constexpr int kParameterOffset = 82, kParameterWidth = 200;
constexpr int kMessageOffset = 4, kMessageWidth = 200;

// Relies on a zero-filled buffer, since it writes neither a terminator nor padding. A 25-character
// name in a field of 20 is cut to 19 bytes.
void PutText(QByteArray& Buffer, int Offset, int Width, const QString& Text) {
  QByteArray bytes = TTextCodec::Win1251().Encode(Text);
  // The field keeps its terminating zero, which the zero fill already holds.
  bytes.truncate(Width - 1);
  std::memcpy(Buffer.data() + Offset, bytes.constData(), size_t(bytes.size()));
}

void PutInt(QByteArray& Buffer, int Offset, qint32 Value) { qToLittleEndian(Value, Buffer.data() + Offset); }

// The GUID as it lies in memory: the 32-bit and the two 16-bit fields little-endian, then the
// eight bytes as they are.
void PutGuid(QByteArray& Buffer, int Offset, const QUuid& Guid) {
  char* p = Buffer.data() + Offset;
  // For data1 = 0x01020304 the bytes written are 04 03 02 01.
  qToLittleEndian(quint32(Guid.data1), p);
  qToLittleEndian(quint16(Guid.data2), p + 4);
  qToLittleEndian(quint16(Guid.data3), p + 6);
  std::memcpy(p + 8, Guid.data4, 8);
}

}  // namespace

QByteArray EncodeSyncRequest(const TSyncRequest& Request) {
  QByteArray buffer(kSyncRequestSize, '\0');
  PutText(buffer, kEventOffset, kEventWidth, QStringLiteral("EVENT"));
  PutText(buffer, kComputerOffset, kComputerWidth, Request.ComputerName);
  PutText(buffer, kHostOffset, kHostWidth, Request.Host);
  PutInt(buffer, kKindOffset, Request.Kind);
  PutInt(buffer, kDirectionOffset, Request.Direction);
  PutInt(buffer, kRegionOffset, Request.RegionCode);
  PutInt(buffer, kPortOffset, Request.CallBackPort);
  PutGuid(buffer, kGuidOffset, Request.Guid);
  if (!Request.Parameter.isEmpty()) PutText(buffer, kParameterOffset, kParameterWidth, Request.Parameter);
  return buffer;
}

TSyncReply DecodeSyncReply(const QByteArray& Bytes) {
  TSyncReply reply;
  // A short reply gives status 0 and an empty message, the same as a default TSyncReply.
  if (Bytes.size() < kSyncReplySize) return reply;
  reply.Status = qFromLittleEndian<qint32>(Bytes.constData());
  QByteArray message = Bytes.mid(kMessageOffset, kMessageWidth);
  // A message that fills all 200 bytes has no zero and is taken whole.
  const int zero = message.indexOf('\0');
  if (zero >= 0) message.truncate(zero);
  reply.Message = TTextCodec::Win1251().Decode(message);
  return reply;
}

TSyncCallBackParser::TSyncCallBackParser(int MaxLineLength, int MaxLogLines)
    : FMaxLineLength(MaxLineLength), FMaxLogLines(MaxLogLines) {}

bool TSyncCallBackParser::Feed(const QByteArray& Bytes) {
  qsizetype pos = 0;
  while (!FFailed && pos < Bytes.size()) {
    // The count is binary and may itself contain the byte 0x0A, so it is taken by length and never
    // searched for a line end. If three of its bytes come in one piece, they wait in FCount for
    // the fourth.
    if (FState == TState::Count) {
      const qsizetype take = std::min<qsizetype>(4 - FCount.size(), Bytes.size() - pos);
      FCount.append(Bytes.constData() + pos, take);
      pos += take;
      if (FCount.size() < 4) break;
      const qint32 count = qFromBigEndian<qint32>(FCount.constData());
      FCount.clear();
      // The bound holds for all the groups of one connection together.
      if (count > 0 && qint64(count) > FMaxLogLines - FLogLines) {
        // With a bound of 10000 and 9990 lines already announced, a count of 10 passes and 11
        // fails here, before any line of that group is read.
        FFailed = true;
        break;
      }
      if (count > 0) FLogLines += count;
      FLinesLeft = count;
      // A count of 0 or less has no lines, so the next bytes are a result line again and
      // OnGroupEnd is not called.
      FState = count > 0 ? TState::Lines : TState::Result;
      continue;
    }
    const qsizetype lf = Bytes.indexOf('\n', pos);
    const qsizetype end = lf < 0 ? Bytes.size() : lf;
    // A line may not grow past the bound, whether or not its end has come yet.
    if (FLine.size() + (end - pos) > FMaxLineLength) {
      FFailed = true;
      break;
    }
    FLine.append(Bytes.constData() + pos, end - pos);
    // No line end yet: all the bytes are now in FLine, and the next Feed goes on from there.
    if (lf < 0) break;
    pos = lf + 1;
    QByteArray line;
    // The swap empties FLine for the next line before the callbacks run.
    line.swap(FLine);
    if (line.endsWith('\r')) line.chop(1);
    TakeLine(line);
  }
  return !FFailed;
}

// Each line is decoded whole, after its pieces are joined. For a count of 2, FLinesLeft goes 2, 1,
// 0, and on 0 the group end is reported after its last line. A result is reported before the count
// that follows it has been read.
void TSyncCallBackParser::TakeLine(const QByteArray& Line) {
  const QString text = TTextCodec::Win1251().Decode(Line);
  if (FState == TState::Result) {
    if (OnResult) OnResult(text);
    FState = TState::Count;
    return;
  }
  if (OnLogLine) OnLogLine(text);
  if (--FLinesLeft == 0) {
    if (OnGroupEnd) OnGroupEnd();
    FState = TState::Result;
  }
}

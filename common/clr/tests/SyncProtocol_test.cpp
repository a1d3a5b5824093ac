// The request, the reply and the call-back of the synchronisation protocol, byte for byte.
#include "SyncProtocol.h"

#include <QtCore/QUuid>
#include <QtCore/QtEndian>
#include <gtest/gtest.h>

namespace {

const QUuid kGuid(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}"));

// A zero-filled buffer with Bytes (hex) at Offset.
QByteArray Put(QByteArray Buffer, int Offset, const char* Hex) {
  // The bytes overwrite as many as they replace, so the buffer keeps its size as long as Offset
  // plus their length stays inside it.
  const QByteArray bytes = QByteArray::fromHex(Hex);
  Buffer.replace(Offset, bytes.size(), bytes);
  return Buffer;
}

// Bytes not listed stay zero and are compared too, so a case also proves that padding and unused
// fields are clear. Fields whose value is zero may be left out for the same reason.
QByteArray Golden(std::initializer_list<std::pair<int, const char*>> Fields) {
  QByteArray b(kSyncRequestSize, '\0');
  for (const auto& [offset, hex] : Fields) b = Put(b, offset, hex);
  return b;
}

// Text instead of raw bytes, so that a failed comparison prints something that can be read against
// the offsets.
std::string Hex(const QByteArray& B) { return B.toHex(' ').toStdString(); }

struct RequestCase {
  const char* Name;
  TSyncRequest Request;
  QByteArray Expected;
};

TEST(SyncRequest, GoldenBytes) {
  const char* event = "4556454e54";      // "EVENT"
  const char* host = "6d61696e2d73657276";  // "main-serv"
  // The first three groups of kGuid go low byte first (00112233 becomes 33221100, 4455 becomes
  // 5544, 6677 becomes 7766), and the last eight bytes keep their written order.
  const char* guid = "33221100554477668899aabbccddeeff";
  // Numbers take four bytes, low byte first: port 6001 is 0x1771 and is expected as 71 17 00 00 at
  // offset 62. The parameter is text even when it holds a number, so "12" is 31 32 at offset 82.
  const RequestCase cases[] = {
      {"packet for region 7, automatic, 12 hours",
       {QStringLiteral("clerk1"), QStringLiteral("main-serv"), skPaymentsAuto, sdHandOver, 7, 6001, kGuid, QStringLiteral("12")},
       Golden({{0, event}, {10, "636c65726b31"}, {30, host}, {50, "00000000"}, {54, "01000000"}, {58, "07000000"},
               {62, "71170000"}, {66, guid}, {82, "3132"}})},
      {"agreement import, manual mode",
       {QStringLiteral("clerk1"), QStringLiteral("main-serv"), skContractsManual, sdFetch, 12, 0, kGuid, QString()},
       Golden({{0, event}, {10, "636c65726b31"}, {30, host}, {50, "03000000"}, {54, "00000000"}, {58, "0c000000"},
               {66, guid}})},
      // 20 bytes of host: 19 stay, the 20th byte is the terminating zero.
      {"host longer than 19 bytes",
       {QString(), QStringLiteral("sync.centre.example1"), skContractsAuto, sdFetch, 1, 0, kGuid, QString()},
       Golden({{0, event}, {30, "73796e632e63656e7472652e6578616d706c65"}, {50, "02000000"}, {58, "01000000"}, {66, guid}})},
      {"Cyrillic computer name in windows-1251",
       {QStringLiteral("Касса-Ё"), QStringLiteral("main-serv"), skPaymentsManual, sdHandOver, 3, 0, kGuid, QStringLiteral("200")},
       Golden({{0, event}, {10, "cae0f1f1e02da8"}, {30, host}, {50, "01000000"}, {54, "01000000"}, {58, "03000000"},
               {66, guid}, {82, "323030"}})},
  };
  for (const RequestCase& c : cases) {
    const QByteArray bytes = EncodeSyncRequest(c.Request);
    ASSERT_EQ(bytes.size(), kSyncRequestSize) << c.Name;
    EXPECT_EQ(Hex(bytes), Hex(c.Expected)) << c.Name;
  }
}

// Both strings are longer than their fields. The name field covers bytes 10 to 29 and keeps 19
// characters. The parameter field covers 82 to 281 and keeps 199. The last byte of each stays
// zero, so a reader that stops at a zero cannot run into the next field.
TEST(SyncRequest, ParameterAndNamesKeepTheirZero) {
  TSyncRequest r;
  r.ComputerName = QString(40, QLatin1Char('n'));
  r.Parameter = QString(300, QLatin1Char('9'));
  const QByteArray bytes = EncodeSyncRequest(r);
  EXPECT_EQ(bytes.mid(10, 19), QByteArray(19, 'n'));
  EXPECT_EQ(bytes.at(29), '\0');
  EXPECT_EQ(bytes.mid(82, 199), QByteArray(199, '9'));
  EXPECT_EQ(bytes.at(281), '\0');
}

TEST(SyncReply, StatusAndMessageToTheFirstZero) {
  struct Case {
    const char* Name;
    QByteArray Bytes;
    qint32 Status;
    QString Message;
  };
  // Overwriting the first four bytes leaves 200 bytes of text with no zero among them, so decoding
  // has to stop at the end of the buffer.
  QByteArray full(kSyncReplySize, 'x');
  full.replace(0, 4, QByteArray::fromHex("02000000"));
  // In the first case the two ff bytes after the zero must not reach the message. The status is
  // signed and low byte first, so fe ff ff ff reads as -2.
  const Case cases[] = {
      {"status 1 with a Cyrillic message", Put(QByteArray(kSyncReplySize, '\0'), 0, "01000000cff0e8edfff2ee00ffff"), 1,
       QStringLiteral("Принято")},
      {"negative status, no message", Put(QByteArray(kSyncReplySize, '\0'), 0, "feffffff"), -2, QString()},
      {"message without a zero takes all 200 bytes", full, 2, QString(200, QLatin1Char('x'))},
  };
  for (const Case& c : cases) {
    const TSyncReply r = DecodeSyncReply(c.Bytes);
    EXPECT_EQ(r.Status, c.Status) << c.Name;
    EXPECT_EQ(r.Message, c.Message) << c.Name;
  }
}

// What a parser reported, as one text: "R:" result, "L:" log line, "E" group end.
struct Recorder {
  // The handlers hold this object's address, so it has to stay in place for as long as the parser
  // is fed.
  explicit Recorder(TSyncCallBackParser& P) {
    P.OnResult = [this](const QString& S) { Events << QStringLiteral("R:") + S; };
    P.OnLogLine = [this](const QString& S) { Events << QStringLiteral("L:") + S; };
    P.OnGroupEnd = [this] { Events << QStringLiteral("E"); };
  }
  QStringList Events;
};

QByteArray Count(qint32 N) {
  char b[4];
  qToBigEndian(N, b);
  return QByteArray(b, 4);
}

TEST(SyncCallBack, GroupsInPiecesOfAnySize) {
  // Lines end in CR LF or in LF alone, and neither ending reaches the reported text. The middle
  // group has an empty result and count 0: it reports "R:" but no "E", as group end is reported
  // after log lines.
  const QByteArray stream = QByteArray("Done\r\n") + Count(2) + "one\r\ntwo\n" + "\n" + Count(0) + "Second \xd0\xe5\xe7\r\n" +
                            Count(1) + "\xf1\xf2\xf0\xee\xea\xe0\r\n";
  const QStringList expected = {"R:Done", "L:one", "L:two", "E", "R:", "R:Second Рез", "L:строка", "E"};
  // Pieces of 1 split every CR LF pair and every count, and 1000 passes the whole stream in one
  // call. The events must be the same in each case.
  for (int piece : {1, 2, 3, 7, 1000}) {
    TSyncCallBackParser parser(100, 10);
    Recorder rec(parser);
    for (int i = 0; i < stream.size(); i += piece) ASSERT_TRUE(parser.Feed(stream.mid(i, piece))) << piece;
    EXPECT_EQ(rec.Events, expected) << "pieces of " << piece;
    EXPECT_TRUE(parser.AtGroupStart()) << piece;
  }
}

TEST(SyncCallBack, BoundsStopTheStream) {
  struct Case {
    const char* Name;
    QByteArray Stream;
    bool Ok;
    QStringList Events;
  };
  // The bounds are 10 for both a line and the number of log lines. Eleven bytes without a line end
  // are refused at once, without waiting for the end. Log lines add up over groups: 6 and then 5
  // make 11, so the stream stops at the second count, after "R:b" was reported. Exactly 10
  // characters still pass.
  const Case cases[] = {
      {"result line over the bound without its end", QByteArray(11, 'a'), false, {}},
      {"log line over the bound", QByteArray("ok\n") + Count(2) + "short\n" + QByteArray(20, 'b') + "\n", false,
       {"R:ok", "L:short"}},
      {"count over the bound", QByteArray("ok\n") + Count(11) + "x\n", false, {"R:ok"}},
      {"groups together over the bound", QByteArray("a\n") + Count(6) + "1\n2\n3\n4\n5\n6\n" + "b\n" + Count(5), false,
       {"R:a", "L:1", "L:2", "L:3", "L:4", "L:5", "L:6", "E", "R:b"}},
      {"line of exactly the bound", QByteArray("0123456789\n") + Count(0), true, {"R:0123456789"}},
  };
  for (const Case& c : cases) {
    TSyncCallBackParser parser(10, 10);
    Recorder rec(parser);
    const bool ok = parser.Feed(c.Stream);
    EXPECT_EQ(ok, c.Ok) << c.Name;
    EXPECT_EQ(rec.Events, c.Events) << c.Name;
    if (!ok) {
      // After a refusal the parser stays stopped: further input is refused as well and reports
      // nothing.
      EXPECT_FALSE(parser.Feed("more\n")) << c.Name;
      EXPECT_EQ(rec.Events, c.Events) << c.Name;
    }
  }
}

TEST(SyncCallBack, NegativeCountAddsNoLines) {
  TSyncCallBackParser parser(100, 10);
  Recorder rec(parser);
  // A count of -5 acts like 0, so "next" is taken as the result line of a new group and no group
  // end is reported.
  ASSERT_TRUE(parser.Feed(QByteArray("r\n") + Count(-5) + "next\n"));
  EXPECT_EQ(rec.Events, (QStringList{"R:r", "R:next"}));
}

}  // namespace

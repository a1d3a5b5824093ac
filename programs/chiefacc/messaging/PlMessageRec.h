#pragma once
#include "AmbContainers.h"
#include "DataCollection.h"
#include "LogRecCustom.h"

#include <QtCore/QStringList>

class TAmbQuery;
class TAmbDBGrid;

// One stored mail-like message of PlMessages. Every insert stamps the program and computer it is
// made in and takes the server's time as RegDate; a message to several users is stored once per
// recipient, all rows of one sending sharing GrpCode. DstCodes travels in memory when the table
// lacks the column.
class TPlMessageRec : public TLogRecCustom {
public:
  explicit TPlMessageRec(const QString& DatabaseName = QString());
  TPlMessageRec(const TPlMessageRec& Source);

  // The next update writes the server's time into RegDate (the sending time).
  bool ServerRegDate = false;

  void GetValueLiteral(const TFldRec* Field, QString& Text) override;
  void GetReturningList(QString& Text) const override;
  // The key as "{…}", empty for a record not stored.
  QString KeyText() const;
  QString Str(const char* Name) const;
  int Int(const char* Name) const;
  void SetStr(const char* Name, const QString& Value);
  void SetInt(const char* Name, int Value);

protected:
  bool DoInsert() override;

private:
  void SetUp();
};

// A user with the keys of his live listener registrations.
class TUserItem : public TDataItem {
public:
  int UsrCode = 0;
  QString UsrName;
  bool Online = false;
  QStringList MesIDs;
  void LoadFromFields(const std::vector<TField*>& Fields) override;
};

// The users of UsrList with their registrations whose program session is still alive in this
// database, one statement over AmbProcInfo and AmbMessageWait.
class TUsersList : public TDataCollection {
public:
  TUsersList();
  bool Load() override;
  void PrepareQuery() override;
  TDataItem* AddFromRow() override;
  TUserItem* GetItem(int Index) const { return static_cast<TUserItem*>(Items(Index)); }
  TUserItem* FindUser(int UsrCode) const;

private:
  int FLastCode = 0;
  bool FHasLast = false;
  TUserItem* FLastItem = nullptr;
};

TUsersList* UsersList();

// Stores the message and its copies for the further recipients (DstCodes/DstNames) as sent, in
// one transaction with the server's time; the recipients are told after the commit. False (the
// record left a draft as it was) when any of it failed.
bool SendPlMessage(TPlMessageRec& Rec);
// One instant note "User Message" / "GUID: {…}" per live registration of the recipient.
void NotifyRecipient(const QString& MessageId, int DstUsrCode, int SrcUsrCode);
// One read-log row for the current user, unless he is the sender on the computer he wrote on.
void WriteReadLog(TAmbQuery* Query, const QString& MessageId, int SrcUsrCode, const QString& SrcCompName);
// Target := the answer to Source (Target may be Source): back to the sender's program and
// computer, "RE:" before the subject, a draft.
void PrepareReply(const TPlMessageRec& Source, TPlMessageRec& Target);
// The copies' name list without the name at Skip, the main recipient first: item by item, so
// that a name never cuts a longer one.
QString OtherRecipients(const QString& MainName, const QStringList& Names, int Skip);
// Header of the message list: every column's caption wrapped and centred.
void SetGridHeaderWordWrap(TAmbDBGrid* Grid, bool WordWrap);

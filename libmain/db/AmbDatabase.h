#pragma once
#include "AmbDateTime.h"
#include "AmbVariant.h"
#include "RefRegList.h"
#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
class TAmbQuery;
class TUsrRights;
class TIniData;

// One connection of the suite to its PostgreSQL database, built from an alias of Aliases.ini or
// a .udl data-link file. Its session (temporary tables, transactions) lives on one libpq
// connection; lists over base tables may read through a second one (ListsHandle).
class TAmbVirtualDatabase {
public:
  TAmbVirtualDatabase();
  virtual ~TAmbVirtualDatabase();
  TAmbVirtualDatabase(const TAmbVirtualDatabase&) = delete;
  TAmbVirtualDatabase& operator=(const TAmbVirtualDatabase&) = delete;

  QString DatabaseName;  // queries find the connection by this name

  const QString& AliasName() const { return FAliasName; }
  void SetAliasName(const QString& value);
  const QString& LoginName() const { return FLoginName; }
  void SetLoginName(const QString& value);
  const QString& Password() const { return FPassword; }
  void SetPassword(const QString& value);
  bool WithRights() const { return FWithRights; }
  void SetWithRights(bool value);

  // The connection string (";"-separated Name=Value, or FILE NAME=<udl>) and its parameters.
  QString ConnectionString;
  QStringList Params;
  int CommandTimeout = 300;    // seconds a statement may run
  int ConnectionTimeout = 60;  // seconds to open the connection

  QString ServerVersion, ServerName, DbName;
  bool ConnectionLost = false;  // the user declined to reconnect after a lost connection
  bool Reconnecting = false;

  bool Connected() const;
  void Open();
  void Close();
  void SetConnected(bool value) { value ? Open() : Close(); }
  // Closes and opens again keeping user fields and rights (the runner's reconnect).
  void Reconnect();

  void CheckClosed() const;
  void ParseConnectionParams();
  // Always true here: the suite's own server; kept for callers that ask.
  bool IsSqlServer() const { return true; }
  int ServerVersionKind() const { return 3; }
  bool IsIntegratedSecurity() const;
  // libpq conninfo built from Params, LoginName and Password (values quoted).
  QString ConnInfo() const;
  // Value of a parameter (ignoring case), empty when absent.
  QString ParamValue(const QString& name) const;

  PGconn* Handle() const { return FConn; }
  // Consumes what an earlier pipeline left on the connection, so a new command may be sent.
  void FinishPending();
  // Marks that a pipeline is in flight (its COMMIT and sync are still to be read).
  void SetPending(bool value) { FPending = value; }
  bool Pending() const { return FPending; }
  // A new name for a server cursor of this connection.
  QByteArray NewCursorName();
  // Callbacks run after a reconnect gave the connection a new session (temporary tables gone).
  int AddSessionRebuilt(std::function<void(TAmbVirtualDatabase&)> callback);
  void RemoveSessionRebuilt(int id);
  // Increases with every new server session, so data sets can tell their cursor is gone.
  int SessionNumber() const { return FSessionNumber; }

  // The connection lists read through: started in the background when this one opens (the
  // server makes its session while the program goes on), finished on first use with the same
  // parameters and settings, closed with this one. A list's held cursor materialises there at COMMIT while
  // the workstation's own connection answers at once. Null when it cannot be made.
  PGconn* ListsHandle();
  // The lists connection when it is still the one numbered Session, else null.
  PGconn* ListsHandleOf(int session) const;
  int ListsSession() const { return FListsSession; }
  void SetListsPending(bool value) { FListsPending = value; }
  // As FinishPending for the lists connection.
  void FinishListsPending();
  // Finishes the lists connection's pending COMMIT when it has arrived; true while it has not.
  bool ListsBusy();
  // Drops the lists connection (lost, or this connection closes); its cursors report lost.
  void CloseLists();

protected:
  virtual void DoConnect();
  virtual void DoDisconnect();
  // The session settings, run on every connect and reconnect.
  void RunSessionSettings();
  // Runs a statement of the connect sequence with text parameters; rows as text.
  std::vector<QStringList> ConnectQuery(const QString& sql, const QStringList& params = {});
  void OpenRaw();

private:
  void StartLists();
  // Takes the started lists connection as far as it goes within TimeoutMs; the connection once
  // made, null while it is not (FListsStarting kept) or when it failed (FListsStarting gone).
  PGconn* AdvanceLists(int TimeoutMs);
  // The lists connection's settings on a made connection; false when the server refused them.
  bool SetUpLists(PGconn* Conn);

  QString FAliasName, FLoginName, FPassword;
  bool FWithRights = false;
  PGconn* FConn = nullptr;
  bool FPending = false;
  PGconn* FListsConn = nullptr;
  // The lists connection while it is still being made, and what its last step waits for.
  PGconn* FListsStarting = nullptr;
  int FListsStartWait = 0;
  bool FListsPending = false;
  bool FListsFailed = false;  // could not be made in this session: not tried again
  int FListsSession = 0;
  int FCursorCounter = 0;
  int FSessionNumber = 0;
  int FRebuiltCounter = 0;
  std::vector<std::pair<int, std::function<void(TAmbVirtualDatabase&)>>> FRebuilt;
};

// The connection the programs use: it learns who the user is and registers the process.
class TAmbDatabase : public TAmbVirtualDatabase {
public:
  TAmbDatabase();
  ~TAmbDatabase() override;

  bool UsrExist = false;
  bool ErrOnNoUsr = true;
  bool RightsExist = false;

  int SqlUserId = 0;
  QString SqlUserName;
  int UsrCode = 0;
  QString ShrName;
  QString UsrComm;
  int GId = 0;
  QString GName;
  bool IsGrp = false;
  int GrpCode = 0;
  QString GrpName;
  bool IsAdmin = false;
  Variant EmpCode;
  bool EmpCodeIsGuid = false;
  bool EmpExist = false, EmpCodeExist = false, ShrNameExist = false, IsGrpExist = false, CommExist = false;
  int Spid = 0;
  TDateTime LoginTime;
  QString LoginTimeText;  // the server's exact backend start, for comparisons on the server

  int GetUserCode() const { return UsrExist ? UsrCode : SqlUserId; }
  QString GetUserName() const { return SqlUserName.isEmpty() ? LoginName() : SqlUserName; }
  QString GetShortUserName() const { return UsrExist ? ShrName : GetUserName().left(8); }
  QString GetUserFullName() const { return UsrExist ? UsrComm : GetUserName(); }

  // Notifications after the server-information and user-information steps (Name=Value lines).
  std::function<void(TAmbDatabase&, const QStringList&)> OnServerInfo, OnUserInfo;
  // The database's reference objects.
  TRefListClass& RefList() { return *FRefList; }

  // The user's rights, loaded after every connect (WithRights and the rights tables present)
  // and dropped at disconnect; a reconnect keeps them.
  TUsrRights& Rights() { return *FRights; }
  // The workstation settings by work group, made on first use and bound to DatabaseName at
  // every connect.
  TIniData& GetIniData();

protected:
  void DoConnect() override;
  void DoDisconnect() override;

private:
  void ClearUserFields();
  void ReadServerInfo();
  void RegisterProcessInfo();
  void ReadUserInfo();
  std::unique_ptr<TRefListClass> FRefList;
  std::unique_ptr<TUsrRights> FRights;
  std::unique_ptr<TIniData> FIniData;
  friend class TAmbVirtualDatabase;
};

// The process-wide list of connections, looked up by DatabaseName.
class TAmbDatabaseList {
public:
  void Add(TAmbVirtualDatabase* db);
  void Remove(TAmbVirtualDatabase* db);
  int Count() const;
  TAmbVirtualDatabase* Items(int index) const;
  TAmbVirtualDatabase* First() const;
  // The first member whose DatabaseName equals Name ignoring case; First for an empty name.
  TAmbVirtualDatabase* FindDatabase(const QString& name) const;
  void CloseAll();

private:
  mutable QMutex FLock;
  std::vector<TAmbVirtualDatabase*> FItems;
};

TAmbDatabaseList& DatabaseList();
// The program's main database, made on first call ("Database").
TAmbDatabase* CurrentDatabase();
// Frees the main database (program end, tests).
void FreeCurrentDatabase();
// Puts Db in the place of the current database and answers the one that was there (null when
// none was made yet). The start switches it to a section's database for a while and puts the
// previous one back.
TAmbDatabase* ExchangeCurrentDatabase(TAmbDatabase* Db);
TAmbDatabase* FindAmbDatabase(const QString& name);
QString CurrentDatabaseName();
QString CurrentAliasName();
// The program file's name without folder and extension.
QString ProgramBaseName();
// The computer name, or "Unknown station #" and a random number when it cannot be read.
QString LocalStationName();
// Reads a .udl data-link file (UTF-16LE): the initialisation string after its marker line.
QString ReadUdlFile(const QString& fileName);

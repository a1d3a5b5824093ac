#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "RegistryFiles.h"

#include <QtCore/QStringList>
#include <optional>

class TAmbQuery;

// The stored side of registries (AgrBnkHdr, AgrBnk; for contracts AgrElPayHdr, AgrElPayLst): a new registry with its
// lines built from payer balances, a received file stored, the payments of a received registry.
// Each is one transaction: a registry is never half stored and its payers never paid twice.

// Registry directions (FlgDir).
enum : int { kRegReceived = 1, kRegSent = 2, kRegTerminated = 3 };

// What the parameter filter of a new registry and the section's settings ask of it.
struct TRegistryParams {
  int FlgDir = kRegSent;
  TDateTime Date;  // "Дата": bills, payments (sent) or terminations (terminated) up to this day
  std::optional<std::pair<TDateTime, TDateTime>> AgrDate;  // "Дата договора" when on
  std::optional<std::pair<Currency, Currency>> KeepRest;   // "Неотправляемый остаток" when on
  std::optional<std::pair<Currency, Currency>> Rest;       // "Остаток" of terminated registries when on
  int PaymentType = 0;  // "Типы платежей": 0 all, 1 guarding, 2 false alarms
  bool HasPlace = true;
  bool ZeroSum = false;
  int Type = 0;
  int TypeDel = 0;
  int Service = 0;
  double OuPrcFGUP = 0;
  double OuPrcTown = 0;
  // A contract e-payment registry (AgrElPayHdr, AgrElPayLst).
  bool Contract = false;
};

// A registry statement on Q, closed before: executed (and closed again) or opened.
void ExecRegistrySql(TAmbQuery* Q, const QString& Sql);
void OpenRegistrySql(TAmbQuery* Q, const QString& Sql);

// The header and line tables of a family.
QString RegistryHdrTable(bool Contract);
QString RegistryLineTable(bool Contract);

// The caption of a registry's header window by direction and payment system.
QString RegistryKindText(int FlgDir, int SysKind);
// "Система "Город"" for 0, "Сбербанк" for 1.
QString PaymentSystemText(int SysKind);

// The places a new registry covers, the main one first.
QStringList RegistryPlaces(const TRegistryParams& P);

// Inserts the header and its lines in one transaction; the new key (0 when nothing was made:
// the failure has been shown).
int CreateRegistry(TAmbQuery* Query, const TRegistryParams& P);
// The address of each row's contract AghCode from its first object: town, street, building and
// the flat when there is one, where Address is still empty.
void FillContractAddress(TAmbQuery* Query, const QString& Table);
// The lines of the header Key, set-based over temporary tables dropped on every path.
void FillOutgoingLines(TAmbQuery* Query, int Key, const TRegistryParams& P);

// The outgoing file of a stored registry: the payers ordered by name, sums per Analitic.
TOutgoingRegistry ReadOutgoingRegistry(TAmbQuery* Query, int Key, bool Analitic, bool HasPlace, bool Contract = false);

// Stores a file read whole: the header (FlgDir 1, PayPacket "-1", today when the file gave no
// date) and its rows in one transaction. 0, nothing stored, when the file held no line.
int StoreIncomingRegistry(TAmbQuery* Query, const TIncomingRegistry& R, int Type, int Service, bool HasReeNum,
                          bool HasPlace, bool Contract = false);

struct TImportResult {
  std::vector<int> Keys;  // the registries stored, in the order of the files
  // A line had a bad code or amount: the run stopped after storing that file.
  bool ReadErrors = false;
};
// Reads and stores the files in turn, each whole before anything of it is written, each in a
// transaction of its own; stops after the first file whose lines carried errors.
TImportResult ImportRegistryFiles(TAmbQuery* Query, const QStringList& Files, const TIncomingOptions& Options, int Type,
                                  int Service, bool HasReeNum, bool HasPlace, bool Contract = false);

// Payments with this packet exist (FlgDir 0).
bool PacketHasPayments(TAmbQuery* Query, const QString& Packet);
// The packet of a registry's payments: its PayPacket, its key when that is 0 or -1, the greatest
// numeric packet + 1 when that one is taken. Call inside the transaction that takes it.
int NextPacketNumber(TAmbQuery* Query, int Key, const QString& PayPacket);

struct TGenerateParams {
  TDateTime PayDate;
  int LegalCode = 0;  // the current legal entity
  int PayType = 0;
  int BudCode = 0;    // 0 when the workstation works without budgets
  double InPrcTown = 0;
  double InPrcFGUP = 0;
  QString Place = QStringLiteral("flat");
};

struct TGenerateResult {
  bool Done = false;
  int Packet = 0;
  int Payments = 0;
  bool MissingCode = false;
  bool ZeroSum = false;
  // "Были ошибки:" with its reasons; empty when none.
  QString ErrorsText() const;
};

// Makes the payments of the received registry Key in one transaction: the packet is numbered
// under a point (AmbSerialize) and stored in the header, a line without a payer or with a zero sum is
// skipped. Any failure leaves no payment (and is raised).
TGenerateResult GeneratePayments(TAmbQuery* Query, int Key, const TGenerateParams& P);

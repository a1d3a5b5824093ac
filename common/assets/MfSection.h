#pragma once
#include "RecArmSection.h"

#include <memory>
#include <QtCore/QHash>
#include <optional>

class TSqlTStrings;

// The workstation section "Assets": the workplace whose cards make the register, the bill
// defaults, and what the optional columns of the asset tables say about the database.
class TMfSection : public TRecArmSection {
public:
  TMfSection();
  ~TMfSection() override;

  QString Place() const;
  void SetPlace(const QString& Value);
  // "Bill params by default" of MFIniFile, loaded on first use.
  TSqlTStrings* BillDefaults();
  // An integer bill default: empty or non-numeric text counts as 0.
  int BillDefaultInt(const QString& Key);

  // MFMove has DbPlace and KrPlace, and MFLoss has Place.
  bool HasPlaceColumns();
  bool HasNoOborColumn();
  bool HasLocationColumn();
  // The declared width of MFCard.InvNum.
  int InvNumWidth();

  void DeclareFields() override;

private:
  std::unique_ptr<TSqlTStrings> FBillDefaults;
  std::optional<bool> FPlaceColumns, FNoObor, FLocation;
  int FInvNumWidth = -1;
};

// The section "Assets" of the current workstation; null without one.
TMfSection* SectionAssets();

// The signatories of the printed forms, kept in the settings store under "MfRepSect" and
// written the moment a setter gets a different value.
class TMfRepCfg {
public:
  TMfRepCfg();

  QString Get(const QString& Key) const;
  // Compared ignoring case, except for the numbered members (exactly).
  void Set(const QString& Key, const QString& Value, bool Exact = false);

  QString BuhDol() const { return Get(QStringLiteral("BuhDol")); }
  QString BuhFIO() const { return Get(QStringLiteral("BuhFIO")); }
  QString BossDol() const { return Get(QStringLiteral("BossDol")); }
  QString BossFio() const { return Get(QStringLiteral("BossFio")); }
  QString MainDol() const { return Get(QStringLiteral("MainDol")); }
  QString MainFIO() const { return Get(QStringLiteral("MainFIO")); }
  QString AdoptDol() const { return Get(QStringLiteral("AdoptDol")); }
  QString AdoptFIO() const { return Get(QStringLiteral("AdoptFIO")); }
  QString YieldDol() const { return Get(QStringLiteral("YieldDol")); }
  QString YieldFIO() const { return Get(QStringLiteral("YieldFIO")); }
  QString RabDol() const { return Get(QStringLiteral("RabDol")); }
  QString RabFIO() const { return Get(QStringLiteral("RabFIO")); }
  QString AccBuild() const { return Get(QStringLiteral("AccBuild")); }
  void SetBuhDol(const QString& V) { Set(QStringLiteral("BuhDol"), V); }
  void SetBuhFIO(const QString& V) { Set(QStringLiteral("BuhFIO"), V); }
  void SetBossDol(const QString& V) { Set(QStringLiteral("BossDol"), V); }
  void SetBossFio(const QString& V) { Set(QStringLiteral("BossFio"), V); }
  void SetMainDol(const QString& V) { Set(QStringLiteral("MainDol"), V); }
  void SetMainFIO(const QString& V) { Set(QStringLiteral("MainFIO"), V); }
  void SetAdoptDol(const QString& V) { Set(QStringLiteral("AdoptDol"), V); }
  void SetAdoptFIO(const QString& V) { Set(QStringLiteral("AdoptFIO"), V); }
  void SetYieldDol(const QString& V) { Set(QStringLiteral("YieldDol"), V); }
  void SetYieldFIO(const QString& V) { Set(QStringLiteral("YieldFIO"), V); }
  void SetRabDol(const QString& V) { Set(QStringLiteral("RabDol"), V); }
  void SetRabFIO(const QString& V) { Set(QStringLiteral("RabFIO"), V); }
  void SetAccBuild(const QString& V) { Set(QStringLiteral("AccBuild"), V); }

  // Members 1 to 9.
  static QString MemberPrefix(int N);
  QString MemberDol(int N) const { return Get(MemberPrefix(N) + QStringLiteral("Dol")); }
  QString MemberFIO(int N) const { return Get(MemberPrefix(N) + QStringLiteral("FIO")); }
  void SetMemberDol(int N, const QString& V) { Set(MemberPrefix(N) + QStringLiteral("Dol"), V, true); }
  void SetMemberFIO(int N, const QString& V) { Set(MemberPrefix(N) + QStringLiteral("FIO"), V, true); }
  // Position and name joined by a blank only when both are given.
  QString Head() const;
  QString Member(int N) const;

private:
  QHash<QString, QString> FValues;
};

// The one signatories object of the run, made on first use.
TMfRepCfg* MfRepCfg();

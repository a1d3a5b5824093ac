#pragma once
#include "ActSides.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDataSet;

// The small text routines of the asset document forms.

// "/ name /" for a signature line; an empty name stays empty.
QString SlashWrap(const QString& Name);

// The saved texts of one form in the section "MfRepSect": every key is read once, when the
// holder is made, and written only when it really changes.
class TMfRepTexts : public QObject {
  Q_OBJECT
public:
  explicit TMfRepTexts(const QStringList& Keys, QObject* Owner = nullptr);

  QString Value(const QString& Key) const;
  // A change of letter case alone is neither held nor written.
  void StoreValue(const QString& Key, const QString& NewValue);

private:
  QHash<QString, QString> FValues;
};

class TMfNakl_M11RepCfg : public TMfRepTexts {
  Q_OBJECT
public:
  TMfNakl_M11RepCfg();
  QString Kogo() const { return Value(QStringLiteral("Kogo")); }
  QString Treb() const { return Value(QStringLiteral("Treb")); }
  QString Razr() const { return Value(QStringLiteral("Razr")); }
  QString RazrG() const { return Value(QStringLiteral("RazrG")); }
  QString OtpustilDol() const { return Value(QStringLiteral("OtpustilDol")); }
  QString OtpustilFio() const { return Value(QStringLiteral("OtpustilFio")); }
  QString PolutsilDol() const { return Value(QStringLiteral("PolutsilDol")); }
  QString PolutsilFio() const { return Value(QStringLiteral("PolutsilFio")); }
  void SetKogo(const QString& V) { StoreValue(QStringLiteral("Kogo"), V); }
  void SetTreb(const QString& V) { StoreValue(QStringLiteral("Treb"), V); }
  void SetRazr(const QString& V) { StoreValue(QStringLiteral("Razr"), V); }
  void SetRazrG(const QString& V) { StoreValue(QStringLiteral("RazrG"), V); }
  void SetOtpustilDol(const QString& V) { StoreValue(QStringLiteral("OtpustilDol"), V); }
  void SetOtpustilFio(const QString& V) { StoreValue(QStringLiteral("OtpustilFio"), V); }
  void SetPolutsilDol(const QString& V) { StoreValue(QStringLiteral("PolutsilDol"), V); }
  void SetPolutsilFio(const QString& V) { StoreValue(QStringLiteral("PolutsilFio"), V); }
};

// The act texts shared by the OS-1 and OS-4 windows; each window has a holder of its own.
class TMfActRepCfg : public TMfRepTexts {
  Q_OBJECT
public:
  TMfActRepCfg();
  QString Osnovanie() const { return Value(QStringLiteral("Osnovanie")); }
  QString ResOsm() const { return Value(QStringLiteral("ResOsm")); }
  QString PerPrilDoc() const { return Value(QStringLiteral("PerPrilDoc")); }
  QString ResSpis() const { return Value(QStringLiteral("ResSpis")); }
  void SetOsnovanie(const QString& V) { StoreValue(QStringLiteral("Osnovanie"), V); }
  void SetResOsm(const QString& V) { StoreValue(QStringLiteral("ResOsm"), V); }
  void SetPerPrilDoc(const QString& V) { StoreValue(QStringLiteral("PerPrilDoc"), V); }
  void SetResSpis(const QString& V) { StoreValue(QStringLiteral("ResSpis"), V); }
};

class TMfOS_1RepCfg : public TMfActRepCfg {
  Q_OBJECT
};

class TMfOS_4BRepCfg : public TMfActRepCfg {
  Q_OBJECT
};

class TMfOS_1BRepCfg : public TMfRepTexts {
  Q_OBJECT
public:
  TMfOS_1BRepCfg();
  QString CelPered() const { return Value(QStringLiteral("CelPered")); }
  QString ZaklCom() const { return Value(QStringLiteral("ZaklCom")); }
  void SetCelPered(const QString& V) { StoreValue(QStringLiteral("CelPered"), V); }
  void SetZaklCom(const QString& V) { StoreValue(QStringLiteral("ZaklCom"), V); }
};

// One holder of each per run, made on first use.
TMfNakl_M11RepCfg* NaklM11Cfg();
TMfOS_1RepCfg* OS1Cfg();
TMfOS_4BRepCfg* OS4BCfg();
TMfOS_1BRepCfg* OS1BCfg();
// Frees the holders (the end of the run; tests start again from the store).
void FreeMfFormCfgs();

#pragma once
#include <QtCore/QString>

class TAmbIniFile;

// The program update from an FTP server: the file of the running program's name is fetched
// from the configured host and folder and replaces the update copy (boot/UpdateFromFile); the
// running program takes it over at its next start (SelfUpdateFromFile).

// Section "boot" of the settings store, each value trimmed, the FTP keys with the program's
// defaults. The password is kept protected and comes back in clear only here.
struct TFtpUpdateSettings {
  QString UpdateFile;
  QString Host;
  QString UserName;
  QString Password;
  QString Dir;
};
TFtpUpdateSettings ReadFtpUpdateSettings();
// Writes the FTP password in its protected form into Store (the program's settings when null);
// an empty password removes the key. The settings window and every other writer go through here.
void WriteFtpPassword(const QString& Password, TAmbIniFile* Store = nullptr);

// The settings store exists and names an update copy and an FTP host.
bool FtpUpdateConfigured();
// True when the update copy was replaced by the file from the FTP server. The download must
// have the size the server gives for it, and match its ".MD5" file when the server has one;
// otherwise nothing is replaced.
bool UpdateFromFtp();

// Connects to the settings' host as their user and enters their folder when one is given;
// EAmbError with the reason otherwise. It uses the update's time-outs (ReadTimeout in
// milliseconds replaces the reply time-out when not negative).
void FtpTestConnection(const TFtpUpdateSettings& Settings, int ReadTimeout = -1);

#pragma once
#include "AmbDateTime.h"
#include "RefClass.h"
#include "TableRec.h"

#include <QtCore/QString>

inline constexpr int kUserRef = 98;

// A row of the users' list; it can also be made on the current database directly.
// Its delete takes the user's rights rows with it, in one statement.
class TUslRec : public TTableRec {
public:
  static std::unique_ptr<TUslRec> CreateOnCurrent();

protected:
  bool DoDelete() override;
};

// Reference 98, "Пользователи": view only by default, no duplicates.
class TUslRef : public TRefClass {
public:
  TUslRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  int GetDefaultAccessLevel() const override { return 1; }
};

TUslRef* UserRef();
// Reads the user's row into the reference's record.
bool FindUser(int UserCode);
// "(short) full", or the one name when they are equal or the short one is empty; empty for an
// unknown user.
QString UserText(int UserCode);
// Another user (not OwnCode) has Login, compared ignoring case as the unique index does.
bool UserLoginUsed(const QString& Login, int OwnCode);
// The date (when not zero) and the user's text, joined by a space.
QString DateAndUserText(int UserCode, TDateTime Date);

void ResetUserRefState();

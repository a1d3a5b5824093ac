#pragma once
#include "AmbSqlIniFile.h"
#include "CashRefs.h"
#include "CashTestSupport.h"
#include "EntryPagesFixture.h"
#include "KasSection.h"

#include <QtCore/QTemporaryDir>

namespace cashtest {

// The cash order window tests: the entry pages' workstation with settings files of its own and
// the cash section of ProgramVariant open on the seeded tables.
class KasOrdWindowTest : public entrytest::EntryPagesTest {
protected:
  void SetUp() override {
    EntryPagesTest::SetUp();
    ResetCashRefs();
    ASSERT_TRUE(Dir.isValid());
    ASSERT_TRUE(OpenSettingsStore(Dir.path()));
    OpenUserSettingsFile();
    Seed();
    Kas = static_cast<TKasSection*>(Arm->AddSection(KasSectionClass(ProgramVariant()), QStringLiteral("KASSA")));
    Kas->SetDatabase(Db);
    ASSERT_TRUE(Kas->Open());
  }
  void TearDown() override {
    Forms.clear();
    Orders.clear();
    ResetCashRefs();
    FreeSettingsStore();
    EntryPagesTest::TearDown();
  }
  // The tables the cases start from, written before the section opens.
  virtual void Seed() = 0;
  virtual TKasVariant ProgramVariant() const { return TKasVariant::Advance; }
  TFormKasOrd* Open(TKasOrdRec* Rec, int Mode) { return OpenKasOrd(Forms, Rec, Mode); }

  QTemporaryDir Dir;
  TKasSection* Kas = nullptr;
  std::vector<std::unique_ptr<TKasOrdRec>> Orders;
  std::vector<std::unique_ptr<TFormKasOrd>> Forms;
};

}  // namespace cashtest

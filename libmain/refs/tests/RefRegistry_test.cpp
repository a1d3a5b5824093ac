// The registry by number and the per-database lists, on references without a database.
#include "AmbError.h"
#include "RefTestSupport.h"

using reftest::U;

namespace {

// A reference without a record.
class TBareRef : public TRefClass {
public:
  using TRefClass::TRefClass;
  ~TBareRef() override { ++Freed; }
  static inline int Freed = 0;
};

// Waits for the registry's number, as the common-table class does.
class TFourRef : public TBareRef {
public:
  TFourRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TBareRef(List, TableName, Caption) {
    SetNumber(4);
  }
};

// Numbers itself.
class TOwnNumberRef : public TBareRef {
public:
  TOwnNumberRef(TRefListClass* List, const QString& TableName, const QString& Caption)
      : TBareRef(List, TableName, Caption) {
    SetNumber(777);
  }
};

QString MessageOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EAmbError& e) {
    return e.Message();
  }
  return QStringLiteral("<no error>");
}

}  // namespace

// The framework's references are registered before any program; the registry refuses 0 and a
// number twice, and names unknown numbers in its messages.
TEST(RefRegistry, RegistrationAndItsMessages) {
  TRefRegList& reg = RefRegList();
  const struct {
    int Number;
    const char* Table;
    const char* Caption;
  } framework[] = {{5, "Nomenclature", "Номенклатура"}, {103, "улицы", "Улицы"}, {121, "ед.изм.", "Единицы измерения"},
                   {3203, "DragMet", "Драгоценные металлы"}, {708, "SpeCalcs", "Виды расчетов"},
                   {43, "43", "Приказ №273. Номенклатура товаров/работ/услуг для нужд заказчиков"}};
  for (const auto& f : framework) {
    const TRefRegItem* item = reg.FindByNumber(f.Number);
    ASSERT_NE(item, nullptr) << f.Number;
    EXPECT_EQ(item->TableName, U(f.Table)) << f.Number;
    EXPECT_EQ(item->Caption, U(f.Caption)) << f.Number;
  }
  EXPECT_GE(reg.Count(), 31);
  EXPECT_EQ(reg.FindByName(U("ЕД.ИЗМ."))->Number, 121);
  EXPECT_EQ(reg.FindByName(QStringLiteral("nomenclature"))->Number, 5);
  EXPECT_EQ(reg.FindByName(QStringLiteral("nothing")), nullptr);

  EXPECT_EQ(MessageOf([&] { reg.Register(0, QStringLiteral("X"), QStringLiteral("X")); }),
            U("Ошибка регистрации описания справочника с номером: 0!"));
  EXPECT_EQ(MessageOf([&] { reg.Register(103, QStringLiteral("X"), QStringLiteral("X")); }),
            U("Ошибка регистрации описания справочника с номером: 103!"));
  EXPECT_EQ(MessageOf([&] { reg.SetRefClass(RefClassOf<TBareRef>(), 987654); }),
            U("Описание справочника с номером: 987654\r не найдено!"));
  EXPECT_EQ(MessageOf([&] { reg.ItemByNumber(987654); }), U("Справочник с номером 987654 не зарегистрирован"));
  EXPECT_EQ(reg.ItemByNumber(103).TableName, U("улицы"));
}

// A reference is made on first request and found again; the registry's number replaces 0 and
// 4; a number without a class, and 0, give the list's message.
TEST(RefRegistry, ListMakesReferencesOnce) {
  reftest::EnsureRegistered(9101, QStringLiteral("Bare"), U("Голый"), RefClassOf<TBareRef>());
  reftest::EnsureRegistered(9102, QStringLiteral("Four"), U("Четыре"), RefClassOf<TFourRef>());
  reftest::EnsureRegistered(9103, QStringLiteral("Own"), U("Свой"), RefClassOf<TOwnNumberRef>());
  if (!RefRegList().FindByNumber(9104)) RefRegList().Register(9104, QStringLiteral("NoClass"), U("Без класса"));

  TRefListClass list(nullptr);
  TCustomRef* bare = list.RefByNumber(9101);
  EXPECT_EQ(list.RefByNumber(9101), bare);
  EXPECT_EQ(bare->GetNumber(), 9101);
  EXPECT_EQ(bare->GetName(), QStringLiteral("Bare"));
  EXPECT_EQ(bare->OwnerList(), &list);
  EXPECT_EQ(list.FindByName(QStringLiteral("BARE")), bare);
  EXPECT_EQ(list.RefByName(QStringLiteral("bare")), bare);

  EXPECT_EQ(list.RefByNumber(9102)->GetNumber(), 9102);
  TCustomRef* own = list.RefByNumber(9103);
  EXPECT_EQ(own->GetNumber(), 777);
  EXPECT_EQ(list.FindByNumber(777), own);
  EXPECT_EQ(list.Count(), 3);

  EXPECT_EQ(list.FindOrCreate(9104), nullptr);
  EXPECT_EQ(MessageOf([&] { list.RefByNumber(9104); }), U("Нет справочника с номером: 9104"));
  EXPECT_EQ(MessageOf([&] { list.RefByNumber(0); }), U("Нет справочника с номером: 0"));
  EXPECT_EQ(list.FindByNumber(0), nullptr);

  QString table, caption;
  EXPECT_TRUE(list.GetTableAndCaption(9104, table, caption));
  EXPECT_EQ(caption, U("Без класса"));
  EXPECT_TRUE(list.GetTableAndCaption(777, table, caption));  // a member the registry does not know
  EXPECT_EQ(table, QStringLiteral("Own"));
  EXPECT_FALSE(list.GetTableAndCaption(424242, table, caption));

  // Moving between lists, then freeing with the list.
  TRefListClass other(nullptr);
  bare->SetList(&other);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(other.Items(0), bare);
  const int freed = TBareRef::Freed;
  other.Clear();
  list.Clear();
  EXPECT_EQ(TBareRef::Freed, freed + 3);
  EXPECT_EQ(list.Count(), 0);
}

// A cached reference of another database is replaced by this list's own.
TEST(RefRegistry, CachedReferenceFollowsTheDatabase) {
  reftest::EnsureRegistered(9101, QStringLiteral("Bare"), U("Голый"), RefClassOf<TBareRef>());
  TAmbVirtualDatabase first, second;
  TRefListClass a(&first), b(&second);
  TBareRef* cached = nullptr;
  TBareRef* fromA = a.GetCachedRef(cached, 9101);
  EXPECT_EQ(fromA, a.FindByNumber(9101));
  EXPECT_EQ(a.GetCachedRef(cached, 9101), fromA);
  TBareRef* fromB = b.GetCachedRef(cached, 9101);
  EXPECT_NE(fromB, fromA);
  EXPECT_EQ(fromB->GetDatabase(), &second);
}

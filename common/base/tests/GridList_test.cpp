#include "GridList.h"

#include "AmbError.h"

#include <QtGui/QAction>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

QString ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EAmbError& e) {
    return e.Message();
  }
  return {};
}

TEST(GridListTest, LooksUpByIdAndCaption) {
  TGridList list;
  auto* a = new TGridItem(&list, QStringLiteral("A"));
  auto* b = new TGridItem(&list, QStringLiteral("B"));
  auto* c = new TGridItem(&list, QStringLiteral("C"));
  // An empty identifier never matches, not even an item whose own identifier is empty.
  auto* empty = new TGridItem(nullptr, QString());
  empty->SetList(&list);
  EXPECT_EQ(list.FindById(QString()), nullptr);
  EXPECT_EQ(list.FindById(QStringLiteral("b")), b);
  EXPECT_EQ(ErrorOf([&] { list.ItemById(QStringLiteral("X")); }), U("Идентификатор \"X\"не найден"));

  a->SetCaption(U("Пост"));
  b->SetCaption(U("ПОСТ"));
  c->SetCaption(U("пост"));
  a->Active = false;
  EXPECT_EQ(list.FindByCaption(U("пост"), false), a);
  EXPECT_EQ(list.FindByCaption(U("пост"), true), b);
  b->Active = false;
  c->Active = false;
  EXPECT_EQ(list.FindByCaption(U("пост"), true), nullptr);
  EXPECT_EQ(ErrorOf([&] { list.ItemByCaption(U("пост"), true); }), U("Заголовок \"пост\" не найден"));
}

TEST(GridListTest, IdentifiersStayUnique) {
  TGridList list;
  auto* a = new TGridItem(&list, QStringLiteral("Alpha"));
  auto* b = new TGridItem(&list, QStringLiteral("Beta"));
  EXPECT_EQ(ErrorOf([&] { a->SetId(QStringLiteral("ALPHA")); }), QString());
  EXPECT_EQ(a->Id(), QStringLiteral("Alpha"));
  EXPECT_EQ(ErrorOf([&] { b->SetId(QStringLiteral("alpha")); }), U("Идентификатор alpha уже есть"));
  EXPECT_EQ(b->Id(), QStringLiteral("Beta"));
  // A second item of a taken identifier is refused and leaves the list as it was.
  EXPECT_FALSE(ErrorOf([&] { new TGridItem(&list, QStringLiteral("beta")); }).isEmpty());
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindOrCreate<TGridItem>(QStringLiteral("BETA")), b);
  TGridItem* g = list.FindOrCreate<TGridItem>(QStringLiteral("Gamma"));
  EXPECT_EQ(g->Index(), 2);
  g->SetIndex(0);
  EXPECT_EQ(list.Items(0), g);
  EXPECT_EQ(a->Index(), 1);
  delete a;
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindById(QStringLiteral("Alpha")), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// A binding forgets its window when the window goes, and is dropped with its menu item; dropping
// a binding by hand frees what it holds.
TEST(GridListTest, MenuBindingsFollowTheirObjects) {
  TGridList list;
  auto* item1 = new QAction();
  auto* window1 = new QWidget();
  auto* item2 = new QAction();
  list.AddMenu(item1, window1);
  list.AddMenu(item2, nullptr);
  delete window1;
  ASSERT_EQ(list.MenuCount(), 2);
  EXPECT_TRUE(list.Menus(0)->Window.isNull());
  EXPECT_EQ(list.Menus(0)->MenuItem.data(), item1);
  delete item2;
  ASSERT_EQ(list.MenuCount(), 1);
  EXPECT_EQ(list.Menus(0)->MenuItem.data(), item1);
  delete item1;
  EXPECT_EQ(list.MenuCount(), 0);
}

}  // namespace

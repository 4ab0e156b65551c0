// The lists of switched-on components: members join on enable and leave on disable in any order,
// hiding many at once leaves exactly the others, and a component freed without leaving (its engine
// torn down) is dropped instead of visited.
#include "engine/core/active_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

namespace {

using engine::ActiveList;
using engine::GameObject;

class Member;
ActiveList<Member>& members() {
  static ActiveList<Member> list;
  return list;
}

class Member : public engine::Component {
  VM_COMPONENT(Member)
 public:
  int id = 0;
  void onEnable() override { members().add(*this); }
  void onDisable() override { members().remove(*this); }

 private:
  friend class ActiveList<Member>;
  std::size_t activeSlot_ = ActiveList<Member>::kNoSlot;
};

std::vector<int> ids() {
  std::vector<int> out;
  members().forEach([&](Member& m) { out.push_back(m.id); });
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ActiveList, FollowsEnableAndDisableInAnyOrder) {
  testing_support::TestWorld world;
  std::vector<GameObject*> objects;
  world.loadScene("s", [&] {
    for (int i = 0; i < 10; ++i) {
      objects.push_back(&GameObject::create("m" + std::to_string(i)));
      objects.back()->addComponent<Member>().id = i;
    }
  });
  EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  for (int i : {0, 9, 4, 5, 2}) objects[static_cast<std::size_t>(i)]->setActive(false);
  EXPECT_EQ(ids(), (std::vector<int>{1, 3, 6, 7, 8}));
  objects[3]->getComponent<Member>()->setEnabled(false);
  objects[3]->getComponent<Member>()->setEnabled(false);  // twice: no harm
  objects[4]->setActive(true);
  objects[9]->setActive(true);
  EXPECT_EQ(ids(), (std::vector<int>{1, 4, 6, 7, 8, 9}));

  // A copy starts outside the list and joins when it is switched on, on its own.
  GameObject& copy = engine::instantiate(*objects[7]);
  copy.getComponent<Member>()->id = 70;
  EXPECT_EQ(ids(), (std::vector<int>{1, 4, 6, 7, 8, 9, 70}));
  engine::destroy(*objects[7]);
  world.frame();
  EXPECT_EQ(ids(), (std::vector<int>{1, 4, 6, 8, 9, 70}));
  EXPECT_EQ(members().size(), 6u);
}

TEST(ActiveList, AnEngineTornDownLeavesNothingBehind) {
  {
    testing_support::TestWorld world;
    world.loadScene("s", [] {
      for (int i = 0; i < 3; ++i) GameObject::create("m").addComponent<Member>().id = i;
    });
    EXPECT_EQ(members().size(), 3u);
  }
  EXPECT_TRUE(ids().empty());
  EXPECT_EQ(members().size(), 0u);
}

}  // namespace

#include "shell/control_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/input.h"

namespace control_list_test {

// Takes the key whose code it was given and counts what it was offered.
class KeyCatcher : public Region {
  public:
    explicit KeyCatcher(int code) : code_(code) {}
    void draw() override {}
    int handleMouse() override { return 0; }
    int handleKey() override {
        ++offered;
        return inputEvent.code == code_ ? 1 : 0;
    }
    int offered = 0;

  private:
    int code_;
};

// The tool bars of the coming Parts put more than sixteen controls in one list; each of
// them, the last included, must still be reached, and in the order they were added.
TEST(ControlList, EveryAddedControlIsOfferedTheEventInOrder) {
    constexpr int kControls = 40;
    std::vector<KeyCatcher> catchers;
    catchers.reserve(kControls);
    ControlList list;
    for (int i = 0; i < kControls; ++i) {
        catchers.emplace_back(100 + i);
        list.add(&catchers.back());
    }
    list.add(nullptr);
    EXPECT_EQ(list.size(), static_cast<std::size_t>(kControls));

    inputEvent.source = 0;
    inputEvent.kind = 2;
    inputEvent.code = 100 + kControls - 1;
    EXPECT_EQ(list.offer(), 1);
    for (const KeyCatcher& c : catchers) EXPECT_EQ(c.offered, 1);

    inputEvent.code = 100 + 5;
    EXPECT_EQ(list.offer(), 1);
    EXPECT_EQ(catchers[5].offered, 2);
    EXPECT_EQ(catchers[6].offered, 1);

    inputEvent.code = 1;
    EXPECT_EQ(list.offer(), 0);
}

}  // namespace control_list_test

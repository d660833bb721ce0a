// The on-screen word that progress will not be kept: shown from the first frame with the
// store's reason, taken down after a few seconds of real time; absent while the store saves.
#include "support/GameFixture.h"
#include "ui/StoreNotice.h"

namespace {

struct Notice {
    const char* name;
    const char* reason; // the store's
    const char* says;   // "" when no notice
};

class StoreNoticeOnScreen : public GameFixture, public ::testing::WithParamInterface<Notice> {
protected:
    StoreNotice& notice() { return *world.scene().find("UIRoot")->get<StoreNotice>(); }
};

} // namespace

TEST_P(StoreNoticeOnScreen, SaysWhyForAFewSecondsOnlyWhenNothingIsKept) {
    const Notice& c = GetParam();
    store->setUnsavedReason(c.reason);
    start();
    EXPECT_EQ(notice().panel->activeSelf(), *c.says != '\0');
    EXPECT_EQ(notice().reason->text, c.says);
    frames(int(StoreNotice::kShowSeconds * 60) + 2);
    EXPECT_FALSE(notice().panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Store, StoreNoticeOnScreen,
                         ::testing::Values(Notice{"Saving", "", ""},
                                           Notice{"DiskFull", "the disk is full",
                                                  "The disk is full"},
                                           Notice{"Blocked", "browser storage is blocked",
                                                  "Browser storage is blocked"}),
                         [](const auto& info) { return std::string(info.param.name); });

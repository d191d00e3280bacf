// Dialog controllers: installed by name, run by the model after every parameter set on a
// placed block that names one.
#include "test_host_block.h"

#include <korrin/block/kr_dialog_controller.h>
#include <korrin/model/kr_block_library.h>
#include <korrin/model/kr_model.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kControllerName = "Test.Controller";

class ControlledBlock : public TestHostBlock {
public:
    KRBlock* Copy() const override { return new ControlledBlock(*this); }
    const char* getDialogController() const override { return kControllerName; }
};

class DialogControllerTest : public ::testing::Test {
protected:
    DialogControllerTest()
    {
        prototypes_.add("Controlled", &controlled_);
        prototypes_.add("Plain", &plain_);
        model.addBlock("Controlled", "c");
        model.addBlock("Plain", "p");
    }
    ~DialogControllerTest() override { knRemoveDialogController(kControllerName); }

    ControlledBlock controlled_;
    TestHostBlock plain_;
    KRPrototypeTable prototypes_;
    KRModel model{prototypes_, "m"};
};

// The controller sees the text already set and may write other parameters; a block without
// a controller, or one whose controller is not installed, is left as set.
TEST_F(DialogControllerTest, RunsAfterEachParameterSetOnABlockThatNamesIt)
{
    model.setParam("c", "Capacity", "7");  // nothing installed yet
    std::vector<std::pair<std::string, int>> calls;
    knInstallDialogController(kControllerName, [&calls](KRBlock& block, int index) {
        calls.emplace_back(block.getGrName(), index);
        block.setGrPrmValue(TestHostBlock::kList, "{" + block.getGrPrmValue(index) + "}");
    });
    model.setParam("c", "Title", "[1 2]");
    model.setParam("p", "Title", "3");
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"c", TestHostBlock::kLiteral}}));
    EXPECT_EQ(model.block("c").getGrPrmValue(TestHostBlock::kList), "{[1 2]}");
    EXPECT_EQ(model.block("p").getGrPrmValue(TestHostBlock::kList),
              plain_.getGrPrmValue(TestHostBlock::kList));

    knRemoveDialogController(kControllerName);
    model.setParam("c", "Title", "5");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(model.block("c").getGrPrmValue(TestHostBlock::kList), "{[1 2]}");
}

}  // namespace

/*
 * Checks how an ObjectLayer orders, updates, finishes and deletes its objects, also when a
 * behaviour changes the layer in the middle of a pass. The tests hang behaviours on objects, call
 * Update(), and then read the ids logged in g_log, the order given by Ids() and the count of
 * destroyed objects. Behaviours are plain functions that receive only their object, so they reach
 * the layer through g_log, which the fixture resets before each test. The last two tests cover
 * layers inside objects: children driven by a composite, and a view of a layer it does not own.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/composite_object.h"
#include "gfx/layer_view.h"
#include "gfx/object_layer.h"

namespace z3 {
namespace {

// Objects record their updates in one shared log by id; behaviours reach the layer through it.
struct Log {
    std::vector<std::int32_t> updates;
    ObjectLayer* layer = nullptr;
    // Counts Logged objects only; a CompositeObject or LayerView that goes away leaves it
    // unchanged.
    int destroyed = 0;
};
Log g_log;

class Logged : public ScreenObject {
public:
    explicit Logged(std::int32_t i) { id = i; }
    ~Logged() override { ++g_log.destroyed; }
};

void Record(ScreenObject& o) { g_log.updates.push_back(o.id); }
// The new ids come from the spawner's: object 1 puts 11 and 12 at the back, 13 and 14 at the
// front.
void SpawnBackAndFront(ScreenObject& o) {
    Record(o);
    g_log.layer->AddBack(std::make_unique<Logged>(o.id * 10 + 1))->behaviour = &Record;
    g_log.layer->AddBack(std::make_unique<Logged>(o.id * 10 + 2))->behaviour = &Record;
    g_log.layer->AddFront(std::make_unique<Logged>(o.id * 10 + 3))->behaviour = &Record;
    g_log.layer->AddFront(std::make_unique<Logged>(o.id * 10 + 4))->behaviour = &Record;
    o.behaviour = &Record; // spawn once
}
void ClearOwnLayer(ScreenObject& o) {
    Record(o);
    g_log.layer->Make<Logged>(3); // pending: cleared with the rest
    g_log.layer->Clear();
    o.tag = 99; // still alive until the pass is over
}
// A null behaviour is what marks an object as finished, so this exit behaviour ends after a single
// run.
void Finish(ScreenObject& o) { o.behaviour = nullptr; }

std::vector<std::int32_t> Ids(const ObjectLayer& layer) {
    std::vector<std::int32_t> ids;
    // GetAt() returns null past the end, which ends the loop.
    for (std::size_t i = 0; auto* o = layer.GetAt(i); ++i) ids.push_back(o->id);
    return ids;
}

class ObjectLayerTest : public ::testing::Test {
protected:
    // Objects still in the layer are destroyed after the test body and counted too; the reset
    // keeps them out of the next test.
    void SetUp() override { g_log = Log{}; g_log.layer = &layer; }
    ObjectLayer layer;
};

TEST_F(ObjectLayerTest, ObjectsMadeDuringAnUpdateWaitForTheNextPass) {
    layer.Make<Logged>(1)->behaviour = &SpawnBackAndFront;
    layer.Make<Logged>(2)->behaviour = &Record;
    layer.Update();
    EXPECT_EQ(g_log.updates, (std::vector<std::int32_t>{1, 2}));
    // The same order as if they had been added outside the pass: each front one ahead of the
    // one before, back ones behind the old objects in creation order.
    EXPECT_EQ(Ids(layer), (std::vector<std::int32_t>{14, 13, 1, 2, 11, 12}));
    EXPECT_EQ(layer.pendingCount(), 0u);
    g_log.updates.clear();
    layer.Update();
    // Object 1 swapped its behaviour for Record in the first pass, so the second one logs six ids
    // and spawns nothing.
    EXPECT_EQ(g_log.updates, (std::vector<std::int32_t>{14, 13, 1, 2, 11, 12}));
}

TEST_F(ObjectLayerTest, AddingOutsideAnUpdateIsImmediate) {
    layer.Make<Logged>(1);
    layer.AddFront(std::make_unique<Logged>(2));
    layer.AddBack(std::make_unique<Logged>(3));
    EXPECT_EQ(Ids(layer), (std::vector<std::int32_t>{2, 1, 3}));
    EXPECT_EQ(layer.GetAt(3), nullptr);
    EXPECT_EQ(layer.FindById(3), layer.GetAt(2));
    EXPECT_EQ(layer.FindById(7), nullptr);
}

TEST_F(ObjectLayerTest, FinishingExitingAndPurging) {
    EXPECT_TRUE(layer.AllFinished()); // empty
    auto* a = layer.Make<Logged>(1);
    auto* b = layer.Make<Logged>(2);
    a->behaviour = &Record;
    a->exitBehaviour = &Finish;
    b->group = 5;
    b->behaviour = &Record;
    EXPECT_FALSE(layer.AllFinished());
    // Leaving out group 5 skips b, but a is still running.
    EXPECT_FALSE(layer.AllFinishedExcept(5));
    layer.SwitchToExit(); // b has no exit behaviour: finished at once
    EXPECT_FALSE(b->behaviour);
    EXPECT_EQ(a->behaviour.fn, &Finish);
    // Runs Finish on a, which clears its behaviour.
    layer.Update();
    EXPECT_TRUE(layer.AllFinished());
    EXPECT_EQ(layer.size(), 2u); // finished objects stay drawn until purged
    // With b running again, only the exclusion of its group makes the next check true, and the
    // purge has to keep it.
    b->behaviour = &Record;
    EXPECT_TRUE(layer.AllFinishedExcept(5));
    layer.PurgeFinished();
    EXPECT_EQ(Ids(layer), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(g_log.destroyed, 1);
}

TEST_F(ObjectLayerTest, ClearingFromABehaviourDefersTheDeletionsToTheEndOfThePass) {
    layer.Make<Logged>(1)->behaviour = &ClearOwnLayer;
    layer.Make<Logged>(2)->behaviour = &Record;
    layer.Update();
    EXPECT_EQ(g_log.updates, (std::vector<std::int32_t>{1})); // the cleared object 2 never ran
    EXPECT_TRUE(layer.empty());
    // Objects 1 and 2, and object 3, which was still pending when the layer was cleared.
    EXPECT_EQ(g_log.destroyed, 3);
}

TEST_F(ObjectLayerTest, CompositeRunsItselfThenChildrenThatFollowIt) {
    auto* panel = layer.Make<CompositeObject>();
    panel->id = 100;
    panel->behaviour = &Record;
    panel->Place(200, 100);
    panel->scale.Set(50);
    auto* back = panel->backLayer.Make<Logged>(1);
    back->parent = panel;
    back->behaviour = &Record;
    back->attachment.offsetX.Set(10);
    back->attachment.offsetY.Set(-4);
    back->attachment.followScale[0] = true;
    // The child's scale is the panel's times this factor: 50 * 1.5 = 75. The second axis does not
    // follow and takes its own 80.
    back->attachment.scaleFactor[0] = 1.5f;
    back->attachment.ownScale[1] = 80;
    auto* front = panel->frontLayer.Make<Logged>(2);
    front->parent = panel;
    front->attachment.attachEnabled = false;
    front->Place(5, 5);
    panel->purgeChildren = true;

    layer.Update();
    // The panel logs before its child, so the child is placed from the panel's position of the
    // same pass: 200 + 10 and 100 - 4.
    EXPECT_EQ(g_log.updates, (std::vector<std::int32_t>{100, 1}));
    EXPECT_EQ(back->posX.current, 210);
    EXPECT_EQ(back->posY.current, 96);
    EXPECT_EQ(back->posZ.current, 1);
    EXPECT_EQ(back->scale.current, 75);
    EXPECT_EQ(back->scaleY.current, 80);
    EXPECT_EQ(panel->frontLayer.size(), 0u); // front had no behaviour: purged
    EXPECT_EQ(g_log.destroyed, 1);
}

TEST_F(ObjectLayerTest, LayerViewUpdatesTheLayerItShowsButNotItself) {
    ObjectLayer board;
    board.Make<Logged>(7)->behaviour = &Record;
    auto* view = layer.Make<LayerView>();
    view->id = 50;
    view->behaviour = &Record;
    view->layer = &board;
    layer.Update();
    EXPECT_EQ(g_log.updates, (std::vector<std::int32_t>{7}));
    // The board is a local and dies before the fixture's layer, so the view is dropped while its
    // pointer still holds.
    layer.Clear();
    EXPECT_EQ(board.size(), 1u); // the view does not own the layer
}

} // namespace
} // namespace z3

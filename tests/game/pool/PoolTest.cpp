// The object pool: copies made ahead, reused first in first out, caps, timed despawns and the
// clean-ups, on a real engine stepped in simulated time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Engine.h"
#include "GameObject.h"
#include "Log.h"
#include "ParticleSystem.h"
#include "Pool.h"
#include "PoolManager.h"
#include "Scene.h"
#include "SceneManager.h"
#include "Template.h"
#include "Time.h"

using namespace engine;

namespace {

// Drives PoolManager's static calls and the Pool objects they make, then checks the outcome in the
// pool's active and inactive lists, in the log and in the scene's own objects. A template is
// handed over by address, both to make its pool and to find it again. The registry and the log are
// static and outlive a test, so the constructor empties both before each one. Game time moves when
// a test calls Step, so delayed despawns and end-of-frame destruction need frames run before they
// can be checked.
class PoolTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine's active scene is there to take
    // the manager object. The log is cleared because Count and NotInfo read all of its entries,
    // and one left from an earlier test would be counted here.
    PoolTest() {
        Log::SetEcho(false);
        Log::Clear();
        PoolManager::Pools.clear();
        // Every scene that makes pools has its manager, which empties the registry with the scene.
        run.ActiveScene()->CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    }

    static Template MakeTemplate(const std::string& name) {
        // The name is captured by value: the template's function runs whenever the pool needs a
        // copy, long after the argument is gone.
        return Template{name, [name](Scene& s) { return s.CreateGameObject(name); }};
    }
    void Step(double seconds) {
        // Rounds to the nearest whole frame. A plain cast cuts downwards, so a product such as
        // 59.0 / 60 * 60 that came out a hair under 59 would lose a frame; with 0.5 added it stays
        // 59.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) run.Frame(1.f / 60);
    }
    // Matches on the beginning of the text: rfind with position 0 can only find the string at the
    // very start, so a message may carry more text after the part given.
    static int Count(LogLevel level, const std::string& start) {
        int n = 0;
        for (const LogEntry& e : Log::Entries())
            n += e.level == level && e.text.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    // Zero here means that nothing was logged at a level other than Info, which is how the tests
    // show that no warning or error appeared, whatever its text.
    static int NotInfo() {
        int n = 0;
        for (const LogEntry& e : Log::Entries()) n += e.level != LogLevel::Info ? 1 : 0;
        return n;
    }
    // Gives a count rather than a yes or no, so that a copy put in the same list twice shows up as
    // 2.
    static int Occurrences(const std::vector<GameObject*>& list, const GameObject* o) {
        return static_cast<int>(std::count(list.begin(), list.end(), o));
    }

    Engine run;
    Template brick = MakeTemplate("Block");
    Template rocket = MakeTemplate("Roket");
};

TEST_F(PoolTest, CopiesMadeAheadAreNamedInOrderAndTheTwentyFirstIsNew) {
    PoolManager::CreatePool(&brick, 20, false, 0);
    Pool* pool = PoolManager::FindPool(&brick);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject->name, "Pool Block");
    ASSERT_EQ(pool->inactive.size(), 20u);
    EXPECT_EQ(pool->inactive.front()->name, "Block(Clone)001");
    EXPECT_EQ(pool->inactive.back()->name, "Block(Clone)020");
    // Copies made ahead wait switched off as children of the pool's own object.
    for (GameObject* copy : pool->inactive) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform.parent(), pool->gameObject);
    }

    GameObject* last = nullptr;
    // The first 20 calls use up the copies made ahead; the 21st finds the inactive list empty and
    // makes a new one, whose number carries on from the pool's count as 021.
    for (int i = 0; i < 21; ++i) last = PoolManager::Spawn(&brick, {1, 2, 0});
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, "Block(Clone)021");
    EXPECT_EQ(pool->totalCount(), 21);
    EXPECT_TRUE(pool->inactive.empty());
    EXPECT_TRUE(last->activeSelf());
    EXPECT_EQ(last->transform.position().x, 1.f);
    EXPECT_EQ(last->transform.position().y, 2.f);
}

TEST_F(PoolTest, ThreeDigitNamesGrowPastNineHundredNinetyNine) {
    PoolManager::CreatePool(&brick, 1000, false, 0);
    Pool* pool = PoolManager::FindPool(&brick);
    // Numbers start at 1, so index 8 holds 009 and index 999 holds 1000. Three digits is the least
    // width, not a limit: the thousandth name simply gets longer.
    EXPECT_EQ(pool->inactive[8]->name, "Block(Clone)009");
    EXPECT_EQ(pool->inactive[11]->name, "Block(Clone)012");
    EXPECT_EQ(pool->inactive[999]->name, "Block(Clone)1000");
}

TEST_F(PoolTest, SpawnReturnsTheCopyDespawnedLongestAgo) {
    PoolManager::CreatePool(&brick, 3, false, 0);
    GameObject* a = PoolManager::Spawn(&brick, {});
    GameObject* b = PoolManager::Spawn(&brick, {});
    GameObject* c = PoolManager::Spawn(&brick, {});
    // The copies go back in the order b, c, a, which differs from the order they were spawned in.
    // Reuse by spawn order or last in first out would hand out a first, so only a queue passes.
    PoolManager::Despawn(b);
    PoolManager::Despawn(c);
    PoolManager::Despawn(a);
    EXPECT_EQ(PoolManager::Spawn(&brick, {}), b);
    EXPECT_EQ(PoolManager::Spawn(&brick, {}), c);
    EXPECT_EQ(PoolManager::Spawn(&brick, {}), a);
    EXPECT_EQ(PoolManager::FindPool(&brick)->totalCount(), 3) << "reuse makes no new copies";
}

TEST_F(PoolTest, ADespawnedCopyComesBackUnderThePoolEvenIfItWasMoved) {
    PoolManager::CreatePool(&brick, 1, false, 0);
    Pool* pool = PoolManager::FindPool(&brick);
    GameObject* row = run.ActiveScene()->CreateGameObject("Row");
    GameObject* copy = PoolManager::Spawn(&brick, {});
    // The move takes the copy out from under the pool's object, so the parent seen after the
    // despawn must have been set by the despawn itself.
    copy->transform.SetParent(row);
    PoolManager::Despawn(copy);
    EXPECT_EQ(copy->transform.parent(), pool->gameObject);
    EXPECT_FALSE(copy->activeSelf());
    GameObject* again = PoolManager::Spawn(&brick, {});
    EXPECT_EQ(again, copy);
    EXPECT_EQ(again->transform.parent(), pool->gameObject);
}

TEST_F(PoolTest, CappedPoolGivesNoneAtItsCapAndOneAgainAfterADespawn) {
    // The arguments are the preload, whether the pool is limited, and the cap. With one copy made
    // ahead and a cap of 1, the first spawn already uses the whole allowance.
    PoolManager::CreatePool(&rocket, 1, true, 1);
    GameObject* first = PoolManager::Spawn(&rocket, {});
    ASSERT_NE(first, nullptr);
    // At the cap a spawn returns null instead of making a copy, so callers with a limited pool
    // must check the result. The total staying at 1 shows that nothing was made and then hidden.
    EXPECT_EQ(PoolManager::Spawn(&rocket, {}), nullptr);
    EXPECT_EQ(PoolManager::FindPool(&rocket)->totalCount(), 1);
    PoolManager::Despawn(first);
    EXPECT_EQ(PoolManager::Spawn(&rocket, {}), first);
}

TEST_F(PoolTest, TimedDespawnMeetingADirectOneLeavesTheCopyInThePoolOnceWithoutAWarning) {
    PoolManager::CreatePool(&brick, 2, false, 0);
    Pool* pool = PoolManager::FindPool(&brick);
    GameObject* fx = PoolManager::Spawn(&brick, {});
    PoolManager::Despawn(fx, 1.f);
    Step(0.5);
    EXPECT_TRUE(fx->activeSelf()) << "half way through the delay";
    // The copy goes back at 0.5 s while its one-second timer is still pending. The next Step runs
    // to 1.5 s, past the moment the timer was due, so a late second despawn would show as a
    // duplicate or as a logged warning.
    PoolManager::Despawn(fx, 0);
    EXPECT_FALSE(fx->activeSelf());
    Step(1.0);
    EXPECT_EQ(Occurrences(pool->inactive, fx), 1);
    EXPECT_EQ(Occurrences(pool->active, fx), 0);
    EXPECT_EQ(NotInfo(), 0);
}

TEST_F(PoolTest, TimedDespawnGivesTheCopyBackAfterItsDelay) {
    PoolManager::CreatePool(&brick, 1, false, 0);
    GameObject* fx = PoolManager::Spawn(&brick, {});
    PoolManager::Despawn(fx, 1.f);
    // After 59 frames the delay is one frame short of its end; two more make 61, one past it. The
    // exact 60th frame is skipped, since summed float steps may land on either side of one second.
    Step(59.0 / 60);
    EXPECT_TRUE(fx->activeSelf());
    Step(2.0 / 60);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(NotInfo(), 0);
}

TEST_F(PoolTest, CleanUpsDestroyOnlyInactiveCopies) {
    struct Case {
        bool limitToPreLoad;
        size_t inactiveLeft;
    };
    // Both cases start with 10 made ahead, 30 spawned and 25 given back, which leaves 25 inactive
    // and 5 active. Limited to the preload, the clean-up destroys 15 and keeps 10; otherwise it
    // destroys all 25. The 5 active ones must survive either way.
    for (Case c : {Case{true, 10}, Case{false, 0}}) {
        SCOPED_TRACE(c.limitToPreLoad ? "limited to the preload" : "all unused");
        PoolManager::Pools.clear();
        Template t = MakeTemplate("Fx");
        PoolManager::CreatePool(&t, 10, false, 0);
        Pool* pool = PoolManager::FindPool(&t);
        std::vector<GameObject*> out;
        for (int i = 0; i < 30; ++i) out.push_back(PoolManager::Spawn(&t, {}));
        for (int i = 0; i < 25; ++i) PoolManager::Despawn(out[static_cast<size_t>(i)]);
        ASSERT_EQ(pool->inactive.size(), 25u);
        // The ones kept are the first despawned.
        std::vector<GameObject*> firstTen(out.begin(), out.begin() + 10);

        pool->DestroyUnused(c.limitToPreLoad);
        Step(1.0 / 60);  // destruction lands at the end of the frame
        EXPECT_EQ(pool->inactive.size(), c.inactiveLeft);
        if (c.limitToPreLoad) {
            EXPECT_EQ(pool->inactive, firstTen);
        }
        ASSERT_EQ(pool->active.size(), 5u);
        for (GameObject* o : pool->active) EXPECT_TRUE(o->IsAlive());
        for (GameObject* o : pool->inactive) EXPECT_TRUE(o->IsAlive());
        int alive = 0;
        // Counts in the scene rather than in the pool's lists, to catch a copy that was dropped
        // from a list but never destroyed. The prefix leaves out the pool's own object. Expected
        // are 5 + 10 = 15, then 5 + 0 = 5.
        for (auto& o : run.ActiveScene()->Objects())
            alive += o->IsAlive() && o->name.rfind("Fx(Clone)", 0) == 0;
        EXPECT_EQ(alive, static_cast<int>(5 + c.inactiveLeft));
        // Both cases name their copies alike in one scene, so this pool's must be gone before the
        // next case counts. It also has to happen while t still exists, as the pool was made from
        // its address.
        PoolManager::DestroyPool(&t);
        Step(1.0 / 60);
    }
}

TEST_F(PoolTest, CreatingAPoolTwiceLogsOnceAndKeepsTheFirst) {
    PoolManager::CreatePool(&brick, 3, false, 0);
    Pool* first = PoolManager::FindPool(&brick);
    // Every setting differs from the first call's, so a second call that overwrote any of them
    // would show in the checks below.
    PoolManager::CreatePool(&brick, 7, true, 2);
    EXPECT_EQ(Count(LogLevel::Error, "Pool Manager already contains Pool for prefab: Block"), 1);
    EXPECT_EQ(NotInfo(), 1);
    EXPECT_EQ(PoolManager::FindPool(&brick), first);
    EXPECT_EQ(first->preLoad, 3);
    EXPECT_FALSE(first->limit);
    EXPECT_EQ(first->totalCount(), 3);
    int holders = 0;
    // A refused pool must not leave its holder object behind in the scene either.
    for (auto& o : run.ActiveScene()->Objects()) holders += o->IsAlive() && o->name == "Pool Block";
    EXPECT_EQ(holders, 1);
    Step(1.0 / 60);  // the pool's own start step must not register or preload a second time
    EXPECT_EQ(first->totalCount(), 3);
    EXPECT_EQ(NotInfo(), 1);
}

TEST_F(PoolTest, MisuseIsLoggedAndChangesNothing) {
    // A template without a pool gets one on its first spawn, with nothing made ahead.
    GameObject* copy = PoolManager::Spawn(&rocket, {});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Count(LogLevel::Info,
                    "Prefab not found in existing pool: Roket New Pool has been created."),
              1);
    EXPECT_EQ(PoolManager::FindPool(&rocket)->totalCount(), 1);

    GameObject* stranger = run.ActiveScene()->CreateGameObject("Stranger");
    PoolManager::Despawn(stranger);
    EXPECT_EQ(Count(LogLevel::Error, "PoolManager couldn't find Pool for instance: Stranger"), 1);
    EXPECT_TRUE(stranger->activeSelf());

    // Asking the pool directly skips the manager's search for an owner, so the pool itself reports
    // the stranger, as a warning where the manager logs an error. "Pool" appears twice in the text
    // because the pool object's name already begins with it.
    PoolManager::FindPool(&rocket)->Despawn(stranger);
    EXPECT_EQ(
        Count(LogLevel::Warning, "Can't despawn - Instance not found: Stranger in Pool Pool Roket"),
        1);

    PoolManager::Despawn(copy);
    PoolManager::Despawn(copy);  // a second give-back of the same copy
    EXPECT_EQ(Occurrences(PoolManager::FindPool(&rocket)->inactive, copy), 1);

    // The brick template has had no pool in this test, so there is nothing to destroy and the call
    // just logs an error.
    PoolManager::DestroyPool(&brick);
    EXPECT_EQ(Count(LogLevel::Error, "PoolManager couldn't find Pool for prefab to destroy: Block"),
              1);
}

TEST_F(PoolTest, DestroyCountAboveTheInactiveCountDestroysThemAll) {
    PoolManager::CreatePool(&brick, 4, false, 0);
    Pool* pool = PoolManager::FindPool(&brick);
    // No frame is stepped in this test: the inactive list shrinks at once, from 4 to 3. Asking for
    // 5 of the 3 left logs the warning and then destroys those 3.
    pool->DestroyCount(1);
    EXPECT_EQ(pool->inactive.size(), 3u);
    pool->DestroyCount(5);
    EXPECT_EQ(Count(LogLevel::Warning, "Destroy Count value: 5 is greater than inactive Count: 3."),
              1);
    EXPECT_TRUE(pool->inactive.empty());
}

TEST_F(PoolTest, TheSceneManagerEmptiesTheRegistryWithItsScene) {
    PoolManager::CreatePool(&brick, 2, false, 0);
    ASSERT_EQ(PoolManager::Pools.size(), 1u);
    // The new scene is built empty, without a manager, so the cleared registry can only come from
    // the old scene going away.
    SceneManager::Register("PoolTestEmpty", [](Scene&) {});
    SceneManager::LoadScene("PoolTestEmpty");
    EXPECT_TRUE(PoolManager::Pools.empty());
    EXPECT_EQ(PoolManager::FindPool(&brick), nullptr);
    // The next scene registers the same template afresh.
    run.ActiveScene()->CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    PoolManager::CreatePool(&brick, 2, false, 0);
    // A leftover entry for the same template would have made the second CreatePool log its
    // "already contains" error.
    EXPECT_EQ(NotInfo(), 0);
    ASSERT_NE(PoolManager::FindPool(&brick), nullptr);
    EXPECT_EQ(PoolManager::FindPool(&brick)->totalCount(), 2);
}

// An effect bursts as it wakes. Whether the copy was made ahead (and burst once where the pool
// made it) or is made for this spawn, its burst starts where it is spawned.
TEST_F(PoolTest, AnEffectCopyBurstsOnlyWhereItIsSpawned) {
    Template burst{"Burst", [](Scene& s) {
                       GameObject* go = s.CreateGameObject("Burst");
                       ParticleSystem* p = go->AddComponent<ParticleSystem>();
                       p->burstCount = 6;
                       // The maximum leaves room for several bursts of 6. If a copy kept the burst
                       // from when the pool made it, the count below would read 12 instead of
                       // being hidden by the limit.
                       p->maxParticles = 24;
                       p->playOnEnable = true;
                       return go;
                   }};
    PoolManager::CreatePool(&burst, 2, false, 0);
    const Vector3 at[] = {{2, 3, 0}, {-1.5f, 4, 0}, {0.5f, -2, 0}, {3, 1, 0}};
    for (const Vector3& p : at) {  // two copies made ahead, then two made on demand
        SCOPED_TRACE(p.x);
        GameObject* fx = PoolManager::Spawn(&burst, p, 0);
        ASSERT_NE(fx, nullptr);
        std::vector<Vector2> dots = fx->GetComponent<ParticleSystem>()->AlivePositions();
        EXPECT_EQ(dots.size(), 6u) << "one burst, nothing left from an earlier one";
        // No frame runs between the spawn and this check, so the particles have not moved yet and
        // must sit on the spawn point itself.
        for (Vector2 d : dots) EXPECT_LT(Vector2::Distance(d, p.xy()), 1e-4f);
    }
    // Back in the pool and out again: the old particles went with it.
    Pool* pool = PoolManager::FindPool(&burst);
    // All four copies are out, so the one given back here is the only one waiting, and the next
    // spawn has to return it.
    GameObject* first = pool->active.front();
    pool->Despawn(first);
    GameObject* again = PoolManager::Spawn(&burst, {-3, -3, 0}, 0);
    ASSERT_EQ(again, first);
    for (Vector2 d : again->GetComponent<ParticleSystem>()->AlivePositions())
        EXPECT_LT(Vector2::Distance(d, {-3, -3}), 1e-4f);
}

}  // namespace

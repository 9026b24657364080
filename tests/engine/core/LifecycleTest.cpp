#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Template.h"
#include "core/Time.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

struct Probe : Component {
    int wired = 0;
    int seenAtAwake = -1;
    void Awake() override {
        seenAtAwake = wired;
        calls.push_back(name + ".Awake");
    }
    void OnEnable() override { calls.push_back(name + ".OnEnable"); }
    void Start() override { calls.push_back(name + ".Start"); }
    void Update() override { calls.push_back(name + ".Update"); }
    void OnDisable() override { calls.push_back(name + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(name + ".OnDestroy"); }
};

struct Quiet : Component {};

// Takes another object with it when it goes, as a pool takes its copies.
struct Taker : Component {
    GameObject* other = nullptr;
    void OnDestroy() override {
        calls.push_back("taker.OnDestroy");
        Destroy(other);
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Engine engine;
};
}  // namespace

TEST_F(Lifecycle, TemplateFieldsAreWiredBeforeAwake) {
    Template t{"Thing", [](Scene& s) {
                   GameObject* go = s.CreateGameObject("Thing");
                   Probe* p = go->AddComponent<Probe>();
                   p->name = "p";
                   p->wired = 42;  // what a scene editor would have saved
                   return go;
               }};
    GameObject* copy = Instantiate(&t, {1, 2}, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Thing(Clone)");
    EXPECT_EQ(copy->GetComponent<Probe>()->seenAtAwake, 42);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAndOnlyUpdatersAreWalked) {
    engine.BeginBuild();
    GameObject* go = engine.ActiveScene()->CreateGameObject("A");
    go->AddComponent<Probe>()->name = "p";
    go->AddComponent<Quiet>();
    engine.EndBuild();
    engine.Frame(1.f / 60);
    engine.Frame(1.f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                               "p.Update"}));
}

TEST_F(Lifecycle, DeactivationStopsUpdatesAndAChildInheritsIt) {
    GameObject* parent = engine.ActiveScene()->CreateGameObject("Parent");
    GameObject* child = engine.ActiveScene()->CreateGameObject("Child", parent);
    child->AddComponent<Probe>()->name = "c";
    engine.Frame(1.f / 60);
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    engine.Frame(1.f / 60);
    parent->SetActive(true);
    engine.Frame(1.f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredButReferencesEmptyAtOnce) {
    GameObject* go = engine.ActiveScene()->CreateGameObject("Doomed");
    GameObject* kid = engine.ActiveScene()->CreateGameObject("Kid", go);
    Probe* p = kid->AddComponent<Probe>();
    p->name = "k";
    Ref<Probe> ref(p);
    Ref<GameObject> kidRef(kid);
    engine.Frame(1.f / 60);
    calls.clear();
    Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef);
    EXPECT_TRUE(calls.empty());  // nothing torn down mid-frame
    engine.Frame(1.f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"k.OnDisable", "k.OnDestroy"}));
    EXPECT_EQ(engine.ActiveScene()->Find("Doomed"), nullptr);
}

TEST_F(Lifecycle, ObjectsSurvingLoadsMoveToTheirOwnScene) {
    SceneManager::Register("Empty", [](Scene& s) { s.CreateGameObject("SceneThing"); });
    GameObject* keep = engine.ActiveScene()->CreateGameObject("Keeper");
    DontDestroyOnLoad(keep);
    ASSERT_TRUE(SceneManager::LoadScene("Empty"));
    EXPECT_NE(engine.Find("Keeper"), nullptr);
    EXPECT_NE(engine.Find("SceneThing"), nullptr);
    auto op = SceneManager::LoadSceneAsync("Empty");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    engine.Frame(1.f / 60);
    engine.Frame(1.f / 60);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);  // held at 0.9 until activation is allowed
    op->allowSceneActivation = true;
    engine.Frame(1.f / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(Lifecycle, DestructionAskedForByADestroyHookIsCarriedOutOnceEvenAcrossALoad) {
    SceneManager::Register("Next", [](Scene&) {});
    for (bool viaLoad : {false, true}) {
        calls.clear();
        GameObject* keeper = engine.ActiveScene()->CreateGameObject("Keeper");
        GameObject* other = engine.ActiveScene()->CreateGameObject("Other");
        other->AddComponent<Probe>()->name = "o";
        keeper->AddComponent<Taker>()->other = other;
        engine.Frame(1.f / 60);
        calls.clear();
        if (viaLoad) {
            ASSERT_TRUE(SceneManager::LoadScene("Next"));
        } else {
            Destroy(keeper);
            engine.Frame(1.f / 60);
        }
        engine.Frame(1.f / 60);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "o.OnDestroy"), 1) << viaLoad;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "taker.OnDestroy"), 1) << viaLoad;
        EXPECT_EQ(engine.Find("Other"), nullptr);
    }
}

#pragma once
// Scenes by name: each is a builder that creates its objects and wires their fields. Loading is
// asynchronous in form: progress rises to 0.9, then the scene activates once activation is allowed,
// at the end of a frame, replacing the current scene.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct AsyncOperation {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    std::string sceneName;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(const std::string& name, Builder builder);
    static bool Exists(const std::string& name);
    static std::vector<std::string> Names();
    // Starts loading; an unknown name is logged and gives nullptr.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Replaces the active scene now (start-up and tests; never during a frame's walk).
    static bool LoadScene(const std::string& name);
    static Scene* GetActiveScene();
    static const Builder* Find(const std::string& name);

private:
    static std::map<std::string, Builder>& Registry();
};

}  // namespace engine

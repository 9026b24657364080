/*
 * Collects the running game into one JSON object and can write a single component field back. Both
 * directions go through a component's Fields method and a visitor: JsonFields copies values out,
 * while SetOne waits for one name and stores into it. Make and SetField walk scenes, objects and
 * components in the same order and skip those no longer alive. Write only puts a finished dump
 * into a file.
 */
#include "driver/StateDump.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "audio/RecordingAudioDevice.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "store/PlayerPrefs.h"

namespace engine {

namespace {
using nlohmann::json;

// Copies each visited field into a JSON object under its name; a name visited twice keeps the
// later value. The object is held by reference and must outlive the visitor.
class JsonFields : public FieldVisitor {
public:
    explicit JsonFields(json& o) : out(o) {}
    void Field(const char* n, int& v) override { out[n] = v; }
    void Field(const char* n, float& v) override { out[n] = v; }
    void Field(const char* n, bool& v) override { out[n] = v; }
    void Field(const char* n, std::string& v) override { out[n] = v; }
    void Count(const char* n, std::size_t c) override { out[n] = c; }
    void Value(const char* n, float v) override { out[n] = v; }

private:
    json& out;
};

// Looks for one field by name and assigns the JSON value if its type fits. `found` says the name
// was met, `ok` that a value was stored, and `readOnly` that the field came through Count or
// Value, which pass copies that cannot be written back. SetField turns these flags into its error
// text.
class SetOne : public FieldVisitor {
public:
    SetOne(const std::string& n, const json& v) : name(n), value(v) {}
    // Booleans are taken as 0 or 1. Unsigned values are compared as uint64_t, so 3000000000 is
    // over 2147483647 and leaves `ok` false, while -5 goes through the signed test. A fraction,
    // even 2.0, is refused.
    void Field(const char* n, int& v) override {
        if (name != n) return;
        found = true;
        // A number the field cannot hold is refused rather than wrapped.
        if (value.is_boolean() ||
            (value.is_number_unsigned()
                 ? value.get<uint64_t>() <= INT32_MAX
                 : value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
                       value.get<int64_t>() <= INT32_MAX))
            v = value.get<int>(), ok = true;
    }
    void Field(const char* n, float& v) override {
        if (name != n) return;
        found = true;
        // Integers are accepted too. The size is tested as a double before narrowing, so 1e39 is
        // refused; a NaN fails the comparison as well.
        if (value.is_number() && std::fabs(value.get<double>()) <= FLT_MAX)
            v = value.get<float>(), ok = true;
    }
    void Field(const char* n, bool& v) override {
        if (name != n) return;
        found = true;
        if (value.is_boolean())
            v = value.get<bool>(), ok = true;
        else if (value.is_number_integer())
            v = value.get<int>() != 0, ok = true;
    }
    void Field(const char* n, std::string& v) override {
        if (name != n) return;
        found = true;
        if (value.is_string()) v = value.get<std::string>(), ok = true;
    }
    void Count(const char* n, std::size_t) override {
        if (name == n) found = true, readOnly = true;
    }
    void Value(const char* n, float) override {
        if (name == n) found = true, readOnly = true;
    }
    std::string name;
    // Only a reference: the value passed to the constructor must stay alive while the visitor is
    // used.
    const json& value;
    bool found = false, ok = false, readOnly = false;
};

json Vec(Vector3 v) {
    return json::array({v.x, v.y, v.z});
}
}  // namespace

// `audio` may be null, which leaves "sounds" an empty array.
json StateDump::Make(const DriverHooks& hooks, const RecordingAudioDevice* audio) {
    json d;
    d["time"] = Time::timeAsDouble();
    d["frame"] = Time::frameCount();
    d["timeScale"] = Time::timeScale();
    Engine& e = Engine::Get();
    d["scene"] = e.ActiveScene() ? e.ActiveScene()->name : "";
    // Made an object at once, because a default json is null: without a store, or with an empty
    // one, the dump still holds {}.
    json prefs = json::object();
    if (PrefsStore* store = PlayerPrefs::Store()) {
        for (const PrefsEntry& p : store->All()) {
            switch (p.type) {
                case PrefsEntry::Type::Int:
                    prefs[p.key] = p.intValue;
                    break;
                case PrefsEntry::Type::Float:
                    prefs[p.key] = p.floatValue;
                    break;
                case PrefsEntry::Type::String:
                    prefs[p.key] = p.stringValue;
                    break;
            }
        }
    }
    d["prefs"] = prefs;
    json objects = json::array();
    for (Scene* s : e.Scenes()) {
        for (auto& o : s->Objects()) {
            if (!o->IsAlive()) continue;
            json obj;
            obj["path"] = o->Path();
            obj["name"] = o->name;
            obj["tag"] = o->tag;
            obj["layer"] = o->layer;
            obj["active"] = o->activeInHierarchy();
            obj["position"] = Vec(o->transform.position());
            obj["localScale"] = Vec(o->transform.localScale);
            obj["rotation"] = o->transform.rotation();
            json comps = json::object();
            for (auto& c : o->Components()) {
                if (!c->IsAlive()) continue;
                json fields = json::object();
                JsonFields visitor(fields);
                c->Fields(visitor);
                std::string key = c->TypeName();
                // Keeps components of the same type apart: three of type T get the keys T, T#2 and
                // T#3, in component order.
                for (int n = 2; comps.contains(key); ++n)
                    key = c->TypeName() + "#" + std::to_string(n);
                comps[key] = fields;
            }
            obj["components"] = comps;
            objects.push_back(std::move(obj));
        }
    }
    d["objects"] = std::move(objects);
    json log = json::array();
    for (const LogEntry& l : Log::Entries())
        log.push_back({{"level", Log::LevelName(l.level)}, {"text", l.text}});
    d["log"] = std::move(log);
    json sounds = json::array();
    if (audio) {
        for (const AudioRecord& r : audio->Records()) {
            std::string clip = r.clip();
            // Keeps only what follows the last slash, so "a/b/hit.wav" becomes "hit.wav"; a clip
            // without a slash stays whole.
            size_t slash = clip.rfind('/');
            if (slash != std::string::npos) clip = clip.substr(slash + 1);
            sounds.push_back({{"clip", clip}, {"volume", r.volume}, {"time", r.time}});
        }
    }
    d["sounds"] = std::move(sounds);
    // Set before the hook runs, so both keys are there even when no extendDump is given.
    d["toasts"] = json::array();
    d["requests"] = json::array();
    if (hooks.extendDump) hooks.extendDump(d);
    return d;
}

bool StateDump::Write(const std::string& path, const json& dump) {
    std::ofstream out(path);
    if (!out) {
        Log::Error("Cannot write the dump to " + path);
        return false;
    }
    // Indents by one space a level. Text that is not valid UTF-8 gets replacement characters,
    // where the default handler would throw and lose the dump.
    out << dump.dump(1, ' ', false, json::error_handler_t::replace) << "\n";
    return static_cast<bool>(out);
}

// The first live component whose type name matches exactly decides the result: if it lacks the
// field or refuses the value, the search ends there and later ones are not tried. `error` must not
// be null, since each failure writes to it.
bool StateDump::SetField(const std::string& type, const std::string& field, const json& value,
                         std::string* error) {
    Engine& e = Engine::Get();
    for (Scene* s : e.Scenes()) {
        for (auto& o : s->Objects()) {
            if (!o->IsAlive()) continue;
            for (auto& c : o->Components()) {
                if (!c->IsAlive() || c->TypeName() != type) continue;
                SetOne visitor(field, value);
                c->Fields(visitor);
                if (!visitor.found) {
                    *error = type + " has no field " + field;
                    return false;
                }
                // Tested before `ok`, which is false for a read-only field too; the other order
                // would blame the value.
                if (visitor.readOnly) {
                    *error = type + "." + field + " cannot be written";
                    return false;
                }
                if (!visitor.ok) {
                    *error = type + "." + field + " does not take the value " + value.dump();
                    return false;
                }
                return true;
            }
        }
    }
    *error = "no live component of type " + type;
    return false;
}

}  // namespace engine

#pragma once
// Templates and assets by resource path ("CommonUI", "Popup/Popup_Exit"). Unknown paths load as
// nothing and log once.
#include <map>
#include <string>

#include "core/Template.h"

namespace engine {

class Resources {
public:
    static void Register(const std::string& path, const Template* t);
    static const Template* LoadTemplate(const std::string& path);
    static void Clear();

private:
    static std::map<std::string, const Template*>& Registry();
};

}  // namespace engine

#pragma once
// The game in a browser page: its frames run on the page's animation frame, after main has
// returned, so the loop takes over what they use. Browser build only.
#include <memory>

#include "AppOptions.h"
#include "store/CredentialStore.h"
#include "store/PrefsStore.h"

int RunInBrowser(const AppOptions& opt, std::unique_ptr<engine::PrefsStore> prefs,
                 std::unique_ptr<engine::CredentialStore> credentials);

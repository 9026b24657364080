#pragma once
// The shared UI calls the skin, shop and profile panels make: a toast through the shared overlay
// and an effect at the stored volume. Both do nothing on a run without them.
#include <string>
#include <string_view>

namespace ProgressUi {
void Toast(const std::string& text, float time = 1.5f);
void Effect(std::string_view clip);
// Logged in: the stored user name is not empty.
bool LoggedIn();
}  // namespace ProgressUi

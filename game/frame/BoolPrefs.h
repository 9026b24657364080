#pragma once
// True/false values in the preferences store, kept as the integers 1 and 0.
#include <string>

class BoolPrefs {
public:
    static void SetBool(const std::string& key, bool state);
    // Only a stored 1 reads as true; any other number or a missing key reads false.
    static bool GetBool(const std::string& key);
};

#pragma once
// The automatic login: every home-screen set-up while an account is stored logs in again with the
// stored name and password, and takes the server's record over the device's.
#include "core/Routine.h"

class Login {
public:
    // Owned by the home screen; the reply is taken even when the screen is gone by then.
    static engine::Routine LoginApp();
};

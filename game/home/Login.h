#pragma once
// The automatic login: every home-screen set-up while an account is stored logs in again with the
// stored name and password, and takes the server's record over the device's.
class Login {
public:
    static void LoginApp();
};

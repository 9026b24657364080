// Logging in, registering and logging out against a real account server on 127.0.0.1: the
// automatic login, the account popup's checks, guards and faces, and what a login stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "AccountFixture.h"
#include "EmailVarfi.h"
#include "InputField.h"
#include "LinkOpener.h"
#include "MyInfo.h"
#include "PopupInputName.h"
#include "User.h"
#include "WireFormat.h"

using namespace engine;

namespace {

// A reply that carries a game record. A login answered with it sends no addBricks request, and its
// 150 coins tell a test that the record was taken over.
const char* kReply =
    R"({"token":"abc","user":{"username":"player@example.com","fullname":"Ada99","level":4,)"
    R"("adsWatched":12,"bricks":{"highScore":880,"coins":150,"gems":6,"skins":"101"}}})";
// The same account with a null record. A login typed by the player follows it up with an addBricks
// request, while the automatic login takes it as it stands.
const char* kReplyWithoutBricks =
    R"({"token":"abc","user":{"username":"player@example.com","fullname":"Ada99","level":1,)"
    R"("adsWatched":0,"bricks":null}})";

// Drives the account popup the way a player does and then compares what the server saw with what
// GameData holds. Answers are set before the step that sends the request: with a stored account,
// opening the home screen already starts a login. SettleRequests comes before the expectations,
// since the replies arrive over later frames.
class LoginTest : public AccountFixture {
protected:
    // Looks the popup up anew on each call, so a closed popup shows as null instead of a stale
    // pointer. Tests compare against that null; those that call methods on the result rely on the
    // popup being open.
    PopupInputName* Popup() const {
        GameObject* go = Find("Popup_InputName(Clone)");
        return go ? go->GetComponent<PopupInputName>() : nullptr;
    }
    // Focuses the input `name` and types `text` into it, as the player does.
    void Type(const std::string& name, const std::string& text) {
        // A failed ASSERT leaves this helper but not the calling test, so nothing is typed and the
        // test goes on with the failure recorded.
        ASSERT_TRUE(Tap(name)) << name;
        // The text is only queued here; the next frame delivers it to the input that the tap
        // focused. It is added to what the input already holds, so typing "x_y" and then "Z" into
        // the nickname gives "xyZ".
        Input::Queue({PointerAction::Kind::Text, {}, text});
        Frames(1);
    }
    void Press(const std::string& button) { ASSERT_TRUE(Tap(button)) << button; }
    // Writes the field directly, with no tap, queued event or frame, and replaces what was there.
    // A missing input is recorded as a failure and the test carries on without touching a null
    // field.
    void SetText(const char* input, const char* text) {
        GameObject* go = Find(input);
        InputField* field = go ? go->GetComponent<InputField>() : nullptr;
        if (field)
            field->text = text;
        else
            ADD_FAILURE() << "no input " << input << " shown";
    }
    // Puts the same password in both fields, so a registration filled here cannot be stopped by
    // the mismatch check.
    void FillRegistration(const char* email, const char* nick, const char* pw) {
        SetText("emailRegester", email);
        SetText("textNickInput", nick);
        SetText("passwordregestry", pw);
        SetText("passwordregestry1", pw);
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& s : tls.Requests()) out.push_back(s.target);
        return out;
    }
};

// The cases pin the rule: one at sign with something before it, a dot after it with at least one
// character between the two, and no white space anywhere. So "a@.c" fails because nothing stands
// between sign and dot, while the doubled dot in "a@b..c" is no bar. Blanks at the ends fail as
// well; a caller that wants to allow them has to trim first, as the typed login does and the
// registration does not.
TEST(EmailVarfi, AcceptsOnlyWholeAddressesWithoutSpaceOrASecondAtSign) {
    // The text is optional because the check also accepts a missing text, which is a different
    // input from an empty one; both are refused.
    struct Case {
        std::optional<std::string> text;
        bool valid;
    } cases[] = {
        {std::nullopt, false},
        {"", false},
        {" \t ", false},
        {"a@b.c", true},
        {"Ada.B@Mail.Example.COM", true},
        {"ab.example.com", false},
        {"a@b", false},
        {"a@@b.c", false},
        {"a b@c.d", false},
        {"a@b.c ", false},
        {" a@b.c", false},
        {"a@b.c\nx@y.z", false},
        {"@b.c", false},
        {"a@.c", false},
        {"a@b..c", true},
    };
    for (const Case& c : cases) {
        // The quotes make leading and trailing blanks visible in a failure message and tell an
        // empty text from a missing one.
        SCOPED_TRACE(c.text ? "\"" + *c.text + "\"" : "no text");
        EXPECT_EQ(EmailVarfi::IsValidEmail(c.text), c.valid);
    }
    // A text built to make a backtracking engine run for ages is answered at once.
    std::string hostile(20000, 'a');
    // The 20000 dots after the sign give a matcher as many places to split the rest of the
    // address.
    hostile += "@" + std::string(20000, '.') + "!";
    // The added space spoils the address at its very last character, so a backtracking matcher
    // would retry split after split before giving up. No time is measured; a slow matcher shows as
    // a test that hangs.
    EXPECT_FALSE(EmailVarfi::IsValidEmail(hostile + " "));
}

// Calls GetUserData directly on parsed replies, with no popup or network, to pin how a reply is
// merged into the device's values. Three replies are applied in turn to the same stored values, so
// each part starts from what the one before left.
TEST_F(LoginTest, TheServersRecordReplacesTheDevicesAndStaysInRange) {
    GameData::Coin(999);
    GameData::PlayerLevel(3);
    GameData::PlayerExp(40.f);
    GameData::Getskin("111");
    LoginReply reply;
    std::string error;
    // The figures lie outside their ranges on purpose: level 100000 ends at kLevel.max, while -20
    // coins and -5 watched ads end at 0. The name is stored in lower case.
    ASSERT_TRUE(WireFormat::ReadLoginReply(
        R"({"user":{"username":"x@y.z","fullname":"MiXeD Case","level":100000,"adsWatched":-5,)"
        R"("bricks":{"highScore":77,"coins":-20,"gems":3,"skins":"1x1"}}})",
        &reply, &error));
    User::GetUserData(reply.user);
    EXPECT_EQ(GameData::NickName(), "mixed case");
    EXPECT_EQ(GameData::username(), "x@y.z");
    EXPECT_EQ(GameData::BestScore(), 77);
    EXPECT_EQ(GameData::PlayerLevel(), GameData::kLevel.max);
    EXPECT_EQ(GameData::Coin(), 0);
    EXPECT_EQ(GameData::Gem(), 3);
    EXPECT_EQ(GameData::Watch(), 0);
    EXPECT_EQ(GameData::Getskin(), "111") << "a skin string of other characters is refused";
    // The mark is set because this reply carries a record; the last part checks that a null record
    // does not set it.
    EXPECT_EQ(GameData::havebreak(), "bricks");
    EXPECT_FLOAT_EQ(GameData::PlayerExp(), 40.f) << "experience stays the device's";

    // The server's level never lowers the device's: nothing sends the level up, so the
    // account's figure is the one it was made with.
    GameData::PlayerLevel(12);
    GameData::PlayerExp(900.f);
    // This reply has no adsWatched, which the reader accepts. Its level 0 lies below the device's
    // 12, so taking it over would lower the player's level.
    ASSERT_TRUE(WireFormat::ReadLoginReply(
        R"({"user":{"username":"x@y.z","fullname":"Ada","level":0,"bricks":null}})", &reply,
        &error));
    User::GetUserData(reply.user);
    EXPECT_EQ(GameData::PlayerLevel(), 12);
    EXPECT_FLOAT_EQ(GameData::PlayerExp(), 900.f);

    ASSERT_TRUE(WireFormat::ReadLoginReply(kReplyWithoutBricks, &reply, &error));
    // The first reply set this mark. Emptying it lets the check below tell whether a null record
    // sets it again.
    GameData::havebreak("");
    User::GetUserData(reply.user);
    EXPECT_EQ(GameData::havebreak(), "");
    // A null record leaves the skin string empty, although the first reply had kept "111".
    EXPECT_EQ(GameData::Getskin(), "");
    EXPECT_EQ(GameData::Coin(), 0);
}

// Follows one typed login to its end: an address refused on the device, the login request, the
// stored reply, and then addBricks, which is needed because the reply's record is null and which
// already uses the new token.
TEST_F(LoginTest, ATypedLoginChecksTheAddressThenStoresTheAccountAndMakesTheGameRecord) {
    ASSERT_TRUE(started);
    Answer("/api/tallyvest/login", 200, kReplyWithoutBricks);
    Answer("/api/plinkard/addBricks", 200);
    Open("2_Home");
    ASSERT_NE(Popup(), nullptr) << "nobody logged in meets the account popup";
    EXPECT_TRUE(pm->isPopupOn);

    // The missing at sign is what gets this refused, not the blanks around it: the second address
    // below has the same kind of blanks and goes through.
    Type("Emailtext", "  Player.example.com ");
    Type("passwordtext", "s3cret-pw");
    Press("Login");
    EXPECT_EQ(Toasts("<color=#404252> Email is not valid </color>"), 1);
    EXPECT_TRUE(tls.Requests().empty());

    InputField* email = Find("Emailtext")->GetComponent<InputField>();
    // Set rather than typed, because typing would add to the refused address. The password field
    // still holds what was typed before, as the request body shows.
    email->text = "  Player@Example.com ";
    Press("Login");
    SettleRequests();
    auto logins = Seen("/api/tallyvest/login");
    ASSERT_EQ(logins.size(), 1u);
    // The address leaves trimmed and in lower case, the password exactly as typed.
    EXPECT_EQ(logins[0].body, R"({"username":"player@example.com","password":"s3cret-pw"})");
    auto records = Seen("/api/plinkard/addBricks");
    ASSERT_EQ(records.size(), 1u);
    // The address stands in the query here, so its at sign is escaped as %40.
    EXPECT_EQ(records[0].target, "/api/plinkard/addBricks?username=player%40example.com");
    EXPECT_EQ(records[0].Header("Authorization"), "Bearer abc");

    EXPECT_EQ(GameData::username(), "player@example.com");
    EXPECT_EQ(GameData::havebreak(), "bricks");
    // The token is stored with its "Bearer " prefix, so it serves as the Authorization header
    // without further work.
    EXPECT_EQ(GameData::token(), "Bearer abc");
    EXPECT_EQ(GameData::password(), "s3cret-pw");
    EXPECT_EQ(GameData::NickName(), "ada99");
    EXPECT_EQ(Toasts("Success!!"), 1);
    Frames(2);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(pm->isPopupOn);
}

// Fails the login once at each of its two requests. Either way the popup stays, the guard is
// lowered and one toast appears; the cases differ in whether the account is stored, since the
// second one has already received its login reply.
TEST_F(LoginTest, AFailedLoginOrGameRecordShowsTheMessageAndLetsThePlayerTryAgain) {
    ASSERT_TRUE(started);
    Open("2_Home");
    struct Case {
        int loginStatus, recordStatus;
        bool loggedInAfter;
    } cases[] = {{401, 200, false}, {200, 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loginStatus);
        // The popup stays open from one case to the next, so the stored values and the toast log
        // are emptied to keep the first case out of the second.
        GameData::DeleteAll();
        Answer("/api/tallyvest/login", c.loginStatus, kReplyWithoutBricks);
        Answer("/api/plinkard/addBricks", c.recordStatus);
        CommonUI::ToastLog().clear();
        Find("Emailtext")->GetComponent<InputField>()->text = "player@example.com";
        Press("Login");
        SettleRequests();
        ASSERT_NE(Popup(), nullptr) << "the popup stays";
        // A guard left up would make the player's next press of Login do nothing.
        EXPECT_FALSE(Popup()->isClicklogin);
        ASSERT_EQ(CommonUI::ToastLog().size(), 1u);
        EXPECT_NE(CommonUI::ToastLog()[0].find("HTTP status"), std::string::npos);
        Step(0.3);
        EXPECT_FALSE(Find("panelsending")) << "the overlay is down";
        // The server's account name came with the reply, so a failed record still logs in.
        EXPECT_EQ(!GameData::username().empty(), c.loggedInAfter);
    }
}

TEST_F(LoginTest, ASecondPressWhileSendingDoesNothing) {
    ASSERT_TRUE(started);
    // The last argument holds the reply back until Release, which keeps the login on its way while
    // the extra presses come in.
    Answer("/api/tallyvest/login", 200, kReply, true);
    Open("2_Home");
    Find("Emailtext")->GetComponent<InputField>()->text = "player@example.com";
    Press("Login");
    // Waits until the server holds the request, so that the presses below surely fall into the
    // time of sending.
    ASSERT_TRUE(AwaitHeld(1));
    EXPECT_TRUE(Find("panelsending")->activeSelf());
    // The overlay takes the press; the guard would refuse it anyway.
    Press("panelsending");
    // A direct call gets past the overlay, so this tests the guard by itself.
    Popup()->ClickLogin();
    tls.Release();
    SettleRequests();
    EXPECT_EQ(Seen("/api/tallyvest/login").size(), 1u);
    EXPECT_TRUE(Seen("/api/plinkard/addBricks").empty()) << "the account has its record";
    // The 150 coins of kReply show that the first login still finished normally.
    EXPECT_EQ(GameData::Coin(), 150);
}

// A registration takes two requests: register, whose reply has no body here, and a login that
// brings the account's data. The four refused forms come first and must send nothing.
TEST_F(LoginTest, RegistrationChecksInOrderAndThenLogsIn) {
    ASSERT_TRUE(started);
    Answer("/api/tallyvest/register", 200);
    Answer("/api/tallyvest/login", 200, kReply);
    Open("2_Home");
    Press("GotoRigester");
    ASSERT_TRUE(Find("RigesterPage"));
    EXPECT_FALSE(Find("LoginPage"));
    // The third case is too short in both nickname and password, and its toast shows that the
    // nickname is checked first. The limits follow from the cases: "ab" fails and "abc" passes,
    // seven password characters fail and eight pass.
    struct Case {
        const char *email, *nick, *pw, *repeat, *toast;
    } cases[] = {
        {"a@b.co", "abc", "12345678", "12345679", "<color=#404252>Passwords do not match </color>"},
        {"a@b.co ", "abc", "12345678", "12345678", "<color=#404252>Email is not valid </color>"},
        {"a@b.co", "ab", "1234567", "1234567", "<color=#404252>Nickname length is short</color>"},
        {"a@b.co", "abc", "1234567", "1234567", "<color=#404252>password length is short</color>"},
    };
    // Sets the repeated password separately, which FillRegistration does not do and the mismatch
    // case needs.
    auto fill = [this](const Case& c) {
        Find("emailRegester")->GetComponent<InputField>()->text = c.email;
        Find("textNickInput")->GetComponent<InputField>()->text = c.nick;
        Find("passwordregestry")->GetComponent<InputField>()->text = c.pw;
        Find("passwordregestry1")->GetComponent<InputField>()->text = c.repeat;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        fill(c);
        CommonUI::ToastLog().clear();
        Press("Rigester");
        ASSERT_EQ(CommonUI::ToastLog().size(), 1u);
        EXPECT_EQ(CommonUI::ToastLog()[0], c.toast);
        // A refused form must leave the guard down, or the press in the next case would be ignored
        // and show no toast.
        EXPECT_FALSE(Popup()->isclickrigester);
    }
    EXPECT_TRUE(tls.Requests().empty());

    fill({"Ada@B.co", "Ada", "12345678", "12345678", ""});
    Press("Rigester");
    SettleRequests();
    auto regs = Seen("/api/tallyvest/register");
    ASSERT_EQ(regs.size(), 1u);
    // The address is sent in lower case, but the fullname keeps its capital.
    EXPECT_EQ(regs[0].body,
              R"({"username":"ada@b.co","password":"12345678","fullname":"Ada","level":0,)"
              R"("bricks":{"highScore":0,"gems":0}})");
    EXPECT_EQ(Seen("/api/tallyvest/login").size(), 1u);
    EXPECT_EQ(GameData::username(), "ada@b.co");
    EXPECT_EQ(Toasts("Success!!"), 1);
}

// A 409 ends the attempt at the first request: no login follows, and the lowered guard lets the
// player press again.
TEST_F(LoginTest, ARefusedRegistrationShowsTheMessageLonger) {
    ASSERT_TRUE(started);
    Answer("/api/tallyvest/register", 409);
    Open("2_Home");
    Popup()->ClickGotoRigester();
    Find("emailRegester")->GetComponent<InputField>()->text = "a@b.co";
    Find("textNickInput")->GetComponent<InputField>()->text = "abc";
    Find("passwordregestry")->GetComponent<InputField>()->text = "12345678";
    Find("passwordregestry1")->GetComponent<InputField>()->text = "12345678";
    Press("Rigester");
    SettleRequests();
    EXPECT_FALSE(Popup()->isclickrigester);
    EXPECT_TRUE(Seen("/api/tallyvest/login").empty());
    // Shown for 3 s: still up after 2.
    Step(2);
    // Reads the text on screen rather than the toast log, because the point is how long the
    // message stays up.
    EXPECT_NE(pm->commonUI->textToast->text.find("409"), std::string::npos);
}

// The panel lifts out of the way of an on-screen keyboard; a desktop keyboard covers nothing.
TEST_F(LoginTest, TheNicknameInputKeepsOnlyAsciiLettersAndDigitsAndLiftsThePanel) {
    InputField::onScreenKeyboard = true;
    // The switch is static and so shared by all inputs. The destructor puts it back even when an
    // ASSERT leaves the test early.
    struct Restore {
        ~Restore() { InputField::onScreenKeyboard = false; }
    } restore;
    Open("2_Home");
    Popup()->ClickGotoRigester();
    Frames(1);
    // The space, the hyphen, the underscore and the two UTF-8 bytes of the accented letter drop
    // out, which leaves "Abcd9Z". The literal is split because a hex escape takes in every hex
    // digit after it, and would swallow the 9.
    Type("textNickInput",
         "Ab c-d_\xC3\xA9"
         "9Z");
    InputField* nick = Find("textNickInput")->GetComponent<InputField>();
    EXPECT_EQ(nick->text, "Abcd9Z");
    Step(0.3);
    RectTransform* box = Find("popup")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(box->anchoredPosition.y, 150);
    // Return ends the editing, and with it the reason for the 150 units of lift, so the panel goes
    // back to 0.
    Input::Queue({PointerAction::Kind::KeyDown, {}, "Return"});
    Frames(1);
    Step(0.3);
    EXPECT_FLOAT_EQ(box->anchoredPosition.y, 0);
}

TEST_F(LoginTest, TheResetLinkOpensThePasswordPageOfTheServersHost) {
    GameSettings::Get().passwordResetUrl = "https://accounts.example.com/#/reset_password";
    Open("2_Home");
    // Earlier tests may have opened links too, so the press is judged by the growth of the list.
    size_t before = LinkOpener::Opened().size();
    Press("OpenresetPassword");
    ASSERT_EQ(LinkOpener::Opened().size(), before + 1);
    EXPECT_EQ(LinkOpener::Opened().back(), "https://accounts.example.com/#/reset_password");
    // The settings outlive the test, so the value of a freshly made GameSettings is put back.
    GameSettings::Get().passwordResetUrl = GameSettings{}.passwordResetUrl;
}

TEST_F(LoginTest, PasswordsShowOnlyTheirLength) {
    Open("2_Home");
    Type("passwordtext", "hunter22");
    Frames(1);
    // This is the drawn text, not the input's own value: eight stars for the eight characters,
    // then the caret, because the input still has the focus.
    Text* shown = Find("passwordtext/Text")->GetComponent<Text>();
    EXPECT_EQ(shown->text.find("hunter22"), std::string::npos);
    EXPECT_EQ(shown->text, std::string(8, '*') + InputField::kCaret) << "the caret after them";
}

TEST_F(LoginTest, TheAutomaticLoginTakesTheServersRecordButNeverMakesOne) {
    ASSERT_TRUE(started);
    Answer("/api/tallyvest/login", 200, kReplyWithoutBricks);
    LogIn();
    GameData::password("pw");
    GameData::NickName("old");
    // Two ad views that the server has not heard of; they make the home screen send AskForKey.
    GameData::watchNotsended(2);
    Answer("/api/tallyvest/AskForKey", 200, "17");
    Open("2_Home");
    EXPECT_EQ(Popup(), nullptr) << "someone is logged in";
    SettleRequests();
    EXPECT_EQ(Seen("/api/tallyvest/AskForKey").size(), 1u) << "the stored ad views go first";
    auto logins = Seen("/api/tallyvest/login");
    ASSERT_EQ(logins.size(), 1u);
    // This body carries a fullname, level and record as well, all empty or zero: the device's
    // nickname "old" is not sent.
    EXPECT_EQ(logins[0].body,
              R"({"username":"player@example.com","password":"pw","fullname":"","level":0,)"
              R"("bricks":{"highScore":0,"gems":0}})");
    // The stored token is not sent along; address and password do the work, and the token in the
    // reply replaces the stored one.
    EXPECT_FALSE(logins[0].HasHeader("Authorization"));
    EXPECT_TRUE(Seen("/api/plinkard/addBricks").empty());
    EXPECT_EQ(GameData::NickName(), "ada99");
    EXPECT_EQ(GameData::token(), "Bearer abc");
    Step(0.5);
    EXPECT_EQ(Find("_MyInfo/textName")->GetComponent<Text>()->text, "ada99");
}

// A failure costs the player a toast and nothing else: address, token and password stay stored, so
// a later start can try again.
TEST_F(LoginTest, AnAutomaticLoginThatFailsKeepsThePlayerLoggedIn) {
    ServerDown();
    LogIn();
    GameData::password("pw");
    Open("2_Home");
    SettleRequests();
    EXPECT_EQ(Toasts(" auto Login has failed please login to game"), 1);
    EXPECT_EQ(GameData::username(), "player@example.com");
    EXPECT_EQ(GameData::token(), "Bearer t0k3n");
    EXPECT_EQ(GameData::password(), "pw");
}

// Each further star needs the count to be above a further 900. At 1800 one star is lit, because
// 1800 is above 900 but not above 1800; one more video lights the second.
TEST_F(LoginTest, StarsLightAbove900VideosEach) {
    struct Case {
        int watch, stars;
    } cases[] = {{900, 0}, {1800, 1}, {1801, 2}, {999999, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watch);
        GameData::Watch(c.watch);
        Open("2_Home");
        // Nobody is logged in, so the account popup covers the home screen and has to be closed
        // first.
        Press("exit");
        Step(0.5);
        int lit = 0;
        // Find returns nothing for a star that is not lit, so the stars found are the stars lit.
        for (int i = 0; i < 5; ++i) lit += Find("_MyInfo/Star" + std::to_string(i)) ? 1 : 0;
        EXPECT_EQ(lit, c.stars);
    }
}

TEST_F(LoginTest, LogoutClearsEverythingAndTheNextStartOffersTheLoginAgain) {
    LogIn();
    GameData::password("pw");
    GameData::NickName("ada");
    GameData::Coin(300);
    // A reward and a best score still unsent, which must go with the account instead of waiting
    // for the next one.
    GameData::notsendcoin(40);
    GameData::highscorenotsend(true);
    // With the server down the home screen cannot deliver them, so it is the logout itself that
    // clears them.
    ServerDown();
    Open("2_Home");
    SettleRequests();
    Step(0.5);
    Press("_MyInfo");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Find("Logout"));
    EXPECT_FALSE(Find("LoginPage"));
    EXPECT_EQ(Find("email_log")->GetComponent<Text>()->text, "player@example.com");
    EXPECT_EQ(Find("name_log")->GetComponent<Text>()->text, "ada");
    Press("Logoutbtn");
    // Success is shown although the server is down: logging out on the device does not depend on
    // its answer.
    EXPECT_EQ(Toasts("Success!!"), 1);
    EXPECT_EQ(GameData::username(), "");
    EXPECT_EQ(GameData::password(), "");
    EXPECT_EQ(GameData::token(), "");
    EXPECT_EQ(GameData::Coin(), 0);
    EXPECT_EQ(GameData::notsendcoin(), 0);
    EXPECT_FALSE(GameData::highscorenotsend());
    Frames(2);
    EXPECT_EQ(Popup(), nullptr);

    Open("2_Home");
    EXPECT_NE(Popup(), nullptr);
    EXPECT_TRUE(Find("LoginPage"));
}

TEST_F(LoginTest, TheNicknamePanelRenamesOnThisDeviceOnly) {
    Open("2_Home");
    Press("exit");
    Step(0.5);
    Press("btnNickName");
    ASSERT_TRUE(Find("Panel_NickName(Clone)"));
    // The underscore is filtered out, so "xy" remains, one letter short. The "Z" typed next is
    // added to it and makes three.
    Type("textNickInput", "x_y");
    Press("btnOK");
    EXPECT_EQ(Toasts("<color=#404252>Nickname length is short</color>"), 1);
    Type("textNickInput", "Z");
    Press("btnOK");
    // The capital is kept here, whereas a name that comes from the server is stored in lower case.
    EXPECT_EQ(GameData::NickName(), "xyZ");
    EXPECT_EQ(Toasts("Success!!"), 1);
    Frames(2);
    EXPECT_FALSE(Find("Panel_NickName(Clone)"));
    EXPECT_EQ(Find("_MyInfo/textName")->GetComponent<Text>()->text, "xyZ");
    EXPECT_TRUE(tls.Requests().empty());
}

}  // namespace

namespace {

// A guest who chose a nickname is still a guest: no way through the account popup logs them out
// or empties their record.
TEST_F(LoginTest, AGuestsRecordSurvivesEveryPathThroughTheAccountPopup) {
    ASSERT_TRUE(started);
    Answer("/api/tallyvest/login", 401, "wrong password");
    Answer("/api/tallyvest/register", 409, "address taken");
    // Each walk starts with the popup open over a freshly made guest, so the paths do not depend
    // on each other.
    struct Path {
        const char* name;
        std::function<void()> walk;
    } paths[] = {
        {"exit", [&] { Press("exit"); }},
        {"back key",
         [&] {
             Input::Queue({PointerAction::Kind::KeyDown, {}, "Escape"});
             Frames(1);
         }},
        {"refused login",
         [&] {
             SetText("Emailtext", "mira@example.com");
             Press("Login");
             SettleRequests();
             Press("exit");
         }},
        {"refused registration",
         [&] {
             Press("GotoRigester");
             FillRegistration("mira@example.com", "mira", "12345678");
             Press("Rigester");
             SettleRequests();
             Press("GotoLogin");
             Press("exit");
         }},
        {"a log-out asked for",
         [&] {
             // Called directly, because a guest is not shown the face that has the log-out button.
             if (PopupInputName* p = Popup()) p->ClickLogout();
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        GameData::DeleteAll();
        GameData::NickName("mira");
        GameData::Coin(19);
        GameData::Gem(3);
        GameData::BestScore(1140);
        GameData::BallUnlock(4, true);
        Open("2_Home");
        Step(0.5);
        ASSERT_NE(Popup(), nullptr);
        EXPECT_FALSE(Find("Logout")) << "the log-out face is for an account";
        EXPECT_TRUE(Find("LoginPage"));
        p.walk();
        Step(0.5);
        EXPECT_EQ(GameData::NickName(), "mira");
        EXPECT_EQ(GameData::Coin(), 19);
        EXPECT_EQ(GameData::Gem(), 3);
        EXPECT_EQ(GameData::BestScore(), 1140);
        EXPECT_TRUE(GameData::BallUnlock(4));
    }
    EXPECT_TRUE(Seen("/api/tallyvest/logout").empty());
}

TEST_F(LoginTest, ARegistrationFromAGuestStartsTheAccountWithTheGuestsProgress) {
    ASSERT_TRUE(started);
    Answer("/api/tallyvest/register", 200);
    // The new account's record is null, so the guest's progress has to be carried over to it and
    // not replaced by it.
    Answer("/api/tallyvest/login", 200, kReplyWithoutBricks);
    GameData::Coin(19);
    GameData::Gem(3);
    GameData::BestScore(1140);
    GameData::BallUnlock(4, true);
    GameData::notsendcoin(12);  // a game's reward the guest's report could not deliver
    Open("2_Home");
    Press("GotoRigester");
    FillRegistration("player@example.com", "Ada", "12345678");
    Press("Rigester");
    SettleRequests();
    EXPECT_EQ(GameData::username(), "player@example.com");
    EXPECT_EQ(GameData::Coin(), 19);
    EXPECT_EQ(GameData::Gem(), 3);
    EXPECT_EQ(GameData::BestScore(), 1140);
    EXPECT_TRUE(GameData::BallUnlock(4));
    EXPECT_TRUE(WireFormat::IsKey(Seen("/api/tallyvest/register").at(0).Header("Idempotency-Key")));
    EXPECT_TRUE(WireFormat::IsKey(Seen("/api/plinkard/addBricks").at(0).Header("Idempotency-Key")));
    // The server is told, so that the next login brings it all back.
    std::vector<std::string> sent;
    // Leaves out the requests checked elsewhere. addBricks is matched by its beginning, because
    // its target goes on with a query.
    for (const auto& s : tls.Requests())
        if (s.target != "/api/tallyvest/register" && s.target != "/api/tallyvest/login" &&
            s.target.rfind("/api/plinkard/addBricks", 0) != 0)
            sent.push_back(s.target + " " + s.body);
    std::sort(sent.begin(), sent.end());
    // Coins and gems travel in separate addGems requests, each with the other amount at 0. The
    // coins go as the whole balance of 19, and the 12 pending ones are not sent on top. In the
    // skins string the character at index 4 is the ball unlocked above.
    EXPECT_EQ(sent,
              (std::vector<std::string>{
                  "/api/plinkard/addGems username=player%40example.com&gemAmount=0&coinAmount=19",
                  "/api/plinkard/addGems username=player%40example.com&gemAmount=3&coinAmount=0",
                  "/api/plinkard/addhighscore username=player%40example.com&highscore=1140",
                  "/api/plinkard/setSkins "
                  "skins=100010000000000000000000000&username=player%40example.com",
              }));
    EXPECT_EQ(GameData::notsendcoin(), 0);
    EXPECT_EQ(GameData::notsendgem(), 0);
}

TEST_F(LoginTest, TheHomeScreensBestFollowsALogout) {
    LogIn();
    GameData::BestScore(1140);
    ServerDown();
    Open("2_Home");
    SettleRequests();
    Step(0.5);
    // The label is kept across the logout, so the same screen has to update it without being
    // opened again.
    Text* best = Find("textBestScore")->GetComponent<Text>();
    EXPECT_EQ(best->text, "BEST  1,140");
    Press("_MyInfo");
    Press("Logoutbtn");
    Step(0.5);
    EXPECT_EQ(best->text, "BEST  0");
}

}  // namespace

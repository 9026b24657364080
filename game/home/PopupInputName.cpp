/*
 * Drives the account popup from button press to server reply. A login or registration press copies
 * the typed fields into members, sets a guard against a second press, checks the input and sends a
 * request under the sending overlay. A registration that succeeds goes straight on to the login,
 * so both end in the same reply handling, which stores the account's data, makes sure it has a
 * record of this game and hands over to Sync. The two ends are senddta and Failed, which release
 * both guards and take the overlay down. Replies come later, so callbacks reach the popup through
 * a Ref and check it first.
 */
#include "home/PopupInputName.h"

#include <optional>

#include "frame/GameData.h"
#include "frame/GameSettings.h"
#include "frame/PlayManager.h"
#include "home/CtrHome.h"
#include "input/Input.h"
#include "net/HttpClient.h"
#include "online/EmailVarfi.h"
#include "online/Sync.h"
#include "online/User.h"
#include "online/WireFormat.h"
#include "platform/LinkOpener.h"
#include "progress/CoinGem.h"
#include "tween/Tweens.h"
#include "ui/RectTransform.h"
#include "ui/UiTweens.h"
#include "ui/Utf8.h"

using namespace engine;

namespace {
// The listener keeps a Ref instead of the bare pointer and looks the popup up at each click, so a
// click after the popup is gone does nothing. A button that is not set is passed over.
void Connect(Button* button, PopupInputName* popup, void (PopupInputName::*click)()) {
    if (!button) return;
    Ref<PopupInputName> self = popup;
    button->AddListener([self, click] {
        if (PopupInputName* p = self.Get()) (p->*click)();
    });
}
void Show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}
}  // namespace

void PopupInputName::Start() {
    Connect(Login.Get(), this, &PopupInputName::ClickLogin);
    Connect(Rigester.Get(), this, &PopupInputName::ClickRigester);
    Connect(GotoLogin.Get(), this, &PopupInputName::ClickGotoLogin);
    Connect(GotoRigester.Get(), this, &PopupInputName::ClickGotoRigester);
    Connect(Logoutbtn.Get(), this, &PopupInputName::ClickLogout);
    Connect(exit.Get(), this, &PopupInputName::ClickExit);
    Connect(OpenresetPassword.Get(), this, &PopupInputName::ClickOpenresetPassword);
    Ref<PopupInputName> self = this;
    auto call = [self](void (PopupInputName::*step)()) {
        return [self, step] {
            if (PopupInputName* p = self.Get()) (p->*step)();
        };
    };
    // Start, change and end go to the nickname field alone; the other inputs get only the submit
    // listeners below.
    BindNicknameInput(textNickInput.Get(), call(&PopupInputName::StartEditing),
                      call(&PopupInputName::ValueChanged), call(&PopupInputName::EndEditing));
    // Return in a field sends its face's form, as the face's button does.
    auto submit = [](const Ref<InputField>& field, std::function<void()> send) {
        if (InputField* f = field.Get()) f->AddSubmitListener([send](const std::string&) { send(); });
    };
    for (const Ref<InputField>* f : {&Emailtext, &passwordtext})
        submit(*f, call(&PopupInputName::ClickLogin));
    for (const Ref<InputField>* f :
         {&emailRegester, &textNickInput, &passwordregestry, &passwordregestry1})
        submit(*f, call(&PopupInputName::ClickRigester));
    PopupBase::Start();
}

void PopupInputName::OnEnable() {
    isClicklogin = false;
    isclickrigester = false;
    Show(panelsending, false);
    // The log-out face is for an account, never for a guest who only chose a nickname: its
    // button clears the whole record.
    std::string account = GameData::username();
    // For a guest the faces stay as they are; only an account switches the popup to the log-out
    // face.
    if (account.empty()) return;
    Show(LoginPage, false);
    Show(RigesterPage, false);
    if (Text* t = email_log.Get()) t->text = account;
    if (Text* t = name_log.Get()) t->text = GameData::NickName();
    Show(Logout, true);
}

void PopupInputName::Update() {
    if (!Input::GetKeyDown("Escape")) return;
    // The overlay stays active until its fade-out ends, so after a failed request the key works
    // again only once those 0.15 seconds are over.
    if (GameObject* sending = panelsending.Get(); sending && sending->activeSelf()) return;
    ClickExit();
}

void PopupInputName::ClickLogin() {
    password = passwordtext ? passwordtext->text : "";
    Email = WireFormat::TypedEmail(Emailtext ? Emailtext->text : "");
    if (isClicklogin) return;
    isClicklogin = true;
    chekLogin();
}

// A refused address releases the guard here because no request follows to do it; otherwise it
// stays set until senddta or Failed.
void PopupInputName::chekLogin() {
    if (!EmailVarfi::IsValidEmail(Email)) {
        Sync::Toast("<color=#404252> Email is not valid </color>");
        isClicklogin = false;
        return;
    }
    SendLogin();
}

// Works on the members Email and password, which either face may have filled, so it serves the
// login button and the step after a registration alike.
void PopupInputName::SendLogin() {
    panel(true);
    if (!HttpClient::Current()) {
        Failed("No connection to the account server", 1.5f);
        return;
    }
    Ref<PopupInputName> self = this;
    // Copied because the reply comes later, while the members are rewritten at each press of a
    // button.
    std::string email = Email, typedPassword = password;
    const uint64_t session = Sync::Session();
    // A guest who has just registered brings the device's progress into the new account.
    std::optional<Guest> guest = registered;
    // Taken out at once, so only the login that directly follows a registration carries the
    // guest's values; a later one goes through PushAll.
    registered.reset();
    StartCoroutine(Sync::LogIn(
        WireFormat::Login(JustLogin{email, typedPassword}),
        [self, email, typedPassword, session, guest](const std::string& text) {
            // The number noted at sending must still be the current one. Otherwise the reply
            // belongs to a session that is over, and it is dropped before it writes anything into
            // GameData.
            if (session != Sync::Session()) return;
            LoginReply reply;
            std::string error;
            if (!WireFormat::ReadLoginReply(text, &reply, &error)) {
                if (PopupInputName* p = self.Get()) p->Failed(error, 1.5f);
                return;
            }
            // Stored with the "Bearer " prefix, which the reply's token lacks, and before
            // AddBricks below reads it back.
            GameData::token("Bearer " + reply.token);
            User::GetUserData(reply.user);
            GameData::password(typedPassword);
            // Runs at once for an account that already has its record, or after the record has
            // been made. The username is what OnEnable and ClickLogout take as the sign of a
            // logged-in account, so it is written only here, at the last step. The sync starts
            // even if the popup is gone by then; only the closing needs it.
            auto finish = [self, email, guest] {
                GameData::username(email);
                // What waits in the journal goes now, under the account just opened.
                if (guest)
                    Sync::CarryOverGuest(guest->coins, guest->gems, guest->bestScore);
                else
                    Sync::PushAll();
                if (PopupInputName* p = self.Get()) p->senddta();
            };
            if (GameData::havebreak() == "bricks") {
                finish();
                return;
            }
            // The account has no record of this game yet: make one first.
            HttpClient* client = HttpClient::Current();
            if (!client) return;
            // Making the record twice is harmless on the server; the id says so all the same.
            HttpRequest create = WireFormat::AddBricks(email, GameData::token());
            WireFormat::WithKey(&create, WireFormat::NewKey());
            client->Send(
                std::move(create),
                [session, finish](const std::string&) {
                    // Checked again, since making the record took another trip to the server and
                    // the session may have changed meanwhile.
                    if (session != Sync::Session()) return;
                    GameData::havebreak("bricks");
                    finish();
                },
                [self](const std::string& message) {
                    if (PopupInputName* p = self.Get()) p->Failed(message, 1.5f);
                });
        },
        [self](const std::string& message) {
            if (PopupInputName* p = self.Get()) p->Failed(message, 1.5f);
        }));
}

void PopupInputName::ClickRigester() {
    nikname = textNickInput ? textNickInput->text : "";
    password = passwordregestry ? passwordregestry->text : "";
    Email = WireFormat::TypedEmail(emailRegester ? emailRegester->text : "");
    if (isclickrigester) return;
    isclickrigester = true;
    chekRigester();
}

// The checks run in a fixed order and only the first refusal is shown: two different passwords are
// reported before a bad address. The lengths are lower limits, so a nickname of 2 is refused and
// one of 3 passes, and a password of 7 is refused and one of 8 passes.
void PopupInputName::chekRigester() {
    const std::string repeat = passwordregestry1 ? passwordregestry1->text : "";
    const std::string typedPassword = passwordregestry ? passwordregestry->text : "";
    const std::string typedEmail = emailRegester ? emailRegester->text : "";
    const std::string nick = textNickInput ? textNickInput->text : "";
    const char* refusal = nullptr;
    if (repeat != typedPassword)
        refusal = "<color=#404252>Passwords do not match </color>";
    else if (!EmailVarfi::IsValidEmail(typedEmail))
        refusal = "<color=#404252>Email is not valid </color>";
    else if (Utf8Length(nick) <= 2)
        refusal = "<color=#404252>Nickname length is short</color>";
    else if (Utf8Length(typedPassword) <= 7)
        refusal = "<color=#404252>password length is short</color>";
    if (refusal) {
        Sync::Toast(refusal);
        isclickrigester = false;
        return;
    }
    SendRigestery();
}

// Creates the account, then logs in with the same Email and password. The register guard stays set
// through both requests and is released when the login ends, either way.
void PopupInputName::SendRigestery() {
    panel(true);
    HttpClient* http = HttpClient::Current();
    if (!http) {
        Failed("No connection to the account server", 3);
        return;
    }
    User body;
    body.username = Email;
    body.password = password;
    body.fullname = nikname;
    // One id per account asked for: a press again after a lost reply is the same registration.
    if (registerFor != Email) {
        registerFor = Email;
        registerKey = WireFormat::NewKey();
    }
    HttpRequest request = WireFormat::Register(body);
    WireFormat::WithKey(&request, registerKey);
    // Read as the request is made, so the guest's figures are those of the press, whatever happens
    // to the stored ones before the login is through.
    Guest guest{GameData::Coin(), GameData::Gem(), GameData::BestScore()};
    Ref<PopupInputName> self = this;
    http->Send(
        std::move(request),
        [self, guest](const std::string&) {
            if (PopupInputName* p = self.Get()) {
                // Must be set before SendLogin, which moves it into its own callback as it starts.
                p->registered = guest;
                p->SendLogin();
            }
        },
        [self](const std::string& message) {
            if (PopupInputName* p = self.Get()) p->Failed(message, 3);
        });
}

void PopupInputName::senddta() {
    isClicklogin = false;
    isclickrigester = false;
    panel(false);
    Sync::Toast("Success!!");
    Leave();
}

void PopupInputName::Failed(const std::string& message, float time) {
    Sync::Toast(message, time);
    panel(false);
    // Both: a registration that went through but whose login then failed leaves the register
    // button usable again.
    isClicklogin = false;
    isclickrigester = false;
}

void PopupInputName::ClickGotoLogin() {
    Show(RigesterPage, false);
    Show(LoginPage, true);
}

void PopupInputName::ClickGotoRigester() {
    Show(LoginPage, false);
    Show(RigesterPage, true);
}

void PopupInputName::ClickLogout() {
    if (GameData::username().empty()) return;  // a guest has nothing to log out of
    Sync::LogOut();
    // The wallet shows the cleared balances at once.
    if (CoinGem* w = CoinGem::Shared()) {
        w->SetCoin();
        w->SetGem();
    }
    Sync::Toast("Success!!");
    Leave();
}

void PopupInputName::ClickExit() {
    Leave();
}

void PopupInputName::ClickOpenresetPassword() {
    LinkOpener::OpenURL(GameSettings::Get().passwordResetUrl);
}

void PopupInputName::Leave() {
    if (CtrHome* home = CtrHome::Current()) home->SetMyInfoMyPage();
    Close();
}

// Showing turns the overlay on, spins the group's object by -360 degrees a second without end and
// fades the group in. Hiding fades first and switches the overlay off when the fade is done. With
// no group there is nothing to fade, so the overlay just goes on or off.
void PopupInputName::panel(bool shown) {
    CanvasGroup* group = GL.Get();
    if (shown) {
        Show(panelsending, true);
        if (!group) return;
        GameObject* spinner = group->gameObject;
        // A registration shows the overlay twice, once for each request. Without this the second
        // call would add another endless turn to the one already running.
        Tweens::Kill(spinner);
        Tweens::RotateBy(spinner, -360, 1).SetEase(Ease::Linear).SetLoops(-1).SetUpdate(true);
        Tweens::Kill(group);
        UiTweens::Fade(group, 1, 0.25f).SetEase(Ease::OutSine).SetUpdate(true);
        return;
    }
    if (!group) {
        Show(panelsending, false);
        return;
    }
    // Ends a fade-in still under way, so that two tweens do not pull the same group towards 1 and
    // 0.
    Tweens::Kill(group);
    // The lambda holds Refs to the two objects and not the popup: senddta starts this fade and
    // then leaves at once, so they may be gone before it completes.
    Ref<GameObject> spinner = group->gameObject;
    Ref<GameObject> overlay = panelsending;
    UiTweens::Fade(group, 0, 0.15f)
        .SetEase(Ease::OutSine)
        .SetUpdate(true)
        .OnComplete([spinner, overlay] {
            // The turn loops forever and would not stop by itself.
            if (GameObject* s = spinner.Get()) Tweens::Kill(s);
            if (GameObject* o = overlay.Get()) o->SetActive(false);
        });
}

// Goes byte by byte. Every byte of a multi-byte UTF-8 character lies outside the three ranges, so
// such a character vanishes whole: "Zoé_7" becomes "Zo7".
std::string PopupInputName::FilterNickname(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
    return out;
}

// The text the events bring is ignored, so a callback has to read the field itself. All three
// functions must be set, since calling an empty one throws.
void PopupInputName::BindNicknameInput(InputField* field, std::function<void()> start,
                                       std::function<void()> changed, std::function<void()> end) {
    if (!field) return;
    field->AddSelectListener([start](const std::string&) { start(); });
    field->AddValueChangedListener([changed](const std::string&) { changed(); });
    field->AddEndEditListener([end](const std::string&) { end(); });
}

void PopupInputName::MoveFrame(RectTransform* frame, float y) {
    // Up out of the way of a phone's on-screen keyboard; with a desktop keyboard the form stays
    // put, so a click after the first lands in the field drawn under it.
    if (!frame || !InputField::onScreenKeyboard) return;
    // Typing may end while the frame is still sliding up; the older slide is stopped so the two do
    // not fight over the position.
    Tweens::Kill(frame);
    UiTweens::AnchorPosY(frame, y, 0.25f).SetEase(Ease::InOutQuad);
}

// The 150 is a position and not a step, so selecting the field twice does not lift the frame
// further. EndEditing brings it back to 0.
void PopupInputName::StartEditing() {
    MoveFrame(popup ? popup->GetComponent<RectTransform>() : nullptr, 150);
}

// Filtering a text already filtered changes nothing, so running this again, as EndEditing does, is
// harmless.
void PopupInputName::ValueChanged() {
    if (InputField* f = textNickInput.Get()) f->text = FilterNickname(f->text);
}

void PopupInputName::EndEditing() {
    ValueChanged();
    MoveFrame(popup ? popup->GetComponent<RectTransform>() : nullptr, 0);
}

void PopupInputName::Fields(FieldVisitor& v) {
    v.Field("Email", Email);
    v.Field("nikname", nikname);
    v.Field("isClicklogin", isClicklogin);
    v.Field("isclickrigester", isclickrigester);
}

/*
 * Builds the object trees of the account popup and the nickname panel in code and registers them
 * as templates. Small helpers make the shared parts: a dimmed backdrop, input fields, buttons,
 * text links and titled faces. Each builder adds its component to the canvas root first and then
 * stores the objects it makes in that component's fields, which is how the component reaches them.
 * The popup's buttons are built with no callback and handed over through fields, while the
 * nickname panel's two buttons get theirs here.
 */
#include "LoginTemplates.h"

#include <string>

#include "CanvasGroup.h"
#include "FrameTemplates.h"
#include "GameArt.h"
#include "InputField.h"
#include "Palette.h"
#include "PanelNickName.h"
#include "PopupInputName.h"
#include "Resources.h"
#include "UiBuild.h"

using namespace engine;
using namespace Palette;
using UiBuild::Place;

namespace {

// Alpha is the opacity over black: 0.6 behind a box, and a lighter 0.35 for the sending cover,
// which lies over a backdrop that is already there.
GameObject* Dim(Scene& s, GameObject* parent, const std::string& name, float alpha) {
    GameObject* go = UiBuild::Stretch(s, parent, name);
    UiBuild::AddImage(go, nullptr, {0, 0, 0, alpha});  // takes every press that misses the box
    return go;
}

// y counts from the parent's top edge, so going down is negative: -260 and -410 set two 120-high
// fields 150 apart, with 30 between them.
InputField* AddInput(Scene& s, GameObject* parent, const std::string& name, const std::string& hint,
                     float y, bool password, int limit) {
    GameObject* go = UiBuild::Node(s, parent, name, {{0.5f, 1}, {0, y}, {760, 120}});
    UiBuild::AddImage(go, GameArt::Panel(), kSheetField, true);
    InputField* field = go->AddComponent<InputField>();
    field->contentType =
        password ? InputField::ContentType::Password : InputField::ContentType::Standard;
    field->characterLimit = limit;
    // Hint and typed text share this one rectangle, so they line up; at 700 by 100 it keeps the
    // text off the edges of the 760 by 120 field.
    Place inside{{0.5f, 0.5f}, {0, 0}, {700, 100}};
    field->placeholder = UiBuild::AddText(s, go, "Placeholder", hint, 44, kSheetHint, inside,
                                          TextAnchor::MiddleLeft);
    field->textComponent =
        UiBuild::AddText(s, go, "Text", "", 44, kSheetInk, inside, TextAnchor::MiddleLeft);
    // Both texts lie over the field's image; with raycasts off, a press on them reaches the field
    // instead.
    field->placeholder->raycastTarget = false;
    field->textComponent->raycastTarget = false;
    return field;
}

// Passes an empty icon name and no callback, so the button comes back to the caller without an
// action.
Button* AddButton(Scene& s, GameObject* parent, const std::string& name, Place place, Color color,
                  const std::string& label) {
    return FrameTemplates::AddButtonBase(s, parent, name, place, color, "", label, nullptr);
}

// A text button without a background: the links between the faces.
Button* AddLink(Scene& s, GameObject* parent, const std::string& name, float y,
                const std::string& label) {
    GameObject* go = UiBuild::Node(s, parent, name, {{0.5f, 0}, {0, y}, {700, 80}});
    // Fully transparent, yet it gives the link a 700 by 80 area to press, since the label takes no
    // raycasts.
    UiBuild::AddImage(go, nullptr, {0, 0, 0, 0});
    Button* b = go->AddComponent<Button>();
    UiBuild::AddText(s, go, "Label", label, 40, kViolet, {{0.5f, 0.5f}, {0, 0}, {700, 80}})
        ->raycastTarget = false;
    return b;
}

// A face fills the whole box, so the faces of one popup lie on top of each other and have to be
// switched on one at a time.
GameObject* Face(Scene& s, GameObject* box, const std::string& name, const std::string& title) {
    GameObject* face = UiBuild::Stretch(s, box, name);
    UiBuild::AddText(s, face, "Title", title, 64, kSheetInk, {{0.5f, 1}, {0, -110}, {760, 90}});
    return face;
}

GameObject* BuildPopupInputName(Scene& s) {
    GameObject* root = UiBuild::MakeCanvas(s, "Popup_InputName", 40);
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    group->alpha = 0;  // Open fades it in
    ::PopupInputName* p = root->AddComponent<::PopupInputName>();
    p->canvasGroup = group;
    Dim(s, root, "dim", 0.6f);

    GameObject* box = UiBuild::Node(s, root, "popup", {{0.5f, 0.5f}, {0, 0}, {900, 1180}});
    UiBuild::AddImage(box, GameArt::Panel(), kSheet, true);
    // Starts at 0.8 of full size, as the group starts at alpha 0: the popup as built is not yet in
    // its shown state.
    box->transform.localScale = {0.8f, 0.8f, 1};
    p->popup = box;

    GameObject* login = Face(s, box, "LoginPage", "LOG IN");
    p->LoginPage = login;
    p->Emailtext = AddInput(s, login, "Emailtext", "E-mail", -260, false, 254);
    p->passwordtext = AddInput(s, login, "passwordtext", "Password", -410, true, 128);
    p->Login = AddButton(s, login, "Login", {{0.5f, 1}, {0, -600}, {560, 150}}, kGreen, "LOG IN");
    p->OpenresetPassword = AddLink(s, login, "OpenresetPassword", 330, "Forgot your password?");
    p->GotoRigester = AddLink(s, login, "GotoRigester", 200, "New here? Create an account");

    GameObject* reg = Face(s, box, "RigesterPage", "REGISTER");
    p->RigesterPage = reg;
    // The four fields step down by 140, from -230 to -650, which leaves 20 between them at 120
    // high. A fifth at -790 would run into the button at -830.
    p->emailRegester = AddInput(s, reg, "emailRegester", "E-mail", -230, false, 254);
    p->textNickInput = AddInput(s, reg, "textNickInput", "Nickname", -370, false, 16);
    p->passwordregestry =
        AddInput(s, reg, "passwordregestry", "Password (8 or more)", -510, true, 128);
    p->passwordregestry1 = AddInput(s, reg, "passwordregestry1", "Password again", -650, true, 128);
    p->Rigester =
        AddButton(s, reg, "Rigester", {{0.5f, 1}, {0, -830}, {560, 150}}, kGreen, "REGISTER");
    p->GotoLogin = AddLink(s, reg, "GotoLogin", 120, "I have an account");
    // The login face stays active as the first one shown; this face and the account face start
    // switched off.
    reg->SetActive(false);

    GameObject* out = Face(s, box, "Logout", "ACCOUNT");
    p->Logout = out;
    p->email_log =
        UiBuild::AddText(s, out, "email_log", "", 44, kSheetInk, {{0.5f, 1}, {0, -330}, {780, 80}});
    p->name_log =
        UiBuild::AddText(s, out, "name_log", "", 56, kViolet, {{0.5f, 1}, {0, -440}, {780, 90}});
    p->Logoutbtn =
        AddButton(s, out, "Logoutbtn", {{0.5f, 1}, {0, -680}, {560, 150}}, kOrange, "LOG OUT");
    out->SetActive(false);

    // Hangs on the box rather than on a face, so it stays in place while the faces are switched.
    p->exit = FrameTemplates::AddButtonBase(s, box, "exit", {{1, 1}, {-80, -80}, {110, 110}},
                                            kViolet, "close", "", nullptr);

    // Covers the whole popup while a request is on its way, so nothing can be pressed twice.
    GameObject* sending = Dim(s, root, "panelsending", 0.35f);
    GameObject* spinnerBox = UiBuild::Node(s, sending, "GL", {{0.5f, 0.5f}, {0, 0}, {200, 200}});
    // The spinner has a group of its own, so its alpha can change apart from the cover's.
    CanvasGroup* gl = spinnerBox->AddComponent<CanvasGroup>();
    gl->alpha = 0;
    ui::Image* spin = UiBuild::AddImage(spinnerBox, GameArt::Icon("retry"), kWhite);
    spin->raycastTarget = false;
    spin->preserveAspect = true;
    p->panelsending = sending;
    p->GL = gl;
    // Has to be off as built: an active cover would take the presses meant for the faces.
    sending->SetActive(false);
    return root;
}

GameObject* BuildPanelNickName(Scene& s) {
    GameObject* root = UiBuild::MakeCanvas(s, "Panel_NickName", 40);
    ::PanelNickName* p = root->AddComponent<::PanelNickName>();
    Dim(s, root, "dim", 0.6f);
    GameObject* box = UiBuild::Node(s, root, "myPanel", {{0.5f, 0.5f}, {0, 0}, {900, 620}});
    UiBuild::AddImage(box, GameArt::Panel(), kSheet, true);
    p->myPanel = box->GetComponent<RectTransform>();
    UiBuild::AddText(s, box, "Title", "NICKNAME", 64, kSheetInk, {{0.5f, 1}, {0, -100}, {760, 90}});
    // The same limit of 16 as the register face's nickname; change both together, or the two
    // places accept names of different lengths.
    p->textNickInput = AddInput(s, box, "textNickInput", "Nickname", -240, false, 16);
    // The button callbacks hold a Ref instead of the raw pointer: once the panel is destroyed, Get
    // gives null and a late press does nothing.
    Ref<::PanelNickName> self = p;
    FrameTemplates::AddButtonBase(s, box, "btnClose", {{0.5f, 0}, {-200, 110}, {340, 140}}, kViolet,
                                  "", "Cancel", [self] {
                                      if (::PanelNickName* n = self.Get()) n->ClosePanel();
                                  });
    FrameTemplates::AddButtonBase(s, box, "btnOK", {{0.5f, 0}, {200, 110}, {340, 140}}, kGreen, "",
                                  "OK", [self] {
                                      if (::PanelNickName* n = self.Get()) n->ClickOK();
                                  });
    return root;
}

}  // namespace

namespace LoginTemplates {

// The static is made on the first call and lives until the program ends, so each call returns the
// same pointer and callers may keep it without owning it.
const Template* PopupInputName() {
    static const Template t{"Popup_InputName", BuildPopupInputName};
    return &t;
}

const Template* PanelNickName() {
    static const Template t{"Panel_NickName", BuildPanelNickName};
    return &t;
}

// The resource keys carry the "Popup/" prefix; the names inside the templates do not.
void Register() {
    Resources::Register("Popup/Popup_InputName", PopupInputName());
    Resources::Register("Popup/Panel_NickName", PanelNickName());
}

}  // namespace LoginTemplates

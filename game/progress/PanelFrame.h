#pragma once
// The frame of a home panel, built into a home canvas: the panel's object filling the canvas
// (hidden until opened) with its group, a backdrop, and a header with the title left of the
// wallet and a way back.
#include "frame/FrameTemplates.h"
#include "frame/GameArt.h"
#include "frame/Palette.h"
#include "frame/UiBuild.h"
#include "progress/ProgressArt.h"
#include "ui/CanvasGroup.h"

namespace ProgressPanels {

template <class P>
P* PanelFrame(engine::Scene& s, engine::GameObject* canvas, const char* name, const char* title) {
    engine::GameObject* go = UiBuild::Stretch(s, canvas, name);
    engine::CanvasGroup* group = go->AddComponent<engine::CanvasGroup>();
    P* panel = go->AddComponent<P>();
    panel->canvasGroup = group;
    UiBuild::AddImage(go, nullptr, Palette::kInk);
    UiBuild::AddPicture(s, go, "Haze", ProgressArt::Haze(), {{0.5f, 1}, {0, -420}, {1500, 1100}},
                        {0.45f, 0.3f, 0.9f, 0.22f});
    engine::GameObject* head = UiBuild::Node(s, go, "Header", {{0.5f, 1}, {0, -130}, {1080, 260}});
    UiBuild::AddImage(head, nullptr, Palette::kCard)->raycastTarget = false;
    // Left of the wallet, which shows over the header's right end.
    UiBuild::AddText(s, head, "Title", title, 64, Palette::kWhite,
                     {{0, 0.5f}, {430, -20}, {440, 100}}, engine::TextAnchor::MiddleLeft);
    engine::Ref<P> self = panel;
    FrameTemplates::AddButtonBase(s, head, "btnBack", {{0, 0.5f}, {110, -20}, {130, 130}},
                                  Palette::kViolet, "arrow_left", "", [self] {
                                      if (P* p = self.Get()) p->Close();
                                  });
    go->SetActive(false);
    return panel;
}

}  // namespace ProgressPanels

#pragma once
// Tween shortcuts for the UI: group opacity, graphic colour and opacity (images and labels), image
// fill, and a rectangle's anchored position and size. Each returns a Tween to chain settings on:
//
//     tween::Fade(window, 1.0f, 0.25f).SetUpdate(true);   // a menu fading in while the game is paused
//     tween::Fill(hitPoints, 0.4f, 0.3f).SetEase(Ease::OutCubic);
//
// The component is the tween's target: Tween::KillAll(group) stops them, and destroying it ends
// them silently.
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace rb::tween {

inline Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tween::To<float>(group, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration);
}

// The colour's alpha alone; the rest of the colour is left as it is at each step.
inline Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tween::To<float>(
        graphic, [g] { return g->color().a; },
        [g](float a) {
            Color c = g->color();
            c.a = a;
            g->SetColor(c);
        },
        alpha, duration);
}

// An image's or a label's colour.
inline Tween ToColor(Graphic& graphic, const Color& color, float duration) {
    Graphic* g = &graphic;
    return Tween::To<Color>(graphic, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, color, duration);
}

// The image keeps the fill within [0, 1] whatever the ease overshoots.
inline Tween Fill(Image& image, float amount, float duration) {
    Image* i = &image;
    return Tween::To<float>(image, [i] { return i->fillAmount(); }, [i](float f) { i->SetFillAmount(f); }, amount,
                            duration);
}

inline Tween AnchorPosition(RectTransform& rect, Vector2 position, float duration) {
    RectTransform* r = &rect;
    return Tween::To<Vector2>(rect, [r] { return r->anchoredPosition(); },
                              [r](Vector2 p) { r->SetAnchoredPosition(p); }, position, duration);
}

inline Tween SizeDelta(RectTransform& rect, Vector2 size, float duration) {
    RectTransform* r = &rect;
    return Tween::To<Vector2>(rect, [r] { return r->sizeDelta(); }, [r](Vector2 s) { r->SetSizeDelta(s); }, size,
                              duration);
}

}  // namespace rb::tween

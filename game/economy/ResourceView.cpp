/*
 * Shows a counter for each configured currency and flies icons to it when an amount is added.
 * While enabled it listens to ResourceHandler, whose events lead through ElementFor, which finds
 * or makes the counter. An add starts CountUp, which splits the amount, takes icons from a pool
 * and launches them; each landing icon adds its share to the counter. When the whole burst is
 * over, EndRun returns its icons to the pool and frees its slot for a later burst.
 */
#include "game/economy/ResourceView.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/core/WowExtensions.h"
#include "game/economy/FlyingIconShares.h"
#include "game/economy/ResourceData.h"
#include "game/economy/ResourceHandler.h"
#include "game/economy/ResourceViewElement.h"

namespace rb {

namespace {
const ComponentRegistration<ResourceView> kRegistration{"ResourceView"};
}

void ResourceView::Fields(FieldVisitor& v) {
    v("_resourceViewElementParent", _resourceViewElementParent, Required{});
    v("_resourceParent", _resourceParent, Required{});
    v("_resourceViewElementTemplate", _resourceViewElementTemplate, Required{});
    v("_resourceFly", _resourceFly);
    v("_autoHide", _autoHide);
    // A share of at least 1 per icon, and at least one icon: the split divides by both.
    v("_maxSpawnCount", _maxSpawnCount, Min{1});
    v("_minAddedValueAtOneTime", _minAddedValueAtOneTime, Min{1});
    v("_randomRadius", _randomRadius, Min{0});
    v("_resourceViewTemplate", _resourceViewTemplate, Required{});
    v("_showResourceData", _showResourceData);
}

// Subscribed here, before Start, so that the announcement Start asks for reaches this view.
void ResourceView::OnEnable() {
    ResourceHandler::OnValueAdded.Add(this, &ResourceView::HandleValueAdded);
    ResourceHandler::OnValueSet.Add(this, &ResourceView::HandleValueSet);
    ResourceHandler::OnValueSubtracted.Add(this, &ResourceView::HandleValueSubtracted);
}

void ResourceView::OnDisable() {
    ResourceHandler::OnValueAdded.Remove(this, &ResourceView::HandleValueAdded);
    ResourceHandler::OnValueSet.Remove(this, &ResourceView::HandleValueSet);
    ResourceHandler::OnValueSubtracted.Remove(this, &ResourceView::HandleValueSubtracted);
}

void ResourceView::Start() {
    // The scene's placeholder counters go. So do counters an event made before this first frame:
    // the announcement below makes fresh ones showing the whole balance, and the icons of such
    // early bursts land on the old ones, which go with the rest, instead of counting twice.
    if (_resourceViewElementParent) WowExtensions::DestroyChildren(*_resourceViewElementParent, false);
    // Emptied before the announcement, so that ElementFor builds new counters instead of finding
    // the old ones.
    _resourceViewElements.clear();
    // Announces every currency; those without an entry in _showResourceData are dropped by
    // ElementFor.
    ResourceHandler::LoadAllData();
}

// Looks without creating. Keys are not null, because ElementFor inserts only entries it has
// checked.
ResourceViewElement* ResourceView::ElementOf(Enums::ResourceType type) const {
    for (const auto& [data, element] : _resourceViewElements)
        if (data->Type() == type) return element.Get();
    return nullptr;
}

// Returns null for a currency that is not configured, and callers then ignore the event. If two
// entries share a type, the first one wins.
ResourceViewElement* ResourceView::ElementFor(Enums::ResourceType type) {
    const std::shared_ptr<ResourceData>* shown = nullptr;
    for (const auto& data : _showResourceData)
        if (data && data->Type() == type) {
            shown = &data;
            break;
        }
    if (!shown) return nullptr;
    // Keyed by the asset's raw pointer, which the shared pointer in _showResourceData keeps alive.
    // A missing key gives an empty slot, filled below.
    Ref<ResourceViewElement>& slot = _resourceViewElements[shown->get()];
    if (slot) return slot.Get();
    if (!_resourceViewElementTemplate) return nullptr;
    ResourceViewElement& element = Instantiate(*_resourceViewElementTemplate, _resourceViewElementParent.Get());
    element.Init(*shown, _autoHide);
    element.gameObject().SetName(std::string(NameOf(type)) + " View Element");
    slot = element;
    return &element;
}

void ResourceView::HandleValueSet(Enums::ResourceType type, int value) {
    if (ResourceViewElement* element = ElementFor(type)) element->SetResourceCount(value);
}

void ResourceView::HandleValueSubtracted(Enums::ResourceType type, int value) {
    // This event too comes before the balance changes, so the amount still has to be taken off the
    // counter.
    if (ResourceViewElement* element = ElementFor(type)) element->SubtractResource(value);
}

void ResourceView::HandleValueAdded(Enums::ResourceType type, int value, Vector3 screenPosition) {
    // Made now, while the balance still reads the old value: the burst then brings it to the new one.
    ResourceViewElement* element = ElementFor(type);
    if (!element) return;
    StartSequence(CountUp(Ref<ResourceViewElement>(element), value, screenPosition));
}

// The parameters are taken by value because the sequence outlives the call that started it.
Sequence ResourceView::CountUp(Ref<ResourceViewElement> element, int value, Vector3 screenPosition) {
    element->gameObject().SetActive(true);
    co_await NextFrame{};
    // The counter can be destroyed during the frame's wait, for instance when Start clears the
    // early ones.
    if (!element) co_return;
    if (!_resourceFly) {
        // Without flying icons the whole amount arrives in one step.
        element->AddResource(value);
        co_return;
    }
    const FlyingIconShares shares = FlyingIconShares::Split(value, _minAddedValueAtOneTime, _maxSpawnCount);
    // An added amount of 0 gives no icons and leaves the counter alone.
    if (shares.count == 0) co_return;

    // Takes the first free slot, so bursts may overlap. The slot is remembered by index, since
    // adding another one can move the vector's elements.
    size_t run = 0;
    while (run < _runs.size() && _runs[run].inUse) ++run;
    if (run == _runs.size()) _runs.emplace_back();
    _runs[run].inUse = true;

    // The icons' sequences are joined to run side by side, so the group completes only when the
    // last of them has landed.
    TweenSequence group = TweenSequence::Create(*this);
    for (int i = 0; i < shares.count; ++i) {
        Image& icon = TakeIcon();
        // Recorded so that EndRun knows which icons to give back.
        _runs[run].icons.emplace_back(icon);
        LaunchIcon(icon, *element, i, shares.Of(i), screenPosition, group);
    }
    group.OnComplete([this, run] { EndRun(run); });
}

// Hands out the most recently returned icon and makes a new one only when the pool is empty.
// Destroyed icons are dropped on the way.
Image& ResourceView::TakeIcon() {
    while (!_flyResources.empty() && !_flyResources.back()) _flyResources.pop_back();
    if (_flyResources.empty()) {
        Image& made = Instantiate(*_resourceViewTemplate, _resourceParent.Get());
        made.gameObject().SetActive(false);
        made.transform().SetLocalPosition(Vector3(0.0f));
        _flyResources.emplace_back(made);
        ++_iconsMade;
    }
    // Refers to the image itself, not to the pool's entry, so it stays valid after the pop.
    Image& icon = *_flyResources.back();
    _flyResources.pop_back();
    return icon;
}

void ResourceView::LaunchIcon(Image& icon, ResourceViewElement& element, int index, int share, Vector3 screenPosition,
                              TweenSequence& group) {
    // The pool is shared by all currencies, so a reused icon may still carry another one's
    // picture.
    if (element.resourceData()) icon.SetSprite(element.resourceData()->ResourceIcon());
    Transform& t = icon.transform();
    // The shrink after a landing is not part of the burst's group and may still be running when
    // the icon is reused. Its end would switch the icon off in mid-flight.
    Tween::KillAll(t);
    t.SetLocalScale(Vector3(0.0f));
    // A random point in the unit circle times the radius: with a radius of 50 an icon starts at
    // most 50 from the centre, and with 0 exactly on it.
    const Vector2 scatter = Random::InsideUnitCircle() * _randomRadius;
    // Kill rewards pass no position: their icons burst around the icon parent's origin.
    if (glm::dot(screenPosition, screenPosition) < 1e-10f)
        t.SetLocalPosition(Vector3(scatter.x, scatter.y, 0.0f));
    else
        t.SetPosition(Vector3(screenPosition.x + scatter.x, screenPosition.y + scatter.y, screenPosition.z));
    // Activated only once scale and position are set, so that it does not flash at its old place.
    icon.gameObject().SetActive(true);

    // The first icon leaves at once as a prompt answer to the gain; the others follow at random
    // delays.
    const float delay = index == 0 ? 0.0f : Random::Range(kIconMinDelay, kIconMaxDelay);
    // Read once at launch: the icon flies to where the counter's icon is now, even if it moves
    // later.
    const Vector3 target = element.ResourceIconPosition();
    // The counter may be gone by the time the icon lands, so the callback holds a checked
    // reference.
    Ref<ResourceViewElement> landing(element);
    // After the delay, growing and flying start together; the landing callback runs when both are
    // done.
    _flySequence = TweenSequence::Create(t)
                       .AppendInterval(delay)
                       .Append(tween::Scale(t, 1.0f, kIconPopSeconds).SetEase(Ease::OutCirc))
                       .Join(tween::Move(t, target, kIconFlySeconds).SetEase(Ease::InBack))
                       .OnComplete([&t, landing, share] {
                           tween::Scale(t, 0.0f, kIconPopSeconds).SetEase(Ease::InCirc).OnComplete([&t] {
                               t.gameObject().SetActive(false);
                           });
                           // The counter rises per landing, so shares of 20, 20 and 23 take it up
                           // by 63 in three steps.
                           if (landing) landing->AddResource(share);
                       });
    group.Join(_flySequence);
}

void ResourceView::EndRun(size_t run) {
    for (Ref<Image>& icon : _runs[run].icons) {
        // Destroyed icons are left out, so they do not return to the pool.
        if (!icon) continue;
        icon->gameObject().SetActive(false);
        icon->transform().SetLocalPosition(Vector3(0.0f));
        _flyResources.push_back(icon);
    }
    _runs[run].icons.clear();
    // Freed after the list is emptied, so the next burst to take the slot starts with no icons of
    // this one.
    _runs[run].inUse = false;
}

}  // namespace rb

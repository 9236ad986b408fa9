/*
 * Runs a layer's objects in list order and defers changes made in mid-update. While Update walks
 * the live list, additions go to the pending lists and removed objects to the graveyard; once the
 * walk is over, Update merges the former and deletes the latter. Outside an update, additions and
 * deletions take effect at once. Whether an object is finished is judged by its behaviour alone:
 * without one it counts as finished.
 */
#include "gfx/object_layer.h"

#include <algorithm>

namespace z3 {

ObjectLayer::~ObjectLayer() = default;

void ObjectLayer::AddBackOwned(Owned object) {
    if (!object) return;
    (iterating_ ? pendingBack_ : live_).push_back(std::move(object));
}

void ObjectLayer::AddFrontOwned(Owned object) {
    if (!object) return;
    // Each insertion goes to the very front, so adding A and then B leaves B before A.
    auto& list = iterating_ ? pendingFront_ : live_;
    list.insert(list.begin(), std::move(object));
}

void ObjectLayer::Discard(Owned object) {
    if (iterating_) {
        graveyard_.push_back(std::move(object));
    }
    // otherwise it is deleted here
}

void ObjectLayer::Update() {
    if (live_.empty()) return;
    iterating_ = true;
    // By index: a behaviour may clear this layer, which empties live_ under the loop.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        live_[i]->Update();
    }
    iterating_ = false;
    // The last pending front object goes to the front first, which keeps their order and puts
    // them all before the existing objects.
    while (!pendingFront_.empty()) {
        live_.insert(live_.begin(), std::move(pendingFront_.back()));
        pendingFront_.pop_back();
    }
    for (auto& object : pendingBack_) live_.push_back(std::move(object));
    pendingBack_.clear();
    graveyard_.clear();
}

void ObjectLayer::Draw() {
    for (auto& object : live_) object->Draw();
}

bool ObjectLayer::AllFinished() const {
    return std::none_of(live_.begin(), live_.end(), [](const Owned& o) { return bool(o->behaviour); });
}

bool ObjectLayer::AllFinishedExcept(std::int32_t group) const {
    return std::none_of(live_.begin(), live_.end(),
                        [group](const Owned& o) { return o->group != group && bool(o->behaviour); });
}

void ObjectLayer::SwitchToExit() {
    // An object whose exit behaviour is empty ends up with none and so counts as finished at once.
    for (auto& object : live_) object->behaviour = object->exitBehaviour;
}

void ObjectLayer::Clear() {
    // Pending objects go too; otherwise those added earlier in the same pass would join the layer
    // after it was cleared.
    for (auto* list : {&live_, &pendingFront_, &pendingBack_}) {
        for (auto& object : *list) Discard(std::move(object));
        list->clear();
    }
}

void ObjectLayer::PurgeFinished() {
    // Survivors move over in their old order, so the drawing order is unchanged.
    std::vector<Owned> kept;
    kept.reserve(live_.size());
    for (auto& object : live_) {
        if (object->behaviour) {
            kept.push_back(std::move(object));
        } else {
            Discard(std::move(object));
        }
    }
    live_ = std::move(kept);
}

void ObjectLayer::FollowParents() {
    for (auto& object : live_) object->FollowParent();
}

ScreenObject* ObjectLayer::GetAt(std::size_t index) const {
    return index < live_.size() ? live_[index].get() : nullptr;
}

ScreenObject* ObjectLayer::FindById(std::int32_t id) const {
    for (auto& object : live_) {
        if (object->id == id) return object.get();
    }
    return nullptr;
}

} // namespace z3

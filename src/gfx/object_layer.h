#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/screen_object.h"

namespace z3 {

// An ordered list of objects that is updated and drawn together (first drawn first, so later
// objects appear in front). The layer owns its objects. Objects added while the layer is updating
// wait in pending lists and join the live list when the pass is over, so an update pass never
// sees the list change under it.
class ObjectLayer {
public:
    ObjectLayer() = default;
    ~ObjectLayer();
    ObjectLayer(const ObjectLayer&) = delete;
    ObjectLayer& operator=(const ObjectLayer&) = delete;

    // Takes ownership; returns the object for further set-up.
    template <class T> T* AddBack(std::unique_ptr<T> object) {
        T* raw = object.get();
        AddBackOwned(std::unique_ptr<ScreenObject>(std::move(object)));
        return raw;
    }
    template <class T> T* AddFront(std::unique_ptr<T> object) {
        T* raw = object.get();
        AddFrontOwned(std::unique_ptr<ScreenObject>(std::move(object)));
        return raw;
    }
    // Builds an object of type T in place at the back.
    template <class T = ScreenObject, class... Args> T* Make(Args&&... args) {
        return AddBack(std::make_unique<T>(std::forward<Args>(args)...));
    }

    void Update();
    void Draw();
    bool AllFinished() const;
    bool AllFinishedExcept(std::int32_t group) const;
    void SwitchToExit();
    void Clear();
    void PurgeFinished();
    void FollowParents();
    ScreenObject* GetAt(std::size_t index) const;
    ScreenObject* FindById(std::int32_t id) const;

    std::size_t size() const { return live_.size(); }
    bool empty() const { return live_.empty(); }
    bool iterating() const { return iterating_; }
    std::size_t pendingCount() const { return pendingFront_.size() + pendingBack_.size(); }

private:
    using Owned = std::unique_ptr<ScreenObject>;
    void AddBackOwned(Owned object);
    void AddFrontOwned(Owned object);
    void Discard(Owned object);

    std::vector<Owned> live_;
    std::vector<Owned> pendingFront_; // front of the list = first element
    std::vector<Owned> pendingBack_;
    // Objects cleared or purged by a behaviour during an update: they may still be running, so
    // they are deleted when the pass is over.
    std::vector<Owned> graveyard_;
    bool iterating_ = false;
};

} // namespace z3
